#pragma once
// Register tables: each register type is declared once as a list of fields
//   F(type, NAME, "format")   or   F(type, NAME, "format", default)
// from which come its members (in line order), its row table and the values
// one line builder walks. Formats:
//   t  tN        text (cut or left-padded with "0" to N)
//   n  nN        integer / enumeration ordinal (padded to N)
//   vD vD/S v:M  number through the writer's mask (or the mask M)
//   fD           D fixed decimals, decimal comma (fQ: 3 up to version 012, then 6)
//   d  d:M       date (ddmmyyyy or the mask M)
//   c:Name       code text of the named conversion
// suffixes: "?" empty when zero/empty, "~" a value that may be unassigned;
// gates after a blank, all of which must hold for the field to be written:
//   ini>=YYYY-MM-DD ini<YYYY-MM-DD fin>=YYYY-MM-DD fin<YYYY-MM-DD ver>=N ver<N
//   off (never written: a member kept for another layout)
// (ver compares the layout version ordinal of the file). A writer that
// formats an amount by a rule of its own puts the text in the value.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "sped/txt/txt_class.h"

namespace quinvo::sped {

using FieldValue = std::variant<std::monostate, std::string, int64_t, double, Date>;

inline FieldValue ToField(const std::string& v) { return v; }
inline FieldValue ToField(int64_t v) { return v; }
inline FieldValue ToField(int v) { return static_cast<int64_t>(v); }
inline FieldValue ToField(double v) { return v; }
inline FieldValue ToField(const Date& v) { return v; }
inline FieldValue ToField(const TSpedVariant& v) {
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return std::monostate{};
}
template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
inline FieldValue ToField(E v) {
  return static_cast<int64_t>(v);
}

// What the gates and the conversions look at while a line is built.
struct LineContext {
  Date DT_INI, DT_FIN;
  int CodVer = 0;  // ordinal of the layout version
};

// Ordinal -> code text; may look at the period (codes that changed by date).
using Conversion = std::string (*)(int64_t ordinal, const LineContext& ctx);
using ConversionLookup = Conversion (*)(std::string_view name);

struct FieldRow {
  const char* name;
  const char* format;
};

enum class FieldKind { Text, Integer, Value, Fixed, DateField, Code };

struct ParsedField {
  std::string name;
  FieldKind kind = FieldKind::Text;
  int size = 0, decimals = 2;
  bool nulo = false, variant = false;
  std::string mask;
  Conversion conversion = nullptr;
  Date ini_from, ini_before, fin_from, fin_before;
  int ver_from = -1, ver_before = -1;
  bool Gated(const LineContext& ctx) const;
};

struct RowTable {
  std::string codigo;
  std::vector<ParsedField> fields;
  // Position of a field by name; throws for an unknown one.
  size_t Index(std::string_view name) const;
};

// Throws Exception for a format it does not know (a programming error,
// caught by the first test that writes the register).
RowTable ParseRows(const char* codigo, std::initializer_list<FieldRow> rows, ConversionLookup lookup);

// The register line: code, the fields whose gates hold, no closing delimiter
// (Add closes it).
std::string BuildLine(const TFiscTXTClass& w, const RowTable& rows, const std::vector<FieldValue>& values,
                      const LineContext& ctx);

// Owning list of registers.
template <class T>
class RegisterList {
 public:
  using value_type = T;
  T* New() {
    items_.push_back(std::make_unique<T>());
    return items_.back().get();
  }
  T* Items(size_t i) const { return items_.at(i).get(); }
  void SetItem(size_t i, std::unique_ptr<T> r) { items_.at(i) = std::move(r); }
  size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  T* Last() const { return items_.empty() ? nullptr : items_.back().get(); }
  void Clear() { items_.clear(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace quinvo::sped

#define QUINVO_SPED_MEMBER(type, name, fmt, ...) type name{__VA_ARGS__};
#define QUINVO_SPED_ROW(type, name, fmt, ...) {#name, fmt},
#define QUINVO_SPED_VALUE(type, name, fmt, ...) ::quinvo::sped::ToField(name),

// The code, the line table and the values of a register.
#define QUINVO_SPED_REGISTER_TABLE(CODE, FIELDS)                                              \
  static constexpr const char* kCodigo = CODE;                                               \
  static const ::quinvo::sped::RowTable& Rows() {                                            \
    static const ::quinvo::sped::RowTable t =                                                \
        ::quinvo::sped::ParseRows(CODE, {FIELDS(QUINVO_SPED_ROW)}, &FindConversion);         \
    return t;                                                                                \
  }                                                                                          \
  std::vector<::quinvo::sped::FieldValue> Values() const { return {FIELDS(QUINVO_SPED_VALUE)}; }

// Declares struct Cls with the fields of FIELDS, then the extra members
// (children) given after it. FindConversion must be visible where it is used.
#define QUINVO_SPED_REGISTER(Cls, CODE, FIELDS, ...)                                          \
  struct Cls {                                                                               \
    FIELDS(QUINVO_SPED_MEMBER)                                                               \
    __VA_ARGS__                                                                              \
    QUINVO_SPED_REGISTER_TABLE(CODE, FIELDS)                                                 \
  };                                                                                         \
  using Cls##List = ::quinvo::sped::RegisterList<Cls>;

// A register whose fields are those of a base it shares with others (the
// rows of FIELDS name members of Base).
#define QUINVO_SPED_REGISTER_FROM(Cls, Base, CODE, FIELDS, ...)                               \
  struct Cls : Base {                                                                        \
    __VA_ARGS__                                                                              \
    QUINVO_SPED_REGISTER_TABLE(CODE, FIELDS)                                                 \
  };                                                                                         \
  using Cls##List = ::quinvo::sped::RegisterList<Cls>;

#define QUINVO_SPED_VIEW_VALUE(type, name, fmt, ...) ::quinvo::sped::ToField(r.name),

// A second line layout of a register declared above (a version that puts
// its fields in another order): the rows of FIELDS name members of Base.
#define QUINVO_SPED_VIEW(Cls, Base, FIELDS)                                                   \
  struct Cls {                                                                               \
    static const ::quinvo::sped::RowTable& Rows() {                                          \
      static const ::quinvo::sped::RowTable t =                                              \
          ::quinvo::sped::ParseRows(Base::kCodigo, {FIELDS(QUINVO_SPED_ROW)}, &FindConversion); \
      return t;                                                                              \
    }                                                                                        \
    static std::vector<::quinvo::sped::FieldValue> Values(const Base& r) { return {FIELDS(QUINVO_SPED_VIEW_VALUE)}; } \
  };
