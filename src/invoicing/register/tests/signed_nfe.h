#pragma once
// Real documents of the test company for the outside checks: an NF-e filled
// by the NF-e fixtures and signed with the company's test certificate,
// wrapped with its authorisation protocol, and its cancellation event signed
// the same way with the answer of SEFAZ. The NF-e headers come before the
// window toolkit (see md_comum.h).
#include "nfe/component/fisc_nfe.h"
#include "nfe/testing/nfe_fixture.h"

#include <memory>
#include <string>

#include "platform/crypto/testing/test_pki.h"

namespace quinvo::invoicing::registro::testing {

struct DocumentoAssinado {
  std::string chave, xml;
};

// The first text between <tag> and </tag>.
inline std::string Entre(const std::string& x, const std::string& tag) {
  const auto a = x.find("<" + tag + ">");
  if (a == std::string::npos) return {};
  const auto b = x.find("</" + tag + ">", a);
  return x.substr(a + tag.size() + 2, b - a - tag.size() - 2);
}

inline std::string SemDeclaracao(std::string x) {
  if (x.rfind("<?xml", 0) == 0) x.erase(0, x.find("?>") + 2);
  while (!x.empty() && (x.front() == '\n' || x.front() == '\r')) x.erase(0, 1);
  return x;
}

// A component that signs with the test company's certificate.
inline std::unique_ptr<nfe::TFiscNFe> ComponenteAssinante() {
  auto c = std::make_unique<nfe::TFiscNFe>();
  const auto pfx = crypto::testing::TestPki::Shared().Pfx(crypto::testing::TestPki::Shared().company(), "s3nh@Cert");
  c->Configuracoes().Geral().SetSSLLib(dfe::libWinCrypt);
  c->Configuracoes().Certificados().SetDadosPFX(std::string(pfx.begin(), pfx.end()));
  c->Configuracoes().Certificados().SetSenha("s3nh@Cert");
  return c;
}

// NF-e `numero`, signed and authorised ("nfeProc").
inline DocumentoAssinado NFeAssinada(nfe::TFiscNFe& c, int numero) {
  c.NotasFiscais().Clear();
  nfe::NotaFiscal& n = c.NotasFiscais().Add();
  nfe::test::FillNFe(n.NFe());
  n.NFe().Ide.nNF = numero;
  n.NFe().Ide.cNF = 20000000 + numero;
  n.Assinar();
  const std::string nfe = SemDeclaracao(n.XMLAssinado());
  DocumentoAssinado d;
  d.chave = n.NumID();
  d.xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
          "versao=\"4.00\">" + nfe + "<protNFe versao=\"4.00\"><infProt><tpAmb>" + Entre(nfe, "tpAmb") +
          "</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + d.chave +
          "</chNFe><dhRecbto>2026-03-10T10:21:05-03:00</dhRecbto><nProt>1352600000" + std::to_string(10000 + numero) +
          "</nProt><digVal>" + Entre(nfe, "DigestValue") +
          "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
  return d;
}

// An event of `chave` (type, sequence, detail and the descriptions of the
// answer), signed, with the answer of SEFAZ ("procEventoNFe").
inline std::string EventoAssinado(nfe::TFiscNFe& c, const std::string& chave, const std::string& tipo, int seq,
                                  const std::string& detalhe, const std::string& xevento) {
  const std::string n = (seq < 10 ? "0" : "") + std::to_string(seq);
  const std::string evento =
      "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"ID" + tipo + chave + n +
      "\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>" + chave.substr(6, 14) + "</CNPJ><chNFe>" + chave +
      "</chNFe><dhEvento>2026-03-11T10:00:00-03:00</dhEvento><tpEvento>" + tipo + "</tpEvento><nSeqEvento>" +
      std::to_string(seq) + "</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">" + detalhe +
      "</detEvento></infEvento></evento>";
  const std::string assinado = SemDeclaracao(c.SSL().Assinar(evento, "evento", "infEvento"));
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
         "versao=\"1.00\">" + assinado +
         "<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic>"
         "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" +
         chave + "</chNFe><tpEvento>" + tipo + "</tpEvento><xEvento>" + xevento + "</xEvento><nSeqEvento>" +
         std::to_string(seq) + "</nSeqEvento><dhRegEvento>2026-03-11T10:00:05-03:00</dhRegEvento><nProt>"
         "135260000099999</nProt></infEvento></retEvento></procEventoNFe>";
}

// The cancellation of `chave` (protocol `protocolo`).
inline std::string CancelamentoAssinado(nfe::TFiscNFe& c, const std::string& chave, const std::string& protocolo) {
  return EventoAssinado(c, chave, "110111", 1,
                        "<descEvento>Cancelamento</descEvento><nProt>" + protocolo +
                            "</nProt><xJust>Erro de digitacao no pedido</xJust>",
                        "Cancelamento registrado");
}

// Correction letter `seq` of `chave`.
inline std::string CartaCorrecaoAssinada(nfe::TFiscNFe& c, const std::string& chave, int seq,
                                         const std::string& correcao) {
  return EventoAssinado(
      c, chave, "110110", seq,
      "<descEvento>Carta de Correcao</descEvento><xCorrecao>" + correcao +
          "</xCorrecao><xCondUso>A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, "
          "de 15 de dezembro de 1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento "
          "fiscal, desde que o erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto "
          "tais como: base de calculo, aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; "
          "II - a correcao de dados cadastrais que implique mudanca do remetente ou do destinatario; III - a data de "
          "emissao ou de saida.</xCondUso>",
      "Carta de Correcao registrada");
}

}  // namespace quinvo::invoicing::registro::testing
