/*
 * Checks DecimalNumber by exact results: rounding modes, sums, products, quotients, overflow, and
 * entry from doubles and pt-BR text. Inputs mostly pass through D and results are mostly compared
 * as text, so parsing and formatting are exercised along with the arithmetic. Values too wide to
 * write conveniently are built from raw 128-bit units instead.
 */
#include "platform/base/decimal_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quinvo {
namespace {

// Takes a comma for decimals and a dot for thousands; text that is not a number raises
// ConversionError.
DecimalNumber D(const char* text) { return DecimalNumber::Parse(text); }
// One whole unit at 18 decimals. It fits 64 bits, but a hundred of them do not, so callers must
// widen to __int128 before multiplying.
int64_t Pow18() { return 1000000000000000000; }

// The tolerance pair turns on what follows the 5: 0,0050001 leaves 1 against a digit unit of 10^4,
// and 1 * 100000 exceeds it, so it goes up; 0,00500000001 leaves 1 against 10^8 and stays.
TEST(DecimalNumberTest, RoundingsOfTheTaxRules) {
  struct Case {
    const char* value;
    int decimals;
    Rounding mode;
    const char* expected;
  } cases[] = {
      {"1,235", 2, Rounding::kAbnt, "1,24"},        // half, odd kept digit: up
      {"0,005", 2, Rounding::kAbnt, "0,00"},        // half, even kept digit: stays
      {"15,55545", 4, Rounding::kAbnt, "15,5554"},  // half, even
      {"0,0050001", 2, Rounding::kAbnt, "0,01"},    // beyond the tolerance: up
      {"0,00500000001", 2, Rounding::kAbnt, "0,00"}, // within the tolerance: a half
      {"0,13499999999999", 2, Rounding::kAbnt, "0,14"},  // noise past 9 shifted decimals: the half, odd
      {"0,12499999999999", 2, Rounding::kAbnt, "0,12"},  // the same noise, even kept digit
      {"0,1349999999", 2, Rounding::kAbnt, "0,13"},      // within 9 shifted decimals: no noise
      {"0,0051", 2, Rounding::kAbnt, "0,01"},
      {"0,00499", 2, Rounding::kAbnt, "0,00"},
      {"-1,235", 2, Rounding::kAbnt, "-1,24"},      // on the magnitude
      {"0,005", 2, Rounding::kHalfUp, "0,01"},
      {"-0,005", 2, Rounding::kHalfUp, "-0,01"},
      {"0,015", 2, Rounding::kHalfEven, "0,02"},
      {"0,025", 2, Rounding::kHalfEven, "0,02"},
      {"0,0250001", 2, Rounding::kHalfEven, "0,03"},
      {"7", 2, Rounding::kAbnt, "7,00"},
  };
  for (const auto& c : cases) {
    // Format rounds half-up itself, but at the same number of decimals it has nothing left to
    // round and only pads, as 7 to 7,00. The mode under test alone decides the digits.
    EXPECT_EQ(D(c.value).Rounded(c.decimals, c.mode).Format(c.decimals), c.expected) << c.value;
  }
}

TEST(DecimalNumberTest, ArithmeticIsExact) {
  EXPECT_EQ((D("0,1") + D("0,2")).ToString(), "0,3");
  EXPECT_EQ((D("1000") - D("0,01")).ToString(), "999,99");
  EXPECT_EQ((D("1234,56") * D("4,2")).ToString(), "5185,152");
  EXPECT_EQ(D("1,50") <=> D("1,5"), std::strong_ordering::equal);
  // Both integer parts truncate to 0, so the signed fractions must settle the order.
  EXPECT_LT(D("-0,001"), D("0"));
  // This is 99,999999999999999999, one last-place unit below 100: the integer part decides against
  // 100, the fraction against 99.
  const DecimalNumber wide = DecimalNumber::FromUnits(static_cast<__int128>(Pow18()) * 100 - 1, 18);
  EXPECT_GT(DecimalNumber(100), wide);
  EXPECT_LT(DecimalNumber(99), wide);
  // 1282,5 / 0,82 at 18 decimals, then the grossed-up base in cents.
  const DecimalNumber base = DecimalNumber::Divide(D("1282,5"), D("0,82"));
  EXPECT_EQ(base.ToString(), "1564,024390243902439024");
  EXPECT_EQ(base.Format(2), "1564,02");
  EXPECT_EQ(DecimalNumber::Divide(D("10"), D("3"), 2).ToString(), "3,33");
  // Rounding works on the magnitude and the sign returns last: 66 remainder 2 of 3 becomes 67,
  // then -0,67.
  EXPECT_EQ(DecimalNumber::Divide(D("-2"), D("3"), 2, Rounding::kHalfUp).ToString(), "-0,67");
  EXPECT_EQ(DecimalNumber::Divide(D("1"), D("8"), 2, Rounding::kHalfEven).ToString(), "0,12");
  EXPECT_EQ(DecimalNumber::Divide(D("1"), D("8"), 2, Rounding::kAbnt).ToString(), "0,12");
  EXPECT_THROW(DecimalNumber::Divide(D("1"), D("0")), DecimalError);
}

TEST(DecimalNumberTest, WideProductsKeepEighteenDecimals) {
  // Two unrounded 18-decimal values multiply without wrapping.
  const DecimalNumber b = DecimalNumber::Divide(D("1000"), D("0,82"));
  const DecimalNumber v = b * DecimalNumber::Divide(D("6"), D("100"));
  EXPECT_EQ(v.Rounded(2, Rounding::kAbnt).ToString(), "73,17");
  // Products drop trailing zeros, so the full scale remains only because the 20-decimal result
  // 73,17073170731707317072 rounds to a last digit of 1.
  EXPECT_EQ(v.scale(), DecimalNumber::kMaxScale);
  const DecimalNumber huge = DecimalNumber::FromUnits(static_cast<__int128>(1) << 120, 0);
  // An overflowing product sheds decimals and retries; at scale 0 there are none to shed, so it
  // raises.
  EXPECT_THROW(huge * huge, DecimalError);
  const DecimalNumber half = DecimalNumber::FromUnits(static_cast<__int128>(1) << 126, 0);
  // 2^126 doubled is 2^127, one past the largest signed 128-bit value.
  EXPECT_THROW(half + half, DecimalError);
}

TEST(DecimalNumberTest, DoublesEnterThroughTheNoiseStep) {
  // 1,005 is stored as 1,00499999999999989...: the 9-decimal step gives the
  // value typed, which the ABNT rule then rounds as a half.
  EXPECT_EQ(DecimalNumber::FromDouble(1.005).ToString(), "1,005");
  // The half stays down because the kept digit 0 is even.
  EXPECT_EQ(DecimalNumber::FromDouble(1.005).Rounded(2, Rounding::kAbnt).Format(2), "1,00");
  EXPECT_EQ(DecimalNumber::FromDouble(0.1 + 0.2).ToString(), "0,3");
  EXPECT_EQ(DecimalNumber::FromDouble(-96.5).ToString(), "-96,5");
  EXPECT_EQ(DecimalNumber::FromDouble(2.0 / 3.0).ToString(), "0,666666667");
  EXPECT_EQ(DecimalNumber::FromDouble(2.0 / 3.0, 2).ToString(), "0,67");
  EXPECT_THROW(DecimalNumber::FromDouble(std::nan("")), DecimalError);
  EXPECT_DOUBLE_EQ(D("1564,02").ToDouble(), 1564.02);
}

TEST(DecimalNumberTest, TextsInAndOut) {
  EXPECT_EQ(D("1.234,56").ToString(), "1234,56");
  EXPECT_EQ(D("1.234,56").Format(2), "1234,56");
  EXPECT_EQ(D("0").Format(2), "0,00");
  // Rounding leaves integer units of 0, which carry no sign, so no minus is printed.
  EXPECT_EQ(D("-0,001").Format(2), "0,00");
  EXPECT_EQ(D("-3,1").Format(2), "-3,10");
  EXPECT_EQ(D("1716,455").Format(2), "1716,46");
  EXPECT_EQ(D("12").Format(0), "12");
  EXPECT_FALSE(DecimalNumber::TryParse("").has_value());
  EXPECT_FALSE(DecimalNumber::TryParse("abc").has_value());
  EXPECT_THROW(D("12,3x"), ConversionError);
  // ToDecimal normalizes first, so 12,50 comes out as 125 with one decimal.
  EXPECT_EQ(D("12,50").ToDecimal(), (Decimal{125, 1}));
}

}  // namespace
}  // namespace quinvo
