#pragma once
// Generic code tables of the fiscal enumerations. Two styles:
//
//  * TEnumCodes: one code text per value, indexed by the ordinal. Writing is a
//    plain index; reading compares exactly (case-sensitive, whole text, no
//    trimming) in value order and the first equal code wins. StrTo raises
//    EFiscException "Valor string inválido para <type>: <text>"; TryStrTo
//    reports failure and leaves the value alone.
//
//  * TCodePairs: pairs of {value, code}. Writing keeps the code of the LAST
//    pair whose value equals the given one (empty when none); reading compares
//    without regard to letter case, the FIRST equal code wins and sets ok; no
//    match gives the value of the first pair with ok false. StrToLast is the
//    legacy reading where the last equal code wins.
//
//  * TEnumTexts: one printed text per value (descriptions).
//
// Usage:
//   enum TFoo : uint8_t { foA, foB };
//   inline constexpr auto kFoo = MakeEnumCodes<TFoo>("TFoo", {"1", "2"});
//   kFoo.ToStr(foB) == "2";  kFoo.StrTo("1") == foA;
//   inline constexpr auto kBar = MakeCodePairs<TBar>({{brX, ""}, {brX, "1"}, {brY, "2"}});
//   bool ok; TBar v = kBar.StrTo(ok, "1");
//
// The free functions StrToEnumerado / EnumeradoToStr work on two parallel
// arrays (codes and values), as the paired lookups of the fiscal framework.
// All of this keeps no state and may be called from any thread.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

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

template <class E, std::size_t N>
struct TEnumCodes {
  std::string_view typeName;
  std::array<std::string_view, N> codes;

  static constexpr std::size_t size() { return N; }

  std::string ToStr(E value) const {
    auto i = static_cast<std::size_t>(value);
    return i < N ? std::string(codes[i]) : std::string();
  }

  bool TryStrTo(std::string_view text, E& value) const {
    for (std::size_t i = 0; i < N; ++i)
      if (codes[i] == text) {
        value = static_cast<E>(i);
        return true;
      }
    return false;
  }

  E StrTo(std::string_view text) const {
    E v{};
    if (!TryStrTo(text, v)) throw EFiscException(InvalidCodeMessage(typeName, text));
    return v;
  }
};

template <class E>
struct TCodePair {
  E value;
  std::string_view code;
};

template <class E, std::size_t N>
struct TCodePairs {
  std::array<TCodePair<E>, N> pairs;

  static constexpr std::size_t size() { return N; }

  // Code of the last pair holding the value; empty when none does.
  std::string ToStr(E value) const {
    std::string_view r;
    for (const auto& p : pairs)
      if (p.value == value) r = p.code;
    return std::string(r);
  }

  // First pair whose code equals the text without regard to case.
  E StrTo(bool& ok, std::string_view text) const {
    for (const auto& p : pairs)
      if (SameTextFisc(p.code, text)) {
        ok = true;
        return p.value;
      }
    ok = false;
    return pairs[0].value;
  }

  E StrTo(std::string_view text) const {
    bool ok = false;
    return StrTo(ok, text);
  }

  // Legacy reading: the last equal code wins.
  E StrToLast(bool& ok, std::string_view text) const {
    const TCodePair<E>* hit = nullptr;
    for (const auto& p : pairs)
      if (SameTextFisc(p.code, text)) hit = &p;
    ok = hit != nullptr;
    return hit ? hit->value : pairs[0].value;
  }
};

template <class E, std::size_t N>
struct TEnumTexts {
  std::array<std::string_view, N> texts;

  std::string ToText(E value) const {
    auto i = static_cast<std::size_t>(value);
    return i < N ? std::string(texts[i]) : std::string();
  }
};

// Builders that count the entries: MakeEnumCodes<E>("TFoo", {"1", "2"}),
// MakeCodePairs<E>({{foA, "1"}, {foB, "2"}}), MakeEnumTexts<E>({"A", "B"}).
template <class E, std::size_t N>
constexpr TEnumCodes<E, N> MakeEnumCodes(std::string_view typeName, const std::string_view (&codes)[N]) {
  TEnumCodes<E, N> t{typeName, {}};
  for (std::size_t i = 0; i < N; ++i) t.codes[i] = codes[i];
  return t;
}

template <class E, std::size_t N>
constexpr TCodePairs<E, N> MakeCodePairs(const TCodePair<E> (&pairs)[N]) {
  TCodePairs<E, N> t{};
  for (std::size_t i = 0; i < N; ++i) t.pairs[i] = pairs[i];
  return t;
}

template <class E, std::size_t N>
constexpr TEnumTexts<E, N> MakeEnumTexts(const std::string_view (&texts)[N]) {
  TEnumTexts<E, N> t{};
  for (std::size_t i = 0; i < N; ++i) t.texts[i] = texts[i];
  return t;
}

// Paired-array lookups: codes[i] pairs with values[i].
// Reading: first code equal without regard to case; none -> values[0], ok false.
template <class T>
T StrToEnumerado(bool& ok, std::string_view text, std::span<const std::string_view> codes,
                 std::span<const T> values) {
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
std::string EnumeradoToStr(const T& value, std::span<const std::string_view> codes,
                           std::span<const T> values) {
  std::string_view r;
  std::size_t n = codes.size() < values.size() ? codes.size() : values.size();
  for (std::size_t i = 0; i < n; ++i)
    if (values[i] == value) r = codes[i];
  return std::string(r);
}

}  // namespace quinvo::dfe
