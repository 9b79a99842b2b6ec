#pragma once
// The one set of number-to-text and rounding routines besides the pt-BR
// converter (platform/base/convert.h, which reads and writes the regional
// texts: "1.234,50", FormatFloat, FormatMoney). These are the fixed and
// shortest decimal texts of the fiscal files, independent of the process
// locale, and the two roundings the forms use.
#include <string>

namespace quinvo::number {

// Fixed decimals, rounded half away from zero on the value's shortest
// decimal form (so 2.675 gives "2.68", not the binary "2.67"), no thousands
// separator, "-" only for a negative value that does not round to zero
// ("0.50", "-1234.57", "0.00" for -0.001). NaN and infinities read as 0;
// a negative count is 0.
std::string FixedDecimal(double value, int decimals, char separator = '.');

// FixedDecimal and, from the same conversion, how many decimals the value's
// shortest fixed form has (1234.5 -> 1, 0.125 -> 3, 7 -> 0, 1e-7 -> 7): the
// fiscal writers refuse a value with more decimals than its field holds, and
// this spares them a second conversion.
struct FixedDecimalText {
  std::string text;
  int source_decimals = 0;
  bool Exceeds(int decimals) const { return source_decimals > decimals; }
};
FixedDecimalText FixedDecimalWithCount(double value, int decimals, char separator = '.');

// Fixed decimals of the binary value, as C's "%.*f" with the decimal point
// ("2.67" for 2.675, "-0.00" for -0.001, "nan"): the version numbers of the
// services and the amounts a QR code carries.
std::string FixedBinary(double value, int decimals);

// Shortest text that reads back as the same double, decimal point replaced by
// `separator`; exponent form when that is shorter ("1234.5", "1e-07", "1e+20").
std::string ShortestNumber(double value, char separator = '.');
// Decimals of the shortest fixed form, as FixedDecimalWithCount counts them.
int ShortestDecimals(double value);

// Half away from zero at `decimals` places, on the decimal value a user
// typed (a tolerance of 1e-9 relative absorbs the binary representation:
// 1.005 -> 1.01).
double RoundHalfAway(double value, int decimals);
// Half to even at `decimals` places on the binary value (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value, int decimals);

// ABNT NBR 5891 at `decimals` places, the rounding of the product registry:
// v = |value| x 10^decimals taken to 9 decimals (to drop the binary
// representation error), k its integer part, d its first two decimals;
// d > 50 gives k + 1, d < 50 gives k, d = 50 gives k + 1 when k is odd and
// otherwise only when the fraction of 10 x v exceeds 0.00001. The result
// keeps the sign of the value (3.125 -> 3.12, 3.375 -> 3.38, 2.5 -> 2 at 0).
double RoundAbnt(double value, int decimals);

}  // namespace quinvo::number
