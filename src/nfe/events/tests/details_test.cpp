// Details of EPEC, extension requests and their cancellation, financial
// conciliation and its cancellation, and payment link: element order, schema
// validity (whole message and detail alone) and reading back.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dfe/states/date_time.h"
#include "nfe/events/event_nfe.h"
#include "nfe/events/event_answer.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/base/testing/schema_sets.h"

using namespace quinvo;
using namespace quinvo::nfe;
using quinvo::nfe::test::ValidateAgainst;

namespace {

// Namespace given to a detail taken out of its message.
constexpr const char* kNS = "http://www.portalfiscal.inf.br/nfe";

// A valid key of São Paulo of the given model.
std::string Chave(const char* modelo = "55") { return test::ChaveSP(modelo); }

// Takes the folder first and the file second, and inserts the version directory between them.
std::string Schema(const std::string& pasta, const std::string& nome) {
  return quinvo::schema_sets::File(pasta + "/v1_0/" + nome);
}

// Cuts out the first detEvento with both its tags, or gives "" when either tag is missing. The
// opening tag is searched without ">" because it carries attributes. The 12 is the length of
// "</detEvento>", added so that the closing tag is part of the result.
std::string Det(const std::string& x) {
  size_t a = x.find("<detEvento"), b = x.find("</detEvento>");
  return a == std::string::npos || b == std::string::npos ? "" : x.substr(a, b + 12 - a);
}

// The detail alone, wrapped the way the sending service validates it.
std::string DetSozinho(const std::string& x) {
  // Expects a message that has a detail; the calling test asserts this before it gets here.
  std::string d = Det(x);
  size_t gt = d.find('>');
  // Replaces the opening tag with one that declares the namespace, since a fragment cut from a
  // message no longer inherits it from the envelope. With <detEvento versao="1.00"> the first ">"
  // is at index 24, so the content starts at 25. The length leaves out those 25 characters and the
  // 12 of the closing tag, which is then added again.
  return "<detEvento versao=\"1.00\" xmlns=\"" + std::string(kNS) + "\">" +
         d.substr(gt + 1, d.size() - gt - 1 - 12) + "</detEvento>";
}

// Matches part of an alert's text anywhere in the list, so callers need not know its full wording
// or position.
bool TemAlerta(const TEventoNFe& w, const std::string& trecho) {
  for (int i = 0; i < w.ListaDeAlertas().Count(); ++i)
    if (w.ListaDeAlertas()[i].find(trecho) != std::string::npos) return true;
  return false;
}

// One row of the table run by the main test. The rows are initialised by position, so the order of
// the fields matters, and the defaulted ones may be left off, as the short cases further down do.
struct Caso {
  const char* nome;
  dfe::TFiscTipoEvento tipo;
  // Goes nowhere but into the access key, so the key is what tells the writer whether the event
  // concerns model 55 or 65.
  const char* modelo;
  std::function<void(TDetEvento&)> preencher;
  std::vector<std::string> trechos = {};  // inside detEvento, in this order
  std::vector<std::string> ausentes = {};  // never inside detEvento
  std::string envelope = {};               // published schema of the whole message
  std::string detalhe = {};                // published schema of the detail ("" when none is published)
  // Called on the result of both readers, so it has to hold for either one. An empty function
  // means that there are no single values to check.
  std::function<void(const TDetEvento&)> conferir = {};  // values read back
};

// Fills a batch with one event from the case and generates its XML. The case's own function runs
// last before GerarXml, so it may override the common values.
void Escrever(TEventoNFe& w, const Caso& c) {
  w.idLote = 9;
  w.Versao = "1.00";
  auto& item = w.Evento.New();
  auto& e = item.InfEvento;
  e.chNFe = Chave(c.modelo);
  // The comparison groups as (EPEC or payment link) ? 91 : 35, so the other types go to the state
  // code.
  e.SetcOrgao(c.tipo == dfe::teEPECNFe || c.tipo == dfe::teVinculoPgto ? 91 : 35);
  e.tpEvento = c.tipo;
  e.nSeqEvento = 1;
  e.dhEvento = dfe::EncodeDateTime(2026, 3, 12, 15, 0, 0);
  e.detEvento.cOrgaoAutor = 35;
  // The same value is given to each case, yet EPEC expects tpAutor "1" and the payment link "2".
  // The element written therefore depends on the event type and not on this field alone.
  e.detEvento.tpAutor = TTipoAutor::taEmpresaDestinataria;
  e.detEvento.verAplic = "Quinvo 1.0";
  c.preencher(e.detEvento);
  item.signature.URI = "#ID";
  item.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  item.signature.SignatureValue = "AAAA";
  item.signature.X509Certificate = "AAAA";
  w.GerarXml();
}

// Schema used for the whole message by the cases that name no schema of their own. It must be
// initialised before Casos() first runs, because the table copies it.
const std::string kGenerico = Schema("nfe_evento_generico", "envEvento_v1.00.xsd");

// The table is built at the first call and then lives until the program ends, so references and
// pointers into it stay valid. Two tests share it and must not depend on changing it.
const std::vector<Caso>& Casos() {
  static const std::vector<Caso> casos = {
      {"epec-nfe", dfe::teEPECNFe, "55",
       [](TDetEvento& d) {
         d.dhEmi = dfe::EncodeDateTime(2026, 3, 12, 14, 0, 0);
         d.tpNF = dfe::tnSaida;
         d.IE = "123456789012";
         d.dest.UF = "RJ";
         // Given with punctuation to show that the writer strips it: the XML and the values read
         // back hold 11222333000181.
         d.dest.CNPJCPF = "11.222.333/0001-81";
         d.dest.IE = "12345678";
         d.vNF = 1500.5;
         d.vICMS = 180.06;
         // A zero tax amount is still written, as "0.00", inside dest for model 55.
         d.vST = 0;
       },
       {"<descEvento>EPEC</descEvento><cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor>"
        "<verAplic>Quinvo 1.0</verAplic><dhEmi>2026-03-12T14:00:00",
        "</dhEmi><tpNF>1</tpNF><IE>123456789012</IE><dest><UF>RJ</UF><CNPJ>11222333000181</CNPJ>"
        "<IE>12345678</IE><vNF>1500.50</vNF><vICMS>180.06</vICMS><vST>0.00</vST></dest></detEvento>"},
       {},
       Schema("nfe_epec", "envEPEC_v1.00.xsd"),
       Schema("nfe_epec", "e110140_v1.00.xsd"),
       [](const TDetEvento& d) {
         EXPECT_TRUE(d.dhEmi == dfe::EncodeDateTime(2026, 3, 12, 14, 0, 0));
         EXPECT_EQ(d.tpNF, dfe::tnSaida);
         EXPECT_EQ(d.IE, "123456789012");
         EXPECT_EQ(d.dest.UF, "RJ");
         EXPECT_EQ(d.dest.CNPJCPF, "11222333000181");
         EXPECT_EQ(d.dest.IE, "12345678");
         // Raw() is the amount as an integer of ten-thousandths: 1500.5 is 15005000 and 180.06 is
         // 1800600. Comparing integers avoids any floating-point tolerance.
         EXPECT_EQ(d.vNF.Raw(), 15005000);
         EXPECT_EQ(d.vICMS.Raw(), 1800600);
         EXPECT_EQ(d.vST.Raw(), 0);
       }},
      {"epec-estrangeiro", dfe::teEPECNFe, "55",
       [](TDetEvento& d) {
         d.dhEmi = dfe::EncodeDateTime(2026, 3, 12, 14, 0, 0);
         d.tpNF = dfe::tnEntrada;
         d.IE = "123456789012";
         // "EX" switches the recipient from CNPJ or CPF to idEstrangeiro. The CNPJ filled in below
         // must then be missing from the XML and empty when read back.
         d.dest.UF = "EX";
         d.dest.CNPJCPF = "11222333000181";  // ignored for a foreign recipient
         d.dest.idEstrangeiro = "AB12345";
         d.vNF = 10;
         d.vICMS = 0;
         d.vST = 1.5;
       },
       {"<tpNF>0</tpNF>", "<dest><UF>EX</UF><idEstrangeiro>AB12345</idEstrangeiro><vNF>10.00</vNF>"
                          "<vICMS>0.00</vICMS><vST>1.50</vST></dest>"},
       {"<CNPJ>"},
       Schema("nfe_epec", "envEPEC_v1.00.xsd"),
       Schema("nfe_epec", "e110140_v1.00.xsd"),
       [](const TDetEvento& d) {
         EXPECT_EQ(d.dest.idEstrangeiro, "AB12345");
         EXPECT_TRUE(d.dest.CNPJCPF.empty());
         EXPECT_EQ(d.vST.Raw(), 15000);
       }},
      {"epec-nfce-sem-destinatario", dfe::teEPECNFe, "65",
       [](TDetEvento& d) {
         // Model 65 without recipient data: no dest element is written, and the totals follow IE
         // directly.
         d.dhEmi = dfe::EncodeDateTime(2026, 3, 12, 14, 0, 0);
         d.tpNF = dfe::tnSaida;
         d.IE = "123456789012";
         d.vNF = 99.9;
         d.vICMS = 17.98;
         d.vST = 5;  // not part of an NFC-e EPEC
       },
       {"<IE>123456789012</IE><vNF>99.90</vNF><vICMS>17.98</vICMS></detEvento>"},
       {"<dest>", "<vST>"},
       kGenerico,
       "",
       [](const TDetEvento& d) {
         EXPECT_EQ(d.vNF.Raw(), 999000);
         EXPECT_EQ(d.vICMS.Raw(), 179800);
         EXPECT_TRUE(d.dest.UF.empty());
       }},
      {"epec-nfce-com-destinatario", dfe::teEPECNFe, "65",
       [](TDetEvento& d) {
         // Model 65 with a recipient: dest closes before vNF, whereas for model 55 the totals sit
         // inside dest. The vICMS left unset here still appears as "0.00".
         d.dhEmi = dfe::EncodeDateTime(2026, 3, 12, 14, 0, 0);
         d.IE = "123456789012";
         d.dest.UF = "SP";
         d.dest.CNPJCPF = "123.456.789-09";
         d.dest.IE = "12345678";  // no IE of the recipient on an NFC-e
         d.vNF = 20;
       },
       {"<dest><UF>SP</UF><CPF>12345678909</CPF></dest><vNF>20.00</vNF><vICMS>0.00</vICMS></detEvento>"},
       {"<vST>", "<IE>12345678</IE>"},
       kGenerico,
       "",
       [](const TDetEvento& d) { EXPECT_EQ(d.dest.CNPJCPF, "12345678909"); }},
      {"prorrogacao-1", dfe::tePedProrrog1, "55",
       [](TDetEvento& d) {
         // Each item becomes an itemPedido with its number as an attribute and its quantity with
         // two decimals. The numbers 1 and 12 show that numItem is written as given and not
         // renumbered by position.
         d.nProt = "135260000000001";
         auto& a = d.itemPedido.New();
         a.numItem = 1;
         a.qtdeItem = 2.5;
         auto& b = d.itemPedido.New();
         b.numItem = 12;
         b.qtdeItem = 10;
       },
       {"<descEvento>Pedido de Prorrogacao</descEvento><nProt>135260000000001</nProt>"
        "<itemPedido numItem=\"1\"><qtdeItem>2.50</qtdeItem></itemPedido>"
        "<itemPedido numItem=\"12\"><qtdeItem>10.00</qtdeItem></itemPedido></detEvento>"},
       {"<cOrgaoAutor>", "<verAplic>"},
       kGenerico,
       "",
       [](const TDetEvento& d) {
         EXPECT_EQ(d.nProt, "135260000000001");
         // Leaves this function if the count is wrong, so the items below are not taken from a
         // shorter list.
         ASSERT_EQ(d.itemPedido.Count(), 2);
         EXPECT_EQ(d.itemPedido.Items(0).numItem, 1);
         // The quantity uses the same scale as the amounts: 2.5 is 25000.
         EXPECT_EQ(d.itemPedido.Items(0).qtdeItem.Raw(), 25000);
         EXPECT_EQ(d.itemPedido.Items(1).numItem, 12);
       }},
      {"prorrogacao-2", dfe::tePedProrrog2, "55",
       [](TDetEvento& d) {
         // The second request type shares its description and layout with the first, so the types
         // differ in tpEvento and not in the detail.
         d.nProt = "135260000000001";
         auto& a = d.itemPedido.New();
         a.numItem = 3;
         a.qtdeItem = 1;
       },
       {"<descEvento>Pedido de Prorrogacao</descEvento><nProt>135260000000001</nProt>"
        "<itemPedido numItem=\"3\"><qtdeItem>1.00</qtdeItem></itemPedido></detEvento>"},
       {},
       kGenerico,
       "",
       [](const TDetEvento& d) { EXPECT_EQ(d.itemPedido.Count(), 1); }},
      {"cancela-prorrogacao-1", dfe::teCanPedProrrog1, "55",
       [](TDetEvento& d) {
         // The id of the request being cancelled is "ID", six digits, the access key and two final
         // digits. It is passed through unchanged, and the second cancellation case differs in the
         // six digits alone.
         d.idPedidoCancelado = "ID111500" + Chave() + "01";
         d.nProt = "135260000000002";
       },
       {"<descEvento>Cancelamento de Pedido de Prorrogacao</descEvento><idPedidoCancelado>ID111500" + Chave() +
        "01</idPedidoCancelado><nProt>135260000000002</nProt></detEvento>"},
       {},
       kGenerico,
       "",
       [](const TDetEvento& d) {
         EXPECT_EQ(d.idPedidoCancelado, "ID111500" + Chave() + "01");
         EXPECT_EQ(d.nProt, "135260000000002");
       }},
      {"cancela-prorrogacao-2", dfe::teCanPedProrrog2, "55",
       [](TDetEvento& d) {
         d.idPedidoCancelado = "ID111501" + Chave() + "01";
         d.nProt = "135260000000002";
       },
       {"<descEvento>Cancelamento de Pedido de Prorrogacao</descEvento><idPedidoCancelado>ID111501"},
       {},
       kGenerico,
       "",
       nullptr},
      {"econf", dfe::teConcFinanceira, "55",
       [](TDetEvento& d) {
         // The first payment fills the payer's side and the card data, the second the receiver's
         // side. Between them they cover each element the expected text lists, and show that unset
         // ones are left out instead of written empty.
         auto& a = d.detPag.New();
         a.indPag = TIndicadorPagamento::ipVista;
         a.tPag = TTipoPagamento::fpCartaoCredito;
         a.xPag = "Cartao de credito";
         a.vPag = 100;
         // Encoded without a time, and written as a plain date with neither hour nor zone offset.
         a.dPag = dfe::EncodeDateTime(2026, 3, 10);
         a.CNPJPag = "11222333000181";
         a.UFPag = "SP";
         a.CNPJIF = "00000000000191";
         a.tBand = TBandeiraCartao::bcMasterCard;
         a.cAut = "ABC123";
         auto& b = d.detPag.New();  // instant payment: receiver only, no indicator
         b.tPag = TTipoPagamento::fpPagamentoInstantaneo;
         b.vPag = 50.25;
         b.dPag = dfe::EncodeDateTime(2026, 3, 11);
         b.CNPJReceb = "11222333000181";
         b.UFReceb = "RJ";
       },
       {"<descEvento>ECONF</descEvento><verAplic>Quinvo 1.0</verAplic><detPag><indPag>0</indPag><tPag>03</tPag>"
        "<xPag>Cartao de credito</xPag><vPag>100.00</vPag><dPag>2026-03-10</dPag><CNPJPag>11222333000181</CNPJPag>"
        "<UFPag>SP</UFPag><CNPJIF>00000000000191</CNPJIF><tBand>02</tBand><cAut>ABC123</cAut></detPag>"
        "<detPag><tPag>17</tPag><vPag>50.25</vPag><dPag>2026-03-11</dPag><CNPJReceb>11222333000181</CNPJReceb>"
        "<UFReceb>RJ</UFReceb></detPag></detEvento>"},
       {"<cOrgaoAutor>", "<tpAutor>"},
       kGenerico,
       "",
       [](const TDetEvento& d) {
         // Guards the two item accesses below; it leaves this function, not the test.
         ASSERT_EQ(d.detPag.Count(), 2);
         const auto& a = d.detPag.Items(0);
         EXPECT_EQ(a.indPag, TIndicadorPagamento::ipVista);
         EXPECT_EQ(a.tPag, TTipoPagamento::fpCartaoCredito);
         EXPECT_EQ(a.xPag, "Cartao de credito");
         EXPECT_EQ(a.vPag.Raw(), 1000000);
         EXPECT_TRUE(a.dPag == dfe::EncodeDateTime(2026, 3, 10));
         EXPECT_EQ(a.CNPJPag, "11222333000181");
         EXPECT_EQ(a.UFPag, "SP");
         EXPECT_EQ(a.CNPJIF, "00000000000191");
         EXPECT_EQ(a.tBand, TBandeiraCartao::bcMasterCard);
         EXPECT_EQ(a.cAut, "ABC123");
         const auto& b = d.detPag.Items(1);
         // A missing indPag must not be read as ipVista, whose code is "0", and a missing brand
         // must not become a real one. Otherwise writing the event again would add elements the
         // original lacked.
         EXPECT_EQ(b.indPag, TIndicadorPagamento::ipNenhum);
         EXPECT_EQ(b.tBand, TBandeiraCartao::bcNaoInformada);
         EXPECT_EQ(b.CNPJReceb, "11222333000181");
         EXPECT_EQ(b.UFReceb, "RJ");
         EXPECT_EQ(b.vPag.Raw(), 502500);
       }},
      {"cancela-econf", dfe::teCancConcFinanceira, "55",
       [](TDetEvento& d) { d.nProtEvento = "135260000000003"; },
       {"<descEvento>Cancelamento Conciliação Financeira</descEvento><verAplic>Quinvo 1.0</verAplic>"
        "<nProtEvento>135260000000003</nProtEvento></detEvento>"},
       {"<cOrgaoAutor>"},
       kGenerico,
       "",
       [](const TDetEvento& d) { EXPECT_EQ(d.nProtEvento, "135260000000003"); }},
      {"vinculo-pagamento", dfe::teVinculoPgto, "55",
       [](TDetEvento& d) {
         // Covers the gPgto group, where idTransacao is an attribute and the rest are elements.
         // Both CNPJ fields are given with punctuation and come out as digits, the base one as
         // "00000000".
         d.nProt = "135260000000004";
         d.pgto.idTransacao = "TX-0001";
         d.pgto.tpMeioPgto = "17";
         d.pgto.CNPJReceb = "11.222.333/0001-81";
         d.pgto.CNPJBasePSP = "00.000.000";
       },
       {"<descEvento>Vinculacao Pagamento</descEvento><cOrgaoAutor>35</cOrgaoAutor><tpAutor>2</tpAutor>"
        "<verAplic>Quinvo 1.0</verAplic><nProt>135260000000004</nProt><gPgto idTransacao=\"TX-0001\">"
        "<tpMeioPgto>17</tpMeioPgto><CNPJReceb>11222333000181</CNPJReceb><CNPJBasePSP>00000000</CNPJBasePSP>"
        "</gPgto></detEvento>"},
       {},
       kGenerico,
       "",
       [](const TDetEvento& d) {
         EXPECT_EQ(d.nProt, "135260000000004");
         EXPECT_EQ(d.pgto.idTransacao, "TX-0001");
         EXPECT_EQ(d.pgto.tpMeioPgto, "17");
         EXPECT_EQ(d.pgto.CNPJReceb, "11222333000181");
         EXPECT_EQ(d.pgto.CNPJBasePSP, "00000000");
       }},
  };
  return casos;
}

}  // namespace

// Each case makes three trips: written from its fields, read by TRetEventoNFe and written again,
// read by TEventoNFe and written again. All three details must be the same text, so a value that
// one reader loses or changes shows up even if the case does not check it by name.
TEST(EventoDetalhes, WrittenInOrderValidAndReadBackWhole) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  // Done before the first event is written, because the times in the XML end in a zone offset.
  quinvo::nfe::test::UseStateTimeZones();
  for (const auto& c : Casos()) {
    SCOPED_TRACE(c.nome);
    // Both lookups are checked per type, so a type added to the table without support or without a
    // schema fails here by name.
    EXPECT_TRUE(EventoSuportado(c.tipo));
    EXPECT_NE(SchemaDoEvento(c.tipo), TSchemaNFe::schErro);
    TEventoNFe w;
    Escrever(w, c);
    // The searches are limited to the detail. An element with the same name elsewhere in the
    // message can then neither satisfy a fragment nor break an "ausentes" check.
    std::string det = Det(w.XmlEnvio);
    // Ends the test when there is no detail, as the steps below rely on having one.
    ASSERT_FALSE(det.empty()) << w.XmlEnvio;
    size_t pos = 0;
    for (const auto& t : c.trechos) {
      size_t p = det.find(t, pos);
      ASSERT_NE(p, std::string::npos) << t << "\n" << det;
      pos = p + t.size();
    }
    for (const auto& t : c.ausentes) EXPECT_EQ(det.find(t), std::string::npos) << t;
    // The alert is looked up only when the check fails, which is when the list has an entry to
    // show.
    EXPECT_EQ(w.ListaDeAlertas().Count(), 0) << w.ListaDeAlertas()[0];
    EXPECT_EQ(ValidateAgainst(w.XmlEnvio, c.envelope), "");
    // The cases that name a detail schema are the model 55 EPECs, whose detail is validated a
    // second time on its own.
    if (!c.detalhe.empty()) {
      EXPECT_EQ(ValidateAgainst(DetSozinho(w.XmlEnvio), c.detalhe), "");
    }

    // The answer reader gives the same values, and writing them again gives
    // the same detail.
    TRetEventoNFe r;
    r.XmlRetorno = w.XmlEnvio;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.InfEvento.tpEvento, c.tipo);
    // Calling an empty std::function would throw, so the cases without checks are passed over.
    if (c.conferir) c.conferir(r.InfEvento.detEvento);
    TEventoNFe w2;
    w2.Versao = "1.00";
    // Copies the whole event the reader produced. The lot number and signature are not copied,
    // which is why details are compared below and not whole messages.
    w2.Evento.New().InfEvento = r.InfEvento;
    w2.GerarXml();
    EXPECT_EQ(Det(w2.XmlEnvio), det);

    // So does the event reader, which copies field by field.
    TEventoNFe w3;
    w3.Versao = "1.00";
    ASSERT_TRUE(w3.LerXMLFromString(w.XmlEnvio));
    ASSERT_EQ(w3.Evento.Count(), 1);
    if (c.conferir) c.conferir(w3.Evento.Items(0).InfEvento.detEvento);
    w3.GerarXml();
    // Compares the full text, so element order, number formats and the zone offsets skipped by the
    // fragments are covered too.
    EXPECT_EQ(Det(w3.XmlEnvio), det);
  }
}

// A card brand the code table does not know (the schema admits any two
// digits) is not read as the table's first brand: a stored financial
// reconciliation read back and sent again would otherwise claim Visa ("01")
// for a payment made with another card.
TEST(EventoDetalhes, AnUnknownCardBrandIsNotReadAsVisa) {
  quinvo::nfe::test::UseStateTimeZones();
  // Points into the static table, so it remains valid after the loop.
  const Caso* econf = nullptr;
  const auto& casos = Casos();
  for (const auto& c : casos)
    if (std::string(c.nome) == "econf") econf = &c;
  ASSERT_NE(econf, nullptr);
  TEventoNFe w;
  Escrever(w, *econf);
  std::string xml = w.XmlEnvio;
  const auto p = xml.find("<tBand>02</tBand>");
  ASSERT_NE(p, std::string::npos) << xml;
  // The 17 is the length of "<tBand>02</tBand>", so exactly that element is replaced and the rest
  // of the message stays as written.
  xml.replace(p, 17, "<tBand>28</tBand>");
  TEventoNFe lido;
  lido.Versao = "1.00";
  ASSERT_TRUE(lido.LerXMLFromString(xml));
  const auto& pag = lido.Evento.Items(0).InfEvento.detEvento.detPag.Items(0);
  EXPECT_EQ(pag.tBand, TBandeiraCartao::bcNaoInformada);
  // cAut comes after tBand in the XML, so reading it shows that the unknown code does not stop the
  // rest of the payment from being read.
  EXPECT_EQ(pag.cAut, "ABC123");
  lido.GerarXml();
  EXPECT_EQ(Det(lido.XmlEnvio).find("<tBand>01</tBand>"), std::string::npos) << Det(lido.XmlEnvio);
}

// Going over a limit or giving an invalid document must not stop the writing: the data still goes
// into the XML and the problem is recorded in ListaDeAlertas.
TEST(EventoDetalhes, LimitsAndInvalidDocumentsAreAlerts) {
  struct Limite {
    dfe::TFiscTipoEvento tipo;
    // One more than the number in the alert, 991 against 990 and 101 against 100, so the smallest
    // excess is what gets tested.
    int n;
    const char* elemento;
    const char* alerta;
  } limites[] = {
      {dfe::tePedProrrog1, 991, "<itemPedido ", "Máximo 990"},
      {dfe::teConcFinanceira, 101, "<detPag>", "Máximo 100"},
  };
  for (const auto& l : limites) {
    // The fields after preencher are left off because this test does not use the table's checks.
    // The function refers to l, so the case must be used within the same pass of the loop.
    Caso c{"limite", l.tipo, "55", [&](TDetEvento& d) {
             d.nProt = "135260000000001";
             for (int i = 0; i < l.n; ++i) {
               if (l.tipo == dfe::tePedProrrog1) {
                 auto& it = d.itemPedido.New();
                 it.numItem = i + 1;
                 it.qtdeItem = 1;
               } else {
                 auto& p = d.detPag.New();
                 p.vPag = 1;
                 p.dPag = dfe::EncodeDateTime(2026, 3, 1);
               }
             }
           }};
    TEventoNFe w;
    Escrever(w, c);
    size_t n = 0;
    // Counts the opening tags. Stepping one character past each match lets the search find the
    // next one, and closing tags do not match because they start with "</". The count must equal
    // n, so the excess items are written too.
    for (size_t p = 0; (p = w.XmlEnvio.find(l.elemento, p)) != std::string::npos; ++p) ++n;
    EXPECT_EQ(n, static_cast<size_t>(l.n)) << l.elemento;
    EXPECT_TRUE(TemAlerta(w, l.alerta)) << l.elemento;
  }

  // An invalid recipient document is written and recorded.
  Caso epec{"epec-cpf-invalido", dfe::teEPECNFe, "55", [](TDetEvento& d) {
              d.IE = "123456789012";
              d.dest.UF = "RJ";
              // Eleven digits make this a CPF, but the last two do not check; with the same first
              // nine digits, 12345678909 passes without an alert in the table.
              d.dest.CNPJCPF = "12345678900";
            }};
  TEventoNFe w;
  Escrever(w, epec);
  EXPECT_NE(w.XmlEnvio.find("<CPF>12345678900</CPF>"), std::string::npos);
  EXPECT_TRUE(TemAlerta(w, "ID:HP29/CPF(CPF) - Conteúdo inválido"));
}

// Checks the descriptions of types that need not have a detail, then how a type without one is
// written and how file names are chosen.
TEST(EventoDetalhes, PaymentLinkCancellationAndOtherFamiliesHaveTextsOnly) {
  struct Texto {
    dfe::TFiscTipoEvento tipo;
    const char* desc;
    const char* titulo;
  } textos[] = {
      {dfe::teCancVinculoPgto, "Cancelamento Vinculacao Pagamento", "Cancelamento Vinculacao Pagamento"},
      {dfe::teEncerramento, "Encerramento", "ENCERRAMENTO"},
      {dfe::teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
      {dfe::teMDFeCancelado2, "MDF-e Cancelado", "MDF-e Cancelado"},
      {dfe::teComprEntrega, "Comprovante de Entrega do CT-e", "Comprovante de Entrega do CT-e"},
      {dfe::teEPECNFe, "EPEC", "EPEC"},
      {dfe::teConcFinanceira, "ECONF", "ECONF"},
      {dfe::tePrestDesacordo, "", "Não Definido"},
  };
  for (const auto& t : textos) {
    TInfEvento ev;
    ev.tpEvento = t.tipo;
    // The two texts come from separate lookups and may differ: teEncerramento gives "Encerramento"
    // for the event and "ENCERRAMENTO" as title. A type unknown to both gives "" and "Não
    // Definido".
    EXPECT_EQ(ev.DescEvento(), t.desc);
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(t.tipo), t.titulo);
  }
  // Having a description does not make a type supported: this one has both texts, but no schema.
  EXPECT_FALSE(EventoSuportado(dfe::teCancVinculoPgto));
  EXPECT_EQ(SchemaDoEvento(dfe::teCancVinculoPgto), TSchemaNFe::schErro);

  Caso c{"cancela-vinculo", dfe::teCancVinculoPgto, "55", [](TDetEvento& d) { d.nProtEvento = "135260000000004"; }};
  TEventoNFe w;
  Escrever(w, c);
  // The event is still written without an exception, and infEvento closes right after verEvento.
  // The nProtEvento set by the case has no detail to go into.
  EXPECT_NE(w.XmlEnvio.find("<verEvento>1.00</verEvento></infEvento>"), std::string::npos) << w.XmlEnvio;
  EXPECT_EQ(w.XmlEnvio.find("<detEvento"), std::string::npos);

  // Request file names of the key-based types.
  struct Nome {
    dfe::TFiscTipoEvento tipo;
    const char* sufixo;
  } nomes[] = {{dfe::teEPECNFe, "-ped-epec.xml"},
               {dfe::tePedProrrog2, "-ped-prorr.xml"},
               {dfe::teCanPedProrrog1, "-can-prorr.xml"}};
  // The batch still holds the payment link cancellation, so the suffix follows the type passed in
  // and just the key comes from the event.
  for (const auto& n : nomes) EXPECT_EQ(w.ObterNomeArquivo(n.tipo), Chave() + n.sufixo);
  // A supported type can still have no key-based file name; asking for one throws instead of
  // returning an empty name.
  EXPECT_THROW(w.ObterNomeArquivo(dfe::teConcFinanceira), EventoException);
}
