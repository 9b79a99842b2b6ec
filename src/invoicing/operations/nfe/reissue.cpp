/*
 * Composes the mails for documents sent again as plain data: a subject, body lines and attachment
 * paths. The builders open no attachment themselves; for an NF-e the caller says through flags
 * which optional files exist, while other paths are listed unconditionally. The result is handed
 * back for the caller to show or send.
 */
#include "invoicing/operations/nfe/reissue.h"

#include "core/system/globals.h"
#include "sales/posting/invoice_mail.h"

namespace quinvo::invoicing::operations {

// `situacao` picks the middle part. A state outside the branches, or "C" without a key, leaves
// subject and attachments empty between the greeting and the closing lines.
EmailReenvio MontaReenvioNFe(const ReenvioNFe& r) {
  EmailReenvio e;
  auto& c = e.corpo;
  c = {"Prezado cliente " + r.cliente + ",", ""};
  // Joined to file names without a separator, so the folder must already end in one.
  const std::string& p = r.pasta;
  if (r.situacao == "NF" || r.situacao == "NFC") {
    e.assunto = "Nota Fiscal Eletrônica";
    c.push_back("Em anexo está o arquivo XML referente a emissão da nota fiscal eletrônica n° " + r.numero);
    c.emplace_back();
    // Without a key the mail still announces the number, but the files named after the key, the
    // DANFE and the letter are left out.
    if (r.tem_chave) {
      c.push_back("Chave de Acesso: " + r.chave);
      c.emplace_back();
      c.push_back("Protocolo: " + r.protocolo);
      e.anexos.push_back(p + r.chave + "-nfe.xml");
      if (r.pdf_nfe) e.anexos.push_back(p + "NFe" + r.numero + ".pdf");
      // The letter's event: listed also without a letter, its name then
      // without a sequence (no such file; the mail form leaves it out).
      e.anexos.push_back(p + r.chave + "110110" + (r.ultima_seq_cce > 0 ? std::to_string(r.ultima_seq_cce) : "") +
                         "-procEventoNFe.XML");
      if (r.pdf_cce) e.anexos.push_back(p + "CCe" + r.numero + ".pdf");
    }
    // Outside the key test, so the certificates go along even for a sale without a key.
    if (!r.certificado_jx.empty()) e.anexos.push_back(r.certificado_jx);
    e.anexos.insert(e.anexos.end(), r.certificados_quelvix.begin(), r.certificados_quelvix.end());
  } else if (r.situacao == "C" && r.tem_chave) {
    // A cancelled one without its key row gets the greeting and the closing
    // lines only.
    e.assunto = "Nota Fiscal Eletrônica CANCELADA";
    c.push_back("Em anexo está o arquivo XML referente o cancelamento da nota fiscal eletrônica n° " + r.numero);
    c.emplace_back();
    c.push_back("Chave de Acesso: " + r.chave);
    e.anexos.push_back(p + r.chave + "-nfe.xml");
    if (r.pdf_nfe) e.anexos.push_back(p + "NFe" + r.numero + ".pdf");
    // The cancellation event may be kept under either of two names; each has its own flag, and
    // both are attached when both are set.
    if (r.xml_110111) e.anexos.push_back(p + r.chave + "110111-procEventoNFe.xml");
    if (r.xml_can) e.anexos.push_back(p + r.chave + "-can.xml");
  }
  // Shared by all states. The leading empty string separates the closing from the text above it.
  for (const std::string& l : {std::string(), std::string("Consulta de NFe poderá ser realizada em:"), std::string(),
                               r.endereco_consulta, std::string(), std::string("Obrigado,"), std::string()})
    c.push_back(l);
  return e;
}

EmailReenvio MontaReenvioNFSe(const std::string& cliente, int cod_empresa, int numero_nfse) {
  EmailReenvio e;
  e.assunto = "Nota Fiscal Eletrônica de Serviço";
  const std::string n = std::to_string(numero_nfse);
  e.corpo = {"Prezado cliente " + cliente + ",", "",
             "Em anexo está o arquivo XML referente a emissão da nota fiscal eletrônica n° " + n, "", "Obrigado,", ""};
  // The folder is per company: company 1 and number 45 give PastaXMLNFe +
  // "1_XML_PDF_NFSe\45-nfse.xml" and the PDF beside it.
  const std::string pasta = PastaXMLNFe + std::to_string(cod_empresa) + "_XML_PDF_NFSe\\";
  e.anexos = {pasta + n + "-nfse.xml", pasta + n + "-nfse.pdf"};
  return e;
}

std::string PDFReciboVenda(const std::string& cliente, int numero_nf) {
  return vendas::PDFRecibo(cliente, std::to_string(numero_nf));
}

EmailReenvio MontaReenvioRecibo(const std::string& cliente, int numero_nf, const std::string& pdf) {
  EmailReenvio e;
  e.assunto = "Recibo";
  e.corpo = {"Prezado cliente " + cliente + ",", "", "Em anexo está o arquivo referente ao Recibo N° " +
                                                          std::to_string(numero_nf),
             ""};
  e.anexos = {pdf};
  return e;
}

}  // namespace quinvo::invoicing::operations
