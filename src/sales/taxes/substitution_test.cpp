#include "sales/taxes/substitution.h"

#include <gtest/gtest.h>

namespace quinvo::sales {
namespace {

DecimalNumber D(const char* text) { return DecimalNumber::Parse(text); }

// The error that stopped a run, raised again.
void Relanca(const ResultadoST& r) {
  EXPECT_FALSE(r.concluido);
  if (r.erro) std::rethrow_exception(r.erro);
}

LinhaST Linha(const char* p, const char* v, const char* o, const char* iva, const char* ncm = "84713012") {
  LinhaST l;
  l.NCM = ncm;
  l.TotalProdutos = D(p);
  l.AliquotaICMSVenda = D(v);
  l.AliquotaICMSOrigem = D(o);
  l.IVA = iva;
  return l;
}

ItemST Item(int numero, const char* cst, const char* total, const char* ncm = "84713012") {
  ItemST it;
  it.NumeroLanc = numero;
  it.CodSitTrib = cst;
  it.NCM = ncm;
  it.ValorTotalItem = D(total);
  it.Quantidade = 1;
  it.ValorUnitItem = D(total);
  it.AliquotaICMSVenda = 12;
  it.AliquotaIPIVenda = D("6,5");
  return it;
}

OpcoesST Opcoes(ModoST modo) {
  OpcoesST o;
  o.modo = modo;
  o.TotalProdutosVenda = 1000;
  return o;
}

TEST(SubstitutionTest, RowPassByMode) {
  struct Case {
    const char* name;
    ModoST modo;
    const char* iva;
    const char* total_icms;
    const char* base;
    const char* st;
    const char* iva_after;
  } cases[] = {
      // Own ICMS 120, base 1000 + 40 %, ST 18 % of it less the own ICMS.
      {"ordinary", ModoST::kOrdinaria, "40", "120", "1400", "132", "40"},
      // Rate difference, IVA 0: 18 − 12 on the products.
      {"rate difference", ModoST::kDiferencialAliquota, "0", "0", "1000", "60", "0"},
      // IVA -1: (1000 − 120) / 0,82 = 1073,17...; × 18 % − 120.
      {"rate difference -1", ModoST::kDiferencialAliquota, "-1,0", "0", "1073,17", "73,17", "-1"},
      // Double base: (1000 − 180) / 0,88 × 12 % − 180 = −68,18, in cents.
      {"double base", ModoST::kDifalBaseDupla, "-4", "0", "1000", "-68,18", "-4"},
      // A margin is not a mode of the rate difference: the row is left alone.
      {"rate difference margin", ModoST::kDiferencialAliquota, "40", "0", "0", "0", "40"},
  };
  for (const auto& c : cases) {
    std::vector<LinhaST> linhas{Linha("1000", "12", "18", c.iva)};
    std::vector<ItemST> itens{Item(1, "010", "1000")};
    ScriptedPrompter prompter;
    ResultadoST r = CalcularST(linhas, itens, Opcoes(c.modo), prompter);
    ASSERT_TRUE(r.concluido) << c.name;
    EXPECT_EQ(linhas[0].TotalICMS, D(c.total_icms)) << c.name;
    EXPECT_EQ(linhas[0].BaseCalcICMSSB.Rounded(2, Rounding::kAbnt), D(c.base)) << c.name;
    EXPECT_EQ(linhas[0].TotalICMSSB.Rounded(2, Rounding::kAbnt), D(c.st)) << c.name;
    EXPECT_EQ(linhas[0].IVA, c.iva_after) << c.name;
    ASSERT_EQ(r.ivas.size(), 1u) << c.name;
    EXPECT_EQ(r.ivas[0].Aliquota, c.iva_after) << c.name;
  }
}

TEST(SubstitutionTest, OrdinaryItemsTotalsAndFcp) {
  // Two ST items of one NCM, one item without ST, freight share 0.
  std::vector<LinhaST> linhas{Linha("1000", "12", "18", "40")};
  std::vector<ItemST> itens{Item(2, "0201", "400"), Item(1, "010", "600"), Item(3, "000", "100", "")};
  itens[1].AliquotaFCP = 2;
  itens[2].AliquotaFCP = 2;
  OpcoesST o = Opcoes(ModoST::kOrdinaria);
  o.TotalProdutosVenda = 1100;
  o.TotalIPIVenda = D("10,004");
  o.Frete = 15;
  ScriptedPrompter prompter;
  ResultadoST r = CalcularST(linhas, itens, o, prompter);
  ASSERT_TRUE(r.concluido);
  // The window repaints once per row of the row pass and of the item pass.
  EXPECT_GE(prompter.processed(), linhas.size() + itens.size());
  // Item of 600: base 600 × 1,4 = 840; ST 18 % of 840 − 12 % of 600 = 79,2.
  EXPECT_EQ(itens[1].BaseICMSST, D("840"));
  EXPECT_EQ(itens[1].ValorICMSST, D("79,2"));
  EXPECT_EQ(itens[1].AliquotaICMSST, D("18"));
  EXPECT_EQ(itens[0].BaseICMSST, D("560"));
  EXPECT_EQ(itens[0].ValorICMSST, D("52,8"));
  EXPECT_TRUE(itens[2].BaseICMSST.IsZero());
  EXPECT_EQ(r.TotalBaseICMSSTVenda, D("1400"));
  EXPECT_EQ(r.TotalICMSSTVenda, D("132"));
  // FCP on the ST base of the 600 item and on the value of the one without base.
  EXPECT_EQ(r.TotalFCPVenda, D("18,8"));
  EXPECT_EQ(r.Edit9, "1400,00");
  EXPECT_EQ(r.Edit10, "132,00");
  // 1100 + 132 + 10,00 + 15.
  EXPECT_EQ(r.TotalNFVenda, D("1257"));
  EXPECT_EQ(r.ValorBrutoFaturar, D("1257"));
  // The IPI rate of each NCM is remembered once.
  ASSERT_EQ(r.ipis.size(), 1u);
  EXPECT_EQ(r.ipis[0].NCM, "84713012");
  EXPECT_EQ(r.ipis[0].Aliquota, "6,5");
}

TEST(SubstitutionTest, RateDifferenceItemsAndAnEmptyIva) {
  std::vector<LinhaST> linhas{Linha("1000", "12", "18", "0")};
  std::vector<ItemST> itens{Item(1, "010", "1000")};
  ScriptedPrompter prompter;
  ResultadoST r = CalcularST(linhas, itens, Opcoes(ModoST::kDiferencialAliquota), prompter);
  ASSERT_TRUE(r.concluido);
  EXPECT_EQ(itens[0].BaseICMSST, D("1000"));
  EXPECT_EQ(itens[0].ValorICMSST, D("60"));
  EXPECT_EQ(r.TotalICMSSTVenda, D("60"));
  EXPECT_TRUE(r.TotalFCPVenda.IsZero());

  // An NCM never given an IVA: the item pass reads the empty cell as a number
  // and the run stops with the conversion error; no message of its own.
  for (ModoST modo : {ModoST::kDiferencialAliquota, ModoST::kOutroEstadoRevenda}) {
    std::vector<LinhaST> vazias{Linha("1000", "12", "18", "")};
    std::vector<ItemST> outros{Item(1, "010", "1000")};
    ScriptedPrompter p;
    EXPECT_THROW(Relanca(CalcularST(vazias, outros, Opcoes(modo), p)), ConversionError);
    EXPECT_TRUE(p.messages().empty());
  }
  // The ordinary ST skips the row and gives its items no ST.
  std::vector<LinhaST> vazias{Linha("1000", "12", "18", "")};
  std::vector<ItemST> outros{Item(1, "010", "1000")};
  ScriptedPrompter p;
  ASSERT_TRUE(CalcularST(vazias, outros, Opcoes(ModoST::kOrdinaria), p).concluido);
  EXPECT_TRUE(outros[0].ValorICMSST.IsZero());
}

TEST(SubstitutionTest, CreditModeNeedsTheCompanyRate) {
  for (const char* credito : {"", "0", "abc"}) {
    std::vector<LinhaST> linhas{Linha("1000", "12", "18", "-2"), Linha("500", "12", "18", "0", "22030000")};
    std::vector<ItemST> itens{Item(1, "010", "1000")};
    OpcoesST o = Opcoes(ModoST::kDiferencialAliquota);
    o.AliquotaCredSN = credito;
    ScriptedPrompter prompter;
    ResultadoST r = CalcularST(linhas, itens, o, prompter);
    EXPECT_FALSE(r.concluido);
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{kCredSNAusente});
    EXPECT_TRUE(r.TotalICMSSTVenda.IsZero());
    EXPECT_TRUE(linhas[1].TotalICMSSB.IsZero());  // the run stopped at the first row
  }
  std::vector<LinhaST> linhas{Linha("1000", "12", "18", "-2")};
  std::vector<ItemST> itens{Item(1, "010", "1000")};
  OpcoesST o = Opcoes(ModoST::kDiferencialAliquota);
  o.AliquotaCredSN = "2,5";
  ScriptedPrompter prompter;
  ASSERT_TRUE(CalcularST(linhas, itens, o, prompter).concluido);
  // (1000 − 25) / 0,82 = 1189,02...; × 18 % − 25.
  EXPECT_EQ(linhas[0].BaseCalcICMSSB.Rounded(2, Rounding::kAbnt), D("1189,02"));
  EXPECT_EQ(linhas[0].TotalICMSSB.Rounded(2, Rounding::kAbnt), D("189,02"));
  EXPECT_EQ(itens[0].ValorICMSST, linhas[0].TotalICMSSB);
}

TEST(SubstitutionTest, SimplifiedEstimateAsksTheInternalRate) {
  std::vector<LinhaST> linhas{Linha("1000", "12", "18", "40")};
  std::vector<ItemST> itens{Item(1, "010", "1000")};
  ScriptedPrompter prompter({"17"});
  ResultadoST r = CalcularST(linhas, itens, Opcoes(ModoST::kEstimativaSimplificada), prompter);
  ASSERT_TRUE(r.concluido);
  // st 180, own 120: base (180 + 120) / 17 × 100.
  EXPECT_EQ(itens[0].ValorICMSST, D("180"));
  EXPECT_EQ(itens[0].BaseICMSST.Rounded(2, Rounding::kAbnt), D("1764,71"));
  EXPECT_EQ(r.Edit9, "1764,710");
  EXPECT_EQ(r.Edit10, "180,000");

  // A rate of 0, left empty or not a number divides by zero at the first item.
  for (std::optional<std::string> answer :
       {std::optional<std::string>("0"), std::optional<std::string>(""), std::optional<std::string>("x")}) {
    ScriptedPrompter p({answer});
    std::vector<ItemST> outros{Item(1, "010", "1000")};
    EXPECT_THROW(Relanca(CalcularST(linhas, outros, Opcoes(ModoST::kEstimativaSimplificada), p)), DecimalError);
    EXPECT_TRUE(p.messages().empty());
  }
}

TEST(SubstitutionTest, ReductionAndBadCells) {
  std::vector<LinhaST> linhas{Linha("1000", "12", "18", "40")};
  linhas[0].ReducaoICMS = 60;
  std::vector<ItemST> itens{Item(1, "010", "1000")};
  ScriptedPrompter prompter;
  ASSERT_TRUE(CalcularST(linhas, itens, Opcoes(ModoST::kOrdinaria), prompter).concluido);
  // 60 % of 1000 kept, + 40 %: 840; ST 18 % of it, the own ICMS not deducted.
  EXPECT_EQ(linhas[0].BaseCalcICMSSB, D("840"));
  EXPECT_EQ(linhas[0].TotalICMSSB, D("151,2"));

  // A bad cell stops the run there: the rows before it keep their results
  // and the IVA remembered for them.
  std::vector<LinhaST> ruins{Linha("1000", "12", "18", "40"), Linha("500", "12", "18", "4O", "22030000")};
  ResultadoST r = CalcularST(ruins, itens, Opcoes(ModoST::kOrdinaria), prompter);
  EXPECT_THROW(Relanca(r), ConversionError);
  EXPECT_EQ(ruins[0].BaseCalcICMSSB, D("1400"));
  ASSERT_EQ(r.ivas.size(), 1u);
  EXPECT_EQ(r.ivas[0].NCM, "84713012");
  EXPECT_TRUE(r.ipis.empty());
}

// A complement with a reduced base asks the IPI amount: an empty answer (or
// Cancel) is no IPI, a number enters the base, any other text stops the run
// with the conversion error.
TEST(SubstitutionTest, AComplementsReducedRowAsksTheIpiAmount) {
  const struct {
    std::optional<std::string> resposta;
    const char* base;  // 60 % of (1000 + IPI), + 40 %
  } casos[] = {{"", "840"}, {std::nullopt, "840"}, {"  ", "840"}, {"50", "882"}, {"50,00", "882"}, {"5O", nullptr}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.resposta ? "\"" + *c.resposta + "\"" : "<Cancelar>");
    std::vector<LinhaST> linhas{Linha("1000", "12", "18", "40")};
    linhas[0].ReducaoICMS = 60;
    std::vector<ItemST> itens{Item(1, "010", "1000")};
    OpcoesST o = Opcoes(ModoST::kOrdinaria);
    o.Complemento = true;
    ScriptedPrompter prompter({c.resposta});
    ResultadoST r = CalcularST(linhas, itens, o, prompter);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].prompt, "R$ do IPI:");
    if (!c.base) {
      EXPECT_THROW(Relanca(r), ConversionError);
      continue;
    }
    ASSERT_TRUE(r.concluido);
    EXPECT_EQ(linhas[0].BaseCalcICMSSB, D(c.base));
  }
}

TEST(SubstitutionTest, OnlyCsosn500CountsNoItem) {
  std::vector<LinhaST> linhas{Linha("1000", "12", "18", "40")};
  std::vector<ItemST> itens{Item(1, "0500", "1000")};
  ScriptedPrompter prompter;
  ResultadoST r = CalcularST(linhas, itens, Opcoes(ModoST::kOrdinaria), prompter);
  ASSERT_TRUE(r.concluido);
  EXPECT_TRUE(linhas[0].BaseCalcICMSSB.IsZero());
  EXPECT_TRUE(r.TotalICMSSTVenda.IsZero());
  EXPECT_EQ(r.ipis.size(), 1u);
}

TEST(SubstitutionTest, ItemPassOfTheOtherModes) {
  struct Case {
    const char* name;
    ModoST modo;
    const char* iva;
    const char* reducao;
    bool nota_inteira, despesas, complemento;
    const char* desconto;
    const char *row_base, *row_st, *item_base, *item_st;
  } cases[] = {
      // Another state's resale: the row needs a reduction; the item is computed anyway.
      {"other state", ModoST::kOutroEstadoRevenda, "40", "0", false, false, false, "0", "0", "0", "1400", "132"},
      {"other state reduced", ModoST::kOutroEstadoRevenda, "40", "10", false, false, false, "0", "1260", "226,8",
       "1260", "106,8"},
      {"double base", ModoST::kDifalBaseDupla, "-4", "0", false, false, false, "0", "1000", "-68,18", "1000",
       "-68,18"},
      // Whole invoice: from the ICMS boxes 1000 / 120; the discount shared by the item's weight.
      {"whole invoice", ModoST::kOrdinaria, "40", "0", true, false, false, "0", "1400", "132", "1400", "132"},
      {"whole invoice discount", ModoST::kOrdinaria, "40", "0", true, false, false, "100", "1400", "132", "1260",
       "118,8"},
      // Expenses of 100 enter only the margin part.
      {"expenses", ModoST::kOrdinaria, "40", "0", false, true, false, "0", "1440", "139,2", "1440", "139,2"},
      // A complement takes the values of the last row computed.
      {"complement", ModoST::kOrdinaria, "40", "0", false, false, true, "0", "1400", "132", "1400", "132"},
  };
  for (const auto& c : cases) {
    std::vector<LinhaST> linhas{Linha("1000", "12", "18", c.iva)};
    linhas[0].ReducaoICMS = D(c.reducao);
    std::vector<ItemST> itens{Item(1, "010", "1000")};
    itens[0].ValorICMSVenda = 120;
    OpcoesST o = Opcoes(c.modo);
    o.NotaInteira = c.nota_inteira;
    o.IncluirDespesas = c.despesas;
    o.Despesas = c.despesas ? 100 : 0;
    o.Complemento = c.complemento;
    o.Desconto = D(c.desconto);
    o.Edit7 = 1000;
    o.Edit8 = 120;
    ScriptedPrompter prompter;
    ResultadoST r = CalcularST(linhas, itens, o, prompter);
    ASSERT_TRUE(r.concluido) << c.name;
    EXPECT_EQ(linhas[0].BaseCalcICMSSB, D(c.row_base)) << c.name;
    EXPECT_EQ(linhas[0].TotalICMSSB, D(c.row_st)) << c.name;
    EXPECT_EQ(itens[0].BaseICMSST, D(c.item_base)) << c.name;
    EXPECT_EQ(itens[0].ValorICMSST, D(c.item_st)) << c.name;
    EXPECT_EQ(r.ZerarICMSNota, c.complemento) << c.name;
  }
}

// The rate difference of a complement shares the discount box over the items
// and reads it strictly: a box that holds no number stops the run.
TEST(SubstitutionTest, RateDifferenceComplementReadsTheDiscountStrictly) {
  struct Case {
    const char* desconto;
    const char* base;  // nullptr: the conversion error
  } cases[] = {{"100,00", "900"}, {"0,00", "1000"}, {"abc", nullptr}, {"", nullptr}};
  for (const auto& c : cases) {
    std::vector<LinhaST> linhas{Linha("1000", "12", "18", "0")};
    std::vector<ItemST> itens{Item(1, "010", "1000")};
    OpcoesST o = Opcoes(ModoST::kDiferencialAliquota);
    o.Complemento = true;
    o.TextoDesconto = c.desconto;
    o.Desconto = DecimalNumber::TryParse(c.desconto).value_or(DecimalNumber());
    ScriptedPrompter prompter;
    if (!c.base) {
      EXPECT_THROW(Relanca(CalcularST(linhas, itens, o, prompter)), ConversionError) << c.desconto;
      continue;
    }
    ASSERT_TRUE(CalcularST(linhas, itens, o, prompter).concluido) << c.desconto;
    EXPECT_EQ(itens[0].BaseICMSST, D(c.base)) << c.desconto;
    EXPECT_EQ(itens[0].ValorICMSST, DecimalNumber::Divide(D(c.base) * 6, 100)) << c.desconto;
  }
}

// A complement with the expenses in the ST base: each item adds its share
// of the expenses to the base the item before it got.
TEST(SubstitutionTest, AComplementAddsTheExpensesShareItemByItem) {
  std::vector<LinhaST> linhas{Linha("1000", "12", "18", "40")};
  std::vector<ItemST> itens{Item(1, "010", "600"), Item(2, "010", "400")};
  OpcoesST o = Opcoes(ModoST::kOrdinaria);
  o.Complemento = true;
  o.IncluirDespesas = true;
  o.Despesas = 100;
  ScriptedPrompter prompter;
  ASSERT_TRUE(CalcularST(linhas, itens, o, prompter).concluido);
  // Row: 1000 + 40 % of (1000 + 100) = 1440; 18 % less the own 120 = 139,2.
  EXPECT_EQ(linhas[0].BaseCalcICMSSB, D("1440"));
  EXPECT_EQ(itens[0].BaseICMSST, D("1490"));
  EXPECT_EQ(itens[1].BaseICMSST, D("1540"));
  EXPECT_EQ(itens[0].ValorICMSST, D("139,2"));
  EXPECT_EQ(itens[1].ValorICMSST, D("139,2"));
}

TEST(SubstitutionTest, AdjustedIvaChargesTheTypedPercentage) {
  std::vector<ItemST> itens{Item(1, "010", "600,005"), Item(2, "000", "400")};
  OpcoesST o = Opcoes(ModoST::kOrdinaria);
  o.TotalProdutosVenda = D("1000,005");
  o.Desconto = 10;
  ScriptedPrompter prompter({"5"});
  ResultadoST r = CalcularIVAAjustado(itens, o, prompter);
  EXPECT_EQ(r.Edit9, "1000,01");
  EXPECT_EQ(r.Edit10, "50,00");
  EXPECT_EQ(r.TotalNFVenda, D("1040,01"));
  EXPECT_EQ(r.ValorBrutoFaturar, D("1050,01"));
  EXPECT_EQ(itens[1].ValorICMSST, D("20"));  // every item, with ST or not
  EXPECT_EQ(r.TotalBaseICMSSTVenda, D("1000,005"));
  ScriptedPrompter bad({""});
  EXPECT_THROW(CalcularIVAAjustado(itens, o, bad), ConversionError);
}

}  // namespace
}  // namespace quinvo::sales

#include "sales/taxes/st_rows.h"

namespace quinvo::sales {
namespace {

TEST(ConstroiLinhasSTTest, OneRowPerNcmOfTheStItemsWithTheRememberedIva) {
  auto item = [](int n, const char* ncm, const char* cst, int64_t total, int64_t icms, int64_t ipi, int64_t red) {
    ItemLinhaST i;
    i.NumeroLanc = n;
    i.CodGrupo = "01";
    i.CodProduto = "P" + std::to_string(n);
    i.NCM = ncm;
    i.CodSitTrib = cst;
    i.AliquotaICMSVenda = 12;
    i.ValorTotalItem = total;
    i.ValorICMSVenda = icms;
    i.ValorIPIVenda = ipi;
    i.AliquotaICMSRedVenda = red;
    return i;
  };
  std::vector<ItemLinhaST> itens{item(1, "84716052", "010", 1000, 120, 50, 0), item(2, "39269090", "0500", 200, 0, 0, 0),
                                 item(3, "84716052", "070", 500, 60, 10, 33), item(4, "11111111", "000", 900, 108, 0, 0),
                                 item(5, "22222222", "0102", 50, 0, 0, 0)};
  auto linhas = ConstroiLinhasST(itens, [](const std::string& ncm) { return ncm == "84716052" ? "40" : ""; });
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0].linha.NCM, "84716052");
  EXPECT_EQ(linhas[0].NumeroLanc, 1);
  EXPECT_EQ(linhas[0].linha.IVA, "40");
  EXPECT_EQ(linhas[0].linha.AliquotaICMSOrigem, DecimalNumber(18));
  EXPECT_EQ(linhas[0].linha.TotalProdutos, DecimalNumber(1500));
  EXPECT_EQ(linhas[0].linha.TotalICMS, DecimalNumber(180));
  EXPECT_EQ(linhas[0].linha.TotalIPI, DecimalNumber(60));
  EXPECT_EQ(linhas[0].ReducaoICMSProd, DecimalNumber(33));  // the last item's
  EXPECT_EQ(linhas[1].linha.NCM, "39269090");  // CSOSN 500 builds a row
  EXPECT_EQ(linhas[1].linha.IVA, "");
  EXPECT_TRUE(ConstroiLinhasST({item(4, "11111111", "000", 900, 108, 0, 0)}, nullptr).empty());
}

}  // namespace
}  // namespace quinvo::sales
