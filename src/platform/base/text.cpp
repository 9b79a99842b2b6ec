/*
 * Trims, filters, pads, cuts and splits text held as bytes. The filters and whole-text checks run
 * through the Filter and All templates, so each supplies just a test for one byte. The width
 * routines walk the text with CharSize, which measures one UTF-8 character at a time. Results
 * typed string_view point into the caller's buffer and live no longer than it does, while the
 * std::string results are copies.
 */
#include "platform/base/text.h"

namespace quinvo::text {

namespace {
// The cast matters where char is signed: byte 0xC3 would otherwise be negative, compare below the
// blank and be trimmed off the front of an accented letter.
constexpr bool Control(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool In(std::string_view chars, char c) { return chars.find(c) != std::string_view::npos; }

template <class Pred>
std::string Filter(std::string_view s, Pred keep) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (keep(c)) out += c;
  return out;
}

// An empty text fails instead of passing by default, so a caller of AllDigits needs no separate
// check for emptiness.
template <class Pred>
bool All(std::string_view s, Pred ok) {
  if (s.empty()) return false;
  for (char c : s)
    if (!ok(c)) return false;
  return true;
}
}  // namespace

std::string_view TrimLeftView(std::string_view s) {
  while (!s.empty() && Control(s.front())) s.remove_prefix(1);
  return s;
}
std::string_view TrimRightView(std::string_view s) {
  while (!s.empty() && Control(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view TrimLeftView(std::string_view s, std::string_view chars) {
  while (!s.empty() && In(chars, s.front())) s.remove_prefix(1);
  return s;
}
std::string_view TrimRightView(std::string_view s, std::string_view chars) {
  while (!s.empty() && In(chars, s.back())) s.remove_suffix(1);
  return s;
}
// Each end stops at its first byte outside the set, so bytes of the set inside the text stay.
std::string_view TrimView(std::string_view s, std::string_view chars) {
  return TrimRightView(TrimLeftView(s, chars), chars);
}

bool IsBlank(std::string_view s) { return TrimLeftView(s).empty(); }

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperAscii(c);
  return out;
}
std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

std::string OnlyDigits(std::string_view s) { return Filter(s, [](char c) { return IsDigit(c); }); }
std::string LettersAndDigits(std::string_view s) { return Filter(s, [](char c) { return IsAsciiAlnum(c); }); }
std::string UpperLettersAndDigits(std::string_view s) { return UpperAscii(LettersAndDigits(s)); }
std::string RemoveChars(std::string_view s, std::string_view chars) {
  return Filter(s, [chars](char c) { return !In(chars, c); });
}
bool AllDigits(std::string_view s) { return All(s, [](char c) { return IsDigit(c); }); }
bool AllLettersAndDigits(std::string_view s) { return All(s, [](char c) { return IsAsciiAlnum(c); }); }

namespace {
// Bytes of the character that starts at `i`: a whole UTF-8 sequence, or the
// one byte when none starts there.
std::size_t CharSize(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  const std::size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
  // The lead byte promises n bytes; if the text ends sooner, the lead counts alone. "\xE2\x82"
  // promises 3 but has 2, so each byte becomes its own character.
  if (n == 1 || i + n > s.size()) return 1;
  // Each following byte must look like 10xxxxxx. In "\xC3O" the O does not, so \xC3 stands alone
  // and the O is not swallowed.
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}
}  // namespace

std::size_t Utf8Length(std::string_view s) {
  std::size_t n = 0;
  // CharSize returns at least 1 and never reaches past the end, so the walk ends exactly at
  // s.size() even on malformed bytes.
  for (std::size_t i = 0; i < s.size(); ++n) i += CharSize(s, i);
  return n;
}

std::string_view FirstChars(std::string_view s, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < s.size(); ++n) i += CharSize(s, i);
  return s.substr(0, i);
}

std::string_view LastChars(std::string_view s, std::size_t count) {
  const std::size_t n = Utf8Length(s);
  // Skips the first n - count characters and keeps the rest: for "JOÃO" and 2, n is 4, "JO" is
  // skipped and "ÃO" remains. Testing n <= count first keeps the unsigned subtraction from
  // wrapping.
  return n <= count ? s : s.substr(FirstChars(s, n - count).size());
}

std::string PadLeft(std::string_view s, std::size_t size, char fill) {
  const std::size_t n = Utf8Length(s);
  std::string out;
  if (n < size) out.assign(size - n, fill);
  out += s;
  return out;
}
std::string PadRight(std::string_view s, std::size_t size, char fill) {
  const std::size_t n = Utf8Length(s);
  std::string out(s);
  if (n < size) out.append(size - n, fill);
  return out;
}
std::string FitLeft(std::string_view s, std::size_t size, char fill) {
  const std::size_t n = Utf8Length(s);
  // This branch also guards size - n below, which would wrap to a huge fill if the text were
  // longer than the field.
  if (n >= size) return std::string(FirstChars(s, size));
  return std::string(size - n, fill) + std::string(s);
}
std::string FitRight(std::string_view s, std::size_t size, char fill) {
  const std::size_t n = Utf8Length(s);
  if (n >= size) return std::string(FirstChars(s, size));
  return std::string(s) + std::string(size - n, fill);
}

std::size_t CountOf(std::string_view s, std::string_view part) {
  std::size_t n = 0;
  if (part.empty()) return n;
  // Moving on by one byte, not by the length of the part, is what counts overlaps: "aa" in "aaaa"
  // is found at 0, 1 and 2.
  for (std::size_t p = s.find(part); p != std::string_view::npos; p = s.find(part, p + 1)) ++n;
  return n;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  // An empty text is found at every position, so pos would never advance and the loop would not
  // end.
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  while (true) {
    std::size_t p = s.find(from, pos);
    if (p == std::string_view::npos) break;
    out.append(s.substr(pos, p - pos));
    out.append(to);
    // Continues after the match in the source, so text just inserted is never searched and "a" to
    // "aa" terminates.
    pos = p + from.size();
  }
  out.append(s.substr(pos));
  return out;
}

std::vector<std::string> Split(std::string_view s, char delimiter) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  std::size_t start = 0;
  while (true) {
    std::size_t p = s.find(delimiter, start);
    out.emplace_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) break;
    // After a trailing delimiter start equals s.size(), which substr still accepts, and this
    // yields the final empty piece.
    start = p + 1;
  }
  return out;
}

}  // namespace quinvo::text
