#pragma once
// The mail of an issued document sent again: subject, body and attachments
// by the kind chosen and the state of the document found.
#include <string>
#include <vector>

namespace quinvo::invoicing::operations {

struct ReenvioNFe {
  std::string cliente, numero, situacao, chave, protocolo, pasta, endereco_consulta;
  bool tem_chave = false;
  int ultima_seq_cce = 0;  // 0: the sale has no letter
  // The regenerated or kept files that exist in the folder.
  bool pdf_nfe = false, pdf_cce = false, xml_110111 = false, xml_can = false;
  // The editions' certificates attached after the letter: the JX conformity
  // certificate (its full name, empty when none) and the Quelvix analysis
  // certificates of the items.
  std::string certificado_jx;
  std::vector<std::string> certificados_quelvix;
};
struct EmailReenvio {
  std::string assunto;
  std::vector<std::string> corpo, anexos;
};
// "NF"/"NFC": the issue; "C": the cancellation; "NFIFD"/"NFIFE": the
// greeting and the closing lines alone.
EmailReenvio MontaReenvioNFe(const ReenvioNFe& r);
EmailReenvio MontaReenvioNFSe(const std::string& cliente, int cod_empresa, int numero_nfse);
EmailReenvio MontaReenvioRecibo(const std::string& cliente, int numero_nf, const std::string& pdf);

// The receipt's PDF: "C:\Quinvo\PDF\Recibo\Recibo_" + client tag + "_" +
// number + ".pdf", the name the receipt print writes.
std::string PDFReciboVenda(const std::string& cliente, int numero_nf);

}  // namespace quinvo::invoicing::operations
