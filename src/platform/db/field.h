#pragma once
// Fields of a dataset: description (name, origin, type, size) and typed
// access to the value of the current record.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/db/value.h"

namespace quinvo::db {

class Dataset;

enum class FieldType {
  Unknown,
  String,     // VARCHAR: kept as stored
  FixedChar,  // CHAR: read without trailing blanks
  Smallint,
  Integer,
  Largeint,
  Single,     // FLOAT, widened through 7 significant digits
  Float,      // DOUBLE PRECISION
  BCD,        // NUMERIC/DECIMAL, exact (Decimal)
  Boolean,
  Date,
  Time,
  DateTime,   // TIMESTAMP
  Memo,       // BLOB SUB_TYPE TEXT
  Blob,       // binary BLOB
};

const char* FieldTypeName(FieldType t);
bool IsTextType(FieldType t);     // String, FixedChar, Memo
bool IsIntegerType(FieldType t);  // Smallint, Integer, Largeint
bool IsNumericType(FieldType t);  // integers, Single, Float, BCD
bool IsBlobType(FieldType t);     // Memo, Blob

// What the server (or the code, for memory tables) says about a column.
struct FieldDef {
  std::string name;        // the column's label in the result
  std::string relation;    // table the column comes from ("" for expressions)
  std::string column;      // column name in that table
  FieldType type = FieldType::Unknown;
  int size = 0;            // characters for texts, 0 otherwise
  int precision = 0;       // NUMERIC precision
  int scale = 0;           // NUMERIC decimals
  bool required = false;   // NOT NULL
  bool computed = false;   // expression: never written back
  std::string declared_type;  // as declared ("CHAR(500)"), SQLite and catalogue
};

class Field {
 public:
  Field(Dataset* dataset, int index, FieldDef def);

  Dataset* DataSet() const { return dataset_; }
  int Index() const { return index_; }
  const std::string& FieldName() const { return def_.name; }
  // "TABLE.COLUMN", or "" for an expression.
  std::string Origin() const;
  const FieldDef& Def() const { return def_; }
  FieldType DataType() const { return def_.type; }
  int Size() const { return def_.size; }
  int Scale() const { return def_.scale; }
  bool IsBlob() const { return IsBlobType(def_.type); }

  std::string DisplayLabel;   // empty: the field name
  std::string DisplayFormat;  // "#,##0.00", "0.000", "dd/mm/yyyy", ...
  // Writes a number with DisplayFormat where a screen shows it in another
  // number format than the built-in one ("." thousands, "," decimals), such
  // as the machine's regional settings.
  std::function<std::string(double value, const std::string& format)> NumberFormatter;
  std::string EditMask;
  bool ReadOnly = false;
  bool Required = false;
  bool Visible = true;
  int DisplayWidth = 0;       // 0: from the size
  int Tag = 0;

  // Value of the current record (the edit buffer while editing).
  const Value& AsVariant() const;
  Value GetValue() const { return AsVariant(); }
  bool IsNull() const { return AsVariant().IsNull(); }
  // Null reads as "" / 0 / false / zero date, as the old layer did.
  std::string AsString() const;   // pt-BR text; CHAR without trailing blanks
  int AsInteger() const;
  int64_t AsLargeInt() const;
  double AsFloat() const;
  Decimal AsBCD() const;
  bool AsBoolean() const;
  quinvo::Date AsDate() const;
  quinvo::Time AsTime() const;
  quinvo::DateTime AsDateTime() const;
  std::string AsBytes() const;    // blob content
  // Text for a grid: DisplayFormat applied when set.
  std::string DisplayText() const;
  // The same for any value of this field (grid cells of other rows).
  std::string FormatValue(const Value& v) const;

  // Setters convert to the field's type (pt-BR text for numbers and dates;
  // empty text sets null) and raise ConversionError naming the field. The
  // dataset must be in Edit or Insert state.
  void SetValue(const Value& v);
  void SetAsString(std::string_view text);
  void SetAsInteger(int64_t v);
  void SetAsFloat(double v);
  void SetAsBCD(const Decimal& v);
  void SetAsBoolean(bool v);
  void SetAsDate(const quinvo::Date& v);
  void SetAsTime(const quinvo::Time& v);
  void SetAsDateTime(const quinvo::DateTime& v);
  void SetAsBytes(std::string bytes);
  void Clear();

  // Value converted to this field's type (what SetValue stores).
  Value Coerce(const Value& v) const;

 private:
  friend class Dataset;
  Dataset* dataset_;
  int index_;
  FieldDef def_;
  std::string what_;  // "o campo NAME", for conversion errors
};

}  // namespace quinvo::db
