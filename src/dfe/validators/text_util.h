#pragma once
// Small text helpers of the validators and formatters (ASCII rules; other
// bytes of UTF-8 text pass through untouched).
#include <string>
#include <string_view>

namespace quinvo::dfe::valtext {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsAlnum(char c) { return IsDigit(c) || IsLetter(c); }

inline std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

inline std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

inline std::string OnlyDigits(std::string_view s) {
  std::string r;
  for (char c : s)
    if (IsDigit(c)) r += c;
  return r;
}

inline std::string OnlyAlnum(std::string_view s) {
  std::string r;
  for (char c : s)
    if (IsAlnum(c)) r += c;
  return r;
}

// Non-empty and made of 0-9 only.
inline bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsDigit(c)) return false;
  return true;
}

inline bool AllAlnum(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsAlnum(c)) return false;
  return true;
}

// Prepends "0" up to n characters; a longer text is cut to its first n.
inline std::string ZeroFill(std::string_view s, size_t n) {
  if (s.size() >= n) return std::string(s.substr(0, n));
  return std::string(n - s.size(), '0') + std::string(s);
}

// Prepends "0" up to n characters; a longer text stays as it is.
inline std::string ZeroFillKeep(std::string_view s, size_t n) {
  if (s.size() >= n) return std::string(s);
  return std::string(n - s.size(), '0') + std::string(s);
}

}  // namespace quinvo::dfe::valtext
