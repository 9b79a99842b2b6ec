/*
 * Runs the DIFAL calculation on small item lists and checks which tax codes yield a row, how the
 * sums are rounded, and what internal rates of 0 and 100 do.
 */
#include "sales/taxes/difal.h"

#include <gtest/gtest.h>

namespace quinvo::sales {
namespace {

DecimalNumber D(const char* text) { return DecimalNumber::Parse(text); }

DifalItem Item(int numero, const char* cst, const char* rate, const char* total) {
  return {numero, "01", "P" + std::to_string(numero), cst, D(rate), D(total)};
}

// Codes 000 and 800 yield rows; 020, 0102 and 900 are skipped. Item 4 has rate 18 against 18, so
// its difference is 0, yet its base of 100 / 0.82 = 121.95 still enters the base total.
TEST(DifalTest, RowsOfTheCst00Items) {
  std::vector<DifalItem> items{Item(1, "000", "12", "1000"), Item(2, "020", "12", "500"),
                               Item(3, "0102", "12", "500"), Item(4, "800", "18", "100"),
                               Item(5, "900", "12", "100")};
  DifalResult r = CalcularDifalCST00(items, D("18"));
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].NumeroLanc, 1);
  EXPECT_EQ(r.rows[0].CodProduto, "P1");
  EXPECT_EQ(r.rows[0].AliquotaICMS, D("6"));
  EXPECT_EQ(r.rows[0].BaseCalcICMS.Rounded(2, Rounding::kAbnt), D("1219,51"));
  EXPECT_EQ(r.rows[0].ValorICMS.Rounded(2, Rounding::kAbnt), D("73,17"));
  // Rate equal to the internal one: a row of value 0.
  EXPECT_EQ(r.rows[1].NumeroLanc, 4);
  EXPECT_TRUE(r.rows[1].ValorICMS.IsZero());
  // 1219,512... + 121,951...
  EXPECT_EQ(r.Edit7, "1341,46");
  EXPECT_EQ(r.Edit8, "73,17");
  EXPECT_EQ(r.TotalBaseICMSVenda, D("1341,46"));
}

// At rate 0 the divisor is 1: the base stays at 1000 and the whole item rate of 12 is the
// difference. The two-digit code 00 counts like 000.
TEST(DifalTest, UnknownStateNoItemAndFullInternalRate) {
  std::vector<DifalItem> items{Item(1, "00", "12", "1000")};
  DifalResult unknown = CalcularDifalCST00(items, D("0"));
  EXPECT_EQ(unknown.rows[0].AliquotaICMS, D("12"));
  EXPECT_EQ(unknown.rows[0].BaseCalcICMS, D("1000"));

  DifalResult none = CalcularDifalCST00({Item(1, "060", "12", "1000")}, D("18"));
  EXPECT_TRUE(none.rows.empty());
  EXPECT_EQ(none.Edit7, "0,00");
  EXPECT_EQ(none.Edit8, "0,00");

  // An internal rate of 100 divides by zero at the first CST 00 item; with
  // no such item nothing is divided.
  EXPECT_THROW(CalcularDifalCST00(items, D("100")), DecimalError);
  EXPECT_TRUE(CalcularDifalCST00({Item(1, "060", "12", "1000")}, D("100")).rows.empty());
}

}  // namespace
}  // namespace quinvo::sales
