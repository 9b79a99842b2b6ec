/*
 * Checks the event model, the choice of authority for an event, the batch writer and the reader of
 * batch answers. On the writing side a test fills an item obtained from Evento.New(), and GerarXml
 * then stores the id back in that item, puts the batch in XmlEnvio and gathers warnings in
 * ListaDeAlertas. On the reading side XmlRetorno must be set before LerXml, whose result tells
 * whether the text could be read. The keys are built by helpers, so state, issuer and series are
 * known values that the assertions can expect back.
 */
#include <gtest/gtest.h>

#include "dfe/base/access_key.h"
#include "dfe/states/date_time.h"
#include "dfe/states/time_zone.h"
#include "nfe/events/event_nfe.h"
#include "nfe/events/event_answer.h"
#include "nfe/testing/nfe_fixture.h"

using namespace quinvo;
using namespace quinvo::nfe;

namespace {
// Reads as state 35, year and month 2603, CNPJ 11222333000181, model 55, series 001, number
// 000001234, emission form 1, code 12345678 and a last digit that Chave() replaces. Tests that
// expect this CNPJ or state SP without setting them depend on these positions.
const std::string kChave = "35260311222333000181550010000012341123456780";  // check digit fixed below

std::string Chave() {
  // 43 digits + modulo-11 check digit.
  return test::ComDigito(kChave.substr(0, 43));
}
}  // namespace

TEST(EventoModel, AuthorityDescriptionsAndDefaults) {
  TInfEvento ev;
  ev.chNFe = "35" + std::string(42, '0');
  EXPECT_EQ(ev.cOrgao(), 35);
  // The authority comes from the first two characters of chNFe. Here they are "NF", which is no
  // number, so the answer is 0 until SetcOrgao gives an explicit value.
  ev.chNFe = "NFe35";
  EXPECT_EQ(ev.cOrgao(), 0);
  ev.SetcOrgao(91);
  EXPECT_EQ(ev.cOrgao(), 91);
  TDetEvento d;
  EXPECT_EQ(d.xCondUso(), "");  // the default comes only through the setter
  d.SetxCondUso("");
  EXPECT_EQ(d.xCondUso(), kCondicaoUsoCCe);
  // The two descriptions of one kind differ: DescEvento gives the text for this event, while the
  // static DescricaoTipoEvento has its own wording and its own fallback. Changing one text must
  // not be expected to change the other.
  ev.tpEvento = dfe::teCancGenerico;
  EXPECT_EQ(ev.DescEvento(), "Cancelamento de Evento");
  EXPECT_EQ(TInfEvento::DescricaoTipoEvento(dfe::teCancGenerico), "Evento de Cancelamento");
  EXPECT_EQ(TInfEvento::DescricaoTipoEvento(dfe::teAtualizacaoDataPrevisaoEntrega), "Não Definido");
  ev.tpEvento = dfe::teNaoMapeado;
  EXPECT_EQ(ev.DescEvento(), "");
  EXPECT_EQ(ev.TipoEvento(), "-99999");
}

TEST(EventoModel, AuthorityOfEachKind) {
  struct Case {
    dfe::TFiscTipoEvento t;
    dfe::TFiscTipoEmissao forma;
    TModeloDF modelo;
    const char* uf;
  } cases[] = {
      {dfe::teCCe, dfe::teNormal, TModeloDF::moNFe, "SP"},
      {dfe::teCCe, dfe::teSVCAN, TModeloDF::moNFe, "SVC-AN"},
      {dfe::teManifDestCiencia, dfe::teSVCRS, TModeloDF::moNFe, "AN"},
      {dfe::teConcFinanceira, dfe::teNormal, TModeloDF::moNFe, "SVRS"},
      {dfe::teConcFinanceira, dfe::teNormal, TModeloDF::moNFCe, "SP"},
      {dfe::teSolicApropCredBensServicos, dfe::teNormal, TModeloDF::moNFe, "SVRS"},
  };
  // The key is the same in each case and starts with 35, so "SP" means the state's own service.
  // The correction letter follows the contingency form, the recipient's acknowledgement goes to AN
  // even under teSVCRS, and the financial reconciliation depends on the model: SVRS for NF-e, SP
  // for NFC-e.
  for (const auto& c : cases) {
    std::string uf;
    TLayOut lay;
    AutorizadorDoEvento(c.t, Chave(), c.forma, c.modelo, uf, lay);
    EXPECT_EQ(uf, c.uf) << static_cast<int>(c.t);
  }
}

TEST(EventoWriter, CorrectionLetterFrameIdAndAlerts) {
  TEventoNFe w;
  w.idLote = 1;
  w.Versao = "1.00";
  auto& e = w.Evento.New().InfEvento;
  e.chNFe = Chave();
  e.tpEvento = dfe::teCCe;
  e.nSeqEvento = 5;
  e.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 0, 0);
  e.detEvento.xCorrecao = "Correcao do endereco do destinatario";
  w.GerarXml();
  // The id is "ID", the six-digit kind, the key and the sequence padded to two digits, so 2 + 6 +
  // 44 + 2 = 54 characters. The nSeqEvento element keeps the unpadded 5.
  EXPECT_EQ(e.id, "ID110110" + Chave() + "05");
  EXPECT_EQ(e.id.size(), 54u);
  const std::string& x = w.XmlEnvio;
  EXPECT_NE(x.find("<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>1</idLote>"),
            std::string::npos) << x;
  EXPECT_NE(x.find("<nSeqEvento>5</nSeqEvento><verEvento>1.00</verEvento>"), std::string::npos);
  // The test never sets CNPJ; the writer takes the author from the issuer's digits in the key.
  EXPECT_NE(x.find("<CNPJ>11222333000181</CNPJ>"), std::string::npos);
  EXPECT_NE(x.find("<descEvento>Carta de Correcao</descEvento>"), std::string::npos);
  EXPECT_EQ(x.find('\n'), std::string::npos);
  EXPECT_EQ(w.ObterNomeArquivo(dfe::teCCe), "1-cce.xml");
  EXPECT_THROW(w.ObterNomeArquivo(dfe::teInsucessoEntregaNFe), EventoException);

  // 21 events are all written, with one alert.
  for (int i = 0; i < 20; ++i) w.Evento.New().InfEvento = e;
  // The loop copies from e, a reference into the same collection, so items must stay where they
  // are while New() adds more. One event plus 20 copies makes 21.
  w.GerarXml();
  size_t n = 0;
  for (size_t p = 0; (p = w.XmlEnvio.find("<evento ", p)) != std::string::npos; ++p) ++n;
  EXPECT_EQ(n, 21u);
  bool alerta = false;
  for (int i = 0; i < w.ListaDeAlertas().Count(); ++i)
    alerta |= w.ListaDeAlertas()[i].find("Máximo 20") != std::string::npos;
  EXPECT_TRUE(alerta);
}

TEST(EventoReader, BatchAnswerResultsInOrder) {
  std::string xml =
      "<retEnvEvento versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>7</idLote><tpAmb>2</tpAmb>"
      "<verAplic>SP_1</verAplic><cOrgao>35</cOrgao><cStat>128</cStat><xMotivo>Lote processado</xMotivo>"
      "<retEvento versao=\"1.00\"><infEvento Id=\"ID1\"><tpAmb>2</tpAmb><verAplic>SP_1</verAplic><cOrgao>35</cOrgao>"
      "<cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>A</chNFe><tpEvento>110110</tpEvento>"
      "<nSeqEvento>1</nSeqEvento><CPFDest>12345678909</CPFDest><dhRegEvento>2026-03-11T09:00:05-03:00</dhRegEvento>"
      "<nProt>135260000000001</nProt><chNFePend>K1</chNFePend><chNFePend>K2</chNFePend></infEvento></retEvento>"
      "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><cStat>573</cStat><chNFe>B</chNFe>"
      "<tpEvento>999999</tpEvento></infEvento></retEvento></retEnvEvento>";
  TRetEventoNFe r;
  r.XmlRetorno = xml;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.idLote, 7);
  EXPECT_EQ(r.cStat, 128);
  ASSERT_EQ(r.retEvento.Count(), 2);
  const auto& a = r.retEvento.Items(0).RetInfEvento;
  EXPECT_EQ(a.chNFe, "A");
  EXPECT_EQ(a.tpEvento, dfe::teCCe);
  EXPECT_EQ(a.CNPJDest, "12345678909");
  EXPECT_EQ(a.nProt, "135260000000001");
  ASSERT_EQ(a.chNFePend.Count(), 2);
  EXPECT_EQ(a.chNFePend[1].ChavePend, "K2");
  EXPECT_EQ(a.XML.rfind("<infEvento", 0), 0u);
  EXPECT_EQ(r.retEvento.Items(1).RetInfEvento.tpEvento, dfe::teNaoMapeado);

  TRetEventoNFe vazio;
  EXPECT_FALSE(vazio.LerXml());
  TRetEventoNFe ruim;
  // An environment of 7 is refused, and the refusal makes LerXml return false instead of raising.
  ruim.XmlRetorno = "<retEnvEvento><retEvento><infEvento><tpAmb>7</tpAmb></infEvento></retEvento></retEnvEvento>";
  EXPECT_FALSE(ruim.LerXml());
}

namespace {
// A key of São Paulo issued by the given 14-character document in a series.
std::string ChaveDe(const std::string& doc, int serie) {
  return dfe::GerarChaveAcesso(35, doc, serie, dfe::EncodeDateTime(2026, 3, 1), 1234, 1, 12345678);
}

// Writes a batch of one event and returns its XML. An empty cnpj leaves the author to be worked
// out from the key.
std::string Escrito(TFiscTipoEvento tipo, const std::string& chave, const std::string& cnpj) {
  TEventoNFe w;
  w.Versao = "1.00";
  auto& e = w.Evento.New().InfEvento;
  e.chNFe = chave;
  e.CNPJ = cnpj;
  e.tpEvento = tipo;
  e.nSeqEvento = 1;
  w.GerarXml();
  return w.XmlEnvio;
}

bool Alertou(const TEventoNFe& w, const std::string& trecho) {
  for (int i = 0; i < w.ListaDeAlertas().Count(); ++i)
    if (w.ListaDeAlertas()[i].find(trecho) != std::string::npos) return true;
  return false;
}
}  // namespace

TEST(EventoWriter, AuthorOfANaturalPersonIssuerIsItsCPF) {
  const std::string cpf = "12345678909";
  // Three zeros and the 11 digits of the CPF fill the 14 issuer positions of the key, and series
  // 920 belongs to issuers who are natural persons. Both are needed for the writer to choose a CPF
  // element.
  const std::string chave = ChaveDe("000" + cpf, 920);
  struct Caso {
    TFiscTipoEvento tipo;
    std::string cnpj;
    std::string autor;
  } casos[] = {
      {dfe::teCCe, "", "<CPF>" + cpf + "</CPF>"},                  // taken from the key
      {dfe::teCCe, "000" + cpf, "<CPF>" + cpf + "</CPF>"},         // 14 characters cut to the CPF
      {dfe::teManifDestCiencia, "000" + cpf, "<CNPJ>000" + cpf + "</CNPJ>"},  // a recipient keeps all 14
  };
  for (const auto& c : casos) EXPECT_NE(Escrito(c.tipo, chave, c.cnpj).find(c.autor), std::string::npos) << c.autor;
  // Outside the series of natural persons the 14 characters are a CNPJ.
  EXPECT_NE(Escrito(dfe::teCCe, ChaveDe("11222333000181", 1), "").find("<CNPJ>11222333000181</CNPJ>"),
            std::string::npos);
}

TEST(EventoWriter, PrefixedKeyVersionAndAccents) {
  // This setting is global to the process, so it also applies to whatever is written after this
  // test until something changes it.
  dfe::FiscUtil::DateTime::TimeZoneConfGlobal().SetModoDeteccao(dfe::TTimeZoneModoDeteccao::tzPCN);
  // A key stored after "NFe": the id and the key check use the key alone,
  // the element holds the text as stored, and cOrgao follows the prefix.
  TEventoNFe w;
  w.Versao = "";
  auto& e = w.Evento.New().InfEvento;
  e.chNFe = "NFe" + Chave();
  e.tpEvento = dfe::teCCe;
  e.nSeqEvento = 1;
  e.versaoEvento = "1.00";
  e.detEvento.xCorrecao = "Correção do endereço do destinatário";
  e.detEvento.SetxCondUso("");
  w.GerarXml();
  EXPECT_EQ(e.id, "ID110110" + Chave() + "01");
  EXPECT_NE(w.XmlEnvio.find("<cOrgao>0</cOrgao>"), std::string::npos) << w.XmlEnvio;
  EXPECT_NE(w.XmlEnvio.find("<chNFe>NFe" + Chave() + "</chNFe>"), std::string::npos);
  EXPECT_FALSE(Alertou(w, "Chave de NF-e inválida"));
  EXPECT_TRUE(Alertou(w, "chNFe"));  // 47 characters
  EXPECT_NE(w.XmlEnvio.find("<verEvento>1.00</verEvento>"), std::string::npos);  // the event's own version
  EXPECT_NE(w.XmlEnvio.find("<xCorrecao>Correcao do endereco do destinatario</xCorrecao>"), std::string::npos);

  // An interested-party event ahead of it turns accent removal off for the
  // rest of the batch and for later writes of the same writer.
  TEventoNFe b;
  b.Versao = "1.00";
  auto& ator = b.Evento.New().InfEvento;
  ator.chNFe = Chave();
  ator.tpEvento = dfe::teAtorInteressadoNFe;
  ator.nSeqEvento = 1;
  ator.detEvento.autXML.New().CNPJCPF = "11222333000181";
  ator.detEvento.tpAutorizacao = TAutorizacao::taPermite;
  auto& cce = b.Evento.New().InfEvento;
  // The copy still has its accents although e was already written without them: the removal acts
  // on the output, not on the event's fields.
  cce = e;
  cce.chNFe = Chave();
  b.GerarXml();
  EXPECT_NE(b.XmlEnvio.find("<xCorrecao>Correção do endereço do destinatário</xCorrecao>"), std::string::npos)
      << b.XmlEnvio;
  EXPECT_NE(b.XmlEnvio.find("O emitente ou destinatário da NF-e"), std::string::npos);
  // With the interested-party event gone, the correction letter is alone in the batch. Its accents
  // can now survive only through state the writer kept from the previous GerarXml.
  b.Evento.Delete(0);
  b.GerarXml();
  EXPECT_NE(b.XmlEnvio.find("<xCorrecao>Correção do endereço"), std::string::npos);
}
