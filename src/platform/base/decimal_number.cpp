#include "platform/base/decimal_number.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace quinvo {
namespace {

using i128 = __int128;

constexpr i128 Pow10(int n) {
  i128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

[[noreturn]] void Overflow() { throw DecimalError("Valor numérico fora do limite do cálculo"); }

i128 Mul(i128 a, i128 b) {
  i128 r;
  if (__builtin_mul_overflow(a, b, &r)) Overflow();
  return r;
}

i128 Add(i128 a, i128 b) {
  i128 r;
  if (__builtin_add_overflow(a, b, &r)) Overflow();
  return r;
}

// Whether the magnitude q (kept part) with the dropped remainder `rem` out of
// `unit` (10^dropped digits) rounds up.
bool RoundsUp(i128 q, i128 rem, int dropped, Rounding mode) {
  if (rem == 0) return false;
  const i128 unit = Pow10(dropped);
  switch (mode) {
    case Rounding::kHalfUp:
      return rem * 2 >= unit;
    case Rounding::kHalfEven:
      return rem * 2 > unit || (rem * 2 == unit && (q % 2) != 0);
    case Rounding::kAbnt: {
      // The first two dropped digits decide; at exactly 50 an odd kept digit
      // goes up, an even one only when what follows the first dropped digit
      // exceeds 0.00001 of that digit's unit.
      const i128 two = dropped >= 2 ? rem / Pow10(dropped - 2) : rem * 10;
      if (two < 50) return false;
      if (two > 50) return true;
      if (q % 2 != 0) return true;
      const i128 digit_unit = Pow10(dropped - 1);
      const i128 rest = rem - 5 * digit_unit;
      return rest * 100000 > digit_unit;
    }
  }
  return false;
}

std::string Digits(i128 magnitude) {
  if (magnitude == 0) return "0";
  std::string s;
  while (magnitude > 0) {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  }
  return s;
}

std::string Render(i128 units, int scale) {
  const bool negative = units < 0;
  std::string digits = Digits(negative ? -units : units);
  if (scale > 0) {
    if (static_cast<int>(digits.size()) <= scale) digits.insert(0, scale - digits.size() + 1, '0');
    digits.insert(digits.size() - scale, ",");
  }
  return negative ? "-" + digits : digits;
}

}  // namespace

DecimalNumber DecimalNumber::FromUnits(__int128 units, int scale) {
  if (scale < 0) {
    return FromUnits(Mul(units, Pow10(-scale)), 0);
  }
  DecimalNumber d;
  d.units_ = units;
  d.scale_ = scale;
  if (scale > kMaxScale) return d.Rounded(kMaxScale, Rounding::kHalfEven);
  return d;
}

DecimalNumber DecimalNumber::FromDecimal(const Decimal& value) { return FromUnits(value.units, value.scale); }

DecimalNumber DecimalNumber::FromDouble(double value, int decimals) {
  if (!std::isfinite(value)) throw DecimalError("Valor numérico inválido");
  if (decimals < 0 || decimals > kMaxScale) throw DecimalError("Número de casas decimais inválido");
  // The shortest exact route: the C library prints the binary value rounded
  // to the decimals asked for, and the digits are read back exactly.
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  if (n <= 0 || n >= static_cast<int>(sizeof buf)) Overflow();
  i128 units = 0;
  bool negative = false;
  int scale = 0;
  bool in_fraction = false;
  for (const char* p = buf; *p; ++p) {
    if (*p == '-') {
      negative = true;
    } else if (*p == '.') {
      in_fraction = true;
    } else if (*p >= '0' && *p <= '9') {
      units = Add(Mul(units, 10), *p - '0');
      if (in_fraction) ++scale;
    }
  }
  return FromUnits(negative ? -units : units, scale).Normalized();
}

DecimalNumber DecimalNumber::Parse(std::string_view text, std::string_view what) {
  return FromDecimal(convert::ParseDecimal(text, what));
}

std::optional<DecimalNumber> DecimalNumber::TryParse(std::string_view text) {
  try {
    auto d = convert::TryParseDecimal(text);
    if (!d) return std::nullopt;
    return FromDecimal(*d);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

DecimalNumber DecimalNumber::operator-() const { return FromUnits(-units_, scale_); }

DecimalNumber DecimalNumber::Abs() const { return units_ < 0 ? -*this : *this; }

DecimalNumber operator+(const DecimalNumber& a, const DecimalNumber& b) {
  const int s = std::max(a.scale_, b.scale_);
  return DecimalNumber::FromUnits(Add(Mul(a.units_, Pow10(s - a.scale_)), Mul(b.units_, Pow10(s - b.scale_))), s);
}

DecimalNumber operator-(const DecimalNumber& a, const DecimalNumber& b) { return a + (-b); }

DecimalNumber operator*(const DecimalNumber& a, const DecimalNumber& b) {
  DecimalNumber x = a.Normalized();
  DecimalNumber y = b.Normalized();
  for (;;) {
    i128 r;
    if (!__builtin_mul_overflow(x.units_, y.units_, &r)) {
      DecimalNumber p;
      p.units_ = r;
      p.scale_ = x.scale_ + y.scale_;
      if (p.scale_ > DecimalNumber::kMaxScale) p = p.Rounded(DecimalNumber::kMaxScale, Rounding::kHalfEven);
      return p.Normalized();
    }
    // Too many digits for 128 bits: give up the last decimal of the operand
    // carrying more of them (its value is already beyond what a result
    // rounded to 18 decimals can show).
    DecimalNumber& wider = x.scale_ >= y.scale_ ? x : y;
    if (wider.scale_ == 0) Overflow();
    wider = wider.Rounded(wider.scale_ - 1, Rounding::kHalfEven);
  }
}

DecimalNumber DecimalNumber::Divide(const DecimalNumber& a, const DecimalNumber& b, int scale, Rounding mode) {
  if (b.units_ == 0) throw DecimalError("Divisão por zero");
  if (scale < 0 || scale > kMaxScale) throw DecimalError("Número de casas decimais inválido");
  if (mode == Rounding::kAbnt && scale < kMaxScale) {
    return Divide(a, b, kMaxScale, Rounding::kHalfEven).Rounded(scale, Rounding::kAbnt);
  }
  const bool negative = (a.units_ < 0) != (b.units_ < 0);
  i128 n = a.units_ < 0 ? -a.units_ : a.units_;
  i128 d = b.units_ < 0 ? -b.units_ : b.units_;
  // units = n / d * 10^e
  int e = b.scale_ - a.scale_ + scale;
  if (e < 0) {
    d = Mul(d, Pow10(-e));
    e = 0;
  }
  i128 q = n / d;
  i128 r = n % d;
  for (int i = 0; i < e; ++i) {
    q = Add(Mul(q, 10), Mul(r, 10) / d);
    r = Mul(r, 10) % d;
  }
  // Round on the exact remainder r / d.
  bool up = false;
  if (r != 0) {
    const i128 twice = Mul(r, 2);
    switch (mode) {
      case Rounding::kHalfUp:
      case Rounding::kAbnt:  // only reached at 18 decimals
        up = twice >= d;
        break;
      case Rounding::kHalfEven:
        up = twice > d || (twice == d && q % 2 != 0);
        break;
    }
  }
  if (up) q = Add(q, 1);
  return FromUnits(negative ? -q : q, scale);
}

std::strong_ordering operator<=>(const DecimalNumber& a, const DecimalNumber& b) {
  // Compared as integer part and 18-decimal fraction, so no alignment can overflow.
  const i128 ia = a.units_ / Pow10(a.scale_), ib = b.units_ / Pow10(b.scale_);
  if (ia != ib) return ia <=> ib;
  const i128 fa = (a.units_ % Pow10(a.scale_)) * Pow10(DecimalNumber::kMaxScale - a.scale_);
  const i128 fb = (b.units_ % Pow10(b.scale_)) * Pow10(DecimalNumber::kMaxScale - b.scale_);
  return fa <=> fb;
}

DecimalNumber DecimalNumber::Rounded(int decimals, Rounding mode) const {
  if (decimals < 0) decimals = 0;
  if (decimals >= scale_) return *this;
  // The ABNT rule first drops the noise past nine decimals of the shifted
  // value (0,13499999999999 is the half 0,135), then applies its half rule.
  if (mode == Rounding::kAbnt && scale_ > decimals + 9)
    return Rounded(decimals + 9, Rounding::kHalfUp).Rounded(decimals, Rounding::kAbnt);
  const int dropped = scale_ - decimals;
  const bool negative = units_ < 0;
  const i128 magnitude = negative ? -units_ : units_;
  i128 q = magnitude / Pow10(dropped);
  const i128 rem = magnitude % Pow10(dropped);
  if (RoundsUp(q, rem, dropped, mode)) ++q;
  DecimalNumber d;
  d.units_ = negative ? -q : q;
  d.scale_ = decimals;
  return d;
}

DecimalNumber DecimalNumber::Normalized() const {
  DecimalNumber d = *this;
  while (d.scale_ > 0 && d.units_ % 10 == 0) {
    d.units_ /= 10;
    --d.scale_;
  }
  return d;
}

double DecimalNumber::ToDouble() const {
  return static_cast<double>(static_cast<long double>(units_) / static_cast<long double>(Pow10(scale_)));
}

Decimal DecimalNumber::ToDecimal() const {
  const DecimalNumber n = Normalized();
  if (n.units_ > INT64_MAX || n.units_ < INT64_MIN) Overflow();
  return Decimal{static_cast<int64_t>(n.units_), n.scale_};
}

std::string DecimalNumber::Format(int decimals) const {
  DecimalNumber r = Rounded(decimals, Rounding::kHalfUp);
  if (r.scale_ < decimals) r = FromUnits(Mul(r.units_, Pow10(decimals - r.scale_)), decimals);
  if (r.units_ == 0) r.units_ = 0;  // no "-0,00"
  return Render(r.units_, r.scale_);
}

std::string DecimalNumber::ToString() const {
  const DecimalNumber n = Normalized();
  return Render(n.units_, n.scale_);
}

}  // namespace quinvo
