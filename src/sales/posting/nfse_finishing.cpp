/*
 * Names the NFS-e folders, composes the client's mail and runs the closing steps of a stored sale.
 * ImprimirEEnviarNFSe prepares the printing, writes the PDF, prints and then mails, each step
 * wrapped in Guardado so that a failure becomes a message. The PDF path from the second step is
 * carried to EmailNFSe, which chooses the attachments.
 */
#include "sales/posting/nfse_finishing.h"

#include <exception>

namespace quinvo::vendas {

std::string PastaNFSeMunicipal(std::string_view pasta_xml_nfe, int cod_empresa) {
  // No separator is inserted, so the folder must already end with one; company 3 appends
  // "3_XML_PDF_NFSe".
  return std::string(pasta_xml_nfe) + std::to_string(cod_empresa) + "_XML_PDF_NFSe";
}

std::string PastaNFSeNacional(std::string_view pasta_xml_nfe, int cod_empresa) {
  return PastaNFSeMunicipal(pasta_xml_nfe, cod_empresa) + "_NACIONAL";
}

EmailVenda EmailNFSe(const NFSeConcluida& n, const std::string& pdf,
                     const std::function<bool(const std::string&)>& existe, bool* faltando) {
  EmailVenda e;
  e.assunto = "Nota Fiscal Eletrônica de Serviço";
  e.corpo = {"Prezado cliente " + n.Cliente + ",", "",
             "Segue a nota fiscal eletrônica de serviço n° " + n.NumeroDocumento, "", "Obrigado,", ""};
  if (faltando) *faltando = false;
  if (n.Movimento == "NFSe") {
    e.anexos = {n.PastaMunicipal + "\\" + n.NumeroDocumento + "-nfse.XML",
                n.PastaMunicipal + "\\" + n.NumeroDocumento + "-nfse.pdf"};
  } else if (n.nacional) {
    bool falta = false;
    for (const std::string& a : {n.ArquivoXML, pdf}) {
      // An empty name, an absent `existe` callback and a file not found all count as missing.
      if (!a.empty() && existe && existe(a)) {
        e.anexos.push_back(a);
      } else {
        falta = true;
      }
    }
    if (faltando) *faltando = falta;
  } else {
    e.anexos = {n.PastaNacional + "\\" + n.NumeroDocumento + "-nfse.XML",
                n.PastaNacional + "\\" + n.NumeroDocumento + ".pdf"};
  }
  return e;
}

namespace {

void Mostra(const SaidasNFSe& s, const std::string& texto) {
  if (s.mensagem) s.mensagem(texto);
}

// Runs `passo`; its failure is shown between `antes` and `depois`. False when it failed.
bool Guardado(const SaidasNFSe& s, const std::function<void()>& passo, const std::string& antes,
              const std::string& depois) {
  // Only exceptions derived from std::exception are turned into messages; others pass through to
  // the caller. An empty step counts as success.
  try {
    if (passo) passo();
    return true;
  } catch (const std::exception& e) {
    Mostra(s, antes + "\r\n" + e.what() + "\r\n" + depois);
    return false;
  }
}

}  // namespace

void ImprimirEEnviarNFSe(const NFSeConcluida& n, const SaidasNFSe& s) {
  std::string pdf;
  const bool preparado =
      Guardado(s, [&] { if (s.preparar) s.preparar(n); }, "Não foi possível preparar a impressão da NFS-e.",
               "A venda foi gravada. Utilize NFSaídas para imprimir a nota.");
  // A failed preparation skips the PDF and the printing but not the mail. A failed PDF does not
  // stop the printing.
  if (preparado) {
    Guardado(s, [&] { if (s.gerar_pdf) pdf = s.gerar_pdf(); }, "Não foi possível gerar o PDF da NFS-e.",
             "Você poderá gerar o PDF posteriormente através de NFSaídas.");
    Guardado(s, s.imprimir, "Não foi possível imprimir a NFS-e.",
             "Você poderá imprimir a nota posteriormente através de NFSaídas.");
  }
  Guardado(
      s,
      [&] {
        bool faltando = false;
        // If no PDF was produced, `pdf` is still empty here, which a national note reports as a
        // missing attachment before the mail opens.
        const EmailVenda e = EmailNFSe(n, pdf, s.existe, &faltando);
        if (faltando) Mostra(s, kAnexosNaoLocalizados);
        if (s.email) s.email(e);
      },
      "Não foi possível finalizar o envio de e-mail.",
      "A venda e a NFS-e foram gravadas.\r\nVocê poderá enviar a nota posteriormente através de NFSaídas.");
}

}  // namespace quinvo::vendas
