/*
 * Turns pt-BR and ISO texts into numbers, dates and times, and formats them back. Number texts are
 * first cut by SplitNumber into sign, integer digits and fraction digits, which the decimal and
 * float readers assemble in their own way; the integer reader builds on the decimal one. The date
 * and time readers walk an index through the text with ReadInt and accept it when the index stops
 * exactly at the end and the parts pass Valid(). The throwing forms for numbers, dates and times
 * wrap the Try forms through OrFail, which raises ConversionError with the wording of
 * InvalidValueMessage.
 */
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/base/text.h"

namespace quinvo {

namespace {

// The index is the exponent, 0 to 18; 10^18 is the largest power of ten an int64_t can hold. Code
// that indexes the table must first keep its exponent within that range.
constexpr int64_t kPow10[] = {1LL,
                              10LL,
                              100LL,
                              1000LL,
                              10000LL,
                              100000LL,
                              1000000LL,
                              10000000LL,
                              100000000LL,
                              1000000000LL,
                              10000000000LL,
                              100000000000LL,
                              1000000000000LL,
                              10000000000000LL,
                              100000000000000LL,
                              1000000000000000LL,
                              10000000000000000LL,
                              100000000000000000LL,
                              1000000000000000000LL};

bool IsDigit(char c) { return text::IsDigit(c); }

std::string_view Trim(std::string_view s) { return text::TrimView(s, " \t"); }

// Number grammar: [sign] (digits | d{1,3}(.ddd)+ | "") [, digits]; at least
// one digit. Produces the plain digits of the integer and fraction parts.
struct NumberParts {
  // Kept apart from the digits, so that "-0,5" does not lose its sign with an integer part of
  // zero.
  bool negative = false;
  std::string int_digits;
  std::string frac_digits;
};

// Walks the text once from left to right and succeeds only if every character was consumed.
// "-1.234,56" gives negative, "1234" and "56". On false, `out` may be partly filled and must not
// be used.
bool SplitNumber(std::string_view s, NumberParts& out) {
  s = Trim(s);
  if (s.empty()) return false;
  size_t i = 0;
  if (s[0] == '-' || s[0] == '+') {
    out.negative = s[0] == '-';
    ++i;
  }
  size_t int_start = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  // May be zero, because ",25" is a number; the check at the end rejects a text with no digits on
  // either side.
  size_t first_group = i - int_start;
  out.int_digits.assign(s.substr(int_start, first_group));
  if (i < s.size() && s[i] == '.') {
    // thousands groups: the first 1..3 digits, then ".ddd" groups
    if (first_group < 1 || first_group > 3) return false;
    while (i < s.size() && s[i] == '.') {
      // A group takes four characters, the dot and three digits, so this bound also keeps the
      // reads of s[i + k] inside the text.
      if (i + 4 > s.size()) return false;
      for (size_t k = 1; k <= 3; ++k)
        if (!IsDigit(s[i + k])) return false;
      // A fourth digit after the dot means the group is too long: "1.2345" is refused, not read as
      // 1234 followed by 5.
      if (i + 4 < s.size() && IsDigit(s[i + 4])) return false;
      out.int_digits.append(s.substr(i + 1, 3));
      i += 4;
    }
  }
  if (i < s.size() && s[i] == ',') {
    ++i;
    size_t f = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == f) return false;  // "5," has no decimals
    out.frac_digits.assign(s.substr(f, i - f));
  }
  // Whatever is left here fits no part of the grammar, such as the second comma of "12,3,4" or the
  // letter of "12a".
  if (i != s.size()) return false;
  return !(out.int_digits.empty() && out.frac_digits.empty());
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

const char* KindText(convert::Expected kind) {
  switch (kind) {
    case convert::Expected::Integer: return "um número inteiro";
    case convert::Expected::Number: return "um número";
    case convert::Expected::Date: return "uma data (dd/mm/aaaa)";
    case convert::Expected::Time: return "uma hora (hh:mm:ss)";
    case convert::Expected::DateTime: return "uma data e hora (dd/mm/aaaa hh:mm:ss)";
    case convert::Expected::Bool: return "um valor lógico";
  }
  // Reached only by a value outside the listed kinds; it keeps the function returning a usable
  // text.
  return "um valor";
}

// Takes `what` before `kind`, the reverse of InvalidValueMessage, so mind the order when passing
// arguments on.
[[noreturn]] void Fail(std::string_view text, std::string_view what, convert::Expected kind) {
  throw ConversionError(convert::InvalidValueMessage(text, kind, what));
}

// Reads up to max_digits digits at `i` and leaves `i` after them, even when it returns false for
// too few. Digits beyond the maximum stay unread, so the caller must check what follows: in
// "15/03/20255" the year reads as 2025 and the leftover 5 makes the date fail. The small maximums
// passed here also keep `v` from overflowing.
bool ReadInt(std::string_view s, size_t& i, size_t min_digits, size_t max_digits, int& out) {
  size_t start = i;
  int v = 0;
  while (i < s.size() && IsDigit(s[i]) && i - start < max_digits) v = v * 10 + (s[i++] - '0');
  if (i - start < min_digits) return false;
  out = v;
  return true;
}

// `width` is a minimum: 5 at width 2 gives "05", while a longer number keeps all its digits.
std::string Pad(int v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

}  // namespace

double Decimal::ToDouble() const {
  if (scale <= 0) return static_cast<double>(units) * std::pow(10.0, -scale);
  // Divides by the power instead of multiplying by a negative one, since 10^2 is exact in a double
  // and 10^-2 is not; that leaves fewer roundings.
  return static_cast<double>(units) / std::pow(10.0, scale);
}

Decimal Decimal::Rescaled(int ns) const {
  if (ns == scale) return *this;
  if (ns > scale) {
    int d = ns - scale;
    if (d > 18) throw ConversionError("escala decimal fora do limite");
    // The product is formed in 128 bits so that it can be compared with the int64_t limits before
    // it is narrowed.
    __int128 v = static_cast<__int128>(units) * kPow10[d];
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
      throw ConversionError("valor decimal fora do limite");
    return Decimal{static_cast<int64_t>(v), ns};
  }
  int d = scale - ns;
  // The divisor would be at least 10^19, more than twice any int64_t magnitude, so the result
  // always rounds to zero.
  if (d > 18) return Decimal{0, ns};
  int64_t p = kPow10[d];
  int64_t q = units / p, r = units % p;
  if (r < 0) r = -r;
  // Division truncates toward zero, so the remainder's size alone decides the rounding and the
  // sign of `units` gives its direction. For -12345 from scale 3 to 2, q is -1234 and r is 5; 5 *
  // 2 >= 10 moves q to -1235. The sign comes from `units` because q can be 0, as for -5 from scale
  // 1 to 0.
  if (r * 2 >= p) q += units < 0 ? -1 : 1;
  return Decimal{q, ns};
}

bool Decimal::operator==(const Decimal& o) const {
  // Using the larger scale means each side is either unchanged or scaled up, so no digit is
  // rounded away before the comparison.
  int s = std::max(scale, o.scale);
  try {
    return Rescaled(s).units == o.Rescaled(s).units;
  } catch (const ConversionError&) {
    // Only the side being scaled up can throw; a value that overflows int64_t at this scale cannot
    // equal one that fits.
    return false;
  }
}

namespace convert {

// Joins integer and fraction digits into one whole number and keeps the fraction length as the
// scale: "1.234,56" becomes units 123456, scale 2. Fraction zeros normally survive, so "1,50" is
// 150 at scale 2.
std::optional<Decimal> TryParseDecimal(std::string_view text) {
  NumberParts p;
  if (!SplitNumber(text, p)) return std::nullopt;
  // drop leading zeros of the integer part
  size_t nz = p.int_digits.find_first_not_of('0');
  std::string digits = (nz == std::string::npos ? "" : p.int_digits.substr(nz)) + p.frac_digits;
  // trailing fraction zeros beyond 18 digits can go
  std::string frac = p.frac_digits;
  // `digits` ends with `frac`, so both must shrink together or the scale would no longer match the
  // units.
  while (digits.size() > 18 && !frac.empty() && frac.back() == '0') {
    frac.pop_back();
    digits.pop_back();
  }
  // Eighteen digits always fit in int64_t, so the loop below needs no overflow check. It also caps
  // the scale at 18, which TryParseInteger relies on when it indexes kPow10.
  if (digits.size() > 18) return std::nullopt;
  int64_t units = 0;
  for (char c : digits) units = units * 10 + (c - '0');
  return Decimal{p.negative ? -units : units, static_cast<int>(frac.size())};
}

std::optional<double> TryParseFloat(std::string_view text) {
  NumberParts p;
  if (!SplitNumber(text, p)) return std::nullopt;
  // Rebuilds the text with the grouping dots gone and "." as the decimal mark: "-1.234,5" becomes
  // "-1234.5", and ",25" becomes "0.25".
  std::string c = (p.negative ? "-" : "") + (p.int_digits.empty() ? "0" : p.int_digits);
  if (!p.frac_digits.empty()) c += "." + p.frac_digits;
  return std::strtod(c.c_str(), nullptr);
}

std::optional<int64_t> TryParseInteger(std::string_view text) {
  auto d = TryParseDecimal(text);
  if (!d) return std::nullopt;
  if (d->scale == 0) return d->units;
  // Zero decimals are accepted and others refused, without rounding: "12,00" is 1200 at scale 2
  // and gives 12, while "12,5" leaves a remainder of 5.
  if (d->units % kPow10[d->scale] != 0) return std::nullopt;
  return d->units / kPow10[d->scale];
}

std::optional<Date> TryParseDate(std::string_view text) {
  std::string_view s = Trim(text);
  size_t i = 0;
  Date d;
  // The bounds test must come before s[i++], which reads the separator and steps past it in one
  // go.
  if (!ReadInt(s, i, 1, 2, d.day) || i >= s.size() || s[i++] != '/') return std::nullopt;
  if (!ReadInt(s, i, 1, 2, d.month) || i >= s.size() || s[i++] != '/') return std::nullopt;
  size_t ys = i;
  if (!ReadInt(s, i, 4, 4, d.year) || i != s.size() || i - ys != 4) return std::nullopt;
  // The digits alone do not make a date; 31/02/2025 gets this far and is refused here.
  if (!d.Valid()) return std::nullopt;
  return d;
}

namespace {
// Reads a time starting at `i` and leaves `i` behind it, without asking whether the text ends
// there; WholeTime adds that check. Seconds and milliseconds that are absent keep the defaults of
// `t`.
bool ParseTimeAt(std::string_view s, size_t& i, Time& t) {
  if (!ReadInt(s, i, 1, 2, t.hour) || i >= s.size() || s[i++] != ':') return false;
  if (!ReadInt(s, i, 2, 2, t.minute)) return false;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!ReadInt(s, i, 2, 2, t.second)) return false;
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
      ++i;
      size_t st = i;
      int ms = 0;
      if (!ReadInt(s, i, 1, 3, ms)) return false;
      // Scales a short fraction to milliseconds by the number of digits read: in "10:20:30,5" one
      // digit was read, so 5 is multiplied twice and becomes 500.
      for (size_t k = i - st; k < 3; ++k) ms *= 10;
      t.msec = ms;
    }
  }
  return t.Valid();
}

// The time that fills s exactly.
std::optional<Time> WholeTime(std::string_view s) {
  size_t i = 0;
  Time t;
  if (!ParseTimeAt(s, i, t) || i != s.size()) return std::nullopt;
  return t;
}

// The parsed value, or the conversion error naming what was expected.
template <class T>
T OrFail(const std::optional<T>& v, std::string_view text, std::string_view what, convert::Expected kind) {
  // Fail never returns, so the dereference below always has a value.
  if (!v) Fail(text, what, kind);
  return *v;
}
}  // namespace

std::optional<Time> TryParseTime(std::string_view text) { return WholeTime(Trim(text)); }

std::optional<DateTime> TryParseDateTime(std::string_view text) {
  std::string_view s = Trim(text);
  size_t sp = s.find(' ');
  if (sp == std::string_view::npos) {
    auto d = TryParseDate(s);
    if (!d) return std::nullopt;
    return MakeDateTime(*d);
  }
  auto d = TryParseDate(s.substr(0, sp));
  if (!d) return std::nullopt;
  // Trimmed again so that several blanks may stand between date and time.
  auto t = WholeTime(Trim(s.substr(sp + 1)));
  if (!t) return std::nullopt;
  return MakeDateTime(*d, *t);
}

Decimal ParseDecimal(std::string_view text, std::string_view what) {
  return OrFail(TryParseDecimal(text), text, what, Expected::Number);
}
double ParseFloat(std::string_view text, std::string_view what) {
  return OrFail(TryParseFloat(text), text, what, Expected::Number);
}
int64_t ParseInteger(std::string_view text, std::string_view what) {
  return OrFail(TryParseInteger(text), text, what, Expected::Integer);
}
Date ParseDate(std::string_view text, std::string_view what) {
  return OrFail(TryParseDate(text), text, what, Expected::Date);
}
Time ParseTime(std::string_view text, std::string_view what) {
  return OrFail(TryParseTime(text), text, what, Expected::Time);
}
DateTime ParseDateTime(std::string_view text, std::string_view what) {
  return OrFail(TryParseDateTime(text), text, what, Expected::DateTime);
}

// Builds the text without throwing, so a caller can show it by itself. `text` is quoted as
// received, blanks included, and an empty `what` drops the part that names the field.
std::string InvalidValueMessage(std::string_view text, Expected kind, std::string_view what) {
  // The blanks a box was left with are no value at all.
  if (Trim(text).empty()) {
    std::string msg = std::string("É necessário informar ") + KindText(kind);
    if (!what.empty()) msg += " em " + std::string(what);
    return msg;
  }
  std::string msg = Quoted(text) + " não é " + KindText(kind) + " válido";
  // "data" and "hora" are feminine, so the last letter turns "válido" into "válida".
  if (kind == Expected::Date || kind == Expected::Time || kind == Expected::DateTime) msg.back() = 'a';
  if (!what.empty()) msg += " para " + std::string(what);
  return msg;
}

[[noreturn]] void FailInvalid(std::string_view text, Expected kind, std::string_view what) { Fail(text, what, kind); }

// Only blank text counts as zero; "dez reais" still throws.
double ParseFloatOrZero(std::string_view text, std::string_view what) {
  if (Trim(text).empty()) return 0;
  return ParseFloat(text, what);
}

bool ParseBool(std::string_view text, std::string_view what) {
  std::string s;
  // Raises ASCII letters only and leaves the bytes of "ã" alone, so "não" becomes "NãO". That is
  // why the list below holds it beside "NÃO".
  for (char c : Trim(text)) s += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (s == "TRUE" || s == "SIM" || s == "S" || s == "1" || s == "T" || s == "Y") return true;
  if (s == "FALSE" || s == "NÃO" || s == "NãO" || s == "NAO" || s == "N" || s == "0" || s == "F")
    return false;
  Fail(text, what, Expected::Bool);
}

std::string FormatFloat(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // Also catches negative zero, which printf would write as "-0".
  if (v == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  std::string s = buf;
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

std::string FormatDecimal(const Decimal& d) {
  int64_t u = d.units;
  bool neg = u < 0;
  // Negated as unsigned, because the smallest int64_t has no positive counterpart and negating it
  // as signed would overflow.
  uint64_t mag = neg ? 0 - static_cast<uint64_t>(u) : static_cast<uint64_t>(u);
  std::string digits = std::to_string(mag);
  if (d.scale <= 0) {
    // A negative scale stands for trailing zeros: units 12 at scale -2 prints "1200". Zero is left
    // out so that it does not print as "000".
    if (u != 0) digits.append(static_cast<size_t>(-d.scale), '0');
    return (neg ? "-" : "") + digits;
  }
  size_t sc = static_cast<size_t>(d.scale);
  // Pads so that at least one digit stays before the comma: units 5 at scale 2 becomes "005", then
  // "0,05".
  if (digits.size() <= sc) digits.insert(0, sc - digits.size() + 1, '0');
  std::string out = digits.substr(0, digits.size() - sc) + "," + digits.substr(digits.size() - sc);
  return (neg ? "-" : "") + out;
}

std::string FormatInteger(int64_t v) { return std::to_string(v); }

std::string FormatDate(const Date& d) {
  return Pad(d.day, 2) + "/" + Pad(d.month, 2) + "/" + Pad(d.year, 4);
}
std::string FormatLongDate(const Date& d) {
  static const char* const kDias[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                      "quinta-feira", "sexta-feira",   "sábado"};
  static const char* const kMeses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                       "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
  // DayOfWeek counts from Sunday as 0, which fixes the order of kDias. The date must be valid,
  // since month - 1 indexes kMeses unchecked.
  return std::string(kDias[DayOfWeek(MakeDateTime(d))]) + ", " + std::to_string(d.day) + " de " +
         kMeses[d.month - 1] + " de " + std::to_string(d.year);
}
std::string FormatTime(const Time& t) {
  return Pad(t.hour, 2) + ":" + Pad(t.minute, 2) + ":" + Pad(t.second, 2);
}
std::string FormatDateTime(const DateTime& dt) {
  const Date d = DatePart(dt);
  const Time t = TimePart(dt);
  if (t == Time{}) return FormatDate(d);
  return FormatDate(d) + " " + FormatTime(t);
}

std::string FormatMoney(double value, int decimals) {
  char buf[64];
  // Formats the magnitude only, so the grouping below never meets a minus sign; the sign is put
  // back at the end.
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
  std::string s = buf;
  size_t dot = s.find('.');
  std::string ip = s.substr(0, dot), fp = dot == std::string::npos ? "" : s.substr(dot + 1);
  std::string grouped;
  for (size_t i = 0; i < ip.size(); ++i) {
    // A dot goes in wherever the digits still to come are a multiple of three: for "1234567" that
    // is before the 2 and before the 5.
    if (i > 0 && (ip.size() - i) % 3 == 0) grouped += '.';
    grouped += ip[i];
  }
  // Looks at the rounded text, not the value, so -0.001 with two decimals prints "0,00" without a
  // minus.
  bool zero = s.find_first_not_of("0.") == std::string::npos;
  std::string out = (value < 0 && !zero ? "-" : "") + grouped;
  if (!fp.empty()) out += "," + fp;
  return out;
}

std::string IsoDate(const Date& d) {
  return Pad(d.year, 4) + "-" + Pad(d.month, 2) + "-" + Pad(d.day, 2);
}
std::string IsoTime(const Time& t) { return FormatTime(t); }
std::string IsoDateTime(const DateTime& dt) { return IsoDate(DatePart(dt)) + " " + IsoTime(TimePart(dt)); }

std::optional<Date> TryParseIsoDate(std::string_view text) {
  std::string_view s = Trim(text);
  size_t i = 0;
  Date d;
  if (!ReadInt(s, i, 4, 4, d.year) || i >= s.size() || s[i++] != '-') return std::nullopt;
  if (!ReadInt(s, i, 2, 2, d.month) || i >= s.size() || s[i++] != '-') return std::nullopt;
  if (!ReadInt(s, i, 2, 2, d.day) || i != s.size()) return std::nullopt;
  if (!d.Valid()) return std::nullopt;
  return d;
}

// The date must fill exactly ten characters, which puts the separator at index 10 and the time
// from index 11 on.
std::optional<DateTime> TryParseIsoDateTime(std::string_view text) {
  std::string_view s = Trim(text);
  if (s.size() < 10) return std::nullopt;
  auto d = TryParseIsoDate(s.substr(0, 10));
  if (!d) return std::nullopt;
  if (s.size() == 10) return MakeDateTime(*d);
  if (s[10] != ' ' && s[10] != 'T') return std::nullopt;
  auto t = WholeTime(s.substr(11));
  if (!t) return std::nullopt;
  return MakeDateTime(*d, *t);
}

std::optional<Time> TryParseIsoTime(std::string_view text) { return TryParseTime(text); }

double WidenFloat(float value) {
  // Zero and non-finite values need no digits repaired, and returning early keeps the sign of a
  // negative zero.
  if (!std::isfinite(value) || value == 0.0f) return static_cast<double>(value);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return std::strtod(buf, nullptr);
}

}  // namespace convert
}  // namespace quinvo
