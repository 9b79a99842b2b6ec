#pragma once
// Code tables of the fiscal enumerations: one engine over one table per
// enumeration. A table is a list of rows {value, code, text}; its rules say
// how a code is read:
//
//  * Writing (ToStr) gives the code of the LAST row holding the value, empty
//    when none does; ToText gives the text of that same row. A table whose
//    i-th row holds the i-th value (MakeEnumCodes) is read by plain index.
//  * Reading gives the value of the FIRST row whose code equals the text,
//    either exactly (case-sensitive, whole text, no trimming) or without
//    regard to letter case (ASCII and the accented Latin letters).
//  * An unknown code either raises EFiscException
//    "Valor string inválido para <type>: <text>" (StrTo(text)), or gives the
//    value of the first row with ok false (StrTo(ok, text)). TryStrTo reports
//    failure and leaves the value alone. StrToLast is the legacy reading where
//    the last equal code wins.
//
// Builders:
//   MakeEnumCodes<E>("TFoo", {"1", "2"})              by ordinal, exact, raises
//   MakeEnumCodeTexts<E>("TFoo", {{"1", "Um"}, ...})  the same with texts
//   MakeEnumTexts<E>({"Um", "Dois"})                  texts by ordinal only
//   MakeCodePairs<E>({{foA, "1"}, {foB, "2", "Dois"}}) rows, any case, first row
//                                                      is the default
//   MakeCodeTable<E>(ExactCodes("TFoo"), {{...}})     rows under chosen rules
//
// The named routines of an enumeration (XxxToStr, StrToXxx...) are thin calls
// generated from its table by one macro line (QUINVO_CODES and kin, below).
//
// The free functions StrToEnumerado / EnumeradoToStr work on two parallel
// arrays (codes and values), as the paired lookups of the fiscal framework.
// All of this keeps no state and may be called from any thread.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "dfe/base/exception.h"

namespace quinvo::dfe {

namespace code_table_detail {

// Folds ASCII letters and the Latin-1 letters of UTF-8 (À..Þ -> à..þ, except ×).
inline void FoldNext(std::string_view s, std::size_t& i, unsigned& out) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    out = (c >= 'A' && c <= 'Z') ? c + 32u : c;
    ++i;
    return;
  }
  if (c == 0xC3 && i + 1 < s.size()) {
    unsigned cp = 0xC0u + (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) cp += 0x20;
    out = 0x10000u + cp;
    i += 2;
    return;
  }
  out = 0x20000u + c;
  ++i;
}

}  // namespace code_table_detail

// Whole-text comparison without regard to letter case.
inline bool SameTextFisc(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    unsigned ca = 0, cb = 0;
    code_table_detail::FoldNext(a, i, ca);
    code_table_detail::FoldNext(b, j, cb);
    if (ca != cb) return false;
  }
  return i == a.size() && j == b.size();
}

// "Valor string inválido para <type>: <text>"
inline std::string InvalidCodeMessage(std::string_view typeName, std::string_view text) {
  std::string m = "Valor string inválido para ";
  m += typeName;
  m += ": ";
  m += text;
  return m;
}

// How the codes of a table are read.
struct TCodeRules {
  std::string_view typeName;  // named in the error of an unknown code
  bool anyCase = false;       // letter case does not count
};

// Exact reading; the type name goes into the error of an unknown code.
constexpr TCodeRules ExactCodes(std::string_view typeName) { return {typeName, false}; }
// Reading without regard to letter case.
inline constexpr TCodeRules kAnyCaseCodes{{}, true};

template <class E>
struct TCodeRow {
  E value;
  std::string_view code;
  std::string_view text{};
};

// Code and text of the row of one ordinal.
struct TCodeText {
  std::string_view code;
  std::string_view text;
};

template <class E, std::size_t N>
struct TCodeTable {
  using Enum = E;

  TCodeRules rules;
  std::array<TCodeRow<E>, N> rows;
  bool byOrdinal = false;  // rows[i].value is the i-th value for every i

  static constexpr std::size_t size() { return N; }

  // Row written for the value: the last that holds it; nullptr when none.
  constexpr const TCodeRow<E>* RowOf(E value) const {
    if (byOrdinal) {
      auto i = static_cast<std::size_t>(value);
      return i < N ? &rows[i] : nullptr;
    }
    const TCodeRow<E>* hit = nullptr;
    for (const auto& r : rows)
      if (r.value == value) hit = &r;
    return hit;
  }

  // Letter case folded keeps every character's length in bytes, so texts
  // of other lengths never match.
  constexpr bool Matches(std::string_view code, std::string_view text) const {
    if (code.size() != text.size()) return false;
    return rules.anyCase ? SameTextFisc(code, text) : code == text;
  }

  // First row whose code matches the text; nullptr when none.
  constexpr const TCodeRow<E>* Find(std::string_view text) const {
    for (const auto& r : rows)
      if (Matches(r.code, text)) return &r;
    return nullptr;
  }

  std::string ToStr(E value) const {
    const auto* r = RowOf(value);
    return r ? std::string(r->code) : std::string();
  }

  std::string ToText(E value) const {
    const auto* r = RowOf(value);
    return r ? std::string(r->text) : std::string();
  }

  bool TryStrTo(std::string_view text, E& value) const {
    const auto* r = Find(text);
    if (r) value = r->value;
    return r != nullptr;
  }

  // Unknown code: EFiscException naming the type.
  E StrTo(std::string_view text) const {
    const auto* r = Find(text);
    if (!r) throw EFiscException(InvalidCodeMessage(rules.typeName, text));
    return r->value;
  }

  // Unknown code: the value of the first row, ok false.
  E StrTo(bool& ok, std::string_view text) const {
    const auto* r = Find(text);
    ok = r != nullptr;
    return r ? r->value : rows[0].value;
  }

  // Legacy reading: the last matching code wins.
  E StrToLast(bool& ok, std::string_view text) const {
    const TCodeRow<E>* hit = nullptr;
    for (const auto& r : rows)
      if (Matches(r.code, text)) hit = &r;
    ok = hit != nullptr;
    return hit ? hit->value : rows[0].value;
  }
};

template <class E, std::size_t N>
constexpr TCodeTable<E, N> MakeCodeTable(TCodeRules rules, const TCodeRow<E> (&rows)[N]) {
  TCodeTable<E, N> t{rules, {}, true};
  for (std::size_t i = 0; i < N; ++i) {
    t.rows[i] = rows[i];
    if (static_cast<std::size_t>(rows[i].value) != i) t.byOrdinal = false;
  }
  return t;
}

template <class E, std::size_t N>
constexpr TCodeTable<E, N> MakeEnumCodeTexts(std::string_view typeName, const TCodeText (&rows)[N]) {
  TCodeTable<E, N> t{ExactCodes(typeName), {}, true};
  for (std::size_t i = 0; i < N; ++i) t.rows[i] = {static_cast<E>(i), rows[i].code, rows[i].text};
  return t;
}

template <class E, std::size_t N>
constexpr TCodeTable<E, N> MakeEnumCodes(std::string_view typeName, const std::string_view (&codes)[N]) {
  TCodeTable<E, N> t{ExactCodes(typeName), {}, true};
  for (std::size_t i = 0; i < N; ++i) t.rows[i] = {static_cast<E>(i), codes[i]};
  return t;
}

template <class E, std::size_t N>
constexpr TCodeTable<E, N> MakeEnumTexts(const std::string_view (&texts)[N]) {
  TCodeTable<E, N> t{ExactCodes({}), {}, true};
  for (std::size_t i = 0; i < N; ++i) t.rows[i] = {static_cast<E>(i), {}, texts[i]};
  return t;
}

template <class E, std::size_t N>
constexpr TCodeTable<E, N> MakeCodePairs(const TCodeRow<E> (&rows)[N]) {
  return MakeCodeTable<E, N>(kAnyCaseCodes, rows);
}

// A paired table whose rows name the values of E without the type:
//   QUINVO_CODE_PAIRS(kFooCodes, TFoo, {{foA, "1"}, {foB, "2"}});
#define QUINVO_CODE_PAIRS(name, E, ...)                  \
  inline constexpr auto name = [] {                      \
    using enum E;                                        \
    return ::quinvo::dfe::MakeCodePairs<E>(__VA_ARGS__); \
  }()
// The same under chosen rules: QUINVO_CODE_ROWS(kFooCodes, TFoo, ExactCodes("TFoo"), {...});
#define QUINVO_CODE_ROWS(name, E, rules, ...)                   \
  inline constexpr auto name = [] {                             \
    using enum E;                                               \
    return ::quinvo::dfe::MakeCodeTable<E>(rules, __VA_ARGS__); \
  }()

// Enumeration of a table: CodeEnumOf<decltype(kFooCodes)>.
template <class T>
using CodeEnumOf = typename std::remove_cvref_t<T>::Enum;

// Named routines generated from a table, one macro line per enumeration:
//   QUINVO_CODES_TO_STR(Foo, kFooCodes)  std::string FooToStr(E)
//   QUINVO_CODES_STR_TO(Foo, kFooCodes)  E StrToFoo(text), raising on an unknown code
//   QUINVO_CODES_TRY(Foo, kFooCodes)     bool TryStrToFoo(text, E&)
//   QUINVO_CODES(Foo, kFooCodes)         the three above
//   QUINVO_CODES_OK(Foo, kFooCodes)      FooToStr and E StrToFoo(bool& ok, text)
//   QUINVO_CODE_TEXT(FooToDescricao, kFooCodes)  std::string FooToDescricao(E)
#define QUINVO_CODES_TO_STR(Stem, table) \
  inline std::string Stem##ToStr(::quinvo::dfe::CodeEnumOf<decltype(table)> value) { return (table).ToStr(value); }
#define QUINVO_CODES_STR_TO(Stem, table) \
  inline ::quinvo::dfe::CodeEnumOf<decltype(table)> StrTo##Stem(std::string_view text) { return (table).StrTo(text); }
#define QUINVO_CODES_TRY(Stem, table)                                                                    \
  inline bool TryStrTo##Stem(std::string_view text, ::quinvo::dfe::CodeEnumOf<decltype(table)>& value) { \
    return (table).TryStrTo(text, value);                                                                \
  }
#define QUINVO_CODES(Stem, table) \
  QUINVO_CODES_TO_STR(Stem, table) QUINVO_CODES_TRY(Stem, table) QUINVO_CODES_STR_TO(Stem, table)
#define QUINVO_CODES_OK(Stem, table)                                                               \
  QUINVO_CODES_TO_STR(Stem, table)                                                                 \
  inline ::quinvo::dfe::CodeEnumOf<decltype(table)> StrTo##Stem(bool& ok, std::string_view text) { \
    return (table).StrTo(ok, text);                                                                \
  }
#define QUINVO_CODE_TEXT(Name, table) \
  inline std::string Name(::quinvo::dfe::CodeEnumOf<decltype(table)> value) { return (table).ToText(value); }

// Paired-array lookups: codes[i] pairs with values[i].
// Reading: first code equal without regard to case; none -> values[0], ok false.
template <class T>
T StrToEnumerado(bool& ok, std::string_view text, std::span<const std::string_view> codes, std::span<const T> values) {
  ok = false;
  std::size_t n = codes.size() < values.size() ? codes.size() : values.size();
  for (std::size_t i = 0; i < n; ++i)
    if (SameTextFisc(codes[i], text)) {
      ok = true;
      return values[i];
    }
  return values.empty() ? T{} : values[0];
}

// Writing: code of the last position holding the value; empty when none.
template <class T>
std::string EnumeradoToStr(const T& value, std::span<const std::string_view> codes, std::span<const T> values) {
  std::string_view r;
  std::size_t n = codes.size() < values.size() ? codes.size() : values.size();
  for (std::size_t i = 0; i < n; ++i)
    if (values[i] == value) r = codes[i];
  return std::string(r);
}

}  // namespace quinvo::dfe
