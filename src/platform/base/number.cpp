#include "platform/base/number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace quinvo::number {

namespace {
// Room for the fixed form of the largest double (309 digits) and its sign.
constexpr std::size_t kFixedRoom = 400;
}  // namespace

namespace {

constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

// The common case without the general conversion: a value whose shortest
// fixed form has no more decimals than asked, small enough (below 2^50 over
// ten to the places asked) that numbers of that many places lie further
// apart than doubles do. Then the one number of the fewest places that reads
// back as the value is its shortest form, and the nearest whole number to
// the scaled value finds it. The text's end in buf (room for kShortRoom),
// with its decimals; nullptr when the value is not such a one.
constexpr std::size_t kShortRoom = 48;

char* FixedDecimalShort(double value, std::size_t casas, char separator, char* buf, int& decimais) {
  if (casas >= std::size(kPowers)) return nullptr;
  const double a = std::fabs(value);
  if (!(a < 1125899906842624.0 / kPowers[casas])) return nullptr;
  for (std::size_t d = 0; d <= casas; ++d) {
    // The nearest whole number (below 2^50, so the cast is exact): the value
    // lies within a quarter of it when it has d places at all.
    const auto whole = static_cast<unsigned long long>(a * kPowers[d] + 0.5);
    if (static_cast<double>(whole) / kPowers[d] != a) continue;
    // The d places of the fraction, its leading zeros included, taken off
    // the right of the whole number by tens (no division by a scale known
    // only here); what is left is the whole part.
    char fracao[std::size(kPowers)];
    unsigned long long inteiro = whole;
    for (std::size_t i = d; i > 0; --i) {
      fracao[i - 1] = static_cast<char>('0' + inteiro % 10);
      inteiro /= 10;
    }
    char* o = buf;
    if (std::signbit(value) && whole != 0) *o++ = '-';  // a zero has no sign
    o = std::to_chars(o, buf + kShortRoom, inteiro).ptr;
    if (casas > 0) {
      *o++ = separator;
      // Then zeros up to the places asked.
      for (std::size_t i = 0; i < d; ++i) *o++ = fracao[i];
      for (std::size_t i = d; i < casas; ++i) *o++ = '0';
    }
    decimais = static_cast<int>(d);
    return o;
  }
  return nullptr;
}

}  // namespace

FixedDecimalText FixedDecimalWithCount(double value, int decimals, char separator) {
  if (!std::isfinite(value)) value = 0;
  const std::size_t casas = decimals > 0 ? static_cast<std::size_t>(decimals) : 0;
  char buf[kFixedRoom];
  // Built on the stack and copied once: the text nearly always fits the
  // string's own room, so most values take no allocation at all.
  int decimais = 0;
  if (const char* fim = FixedDecimalShort(value, casas, separator, buf, decimais))
    return FixedDecimalText{std::string(buf, static_cast<std::size_t>(fim - buf)), decimais};
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  const char* p = buf;
  const char* const end = r.ptr;
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  const char* const dot = std::find(p, end, '.');
  const char* const frac = dot == end ? end : dot + 1;
  const std::size_t n_frac = static_cast<std::size_t>(end - frac);
  const bool round_up = n_frac > casas && frac[casas] >= '5';

  FixedDecimalText out;
  out.source_decimals = static_cast<int>(n_frac);
  std::string& s = out.text;
  s.reserve(static_cast<std::size_t>(dot - p) + casas + 3);
  if (negative) s += '-';
  const std::size_t first = s.size();
  s.append(p, dot);
  if (casas > 0) {
    s += separator;
    s.append(frac, std::min(n_frac, casas));
    if (n_frac < casas) s.append(casas - n_frac, '0');
  }
  if (round_up) {
    std::size_t i = s.size();
    bool carried = true;
    while (carried && i > first) {
      char& c = s[--i];
      if (c == separator) continue;
      if (c == '9') {
        c = '0';
      } else {
        ++c;
        carried = false;
      }
    }
    if (carried) s.insert(first, 1, '1');
  }
  if (negative) {
    bool zero = true;
    for (std::size_t i = first; i < s.size() && zero; ++i)
      if (s[i] != '0' && s[i] != separator) zero = false;
    if (zero) s.erase(0, 1);
  }
  return out;
}

std::string FixedDecimal(double value, int decimals, char separator) {
  return FixedDecimalWithCount(value, decimals, separator).text;
}

std::string FixedBinary(double value, int decimals) {
  char buf[kFixedRoom];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

std::string ShortestNumber(double value, char separator) {
  char buf[kFixedRoom];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, r.ptr);
  if (separator != '.')
    for (char& c : s)
      if (c == '.') c = separator;
  return s;
}

int ShortestDecimals(double value) {
  if (!std::isfinite(value)) return 0;
  char buf[kFixedRoom];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  const char* dot = std::find(buf, r.ptr, '.');
  return dot == r.ptr ? 0 : static_cast<int>(r.ptr - dot - 1);
}

double RoundHalfAway(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double x = std::fabs(v) * scale;
  double whole = std::floor(x);
  if (x - whole >= 0.5 - 1e-9 * std::max(1.0, x)) whole += 1;
  return std::copysign(whole / scale, v);
}

double RoundHalfEven(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::nearbyint(v * scale) / scale;
}

double RoundAbnt(double value, int decimals) {
  if (!std::isfinite(value)) return 0;
  if (decimals < 0) decimals = 0;
  const long double scale = std::pow(10.0L, decimals);
  // v in units of 1e-9, integer from here on: k, the first two decimals and
  // the fraction of 10 v read exactly.
  const long double scaled = std::fabs(static_cast<long double>(value)) * scale * 1e9L;
  if (scaled >= 1.0e27L) return value;  // beyond any rounding at this precision
  const __int128 units = static_cast<__int128>(roundl(scaled));
  constexpr __int128 kOne = 1000000000;
  const __int128 k = units / kOne;
  const __int128 fraction = units % kOne;           // the decimals of v, in 1e-9
  const int d = static_cast<int>(fraction / 10000000);  // its first two
  __int128 r = k;
  if (d > 50) {
    r = k + 1;
  } else if (d == 50) {
    const __int128 behind = (fraction * 10) % kOne;  // the fraction of 10 v, in 1e-9
    if (k % 2 == 1 || behind > 10000) r = k + 1;
  }
  const long double result = static_cast<long double>(r) / scale;
  return static_cast<double>(value < 0 ? -result : result);
}

}  // namespace quinvo::number
