/*
 * Checks the tax amounts, the effective and stored rates, and the default rates by date against
 * fixed results. Inputs are decimal texts with a comma, parsed by D, and amounts are compared as
 * text, so their printed form counts too.
 */
#include "sales/taxes/tax_reform.h"

#include <gtest/gtest.h>

namespace quinvo::sales {
namespace {

DecimalNumber D(const char* text) { return DecimalNumber::Parse(text); }

TEST(TaxReformTest, AmountsOfTheThreeTaxes) {
  struct Case {
    const char *base, *rate, *deferral, *reduction, *extra, *value, *deferred;
  } cases[] = {
      // Effective rate 4,2; 51,85152 -> 51,8515; 15,55545 -> 15,5554 (even).
      {"1234,56", "10,5", "30", "60", "0", "51,8515", "15,5554"},
      // The second reduction compounds: 10 × 0,5 × 0,5 = 2,5.
      {"100", "10", "0", "50", "50", "2,5", "0"},
      // A base with more than four decimals is taken as Currency first.
      {"100,00005", "1", "0", "0", "0", "1", "0"},
      {"0", "10,5", "30", "60", "0", "0", "0"},
      {"1234,56", "0", "30", "60", "0", "0", "0"},
      {"-5", "10", "30", "0", "0", "0", "0"},
  };
  // The first row also fixes the order of rounding: the deferral is 30% of the rounded 51,8515,
  // which is 15,55545 and a tie. Taken from the unrounded 51,85152 it would be 15,555456 and end
  // as 15,5555.
  for (const auto& c : cases) {
    for (auto routine : {&CalculaValorIBSUF, &CalculaValorIBSMun, &CalculaValorCBS}) {
      TValoresTributoRT r = routine(D(c.base), D(c.rate), D(c.deferral), D(c.reduction), D(c.extra));
      EXPECT_EQ(r.Valor.ToString(), c.value) << c.base << " " << c.rate;
      EXPECT_EQ(r.ValorDiferimento.ToString(), c.deferred) << c.base << " " << c.rate;
    }
  }
}

TEST(TaxReformTest, EffectiveRateAndStoredValues) {
  EXPECT_EQ(AliquotaEfetivaGrupo(D("10,5"), D("60")), D("4,2"));
  // 0,9 × 0,6667 is 0,60003; rounding to four decimals would lose the last digit.
  EXPECT_EQ(AliquotaEfetivaGrupo(D("0,9"), D("33,33")), D("0,60003"));  // unrounded
  EXPECT_FALSE(AliquotaEfetivaGrupo(D("10,5"), D("0")).has_value());
  EXPECT_EQ(ValorArmazenadoRT("0,9"), D("0,9"));
  for (const char* text : {"0", "0,00", "-1", "", "  ", "abc"}) {
    EXPECT_FALSE(ValorArmazenadoRT(text).has_value()) << text;
  }
}

TEST(TaxReformTest, DefaultRatesChangeOnTheFirstDayOf2027) {
  struct Case {
    Date today;
    const char *ibs_uf, *ibs_mun, *cbs;
  } cases[] = {
      {{2026, 12, 31}, "0,1", "0,0", "0,9"},
      {{2027, 1, 1}, "0,05", "0,05", "10,50"},
      {{2031, 6, 15}, "0,05", "0,05", "10,50"},
  };
  // The date comes in through the clock argument, so the result does not depend on the day the
  // test runs.
  for (const auto& c : cases) {
    AliquotasPadraoRT r = AliquotasPadrao([&] { return c.today; });
    EXPECT_EQ(r.ibs_uf, c.ibs_uf);
    EXPECT_EQ(r.ibs_mun, c.ibs_mun);
    EXPECT_EQ(r.cbs, c.cbs);
  }
}

}  // namespace
}  // namespace quinvo::sales
