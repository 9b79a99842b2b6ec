#include <gtest/gtest.h>

#include <functional>

#include "nfe/xml/nfe_writer.h"
#include "nfe/testing/nfe_fixture.h"

namespace quinvo::nfe {
namespace {

// The item groups of the tax reform, written directly by the group writer.
TEST(NFeRtcWriter, ItemGroupRules) {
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
         g.CST = dfe::cst510;
         g.cClassTrib = "510001";
       },
       {"<gIBSCBS><vBC>0.00</vBC>"}, {}},
      {"switch off: no gIBSCBS", dfe::mdfNFe,
       [](TIBSCBS& g, TDFeRTCXmlWriter& w) {
         g.CST = dfe::cst000;
         g.cClassTrib = "000001";
         w.GerargIBSCBS = false;
       },
       {"<IBSCBS>"}, {"gIBSCBS"}},
      {"government purchase puts gRed and gTribCompraGov", dfe::mdfNFe,
       [](TIBSCBS& g, TDFeRTCXmlWriter& w) {
         g.CST = dfe::cst000;
         g.cClassTrib = "000001";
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
         g.gCredPresOper.gIBSCredPres.vCredPresCondSus = 5;
       },
       {"<gIBSCredPres><pCredPres>1.0000</pCredPres><vCredPresCondSus>5.00</vCredPresCondSus></gIBSCredPres>"},
       {"xDecPag", "<vCredPres>"}},
      {"loss in stock writes the reversal with zeros", dfe::mdfNFe,
       [](TIBSCBS& g, TDFeRTCXmlWriter& w) {
         g.CST = dfe::cst000;
         g.cClassTrib = "000001";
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
    TNFe nfe;
    TNFeXmlWriter w(nfe);
    w.ModelosDFe = c.model;
    TIBSCBS g;
    c.setup(g, w);
    auto node = w.Gerar_IBSCBS(g);
    std::string xml = node ? node->OuterXml() : "";
    for (const char* p : c.present) EXPECT_NE(xml.find(p), std::string::npos) << c.name << ": " << p << "\n" << xml;
    for (const char* a : c.absent) EXPECT_EQ(xml.find(a), std::string::npos) << c.name << ": " << a << "\n" << xml;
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
  EXPECT_EQ(g.gCredPresOper.xDecPag.size(), 529u);

  // The selective tax with codes only holds the two codes.
  TgIS is;
  is.CSTIS = "000";
  is.cClassTribIS = "000001";
  EXPECT_EQ(w.Gerar_ISel(is)->OuterXml(), "<IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS></IS>");
}

}  // namespace
}  // namespace quinvo::nfe
