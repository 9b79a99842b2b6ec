/*
 * Converts a stored value to the type a caller asks for and orders two values for sorts and
 * searches. The numeric, boolean and date reads switch on the kind held: null and blank text give
 * a zero or empty result, other text goes to the parsers in cv, and a kind with no conversion ends
 * in Incompatible, which throws. ToText accepts every kind, so Incompatible can use it to build
 * its message. CompareValues ranks the kinds first and then compares within a rank, bringing mixed
 * numbers or dates to one type through the same converting reads.
 */
#include "platform/db/value.h"

#include <cmath>
#include <cstring>

#include "platform/base/text.h"

namespace quinvo::db {

namespace cv = quinvo::convert;

// The result is a view, so it is valid only as long as the characters passed in.
std::string_view TrimRight(std::string_view s) { return text::TrimRightView(s, " "); }

namespace {

// True for an empty string too, since nothing but blanks and tabs is found in it.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// Never returns, which is why the default cases that call it need no value of their own. The field
// or param name is added only when the caller gave one.
[[noreturn]] void Incompatible(const Value& v, std::string_view what, const char* target) {
  std::string msg = "o valor \"" + v.ToText() + "\" não pode ser convertido em " + target;
  if (!what.empty()) msg += " para " + std::string(what);
  throw ConversionError(msg);
}

// The limit lies just under the int64 maximum of about 9.22e18, beyond which llround has no
// defined result; NaN and infinities are refused as well. Halves round away from zero: 2.5 gives 3
// and -2.5 gives -3.
int64_t RoundToInt(double d, const Value& v, std::string_view what) {
  if (!std::isfinite(d) || std::fabs(d) > 9.2e18) Incompatible(v, what, "número inteiro");
  return std::llround(d);
}

}  // namespace

int64_t Value::ToInt64(std::string_view what) const {
  switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Int: return Int();
    case Kind::Double: return RoundToInt(Dbl(), *this, what);
    // At scale 0 the units are the whole number itself.
    case Kind::Decimal: return Dec().Rescaled(0).units;
    case Kind::Bool: return Boolean() ? 1 : 0;
    case Kind::Date: return GetDate().Serial();
    case Kind::Text:
      if (Blank(Str())) return 0;
      return cv::ParseInteger(Str(), what);
    default: Incompatible(*this, what, "número inteiro");
  }
}

double Value::ToDouble(std::string_view what) const {
  switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Int: return static_cast<double>(Int());
    case Kind::Double: return Dbl();
    case Kind::Decimal: return Dec().ToDouble();
    case Kind::Bool: return Boolean() ? 1 : 0;
    case Kind::Date: return static_cast<double>(GetDate().Serial());
    case Kind::DateTime:
      // Whole days plus the share of the day, a day having 86400000 ms: 06:00 is 21600000 ms and
      // adds 0.25.
      return static_cast<double>(quinvo::DatePart(GetDateTime()).Serial()) +
             static_cast<double>(quinvo::TimePart(GetDateTime()).Msecs()) / 86400000.0;
    case Kind::Text:
      if (Blank(Str())) return 0;
      return cv::ParseFloat(Str(), what);
    default: Incompatible(*this, what, "número");
  }
}

Decimal Value::ToDecimal(int scale, std::string_view what) const {
  switch (kind()) {
    case Kind::Null: return Decimal{0, scale};
    case Kind::Int: return Decimal{Int(), 0}.Rescaled(scale);
    case Kind::Double: {
      // The scaled value must fit the int64 units, so the range is checked after multiplying and
      // before either way of rounding below.
      double d = Dbl() * std::pow(10.0, scale);
      if (!std::isfinite(d) || std::fabs(d) > 9.2e18) Incompatible(*this, what, "número decimal");
      // round the shortest decimal text, so 2.675 with scale 2 gives 2.68
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.15g", Dbl());
      std::string s = buf;
      // With this format, values from 1e15 up or below 0.0001 print with an exponent. They skip
      // the text route and are rounded from the scaled double: 0.00001 at scale 2 becomes 0.001
      // and then 0 units.
      if (s.find_first_of("eE") == std::string::npos) {
        // The parser reads pt-BR text, where the decimal mark is a comma: "2.675" is passed as
        // "2,675".
        for (char& c : s)
          if (c == '.') c = ',';
        if (auto p = cv::TryParseDecimal(s)) return p->Rescaled(scale);
      }
      return Decimal{std::llround(d), scale};
    }
    case Kind::Decimal: return Dec().Rescaled(scale);
    case Kind::Bool: return Decimal{Boolean() ? 1 : 0, 0}.Rescaled(scale);
    case Kind::Text:
      if (Blank(Str())) return Decimal{0, scale};
      return cv::ParseDecimal(Str(), what).Rescaled(scale);
    default: Incompatible(*this, what, "número decimal");
  }
}

bool Value::ToBool(std::string_view what) const {
  switch (kind()) {
    case Kind::Null: return false;
    case Kind::Int: return Int() != 0;
    case Kind::Double: return Dbl() != 0;
    case Kind::Decimal: return Dec().units != 0;
    case Kind::Bool: return Boolean();
    case Kind::Text:
      if (Blank(Str())) return false;
      return cv::ParseBool(Str(), what);
    default: Incompatible(*this, what, "valor lógico");
  }
}

quinvo::Date Value::ToDate(std::string_view what) const {
  switch (kind()) {
    case Kind::Null: return {};
    case Kind::Date: return GetDate();
    case Kind::DateTime: return quinvo::DatePart(GetDateTime());
    case Kind::Int: return quinvo::Date::FromSerial(Int());
    // Floor drops the time of day and, unlike a cast, also goes down for negative numbers: -1.25
    // falls on day -2, as in ToDateTime.
    case Kind::Double: return quinvo::Date::FromSerial(static_cast<int64_t>(std::floor(Dbl())));
    case Kind::Text: {
      if (Blank(Str())) return {};
      // The Try parsers signal failure with an empty result, so each form gets its turn. ParseDate
      // comes last because it takes the name for the error message.
      if (auto d = cv::TryParseDate(Str())) return *d;
      if (auto dt = cv::TryParseDateTime(Str())) return quinvo::DatePart(*dt);
      if (auto d = cv::TryParseIsoDateTime(Str())) return quinvo::DatePart(*d);
      return cv::ParseDate(Str(), what);
    }
    default: Incompatible(*this, what, "data");
  }
}

quinvo::Time Value::ToTime(std::string_view what) const {
  switch (kind()) {
    case Kind::Null: return {};
    case Kind::Time: return GetTime();
    case Kind::DateTime: return quinvo::TimePart(GetDateTime());
    // A date holds no time of day, so it reads like null here instead of failing.
    case Kind::Date: return {};
    case Kind::Text: {
      if (Blank(Str())) return {};
      if (auto t = cv::TryParseTime(Str())) return *t;
      if (auto dt = cv::TryParseDateTime(Str())) return quinvo::TimePart(*dt);
      if (auto dt = cv::TryParseIsoDateTime(Str())) return quinvo::TimePart(*dt);
      return cv::ParseTime(Str(), what);
    }
    default: Incompatible(*this, what, "hora");
  }
}

quinvo::DateTime Value::ToDateTime(std::string_view what) const {
  switch (kind()) {
    case Kind::Null: return {};
    case Kind::Date: return quinvo::MakeDateTime(GetDate());
    case Kind::DateTime: return GetDateTime();
    // Every lone time is put on the same fixed day, so times converted this way still order by
    // time of day.
    case Kind::Time: return quinvo::MakeDateTime(quinvo::Date{1899, 12, 30}, GetTime());
    case Kind::Double: {
      double d = Dbl();
      // Floor keeps the remainder from 0 up to 1 for negative numbers too: -1.25 is day -2 plus
      // 0.75, which is 18:00.
      int64_t days = static_cast<int64_t>(std::floor(d));
      int64_t ms = std::llround((d - static_cast<double>(days)) * 86400000.0);
      // Rounding can fill the day: a fraction of 0.999999999 gives 86400000 ms. Without the carry
      // the hour would come out as 24.
      if (ms >= 86400000) { ++days; ms -= 86400000; }
      // Divided down from milliseconds: 29100000 gives hour 8 and 485 minutes, 485 % 60 = 5, so
      // 08:05.
      quinvo::Time t{static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
                     static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000)};
      return quinvo::MakeDateTime(quinvo::Date::FromSerial(days), t);
    }
    case Kind::Text: {
      if (Blank(Str())) return {};
      if (auto dt = cv::TryParseDateTime(Str())) return *dt;
      if (auto dt = cv::TryParseIsoDateTime(Str())) return *dt;
      return cv::ParseDateTime(Str(), what);
    }
    default: Incompatible(*this, what, "data e hora");
  }
}

std::string Value::ToText() const {
  switch (kind()) {
    case Kind::Null: return {};
    case Kind::Int: return std::to_string(Int());
    case Kind::Double: return cv::FormatFloat(Dbl());
    case Kind::Decimal: return cv::FormatDecimal(Dec());
    case Kind::Bool: return Boolean() ? "True" : "False";
    // An invalid date gives empty text, the same as null.
    case Kind::Date: return GetDate().Valid() ? cv::FormatDate(GetDate()) : std::string();
    case Kind::Time: return cv::FormatTime(GetTime());
    case Kind::DateTime:
      return quinvo::DatePart(GetDateTime()).Valid() ? cv::FormatDateTime(GetDateTime()) : std::string();
    case Kind::Text: return Str();
    case Kind::Bytes: return GetBytes().data;
  }
  return {};
}

namespace {

// ASCII and Latin-1 letters (two-byte UTF-8) folded to upper case.
std::string FoldCase(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // In UTF-8 these lower-case letters have second bytes A0 to BE, with the capitals 0x20
      // below: C3 A3 (ã) becomes C3 83 (Ã). B7 is the division sign, not a letter. ÿ (BF) stays,
      // as its capital lies outside Latin-1.
      unsigned char n = static_cast<unsigned char>(out[i + 1]);
      if (n >= 0xA0 && n <= 0xBE && n != 0xB7) out[i + 1] = static_cast<char>(n - 0x20);
      ++i;
    }
  }
  return out;
}

int Sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

// Kinds with the same rank are compared by value; otherwise the rank alone decides. So the number
// 10 comes before the text "9", and True never equals 1.
int RankOf(Value::Kind k) {
  switch (k) {
    case Value::Kind::Null: return 0;
    case Value::Kind::Bool: return 1;
    case Value::Kind::Int:
    case Value::Kind::Double:
    case Value::Kind::Decimal: return 2;
    case Value::Kind::Date:
    case Value::Kind::DateTime: return 3;
    case Value::Kind::Time: return 4;
    case Value::Kind::Text: return 5;
    case Value::Kind::Bytes: return 6;
  }
  return 7;
}

}  // namespace

int CompareValues(const Value& a, const Value& b, bool ci) {
  using K = Value::Kind;
  int ra = RankOf(a.kind()), rb = RankOf(b.kind());
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (ra) {
    case 0: return 0;
    case 1: return static_cast<int>(a.Boolean()) - static_cast<int>(b.Boolean());
    case 2:
      // Compared as integers, because a double cannot hold every int64 above 2^53 exactly.
      if (a.kind() == K::Int && b.kind() == K::Int) return a.Int() < b.Int() ? -1 : a.Int() > b.Int();
      if (a.kind() == K::Decimal && b.kind() == K::Decimal) {
        // Both go to the larger scale, where no digit is lost: 1.5 and 1.50 both become 150 units
        // at scale 2.
        int s = std::max(a.Dec().scale, b.Dec().scale);
        int64_t x = a.Dec().Rescaled(s).units, y = b.Dec().Rescaled(s).units;
        return x < y ? -1 : x > y;
      }
      return Sign(a.ToDouble() - b.ToDouble());
    case 3: {
      // A plain date becomes a date-time first, so the two kinds can be compared with each other.
      auto x = a.ToDateTime(), y = b.ToDateTime();
      return x < y ? -1 : x > y;
    }
    case 4: return a.GetTime() < b.GetTime() ? -1 : a.GetTime() > b.GetTime();
    case 5: {
      // CHAR columns can come back padded, so "AB  " and "AB" are equal here, though operator==
      // tells them apart.
      std::string_view x = TrimRight(a.Str()), y = TrimRight(b.Str());
      if (ci) {
        // Folding changes case only. Accents remain and the order is by bytes, so "Ã" sorts after
        // "Z".
        std::string fx = FoldCase(x), fy = FoldCase(y);
        int c = fx.compare(fy);
        return c < 0 ? -1 : c > 0;
      }
      int c = x.compare(y);
      return c < 0 ? -1 : c > 0;
    }
    case 6: {
      // Binary data is compared whole, so trailing blanks count.
      int c = a.GetBytes().data.compare(b.GetBytes().data);
      return c < 0 ? -1 : c > 0;
    }
  }
  return 0;
}

}  // namespace quinvo::db
