#pragma once
// A database value: null, integer, double, exact decimal, boolean, date,
// time, date-time, UTF-8 text or bytes (binary blobs).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/base/convert.h"
#include "platform/base/datetime.h"

namespace quinvo::db {

using quinvo::Date;
using quinvo::DateTime;
using quinvo::Decimal;
using quinvo::Time;

struct Bytes {
  std::string data;
  bool operator==(const Bytes&) const = default;
};

class Value {
 public:
  enum class Kind { Null, Int, Double, Decimal, Bool, Date, Time, DateTime, Text, Bytes };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(int v) : v_(int64_t{v}) {}
  Value(long v) : v_(int64_t{v}) {}
  Value(long long v) : v_(int64_t(v)) {}
  Value(unsigned v) : v_(int64_t{v}) {}
  Value(unsigned long v) : v_(static_cast<int64_t>(v)) {}
  Value(unsigned long long v) : v_(static_cast<int64_t>(v)) {}
  Value(double v) : v_(v) {}
  Value(float v) : v_(static_cast<double>(v)) {}
  Value(Decimal v) : v_(v) {}
  Value(bool v) : v_(v) {}
  Value(Date v) : v_(v) {}
  Value(Time v) : v_(v) {}
  Value(DateTime v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(std::string_view v) : v_(std::string(v)) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(Bytes v) : v_(std::move(v)) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool IsNull() const { return v_.index() == 0; }
  bool IsText() const { return kind() == Kind::Text; }
  bool IsNumber() const { return kind() == Kind::Int || kind() == Kind::Double || kind() == Kind::Decimal; }

  // Raw access; the kind must match (else std::bad_variant_access).
  int64_t Int() const { return std::get<int64_t>(v_); }
  double Dbl() const { return std::get<double>(v_); }
  const Decimal& Dec() const { return std::get<Decimal>(v_); }
  bool Boolean() const { return std::get<bool>(v_); }
  const quinvo::Date& GetDate() const { return std::get<quinvo::Date>(v_); }
  const quinvo::Time& GetTime() const { return std::get<quinvo::Time>(v_); }
  quinvo::DateTime GetDateTime() const { return std::get<quinvo::DateTime>(v_); }
  const std::string& Str() const { return std::get<std::string>(v_); }
  const Bytes& GetBytes() const { return std::get<Bytes>(v_); }

  // Converting reads; `what` names the field or param in a ConversionError.
  // Text goes through the pt-BR converter. Null reads as 0 / false / "" /
  // an invalid (zero) date.
  int64_t ToInt64(std::string_view what = {}) const;
  double ToDouble(std::string_view what = {}) const;
  Decimal ToDecimal(int scale, std::string_view what = {}) const;
  bool ToBool(std::string_view what = {}) const;
  quinvo::Date ToDate(std::string_view what = {}) const;
  quinvo::Time ToTime(std::string_view what = {}) const;
  quinvo::DateTime ToDateTime(std::string_view what = {}) const;
  // pt-BR text: "1234,5", "15/03/2025", "True"/"False" for booleans.
  std::string ToText() const;

  // Same kind and value (texts byte for byte).
  bool operator==(const Value& o) const { return v_ == o.v_; }

 private:
  std::variant<std::monostate, int64_t, double, Decimal, bool, quinvo::Date, quinvo::Time,
               quinvo::DateTime, std::string, Bytes>
      v_;
};

// Ordering for sorts and Locate: null first, numbers by value, texts by
// bytes without trailing blanks. Returns <0, 0, >0.
int CompareValues(const Value& a, const Value& b, bool case_insensitive = false);

// Text without trailing blanks.
std::string_view TrimRight(std::string_view s);

}  // namespace quinvo::db
