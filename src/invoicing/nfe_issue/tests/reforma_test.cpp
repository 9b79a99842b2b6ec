// The tax-reform build: the IBS, CBS and IS groups of the items, their
// sums in the totals, and the differences of its item loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/tabledata/testing/test_database.h"
#include "invoicing/nfe_issue/data/venda_do_assistente.h"
#include "invoicing/nfe_issue/gerar_nfe.h"
#include "invoicing/nfe_issue/testing/venda_fixture.h"
#include "nfe/component/fisc_nfe.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"

namespace quinvo::invoicing {
namespace {

using test::Empresa;
using test::Item;

// gtest builds a new fixture for each TEST_F, so tests share neither the component nor the folder.
// Within one test, comp is kept across repeated builds. The members are destroyed after TearDown,
// so the root is reset while raiz still exists.
struct Reforma : ::testing::Test {
  db::testing::TempFolder raiz{"quinvo-reforma-nfe"};
  nfe::TFiscNFe comp;
  void SetUp() override {
    // The root must be set first, so that whatever the next call looks up through paths falls
    // under the temporary folder.
    paths::SetRoot(raiz.Path());
    test::PreparaCertificado(comp);
  }
  void TearDown() override { paths::ResetRoot(); }
  // A one-item sale of 100.00 with freight 10, discount 5, ICMS 12 % and
  // PIS/COFINS 1.65/7.60 % on 100 (ICMS kept in their base); no certificate.
  static VendaNFe Uma() {
    Empresa e;
    // The expected bases below depend on this. Were the 12.00 of ICMS taken out of the PIS/COFINS
    // base, the two would be worked on 88 and give about 1.45 and 6.69, and the 83.75 of the first
    // test would no longer hold.
    e.Campo(101, "Não");
    VendaNFe v = test::Venda(e);
    v.Finalidade = "2-PRÉ NFE";  // no certificate needed
    v.Itens = {Item(1, 1, 100)};
    v.Itens[0].AliquotaICMSVenda = 12;
    v.Itens[0].AliquotaDescVenda = 0;
    v.TipoCalculo = VendaNFe::Calculo::Industrializacao;
    // The note's amounts are text with a decimal comma, while the item's rates and values are
    // numbers.
    v.ValorFrete = "10,00";
    v.Descontos = "5,00";
    v.ValorTotalProdutos = "100,00";
    v.MaiorValorItemNFe = 100;
    IBSCBSItemNFe w;
    // CST 000 together with class 000001 is full taxation, where base and values are computed from
    // the rates. A test that wants the amounts stored in the row must change one of the two or the
    // purpose of the note.
    w.CST = "000";
    w.cClassTrib = "000001";
    w.gIBSUF_pIBSUF = 0.1;
    w.gCBS_pCBS = 0.9;
    w.gIBSUF_vIBSUF = 99;  // ignored in full taxation
    v.Itens[0].IBSCBS = w;
    return v;
  }
  // Refers to the first note of the component, so it has to be read after Gera. Tests that build
  // more than once rely on each build leaving its note at index 0.
  nfe::TNFe& Doc() { return comp.NotasFiscais().Items(0).NFe(); }
  // ASSERT_TRUE compiles only in a function returning void, so this hands nothing back and the
  // tests read the outcome through Doc. The build's own message is printed when it fails.
  void Gera(VendaNFe& v) {
    auto r = GerarXMLNFeRT(v, comp);
    ASSERT_TRUE(r.Gerada) << r.Mensagem;
  }
};

TEST_F(Reforma, FullTaxationComputesBaseAndValues) {
  VendaNFe v = Uma();
  Gera(v);
  const auto& ib = Doc().Det[0].Imposto.IBSCBS;
  // The item's PIS/COFINS: the ICMS stays in their base (field 101 "Não") and
  // the discount share of 5.00 is no item discount, so 1.65 and 7.60 on 100.
  EXPECT_EQ(ib.CST, dfe::cst000);
  // 100 + freight 10 - discount 5 - ICMS 12 - PIS 1.65 - COFINS 7.60 = 83.75.
  EXPECT_NEAR(ib.gIBSCBS.vBC, 83.75, 1e-9);
  // 0.1 % of 83.75 is 0.08375, rounded to 0.08. The 99 stored in the row must not show up here.
  EXPECT_NEAR(ib.gIBSCBS.gIBSUF.vIBSUF, 0.08, 1e-9);
  // 0.9 % of 83.75 is 0.75375, rounded to 0.75.
  EXPECT_NEAR(ib.gIBSCBS.gCBS.vCBS, 0.75, 1e-9);
  const auto& t = Doc().Total.IBSCBSTot;
  EXPECT_NEAR(t.vBCIBSCBS, 83.75, 1e-9);
  EXPECT_NEAR(t.gCBS.vCBS, 0.75, 1e-9);
  // The 200 comes from the sale that test::Venda prepares, since Uma changes the products' total
  // but not the note's: 200 + 0.08 + 0.75.
  EXPECT_NEAR(Doc().Total.vNFTot, 200.83, 1e-9);  // "Valor Total da NF" 200 + IBS + CBS
}

// Table of variations on the sale of Uma. Each case changes one aspect of the sale or its item,
// and the expected figures are best read against the unchanged result: base 83.75, IBS 0.08, CBS
// 0.75.
TEST_F(Reforma, ItemGroupCases) {
  struct Caso {
    const char* nome;
    // Receives the sale and its first item, before the build.
    std::function<void(VendaNFe&, ItemVendaNFe&)> muda;
    // Receives the built first item and the whole note, so a case can compare an item's group with
    // the totals.
    std::function<void(const nfe::TDetCollectionItem&, const nfe::TNFe&)> confere;
  };
  std::vector<Caso> casos = {
      {"sem linha", [](VendaNFe&, ItemVendaNFe& it) { it.IBSCBS.reset(); },
       [](const nfe::TDetCollectionItem& d, const nfe::TNFe&) {
         EXPECT_EQ(d.Imposto.IBSCBS.CST, dfe::cstNenhum);
       }},
      {"CST 200 com descrição, valores da tabela", [](VendaNFe&, ItemVendaNFe& it) {
         // The code is the part before the dash. As it is not 000, the base is the stored 100 and
         // not the computed 83.75.
         it.IBSCBS->CST = "200-ALÍQUOTA REDUZIDA";
         it.IBSCBS->gIBSCBS_vBC = 100;
         it.IBSCBS->gIBSUF_vIBSUF = 0.04;
         it.IBSCBS->gCBS_vCBS = 0.36;
       }, [](const nfe::TDetCollectionItem& d, const nfe::TNFe&) {
         EXPECT_EQ(d.Imposto.IBSCBS.CST, dfe::cst200);
         EXPECT_NEAR(d.Imposto.IBSCBS.gIBSCBS.vBC, 100, 1e-9);
         EXPECT_NEAR(d.Imposto.IBSCBS.gIBSCBS.gCBS.vCBS, 0.36, 1e-9);
       }},
      {"CST 515 convertido", [](VendaNFe&, ItemVendaNFe& it) { it.IBSCBS->CST = "515"; },
       [](const nfe::TDetCollectionItem& d, const nfe::TNFe&) { EXPECT_EQ(d.Imposto.IBSCBS.CST, dfe::cst515); }},
      // No adjustment group is built: an item of code 811 carries no group
      // (none with an empty competence) and adds nothing to the totals.
      {"CST 811 sem grupo", [](VendaNFe&, ItemVendaNFe& it) {
         it.IBSCBS->CST = "811";
         it.IBSCBS->gIBSCBS_vBC = 100;
         it.IBSCBS->gIBSUF_vIBSUF = 0.1;
         it.IBSCBS->gCBS_vCBS = 0.9;
       }, [](const nfe::TDetCollectionItem& d, const nfe::TNFe& n) {
         EXPECT_EQ(d.Imposto.IBSCBS.CST, dfe::cstNenhum);
         EXPECT_EQ(d.Imposto.IBSCBS.gIBSCBS.vBC, 0);
         EXPECT_EQ(n.Total.IBSCBSTot.vBCIBSCBS, 0);
         EXPECT_EQ(n.Total.IBSCBSTot.gIBS.vIBS, 0);
         EXPECT_EQ(n.Total.IBSCBSTot.gCBS.vCBS, 0);
       }},
      {"CSTReg 811 convertido", [](VendaNFe&, ItemVendaNFe& it) {
         // The same code is accepted as the regular-taxation code inside the group. So the empty
         // result of the case above comes from how an item's own CST of 811 is treated, not from a
         // code the conversion does not know.
         it.IBSCBS->CSTReg = "811";
       }, [](const nfe::TDetCollectionItem& d, const nfe::TNFe&) {
         EXPECT_EQ(d.Imposto.IBSCBS.gIBSCBS.gTribRegular.CSTReg, dfe::cst811);
       }},
      {"CST 999", [](VendaNFe&, ItemVendaNFe& it) { it.IBSCBS->CST = "999"; },
       [](const nfe::TDetCollectionItem& d, const nfe::TNFe&) {
         // An unknown code drops the whole group: the base stays 0 although the rates of Uma are
         // filled in.
         EXPECT_EQ(d.Imposto.IBSCBS.CST, dfe::cstNenhum);
         EXPECT_EQ(d.Imposto.IBSCBS.gIBSCBS.vBC, 0);
       }},
      {"sem alíquota de IBS UF", [](VendaNFe&, ItemVendaNFe& it) { it.IBSCBS->gIBSUF_pIBSUF = 0; },
       [](const nfe::TDetCollectionItem& d, const nfe::TNFe& n) {
         // A zero state rate leaves out the CBS as well, although its own rate is still 0.9, and
         // the item adds nothing to the total base.
         EXPECT_EQ(d.Imposto.IBSCBS.gIBSCBS.gCBS.pCBS, 0);
         EXPECT_EQ(n.Total.IBSCBSTot.vBCIBSCBS, 0);
       }},
      {"devolução usa a tabela", [](VendaNFe& v, ItemVendaNFe& it) {
         // The item keeps CST 000 and class 000001. The return purpose alone switches from
         // computing to the stored amounts, hence 50 and 0.05 instead of 83.75 and 0.08.
         v.Finalidade = "4-DEV. MERCADORIA";
         it.IBSCBS->gIBSCBS_vBC = 50;
         it.IBSCBS->gIBSUF_vIBSUF = 0.05;
       }, [](const nfe::TDetCollectionItem& d, const nfe::TNFe&) {
         EXPECT_NEAR(d.Imposto.IBSCBS.gIBSCBS.vBC, 50, 1e-9);
         EXPECT_NEAR(d.Imposto.IBSCBS.gIBSCBS.gIBSUF.vIBSUF, 0.05, 1e-9);
       }},
      {"crédito presumido", [](VendaNFe&, ItemVendaNFe& it) {
         // 0.02 % of 83.75 is 0.01675, which rounds to the 0.02 of the municipal share.
         it.IBSCBS->gIBSMun_pIBSMun = 0.02;
         CredPresItemNFe c;
         // A single digit before the dash is enough to be read as credit code 01.
         c.cCredPres = "1-AQUISIÇÃO";
         c.IBS_vCredPres = 0.03;
         it.CredPres = c;
       }, [](const nfe::TDetCollectionItem& d, const nfe::TNFe& n) {
         // 0.08 + 0.02 less the credit 0.03 on the item; the total keeps 0.10.
         EXPECT_NEAR(d.Imposto.IBSCBS.gIBSCBS.vIBS, 0.07, 1e-9);
         EXPECT_NEAR(n.Total.IBSCBSTot.gIBS.vIBS, 0.10, 1e-9);
         EXPECT_EQ(d.Imposto.IBSCBS.gCredPresOper.cCredPres, dfe::cp01);
       }},
      {"crédito de código inválido", [](VendaNFe&, ItemVendaNFe& it) {
         CredPresItemNFe c;
         c.cCredPres = "14";
         c.IBS_vCredPres = 0.03;
         it.CredPres = c;
       }, [](const nfe::TDetCollectionItem& d, const nfe::TNFe&) {
         // With a code that does not convert, the amount is dropped too: the 0.03 set above must
         // not reach the note without its code.
         EXPECT_EQ(d.Imposto.IBSCBS.gCredPresOper.cCredPres, dfe::cpNenhum);
         EXPECT_EQ(d.Imposto.IBSCBS.gCredPresOper.gIBSCredPres.vCredPres, 0);
       }},
      {"imposto seletivo", [](VendaNFe&, ItemVendaNFe& it) {
         ISItemNFe is;
         is.CSTIS = "000";
         is.cClassTribIS = "000001";
         is.vBCIS = 100;
         is.pIS = 2;
         is.vIS = 2;
         it.IS = is;
       }, [](const nfe::TDetCollectionItem& d, const nfe::TNFe& n) {
         EXPECT_NEAR(d.Imposto.ISel.vIS, 2, 1e-9);
         EXPECT_NEAR(n.Total.ISTot.vIS, 2, 1e-9);
         // The selective tax enters the base of IBS and CBS: 83.75 + 2 = 85.75.
         EXPECT_NEAR(d.Imposto.IBSCBS.gIBSCBS.vBC, 85.75, 1e-9);
       }},
      {"Simples dentro da modalidade D", [](VendaNFe& v, ItemVendaNFe& it) {
         v.CRT = 1;
         it.CodSitTrib = "0102";
         v.RegimeSNDentroCRT1 = true;
         v.RegimeIBSCBS = RegimeIBSCBSEmpresa{"D", "", 0.5, 1.5};
         it.IBSCBS->cAtivSN = "90";  // no schema set here declares it (see the documents' test)
       }, [](const nfe::TDetCollectionItem& d, const nfe::TNFe& n) {
         // Inside the Simples regime the regular group has no base, and the tax goes into the
         // Simples group with its own sum in the totals.
         EXPECT_EQ(d.Imposto.IBSCBS.gIBSCBS.vBC, 0);
         EXPECT_NEAR(d.Imposto.IBSCBS.gTribSN.gIBSSN.vIBSSN, 0.5, 1e-9);
         EXPECT_NEAR(d.Imposto.IBSCBS.gTribSN.gCBSSN.vCBSSN, 1.5, 1e-9);
         EXPECT_NEAR(n.Total.IBSCBSTot.gTribSN.vCBSSN, 1.5, 1e-9);
         EXPECT_EQ(d.Prod.cAtivSN, nfe::TcAtivSN::caNenhum);
       }},
      {"excesso: CBS zerada e só a parte CBS do Simples", [](VendaNFe& v, ItemVendaNFe&) {
         v.CRT = 2;
         v.RegimeSNDentroCRT2 = true;
         v.RegimeIBSCBS = RegimeIBSCBSEmpresa{"D", "", 0.5, 1.5};
       }, [](const nfe::TDetCollectionItem& d, const nfe::TNFe&) {
         // With CRT 2 the two groups share the work: IBS stays in the regular group at 0.08 with
         // nothing in the Simples one, while CBS is 0 in the regular group and 1.5 in the Simples
         // one.
         EXPECT_EQ(d.Imposto.IBSCBS.gIBSCBS.gCBS.vCBS, 0);
         EXPECT_NEAR(d.Imposto.IBSCBS.gIBSCBS.gIBSUF.vIBSUF, 0.08, 1e-9);
         EXPECT_EQ(d.Imposto.IBSCBS.gTribSN.gIBSSN.vIBSSN, 0);
         EXPECT_NEAR(d.Imposto.IBSCBS.gTribSN.gCBSSN.vCBSSN, 1.5, 1e-9);
       }},
      {"regime normal sem regime do Simples: sem atividade", [](VendaNFe&, ItemVendaNFe& it) {
         it.IBSCBS->cAtivSN = "01";
       }, [](const nfe::TDetCollectionItem& d, const nfe::TNFe&) {
         // The activity code 01 in the row is ignored here because Uma sets no Simples regime for
         // the sale.
         EXPECT_EQ(d.Prod.cAtivSN, nfe::TcAtivSN::caNenhum);
       }},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // A fresh sale for each case keeps one case's changes out of the next. The component is
    // reused.
    VendaNFe v = Uma();
    c.muda(v, v.Itens[0]);
    Gera(v);
    c.confere(Doc().Det[0], Doc());
  }
}

// An entry under CFOP 1.604 serves to book the ICMS credit of a fixed asset. The sale is given
// real quantity, value and IPI so that the zeros below show they were removed, with the ICMS alone
// kept.
TEST_F(Reforma, EntryOfFixedAssetCreditGoesOutWithoutValues) {
  VendaNFe v = Uma();
  v.Movimento = "ENTRADA";
  v.Itens[0].CFOP = "1.604";
  v.Itens[0].Quantidade = 1;
  v.Itens[0].ValorTotalItem = 5000;
  v.Itens[0].ValorIPIVenda = 250;
  v.Itens[0].AliquotaIPIVenda = 5;
  v.Itens[0].CSTIPI_NFe = "00";
  v.Itens[0].IBSCBS.reset();
  v.ValorTotalNF = "5250,00";
  v.ValorTotalProdutos = "5000,00";
  v.Agora = EncodeDateTime(2026, 12, 20, 9);  // the item value fields are on
  Gera(v);
  const auto& d = Doc().Det[0];
  EXPECT_EQ(d.Prod.vProd, 0);
  EXPECT_EQ(d.Prod.qCom, 0);
  EXPECT_EQ(d.Imposto.IPI.vIPI, 0);
  // The ICMS must survive the clearing of the product value, so it has to be worked out from the
  // item's value and not from the cleared vProd.
  EXPECT_GT(static_cast<double>(d.Imposto.ICMS.vICMS), 0);
  EXPECT_EQ(d.vItem, 0);
  const auto& t = Doc().Total.ICMSTot;
  EXPECT_EQ(t.vNF, 0);
  EXPECT_EQ(t.vProd, 0);
  EXPECT_GT(static_cast<double>(t.vICMS), 0);
  EXPECT_EQ(Doc().Total.vNFTot, 0);
}

// The tax-reform totals round with the sales settings' total decimals (2
// when the field is empty), the classic ones with three.
TEST_F(Reforma, TotalsRoundWithTheConfiguredDecimals) {
  struct Caso {
    const char* casas;
    double vProd, vIPI, vNF;
  };
  // Two decimals turn 200.0046 into 200.00, 7.506 into 7.51 and 200.0071 into 200.01; four leave
  // them as they are. Rounding to three would give 200.005 for the first, so neither row passes
  // with the classic rule.
  for (const Caso& c : {Caso{"", 200.0, 7.51, 200.01}, Caso{"4", 200.0046, 7.506, 200.0071}}) {
    SCOPED_TRACE(c.casas);
    VendaNFe v = Uma();
    // The settings are one text of fields parted by "|". The decimals are at index 25 counted from
    // 0, so the empty fields before it must be written out to keep its place.
    std::vector<std::string> campos(54);
    campos[25] = c.casas;
    v.TextoCustomizacao.clear();
    for (size_t i = 0; i < campos.size(); ++i) v.TextoCustomizacao += (i ? "|" : "") + campos[i];
    v.ValorTotalProdutosNFe = 200.0046;
    v.ValorTotalIPINFe = 7.506;
    v.ValorTotalNF = "200,0071";
    Gera(v);
    const auto& t = Doc().Total.ICMSTot;
    EXPECT_DOUBLE_EQ(t.vProd, c.vProd);
    EXPECT_DOUBLE_EQ(t.vIPI, c.vIPI);
    EXPECT_DOUBLE_EQ(t.vNF, c.vNF);
  }
}

TEST_F(Reforma, ItemValueAddsTheNewTaxesFrom2027) {
  VendaNFe v = Uma();
  // Without freight, discount and ICMS the item is worth a plain 100, so any difference between
  // the two builds is the new taxes.
  v.ValorFrete.clear();
  v.Descontos.clear();
  v.Itens[0].AliquotaICMSVenda = 0;
  v.Itens[0].CSTPISCOFINS_NFe = "06";
  v.Itens[0].IBSCBS->gIBSCBS_vBC = 100;
  v.Itens[0].IBSCBS->gIBSUF_vIBSUF = 0.1;
  v.Itens[0].IBSCBS->gCBS_vCBS = 0.9;
  v.Itens[0].IBSCBS->cClassTrib = "000002";  // values from the table
  // The last day of 2026 and the first of 2027 pin the switch to the exact day. The same sale
  // gives 100, then 100 + 0.1 + 0.9 = 101.
  v.Agora = EncodeDateTime(2026, 12, 31, 9);
  Gera(v);
  EXPECT_NEAR(Doc().Det[0].vItem, 100.0, 1e-9);
  v.Agora = EncodeDateTime(2027, 1, 1, 9);
  Gera(v);
  EXPECT_NEAR(Doc().Det[0].vItem, 101.0, 1e-9);
}

TEST_F(Reforma, CreditAndDebitNotes) {
  VendaNFe v = Uma();
  v.Finalidade = "5-NOTA DE CRÉDITO";
  v.TipoNotaCreditoDebito = "02-OUTROS";
  Gera(v);
  EXPECT_EQ(Doc().Ide.finNFe, nfe::TFinalidadeNFe::fnCredito);
  EXPECT_EQ(dfe::tpNFCreditoToStr(Doc().Ide.tpNFCredito), "02");
  // Starts over from a fresh sale, so that nothing of the credit note carries into the debit note.
  v = Uma();
  v.Finalidade = "6-NOTA DE DÉBITO";
  v.TipoNotaCreditoDebito = "07-PAGAMENTO ANTECIPADO";
  // One key is written in groups of four and the other without blanks. Both must be kept, and the
  // first must come out as its bare 44 digits.
  v.NFAntecPagto = {"3526 0311 2223 3300 0181 5500 1000 0000 0110 0000 0010", "35260311222333000181550010000000021000000029"};
  Gera(v);
  EXPECT_EQ(dfe::tpNFDebitoToStr(Doc().Ide.tpNFDebito), "07");
  ASSERT_EQ(Doc().Ide.gPagAntecipado.refNFe.Count(), 2);
  EXPECT_EQ(Doc().Ide.gPagAntecipado.refNFe[0].refDFEChave, "35260311222333000181550010000000011000000010");
}

TEST_F(Reforma, SimplesCreditNeedsTheFixedRateField) {
  Empresa e;
  // The credit rate is set to be looked up by CFOP instead of being one fixed rate.
  e.Campo(68, "2 - POR CFOP");
  VendaNFe v = test::Venda(e);
  v.Finalidade = "2-PRÉ NFE";
  v.CRT = 1;
  v.Itens[1].CodSitTrib = "0101";
  tabledata::BancoTeste banco({"CadEmpresasCredSNCFOP"});
  banco.Executa("INSERT INTO CadEmpresasCredSNCFOP (ID, CodEmpresa, CFOP, AliquotaCredSN) VALUES (1, 1, '5.102', 1.5)");
  // Connects the sale's tax lookups to the test database, which has to stay open through both
  // builds below.
  LigaConsultasFiscais(v, banco.Conexao());
  Gera(v);
  EXPECT_EQ(Doc().Det[1].Imposto.ICMS.pCredSN, 0);
  // The classic build on the same sale finds 1.5, which proves that the row and the connection
  // work. The 0 before it therefore comes from the reform build not using the rate by CFOP.
  ASSERT_TRUE(GerarXMLNFe(v, comp).Gerada);
  EXPECT_DOUBLE_EQ(Doc().Det[1].Imposto.ICMS.pCredSN, 1.5);
}

// Either switch set to SIM is enough before 2027, whatever the other holds. With both empty, the
// date decides, and 1 January 2027 already counts.
TEST(ReformaVigente, SwitchesOrTheDate) {
  EXPECT_FALSE(UsaReformaTributaria("NÃO", "NÃO", Date{2026, 12, 31}));
  EXPECT_TRUE(UsaReformaTributaria("SIM", "NÃO", Date{2026, 3, 1}));
  EXPECT_TRUE(UsaReformaTributaria("", "SIM", Date{2026, 3, 1}));
  EXPECT_TRUE(UsaReformaTributaria("", "", Date{2027, 1, 1}));
}

}  // namespace
}  // namespace quinvo::invoicing
