/*
 * Runs CalcularImportacao on hand-built items, with a ScriptedPrompter giving the typed answers in
 * the order the questions come. The expected values follow one chain: the goods and the import
 * taxes of an item are summed, divided by one minus the rate to give its base, and the base times
 * the rate is its ICMS. The tests then vary the options, the unusable rates and the reduction, and
 * compare items, totals and box texts.
 */
#include "sales/taxes/import_taxes.h"

#include <gtest/gtest.h>

namespace quinvo::sales {
namespace {

DecimalNumber D(const char* text) { return DecimalNumber::Parse(text); }

// Builds an item from decimal-comma texts. AliquotaIPIVenda is left at its default, so a test that
// needs the IPI rate sets it afterwards.
ImportItem Item(const char* total, const char* ii, const char* ipi, const char* pis, const char* cofins,
                const char* siscomex, const char* transporte) {
  ImportItem it;
  it.ValorTotalItem = D(total);
  it.ValorII_Imp = D(ii);
  it.ValorIPIVenda = D(ipi);
  it.ValorPIS_Imp = D(pis);
  it.ValorCofins_Imp = D(cofins);
  it.ValorSiscomex_Imp = D(siscomex);
  it.ValorTransporte_Imp = D(transporte);
  return it;
}

TEST(ImportTaxesTest, BaseGrossedUpByTheRate) {
  struct Case {
    ImportItem item;
    const char* base;
    const char* icms;
  } cases[] = {
      // (1000 + 100 + 55 + 21 + 96,5 + 10) / 0,82
      {Item("1000", "100", "55", "21", "96,5", "10", "0"), "1564,02", "281,52"},
      // (1000 + 100 + 21 + 96,5 + 50 + 140) / 0,82, no IPI, with transport
      {Item("1000", "100", "0", "21", "96,5", "50", "140"), "1716,46", "308,96"},
  };
  for (auto& c : cases) {
    std::vector<ImportItem> items{c.item};
    ImportOptions o;
    // The products total is 1000 in both cases, so the products box shows 1000 + 100 of duty =
    // 1100,00 whatever the other taxes are.
    o.TotalProdutosVenda = 1000;
    ScriptedPrompter prompter({"18"});
    ImportResult r = CalcularImportacao(items, o, prompter);
    EXPECT_EQ(items[0].BaseCalcICMS_Imp.Rounded(2, Rounding::kAbnt), D(c.base));
    EXPECT_EQ(items[0].ValorICMS_Imp.Rounded(2, Rounding::kAbnt), D(c.icms));
    EXPECT_EQ(r.TotalBaseICMSVenda, items[0].BaseCalcICMS_Imp);
    EXPECT_EQ(r.Edit7, items[0].BaseCalcICMS_Imp.ToString());  // every decimal
    EXPECT_EQ(r.TextoAliquotaICMS, "18");
    EXPECT_EQ(r.Edit11, "1100,00");
    EXPECT_EQ(r.Edit4, "100,00");
    // Not an express import: T is the base plus services.
    EXPECT_EQ(r.TotalNFVenda, r.TotalBaseICMSVenda);
  }
}

TEST(ImportTaxesTest, OptionsOfThePage) {
  std::vector<ImportItem> items{Item("1000", "100", "55", "21", "96,5", "10", "0"),
                                Item("500", "0", "0", "0", "0", "0", "0")};
  // With UsarCIFMaisIIBaseIPI, 10 % of the duty of 100 adds 10 to the 55 entered, which gives the
  // 65 expected below.
  items[0].AliquotaIPIVenda = 10;
  ImportOptions o;
  o.TotalProdutosVenda = 1500;
  o.UsarCIF = true;
  o.UsarCIFMaisIIBaseIPI = true;
  o.ImportacaoExpressa = true;
  o.SuspensaoICMS = true;
  // The rate is answered first and the CIF value second; swapping them would compute with a rate
  // of 800.
  ScriptedPrompter prompter({"12,5", "800"});
  ImportResult r = CalcularImportacao(items, o, prompter);
  // IPI on the import duty added to the item; one CIF value for both items.
  EXPECT_EQ(items[0].ValorIPIVenda, D("65"));
  // The CIF of 800 takes the place of the item's 1000: 800 + 100 + 65 + 21 + 96,5 + 10 = 1092,5,
  // over 1 − 0,125.
  EXPECT_EQ(items[0].BaseCalcICMS_Imp, DecimalNumber::Divide(D("1092,5"), D("0,875")));
  EXPECT_EQ(items[1].BaseCalcICMS_Imp, DecimalNumber::Divide(D("800"), D("0,875")));
  // Suspension: the items keep their ICMS, the invoice shows none.
  EXPECT_TRUE(r.TotalICMSVenda.IsZero());
  EXPECT_EQ(r.Edit7, "0,00");
  // Express: the duty is in the products, not in the expenses.
  EXPECT_EQ(r.Edit11, "1600,00");
  // PIS, COFINS and Siscomex: 21 + 96,5 + 10.
  EXPECT_EQ(r.Edit16, "127,50");
  EXPECT_EQ(r.TotalNFVenda, D("1600") + D("65") + D("127,5"));
  EXPECT_EQ(prompter.questions()[1].default_text, "0");
}

TEST(ImportTaxesTest, RateErrorsAndRatesThatComputeNoBase) {
  std::vector<ImportItem> items{Item("1000", "100", "55", "21", "96,5", "10", "0")};
  ImportOptions o;
  for (const char* bad : {"", "dezoito"}) {
    ScriptedPrompter prompter({bad});
    EXPECT_THROW(CalcularImportacao(items, o, prompter), ConversionError);
    EXPECT_TRUE(items[0].BaseCalcICMS_Imp.IsZero());
  }
  // A run at 18 %, then at 0: no base of the earlier run is summed again.
  ScriptedPrompter first({"18"});
  CalcularImportacao(items, o, first);
  // Without a base left by the first run, the zeros checked below would prove nothing.
  ASSERT_FALSE(items[0].BaseCalcICMS_Imp.IsZero());
  // Both limits, 0 and 100, are outside the accepted range; at 100 the divisor would be zero.
  for (const char* rate : {"0", "-5", "100"}) {
    ScriptedPrompter prompter({rate});
    ImportResult r = CalcularImportacao(items, o, prompter);
    EXPECT_TRUE(items[0].BaseCalcICMS_Imp.IsZero()) << rate;
    EXPECT_TRUE(items[0].ValorICMS_Imp.IsZero()) << rate;
    EXPECT_TRUE(r.TotalICMSVenda.IsZero()) << rate;
    EXPECT_EQ(r.Edit8, "0,00");
  }
}

TEST(ImportTaxesTest, ReductionOfTheBase) {
  std::vector<ImportItem> items{Item("1000", "100", "55", "21", "96,5", "10", "0")};
  ImportOptions o;
  o.ReducaoICMS = true;
  o.TotalProdutosVenda = 1000;
  // The reduction percentage is asked before the rate.
  ScriptedPrompter prompter({"50", "18"});
  ImportResult r = CalcularImportacao(items, o, prompter);
  EXPECT_EQ(prompter.questions()[0].caption, "Informe % de REDUÇÃO de ICMS");
  // The gross-up comes first and the reduction after it: 1282,5 / 0,82 = 1564,02, and half of that
  // is about 782,01.
  const DecimalNumber base = DecimalNumber::Divide(D("1282,5"), D("0,82")) * D("0,5");
  EXPECT_EQ(items[0].BaseCalcICMS_Imp, base);
  // T = products + duty, IPI, ICMS, PIS, COFINS, Siscomex.
  EXPECT_EQ(r.TotalNFVenda, D("1100") + D("55") + r.TotalICMSVenda + D("21") + D("96,5") + D("10"));
}

}  // namespace
}  // namespace quinvo::sales
