#pragma once
// What follows a stored NFS-e sale: the DANFSe written as PDF and printed,
// then the mail to the client with the XML and the PDF. Each step is
// guarded: its failure is shown with what survived (the sale is stored) and
// the next step still runs.
#include <functional>
#include <string>
#include <string_view>

#include "sales/common/nfse_confirmed.h"
#include "sales/posting/invoice_mail.h"

namespace quinvo::vendas {

// PastaXMLNFe + company code + "_XML_PDF_NFSe" (municipal NFS-e) or
// "_XML_PDF_NFSe_NACIONAL" (national standard).
std::string PastaNFSeMunicipal(std::string_view pasta_xml_nfe, int cod_empresa);
std::string PastaNFSeNacional(std::string_view pasta_xml_nfe, int cod_empresa);

// The steps outside: each may raise.
struct SaidasNFSe {
  // The list of notes (the confirmed file loaded for the national standard)
  // and the DANFSe printer's settings (PDF folder by movement).
  std::function<void(const NFSeConcluida&)> preparar;
  // Writes the PDF; answers the file written (empty: none).
  std::function<std::string()> gerar_pdf;
  std::function<void()> imprimir;
  std::function<bool(const std::string& arquivo)> existe;
  std::function<void(const EmailVenda&)> email;
  std::function<void(const std::string&)> mensagem;
};

// The mail of the NFS-e: body and subject, attachments by movement. For the
// national standard only the files that exist are attached and `faltando`
// tells whether one was missing.
EmailVenda EmailNFSe(const NFSeConcluida& n, const std::string& pdf,
                     const std::function<bool(const std::string&)>& existe, bool* faltando);

inline constexpr const char* kAnexosNaoLocalizados =
    "Não foi possível localizar automaticamente todos os anexos.\r\nSelecione os arquivos manualmente na tela de "
    "envio de e-mail.";

// Print, PDF and mail, each failure shown and passed over.
void ImprimirEEnviarNFSe(const NFSeConcluida& n, const SaidasNFSe& s);

}  // namespace quinvo::vendas
