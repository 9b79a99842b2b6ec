/*
 * Gives typed access to one column of a dataset's current record. A field holds only its
 * description: each read goes to the dataset by column index, and the As... readers convert what
 * comes back. Writes run the other way: each SetAs... wraps its argument in a Value and hands it
 * to SetValue, which passes it through Coerce before the dataset stores it, so the record buffer
 * gets values of the column's type. Display text takes a separate path through FormatValue, which
 * applies DisplayFormat without touching the stored value.
 */
#include "platform/db/field.h"

#include <cmath>

#include "platform/base/datetime.h"
#include "platform/db/dataset.h"

namespace quinvo::db {

namespace cv = quinvo::convert;

const char* FieldTypeName(FieldType t) {
  switch (t) {
    case FieldType::Unknown: return "Unknown";
    case FieldType::String: return "String";
    case FieldType::FixedChar: return "FixedChar";
    case FieldType::Smallint: return "Smallint";
    case FieldType::Integer: return "Integer";
    case FieldType::Largeint: return "Largeint";
    case FieldType::Single: return "Single";
    case FieldType::Float: return "Float";
    case FieldType::BCD: return "BCD";
    case FieldType::Boolean: return "Boolean";
    case FieldType::Date: return "Date";
    case FieldType::Time: return "Time";
    case FieldType::DateTime: return "DateTime";
    case FieldType::Memo: return "Memo";
    case FieldType::Blob: return "Blob";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return "";
}

bool IsTextType(FieldType t) {
  return t == FieldType::String || t == FieldType::FixedChar || t == FieldType::Memo;
}
bool IsIntegerType(FieldType t) {
  return t == FieldType::Smallint || t == FieldType::Integer || t == FieldType::Largeint;
}
bool IsNumericType(FieldType t) {
  return IsIntegerType(t) || t == FieldType::Single || t == FieldType::Float || t == FieldType::BCD;
}
bool IsBlobType(FieldType t) { return t == FieldType::Memo || t == FieldType::Blob; }

// The label for conversion errors reads def_.name, not def.name, because def has been moved from
// by then. This relies on def_ being declared before what_ in the class. Required and ReadOnly
// start from the definition but can be changed later without altering def_.
Field::Field(Dataset* dataset, int index, FieldDef def)
    : dataset_(dataset), index_(index), def_(std::move(def)), what_("o campo " + def_.name) {
  Required = def_.required;
  ReadOnly = def_.computed;
}

std::string Field::Origin() const {
  // An expression has no table, so it has no origin. A missing column name falls back to the
  // field's label.
  if (def_.relation.empty()) return {};
  return def_.relation + "." + (def_.column.empty() ? def_.name : def_.column);
}

const Value& Field::AsVariant() const { return dataset_->CurrentValue(index_); }


std::string Field::AsString() const {
  const Value& v = AsVariant();
  if (v.IsText()) return v.Str();
  return v.ToText();
}
int Field::AsInteger() const { return static_cast<int>(AsVariant().ToInt64(what_)); }
int64_t Field::AsLargeInt() const { return AsVariant().ToInt64(what_); }
double Field::AsFloat() const { return AsVariant().ToDouble(what_); }
Decimal Field::AsBCD() const {
  const Value& v = AsVariant();
  // A Decimal is returned with the scale it already has; other kinds are converted to the column's
  // scale.
  if (v.kind() == Value::Kind::Decimal) return v.Dec();
  return v.ToDecimal(def_.scale, what_);
}
bool Field::AsBoolean() const { return AsVariant().ToBool(what_); }
quinvo::Date Field::AsDate() const { return AsVariant().ToDate(what_); }
quinvo::Time Field::AsTime() const { return AsVariant().ToTime(what_); }
quinvo::DateTime Field::AsDateTime() const { return AsVariant().ToDateTime(what_); }
std::string Field::AsBytes() const {
  const Value& v = AsVariant();
  // Only a Bytes value gives its raw content; other kinds give the bytes of their text form.
  if (v.kind() == Value::Kind::Bytes) return v.GetBytes().data;
  return v.ToText();
}

namespace {

// Numeric display patterns: "#,##0.00", "0.000", "R$ #,##0.00".
std::string FormatNumber(double v, const std::string& fmt) {
  // The span from the first to the last "#" or "0" is the pattern, and the text around it is
  // copied as is. "R$ #,##0.00" splits into the prefix "R$ " and the body "#,##0.00": two
  // characters follow the dot, so two decimals, and the comma asks for grouping. 1234.5 then gives
  // "R$ 1.234,50".
  size_t first = fmt.find_first_of("#0");
  if (first == std::string::npos) return cv::FormatFloat(v);
  size_t last = fmt.find_last_of("#0");
  std::string body = fmt.substr(first, last - first + 1);
  std::string prefix = fmt.substr(0, first), suffix = fmt.substr(last + 1);
  size_t dot = body.find('.');
  int decimals = dot == std::string::npos ? 0 : static_cast<int>(body.size() - dot - 1);
  bool thousands = body.find(',') != std::string::npos;
  std::string s = cv::FormatMoney(v, decimals);
  // FormatMoney groups with "." and marks decimals with ",", so dropping the dots removes just the
  // grouping: "0.00" turns 1234.5 into "1234,50".
  if (!thousands) {
    std::string t;
    for (char c : s)
      if (c != '.') t += c;
    s = t;
  }
  return prefix + s + suffix;
}

std::string FormatDateText(const quinvo::DateTime& dt, const std::string& fmt) {
  return quinvo::FormatDateTimePattern(dt, fmt);
}

}  // namespace

std::string Field::DisplayText() const { return FormatValue(AsVariant()); }

std::string Field::FormatValue(const Value& v) const {
  if (v.IsNull()) return {};
  // Without a DisplayFormat the NumberFormatter is not consulted either.
  if (DisplayFormat.empty()) return v.IsText() ? v.Str() : v.ToText();
  switch (def_.type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::Single:
    case FieldType::Float:
    case FieldType::BCD:
      return NumberFormatter ? NumberFormatter(v.ToDouble(), DisplayFormat) : FormatNumber(v.ToDouble(), DisplayFormat);
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Time: return FormatDateText(v.ToDateTime(), DisplayFormat);
    // Text, Boolean and blob types ignore DisplayFormat.
    default: return v.IsText() ? v.Str() : v.ToText();
  }
}

Value Field::Coerce(const Value& v) const {
  // Null passes through for every type, so the conversions below deal only with real values.
  if (v.IsNull()) return v;
  std::string_view what = what_;
  // Empty text, or text of spaces and tabs alone, becomes null for numeric, Boolean and date
  // types. Text types keep it as text, so an empty string there stays distinct from null.
  bool blank_text = v.IsText() && v.Str().find_first_not_of(" \t") == std::string::npos;
  switch (def_.type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo:
      if (v.IsText()) return v;
      return Value(v.ToText());
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint: {
      if (blank_text) return Value();
      int64_t i = v.ToInt64(what);
      // Range checks come before storing, so 40000 into a Smallint raises an error instead of
      // wrapping. Largeint needs no check because i already has 64 bits.
      if (def_.type == FieldType::Smallint && (i < -32768 || i > 32767))
        throw ConversionError("o valor " + std::to_string(i) + " está fora do limite para " + what_);
      if (def_.type == FieldType::Integer && (i < INT32_MIN || i > INT32_MAX))
        throw ConversionError("o valor " + std::to_string(i) + " está fora do limite para " + what_);
      return Value(static_cast<long long>(i));
    }
    case FieldType::Single:
      if (blank_text) return Value();
      // Narrowing to float first leaves the buffer with no more precision than the column can
      // hold.
      return Value(cv::WidenFloat(static_cast<float>(v.ToDouble(what))));
    case FieldType::Float:
      if (blank_text) return Value();
      return Value(v.ToDouble(what));
    case FieldType::BCD:
      if (blank_text) return Value();
      return Value(v.ToDecimal(def_.scale, what));
    case FieldType::Boolean:
      if (blank_text) return Value();
      return Value(v.ToBool(what));
    case FieldType::Date:
      if (blank_text) return Value();
      return Value(v.ToDate(what));
    case FieldType::Time:
      if (blank_text) return Value();
      return Value(v.ToTime(what));
    case FieldType::DateTime:
      if (blank_text) return Value();
      return Value(v.ToDateTime(what));
    case FieldType::Blob:
      if (v.kind() == Value::Kind::Bytes) return v;
      return Value(Bytes{v.ToText()});
    case FieldType::Unknown: return v;
  }
  return v;
}

// Coerce runs before the dataset is called, so a failed conversion leaves the current value as it
// was.
void Field::SetValue(const Value& v) { dataset_->SetCurrentValue(index_, Coerce(v)); }
void Field::SetAsString(std::string_view text) { SetValue(Value(std::string(text))); }
void Field::SetAsInteger(int64_t v) { SetValue(Value(static_cast<long long>(v))); }
void Field::SetAsFloat(double v) { SetValue(Value(v)); }
void Field::SetAsBCD(const Decimal& v) { SetValue(Value(v)); }
void Field::SetAsBoolean(bool v) { SetValue(Value(v)); }
void Field::SetAsDate(const quinvo::Date& v) { SetValue(Value(v)); }
void Field::SetAsTime(const quinvo::Time& v) { SetValue(Value(v)); }
void Field::SetAsDateTime(const quinvo::DateTime& v) { SetValue(Value(v)); }
void Field::SetAsBytes(std::string bytes) { SetValue(Value(Bytes{std::move(bytes)})); }
// Null needs no conversion, so this goes straight to the dataset.
void Field::Clear() { dataset_->SetCurrentValue(index_, Value()); }

}  // namespace quinvo::db
