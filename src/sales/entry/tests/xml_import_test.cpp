/*
 * Checks the import of sale items from NF-e XML at two levels. The plain tests run the code
 * conversions alone, then feed the generated NFe() text through Itens, which loads it with the
 * NF-e component and reads the items back. The wizard tests click the import on a TVendas1Form1
 * while scripted dialogs answer for the user, then look at the SQLite work tables and at a counter
 * of recalculations. The wizard fixture starts with three sales lines, so line numbers and
 * "nothing changed" checks are relative to those three.
 */
#include "sales/entry/data/xml_import_rows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/data/md.h"
#include "fiscal_module/forms/md_comum.h"
#include "nfe/component/fisc_nfe.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "platform/base/exception.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/common/sql_rows.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/entry/forms/vendas1_form.h"
#include "sales/entry/forms/vendas_seleciona_cli_form.h"
#include "sales/entry/testing/entry_fixture.h"

namespace quinvo::sales::entry {
namespace {

namespace fs = std::filesystem;

// The expected code is origin followed by CST for CRT 3, and origin followed by CSOSN for CRT 1
// and 2. The empty results cover the ways to miss: an origin above 2, a code outside the accepted
// list (45, 61, 902) and CRT 4, which has no rule.
TEST(XmlImportCodes, SituationCodeByRegimeOriginAndCode) {
  struct Caso {
    const char *crt, *orig, *cst, *csosn, *codigo;
  } casos[] = {
      {"3", "1", "10", "", "110"},    {"3", "0", "00", "", "000"},   {"3", "2", "90", "", "290"},
      {"3", "3", "10", "", ""},       {"3", "0", "45", "", ""},      {"3", "0", "61", "", ""},
      {"1", "0", "", "500", "0500"},  {"2", "2", "", "101", "2101"}, {"1", "0", "", "900", "0900"},
      {"1", "8", "", "500", ""},      {"1", "0", "", "902", ""},     {"4", "0", "", "500", ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(CodSitTribImportado(c.crt, c.orig, c.cst, c.csosn), c.codigo) << c.crt << c.orig << c.cst << c.csosn;
  EXPECT_EQ(CFOPComPonto("6108"), "6.108");
  // Text that is not four digits comes back as it is, with no point put in.
  EXPECT_EQ(CFOPComPonto("61"), "61");
  // Leading zeros go, but an all-zero code must keep one digit: "000" gives "0", not an empty
  // text.
  for (const auto& [cst, numero] : {std::pair{"000", "0"}, {"010", "10"}, {"011", "11"}, {"620", "620"}})
    EXPECT_EQ(CSTComoNumero(cst), numero);
}

// A small NF-e: item 1 of origin 1 and CST 10 with an import declaration
// and IBS/CBS (CST 620, government purchase), item 2 of origin 3 with CST
// 40 and IBS/CBS 000 without government values.
std::string NFe(const char* crt = "3", int nnf = 123) {
  // The text is joined from raw pieces so that only the number and the CRT vary. A number of 0
  // makes LerItensXML skip the document. Changing the CRT leaves the ICMS groups as they are, so a
  // test that needs a CSOSN must swap the group itself.
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00"><NFe xmlns="http://www.portalfiscal.inf.br/nfe">
<infNFe Id="NFe35240211222333000181550010000001231000001230" versao="4.00">
<ide><cUF>35</cUF><cNF>00000123</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>)") +
         std::to_string(nnf) + R"(</nNF>
<dhEmi>2024-02-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF><idDest>2</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp>
<tpEmis>1</tpEmis><cDV>0</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>1</indPres>
<procEmi>0</procEmi><verProc>1</verProc></ide>
<emit><CNPJ>11222333000181</CNPJ><xNome>FORNECEDOR</xNome><enderEmit><xLgr>RUA</xLgr><nro>1</nro>
<xBairro>B</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP></enderEmit>
<IE>111111111111</IE><CRT>)" + crt + R"(</CRT></emit>
<det nItem="1"><prod><cProd>pf-10</cProd><cEAN>SEM GTIN</cEAN><xProd>parafuso ação</xProd><NCM>73181500</NCM>
<CEST>1000100</CEST><EXTIPI>01</EXTIPI><CFOP>6108</CFOP><uCom>un</uCom><qCom>2.0000</qCom><vUnCom>10.0000000000</vUnCom>
<vProd>20.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>2.0000</qTrib>
<vUnTrib>10.0000000000</vUnTrib><indTot>1</indTot>
<DI><nDI>2401234567</nDI><dDI>2024-01-20</dDI><xLocDesemb>SANTOS</xLocDesemb><UFDesemb>SP</UFDesemb>
<dDesemb>2024-01-22</dDesemb><tpViaTransp>1</tpViaTransp><vAFRMM>1.00</vAFRMM><tpIntermedio>1</tpIntermedio>
<cExportador>EXP1</cExportador><adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic><cFabricante>F1</cFabricante></adi></DI>
</prod><imposto>
<ICMS><ICMS10><orig>1</orig><CST>10</CST><modBC>3</modBC><vBC>20.00</vBC><pICMS>18.00</pICMS><vICMS>3.60</vICMS>
<modBCST>4</modBCST><vBCST>30.00</vBCST><pICMSST>18.00</pICMSST><vICMSST>1.80</vICMSST></ICMS10></ICMS>
<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>20.00</vBC><pIPI>5.00</pIPI><vIPI>1.00</vIPI></IPITrib></IPI>
<II><vBC>20.00</vBC><vDespAdu>0.00</vDespAdu><vII>2.50</vII><vIOF>0.00</vIOF></II>
<PIS><PISAliq><CST>01</CST><vBC>20.00</vBC><pPIS>1.65</pPIS><vPIS>0.33</vPIS></PISAliq></PIS>
<COFINS><COFINSAliq><CST>01</CST><vBC>20.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>1.52</vCOFINS></COFINSAliq></COFINS>
<IBSCBS><CST>620</CST><cClassTrib>620001</cClassTrib><gIBSCBS><vBC>20.00</vBC>
<gIBSUF><pIBSUF>0.1000</pIBSUF><vIBSUF>0.02</vIBSUF></gIBSUF><gIBSMun><pIBSMun>0.0000</pIBSMun><vIBSMun>0.00</vIBSMun></gIBSMun>
<vIBS>0.02</vIBS><gCBS><pCBS>0.9000</pCBS><vCBS>0.18</vCBS></gCBS>
<gTribCompraGov><pAliqIBSUF>0.1000</pAliqIBSUF><vTribIBSUF>0.02</vTribIBSUF><pAliqIBSMun>0.0000</pAliqIBSMun>
<vTribIBSMun>0.00</vTribIBSMun><pAliqCBS>0.9000</pAliqCBS><vTribCBS>0.18</vTribCBS></gTribCompraGov>
</gIBSCBS></IBSCBS>
</imposto></det>
<det nItem="2"><prod><cProd>AR-1</cProd><cEAN>SEM GTIN</cEAN><xProd>ARRUELA</xProd><NCM>73182200</NCM><CFOP>6102</CFOP>
<uCom>CX</uCom><qCom>1.0000</qCom><vUnCom>5.0000000000</vUnCom><vProd>5.00</vProd><cEANTrib>SEM GTIN</cEANTrib>
<uTrib>CX</uTrib><qTrib>1.0000</qTrib><vUnTrib>5.0000000000</vUnTrib><indTot>1</indTot></prod><imposto>
<ICMS><ICMS40><orig>3</orig><CST>40</CST></ICMS40></ICMS>
<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS>
<IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib><gIBSCBS><vBC>5.00</vBC>
<gIBSUF><pIBSUF>0.1000</pIBSUF><vIBSUF>0.01</vIBSUF></gIBSUF><gIBSMun><pIBSMun>0.0000</pIBSMun><vIBSMun>0.00</vIBSMun></gIBSMun>
<vIBS>0.01</vIBS><gCBS><pCBS>0.9000</pCBS><vCBS>0.05</vCBS></gCBS></gIBSCBS></IBSCBS>
</imposto></det>
<total><ICMSTot><vBC>20.00</vBC><vICMS>3.60</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP><vBCST>30.00</vBCST>
<vST>1.80</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>25.00</vProd><vFrete>0.00</vFrete>
<vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>2.50</vII><vIPI>1.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.33</vPIS>
<vCOFINS>1.52</vCOFINS><vOutro>0.00</vOutro><vNF>27.80</vNF></ICMSTot></total>
<transp><modFrete>9</modFrete></transp><pag><detPag><tPag>90</tPag><vPag>0.00</vPag></detPag></pag>
</infNFe></NFe></nfeProc>)";
}

// The items of a file as the NF-e component loads it.
std::vector<ItemImportado> Itens(const std::string& xml, const OpcoesImportacaoXML& o) {
  nfe::TFiscNFe componente;
  componente.NotasFiscais().LoadFromString(xml, false);
  // The component dies on return; the items survive because LerItensXML hands back its own
  // records, not references into the loaded document.
  return LerItensXML(componente.NotasFiscais(), o);
}

TEST(XmlImport, ItemsOfANormalRegimeImportSale) {
  OpcoesImportacaoXML o;
  o.importacao = true;
  // Differs from the document's dhEmi (2024-02-10) on purpose of the check below: DataEmissao must
  // come from this option and not from the file.
  o.hoje = Date{2024, 2, 15};
  const auto itens = Itens(NFe(), o);
  ASSERT_EQ(itens.size(), 2u);
  const auto& a = itens[0].item;
  EXPECT_EQ(a.CodGrupo, "LANCLIVRE");
  EXPECT_EQ(a.CodProduto, "PF-10");
  // The file has "parafuso ação"; the two-byte letters ç and ã must be raised as well as the ASCII
  // ones.
  EXPECT_EQ(a.Descricao, "PARAFUSO AÇÃO");
  EXPECT_EQ(a.Unidade, "UN");
  // Origin 1 and CST 10 under CRT 3 give "1" + "10".
  EXPECT_EQ(a.CodSitTrib, "110");
  EXPECT_EQ(a.CFOP, "6.108");
  EXPECT_EQ(a.CEST, "1000100");
  EXPECT_DOUBLE_EQ(a.Quantidade, 2);
  EXPECT_DOUBLE_EQ(a.ValorUnitItem, 10);
  EXPECT_DOUBLE_EQ(a.ValorTotalItem, 20);
  EXPECT_DOUBLE_EQ(a.AliquotaIPIVenda, 5);
  EXPECT_DOUBLE_EQ(a.ValorIPIVenda, 1);
  EXPECT_DOUBLE_EQ(a.AliquotaICMSVenda, 18);
  EXPECT_DOUBLE_EQ(a.ValorICMSVenda, 3.6);
  EXPECT_EQ(a.DataEmissao, (Date{2024, 2, 15}));
  // The customs data of the item's first declaration.
  EXPECT_EQ(a.NumDoc_Imp, "2401234567");
  // The clearance date dDesemb, not the declaration date dDI, which is 2024-01-20.
  EXPECT_EQ(a.DataDesemb_Imp, (Date{2024, 1, 22}));
  EXPECT_EQ(a.ViaTransporte_Imp, "1");
  EXPECT_EQ(a.FormaImportacao_Imp, "1");
  EXPECT_EQ(a.CodExportador_Imp, "EXP1");
  EXPECT_EQ(a.EXTIPI_Imp, "01");
  EXPECT_DOUBLE_EQ(a.ValorII_Imp, 2.5);
  // PIS and COFINS are copied only for an import sale, so this also depends on the importacao
  // option.
  EXPECT_DOUBLE_EQ(a.AliquotaCofins_Imp, 7.6);
  ASSERT_TRUE(itens[0].ibscbs);
  EXPECT_EQ(itens[0].ibscbs->CST, "620");
  // Set because the group carries values above zero (0.02 for the state IBS and 0.18 for CBS); the
  // zero municipal value does not prevent it.
  EXPECT_TRUE(itens[0].ibscbs->compra_gov);
  // Origin 3: no situation code; IBS/CBS 000 as "0", no government purchase.
  EXPECT_EQ(itens[1].item.CodSitTrib, "");
  ASSERT_TRUE(itens[1].ibscbs);
  EXPECT_EQ(itens[1].ibscbs->CST, "0");
  EXPECT_FALSE(itens[1].ibscbs->compra_gov);

  // Not an import sale: no customs data even though the document has it.
  const auto nacional = Itens(NFe(), {});
  EXPECT_EQ(nacional[0].item.NumDoc_Imp, "");
  EXPECT_DOUBLE_EQ(nacional[0].item.ValorII_Imp, 0);
  // The JX edition: the CST 40 item keeps its CFOP digits and gets "400".
  OpcoesImportacaoXML jx;
  jx.edicao_jx = true;
  const auto edicao = Itens(NFe(), jx);
  // Origin 3 alone would give no situation code, as seen above; the edition's rule looks at CST 40
  // only and overrides that.
  EXPECT_EQ(edicao[1].item.CodSitTrib, "400");
  EXPECT_EQ(edicao[1].item.CFOP, "6102");
  // Item 1 has CST 10, so the edition's rule leaves it alone and its CFOP keeps the point.
  EXPECT_EQ(edicao[0].item.CFOP, "6.108");
}

TEST(XmlImport, RegimesAndRefusals) {
  std::string sn = NFe("1");
  const std::string csosn = "<ICMS><ICMSSN500><orig>0</orig><CSOSN>500</CSOSN></ICMSSN500></ICMS>";
  // The 16 is the length of "</ICMS10></ICMS>": the cut runs from the start of item 1's ICMS group
  // to the end of its closing tags. Item 2's ICMS40 group is untouched, which is why only item 0
  // is checked.
  sn.replace(sn.find("<ICMS><ICMS10>"), sn.find("</ICMS10></ICMS>") + 16 - sn.find("<ICMS><ICMS10>"), csosn);
  EXPECT_EQ(Itens(sn, {})[0].item.CodSitTrib, "0500");
  std::string mei = NFe("4");
  mei.replace(mei.find("<ICMS><ICMS10>"), mei.find("</ICMS10></ICMS>") + 16 - mei.find("<ICMS><ICMS10>"), csosn);
  // The same valid CSOSN 500 that gave "0500" for CRT 1 gives nothing for CRT 4, so the regime
  // decides here and not the code.
  EXPECT_EQ(Itens(mei, {})[0].item.CodSitTrib, "");
  EXPECT_TRUE(Itens(NFe("3", 0), {}).empty());  // no number: no items
  // A file of several documents: the items of each numbered one, in order.
  const auto lote = Itens(NFe() + NFe("3", 0) + NFe("1"), {});
  // Two items from the first document, none from the one numbered 0, two from the third. Index 2
  // is therefore the first item of the third document.
  ASSERT_EQ(lote.size(), 4u);
  EXPECT_EQ(lote[0].item.CodSitTrib, "110");
  EXPECT_EQ(lote[2].item.CodProduto, "PF-10");
  EXPECT_EQ(lote[2].item.CodSitTrib, "");  // a Simples issuer's CST item: no rule
  // No NF-e in the text: nothing loaded, no item.
  EXPECT_TRUE(Itens("<html>not an invoice", {}).empty());
}

// Runs the import through the real form. SetUp leaves three sales lines numbered 1 to 3 and a
// lookup row for CST 620, and replaces the recalculation with a counter. The base fixture is set
// up first and torn down last, so the form lives entirely inside it.
class XmlImportWizard : public testing::VendasTrabalhoTest {
 protected:
  void SetUp() override {
    VendasTrabalhoTest::SetUp();
    vendas::VendaAtual = {};
    Exec("INSERT INTO TabelaCSTIBSCBS (ID, CSTIBSCBS) VALUES (7, '620')");
    f_ = new TVendas1Form1(nullptr);
    f_->Show();
    recalculos_ = 0;
    // Installed after Show and after the counter is zeroed, so only recalculations from the test's
    // own actions are counted.
    vendas::Slots().RecalcularValoresItem = [this](TObject*) { ++recalculos_; };
    for (int n = 1; n <= 3; ++n)
      vendas::AcrescentarItemTMP(*sqlite_->TbVendasItensTMP,
                                 vendas::ItemVendaTMP{.NumeroLanc = n, .CodGrupo = "G", .CodProduto = "P" + std::to_string(n)});
  }
  void TearDown() override {
    // The slot's lambda holds this fixture's address. It must be cleared here, or a later call
    // through the slot would reach a destroyed object.
    vendas::Slots().RecalcularValoresItem = nullptr;
    // The form was created without an owner, so the fixture has to delete it.
    delete f_;
    ::unsetenv("QUINVO_CFG_BLOQUEARCOPIAITENS");
    VendasTrabalhoTest::TearDown();
  }
  fs::path Fixture(const std::string& nome, const std::string& xml) {
    const fs::path dir = Saida() / "xml-import";
    fs::create_directories(dir);
    const fs::path p = dir / (nome + ".xml");
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before its path is returned. Binary mode keeps the bytes as given, and a file left by
    // an earlier run is overwritten.
    std::ofstream(p, std::ios::binary) << xml;
    return p;
  }
  // Gives the first column of the first row as text. A missing row gives "<no row>", so a check
  // against "" cannot pass merely because the row is absent.
  std::string Local(const std::string& sql) {
    auto r = registries::sql::First(*MD_SQLite->FDConnection1, sql);
    return r ? registries::sql::Text((*r)[0]) : "<no row>";
  }
  ui::testing::ScriptedDialogs dialogs_;
  TVendas1Form1* f_ = nullptr;
  int recalculos_ = 0;
};

TEST_F(XmlImportWizard, ItemsFollowTheSalesLinesWithTheirTaxReformRows) {
  const fs::path xml = Fixture("importacao-regime-normal", NFe());
  // The choice must precede the import: the customs fields are copied only for an import sale, and
  // NumDoc_Imp is checked below.
  ui::testing::Click(f_->PaginaCliente->RadioButton7);  // "Importação"
  // The answer is queued before the click, since the handler asks for the file while it runs;
  // ExpectAllUsed then proves that it did ask.
  dialogs_.OpenFile(xml.string());
  ui::Dispatch([&] { f_->ImportarItensdoXML1Click(nullptr); });
  dialogs_.ExpectAllUsed();
  EXPECT_EQ(recalculos_, 1);
  EXPECT_EQ(OrigemChamada, "VLP");
  const auto itens = vendas::LerItensTMP(*MD_SQLite->FDConnection1);
  // The three lines of SetUp plus the two items of the document. The imported ones go on from the
  // highest number, as 4 and 5.
  ASSERT_EQ(itens.size(), 5u);
  EXPECT_EQ(itens[3].NumeroLanc, 4);
  EXPECT_EQ(itens[3].CodProduto, "PF-10");
  EXPECT_EQ(itens[3].NumDoc_Imp, "2401234567");
  EXPECT_EQ(itens[4].NumeroLanc, 5);
  EXPECT_EQ(Local("SELECT count(*) FROM VendasItensIBSCBS"), "2");
  EXPECT_EQ(Local("SELECT CST FROM VendasItensIBSCBS WHERE NumeroLanc = 4"), "620");
  // The ID comes from the TabelaCSTIBSCBS row that SetUp inserted for CST 620.
  EXPECT_EQ(Local("SELECT ID_CST FROM VendasItensIBSCBS WHERE NumeroLanc = 4"), "7");
  // Item 2 carries CST "0", for which SetUp adds no lookup row, so its line is stored without an
  // ID. The coalesce makes a null ID read as an empty text.
  EXPECT_EQ(Local("SELECT coalesce(ID_CST, '') FROM VendasItensIBSCBS WHERE NumeroLanc = 5"), "");
  EXPECT_EQ(Local("SELECT CodGrupo FROM VendasItensIBSCBS WHERE NumeroLanc = 5"), "LANCLIVRE");
  // Both items have IBS/CBS, but only item 1 has government purchase values, so the detail tables
  // need not have a row for each line.
  EXPECT_EQ(Local("SELECT count(*) FROM VendasItensCompraGov"), "1");
  EXPECT_EQ(Local("SELECT count(*) FROM VendasItensCredPresIBS"), "0");
  // The work tables as the import left them.
  sqlite_->TbVendasItensTMP->Close();
  const fs::path db3 = Saida() / "xml-import" / "importacao-regime-normal.db3";
  // VACUUM INTO fails when the target file already exists with content, as it would on a second
  // run.
  fs::remove(db3);
  MD_SQLite->FDConnection1->ExecuteDirect("VACUUM INTO '" + db3.string() + "'");
  sqlite_->TbVendasItensTMP->Open();
}

TEST_F(XmlImportWizard, CancelledBlockedOrBrokenFilesChangeNothing) {
  dialogs_.OpenFileCancel();
  // Cancelling the dialog must end the import before the recalculation, unlike the cut file
  // further down, which gives no line either but does count.
  ui::Dispatch([&] { f_->ImportarItensdoXML1Click(nullptr); });
  EXPECT_EQ(recalculos_, 0);
  // A company that blocks the copy of items refuses the import.
  Exec("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial, BloquearCopiaItens) VALUES (7, 'ALFA', 'Sim')");
  EmpresaEmUso(7);
  // No file is scripted for this click: the company's flag must stop the import with a message,
  // not a file choice.
  ui::Dispatch([&] { f_->ImportarItensdoXML1Click(nullptr); });
  EXPECT_EQ(dialogs_.LastText(), "Acesso não permitido!");
  Exec("UPDATE CadEmpresas SET BloquearCopiaItens = 'Não' WHERE CodEmpresa = 7");
  // The company is selected again after the UPDATE, so the steps below run with the copy of items
  // allowed.
  EmpresaEmUso(7);
  std::string quebrado = NFe();
  // Half the text loses at least the closing tags of infNFe, NFe and nfeProc.
  quebrado.resize(quebrado.size() / 2);
  // A cut file holds no whole document for the component: no line, and the
  // recalculation runs as after any file.
  // The detail tables end closed also when the file gave no item.
  MD_SQLite->QyVendasItensIBSCBS->Open();
  dialogs_.OpenFile(Fixture("quebrado", quebrado).string());
  ui::Dispatch([&] { f_->ImportarItensdoXML1Click(nullptr); });
  EXPECT_EQ(vendas::LerItensTMP(*MD_SQLite->FDConnection1).size(), 3u);
  // The counter is cumulative over the test. It becomes 1 here and must stay at 1 through the
  // failing files below, which shows that those end before the recalculation.
  EXPECT_EQ(recalculos_, 1);
  EXPECT_FALSE(MD_SQLite->QyVendasItensIBSCBS->Active());
  // A file gone before it is read ends with the component's own error.
  const fs::path sumido = Saida() / "xml-import" / "sumido-nfe.xml";
  fs::remove(sumido);
  std::string erro_componente;
  try {
    // Loading the same missing path directly yields the component's message, so the wizard's text
    // can be compared without fixing its wording in the test.
    CriaMD_Comum(nullptr)->FiscNFe1->NotasFiscais().LoadFromFile(sumido.string(), false);
  } catch (const std::exception& e) {
    erro_componente = e.what();
  }
  // An empty message would be found in any text and make the comparison below pass for nothing,
  // hence a hard stop here.
  ASSERT_FALSE(erro_componente.empty());
  dialogs_.OpenFile(sumido.string());
  ui::Dispatch([&] { f_->ImportarItensdoXML1Click(nullptr); });
  EXPECT_EQ(dialogs_.Log().back().kind, "error");
  EXPECT_NE(dialogs_.LastText().find(erro_componente), std::string::npos) << dialogs_.LastText();
  EXPECT_EQ(vendas::LerItensTMP(*MD_SQLite->FDConnection1).size(), 3u);
  EXPECT_EQ(recalculos_, 1);
  // A file the component refuses ends with its error, before any line.
  std::string doctype = NFe();
  // Placed between the XML declaration and the root element, where a document type belongs, so the
  // file differs from the good one only by the DOCTYPE.
  doctype.insert(doctype.find("<nfeProc"), "<!DOCTYPE nfeProc [<!ENTITY x \"y\">]>");
  dialogs_.OpenFile(Fixture("doctype", doctype).string());
  ui::Dispatch([&] { f_->ImportarItensdoXML1Click(nullptr); });
  EXPECT_EQ(dialogs_.Log().back().kind, "error");
  EXPECT_EQ(vendas::LerItensTMP(*MD_SQLite->FDConnection1).size(), 3u);
  EXPECT_EQ(recalculos_, 1);
  // A file over the size an NF-e file can have is refused before it is read.
  dialogs_.OpenFile(Fixture("grande", std::string(kLimiteXMLItens + 1, ' ')).string());
  // The file is one byte over kLimiteXMLItens and holds only blanks, so the message below can only
  // come from its size, not from its content.
  ui::Dispatch([&] { f_->ImportarItensdoXML1Click(nullptr); });
  EXPECT_EQ(dialogs_.LastText(), "O arquivo XML é maior que o permitido (8 MB).");
  EXPECT_EQ(recalculos_, 1);
}

}  // namespace
}  // namespace quinvo::sales::entry
