/*
 * Builds notes from the shared fixture, replaces chosen tax fields and compares the XML written
 * for single items with literal fragments, so tag order and decimals count as much as the values.
 * Data runs from a TNFe model through TNFeXmlWriter to text and, in the tests with a round trip,
 * through TNFeXmlReader into a fresh model that is written again and must give the same text.
 * Write and ItemXml carry the writing and the cutting out of one item. The tests share no state,
 * since each fills its own models. Those that validate against the schemas start with the skip
 * macro.
 */
#include <gtest/gtest.h>

#include <functional>

#include "nfe/xml/nfe_reader.h"
#include "nfe/xml/nfe_writer.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/base/testing/schema_sets.h"

namespace quinvo::nfe {
namespace {

// Holds its own copies of the text and the alerts, because the writer that produced them is local
// to Write and is gone when the caller looks at them.
struct Written {
  std::string xml;
  std::vector<std::string> alerts;
};

// Takes the model by non-const reference because writing can change it: a missing IPI cEnq, for
// one, is stored back as 999. The document model follows Ide.modelo, 65 giving NFC-e and any other
// value NF-e. The setup callback runs after that and before GerarXml, so options set there are in
// force for the whole document; an empty callback is skipped.
Written Write(TNFe& nfe, std::function<void(TNFeXmlWriter&)> setup = {}) {
  TNFeXmlWriter w(nfe);
  w.SetModeloDF(nfe.Ide.modelo == 65 ? TModeloDF::moNFCe : TModeloDF::moNFe);
  if (setup) setup(w);
  w.GerarXml();
  return {w.Document(), w.ListaDeAlertas().Lines()};
}

// Cuts out one item, both tags included; the 6 is the length of the closing tag. The quote and
// bracket after the number keep a search for item 1 from stopping at item 10. An item that is not
// there gives an empty string, on which a check that a tag is present fails but a check that it is
// absent passes.
std::string ItemXml(const std::string& xml, int n) {
  std::string open = "<det nItem=\"" + std::to_string(n) + "\">";
  auto a = xml.find(open);
  if (a == std::string::npos) return {};
  auto b = xml.find("</det>", a);
  return xml.substr(a, b + 6 - a);
}

// One item per ICMS situation: the whole document stays schema valid, each
// item carries its group, and reading gives the situation back.
TEST(NFeTaxGroups, IcmsSituationsOfTheNormalRegime) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  // The row order fixes the item numbers, and checks after the loops use them directly: item 7 is
  // cst51, item 10 is cst90 and item 17 is cst53. A row inserted above any of these shifts the
  // numbers, so new rows go at the end.
  struct Case {
    dfe::TCSTIcms cst;
    const char* group;
    // Sets just the amounts its situation needs, on an ICMS already emptied and given its CST and
    // modBC.
    std::function<void(TICMS&)> fill;
  } cases[] = {
      {dfe::cst00, "<ICMS00>", [](TICMS& c) { c.vBC = 100; c.pICMS = 18; c.vICMS = 18; }},
      {dfe::cst10, "<ICMS10>", [](TICMS& c) { c.vBC = 100; c.pICMS = 18; c.vICMS = 18; c.vBCST = 140; c.pICMSST = 18; c.vICMSST = 7.2; c.modBCST = TDeterminacaoBaseIcmsST::dbisMargemValorAgregado; c.pMVAST = 40; }},
      {dfe::cst20, "<ICMS20>", [](TICMS& c) { c.pRedBC = 33.33; c.vBC = 66.67; c.pICMS = 18; c.vICMS = 12; c.vICMSDeson = 6; c.motDesICMS = TMotivoDesoneracaoICMS::mdiOutros; }},
      {dfe::cst30, "<ICMS30>", [](TICMS& c) { c.vBCST = 140; c.pICMSST = 18; c.vICMSST = 7.2; }},
      {dfe::cst40, "<ICMS40>", [](TICMS& c) { c.vICMSDeson = 3; c.motDesICMS = TMotivoDesoneracaoICMS::mdiSuframa; }},
      {dfe::cst41, "<ICMS40>", [](TICMS&) {}},
      {dfe::cst51, "<ICMS51>", [](TICMS& c) { c.modBC = TDeterminacaoBaseIcms::dbiValorOperacao; c.vBC = 100; c.pICMS = 18; c.vICMSOp = 18; c.pDif = 100; c.vICMSDif = 18; }},
      {dfe::cst60, "<ICMS60>", [](TICMS&) {}},
      {dfe::cst70, "<ICMS70>", [](TICMS& c) { c.pRedBC = 10; c.vBC = 90; c.pICMS = 18; c.vICMS = 16.2; c.vBCST = 120; c.pICMSST = 18; c.vICMSST = 5.4; c.vBCFCP = 90; c.pFCP = 2; c.vFCP = 1.8; }},
      {dfe::cst90, "<ICMS90>", [](TICMS& c) { c.vBC = 100; c.pICMS = 12; c.vICMS = 12; c.vBCST = 10; c.pICMSST = 10; c.vICMSST = 1; c.pMVAST = 10; }},
      {dfe::cstPart10, "<ICMSPart>", [](TICMS& c) { c.vBC = 100; c.pICMS = 12; c.vICMS = 12; c.vBCST = 10; c.pICMSST = 10; c.vICMSST = 1; c.pBCOp = 50; c.UFST = "RJ"; }},
      {dfe::cstPart90, "<ICMSPart>", [](TICMS& c) { c.vBC = 100; c.pICMS = 12; c.vICMS = 12; c.vBCST = 10; c.pICMSST = 10; c.vICMSST = 1; c.pBCOp = 50; c.UFST = "RJ"; }},
      {dfe::cstRep41, "<ICMSST>", [](TICMS& c) { c.vBCSTRet = 10; c.vICMSSTRet = 1.8; c.pST = 18; }},
      {dfe::cstRep60, "<ICMSST>", [](TICMS& c) { c.vBCSTRet = 10; c.vICMSSTRet = 1.8; c.pST = 18; c.vICMSSubstituto = 1; }},
      {dfe::cst02, "<ICMS02>", [](TICMS& c) { c.qBCMono = 100; c.adRemICMS = 1.2; c.vICMSMono = 120; }},
      {dfe::cst15, "<ICMS15>", [](TICMS& c) { c.qBCMono = 100; c.adRemICMS = 1.2; c.vICMSMono = 120; c.qBCMonoReten = 10; c.adRemICMSReten = 1; c.vICMSMonoReten = 10; c.pRedAdRem = 5; c.motRedAdRem = TmotRedAdRem::motOutros; }},
      {dfe::cst53, "<ICMS53>", [](TICMS& c) { c.qBCMono = 100; c.adRemICMS = 1.2; c.pDif = 100; }},
      {dfe::cst61, "<ICMS61>", [](TICMS& c) { c.qBCMonoRet = 100; c.adRemICMSRet = 1.2; c.vICMSMonoRet = 120; }},
  };
  TNFe nfe;
  test::FillNFe(nfe);
  // This has to be a copy and has to be taken before Clear, which empties the list the item lives
  // in. It supplies the product and the other taxes for each new item.
  auto model = nfe.Det[0];
  nfe.Det.Clear();
  int n = 0;
  for (const auto& c : cases) {
    auto& item = nfe.Det.New();
    item = model;
    // Item numbers start at 1 and follow the rows, so row k is item k + 1 in the XML and Det[k] in
    // the model read back.
    item.Prod.nItem = ++n;
    // Drops the template's ICMS, so that an amount from the fixture can't slip into a case that
    // doesn't set it.
    item.Imposto.ICMS = TICMS();
    item.Imposto.ICMS.CST = c.cst;
    // A starting value for the situations that need a base type. It is set before fill, so a row
    // can still replace it.
    item.Imposto.ICMS.modBC = TDeterminacaoBaseIcms::dbiValorOperacao;
    c.fill(item.Imposto.ICMS);
  }
  auto w = Write(nfe);
  // The call has to return an empty text to pass. Comparing it, instead of testing a flag, makes a
  // failure print what was returned.
  EXPECT_EQ(test::ValidateAgainst(w.xml, test::UnsignedSchemaPath("nfe_v4.00.xsd")), "");
  TNFe back;
  TNFeXmlReader r(&back);
  r.SetArquivo(w.xml);
  r.LerXml();
  n = 0;
  for (const auto& c : cases) {
    ++n;
    EXPECT_NE(ItemXml(w.xml, n).find(c.group), std::string::npos) << n << " " << c.group;
    // The group name alone doesn't tell the situation: cst40 and cst41 share ICMS40, the two Part
    // values share ICMSPart and the two Rep values share ICMSST. Reading back the exact CST shows
    // that the reader separates them.
    EXPECT_EQ(back.Det[n - 1].Imposto.ICMS.CST, c.cst) << n;
  }
  // pDif of exactly 100 in ICMS53 keeps two decimals; ICMS51 uses the rate format.
  EXPECT_NE(ItemXml(w.xml, 17).find("<pDif>100.00</pDif>"), std::string::npos);
  EXPECT_NE(ItemXml(w.xml, 7).find("<pDif>100.0000</pDif>"), std::string::npos);
  // ICMS90 writes pMVAST with two decimals.
  EXPECT_NE(ItemXml(w.xml, 10).find("<pMVAST>10.00</pMVAST>"), std::string::npos);
  // Covers the fields not checked one by one: a value the reader lost or misread would change the
  // second text wherever the writer puts it out.
  EXPECT_EQ(Write(back).xml, w.xml);

  // The expected-ICMS group (advance payment) is newer than the published
  // schema set: checked by structure and reading only.
  nfe.Det[0].Imposto.ICMS = TICMS();
  nfe.Det[0].Imposto.ICMS.CST = dfe::cstICMSPrevisto;
  nfe.Det[0].Imposto.ICMS.vICMSPrevisto = 10;
  auto ip = Write(nfe);
  // The match runs from the opening to the closing ICMS tag, so it also shows that neither orig
  // nor CST is written for this situation.
  EXPECT_NE(ItemXml(ip.xml, 1).find("<ICMS><ICMSPrevistoPagtoAntecip><vICMSPrevisto>10.00</vICMSPrevisto>"
                                    "</ICMSPrevistoPagtoAntecip></ICMS>"),
            std::string::npos);
  TNFe ipBack;
  TNFeXmlReader ipr(&ipBack);
  ipr.SetArquivo(ip.xml);
  ipr.LerXml();
  // With no CST in the XML, the reader can recognise this situation only by the name of its group.
  EXPECT_EQ(ipBack.Det[0].Imposto.ICMS.CST, dfe::cstICMSPrevisto);
}

TEST(NFeTaxGroups, SimplesNacionalAndFederalContributions) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  struct Case {
    // Several codes can share a group: 102 and 400 both go to ICMSSN102, and 203 goes to
    // ICMSSN202. The code therefore has to come back from the CSOSN element, not from the group
    // name.
    dfe::TCSOSNIcms csosn;
    const char* group;
  } cases[] = {{dfe::csosn101, "<ICMSSN101>"}, {dfe::csosn102, "<ICMSSN102>"}, {dfe::csosn400, "<ICMSSN102>"},
               {dfe::csosn201, "<ICMSSN201>"}, {dfe::csosn203, "<ICMSSN202>"}, {dfe::csosn500, "<ICMSSN500>"},
               {dfe::csosn900, "<ICMSSN900>"}};
  TNFe nfe;
  test::FillNFe(nfe);
  // Under this regime the items are written with the CSOSN groups, not with those of the normal
  // regime.
  nfe.Emit.CRT = TCRT::crtSimplesNacional;
  auto model = nfe.Det[0];
  nfe.Det.Clear();
  int n = 0;
  for (const auto& c : cases) {
    auto& item = nfe.Det.New();
    item = model;
    item.Prod.nItem = ++n;
    item.Imposto.ICMS = TICMS();
    item.Imposto.ICMS.CSOSN = c.csosn;
    // Each item gets the same credit and ST amounts, whether or not its group has room for them.
    // The schema check below would fail if a group such as ICMSSN102 wrote them.
    item.Imposto.ICMS.pCredSN = 1.25;
    item.Imposto.ICMS.vCredICMSSN = 0.3;
    item.Imposto.ICMS.vBCST = 10;
    item.Imposto.ICMS.pICMSST = 18;
    item.Imposto.ICMS.vICMSST = 1.8;
  }
  // PIS / COFINS forms on the same items: rate, quantity, not taxed, other by quantity.
  nfe.Det[1].Imposto.PIS.CST = dfe::pis03;
  // 10 units at 0.5 each give the 5 in vPIS. Det counts from 0, so this is item 2 in the checks on
  // the XML.
  nfe.Det[1].Imposto.PIS.qBCProd = 10;
  nfe.Det[1].Imposto.PIS.vAliqProd = 0.5;
  nfe.Det[1].Imposto.PIS.vPIS = 5;
  // Just the CST changes here and the rest of the template's PIS stays. The check on the whole
  // PISNT group below shows that no base, rate or value is written with it.
  nfe.Det[2].Imposto.PIS.CST = dfe::pis07;
  // Starts from an empty COFINS so that no percentage base is left over. The group then comes out
  // in its quantity form, with qBCProd straight after the CST.
  nfe.Det[3].Imposto.COFINS = TCOFINS();
  nfe.Det[3].Imposto.COFINS.CST = dfe::cof99;
  nfe.Det[3].Imposto.COFINS.qBCProd = 10;
  nfe.Det[3].Imposto.COFINS.vAliqProd = 0.5;
  nfe.Det[3].Imposto.COFINS.vCOFINS = 5;
  nfe.Det[4].Imposto.PISST.vBc = 10;
  nfe.Det[4].Imposto.PISST.pPis = 1.65;
  // 1.65 percent of 10 is 0.165, entered here already rounded to two decimals.
  nfe.Det[4].Imposto.PISST.vPIS = 0.17;
  nfe.Det[4].Imposto.PISST.indSomaPISST = TIndSomaPISST::ispPISSTCompoe;

  auto w = Write(nfe);
  EXPECT_EQ(test::ValidateAgainst(w.xml, test::UnsignedSchemaPath("nfe_v4.00.xsd")), "");
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    EXPECT_NE(ItemXml(w.xml, i + 1).find(cases[i].group), std::string::npos) << cases[i].group;
  EXPECT_NE(ItemXml(w.xml, 2).find("<PISQtde><CST>03</CST>"), std::string::npos);
  EXPECT_NE(ItemXml(w.xml, 3).find("<PISNT><CST>07</CST></PISNT>"), std::string::npos);
  EXPECT_NE(ItemXml(w.xml, 4).find("<COFINSOutr><CST>99</CST><qBCProd>10.0000</qBCProd>"), std::string::npos);
  EXPECT_NE(ItemXml(w.xml, 5).find("<indSomaPISST>1</indSomaPISST></PISST>"), std::string::npos);

  TNFe back;
  TNFeXmlReader r(&back);
  r.SetArquivo(w.xml);
  r.LerXml();
  EXPECT_EQ(back.Det[2].Imposto.ICMS.CSOSN, dfe::csosn400);
  // A CSOSN read from the XML leaves CST at the empty value, so the model doesn't hold two
  // situations for one item.
  EXPECT_EQ(back.Det[2].Imposto.ICMS.CST, dfe::cstVazio);
  EXPECT_EQ(back.Det[1].Imposto.PIS.CST, dfe::pis03);
  EXPECT_EQ(Write(back).xml, w.xml);
}

TEST(NFeTaxGroups, GroupsLeftOutWhenTheirRulesSaySo) {
  TNFe nfe;
  test::FillNFe(nfe);
  auto& item = nfe.Det[0];
  item.Imposto.IPI = TIPI();              // CST 00, no cEnq, zero values: no IPI
  item.Imposto.PIS.CST = dfe::pisVazio;   // no PIS
  item.Prod.CFOP = "3102";                // import CFOP: II even with zero values
  auto w = Write(nfe);
  // The checks for missing groups look at this item alone, since other items of the fixture may
  // carry IPI and PIS of their own.
  std::string det = ItemXml(w.xml, 1);
  EXPECT_EQ(det.find("<IPI>"), std::string::npos);
  EXPECT_EQ(det.find("<PIS>"), std::string::npos);
  EXPECT_NE(det.find("<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>"),
            std::string::npos);

  // An issuer without state registration (not ISENTO) in a normal sale gets no ICMS.
  TNFe semIE;
  test::FillNFe(semIE);
  semIE.Emit.IE = "";
  // Searches the whole document, so no item may have the group. The closing bracket matters: the
  // totals contain ICMSTot, which a search without it would find.
  EXPECT_EQ(Write(semIE).xml.find("<ICMS>"), std::string::npos);
  // IE is still empty; the purpose of the note is all that changes, and a return brings the group
  // back.
  semIE.Ide.finNFe = TFinalidadeNFe::fnDevolucao;
  EXPECT_NE(Write(semIE).xml.find("<ICMS>"), std::string::npos);

  // A non-taxed IPI CST writes IPINT with cEnq 999 stored back into the model.
  TNFe ipint;
  test::FillNFe(ipint);
  ipint.Det[0].Imposto.IPI = TIPI();
  ipint.Det[0].Imposto.IPI.CST = TCstIpi::ipi52;
  EXPECT_NE(ItemXml(Write(ipint).xml, 1).find("<IPI><cEnq>999</cEnq><IPINT><CST>52</CST></IPINT></IPI>"),
            std::string::npos);
  EXPECT_EQ(ipint.Det[0].Imposto.IPI.cEnq, "999");
}

// From layout 3.10 the number looked up in the service list is made of
// characters 1-2 and 4-5 of cListServ, whatever its length.
TEST(NFeTaxGroups, ServiceListNumberTakesCharactersOneTwoFourAndFive) {
  struct Case {
    const char* cListServ;
    bool alert;
  } cases[] = {
      {"14.01", false},
      {"14.99", true},
      {"10.1", false},  // "10" and "1": item 1.01 of the list
      {"14.1", true},   // "141" is no item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cListServ);
    TNFe nfe;
    test::FillNFe(nfe);
    auto& s = nfe.Det[0].Imposto.ISSQN;
    // 5 percent of 100 gives the 5 in vISSQN, so the service code is the one thing that differs
    // between the rows.
    s.vBC = 100;
    s.vAliq = 5;
    s.vISSQN = 5;
    s.cMunFG = 3550308;
    s.cListServ = c.cListServ;
    auto w = Write(nfe, [](TNFeXmlWriter& x) { x.Opcoes().ValidarListaServicos = true; });
    bool alerta = false;
    // Both texts must be in the same alert. Another complaint about cListServ, or the same
    // complaint about another field, doesn't count.
    for (const auto& a : w.alerts)
      alerta |= a.find("cListServ") != std::string::npos && a.find("Conteúdo inválido") != std::string::npos;
    EXPECT_EQ(alerta, c.alert);
  }
}

// The interstate sharing, the returned-goods tax, the presumed credit and
// the IPI seal, with the rates in the writer's four decimals: read back and
// written again the same.
TEST(NFeTaxGroups, SharingReturnCreditAndSealGroupsReadBackTheSame) {
  struct Case {
    double versao;
    std::vector<std::string> fragments;
  };
  // The fragments fix the decimals tag by tag: pICMSInter has two, as in 12.00, while the other
  // ICMSUFDest rates have four, as in 18.0000. cEnq is not set below, so the 999 in the IPI
  // fragment is the writer's own value.
  const std::vector<Case> cases = {
      {4.00,
       {"<ICMSUFDest><vBCUFDest>100.00</vBCUFDest><vBCFCPUFDest>100.00</vBCFCPUFDest>"
        "<pFCPUFDest>2.0000</pFCPUFDest><pICMSUFDest>18.0000</pICMSUFDest><pICMSInter>12.00</pICMSInter>"
        "<pICMSInterPart>100.0000</pICMSInterPart><vFCPUFDest>2.00</vFCPUFDest>"
        "<vICMSUFDest>6.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>",
        "<impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>1.50</vIPIDevol></IPI></impostoDevol>",
        "<gCred><cCredPresumido>SP123456</cCredPresumido><pCredPresumido>1.5000</pCredPresumido>"
        "<vCredPresumido>1.50</vCredPresumido></gCred>",
        "<IPI><CNPJProd>12345678000195</CNPJProd><cSelo>SELO1</cSelo><qSelo>3</qSelo><cEnq>999</cEnq>"
        "<IPITrib><CST>50</CST><vBC>100.00</vBC><pIPI>10.0000</pIPI><vIPI>10.00</vIPI></IPITrib></IPI>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.versao);
    TNFe nfe;
    test::FillNFe(nfe);
    nfe.infNFe.Versao = c.versao;
    auto& item = nfe.Det[0];
    // The amounts agree: 18 less 12 leaves 6 percent of 100, which is vICMSUFDest, and 2 percent
    // of 100 is vFCPUFDest. vICMSUFRemet is not set here and is still written, as 0.00.
    auto& u = item.Imposto.ICMSUFDest;
    u.vBCUFDest = 100;
    u.vBCFCPUFDest = 100;
    u.pFCPUFDest = 2;
    u.pICMSUFDest = 18;
    u.pICMSInter = 12;
    u.pICMSInterPart = 100;
    u.vFCPUFDest = 2;
    u.vICMSUFDest = 6;
    item.pDevol = 50;
    item.vIPIDevol = 1.5;
    auto& cred = item.Prod.CredPresumido.New();
    cred.cCredPresumido = "SP123456";
    cred.pCredPresumido = 1.5;
    cred.vCredPresumido = 1.5;
    auto& ipi = item.Imposto.IPI;
    // Assigns through the reference and so empties the item's IPI. A cEnq left from the fixture
    // would otherwise appear in place of 999.
    ipi = TIPI();
    ipi.CNPJProd = "12345678000195";
    ipi.cSelo = "SELO1";
    ipi.qSelo = 3;
    ipi.CST = TCstIpi::ipi50;
    ipi.vBC = 100;
    ipi.pIPI = 10;
    ipi.vIPI = 10;
    auto w = Write(nfe);
    std::string det = ItemXml(w.xml, 1);
    for (const auto& f : c.fragments) EXPECT_NE(det.find(f), std::string::npos) << f << "\n" << det;
    TNFe back;
    TNFeXmlReader r(&back);
    r.SetArquivo(w.xml);
    r.LerXml();
    EXPECT_EQ(Write(back).xml, w.xml);
  }
}

TEST(NFeTaxGroups, TaxReformGroupsOnlyWhenSet) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  TNFe plain;
  test::FillNFe(plain);
  // The fixture fills the tax-reform groups, so they are emptied in each item and, below, in the
  // totals. The loop variable must be a reference, or just copies would be emptied.
  for (auto& item : plain.Det) item.Imposto.IBSCBS = TIBSCBS();
  plain.Total.IBSCBSTot = TIBSCBSTot();
  auto w = Write(plain);
  EXPECT_EQ(w.xml.find("IBSCBS"), std::string::npos);  // no item group, no totals
  EXPECT_EQ(w.xml.find("gCompraGov"), std::string::npos);
  EXPECT_EQ(w.xml.find("gPgtoVinc"), std::string::npos);

  // With the totals filled but no item group, IBSCBSTot is still left out.
  plain.Total.IBSCBSTot.vBCIBSCBS = 10;
  EXPECT_EQ(Write(plain).xml.find("IBSCBSTot"), std::string::npos);

  TNFe rtc;
  test::FillNFe(rtc);
  rtc.Ide.gCompraGov.tpEnteGov = dfe::tcgUniao;
  rtc.Ide.gCompraGov.pRedutor = 10;
  rtc.Ide.gCompraGov.tpOperGov = dfe::togFornecimento;
  auto& ref = rtc.Det[0].DFeReferenciado.New();
  // Reuses the key of the note's first referenced NF-e, so the reference has a key in the format
  // the schema accepts.
  ref.chaveAcesso = rtc.Ide.NFref[0].refNFe;
  ref.nItem = 2;
  auto sw = Write(rtc);
  EXPECT_EQ(test::ValidateAgainst(sw.xml, test::UnsignedSchemaPath("nfe_v4.00.xsd")), "");

  // The groups below are newer than the published schema set: checked by
  // structure and by the round trip.
  auto& pg = rtc.pgtoVinc.pgto.New();
  pg.nPag = 1;
  pg.idTransacao = "TX-1";
  pg.tpMeioPgto = "03";
  // Entered with punctuation but written as the bare digits 11222333000181. The model read back
  // therefore differs from this one in that text, which is why the round trip compares XML with
  // XML.
  pg.CNPJReceb = "11.222.333/0001-81";
  pg.CNPJBasePSP = "11222333";
  auto& item2 = rtc.Det[1].Imposto.IBSCBS;
  item2.CST = dfe::cst620;
  item2.cClassTrib = "620001";
  // 100 units at 0.1 give 10, and the same 10 is entered as the item's total and as the total of
  // the note.
  item2.gIBSCBSMono.gIBSMonoAdRem.gMonoPadrao.qBCMono = 100;
  item2.gIBSCBSMono.gIBSMonoAdRem.gMonoPadrao.adRemIBS = 0.1;
  item2.gIBSCBSMono.gIBSMonoAdRem.gMonoPadrao.vIBSMono = 10;
  item2.gIBSCBSMono.vTotIBSMonoItem = 10;
  rtc.Total.IBSCBSTot.gMono.vIBSMono = 10;
  rtc.Emit.CRT = TCRT::crtRegimeNormal;
  rtc.Emit.tpRegimeIBSCBS = dfe::trNormalPendenteCRT1SemRegimeRegular;
  auto rw = Write(rtc, [](TNFeXmlWriter& x) { x.Opcoes().GerargIBSCBSEgTribSN = dfe::fggPelasRegrasNT; });
  EXPECT_NE(rw.xml.find("<gCompraGov><tpEnteGov>1</tpEnteGov><pRedutor>10.0000</pRedutor>"), std::string::npos);
  EXPECT_NE(rw.xml.find("<gRed>"), std::string::npos);  // pRedutor puts gRed in every share
  EXPECT_NE(rw.xml.find("<gPgto nPag=\"1\" idTransacao=\"TX-1\"><tpMeioPgto>03</tpMeioPgto>"
                        "<CNPJReceb>11222333000181</CNPJReceb>"),
            std::string::npos);
  EXPECT_NE(rw.xml.find("<gIBSCBSMono><gIBSMonoAdRem><gMonoPadrao><qBCMono>100.0000</qBCMono>"), std::string::npos);
  EXPECT_NE(rw.xml.find("<gTribSN>"), std::string::npos);  // CRT 3 pending regime 1: Simples shares

  TNFe back;
  TNFeXmlReader r(&back);
  r.SetArquivo(rw.xml);
  r.LerXml();
  EXPECT_EQ(back.pgtoVinc.pgto.Count(), 1);
  EXPECT_EQ(back.pgtoVinc.pgto[0].idTransacao, "TX-1");
  EXPECT_EQ(back.Det[1].Imposto.IBSCBS.CST, dfe::cst620);
  EXPECT_DOUBLE_EQ(back.Ide.gCompraGov.pRedutor, 10);
  EXPECT_EQ(back.Det[0].DFeReferenciado.Count(), 1);
  // The option belongs to the writer and is not part of the XML, so the second writing has to set
  // it again to choose the same groups.
  auto again = Write(back, [](TNFeXmlWriter& x) { x.Opcoes().GerargIBSCBSEgTribSN = dfe::fggPelasRegrasNT; });
  EXPECT_EQ(again.xml, rw.xml);
}

// The ICMS groups whose contents follow the rejection options, the state,
// the buyer and the layout: each case is one item, checked whole.
TEST(NFeTaxGroups, IcmsContentsFollowOptionsStateAndLayout) {
  // Common start of the ICMS60 rows. Each row adds its own tags and the closing tag, so a bare
  // group is told apart from one with extra content.
  const std::string head60 = "<ICMS60><orig>0</orig><CST>60</CST>";
  struct Case {
    const char* name;
    dfe::TCSTIcms cst;
    // The layout can change the group as well as its tags. cstRep60 is written as ICMSST in the
    // first test but as ICMS60 with the vBCSTDest pair in 3.10, and the 3.00 row of cst40 writes
    // vICMS where 4.00 has vICMSDeson.
    double versao;
    // The two cst51 rows differ in this value alone: the same zeros are written out in full for
    // 35, while 31 leaves just orig and CST.
    int cUF;
    TConsumidorFinal indFinal;
    // Each option forces its own set of zero tags into ICMS60. For r906 the option is not enough:
    // the two fgtSempre rows differ in indFinal, and the tags appear just for the final consumer.
    TForcarGeracaoTag r938, r906;
    std::function<void(TICMS&)> fill;
    std::string expected;
  } cases[] = {
      {"60 without retained values", dfe::cst60, 4.00, 35, TConsumidorFinal::cfNao, TForcarGeracaoTag::fgtNunca,
       TForcarGeracaoTag::fgtNunca, [](TICMS&) {}, head60 + "</ICMS60>"},
      {"60 with rule 938", dfe::cst60, 4.00, 35, TConsumidorFinal::cfNao, TForcarGeracaoTag::fgtSempre,
       TForcarGeracaoTag::fgtNunca, [](TICMS&) {},
       head60 + "<vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST><vICMSSubstituto>0.00</vICMSSubstituto>"
                "<vICMSSTRet>0.00</vICMSSTRet></ICMS60>"},
      {"60 with rule 938 only in homologation", dfe::cst60, 4.00, 35, TConsumidorFinal::cfNao,
       TForcarGeracaoTag::fgtSomenteHomologacao, TForcarGeracaoTag::fgtNunca, [](TICMS&) {}, head60 + "</ICMS60>"},
      {"60 with rule 906 and no final consumer", dfe::cst60, 4.00, 35, TConsumidorFinal::cfNao,
       TForcarGeracaoTag::fgtNunca, TForcarGeracaoTag::fgtSempre, [](TICMS&) {}, head60 + "</ICMS60>"},
      {"60 with rule 906 for a final consumer", dfe::cst60, 4.00, 35, TConsumidorFinal::cfConsumidorFinal,
       TForcarGeracaoTag::fgtNunca, TForcarGeracaoTag::fgtSempre, [](TICMS&) {},
       head60 + "<pRedBCEfet>0.0000</pRedBCEfet><vBCEfet>0.00</vBCEfet><pICMSEfet>0.0000</pICMSEfet>"
                "<vICMSEfet>0.00</vICMSEfet></ICMS60>"},
      {"51 with zeros in a state that asks for them", dfe::cst51, 4.00, 35, TConsumidorFinal::cfNao,
       TForcarGeracaoTag::fgtNunca, TForcarGeracaoTag::fgtNunca,
       [](TICMS& c) { c.modBC = TDeterminacaoBaseIcms::dbiNenhum; },
       "<ICMS51><orig>0</orig><CST>51</CST><pRedBC>0.0000</pRedBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
       "<vICMSOp>0.00</vICMSOp><pDif>0.0000</pDif><vICMSDif>0.00</vICMSDif><vICMS>0.00</vICMS></ICMS51>"},
      {"51 with zeros elsewhere", dfe::cst51, 4.00, 31, TConsumidorFinal::cfNao, TForcarGeracaoTag::fgtNunca,
       TForcarGeracaoTag::fgtNunca, [](TICMS& c) { c.modBC = TDeterminacaoBaseIcms::dbiNenhum; },
       "<ICMS51><orig>0</orig><CST>51</CST></ICMS51>"},
      {"00 with only the fund value", dfe::cst00, 4.00, 35, TConsumidorFinal::cfNao, TForcarGeracaoTag::fgtNunca,
       TForcarGeracaoTag::fgtNunca,
       [](TICMS& c) {
         c.modBC = TDeterminacaoBaseIcms::dbiValorOperacao;
         c.vBC = 100;
         c.pICMS = 18;
         c.vICMS = 18;
         // The fund value alone brings in the pair: the rate that was not set is written as
         // 0.0000, and no vBCFCP appears.
         c.vFCP = 1;
       },
       "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS>"
       "<vICMS>18.00</vICMS><pFCP>0.0000</pFCP><vFCP>1.00</vFCP></ICMS00>"},
      {"retained 60 before layout 4.00", dfe::cstRep60, 3.10, 35, TConsumidorFinal::cfNao,
       TForcarGeracaoTag::fgtNunca, TForcarGeracaoTag::fgtNunca, [](TICMS& c) { c.vBCSTRet = 10; },
       head60 + "<vBCSTRet>10.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet><vBCSTDest>0.00</vBCSTDest>"
                "<vICMSSTDest>0.00</vICMSSTDest></ICMS60>"},
      {"53 with a rate other than 100", dfe::cst53, 4.00, 35, TConsumidorFinal::cfNao, TForcarGeracaoTag::fgtNunca,
       TForcarGeracaoTag::fgtNunca,
       [](TICMS& c) {
         c.qBCMono = 10;
         // Keeps its four decimals, unlike a rate of exactly 100, which the first test expects as
         // 100.00 in this group.
         c.pDif = 33.3333;
       },
       "<ICMS53><orig>0</orig><CST>53</CST><qBCMono>10.0000</qBCMono><pDif>33.3333</pDif></ICMS53>"},
      {"40 before layout 3.10 with a value", dfe::cst40, 3.00, 35, TConsumidorFinal::cfNao,
       TForcarGeracaoTag::fgtNunca, TForcarGeracaoTag::fgtNunca,
       [](TICMS& c) {
         c.vICMS = 5;
         c.motDesICMS = TMotivoDesoneracaoICMS::mdiSuframa;
       },
       "<ICMS40><orig>0</orig><CST>40</CST><vICMS>5.00</vICMS><motDesICMS>7</motDesICMS></ICMS40>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TNFe nfe;
    test::FillNFe(nfe);
    nfe.infNFe.Versao = c.versao;
    nfe.Ide.cUF = c.cUF;
    nfe.Ide.indFinal = c.indFinal;
    auto& icms = nfe.Det[0].Imposto.ICMS;
    // No modBC is given here, unlike in the first test, so a row that depends on it sets its own.
    // dbiNenhum in the cst51 rows keeps the modBC tag out.
    icms = TICMS();
    icms.orig = dfe::oeNacional;
    icms.CST = c.cst;
    c.fill(icms);
    // Capturing the row by reference is fine because Write calls the function before it returns.
    auto w = Write(nfe, [&](TNFeXmlWriter& x) {
      x.Opcoes().ForcarGerarTagRejeicao938 = c.r938;
      x.Opcoes().ForcarGerarTagRejeicao906 = c.r906;
    });
    std::string det = ItemXml(w.xml, 1);
    // Closing the expected text between the ICMS tags makes an extra, missing or moved tag fail
    // the row.
    EXPECT_NE(det.find("<ICMS>" + c.expected + "</ICMS>"), std::string::npos) << det;
  }

  // A single-phase situation keeps its group under the Simples Nacional; an
  // empty situation there gives ICMSSN with an empty CSOSN and an alert.
  TNFe sn;
  test::FillNFe(sn);
  sn.Emit.CRT = TCRT::crtSimplesNacional;
  sn.Det[0].Imposto.ICMS = TICMS();
  sn.Det[0].Imposto.ICMS.CST = dfe::cst02;
  EXPECT_NE(ItemXml(Write(sn).xml, 1).find("<ICMS><ICMS02>"), std::string::npos);
  // Both codes are emptied, since a CST left at cst02 would still choose the single-phase group.
  sn.Det[0].Imposto.ICMS.CST = dfe::cstVazio;
  sn.Det[0].Imposto.ICMS.CSOSN = dfe::csosnVazio;
  auto empty = Write(sn);
  EXPECT_NE(ItemXml(empty.xml, 1).find("<ICMSSN><orig>0</orig><CSOSN></CSOSN></ICMSSN>"), std::string::npos)
      << ItemXml(empty.xml, 1);
  bool alert = false;
  for (const auto& a : empty.alerts) alert = alert || a.find("CSOSN") != std::string::npos;
  EXPECT_TRUE(alert);
}

// The item observations: only the filled ones are written, and the name of
// a field is limited to 20 characters, not bytes.
TEST(NFeTaxGroups, ItemObservationsCountCharactersOfTheFieldName) {
  struct Case {
    // The second name has 24 characters, over the limit of 20. The third is well within it but
    // holds nothing except spaces, and that raises the alert too.
    std::string xCampo;
    bool alert;
  } cases[] = {
      {"Autorização Especial", false},  // 20 characters, 22 bytes
      {"Identificação do Campo 1", true},
      {"   ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xCampo);
    TNFe nfe;
    test::FillNFe(nfe);
    nfe.Det[0].obsFisco.xCampo = c.xCampo;
    nfe.Det[0].obsFisco.xTexto = "Texto";
    auto w = Write(nfe);
    std::string det = ItemXml(w.xml, 1);
    // The name is written exactly as given, accents and spaces included, even in the rows with an
    // alert: the writer reports the problem and doesn't cut the text. Matching the whole obsItem
    // shows that no other observation is written beside this one.
    EXPECT_NE(det.find("<obsItem><obsFisco xCampo=\"" + c.xCampo + "\"><xTexto>Texto</xTexto></obsFisco></obsItem>"),
              std::string::npos)
        << det;
    bool found = false;
    // The alert is recognised by the code VA06 in its text, so the wording around it can change
    // without breaking the test.
    for (const auto& a : w.alerts) found = found || a.find("VA06") != std::string::npos;
    EXPECT_EQ(found, c.alert);
  }
}

}  // namespace
}  // namespace quinvo::nfe
