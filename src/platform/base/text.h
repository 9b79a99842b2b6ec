#pragma once
// The one set of text routines of the program: trims, ASCII case, digit and
// letter filters, widths, replacing and splitting. Texts are UTF-8; the
// trims, case and filters look only at ASCII bytes and pass every other byte
// through untouched, so a multibyte character is never cut or changed.
// Widths (padding, fitting and cutting) count characters, never bytes: this
// is the one rule of every fixed-width field and every cut of a text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quinvo::text {

// The characters C's isspace accepts in the "C" locale.
inline constexpr std::string_view kSpaceChars = " \t\n\v\f\r";

// ---- trims -----------------------------------------------------------------
// Without a character set: blanks and control characters (bytes up to 32) at
// the ends, as the platform Trim of the old program. With a set: exactly the
// bytes of that set.
std::string_view TrimLeftView(std::string_view s);
std::string_view TrimRightView(std::string_view s);
std::string_view TrimView(std::string_view s, std::string_view chars);
std::string_view TrimLeftView(std::string_view s, std::string_view chars);
std::string_view TrimRightView(std::string_view s, std::string_view chars);

// Inline: the field writers trim every tag and value they are given.
inline std::string_view TrimView(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

inline std::string Trim(std::string_view s) { return std::string(TrimView(s)); }
inline std::string TrimLeft(std::string_view s) { return std::string(TrimLeftView(s)); }
inline std::string TrimRight(std::string_view s) { return std::string(TrimRightView(s)); }
inline std::string Trim(std::string_view s, std::string_view chars) { return std::string(TrimView(s, chars)); }
// isspace at both ends (HTTP headers, settings lines, certificate fields).
inline std::string TrimSpace(std::string_view s) { return Trim(s, kSpaceChars); }
// Only the blank " " at both ends.
inline std::string TrimBlanks(std::string_view s) { return Trim(s, " "); }

// Nothing but blanks and control characters (an empty text too).
bool IsBlank(std::string_view s);

// ---- characters and case ---------------------------------------------------
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsAsciiAlnum(char c) { return IsDigit(c) || IsAsciiLetter(c); }
constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Only a-z / A-Z change.
std::string UpperAscii(std::string_view s);
std::string LowerAscii(std::string_view s);

// ---- filters ---------------------------------------------------------------
// The digits 0-9 of the text, in order.
std::string OnlyDigits(std::string_view s);
// ASCII letters (case kept) and digits, in order.
std::string LettersAndDigits(std::string_view s);
// Letters and digits, letters upper-cased: a document typed with dots,
// slashes or dashes.
std::string UpperLettersAndDigits(std::string_view s);
// The text without any byte of `chars`.
std::string RemoveChars(std::string_view s, std::string_view chars);
// Not empty and nothing but 0-9.
bool AllDigits(std::string_view s);
// Not empty and nothing but ASCII letters and digits.
bool AllLettersAndDigits(std::string_view s);

// ---- widths in characters --------------------------------------------------
// A character is a UTF-8 sequence; a byte that starts none (a stray byte of
// another code page) is one character by itself. A cut falls between two
// characters, never inside one, so a text cut to a width stays valid UTF-8
// and keeps one byte a character in the Windows code page.
// The characters of the text.
std::size_t Utf8Length(std::string_view s);
// The first / last `count` characters (the whole text when it is shorter).
std::string_view FirstChars(std::string_view s, std::size_t count);
std::string_view LastChars(std::string_view s, std::size_t count);
// `fill` prepended / appended up to `size` characters; a longer text is kept
// whole.
std::string PadLeft(std::string_view s, std::size_t size, char fill = '0');
std::string PadRight(std::string_view s, std::size_t size, char fill = ' ');
// Exactly `size` characters: `fill` prepended (FitLeft, a right-aligned
// field) or appended (FitRight, a left-aligned field), or the text cut to
// its first `size` characters.
std::string FitLeft(std::string_view s, std::size_t size, char fill = '0');
std::string FitRight(std::string_view s, std::size_t size, char fill = ' ');

// ---- replacing, splitting --------------------------------------------------
// Every occurrence of `from` (case-sensitive); an empty `from` changes nothing.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
// How many times `part` starts in s (case-sensitive, overlapping ones
// counted); none for an empty `part`.
std::size_t CountOf(std::string_view s, std::string_view part);
// Pieces between the delimiters; an empty text gives no piece, "a;" gives
// "a" and "".
std::vector<std::string> Split(std::string_view s, char delimiter);

}  // namespace quinvo::text
