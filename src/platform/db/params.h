#pragma once
// Named parameters of a statement (":name" in the SQL text).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace quinvo::db {

class Param {
 public:
  explicit Param(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

  const Value& GetValue() const { return value_; }
  Value AsVariant() const { return value_; }
  bool IsNull() const { return value_.IsNull(); }
  // Values are converted when bound, to the type the server describes:
  // text into a DATE param goes through the pt-BR converter on the client.
  void SetValue(Value v) { value_ = std::move(v); }
  void SetAsString(std::string_view v) { value_ = Value(std::string(v)); }
  void SetAsInteger(int64_t v) { value_ = Value(static_cast<long long>(v)); }
  void SetAsFloat(double v) { value_ = Value(v); }
  void SetAsBCD(const Decimal& v) { value_ = Value(v); }
  void SetAsBoolean(bool v) { value_ = Value(v); }
  void SetAsDate(const quinvo::Date& v) { value_ = Value(v); }
  void SetAsTime(const quinvo::Time& v) { value_ = Value(v); }
  void SetAsDateTime(const quinvo::DateTime& v) { value_ = Value(v); }
  void SetAsBlob(std::string bytes) { value_ = Value(Bytes{std::move(bytes)}); }
  void Clear() { value_ = Value(); }

  std::string AsString() const { return value_.ToText(); }

 private:
  std::string name_;
  Value value_;
};

class Params {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  Param* Items(int i) const { return items_.at(static_cast<size_t>(i)).get(); }
  Param* operator[](int i) const { return Items(i); }
  // Case-insensitive. ParamByName throws DbError "Parameter X not found".
  Param* FindParam(std::string_view name) const;
  Param* ParamByName(std::string_view name) const;
  Param* Add(std::string name);
  void Clear() { items_.clear(); }
  // Keeps values of params whose names stay.
  void Assign(const std::vector<std::string>& names);

 private:
  std::vector<std::unique_ptr<Param>> items_;
};

// ":name" occurrences outside quotes and comments replaced by "?". `names`
// gets the name of each placeholder in order (a name used twice appears
// twice). "::" and ":" not followed by a letter or "_" are left alone.
std::string ParseSqlParams(std::string_view sql, std::vector<std::string>& names);

}  // namespace quinvo::db
