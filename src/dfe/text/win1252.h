#pragma once
// Windows-1252 map of the fiscal texts (UTF-8 inside the program).
#include <cstdint>
#include <string>
#include <string_view>

namespace quinvo::dfe::texto {

// Next code point of a UTF-8 text; an invalid byte is taken as its
// Windows-1252 character (as the single-byte fall-back of the program).
char32_t ProximoCodePoint(std::string_view s, std::size_t& i);
// Whether the text is valid UTF-8.
bool Utf8Valido(std::string_view s);
void AcrescentarUtf8(std::string& out, char32_t cp);
// Characters of a text, counted as every width of the program counts them
// (text::Utf8Length: a stray byte is one).
std::size_t ContarCaracteres(std::string_view s);
// The text up to its first max characters, never cutting a character in two
// (text::FirstChars).
std::string_view FirstChars(std::string_view s, std::size_t max);
// What of an outside answer an error message carries: its first 1000
// characters, followed by "..." when there is more.
std::string AnswerExcerpt(std::string_view answer);

// The Windows-1252 byte of a code point, or -1 when the code page cannot hold it.
int Win1252Byte(char32_t cp);
char32_t Win1252CodePoint(unsigned char b);

// UTF-8 to Windows-1252 bytes; characters it cannot hold become the replacement.
std::string Utf8ParaWin1252(std::string_view utf8, char substituto = '?');
std::string Win1252ParaUtf8(std::string_view bytes);
// UTF-8 kept as UTF-8, every character Windows-1252 cannot hold replaced by "?".
std::string LimitarAoWin1252(std::string_view utf8);

}  // namespace quinvo::dfe::texto
