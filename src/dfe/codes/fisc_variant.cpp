/*
 * Converts the tagged value into the type a caller asks for, each method switching on the kind
 * held. AsInteger narrows the result of AsInt64, while AsDateTime and AsBoolean fall back on
 * AsDouble for kinds they don't treat themselves. The empty value converts to "", 0 or false, and
 * text that cannot be read raises EConvertError.
 */
#include "dfe/codes/fisc_variant.h"

#include <charconv>
#include <cmath>

#include "dfe/codes/code_table.h"
#include "dfe/base/exception.h"

namespace quinvo::dfe {

namespace {

// The cast matters where char is signed: bytes of accented letters would be negative there and be
// cut off as blanks.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// from_chars takes neither leading blanks nor a plus sign, so both go first. The end pointer must
// reach the end of the text: "12a" stops at the "a" and fails.
bool ParseInt64(std::string_view s, int64_t& out) {
  s = Trimmed(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The decimal mark is a point whatever the locale, so "1,5" fails at the comma. from_chars also
// accepts "inf" and "nan", which isfinite turns away.
bool ParseDouble(std::string_view s, double& out) {
  s = Trimmed(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// to_chars writes no terminator, so the length comes from r.ptr.
std::string DoubleText(double d) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string TFiscVariant::AsString() const {
  switch (Tipo()) {
    case vtVazio: return {};
    case vtTexto: return std::get<std::string>(v_);
    case vtInteiro: return std::to_string(std::get<int32_t>(v_));
    case vtInt64: return std::to_string(std::get<int64_t>(v_));
    case vtDouble: return DoubleText(std::get<double>(v_));
    case vtDataHora: {
      // This is the tick count from the clock's own epoch, not the day number AsDateTime reads.
      auto ms = std::get<TDateTime>(v_).time_since_epoch().count();
      return std::to_string(ms);
    }
    case vtBoolean: return std::get<bool>(v_) ? "true" : "false";
  }
  return {};
}

int64_t TFiscVariant::AsInt64() const {
  switch (Tipo()) {
    case vtVazio: return 0;
    case vtTexto: {
      int64_t v = 0;
      if (!ParseInt64(std::get<std::string>(v_), v))
        throw EConvertError("'" + std::get<std::string>(v_) + "' não é um valor inteiro válido");
      return v;
    }
    case vtInteiro: return std::get<int32_t>(v_);
    case vtInt64: return std::get<int64_t>(v_);
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, whereas the text "2.5" throws.
    case vtDouble: return static_cast<int64_t>(std::llround(std::get<double>(v_)));
    case vtDataHora: return std::get<TDateTime>(v_).time_since_epoch().count();
    case vtBoolean: return std::get<bool>(v_) ? 1 : 0;
  }
  return 0;
}

int32_t TFiscVariant::AsInteger() const {
  int64_t v = AsInt64();
  // The range is checked before the cast, so 2147483648 throws instead of wrapping.
  if (v < INT32_MIN || v > INT32_MAX) throw EConvertError("'" + AsString() + "' não é um valor inteiro válido");
  return static_cast<int32_t>(v);
}

double TFiscVariant::AsDouble() const {
  switch (Tipo()) {
    case vtVazio: return 0;
    case vtTexto: {
      double v = 0;
      if (!ParseDouble(std::get<std::string>(v_), v))
        throw EConvertError("'" + std::get<std::string>(v_) + "' não é um valor de ponto flutuante válido");
      return v;
    }
    case vtInteiro: return std::get<int32_t>(v_);
    case vtInt64: return static_cast<double>(std::get<int64_t>(v_));
    case vtDouble: return std::get<double>(v_);
    case vtDataHora: return static_cast<double>(std::get<TDateTime>(v_).time_since_epoch().count());
    case vtBoolean: return std::get<bool>(v_) ? 1 : 0;
  }
  return 0;
}

TDateTime TFiscVariant::AsDateTime() const {
  using namespace std::chrono;
  constexpr local_days kZero{year{1899} / December / 30};
  switch (Tipo()) {
    case vtDataHora: return std::get<TDateTime>(v_);
    case vtTexto:
      throw EConvertError("'" + std::get<std::string>(v_) + "' não é uma data válida");
    default: {
      double d = AsDouble();
      // A day has 86400000 milliseconds: 1.5 becomes 129600000, which is 31/12/1899 12:00.
      auto ms = static_cast<int64_t>(std::llround(d * 86400000.0));
      return TDateTime{kZero} + milliseconds{ms};
    }
  }
}

bool TFiscVariant::AsBoolean() const {
  switch (Tipo()) {
    case vtVazio: return false;
    case vtTexto: {
      const std::string& s = std::get<std::string>(v_);
      if (SameTextFisc(s, "true")) return true;
      if (SameTextFisc(s, "false")) return false;
      throw EConvertError("'" + s + "' não é um valor booleano válido");
    }
    case vtBoolean: return std::get<bool>(v_);
    // Numbers are true unless zero.
    default: return AsDouble() != 0;
  }
}

}  // namespace quinvo::dfe
