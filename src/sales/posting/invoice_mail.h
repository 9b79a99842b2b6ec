#pragma once
// What follows an authorised NF-e or a stored receipt: the company folder
// of the NF-e files, the final name of the DANFE PDF, and the e-mail offered
// to the client with the XML and the PDF attached.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/datetime.h"

namespace quinvo::vendas {

// PastaXMLNFe + company code + "_XML_PDF_NFe\", with year and month folders
// ("2026\3\") when SepararMensal is "SIM".
std::string PastaNFeEmpresa(std::string_view pasta_xml_nfe, int cod_empresa, std::string_view separar_mensal,
                            const Date& hoje);

// The public NF-e consultation page named in the mail when the installation
// setting EnderecoConsultaNFe gives none.
inline constexpr std::string_view kEnderecoConsultaNFe = "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx";

// The client tag of file names: the first 10 characters of the name without
// blanks, then without special characters.
std::string EtiquetaCliente(std::string_view nome);

struct EmailVenda {
  std::string assunto;
  std::vector<std::string> anexos;  // full names, joined by ";" in the form
  std::vector<std::string> corpo;   // lines
  std::string copia;                // the carrier's address, when there is one
  std::string Anexos() const;
  // The same files where they lie on this machine (the program's tree of
  // "C:\Quinvo\" resolved), as the mail window shows and sends them.
  std::string AnexosNoDisco() const;
};

// The mail of an authorised NF-e; `pasta` ends with a separator.
EmailVenda EmailNFe(std::string_view cliente, std::string_view numero, std::string_view chave,
                    std::string_view protocolo, std::string_view pasta, std::string_view endereco_consulta);
// The mail of a receipt.
EmailVenda EmailRecibo(std::string_view cliente, std::string_view numero);
// "C:\Quinvo\PDF\Recibo\Recibo_" + tag + "_" + number + ".pdf".
std::string PDFRecibo(std::string_view cliente, std::string_view numero);
// The analysis certificate of one item (edition "Quelvix"):
// "C:\Quinvo\PDF\Certificado\Certificado_" + tag + "_" + item + "_" + document + ".pdf".
std::string PDFCertificadoAnalise(std::string_view cliente, int item, int documento);
// The certificate of conformity of an NF-e (edition "JX").
std::string PDFCertConformidade(std::string_view numero_nfe);

// Renames key + "-nfe.pdf" of the folder to "NFe" + number + ".pdf",
// replacing an older file; false when there was no PDF to rename.
bool RenomearPDFNFe(std::string_view pasta, std::string_view chave, std::string_view numero);

}  // namespace quinvo::vendas
