#include "dfe/text/win1252.h"

#include <unordered_map>

#include "platform/codec/codec.h"

namespace quinvo::dfe::texto {

namespace {

// The Windows-1252 table itself lives in the platform codec; these lookups
// are derived from it once.
struct TTabela {
  char32_t cp[256];
  std::unordered_map<char32_t, unsigned char> inverso;
};

// Strict decoding of the codec's output (never falls back to this table).
char32_t PrimeiroCodePoint(const std::string& u) {
  if (u.empty()) return 0;
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(u[k]); };
  if (b(0) < 0x80) return b(0);
  if ((b(0) & 0xE0) == 0xC0 && u.size() >= 2) return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
  if ((b(0) & 0xF0) == 0xE0 && u.size() >= 3)
    return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
  return 0xFFFD;
}

const TTabela& Tabela() {
  static const TTabela t = [] {
    TTabela r{};
    for (int b = 0; b < 256; ++b) {
      char c = static_cast<char>(b);
      r.cp[b] = b < 0x80 ? static_cast<char32_t>(b)
                         : PrimeiroCodePoint(codec::Decode(std::string_view(&c, 1), codec::CodePage::Win1252));
      r.inverso.emplace(r.cp[b], static_cast<unsigned char>(b));
    }
    return r;
  }();
  return t;
}

}  // namespace

char32_t Win1252CodePoint(unsigned char b) { return Tabela().cp[b]; }

int Win1252Byte(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  const auto& inv = Tabela().inverso;
  auto it = inv.find(cp);
  return it == inv.end() ? -1 : it->second;
}

char32_t ProximoCodePoint(std::string_view s, std::size_t& i) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int n = 0;
  char32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    n = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return Win1252CodePoint(c);
  }
  for (int k = 1; k <= n; ++k) {
    if (i + k >= s.size() || (b(i + k) & 0xC0) != 0x80) {
      ++i;
      return Win1252CodePoint(c);
    }
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return Win1252CodePoint(c);
  }
  i += static_cast<std::size_t>(n) + 1;
  return cp;
}

bool Utf8Valido(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t antes = i;
    ProximoCodePoint(s, i);
    if (i == antes + 1) return false;  // an invalid lead or sequence advances one byte
  }
  return true;
}

void AcrescentarUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf8ParaWin1252(std::string_view utf8, char substituto) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    int b = Win1252Byte(ProximoCodePoint(utf8, i));
    out += b < 0 ? substituto : static_cast<char>(b);
  }
  return out;
}

std::string Win1252ParaUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) AcrescentarUtf8(out, Win1252CodePoint(c));
  return out;
}

std::string LimitarAoWin1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = ProximoCodePoint(utf8, i);
    if (Win1252Byte(cp) < 0) cp = '?';
    AcrescentarUtf8(out, cp);
  }
  return out;
}

}  // namespace quinvo::dfe::texto
