/*
 * Fills tax-reform groups by hand, has the writer build each one through its Gerar_ method and
 * compares the XML text, or feeds short XML to the Ler_ methods and checks the struct that comes
 * back. The rules under test depend on the group and also on writer members such as the model and
 * the switches, so those are set before the Gerar_ call. A null node is a normal result and means
 * the group is left out. Invalid content does not stop the writer, which still writes the text and
 * adds an alert, while the reader throws on an unknown code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "dfe/xml/fisc_xml_document.h"
#include "nfe/xml/nfe_writer.h"
#include "nfe/xml/rtc_reader.h"
#include "nfe/testing/nfe_fixture.h"

namespace quinvo::nfe {
namespace {

// The item groups of the tax reform, written directly by the group writer.
TEST(NFeRtcWriter, ItemGroupRules) {
  // The setup receives the writer as well as the group because several rules hang on writer
  // members. Both lists hold plain substrings: "gIBSCBS" under absent rules out the opening tag,
  // the closing tag and gIBSCBSMono, yet does not match "<IBSCBS>", which has no g.
  struct Case {
    const char* name;
    dfe::TModelosDFe model;
    std::function<void(TIBSCBS&, TDFeRTCXmlWriter&)> setup;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  } cases[] = {
      {"no class code: nothing", dfe::mdfNFe, [](TIBSCBS& g, TDFeRTCXmlWriter&) { g.CST = dfe::cst000; }, {}, {"IBSCBS"}},
      {"cst410 has no gIBSCBS", dfe::mdfNFe,
       [](TIBSCBS& g, TDFeRTCXmlWriter& w) {
         g.CST = dfe::cst410;
         g.cClassTrib = "410001";
         // Only the IBS switch is turned on, so gTribSN must open directly with gIBSSN and gCBSSN
         // must not appear.
         w.GerargIBSSN = true;
       },
       {"<CST>410</CST>", "<gTribSN><gIBSSN>"}, {"gIBSCBS", "gCBSSN"}},
      {"NFC-e cst510 has no gIBSCBS", dfe::mdfNFCe,
       [](TIBSCBS& g, TDFeRTCXmlWriter&) {
         g.CST = dfe::cst510;
         g.cClassTrib = "510001";
       },
       {"<IBSCBS>"}, {"gIBSCBS"}},
      {"NF-e cst510 has gIBSCBS", dfe::mdfNFe,
       [](TIBSCBS& g, TDFeRTCXmlWriter&) {
         // Same CST and class code as the case before, so the model alone decides. No base was
         // set, and the group is still written with a vBC of 0.00.
         g.CST = dfe::cst510;
         g.cClassTrib = "510001";
       },
       {"<gIBSCBS><vBC>0.00</vBC>"}, {}},
      {"switch off: no gIBSCBS", dfe::mdfNFe,
       [](TIBSCBS& g, TDFeRTCXmlWriter& w) {
         g.CST = dfe::cst000;
         g.cClassTrib = "000001";
         // With cst000 an NF-e normally carries the group, so here its absence comes from the
         // switch.
         w.GerargIBSCBS = false;
       },
       {"<IBSCBS>"}, {"gIBSCBS"}},
      {"government purchase puts gRed and gTribCompraGov", dfe::mdfNFe,
       [](TIBSCBS& g, TDFeRTCXmlWriter& w) {
         g.CST = dfe::cst000;
         g.cClassTrib = "000001";
         // Both inputs sit on the writer, not on the item. The rate of the group stays 0, and gRed
         // must still follow pIBSUF directly.
         w.pRedutor = 10;
         w.tpEnteGov = dfe::tcgUniao;
       },
       {"<gIBSUF><pIBSUF>0.0000</pIBSUF><gRed>", "<gTribCompraGov>"}, {}},
      {"presumed credit under suspension writes only that value", dfe::mdfNFe,
       [](TIBSCBS& g, TDFeRTCXmlWriter&) {
         g.CST = dfe::cst000;
         g.cClassTrib = "000001";
         g.gCredPresOper.cCredPres = dfe::cp05;
         g.gCredPresOper.gIBSCredPres.pCredPres = 1;
         g.gCredPresOper.gIBSCredPres.vCredPres = 7;
         // Both amounts are filled, 7 and 5, and only the 5 may reach the XML. The absent entry
         // keeps its angle brackets because a bare vCredPres would also match vCredPresCondSus.
         g.gCredPresOper.gIBSCredPres.vCredPresCondSus = 5;
       },
       {"<gIBSCredPres><pCredPres>1.0000</pCredPres><vCredPresCondSus>5.00</vCredPresCondSus></gIBSCredPres>"},
       {"xDecPag", "<vCredPres>"}},
      {"loss in stock writes the reversal with zeros", dfe::mdfNFe,
       [](TIBSCBS& g, TDFeRTCXmlWriter& w) {
         g.CST = dfe::cst000;
         g.cClassTrib = "000001";
         // The debit type on the writer opens the group by itself. The item has no reversal
         // amounts, so both come out as 0.00.
         w.tpNFDebito = dfe::tdPerdaEmEstoque;
       },
       {"<gEstornoCred><vIBSEstCred>0.00</vIBSEstCred><vCBSEstCred>0.00</vCBSEstCred></gEstornoCred>"}, {}},
      {"donation indicator only for yes", dfe::mdfNFe,
       [](TIBSCBS& g, TDFeRTCXmlWriter&) {
         g.CST = dfe::cst000;
         g.cClassTrib = "000001";
         g.indDoacao = dfe::tieNao;
       },
       {"<IBSCBS>"}, {"indDoacao"}},
      {"single phase without values: no mono group", dfe::mdfNFe,
       [](TIBSCBS& g, TDFeRTCXmlWriter&) {
         g.CST = dfe::cst620;
         g.cClassTrib = "620001";
       },
       {"<IBSCBS>"}, {"gIBSCBSMono"}},
  };
  for (auto& c : cases) {
    // A new model and writer for each case, since a setup may change switches that would otherwise
    // leak into the next one.
    TNFe nfe;
    TNFeXmlWriter w(nfe);
    w.ModelosDFe = c.model;
    TIBSCBS g;
    c.setup(g, w);
    auto node = w.Gerar_IBSCBS(g);
    // A missing node turns into empty text, so the absent checks hold and an expected fragment
    // fails with a message instead of a null dereference.
    std::string xml = node ? node->OuterXml() : "";
    for (const char* p : c.present) EXPECT_NE(xml.find(p), std::string::npos) << c.name << ": " << p << "\n" << xml;
    for (const char* a : c.absent) EXPECT_EQ(xml.find(a), std::string::npos) << c.name << ": " << a << "\n" << xml;
    // The writer records in this flag whether the item produced a group: false for the case
    // without a class code, true for the others.
    EXPECT_EQ(w.pGerarGrupoIBSCBSTot, node != nullptr) << c.name;
  }

  // The payment declaration is stored into the model when it is written.
  TNFe nfe;
  TNFeXmlWriter w(nfe);
  w.ModelosDFe = dfe::mdfNFe;
  TIBSCBS g;
  g.CST = dfe::cst000;
  g.cClassTrib = "000001";
  g.gCredPresOper.cCredPres = dfe::cp03;
  w.Gerar_IBSCBS(g);
  // The returned node is ignored because the side effect on g is what counts. size() counts bytes,
  // so an accented letter in UTF-8 counts as two, and changing the wording or the file encoding
  // changes this number.
  EXPECT_EQ(g.gCredPresOper.xDecPag.size(), 529u);

  // The selective tax with codes only holds the two codes.
  TgIS is;
  is.CSTIS = "000";
  is.cClassTribIS = "000001";
  EXPECT_EQ(w.Gerar_ISel(is)->OuterXml(), "<IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS></IS>");
}

// Which situations carry gIBSCBS in each family of the other models.
TEST(NFeRtcWriter, MainGroupByModelFamily) {
  using namespace dfe;
  // Each model is tried with all five codes, and the codes missing from its list must not produce
  // the group. That makes 11 models times 5 codes, or 55 checks.
  const TCSTIBSCBS csts[] = {cst000, cst200, cst222, cst510, cst830};
  struct Case {
    TModelosDFe model;
    std::vector<TCSTIBSCBS> with;
  } cases[] = {
      {mdfBPe, {cst000, cst200, cst222}},  {mdfBPeTA, {cst000, cst200, cst222}},
      {mdfBPeTM, {cst200}},                {mdfCTe, {cst000, cst200}},
      {mdfCTeSimp, {cst000, cst200}},      {mdfCTeOS, {cst000, cst200, cst222}},
      {mdfGTVe, {}},                       {mdfNF3e, {cst000, cst200, cst510, cst830}},
      {mdfNFAg, {cst000}},                 {mdfNFGas, {cst000}},
      {mdfNFCom, {cst000, cst200}},
  };
  for (const Case& c : cases) {
    for (TCSTIBSCBS cst : csts) {
      TNFe nfe;
      TNFeXmlWriter w(nfe);
      w.ModelosDFe = c.model;
      TIBSCBS g;
      g.CST = cst;
      // The same class code serves every CST; it is needed because without one the writer returns
      // nothing at all.
      g.cClassTrib = "000001";
      auto node = w.Gerar_IBSCBS(g);
      // The outer group must exist even for mdfGTVe, whose list is empty; only the inner gIBSCBS
      // varies. ASSERT leaves the test here because the next check dereferences the node.
      ASSERT_TRUE(node);
      const bool expected = std::find(c.with.begin(), c.with.end(), cst) != c.with.end();
      EXPECT_EQ(node->OuterXml().find("<gIBSCBS>") != std::string::npos, expected)
          << "model " << static_cast<int>(c.model) << " CST " << CSTIBSCBSToStr(cst);
    }
  }
}

// The tax-reform reader on its own.
class TGroupReader : public TDFeRTCXmlReader {
 public:
  // The tests call the group methods directly and never this one, so it has nothing to read.
  bool LerXml() override { return true; }
};

// What a present or missing element does to the item group read back.
TEST(NFeRtcReader, PresentGroupsOverwriteMissingGroupsKeep) {
  // The document and reader are new on each call, but g belongs to the test and lives through all
  // the reads. A value that survives is therefore one the reader left alone.
  auto read = [](const std::string& xml, TIBSCBS& g) {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(xml);
    TGroupReader().Ler_IBSCBS(d.Root(), g);
  };
  TIBSCBS g;
  // The seeds differ from the defaults so that a kept value can be told from one reset to zero.
  g.gIBSCBS.vBC = 9;
  g.gIBSCBS.gIBSUF.vIBSUF = 4;
  g.gIBSCBS.gCBS.gALCZFMCBS.tpALCZFMCBS = dfe::tpALCZFMCBSOpInd;
  g.gAjusteCompet.competApur = dfe::EncodeDateTime(2025, 1, 1);
  // No gIBSCBS: the shares stay; the head is read.
  read("<IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib></IBSCBS>", g);
  EXPECT_EQ(g.CST, dfe::cst000);
  EXPECT_EQ(g.cClassTrib, "000001");
  EXPECT_DOUBLE_EQ(g.gIBSCBS.vBC, 9);
  // A present share without its value gives 0; an empty zero-rate kind and a
  // missing period keep theirs.
  read("<IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib><gIBSCBS><vBC>1.00</vBC><gIBSUF><pIBSUF>0.1000"
       "</pIBSUF></gIBSUF><gCBS><gALCZFMCBS><tpALCZFMCBS></tpALCZFMCBS></gALCZFMCBS></gCBS></gIBSCBS>"
       "<gAjusteCompet><vIBS>2.00</vIBS><vCBS>3.00</vCBS></gAjusteCompet></IBSCBS>",
       g);
  // The 4 seeded above is lost because gIBSUF is present but has no vIBSUF, while 0.1000 is taken
  // from the text.
  EXPECT_DOUBLE_EQ(g.gIBSCBS.gIBSUF.vIBSUF, 0);
  EXPECT_DOUBLE_EQ(g.gIBSCBS.gIBSUF.pIBSUF, 0.1);
  EXPECT_EQ(g.gIBSCBS.gCBS.gALCZFMCBS.tpALCZFMCBS, dfe::tpALCZFMCBSOpInd);
  EXPECT_EQ(g.gAjusteCompet.competApur, dfe::EncodeDateTime(2025, 1, 1));
  EXPECT_DOUBLE_EQ(g.gAjusteCompet.vCBS, 3);
  // A period is its month's first day.
  read("<IBSCBS><gTransfCred><competApur>2026-03</competApur></gTransfCred></IBSCBS>", g);
  EXPECT_EQ(g.gTransfCred.competApur, dfe::EncodeDateTime(2026, 3, 1));
  // A code outside its table stops the read with the code in the message.
  try {
    read("<IBSCBS><gCredPresOper><cCredPres>99</cCredPres></gCredPresOper></IBSCBS>", g);
    // Reached only when the read returns normally; without it the test would pass even if the bad
    // code were accepted.
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Valor string inválido para TcCredPres: 99");
  }
}

// The product-level advance payment is the one group whose children are
// found in any namespace.
TEST(NFeRtcReader, ProductAdvancePaymentReadsPrefixedChildren) {
  dfe::TFiscXmlDocument d;
  d.LoadFromXml("<gPagAntecipado xmlns:x=\"urn:x\"><x:chDFePagAnt>K1</x:chDFePagAnt>"
                "<x:nItemPagAnt>3</x:nItemPagAnt></gPagAntecipado>");
  TgPagAntecipadoProd g;
  TGroupReader().Ler_gPagAntecipadoProd(d.Root(), g);
  EXPECT_EQ(g.chDFePagAnt, "K1");
  EXPECT_EQ(g.nItemPagAnt, 3);
}

// Single-phase taxation: one form of each tax (per quantity before per
// value), each child group when its first amount is above zero, the
// biofuel group never enough on its own; read back, the groups write the
// same text again.
TEST(NFeRtcWriter, SinglePhaseGroupsAndTheirReading) {
  // The braces fill members in declaration order: quantity, rate per unit, amount, as in 100 x 0.1
  // = 10. Reordering those struct members would silently shift the values.
  auto ibsQtde = [](TgIBSCBSMono& g) {
    auto& f = g.gIBSMonoAdRem;
    f.gMonoPadrao = {100, 0.1, 10};
    f.gMonoReten = {20, 0.2, 4};
    f.gMonoRet.vIBSMonoRet = 3;
    f.gpBioDiferenca = {5, 0.5};
  };
  // Here the rate is a percentage of a value: 1.5% of 1000 is 15 and 2.5% of 200 is 5.
  auto cbsValor = [](TgIBSCBSMono& g) {
    auto& f = g.gCBSMonoAdValorem;
    f.gMonoPadrao = {1000, 1.5, 15};
    f.gMonoReten = {200, 2.5, 5};
    f.gMonoRet.vCBSMonoRet = 2;
    f.gpBioDiferenca = {7, 0.7};
  };
  struct Case {
    const char* name;
    std::function<void(TgIBSCBSMono&)> setup;
    const char* xml;  // nullptr: no group
  } cases[] = {
      {"every child group of IBS per quantity and CBS per value",
       [&](TgIBSCBSMono& g) {
         ibsQtde(g);
         cbsValor(g);
         // Totals are given, not summed by the writer. They match 10 + 4 + 3 = 17 and 15 + 5 + 2 =
         // 22, with the biofuel differences left out; the later cases leave them unset and get
         // 0.00 despite having amounts.
         g.vTotIBSMonoItem = 17;
         g.vTotCBSMonoItem = 22;
       },
       "<gIBSCBSMono><gIBSMonoAdRem>"
       "<gMonoPadrao><qBCMono>100.0000</qBCMono><adRemIBS>0.1000</adRemIBS><vIBSMono>10.00</vIBSMono></gMonoPadrao>"
       "<gMonoReten><qBCMonoReten>20.0000</qBCMonoReten><adRemIBSReten>0.2000</adRemIBSReten><vIBSMonoReten>4.00</vIBSMonoReten></gMonoReten>"
       "<gMonoRet><vIBSMonoRet>3.00</vIBSMonoRet></gMonoRet>"
       "<gpBioDiferenca><qBCBioComb>5.0000</qBCBioComb><vIBSDiferenca>0.50</vIBSDiferenca></gpBioDiferenca></gIBSMonoAdRem>"
       "<gCBSMonoAdValorem>"
       "<gMonoPadrao><vBCMono>1000.00</vBCMono><pAliqMonoCBS>1.5000</pAliqMonoCBS><vCBSMono>15.00</vCBSMono></gMonoPadrao>"
       "<gMonoReten><vBCMonoReten>200.00</vBCMonoReten><pAliqMonoReten>2.5000</pAliqMonoReten><vCBSMonoReten>5.00</vCBSMonoReten></gMonoReten>"
       "<gMonoRet><vCBSMonoRet>2.00</vCBSMonoRet></gMonoRet>"
       "<gpBioDiferenca><qBCBioComb>7.0000</qBCBioComb><vCBSDiferenca>0.70</vCBSDiferenca></gpBioDiferenca></gCBSMonoAdValorem>"
       "<vTotIBSMonoItem>17.00</vTotIBSMonoItem><vTotCBSMonoItem>22.00</vTotCBSMonoItem></gIBSCBSMono>"},
      {"per quantity wins; retained-before alone is enough; IBS per value with its six amounts",
       [&](TgIBSCBSMono& g) {
         // Base, state rate and amount, municipal rate and amount, then their sum: 1% of 300 is 3,
         // 2% is 6, together 9.
         g.gIBSMonoAdValorem.gMonoPadrao = {300, 1, 3, 2, 6, 9};
         g.gCBSMonoAdRem.gMonoRet.vCBSMonoRet = 4;
         // This base would open the per-value form, but the retained amount of 4 has already
         // chosen the per-quantity one, so the 50 never shows up.
         g.gCBSMonoAdValorem.gMonoPadrao.vBCMono = 50;
         g.gIBSMonoAdValorem.gMonoReten.vBCMonoReten = -1;  // not above zero
       },
       "<gIBSCBSMono><gIBSMonoAdValorem>"
       "<gMonoPadrao><vBCMono>300.00</vBCMono><pAliqMonoUF>1.0000</pAliqMonoUF><vIBSMonoUF>3.00</vIBSMonoUF><pAliqMonoMun>2.0000</pAliqMonoMun><vIBSMonoMun>6.00</vIBSMonoMun><vIBSMono>9.00</vIBSMono></gMonoPadrao></gIBSMonoAdValorem>"
       "<gCBSMonoAdRem>"
       "<gMonoRet><vCBSMonoRet>4.00</vCBSMonoRet></gMonoRet></gCBSMonoAdRem>"
       "<vTotIBSMonoItem>0.00</vTotIBSMonoItem><vTotCBSMonoItem>0.00</vTotCBSMonoItem></gIBSCBSMono>"},
      {"per quantity of both taxes, retention only",
       [](TgIBSCBSMono& g) {
         g.gIBSMonoAdRem.gMonoReten = {8, 0.25, 2};
         g.gCBSMonoAdRem.gMonoReten = {8, 0.5, 4};
         g.gCBSMonoAdRem.gpBioDiferenca = {1, 0.1};
       },
       "<gIBSCBSMono><gIBSMonoAdRem>"
       "<gMonoReten><qBCMonoReten>8.0000</qBCMonoReten><adRemIBSReten>0.2500</adRemIBSReten><vIBSMonoReten>2.00</vIBSMonoReten></gMonoReten></gIBSMonoAdRem>"
       "<gCBSMonoAdRem>"
       "<gMonoReten><qBCMonoReten>8.0000</qBCMonoReten><adRemCBSReten>0.5000</adRemCBSReten><vCBSMonoReten>4.00</vCBSMonoReten></gMonoReten>"
       "<gpBioDiferenca><qBCBioComb>1.0000</qBCBioComb><vCBSDiferenca>0.10</vCBSDiferenca></gpBioDiferenca></gCBSMonoAdRem>"
       "<vTotIBSMonoItem>0.00</vTotIBSMonoItem><vTotCBSMonoItem>0.00</vTotCBSMonoItem></gIBSCBSMono>"},
      {"biofuel alone: no group",
       [](TgIBSCBSMono& g) {
         g.gIBSMonoAdRem.gpBioDiferenca = {5, 0.5};
         g.gCBSMonoAdValorem.gpBioDiferenca = {7, 0.7};
         // A total above zero does not open the group either.
         g.vTotIBSMonoItem = 1;
       },
       nullptr},
  };
  for (const auto& c : cases) {
    TNFe nfe;
    TNFeXmlWriter w(nfe);
    w.ModelosDFe = dfe::mdfNFe;
    TgIBSCBSMono g;
    c.setup(g);
    auto node = w.Gerar_gIBSCBSMono(g);
    if (!c.xml) {
      EXPECT_EQ(node, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(node, nullptr) << c.name;
    const std::string xml = node->OuterXml();
    EXPECT_EQ(xml, c.xml) << c.name;
    EXPECT_EQ(w.ListaDeAlertas().Count(), 0) << c.name << "\n" << w.ListaDeAlertas().Text();

    dfe::TFiscXmlDocument d;
    // The reader enters at IBSCBS and looks for the single-phase group as its child, hence the
    // wrapper.
    d.LoadFromXml("<IBSCBS>" + xml + "</IBSCBS>");
    // Starts from defaults, so a field the reader missed would come back unset and make the second
    // text differ from the first.
    TIBSCBS lido;
    TGroupReader().Ler_IBSCBS(d.Root(), lido);
    TNFe outra;
    TNFeXmlWriter w2(outra);
    w2.ModelosDFe = dfe::mdfNFe;
    auto again = w2.Gerar_gIBSCBSMono(lido.gIBSCBSMono);
    ASSERT_NE(again, nullptr) << c.name;
    EXPECT_EQ(again->OuterXml(), xml) << c.name;
  }
}

}  // namespace
}  // namespace quinvo::nfe

namespace quinvo::nfe {
namespace {

// The document groups nobody in the program calls yet: advance payments in
// their two shapes, a single referenced document and the group of values
// without a court process.
TEST(NFeRtcWriter, VocabularyGroups) {
  const std::string key(44, '1');
  TNFe nfe;
  TNFeXmlWriter w(nfe);
  w.ModelosDFe = dfe::mdfNFe;

  TgPagAntecipado none;
  EXPECT_EQ(w.Gerar_gPagAntecipado(none), nullptr);
  TgPagAntecipado many;
  // One entry above the limit of 99. The writer keeps all 100 and reports the excess as an alert,
  // without cutting the list or throwing.
  for (int i = 0; i < 100; ++i) many.refNFe.New().refDFEChave = key;
  auto adv = w.Gerar_gPagAntecipado(many);
  ASSERT_NE(adv, nullptr);
  const std::string advXml = adv->OuterXml();
  int count = 0;
  for (auto p = advXml.find("<refNFe>"); p != std::string::npos; p = advXml.find("<refNFe>", p + 1)) ++count;
  EXPECT_EQ(count, 100);
  EXPECT_EQ(advXml.find("chDFePagAnt"), std::string::npos);
  const std::string alerts = w.ListaDeAlertas().Text();
  EXPECT_NE(alerts.find("refNFe"), std::string::npos) << alerts;
  EXPECT_NE(alerts.find("Máximo 99"), std::string::npos) << alerts;

  TgPagAntecipadoProd prod;
  prod.chDFePagAnt = key;
  EXPECT_EQ(w.Gerar_gPagAntecipadoProd(prod)->OuterXml(),
            "<gPagAntecipado><chDFePagAnt>" + key + "</chDFePagAnt></gPagAntecipado>");
  // The item number was left out while unset and appears once it has a value.
  prod.nItemPagAnt = 7;
  EXPECT_EQ(w.Gerar_gPagAntecipadoProd(prod)->OuterXml(),
            "<gPagAntecipado><chDFePagAnt>" + key + "</chDFePagAnt><nItemPagAnt>7</nItemPagAnt></gPagAntecipado>");

  TDFeReferenciado ref;
  // A key made only of blanks counts as empty, so no group is written.
  ref.chaveAcesso = "   ";
  EXPECT_EQ(w.Gerar_DFeReferenciado(ref), nullptr);
  // The writer is shared by the whole test and still holds the alerts from the list above, which
  // could satisfy the checks below.
  w.ListaDeAlertas().Clear();
  // One character short of the 44 of an access key: the text goes out unchanged and the alert
  // names the field as VB02.
  ref.chaveAcesso = std::string(43, '3');
  ref.nItem = 2;
  EXPECT_EQ(w.Gerar_DFeReferenciado(ref)->OuterXml(),
            "<DFeReferenciado><chaveAcesso>" + ref.chaveAcesso + "</chaveAcesso><nItem>2</nItem></DFeReferenciado>");
  const std::string refAlerts = w.ListaDeAlertas().Text();
  EXPECT_NE(refAlerts.find("VB02"), std::string::npos) << refAlerts;
  EXPECT_NE(refAlerts.find("Conteúdo inválido"), std::string::npos) << refAlerts;

  TgIBSCBSSemProcJud g;
  // Two of the four amounts stay unset and must still be written as 0.00.
  g.vBC = 100;
  g.vCBS = 0.9;
  EXPECT_EQ(w.Gerar_gIBSCBSSemProcJur(g)->OuterXml(),
            "<gIBSCBS><vBC>100.00</vBC><vIBSUF>0.00</vIBSUF><vIBSMun>0.00</vIBSMun><vCBS>0.90</vCBS></gIBSCBS>");
}

}  // namespace
}  // namespace quinvo::nfe
