#pragma once
// Lines of a text report written by hand: each text placed at its column
// (columns count characters, not bytes).
#include <initializer_list>
#include <string>
#include <utility>

namespace quinvo::finance::testing {

using Pos = std::pair<int, std::string>;

// A line with each text starting at its (1-based) column; "-" rules as texts.
inline std::string L(std::initializer_list<Pos> itens) {
  std::u32string linha;
  for (const auto& [coluna, texto] : itens) {
    std::u32string t;
    for (size_t i = 0; i < texto.size();) {
      unsigned char c = static_cast<unsigned char>(texto[i]);
      char32_t cp;
      int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      cp = n == 1 ? c : c & (0xFF >> (n + 1));
      for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(texto[i + k]) & 0x3F);
      t += cp;
      i += n;
    }
    if (linha.size() < coluna - 1 + t.size()) linha.resize(coluna - 1 + t.size(), U' ');
    linha.replace(coluna - 1, t.size(), t);
  }
  std::string out;
  for (char32_t cp : linha) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}
inline std::string Regua(int de, int ate) { return std::string(static_cast<size_t>(ate - de + 1), '-'); }

}  // namespace quinvo::finance::testing
