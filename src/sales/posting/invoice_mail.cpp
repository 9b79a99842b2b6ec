/*
 * Builds the file names and e-mail contents that follow an issued invoice or receipt. The names
 * are composed here as fixed patterns, and the mails attach files by those same patterns, so a
 * change to one must be made in its counterpart. Nothing here sends mail; the only function that
 * touches the disk is RenomearPDFNFe.
 */
#include "sales/posting/invoice_mail.h"

#include <filesystem>

#include "core/text/text_routines.h"
#include "platform/os/paths.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::vendas {

std::string PastaNFeEmpresa(std::string_view pasta_xml_nfe, int cod_empresa, std::string_view separar_mensal,
                            const Date& hoje) {
  std::string p = std::string(pasta_xml_nfe) + std::to_string(cod_empresa) + "_XML_PDF_NFe\\";
  // The month has no leading zero, so March is "3" and not "03".
  if (separar_mensal == "SIM") p += std::to_string(hoje.year) + "\\" + std::to_string(hoje.month) + "\\";
  return p;
}

std::string EtiquetaCliente(std::string_view nome) {
  std::string sem_brancos;
  // Blanks go before the cut, so the 10 characters are all used: "Casa do Norte Ltda" gives
  // "CasadoNort". Special characters are removed after the cut, which can leave a shorter tag.
  for (char ch : nome)
    if (ch != ' ') sem_brancos += ch;
  // Without backslashes, "/" and ":" the tag is one file-name component.
  return RemoveCaracteresEspeciais(sql::Primeiros(sem_brancos, 10));
}

std::string EmailVenda::Anexos() const {
  std::string s;
  for (const std::string& a : anexos) s += (s.empty() ? "" : ";") + a;
  return s;
}

std::string EmailVenda::AnexosNoDisco() const {
  std::string s;
  // Joins in the same order as Anexos, but each name is resolved first; the stored names stay
  // unchanged.
  for (const std::string& a : anexos) s += (s.empty() ? "" : ";") + paths::Resolve(a).string();
  return s;
}

EmailVenda EmailNFe(std::string_view cliente, std::string_view numero, std::string_view chave,
                    std::string_view protocolo, std::string_view pasta, std::string_view endereco_consulta) {
  EmailVenda e;
  e.assunto = "Nota Fiscal Eletrônica";
  // The literals are wrapped in std::string because a braced list in a range-for needs a single
  // element type. An empty line follows each entry.
  for (const std::string& l :
       {"Prezado cliente " + std::string(cliente) + ",",
        "Em anexo está o arquivo XML referente a emissão da nota fiscal eletrônica n° " + std::string(numero),
        "Chave de Acesso: " + std::string(chave), "Protocolo: " + std::string(protocolo),
        std::string("Consulta de NFe poderá ser realizada em:"), std::string(endereco_consulta), std::string("Obrigado,")}) {
    e.corpo.push_back(l);
    e.corpo.emplace_back();
  }
  // The PDF name is the one RenomearPDFNFe produces, so the rename has to happen before the
  // attachment is opened. The folder is joined as given, without adding a separator.
  e.anexos = {std::string(pasta) + std::string(chave) + "-nfe.xml",
              std::string(pasta) + "NFe" + std::string(numero) + ".pdf"};
  return e;
}

std::string PDFRecibo(std::string_view cliente, std::string_view numero) {
  return "C:\\Quinvo\\PDF\\Recibo\\Recibo_" + EtiquetaCliente(cliente) + "_" + std::string(numero) + ".pdf";
}

std::string PDFCertificadoAnalise(std::string_view cliente, int item, int documento) {
  return "C:\\Quinvo\\PDF\\Certificado\\Certificado_" + EtiquetaCliente(cliente) + "_" + std::to_string(item) + "_" +
         std::to_string(documento) + ".pdf";
}

std::string PDFCertConformidade(std::string_view numero_nfe) {
  return "C:\\Quinvo\\PDF\\CertConform" + std::string(numero_nfe) + ".pdf";
}

EmailVenda EmailRecibo(std::string_view cliente, std::string_view numero) {
  EmailVenda e;
  e.assunto = "Recibo";
  e.corpo = {"Prezado cliente " + std::string(cliente) + ",", "",
             "Em anexo está o arquivo referente ao Recibo N° " + std::string(numero), ""};
  // The path comes from PDFRecibo, so the receipt must have been saved under that name with the
  // same client name and number.
  e.anexos = {PDFRecibo(cliente, numero)};
  return e;
}

bool RenomearPDFNFe(std::string_view pasta, std::string_view chave, std::string_view numero) {
  namespace fs = std::filesystem;
  const fs::path origem = paths::Resolve(std::string(pasta) + std::string(chave) + "-nfe.pdf");
  const fs::path destino = paths::Resolve(std::string(pasta) + "NFe" + std::string(numero) + ".pdf");
  std::error_code ec;
  // An error while looking for the file counts as no PDF and gives false, whereas a failing rename
  // throws.
  if (!fs::exists(origem, ec)) return false;
  // A rename replaces the older file in one step.
  fs::rename(origem, destino);
  return true;
}

}  // namespace quinvo::vendas
