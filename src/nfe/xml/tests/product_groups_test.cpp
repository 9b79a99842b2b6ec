/*
 * Fills TNFe objects with product groups, writes them as XML with TNFeXmlWriter and checks exact
 * fragments of the text or the alerts the writer collected. The first two tests go on to feed that
 * text to TNFeXmlReader, which fills an empty TNFe, and write that one again. Comparing the two
 * texts covers the groups no single check names, since whatever the reader drops or misreads
 * changes the second text. The shared Write helper makes a new writer for each call, so alerts
 * from one document do not mix with those of another.
 */
#include <gtest/gtest.h>

#include <functional>

#include "nfe/xml/nfe_reader.h"
#include "nfe/xml/nfe_writer.h"
#include "nfe/testing/nfe_fixture.h"
#include "nfe/xml/tests/product_samples.h"
#include "platform/base/testing/schema_sets.h"

namespace quinvo::nfe {
namespace {

// Leaves the alerts aside when the pointer is null. The lines and the text are taken out after
// GerarXml and before the local writer goes away.
std::string Write(TNFe& nfe, std::vector<std::string>* alerts = nullptr) {
  TNFeXmlWriter w(nfe);
  w.GerarXml();
  if (alerts) *alerts = w.ListaDeAlertas().Lines();
  return w.Document();
}

// Items with the product-specific groups, an import declaration, an export
// detail and a service item: schema valid, read back and written again
// byte for byte.
TEST(NFeProductGroups, SpecificGroupsServiceItemAndClosingGroups) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  TNFe nfe;
  test::FillNFe(nfe);
  // Plain auto makes this a copy of the first item, so edits to the list and to its items leave
  // the pattern as it was.
  auto base = nfe.Det[0];
  // The explicit reference return matters: with a deduced type the lambda would hand back a copy,
  // and the groups filled by the callers would never reach nfe. The fixture brings two items, so
  // number 3 lands at index 2 and number 8 at index 7.
  auto add = [&](int n) -> TDetCollectionItem& {
    auto& item = nfe.Det.New();
    item = base;
    item.Prod.nItem = n;
    // The assignment above brings along whatever batches and CEST the pattern holds; both are
    // emptied so the new item shows its own group without them.
    item.Prod.rastro.Clear();
    item.Prod.CEST.clear();
    return item;
  };
  {
    samples::FillVehicle(add(3).Prod.veicProd, "1.7500");
  }
  {
    auto& p = add(4).Prod;
    auto& m = p.med.New();
    m.cProdANVISA = "1234567890123";
    m.vPMC = 12.5;
  }
  {
    samples::FillWeapon(add(5).Prod.arma.New(), TTipoArma::taUsoRestrito);
  }
  {
    auto& p = add(6).Prod;
    p.comb.cProdANP = 210203001;
    p.comb.descANP = "GLP";
    p.comb.pGLP = 100;
    // The two gas shares, 99.5 and 0.5, add up to 100.
    p.comb.pGNn = 99.5;
    p.comb.pGNi = 0.5;
    p.comb.UFcons = "SP";
    p.comb.encerrante.nBico = 1;
    p.comb.encerrante.nTanque = 2;
    p.comb.encerrante.vEncIni = 100;
    p.comb.encerrante.vEncFin = 110;
  }
  {
    auto& p = add(7).Prod;
    // The helper also adds one adi entry, which is the one counted in back.Det[6] further down.
    samples::FillImport(p.DI.New(), TTipoViaTransp::tvMaritima);
    auto& ex = p.detExport.New();
    ex.nDraw = "20260000001";
  }
  {
    auto& item = add(8);
    // Fresh ICMS and IPI groups replace those copied from the goods item, so a service item does
    // not carry their values next to ISSQN.
    item.Imposto.ICMS = TICMS();
    item.Imposto.IPI = TIPI();
    // A base of 100 at 5 percent gives the tax of 5. This is the one service item, so the ISSQNtot
    // amounts below repeat the same numbers.
    item.Imposto.ISSQN.vBC = 100;
    item.Imposto.ISSQN.vAliq = 5;
    item.Imposto.ISSQN.vISSQN = 5;
    item.Imposto.ISSQN.cMunFG = 3550308;
    item.Imposto.ISSQN.cListServ = "14.01";
    item.Imposto.ISSQN.indISS = TindISS::iiExigivel;
    item.Imposto.ISSQN.indIncentivo = dfe::iiNao;
    nfe.Total.ISSQNtot.vServ = 100;
    nfe.Total.ISSQNtot.vBC = 100;
    nfe.Total.ISSQNtot.vISS = 5;
    nfe.Total.ISSQNtot.dCompet = dfe::EncodeDateTime(2026, 3, 10);
    nfe.Total.ISSQNtot.cRegTrib = dfe::RTISSMEEPP;
  }
  nfe.Total.retTrib.vRetPIS = 1;
  nfe.Transp.veicTransp.placa = "ABC1D23";
  nfe.Transp.veicTransp.UF = "SP";
  nfe.InfAdic.procRef.New().nProc = "PROC-1";
  nfe.exporta.UFSaidaPais = "SP";
  nfe.exporta.xLocExporta = "Porto de Santos";
  nfe.compra.xPed = "PC-9";
  nfe.cana.safra = "2025/2026";
  nfe.cana.ref = "03/2026";
  // The single delivery day of 100 is also the whole of qTotMes and qTotGer.
  auto& dia = nfe.cana.fordia.New();
  dia.dia = 5;
  dia.qtde = 100;
  nfe.cana.qTotMes = 100;
  nfe.cana.qTotGer = 100;
  auto& ded = nfe.cana.deduc.New();
  ded.xDed = "Taxa";
  ded.vDed = 1;
  // The figures agree: 10 less the one deduction of 1 leaves 9.
  nfe.cana.vFor = 10;
  nfe.cana.vTotDed = 1;
  nfe.cana.vLiqFor = 9;

  std::vector<std::string> alerts;
  std::string xml = Write(nfe, &alerts);
  // An empty result means valid; otherwise the failure prints what the validator returned. The
  // unsigned schema is used because Write adds no signature.
  EXPECT_EQ(test::ValidateAgainst(xml, test::UnsignedSchemaPath("nfe_v4.00.xsd")), "");
  // Neighbouring elements are searched as one string, which fixes their order and their decimals
  // together: two for pGLP, four for pGNn.
  EXPECT_NE(xml.find("<pGLP>100.00</pGLP><pGNn>99.5000</pGNn>"), std::string::npos);
  EXPECT_NE(xml.find("<vAFRMM>0.00</vAFRMM>"), std::string::npos);  // maritime: required even when zero
  EXPECT_NE(xml.find("<ISSQN><vBC>100.00</vBC>"), std::string::npos);
  EXPECT_NE(xml.find("<cRegTrib>6</cRegTrib>"), std::string::npos);
  EXPECT_NE(xml.find("<forDia dia=\"5\"><qtde>100.0000000000</qtde></forDia>"), std::string::npos);

  TNFe back;
  TNFeXmlReader r(&back);
  r.SetArquivo(xml);
  r.LerXml();
  // Indexes run one below nItem minus the zero start: the vehicle is item 3 at index 2, the fuel
  // item 6 at index 5 and the import item 7 at index 6.
  EXPECT_EQ(back.Det[2].Prod.veicProd.chassi, "9BWZZZ377VT004251");
  EXPECT_EQ(back.Det[5].Prod.comb.cProdANP, 210203001);
  EXPECT_EQ(back.Det[6].Prod.DI[0].adi.Count(), 1);
  EXPECT_EQ(back.Total.ISSQNtot.cRegTrib, dfe::RTISSMEEPP);
  EXPECT_EQ(back.cana.fordia[0].dia, 5);
  EXPECT_EQ(Write(back), xml);
}

// The product groups outside the fixtures: the medicine batch, the old
// vehicle tags and the fuel's natural-gas share (pMixGN, gone in 4.00) of
// the 3.10 layout, the indirect export and the fuel origins of 4.00. Each
// written as laid out, read back and written again the same.
TEST(NFeProductGroups, LayoutVariantsOfTheProductGroupsReadBackTheSame) {
  // One layout to try: fill changes the first product, fragments must all occur in the text and
  // absent must not. The default for absent lets a case leave it out.
  struct Case {
    double versao;
    std::function<void(TProd&)> fill;
    std::vector<std::string> fragments;
    std::vector<std::string> absent = {};
  };
  const std::vector<Case> cases = {
      {3.10,
       [](TProd& p) {
         auto& m = p.med.New();
         m.nLote = "L1";
         m.qLote = 2.5;
         m.dFab = dfe::EncodeDateTime(2026, 1, 2);
         m.dVal = dfe::EncodeDateTime(2027, 1, 2);
         m.vPMC = 9.9;
         p.veicProd.chassi = "9BWZZZ377VT004251";
         p.veicProd.Cilin = "1600";
         p.veicProd.CMT = "1.7500";
         p.veicProd.lota = 5;
         p.comb.cProdANP = 220101004;
         p.comb.pMixGN = 12.5;
         p.comb.UFcons = "SP";
       },
       {"<med><nLote>L1</nLote><qLote>2.500</qLote><dFab>2026-01-02</dFab><dVal>2027-01-02</dVal>"
        "<vPMC>9.90</vPMC></med>",
        "<cilin>1600</cilin>", "<CMT>1.7500</CMT>", "<lota>5</lota>",
        "<comb><cProdANP>220101004</cProdANP><pMixGN>12.5000</pMixGN><UFCons>SP</UFCons></comb>"}},
      {4.00,
       [](TProd& p) {
         auto& ex = p.detExport.New();
         ex.nDraw = "20260000001";
         ex.nRE = "123456789012";
         ex.chNFe = "35260112345678000195550010000000011000000019";
         ex.qExport = 3;
         p.comb.cProdANP = 320102001;
         p.comb.descANP = "GASOLINA C COMUM";
         p.comb.UFcons = "SP";
         // A quantity of 10 at 0.1 each gives the 1 set in vCIDE.
         p.comb.CIDE.qBCProd = 10;
         p.comb.CIDE.vAliqProd = 0.1;
         p.comb.CIDE.vCIDE = 1;
         auto& o = p.comb.origComb.New();
         o.indImport = TindImport::iiImportado;
         o.cUFOrig = 35;
         o.pOrig = 100;
         // Set on purpose although layout 4.00 has no such element: the writer has to leave it
         // out, while the 3.10 case writes the same 12.5 as 12.5000.
         p.comb.pMixGN = 12.5;
       },
       {"<exportInd><nRE>123456789012</nRE><chNFe>35260112345678000195550010000000011000000019</chNFe>"
        "<qExport>3.0000</qExport></exportInd>",
        "<CIDE><qBCProd>10.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vCIDE>1.00</vCIDE></CIDE>",
        "<origComb><indImport>1</indImport><cUFOrig>35</cUFOrig><pOrig>100.0000</pOrig></origComb>"},
       {"pMixGN"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.versao);
    TNFe nfe;
    test::FillNFe(nfe);
    // Set after the fixture has filled the object, so that the version of the case is the one in
    // force when the writer runs.
    nfe.infNFe.Versao = c.versao;
    nfe.Det[0].Prod.rastro.Clear();
    c.fill(nfe.Det[0].Prod);
    std::string xml = Write(nfe);
    for (const auto& f : c.fragments) EXPECT_NE(xml.find(f), std::string::npos) << f;
    for (const auto& f : c.absent) EXPECT_EQ(xml.find(f), std::string::npos) << f;
    TNFe back;
    TNFeXmlReader r(&back);
    r.SetArquivo(xml);
    r.LerXml();
    // Texts are compared, not objects: in the 4.00 case nfe holds a pMixGN that back cannot have,
    // as the text did not carry it.
    EXPECT_EQ(Write(back), xml);
  }
}

// Each list is one entry over its limit: 9 NVE for 8, 11 autXML for 10 and 2 med for 1. Going over
// gives one alert for the list, not one for each entry.
TEST(NFeProductGroups, RepetitionLimitsGiveOneAlertAndWriteEveryEntry) {
  TNFe nfe;
  test::FillNFe(nfe);
  for (int i = 0; i < 9; ++i) nfe.Det[0].Prod.NVE.New().NVE = "AA0001";
  for (int i = 0; i < 10; ++i) nfe.autXML.New().CNPJCPF = "11144477735";  // 11 with the fixture's
  for (int i = 0; i < 2; ++i) nfe.Det[0].Prod.med.New().cProdANVISA = "1234567890123";
  std::vector<std::string> alerts;
  std::string xml = Write(nfe, &alerts);
  size_t nve = 0;
  // Each search starts one character past the last hit, so the same tag is not found twice and the
  // loop ends at npos.
  for (auto p = xml.find("<NVE>"); p != std::string::npos; p = xml.find("<NVE>", p + 1)) ++nve;
  EXPECT_EQ(nve, 9u);
  auto count = [&](const std::string& part) {
    int n = 0;
    for (const auto& a : alerts)
      if (a.find(part) != std::string::npos) ++n;
    return n;
  };
  EXPECT_EQ(count("ID:I05a/NVE(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 8."), 1);
  EXPECT_EQ(count("ID:G50/autXML() - Número de ocorrências maior que o máximo permitido - Máximo 10."), 1);
  EXPECT_EQ(count("ID:K01/med(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 1."), 1);
}

}  // namespace
}  // namespace quinvo::nfe
