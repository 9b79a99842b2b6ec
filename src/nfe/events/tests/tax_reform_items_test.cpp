/*
 * Builds events whose detail carries item lists, writes them as XML, reads XML back and checks the
 * lists, the alerts and the failures. Escrever makes and writes one event, after which Det cuts
 * the detail out of XmlEnvio and TemAlerta searches the alerts. The Casos table drives the round
 * trip and lends one entry to the test on shared element names. Input that is malformed or lacks
 * item numbers is assembled by EventoRecebido as text, so it reaches LerXml without passing
 * through the writer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dfe/states/date_time.h"
#include "nfe/events/event_nfe.h"
#include "nfe/events/event_answer.h"
#include "nfe/testing/nfe_fixture.h"

using namespace quinvo;
using namespace quinvo::nfe;

namespace {

using quinvo::nfe::test::ChaveSP;

// Sets the fields common to these events, then lets preencher fill or override the detail, and
// writes last so that XmlEnvio and the alerts reflect everything set. The returned reference is
// the caller's own w. A call adds one event, so a second call on the same w would put two in the
// lot.
TEventoNFe& Escrever(TEventoNFe& w, dfe::TFiscTipoEvento tipo, const std::function<void(TDetEvento&)>& preencher) {
  w.idLote = 3;
  w.Versao = "1.00";
  // A reference is needed here: with a plain auto the fields below would go into a copy and the
  // lot would keep an empty event.
  auto& e = w.Evento.New().InfEvento;
  e.chNFe = ChaveSP();
  e.tpEvento = tipo;
  e.nSeqEvento = 1;
  e.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 0, 0);
  e.detEvento.cOrgaoAutor = 35;
  e.detEvento.tpAutor = TTipoAutor::taEmpresaDestinataria;
  e.detEvento.verAplic = "Quinvo 1.0";
  preencher(e.detEvento);
  w.GerarXml();
  return w;
}

// Returns the first detail element with both its tags, or an empty string when either tag is
// missing. The opening tag is searched without its closing bracket because it carries a versao
// attribute; 12 is the length of "</detEvento>".
std::string Det(const std::string& x) {
  size_t a = x.find("<detEvento"), b = x.find("</detEvento>");
  return a == std::string::npos || b == std::string::npos ? "" : x.substr(a, b + 12 - a);
}

// Matches a fragment anywhere in an alert and stops at the first hit, so the result tells that
// such an alert exists, not how many there are.
bool TemAlerta(const TEventoNFe& w, const std::string& trecho) {
  for (int i = 0; i < w.ListaDeAlertas().Count(); ++i)
    if (w.ListaDeAlertas()[i].find(trecho) != std::string::npos) return true;
  return false;
}

// A new item of one of the event's lists: its number, its IBS and CBS and
// its stock control.
template <typename Lista>
auto& Item(Lista& lista, int n, double ibs, double cbs, const decltype(lista.New().gControleEstoque)& estoque) {
  // The type of estoque is taken from the list's own item, and New inside decltype is not
  // executed, so no extra item appears. Because that parameter takes no part in template
  // deduction, callers can pass a braced list such as {3.25, "UN"} for whatever stock group the
  // list uses.
  auto& i = lista.New();
  i.nItem = n;
  i.vIBS = ibs;
  i.vCBS = cbs;
  i.gControleEstoque = estoque;
  // The reference points at the item inside the list, which lets the personal consumption case go
  // on to fill DFeReferenciado.
  return i;
}

// An event received from outside: the given type with the given detail.
std::string EventoRecebido(const std::string& tipo, const std::string& det) {
  // The detail is pasted in unescaped, so the caller supplies well-formed markup while the values
  // inside may be as bad as the test wants. The type code decides how the reader interprets that
  // detail.
  return "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"ID1\">"
         "<cOrgao>91</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + ChaveSP() +
         "</chNFe><dhEvento>2026-03-11T09:00:00-03:00</dhEvento><tpEvento>" + tipo +
         "</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">" + det +
         "</detEvento></infEvento></evento>";
}

struct Caso {
  // Names the table entry in the failure trace, since one test loops over the whole table.
  const char* nome;
  dfe::TFiscTipoEvento tipo;
  std::function<void(TDetEvento&)> preencher;
  std::vector<std::string> trechos;  // expected inside detEvento, in this order
};

const std::vector<Caso>& Casos() {
  static const std::vector<Caso> casos = {
      {"zfm", dfe::teImporALCZFM,
       [](TDetEvento& d) { Item(d.gConsumoZFM, 2, 10.5, 0, {3.25, "UN"}); },
       {"<descEvento>Importação em ALC/ZFM não convertida em isenção</descEvento>", "<cOrgaoAutor>35</cOrgaoAutor>",
        "<tpAutor>2</tpAutor>", "<verAplic>Quinvo 1.0</verAplic>",
        "<gConsumo nItem=\"2\"><vIBS>10.50</vIBS><vCBS>0.00</vCBS><gControleEstoque><qtde>3.2500</qtde>"
        "<unidade>UN</unidade></gControleEstoque></gConsumo>"}},
      {"perecimento-fornecedor", dfe::tePerecPerdaRouboFurtoTranspContratFornec,
       [](TDetEvento& d) { Item(d.gPerecimentoForn, 1, 1, 2, {4.5, "KG", 0.75, 0.25}); },
       {"<descEvento>Perecimento, perda, roubo ou furto durante o transporte contratado pelo fornecedor</descEvento>",
        "<gPerecimento nItem=\"1\"><vIBS>1.00</vIBS><vCBS>2.00</vCBS><gControleEstoque>"
        "<qPerecimento>4.5000</qPerecimento><uPerecimento>KG</uPerecimento><vIBS>0.25</vIBS><vCBS>0.75</vCBS>"
        "</gControleEstoque></gPerecimento>"}},
      {"nao-fornecido", dfe::teFornecNaoRealizPagAntec,
       [](TDetEvento& d) {
         // The cast is required because a non-constant int inside braces would be a narrowing
         // conversion to double, which does not compile. Two items show that the list repeats the
         // element, with n serving as number, IBS and quantity.
         for (int n = 1; n <= 2; ++n) Item(d.gItemNaoFornecido, n, n, 0, {static_cast<double>(n), "CX"});
       },
       {"<gItemNaoFornecido nItem=\"1\"><vIBS>1.00</vIBS><vCBS>0.00</vCBS><gControleEstoque>"
        "<qNaoFornecida>1.0000</qNaoFornecida><uNaoFornecida>CX</uNaoFornecida></gControleEstoque>",
        "<gItemNaoFornecido nItem=\"2\"><vIBS>2.00</vIBS>"}},
      {"credito-presumido", dfe::teSolicApropCredPres,
       [](TDetEvento& d) {
         // These items carry a base, a code and two credit groups instead of the fields Item sets,
         // so they are filled by hand. Work on a ends before b is added, so nothing here depends
         // on earlier references surviving New.
         auto& a = d.gCredPres.New();
         a.nItem = 1;
         a.vBCCredPres = 100;
         a.cCredPres = dfe::cp03;
         // The order is rate, then amount. The CBS group of this item stays untouched and is still
         // expected in the XML, with 0.00 in both elements.
         a.gIBSCredPres = {1.5, 1.5};
         auto& b = d.gCredPres.New();
         b.nItem = 2;
         b.cCredPres = dfe::cp13;
         // A zero rate with an amount of 7.25 must keep the amount; the rate is expected as 0.00
         // beside it.
         b.gCBSCredPres = {0, 7.25};
       },
       {"<descEvento>Solicitação de Apropriação de crédito presumido</descEvento>",
        "<gCredPresOper nItem=\"1\"><vBCCredPres>100.00</vBCCredPres><cCredPres>03</cCredPres><gIBSCredPres>"
        "<pCredPres>1.50</pCredPres><vCredPres>1.50</vCredPres></gIBSCredPres><gCBSCredPres><pCredPres>0.00</pCredPres>"
        "<vCredPres>0.00</vCredPres></gCBSCredPres></gCredPresOper>",
        "<gCredPresOper nItem=\"2\"><vBCCredPres>0.00</vBCCredPres><cCredPres>13</cCredPres>",
        "<gCBSCredPres><pCredPres>0.00</pCredPres><vCredPres>7.25</vCredPres></gCBSCredPres></gCredPresOper>"}},
      {"consumo-pessoal", dfe::teDestItemConsPessoal,
       [](TDetEvento& d) {
         // A key made of blanks counts as no key: the expected text closes gConsumo straight after
         // the stock group, with no DFeReferenciado between them.
         Item(d.gConsumo, 1, 3, 0, {2, "UN"}).DFeReferenciado.chaveAcesso = "   ";
         auto& b = Item(d.gConsumo, 2, 0, 0, {1, "PC"});
         // With a real key the reference group is expected after the stock group, including the
         // item number 7.
         b.DFeReferenciado.chaveAcesso = ChaveSP();
         b.DFeReferenciado.nItem = 7;
       },
       {"<gConsumo nItem=\"1\"><vIBS>3.00</vIBS><vCBS>0.00</vCBS><gControleEstoque><qConsumo>2.0000</qConsumo>"
        "<uConsumo>UN</uConsumo></gControleEstoque></gConsumo>",
        "<gConsumo nItem=\"2\"><vIBS>0.00</vIBS><vCBS>0.00</vCBS><gControleEstoque><qConsumo>1.0000</qConsumo>"
        "<uConsumo>PC</uConsumo></gControleEstoque><DFeReferenciado><chaveAcesso>" + ChaveSP() +
            "</chaveAcesso><nItem>7</nItem></DFeReferenciado></gConsumo>"}},
      {"perecimento-adquirente", dfe::tePerecPerdaRouboFurtoTranspContratAqu,
       [](TDetEvento& d) { Item(d.gPerecimento, 5, 0, 9.99, {0.1234, "LT"}); },
       {"<gPerecimento nItem=\"5\"><vIBS>0.00</vIBS><vCBS>9.99</vCBS><gControleEstoque>"
        "<qPerecimento>0.1234</qPerecimento><uPerecimento>LT</uPerecimento></gControleEstoque></gPerecimento>"}},
      {"imobilizacao", dfe::teImobilizacaoItem,
       [](TDetEvento& d) { Item(d.gImobilizacao, 1, 4, 6, {1, "UN"}); },
       {"<descEvento>Imobilização de Item</descEvento>",
        "<gImobilizacao nItem=\"1\"><vIBS>4.00</vIBS><vCBS>6.00</vCBS><gControleEstoque>"
        "<qImobilizado>1.0000</qImobilizado><uImobilizado>UN</uImobilizado></gControleEstoque></gImobilizacao>"}},
      {"combustivel", dfe::teSolicApropCredCombustivel,
       [](TDetEvento& d) { Item(d.gConsumoComb, 3, 0.5, 1.5, {250, "L"}); },
       {"<descEvento>Solicitação de Apropriação de Crédito de Combustível</descEvento>",
        "<gConsumoComb nItem=\"3\"><vIBS>0.50</vIBS><vCBS>1.50</vCBS><gControleEstoque><qComb>250.0000</qComb>"
        "<uComb>L</uComb></gControleEstoque></gConsumoComb>"}},
  };
  return casos;
}

}  // namespace

// Checks each table entry in both directions. A fatal assertion leaves the whole function, so the
// entries after a failing one are not run, while a failed EXPECT lets the loop continue.
TEST(EventoReformaItens, WrittenInOrderAndReadBackWhole) {
  for (const auto& c : Casos()) {
    SCOPED_TRACE(c.nome);
    EXPECT_TRUE(EventoSuportado(c.tipo));
    TEventoNFe w;
    Escrever(w, c.tipo, c.preencher);
    std::string det = Det(w.XmlEnvio);
    ASSERT_FALSE(det.empty()) << w.XmlEnvio;
    size_t pos = 0;
    for (const auto& t : c.trechos) {
      // The search starts where the previous fragment ended, so a fragment that occurs too early
      // is not found. Text between two fragments is allowed and goes unchecked.
      size_t p = det.find(t, pos);
      ASSERT_NE(p, std::string::npos) << t << "\n" << det;
      pos = p + t.size();
    }
    // The entries hold one or two items, far below the limit, so the alert about 990 must be
    // absent.
    EXPECT_FALSE(TemAlerta(w, "Máximo 990"));

    // Read back, then write again: the same detail comes out.
    TRetEventoNFe r;
    // The text read is the complete lot that was written, so the reader has to find the event
    // inside it.
    r.XmlRetorno = w.XmlEnvio;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.InfEvento.tpEvento, c.tipo);
    TEventoNFe w2;
    // The lot number and version belong to the lot and not to InfEvento, so copying the event
    // below does not bring them along.
    w2.idLote = 3;
    w2.Versao = "1.00";
    w2.Evento.New().InfEvento = r.InfEvento;
    w2.GerarXml();
    // Comparing the whole detail catches a field that is written but not read back, because it
    // would vanish or change in the second text.
    EXPECT_EQ(Det(w2.XmlEnvio), det);
  }
}

// Two event types use the element name gConsumo for different lists. The same XML is read under
// both type codes, and the two items must land in the matching list and leave the other empty.
TEST(EventoReformaItens, SharedElementNamesFillTheListOfTheType) {
  TEventoNFe w;
  Escrever(w, dfe::teDestItemConsPessoal, Casos()[4].preencher);
  struct Leitura {
    dfe::TFiscTipoEvento tipo;
    // Expected item counts of gConsumo and gConsumoZFM after reading.
    int consumo, zfm;
  } casos[] = {{dfe::teDestItemConsPessoal, 2, 0}, {dfe::teImporALCZFM, 0, 2}};
  for (const auto& c : casos) {
    std::string x = w.XmlEnvio;
    const std::string de = "<tpEvento>211120</tpEvento>";
    // Changes nothing but the type code, so a difference in the result can come from that code
    // alone. For 211120 the text is replaced by itself. Were the tag absent, find would give npos
    // and replace would throw, failing the test instead of passing it by accident.
    x.replace(x.find(de), de.size(), "<tpEvento>" + std::string(c.tipo == dfe::teImporALCZFM ? "112120" : "211120") +
                                          "</tpEvento>");
    TRetEventoNFe r;
    r.XmlRetorno = x;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.InfEvento.detEvento.gConsumo.Count(), c.consumo);
    EXPECT_EQ(r.InfEvento.detEvento.gConsumoZFM.Count(), c.zfm);
  }
  TRetEventoNFe r;
  r.XmlRetorno = w.XmlEnvio;
  ASSERT_TRUE(r.LerXml());
  const auto& g = r.InfEvento.detEvento.gConsumo;
  // The item written with a blank key comes back with an empty one, and the second item keeps its
  // key and number.
  EXPECT_TRUE(g.Items(0).DFeReferenciado.chaveAcesso.empty());
  EXPECT_EQ(g.Items(1).DFeReferenciado.chaveAcesso, ChaveSP());
  EXPECT_EQ(g.Items(1).DFeReferenciado.nItem, 7);
  EXPECT_DOUBLE_EQ(g.Items(1).gControleEstoque.qConsumo, 1);
}

// An item without a usable nItem takes its position counted from 1: the missing number gives 1,
// "x9" gives 2, and the valid 12 stays 12 although it is third.
TEST(EventoReformaItens, ItemNumberFallsBackToPositionAndBadCodesFail) {
  TRetEventoNFe r;
  r.XmlRetorno = EventoRecebido("211130",
                                "<gImobilizacao><vIBS>1.00</vIBS><vCBS>1.00</vCBS></gImobilizacao>"
                                "<gImobilizacao nItem=\"x9\"><vIBS>2.00</vIBS><vCBS>1.00</vCBS></gImobilizacao>"
                                "<gImobilizacao nItem=\"12\"><vIBS>3.00</vIBS><vCBS>1.00</vCBS><gControleEstoque>"
                                "<qImobilizado>2.5000</qImobilizado><uImobilizado>UN</uImobilizado></gControleEstoque>"
                                "</gImobilizacao>");
  ASSERT_TRUE(r.LerXml());
  const auto& l = r.InfEvento.detEvento.gImobilizacao;
  // Fatal on purpose, since the checks below index three items.
  ASSERT_EQ(l.Count(), 3);
  EXPECT_EQ(l.Items(0).nItem, 1);
  EXPECT_EQ(l.Items(1).nItem, 2);
  EXPECT_EQ(l.Items(2).nItem, 12);
  EXPECT_DOUBLE_EQ(l.Items(2).gControleEstoque.qImobilizado, 2.5);
  EXPECT_EQ(l.Items(2).gControleEstoque.uImobilizado, "UN");

  // An unknown credit code makes the whole read fail, whereas a bad item number is merely
  // replaced.
  TRetEventoNFe ruim;
  ruim.XmlRetorno = EventoRecebido("211110",
                                   "<gCredPresOper nItem=\"1\"><vBCCredPres>1.00</vBCCredPres>"
                                   "<cCredPres>99</cCredPres></gCredPresOper>");
  EXPECT_FALSE(ruim.LerXml());
}

TEST(EventoReformaItens, MoreThan990ItemsAreAllWrittenWithOneAlert) {
  // This local Caso hides the one at namespace scope; encher adds a single item per call.
  struct Caso {
    dfe::TFiscTipoEvento tipo;
    std::function<void(TDetEvento&)> encher;
    // The leading bracket and trailing space make the search match opening tags that have an
    // attribute, so closing tags are not counted.
    const char* elemento;
  } casos[] = {
      {dfe::teSolicApropCredCombustivel, [](TDetEvento& d) { d.gConsumoComb.New().nItem = d.gConsumoComb.Count(); },
       "<gConsumoComb "},
      {dfe::teSolicApropCredPres, [](TDetEvento& d) { d.gCredPres.New().nItem = d.gCredPres.Count(); },
       "<gCredPresOper "},
  };
  for (const auto& c : casos) {
    TEventoNFe w;
    Escrever(w, c.tipo, [&](TDetEvento& d) {
      // 991 is the smallest count above the limit of 990.
      for (int i = 0; i < 991; ++i) c.encher(d);
    });
    size_t n = 0;
    // Moves one character past each hit before searching again, so a tag is counted once. The
    // inner parentheses store the position before it is compared with npos.
    for (size_t p = 0; (p = w.XmlEnvio.find(c.elemento, p)) != std::string::npos; ++p) ++n;
    EXPECT_EQ(n, 991u) << c.elemento;
    EXPECT_TRUE(TemAlerta(w, "Máximo 990")) << c.elemento;
  }
}

// Answers from other systems with numbers the schema refuses: what each list
// field reads (a decimal comma, thousands dots, letters, signs, an integer
// past the int range), so any change in how bad numbers are treated shows.
// A number that is not one whole reads as zero; the sign is kept.
TEST(EventoReformaItens, MalformedNumbersInTheListsReadAsZero) {
  {
    TRetEventoNFe r;
    r.XmlRetorno = EventoRecebido("211120",
                                  "<gConsumo nItem=\"1\"><vIBS>1,50</vIBS><vCBS>abc</vCBS><gControleEstoque>"
                                  "<qConsumo>-2.5</qConsumo><uConsumo> KG </uConsumo></gControleEstoque>"
                                  "<DFeReferenciado><chaveAcesso>" + ChaveSP() + "</chaveAcesso><nItem>12a</nItem>"
                                  "</DFeReferenciado></gConsumo>"
                                  "<gConsumo nItem=\"2\"><vIBS>1.234,56</vIBS><vCBS> 2.00 </vCBS><gControleEstoque>"
                                  "<qConsumo>1e2</qConsumo><uConsumo>UN</uConsumo></gControleEstoque>"
                                  "<DFeReferenciado><chaveAcesso>" + ChaveSP() + "</chaveAcesso>"
                                  "<nItem>99999999999</nItem></DFeReferenciado></gConsumo>");
    ASSERT_TRUE(r.LerXml());
    const auto& g = r.InfEvento.detEvento.gConsumo;
    ASSERT_EQ(g.Count(), 2);
    // "1,50" is not read as 1.5 nor cut to 1; a text that does not parse to its end gives 0.
    EXPECT_DOUBLE_EQ(g.Items(0).vIBS, 0);
    EXPECT_DOUBLE_EQ(g.Items(0).vCBS, 0);
    EXPECT_DOUBLE_EQ(g.Items(0).gControleEstoque.qConsumo, -2.5);
    // Surrounding blanks are removed from text, and " 2.00 " below likewise reads as 2.
    EXPECT_EQ(g.Items(0).gControleEstoque.uConsumo, "KG");
    EXPECT_EQ(g.Items(0).DFeReferenciado.nItem, 0);
    EXPECT_DOUBLE_EQ(g.Items(1).vIBS, 0);
    EXPECT_DOUBLE_EQ(g.Items(1).vCBS, 2);
    // Exponent notation is accepted as a whole number, so "1e2" is 100.
    EXPECT_DOUBLE_EQ(g.Items(1).gControleEstoque.qConsumo, 100);
    // 99999999999 gives 0 instead of being clamped to the largest int or wrapped round.
    EXPECT_EQ(g.Items(1).DFeReferenciado.nItem, 0);
  }
  {
    TRetEventoNFe r;
    r.XmlRetorno = EventoRecebido(
        "211150", "<gCredito nItem=\"1\"><vCredIBS>-1.5</vCredIBS><vCredCBS>1.5.0</vCredCBS></gCredito>");
    ASSERT_TRUE(r.LerXml());
    const auto& g = r.InfEvento.detEvento.gCredito;
    ASSERT_EQ(g.Count(), 1);
    EXPECT_DOUBLE_EQ(g.Items(0).vCredIBS, -1.5);
    // "1.5.0" begins with a valid 1.5, but the second point spoils the whole text.
    EXPECT_DOUBLE_EQ(g.Items(0).vCredCBS, 0);
  }
  {
    TRetEventoNFe r;
    r.XmlRetorno = EventoRecebido("111500",
                                  "<nProt>135260000000001</nProt><itemPedido numItem=\"1\"><qtdeItem>2,5</qtdeItem>"
                                  "</itemPedido><itemPedido><numItem>-3</numItem><qtdeItem>x</qtdeItem></itemPedido>");
    ASSERT_TRUE(r.LerXml());
    const auto& g = r.InfEvento.detEvento.itemPedido;
    ASSERT_EQ(g.Count(), 2);
    EXPECT_DOUBLE_EQ(static_cast<double>(g.Items(0).qtdeItem), 0);
    // The second item gives its number in a child element instead of an attribute, and "-3" is
    // expected as 3, unlike the signed amounts above.
    EXPECT_EQ(g.Items(1).numItem, 3);
    EXPECT_DOUBLE_EQ(static_cast<double>(g.Items(1).qtdeItem), 0);
  }
}

// An author's missing application version is reported under the id its event gives
// the author fields: P20-P22 for the supplier-side events and the succession
// manifestations, HP20/HP21 with P22 for the others.
TEST(EventoReformaItens, AuthorFieldsAlertUnderTheirEventsIds) {
  struct Autor {
    dfe::TFiscTipoEvento tipo;
    // The two strings hold alert fragments to look for, not values for the fields they are named
    // after.
    const char* cOrgaoAutor;
    const char* verAplic;
  } casos[] = {
      {dfe::teImporALCZFM, "ID:P20/cOrgaoAutor", "ID:P22/verAplic"},
      {dfe::tePerecPerdaRouboFurtoTranspContratFornec, "ID:P20/cOrgaoAutor", "ID:P22/verAplic"},
      {dfe::teFornecNaoRealizPagAntec, "ID:P20/cOrgaoAutor", "ID:P22/verAplic"},
      {dfe::teAtualizacaoDataPrevisaoEntrega, "ID:P20/cOrgaoAutor", "ID:P22/verAplic"},
      {dfe::teManifPedTransfCredIBSSucessao, "ID:P20/cOrgaoAutor", "ID:P22/verAplic"},
      {dfe::teManifPedTransfCredCBSSucessao, "ID:P20/cOrgaoAutor", "ID:P22/verAplic"},
      {dfe::tePagIntegLibCredPresAdq, "ID:HP20/cOrgaoAutor", "ID:P22/verAplic"},
      {dfe::teSolicApropCredPres, "ID:HP20/cOrgaoAutor", "ID:P22/verAplic"},
      {dfe::teAceiteDebitoApuracaoNotaCredito, "ID:HP20/cOrgaoAutor", "ID:P22/verAplic"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(dfe::TipoEventoToStr(c.tipo));
    TEventoNFe w;
    // The callback runs after Escrever has set its defaults, so these two values replace 35 and
    // "Quinvo 1.0". No list item is added; searching for the id and field name keeps other alerts
    // from disturbing the check.
    Escrever(w, c.tipo, [](TDetEvento& d) {
      d.cOrgaoAutor = 123;  // three digits where two are allowed
      d.verAplic.clear();
    });
    EXPECT_TRUE(TemAlerta(w, c.cOrgaoAutor));
    EXPECT_TRUE(TemAlerta(w, c.verAplic));
  }
}
