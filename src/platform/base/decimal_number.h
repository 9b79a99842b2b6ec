#pragma once
// Exact decimal arithmetic for money and taxes: value = units / 10^scale with
// 128-bit units and a scale of 0 to 18 decimals, so unrounded intermediate
// values (a base grossed up by a rate, a share of a discount) keep every digit
// a tax rule looks at. No binary floating point is involved except in
// FromDouble, the one entry for REAL columns read from a database.
#include <compare>
#include <string>
#include <string_view>

#include "platform/base/convert.h"
#include "platform/base/exception.h"

namespace quinvo {

class DecimalError : public Exception {
 public:
  using Exception::Exception;
};

enum class Rounding {
  kAbnt,      // ABNT NBR 5891: an exact half goes to the even neighbour (tolerance 0.00001 of the digit)
  kHalfUp,    // halves away from zero
  kHalfEven,  // halves to the even neighbour (banker's rounding)
};

class DecimalNumber {
 public:
  static constexpr int kMaxScale = 18;

  constexpr DecimalNumber() = default;
  DecimalNumber(int64_t integer) : units_(integer), scale_(0) {}  // NOLINT: implicit, as for integers
  static DecimalNumber FromUnits(__int128 units, int scale);
  static DecimalNumber FromDecimal(const Decimal& value);
  // A REAL of the database: the binary value rounded half-up to `decimals`
  // (9 by default), which drops the floating-point noise (1.005 stored as
  // 1.00499999999999989 reads 1.005).
  static DecimalNumber FromDouble(double value, int decimals = 9);

  // pt-BR text through the shared converter ("1.234,56", "-0,5"). Parse
  // raises ConversionError on text that is not a number; TryParse gives
  // nullopt for that and for empty text.
  static DecimalNumber Parse(std::string_view text, std::string_view what = {});
  static std::optional<DecimalNumber> TryParse(std::string_view text);

  __int128 units() const { return units_; }
  int scale() const { return scale_; }
  bool IsZero() const { return units_ == 0; }
  bool IsNegative() const { return units_ < 0; }
  int Sign() const { return units_ < 0 ? -1 : (units_ > 0 ? 1 : 0); }

  DecimalNumber operator-() const;
  DecimalNumber Abs() const;
  friend DecimalNumber operator+(const DecimalNumber& a, const DecimalNumber& b);
  friend DecimalNumber operator-(const DecimalNumber& a, const DecimalNumber& b);
  // Exact while the result fits 18 decimals; beyond that the extra digits
  // are rounded half-even (never silently wrapped: overflow raises).
  friend DecimalNumber operator*(const DecimalNumber& a, const DecimalNumber& b);
  DecimalNumber& operator+=(const DecimalNumber& o) { return *this = *this + o; }
  DecimalNumber& operator-=(const DecimalNumber& o) { return *this = *this - o; }
  DecimalNumber& operator*=(const DecimalNumber& o) { return *this = *this * o; }
  // a / b rounded to `scale` decimals; division by zero raises DecimalError.
  static DecimalNumber Divide(const DecimalNumber& a, const DecimalNumber& b, int scale = kMaxScale,
                              Rounding mode = Rounding::kHalfEven);

  friend std::strong_ordering operator<=>(const DecimalNumber& a, const DecimalNumber& b);
  friend bool operator==(const DecimalNumber& a, const DecimalNumber& b) { return (a <=> b) == 0; }

  DecimalNumber Rounded(int decimals, Rounding mode) const;
  // Same value with trailing zero decimals dropped (1,2500 -> 1,25).
  DecimalNumber Normalized() const;

  double ToDouble() const;
  // The value as the plain converter's holder; raises when it needs more
  // than 64 bits.
  Decimal ToDecimal() const;
  // Fixed decimals, rounded half-up, no thousands separator: the "0.00"
  // pattern of value boxes ("1234,50", "0,00", "-3,10").
  std::string Format(int decimals) const;
  // Shortest text of the exact value ("51,8515", "4,2", "10").
  std::string ToString() const;

 private:
  __int128 units_ = 0;
  int scale_ = 0;
};

}  // namespace quinvo
