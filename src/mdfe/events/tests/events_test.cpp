// MDF-e events: the signed requests against their envelope and detail
// schemas, the identifier, the author and the answers.
#include <gtest/gtest.h>

#include "dfe/base/access_key.h"
#include "mdfe/events/event_mdfe.h"
#include "mdfe/testing/mdfe_fixture.h"
#include "nfe/signing_tests/signing_fixture.h"
#include "platform/base/clock.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::mdfe {
namespace {

using namespace quinvo::dfe;
using namespace quinvo::mdfe::test;

// The access key shared by most of these tests: state 35, the issuer's CNPJ, model 58, series 1,
// number 123. Identifiers, file names and the state offset below are derived from it.
const std::string kChave = Chave(35, kCNPJEmitente, 58, 1, 123);

// Appends one event to w and returns a reference into that list item, so whatever a test changes
// afterwards is seen by the next GerarXml of the same w. cOrgao is left unset on purpose of no
// caller: the writer then derives it from the key.
TInfEvento& Novo(TEventoMDFe& w, TFiscTipoEvento tipo) {
  auto& ev = w.Evento.New().InfEvento;
  ev.chMDFe = kChave;
  ev.CNPJCPF = kCNPJEmitente;
  ev.tpAmb = taHomologacao;
  ev.dhEvento = EncodeDateTime(2026, 3, 11, 9, 30, 0);
  ev.tpEvento = tipo;
  ev.nSeqEvento = 1;
  ev.detEvento.nProt = "935260000012345";
  return ev;
}

// Looks for a fragment of the text, so a test need not know the whole alert. An empty list gives
// false.
bool TemAlerta(const TFiscXmlWriter& w, const std::string& parte) {
  for (int i = 0; i < w.ListaDeAlertas().Count(); ++i)
    if (w.ListaDeAlertas()[i].find(parte) != std::string::npos) return true;
  return false;
}

TEST(MDFeEvents, SignedEventsMatchTheirSchemasAndVerify) {
  // Without the schema sets the whole test is skipped, the signing included.
  if (!schema_sets::Present()) GTEST_SKIP() << schema_sets::MissingReason();
  auto ssl = signing_test::CompanyFacade();
  // One row per event type: the name of its detail group, the schema of that group, and a function
  // that fills only the detail. The lambdas capture nothing, which is what lets them convert to
  // plain function pointers.
  struct Caso {
    TFiscTipoEvento tipo;
    const char* grupo;
    const char* schema;
    void (*detalhe)(TDetEvento&);
  } casos[] = {
      {teEncerramento, "evEncMDFe", "evEncMDFe_v3.00.xsd",
       [](TDetEvento& d) {
         d.dtEnc = EncodeDateTime(2026, 3, 11);
         d.cUF = 33;
         d.cMun = 3304557;
       }},
      {teCancelamento, "evCancMDFe", "evCancMDFe_v3.00.xsd",
       [](TDetEvento& d) { d.xJust = "Manifesto emitido com erro de digitacao"; }},
      {teInclusaoCondutor, "evIncCondutorMDFe", "evIncCondutorMDFe_v3.00.xsd",
       [](TDetEvento& d) {
         d.xNome = "MARIA DE SOUZA";
         d.CPF = "12345678909";
       }},
      {teInclusaoDFe, "evIncDFeMDFe", "evInclusaoDFeMDFe_v3.00.xsd",
       [](TDetEvento& d) {
         d.cMunCarrega = 3550308;
         d.xMunCarrega = "SAO PAULO";
         auto& doc = d.infDoc.New();
         doc.cMunDescarga = 3304557;
         doc.xMunDescarga = "RIO DE JANEIRO";
         doc.chNFe = Chave(35, kCNPJEmitente, 55, 1, 3);
       }},
      {tePagamentoOperacao, "evPagtoOperMDFe", "evPagtoOperMDFe_v3.00.xsd",
       [](TDetEvento& d) {
         d.infViagens = {1, 1};
         auto& p = d.infPag.New();
         p.xNome = "CONTRATANTE";
         p.CNPJCPF = "33164021000100";
         // The component, the contract and the single instalment all carry 100, so the payment is
         // consistent in itself.
         p.Comp.New() = {tcValePedagio, 100, ""};
         p.vContrato = 100;
         // The instalment below is written only because of ipPrazo; with ipVista the writer leaves
         // infPrazo out, as PaymentChoices shows.
         p.indPag = ipPrazo;
         p.infPrazo.New() = {1, EncodeDateTime(2026, 4, 10), 100};
         p.infBanc.PIX = "chave@pix";
       }},
      {teConfirmaServMDFe, "evConfirmaServMDFe", "evConfirmaServMDFe_v3.00.xsd", [](TDetEvento&) {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.grupo);
    TEventoMDFe w;
    auto& ev = Novo(w, c.tipo);
    c.detalhe(ev.detEvento);
    // Writing comes before signing: GerarXml fills XmlEnvio, the text that Assinar takes.
    w.GerarXml();
    EXPECT_EQ(w.ListaDeAlertas().Count(), 0) << w.ListaDeAlertas().Text();
    const std::string assinado = ssl->Assinar(w.XmlEnvio, "eventoMDFe", "infEvento");
    // Validar answers with the error text, so an empty string means that the document matches.
    EXPECT_EQ(Validar(assinado, "eventoMDFe_v3.00.xsd"), "");
    // The detail group is cut out and validated as a document of its own, because each type has a
    // separate schema besides the envelope's.
    EXPECT_EQ(Validar(ElementoComoDocumento(assinado, c.grupo), c.schema), "");
    // The first 44 characters of the file name are the key. All rows share that key, so the group
    // name is added to keep one row's file from overwriting another's.
    Guardar(w.ObterNomeArquivo(c.tipo).substr(0, 44) + "-" + c.grupo + "-eventoMDFe.xml", assinado);
    // The signature is checked by a second tool and not by the code that made it. The signed
    // element is given as namespace, colon and local name.
    EXPECT_EQ(nfe::test::VerificarComXmlsec(assinado, std::string(kNamespaceMDFe) + ":infEvento",
                                            PastaSaida() / "ca.pem"),
              "");
  }
}

TEST(MDFeEvents, IdentifierOrganAndOffset) {
  TEventoMDFe w;
  auto& ev = Novo(w, teEncerramento);
  w.GerarXml();
  // cOrgao 0: the key's state (SP) and its offset.
  EXPECT_NE(w.XmlEnvio.find("<cOrgao>35</cOrgao>"), std::string::npos);
  // EncodeDateTime carries no zone. The -03:00 comes from the key's state, since no offset was
  // read or set.
  EXPECT_NE(w.XmlEnvio.find("<dhEvento>2026-03-11T09:30:00-03:00</dhEvento>"), std::string::npos);
  // The request is a single line of text.
  EXPECT_EQ(w.XmlEnvio.find('\n'), std::string::npos);
  // The indicator was never set, and an indicator left at its default is not written.
  EXPECT_EQ(w.XmlEnvio.find("indEncPorTerceiro"), std::string::npos);
  EXPECT_EQ(w.ObterNomeArquivo(teEncerramento), kChave + "-ped-eve.xml");
  try {
    w.ObterNomeArquivo(teEncerramentoFisco);
    // Reached only if the call above did not throw, so a missing exception fails the test too.
    ADD_FAILURE() << "a file name for the authority's own closing";
  } catch (const EventoException& e) {
    EXPECT_STREQ(e.what(), "Obter nome do arquivo de Evento não Implementado!");
  }
  // A key stored with its prefix: the identifier takes the digits only.
  ev.chMDFe = "MDFe" + kChave;
  // From here the organ is given explicitly instead of being taken from the key.
  ev.SetcOrgao(35);
  w.GerarXml();
  // ID, the type 110112, the 44 digits and the sequence padded to two digits: 2 + 6 + 44 + 2 = 54
  // characters. The prefix is dropped from the identifier only; chMDFe below is written as it was
  // stored.
  EXPECT_EQ(ev.Id, "ID110112" + kChave + "01");
  EXPECT_EQ(ev.Id.size(), 54u);
  EXPECT_NE(w.XmlEnvio.find("<chMDFe>MDFe" + kChave + "</chMDFe>"), std::string::npos);

  // A sequence of 100 needs three digits, so the identifier grows to 55 characters. The alert is
  // raised for nSeqEvento and not for the identifier.
  ev.nSeqEvento = 100;
  ev.detEvento.indEncPorTerceiro = tiSim;
  // A one-digit state shows the padding: 5 is written as 05.
  ev.detEvento.cUF = 5;
  // Layout 1.00 writes the event time without an offset, so the same instant loses its -03:00
  // below.
  w.Versao = "1.00";
  w.GerarXml();
  EXPECT_EQ(ev.Id.size(), 55u);
  EXPECT_FALSE(TemAlerta(w, "ID de Evento inválido"));
  EXPECT_TRUE(TemAlerta(w, "nSeqEvento"));
  EXPECT_NE(w.XmlEnvio.find("<dhEvento>2026-03-11T09:30:00</dhEvento>"), std::string::npos);
  EXPECT_NE(w.XmlEnvio.find("<cUF>05</cUF>"), std::string::npos);
  // The closing tag is part of the search text, which also pins the indicator as the last element
  // of the group.
  EXPECT_NE(w.XmlEnvio.find("<indEncPorTerceiro>1</indEncPorTerceiro></evEncMDFe>"), std::string::npos);

  // An unmapped type: its code, an empty detail.
  TEventoMDFe x;
  Novo(x, teNaoMapeado);
  x.GerarXml();
  // rfind with position 0 tests the beginning of the string only. The code of an unmapped type is
  // negative, so its minus sign ends up in the identifier.
  EXPECT_EQ(x.Evento[0].InfEvento.Id.rfind("ID-99999", 0), 0u);
  EXPECT_NE(x.XmlEnvio.find("<detEvento versaoEvento=\"3.00\"></detEvento>"), std::string::npos) << x.XmlEnvio;
  TEventoMDFe vazio;
  // Writing without a single event throws instead of producing an empty request.
  EXPECT_THROW(vazio.GerarXml(), std::out_of_range);
}

TEST(MDFeEvents, AuthorFromTheKeyWhenNoneIsGiven) {
  // A key issued by a person carries the CPF in its document field (series
  // 910-969); a 14-character author of such a key is that CPF too.
  const std::string cpf = "12345678909";
  struct Caso {
    int serie;
    const char* autor;
    const char* elemento;
  } casos[] = {{920, "", "<CPF>12345678909</CPF>"},
               {1, "", "<CNPJ>00012345678909</CNPJ>"},
               {969, "000.123.456.789-09", "<CPF>12345678909</CPF>"},
               {970, "00012345678909", "<CNPJ>00012345678909</CNPJ>"}};
  for (const auto& c : casos) {
    TEventoMDFe w;
    auto& ev = Novo(w, teCancelamento);
    ev.CNPJCPF = c.autor;
    // The document field of a key has 14 positions, so the 11 digits of the CPF are preceded by
    // three zeros.
    ev.chMDFe = Chave(35, "000" + cpf, 58, c.serie, 1);
    w.GerarXml();
    EXPECT_NE(w.XmlEnvio.find(c.elemento), std::string::npos) << c.serie << " " << c.autor;
  }
}

TEST(MDFeEvents, PaymentChoices) {
  TEventoMDFe w;
  auto& ev = Novo(w, teAlteracaoPagtoServMDFe);
  auto& p = ev.detEvento.infPag.New();
  // Both identifications are filled. The foreign one wins, and the CNPJ must not appear in the
  // text.
  p.idEstrangeiro = "EX1";
  p.CNPJCPF = "33164021000100";
  p.indPag = ipVista;
  // An instalment is present although the payment is in cash; the writer has to ignore it.
  p.infPrazo.New() = {1, EncodeDateTime(2026, 4, 10), 10};
  p.infBanc.PIX = "chave";
  // With PIX and a bank code both set, only PIX is written.
  p.infBanc.codBanco = "001";
  w.GerarXml();
  EXPECT_EQ(w.XmlEnvio.find("<infPrazo>"), std::string::npos);
  EXPECT_EQ(w.XmlEnvio.find("<CNPJ>33164021000100"), std::string::npos);
  EXPECT_NE(w.XmlEnvio.find("<infBanc><PIX>chave</PIX></infBanc>"), std::string::npos);
  // This event type has no trips group, unlike the payment of the operation.
  EXPECT_EQ(w.XmlEnvio.find("infViagens"), std::string::npos);
  // p still refers to the item inside w, so the second GerarXml writes the same payment with the
  // other choices.
  p.indPag = ipPrazo;
  p.infBanc.PIX.clear();
  w.GerarXml();
  // The instalment number is padded to three digits: 1 becomes 001.
  EXPECT_NE(w.XmlEnvio.find("<nParcela>001</nParcela>"), std::string::npos);
  // Once PIX is empty the bank code is used, and codAgencia is written even when it is empty.
  EXPECT_NE(w.XmlEnvio.find("<infBanc><codBanco>001</codBanco><codAgencia></codAgencia></infBanc>"),
            std::string::npos);
}

TEST(MDFeEvents, AnswersAndProcessedEventsAreRead) {
  const std::string ret =
      "<retEventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><infEvento Id=\"ID935\">"
      "<tpAmb>2</tpAmb><verAplic>SVRS</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado"
      "</xMotivo><chMDFe>" + kChave + "</chMDFe><tpEvento>110112</tpEvento><xEvento>Encerramento</xEvento>"
      "<nSeqEvento>1</nSeqEvento><dhRegEvento>2026-03-11T09:31:00-03:00</dhRegEvento><nProt>935260000099999"
      "</nProt></infEvento></retEventoMDFe>";
  TRetEventoMDFe r;
  r.XmlRetorno = ret;
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.retEvento.Count(), 1);
  // The status of the single answer is copied up to the reader itself.
  EXPECT_EQ(r.cStat, 135);
  const auto& a = r.retEvento[0].RetInfEvento;
  EXPECT_EQ(a.tpEvento, teEncerramento);
  EXPECT_EQ(a.nProt, "935260000099999");
  EXPECT_EQ(a.Id, "ID935");
  EXPECT_NE(a.XML.find("<infEvento"), std::string::npos);
  // The text holds an answer and no request. The key inside the answer goes to the answer's own
  // fields, so the request side stays empty.
  EXPECT_EQ(r.InfEvento.chMDFe, "");

  // The processed event: request, detail, signature values and answer; the
  // event element may be named evento and carry prefixes.
  TEventoMDFe w;
  auto& ev = Novo(w, teEncerramento);
  ev.detEvento.dtEnc = EncodeDateTime(2026, 3, 11);
  ev.detEvento.cUF = 33;
  ev.detEvento.cMun = 3304557;
  ev.detEvento.indEncPorTerceiro = tiSim;
  w.GerarXml();
  std::string pedido = w.XmlEnvio;
  // The answer is joined without its own xmlns: the text before " xmlns" is followed by the text
  // from " versao" on, giving a retEventoMDFe that inherits the namespace of the wrapper.
  const std::string proc = "<procEventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">" +
                           pedido + ret.substr(0, ret.find(" xmlns")) + ret.substr(ret.find(" versao")) +
                           "</procEventoMDFe>";
  TRetEventoMDFe p;
  p.XmlRetorno = proc;
  ASSERT_TRUE(p.LerXml());
  EXPECT_EQ(p.versao, "3.00");
  EXPECT_EQ(p.InfEvento.tpEvento, teEncerramento);
  EXPECT_EQ(p.InfEvento.detEvento.cMun, 3304557);
  EXPECT_EQ(p.InfEvento.detEvento.indEncPorTerceiro, tiSim);
  // The test never sets descEvento; the description follows from the event type.
  EXPECT_EQ(p.InfEvento.detEvento.descEvento, "Encerramento");
  EXPECT_EQ(p.InfEvento.versaoEvento, "3.00");
  EXPECT_EQ(p.retEvento.Count(), 1);

  TEventoMDFe lido;
  // The event class reads the same processed text and places request and answer side by side in
  // one list item.
  EXPECT_TRUE(lido.LerXMLFromString(proc));
  EXPECT_EQ(lido.Evento[0].InfEvento.Id, ev.Id);
  EXPECT_EQ(lido.Evento[0].RetInfEvento.cStat, 135);

  // Failures give false and keep what was read.
  TRetEventoMDFe semAmb;
  std::string semTpAmb = ret;
  // The 16 characters are exactly the element: 7 for the opening tag, 1 for the value and 8 for
  // the closing tag. An answer without its environment makes the reading fail.
  semTpAmb.erase(semTpAmb.find("<tpAmb>2</tpAmb>"), 16);
  semAmb.XmlRetorno = semTpAmb;
  EXPECT_FALSE(semAmb.LerXml());
  TRetEventoMDFe sem;
  // Well-formed, but with neither a request nor an answer inside.
  sem.XmlRetorno = "<procEventoMDFe versao=\"3.00\"/>";
  EXPECT_FALSE(sem.LerXml());
  // Not well-formed: LerXml returns false here and lets no exception out.
  sem.XmlRetorno = "<nao";
  EXPECT_FALSE(sem.LerXml());
}

}  // namespace
}  // namespace quinvo::mdfe

namespace quinvo::mdfe {
namespace {

using namespace quinvo::mdfe::test;

// A payment of the operation written and read back: trips with five digits,
// a cash payment's instalments neither written nor read, codes read leniently.
TEST(MDFeEvents, PaymentEventReadBack) {
  TEventoMDFe w;
  auto& ev = Novo(w, tePagamentoOperacao);
  ev.detEvento.infViagens = {1, 2};
  auto& p = ev.detEvento.infPag.New();
  p.CNPJCPF = "12345678909";
  p.vContrato = 10;
  p.indPag = ipPrazo;
  p.infPrazo.New() = {1, EncodeDateTime(2026, 4, 10), 10};
  p.infBanc.CNPJIPEF = "33164021000100";
  // One payment plus 991 copies makes 992, two above the limit of 990. p refers to an item of the
  // very list that grows here, so the list must not move its items when it adds more.
  for (int i = 0; i < 991; ++i) ev.detEvento.infPag.New() = p;
  w.GerarXml();
  EXPECT_NE(w.XmlEnvio.find("<infViagens><qtdViagens>00001</qtdViagens><nroViagem>00002</nroViagem></infViagens>"),
            std::string::npos);
  EXPECT_NE(w.XmlEnvio.find("<infBanc><CNPJIPEF>33164021000100</CNPJIPEF></infBanc>"), std::string::npos);
  // Going over the limit only raises an alert. All 992 payments are still written, as the count
  // read back below confirms.
  EXPECT_TRUE(TemAlerta(w, "ID:#1/infPag() - Número de ocorrências maior que o máximo permitido - Máximo 990"));

  // The same request with the first payment turned to cash, its instalments left in the text.
  std::string xml = w.XmlEnvio;
  // find stops at the first match, so only the first payment changes and the second remains as the
  // one with an instalment. The replaced element is 18 characters long: 8 + 1 + 9.
  const auto p0 = xml.find("<indPag>1</indPag>");
  ASSERT_NE(p0, std::string::npos);
  xml.replace(p0, 18, "<indPag>0</indPag>");
  TRetEventoMDFe r;
  r.XmlRetorno = xml;
  // The reader also accepts a bare request, without the processed wrapper or an answer.
  ASSERT_TRUE(r.LerXml());
  const auto& d = r.InfEvento.detEvento;
  EXPECT_EQ(d.infViagens.qtdViagens, 1);
  EXPECT_EQ(d.infViagens.nroViagem, 2);
  ASSERT_EQ(d.infPag.Count(), 992);
  EXPECT_EQ(d.infPag[0].indPag, ipVista);
  EXPECT_EQ(d.infPag[0].infPrazo.Count(), 0) << "a cash payment reads no instalment";
  EXPECT_EQ(d.infPag[1].infPrazo.Count(), 1);
  EXPECT_EQ(d.infPag[0].CNPJCPF, "12345678909");
  EXPECT_EQ(d.infPag[0].infBanc.CNPJIPEF, "33164021000100");

  // A type outside the table reads as unmapped and reads no detail.
  const auto t = xml.find("<tpEvento>110116</tpEvento>");
  ASSERT_NE(t, std::string::npos);
  xml.replace(t, 26, "<tpEvento>999999</tpEvento>");
  TRetEventoMDFe u;
  u.XmlRetorno = xml;
  ASSERT_TRUE(u.LerXml());
  EXPECT_EQ(u.InfEvento.tpEvento, teNaoMapeado);
  // The text still holds the payments counted above, so 0 means that the detail was passed over
  // and not that it was missing.
  EXPECT_EQ(u.InfEvento.detEvento.infPag.Count(), 0);
  EXPECT_EQ(u.InfEvento.detEvento.nProt, "");

  // A bad anticipation indicator fails the reading.
  std::string ruim = w.XmlEnvio;
  // The first vContrato lies in the first payment, so the bad value lands inside that group.
  // Unlike an unknown event type, which is tolerated above, a value that is no indicator makes
  // LerXml return false.
  const auto c = ruim.find("<vContrato>");
  ruim.insert(c, "<indAntecipaAdiant>x</indAntecipaAdiant>");
  TRetEventoMDFe f;
  f.XmlRetorno = ruim;
  EXPECT_FALSE(f.LerXml());
}

TEST(MDFeEvents, AnswerWithPrefixesLeavesTheDestinationEmpty) {
  const std::string ret =
      "<m:retEventoMDFe xmlns:m=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><m:infEvento Id=\" ID1 \">"
      "<m:tpAmb>1</m:tpAmb><m:cStat>135</m:cStat><m:xMotivo>Evento registrado</m:xMotivo><m:tpEvento>110111"
      "</m:tpEvento><m:CNPJDest>33164021000100</m:CNPJDest><m:emailDest>a@b.c</m:emailDest></m:infEvento>"
      "<m:infEvento Id=\"ID2\"><m:tpAmb>2</m:tpAmb><m:cStat>573</m:cStat><m:xMotivo>Duplicidade</m:xMotivo>"
      "</m:infEvento></m:retEventoMDFe>";
  TRetEventoMDFe r;
  r.XmlRetorno = ret;
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.retEvento.Count(), 2);
  // The text has blanks around this Id; the reader trims them.
  EXPECT_EQ(r.retEvento[0].RetInfEvento.Id, "ID1");
  EXPECT_EQ(r.retEvento[0].RetInfEvento.tpEvento, teCancelamento);
  // Both destination elements are present in the text, yet the fields stay empty. The test pins
  // this behaviour.
  EXPECT_EQ(r.retEvento[0].RetInfEvento.CNPJDest, "");
  EXPECT_EQ(r.retEvento[0].RetInfEvento.emailDest, "");
  EXPECT_EQ(r.cStat, 573) << "the reader holds the last answer";
  // The environment also follows the last answer: the first says 1 and the second says 2.
  EXPECT_EQ(r.tpAmb, taHomologacao);
}

// An event read from a signed document keeps the UTC offset of its time when
// it is written again, whatever the machine's zone or the state's rule.
TEST(MDFeEvents, ReadEventKeepsItsOffsetWhenWrittenAgain) {
  if (!schema_sets::Present()) GTEST_SKIP() << schema_sets::MissingReason();
  auto ssl = signing_test::CompanyFacade();
  // The first offset equals the state's own. The other two differ from it, so they can survive
  // only if the reader keeps what it read.
  for (const std::string fuso : {"-03:00", "-02:00", "+01:00"}) {
    SCOPED_TRACE(fuso);
    TEventoMDFe origem;
    Novo(origem, teEncerramento);
    origem.GerarXml();
    std::string texto = origem.XmlEnvio;
    const size_t p = texto.find("</dhEvento>");
    ASSERT_NE(p, std::string::npos);
    // The offset is the last six characters before the closing tag, hence p - 6.
    texto.replace(p - 6, 6, fuso);
    // The signature is made after the edit, so it covers the changed offset.
    const std::string lido = ssl->Assinar(texto, "eventoMDFe", "infEvento");

    TEventoMDFe w;
    ASSERT_TRUE(w.LerXMLFromString(lido));
    w.GerarXml();
    EXPECT_NE(w.XmlEnvio.find("<dhEvento>2026-03-11T09:30:00" + fuso + "</dhEvento>"), std::string::npos)
        << w.XmlEnvio;
    // The rewritten request is signed anew and must still satisfy the envelope schema with an
    // offset other than the state's.
    const std::string assinado = ssl->Assinar(w.XmlEnvio, "eventoMDFe", "infEvento");
    EXPECT_EQ(Validar(assinado, "eventoMDFe_v3.00.xsd"), "");
    nfe::test::WriteFileAtomically(quinvo::test_output::Folder("event-offsets") / ("mdfe-" + fuso + ".xml"),
                                   assinado);
  }
}

}  // namespace
}  // namespace quinvo::mdfe
