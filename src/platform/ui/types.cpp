/*
 * Turns colour numbers into plain channel values and converts text between UTF-8 and UTF-32. The
 * functions keep no state. U32ToUtf8 builds on CharToUtf8, while Utf8ToU32 decodes by itself and
 * puts U+FFFD where bytes are malformed, so such text does not come back byte for byte.
 */
#include "platform/ui/types.h"

namespace quinvo::ui {

TColor ColorToRGB(TColor c) {
  // The whole high byte must be 0xFF to count as a system colour; otherwise it is just cut off.
  if ((c & 0xFF000000) != clSystemColor) return c & 0x00FFFFFF;
  // The usual desktop values of the system colours.
  switch (c & 0xFF) {
    case 0: return RGB(200, 200, 200);
    case 1: return RGB(0, 0, 0);
    case 2: return RGB(153, 180, 209);
    case 4: return RGB(240, 240, 240);
    case 5: return RGB(255, 255, 255);
    case 6: return RGB(100, 100, 100);
    case 7: return RGB(0, 0, 0);
    case 8: return RGB(0, 0, 0);
    case 9: return RGB(0, 0, 0);
    case 13: return RGB(0, 120, 215);
    case 14: return RGB(255, 255, 255);
    case 15: return RGB(240, 240, 240);
    case 16: return RGB(160, 160, 160);
    case 17: return RGB(109, 109, 109);
    case 18: return RGB(0, 0, 0);
    case 20: return RGB(255, 255, 255);
    case 23: return RGB(0, 0, 0);
    case 24: return RGB(255, 255, 225);
    case 26: return RGB(0, 102, 204);
    case 27: return RGB(185, 209, 234);
    case 29: return RGB(0, 120, 215);
    case 30: return RGB(240, 240, 240);
    default: return RGB(240, 240, 240);
  }
}

// The lead byte gives the length and each following byte adds six bits: C3 A7 starts with 3, then
// (3 << 6) | 0x27 gives U+00E7.
std::u32string Utf8ToU32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int n;
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
    else if ((c >> 3) == 30) { cp = c & 0x07; n = 4; }
    else { out.push_back(0xFFFD); ++i; continue; }
    // A sequence cut off by the end of the text gives one U+FFFD and ends the walk.
    if (i + n > s.size()) { out.push_back(0xFFFD); break; }
    bool bad = false;
    for (int k = 1; k < n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d >> 6) != 2) { bad = true; break; }
      cp = (cp << 6) | (d & 0x3F);
    }
    // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: C3 41
    // gives U+FFFD and then "A".
    if (bad) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += n;
  }
  return out;
}

std::string CharToUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) out.push_back(static_cast<char>(c));
  else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

std::string U32ToUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) out += CharToUtf8(c);
  return out;
}

}  // namespace quinvo::ui
