/*
 * Converts text between UTF-8 and two single-byte Windows pages by table lookup. Going to a page,
 * runs of ASCII are copied, and other characters pass through the strict UTF-8 decoder and then
 * the page's inverse map. Coming back, each byte indexes the forward array and its code point is
 * written as UTF-8. The throwing encoder runs the one that returns false and turns the offset it
 * reports into a message. The tables are the only shared state: they are built on first use and
 * only read after that.
 */
#include "platform/codec/codec.h"

#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/base/text.h"

namespace quinvo::codec {

namespace {

// 0x80..0x9F of WIN1252; bytes without a character map to the C1 control of
// the same number, as Windows does.
constexpr std::array<uint16_t, 32> kHigh1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
// Differs from the table above at 0x8E and 0x9E only: WIN1252 has Ž and ž there, while here the C1
// controls fill the gap.
constexpr std::array<uint16_t, 32> kHigh1254 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};

struct Table {
  std::array<uint32_t, 256> to_unicode{};
  // Holds the bytes 0x80 to 0xFF only, so callers must deal with ASCII before they look here.
  std::unordered_map<uint32_t, uint8_t> from_unicode;
};

Table Build(CodePage cp) {
  Table t;
  for (uint32_t b = 0; b < 256; ++b) t.to_unicode[b] = b;
  const auto& high = cp == CodePage::Win1254 ? kHigh1254 : kHigh1252;
  for (uint32_t b = 0; b < 32; ++b) t.to_unicode[0x80 + b] = high[b];
  // Six Turkish letters take the place of the Latin-1 ones: 0xF0 becomes U+011F (ğ) instead of
  // U+00F0 (ð). This must come before the inverse map is filled, or ð would still find a byte in
  // WIN1254.
  if (cp == CodePage::Win1254) {
    t.to_unicode[0xD0] = 0x011E;
    t.to_unicode[0xDD] = 0x0130;
    t.to_unicode[0xDE] = 0x015E;
    t.to_unicode[0xF0] = 0x011F;
    t.to_unicode[0xFD] = 0x0131;
    t.to_unicode[0xFE] = 0x015F;
  }
  // The 128 upper values of a page all differ, so no entry overwrites another and each byte
  // survives a round trip.
  for (uint32_t b = 0x80; b < 256; ++b) t.from_unicode[t.to_unicode[b]] = static_cast<uint8_t>(b);
  return t;
}

const Table& TableFor(CodePage cp) {
  // Function statics are initialised once even when several threads arrive together. Utf8 would
  // get the WIN1252 table here, so callers handle Utf8 first.
  static const Table t1252 = Build(CodePage::Win1252);
  static const Table t1254 = Build(CodePage::Win1254);
  return cp == CodePage::Win1254 ? t1254 : t1252;
}

char Upper(char c) { return text::UpperAscii(c); }

}  // namespace

// Needs i < s.size(). The lead byte gives the length and the first bits, and each continuation
// byte adds six more: E2 82 AC goes 0x02, 0x82, 0x20AC. When the result is 0, cp may hold a
// half-built value and must not be used.
size_t Utf8SequenceAt(std::string_view s, size_t i, char32_t& cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  size_t len;
  // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is refused
  // as overlong.
  uint32_t min;
  if ((c & 0xE0) == 0xC0) {
    len = 2;
    cp = c & 0x1F;
    min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    cp = c & 0x0F;
    min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    cp = c & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  // Checked before the loop, so a sequence cut off by the end of the text is not read past it.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Expects a valid code point, since neither surrogates nor the upper range are checked. U+00E7
// becomes C3 A7: the top bits 0x03 go into the lead, the low six 0x27 into the continuation.
void AppendUtf8(std::string& out, char32_t cp) {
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

char32_t CharOf(CodePage cp, unsigned char byte) {
  if (cp == CodePage::Utf8) return byte;
  return TableFor(cp).to_unicode[byte];
}

int ByteOf(CodePage cp, char32_t ch) {
  if (ch < 0x80) return static_cast<int>(ch);
  if (cp == CodePage::Utf8) return -1;
  const auto& inv = TableFor(cp).from_unicode;
  auto it = inv.find(ch);
  return it == inv.end() ? -1 : it->second;
}

// Dashes and underscores are dropped and case is folded first, so "windows-1254" and
// "WINDOWS_1254" both match WINDOWS1254.
std::optional<CodePage> CodePageByName(std::string_view name) {
  std::string n;
  for (char c : name)
    if (c != '-' && c != '_') n += Upper(c);
  if (n == "WIN1254" || n == "CP1254" || n == "WINDOWS1254") return CodePage::Win1254;
  if (n == "WIN1252" || n == "CP1252" || n == "WINDOWS1252") return CodePage::Win1252;
  if (n == "UTF8" || n == "UNICODEFSS") return CodePage::Utf8;
  return std::nullopt;
}

const char* CodePageName(CodePage cp) {
  switch (cp) {
    case CodePage::Win1252: return "WIN1252";
    case CodePage::Win1254: return "WIN1254";
    case CodePage::Utf8: return "UTF8";
  }
  return "";
}

bool IsAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t cp;
    size_t n = Utf8SequenceAt(text, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// bad_offset is written on failure only. After a failure, out holds the part converted so far for
// a Windows page and is empty for Utf8. The input must not view out itself, which is cleared
// first.
bool TryEncode(std::string_view utf8, CodePage cp, std::string& out, size_t* bad_offset) {
  out.clear();
  if (cp == CodePage::Utf8) {
    size_t i = 0;
    for (; i < utf8.size();) {
      char32_t c;
      size_t n = Utf8SequenceAt(utf8, i, c);
      if (n == 0) {
        if (bad_offset) *bad_offset = i;
        return false;
      }
      i += n;
    }
    out.assign(utf8);
    return true;
  }
  const Table& t = TableFor(cp);
  // A character takes one byte in the page and at least one in UTF-8, so the result is never
  // longer than the input.
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      // A run of ASCII goes across as it is.
      size_t j = i + 1;
      while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) < 0x80) ++j;
      out.append(utf8.data() + i, j - i);
      i = j;
      continue;
    }
    char32_t code;
    size_t n = Utf8SequenceAt(utf8, i, code);
    // An invalid sequence is given the end iterator, so it fails on the same path and with the
    // same offset as a character the page lacks.
    auto it = n ? t.from_unicode.find(code) : t.from_unicode.end();
    if (it == t.from_unicode.end()) {
      if (bad_offset) *bad_offset = i;
      return false;
    }
    out += static_cast<char>(it->second);
    i += n;
  }
  return true;
}

std::string Encode(std::string_view utf8, CodePage cp) {
  std::string out;
  size_t bad = 0;
  if (!TryEncode(utf8, cp, out, &bad)) {
    char32_t code;
    // Decoding again at the reported offset tells the two failures apart: length 0 is broken
    // UTF-8, anything else is a whole character that can be quoted in the message.
    size_t n = Utf8SequenceAt(utf8, bad, code);
    if (n == 0)
      throw EncodingError("texto com UTF-8 inválido na posição " + std::to_string(bad), bad);
    throw EncodingError("o caractere \"" + std::string(utf8.substr(bad, n)) +
                            "\" não existe na página de código " + CodePageName(cp),
                        bad);
  }
  return out;
}

std::string Decode(std::string_view bytes, CodePage cp) {
  // ASCII bytes are the same in all three pages. With Utf8 the bytes are returned as they came,
  // without a validity check.
  if (cp == CodePage::Utf8 || IsAscii(bytes)) return std::string(bytes);
  const Table& t = TableFor(cp);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (unsigned char c : bytes) AppendUtf8(out, t.to_unicode[c]);
  return out;
}

}  // namespace quinvo::codec
