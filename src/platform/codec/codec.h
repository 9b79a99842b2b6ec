#pragma once
// UTF-8 <-> Windows single-byte code pages (WIN1252, WIN1254). Nothing is
// replaced silently: a character the code page lacks is an error.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/exception.h"

namespace quinvo::codec {

enum class CodePage { Utf8, Win1252, Win1254 };

// Firebird / IANA-style names: "WIN1254", "WIN1252", "UTF8" (case-insensitive).
std::optional<CodePage> CodePageByName(std::string_view name);
const char* CodePageName(CodePage cp);

class EncodingError : public Exception {
 public:
  EncodingError(const std::string& message, size_t offset) : Exception(message), offset_(offset) {}
  size_t Offset() const { return offset_; }  // byte offset in the input
 private:
  size_t offset_;
};

// UTF-8 -> code page. Returns false and the byte offset of the first
// character the code page lacks (or of invalid UTF-8).
bool TryEncode(std::string_view utf8, CodePage cp, std::string& out, size_t* bad_offset = nullptr);
// Throws EncodingError "o caractere "😀" não existe na página de código WIN1254".
std::string Encode(std::string_view utf8, CodePage cp);
// Code page -> UTF-8; every byte has a character.
std::string Decode(std::string_view bytes, CodePage cp);
// Checks UTF-8 validity.
bool IsValidUtf8(std::string_view text);
// Text is plain ASCII (no conversion needed).
bool IsAscii(std::string_view text);

// Single characters, for callers that walk a text themselves.
// The character a byte of the code page stands for (for Utf8, the byte's
// value: an ASCII byte is its character, others are not characters alone).
char32_t CharOf(CodePage cp, unsigned char byte);
// The byte of a character in the code page, or -1 when the page lacks it
// (for Utf8, ASCII only).
int ByteOf(CodePage cp, char32_t ch);
// Strict decoding of the UTF-8 sequence at text[i]: its length, or 0 when it
// is invalid (bad lead, truncated, overlong, surrogate, beyond U+10FFFF).
size_t Utf8SequenceAt(std::string_view text, size_t i, char32_t& ch);
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace quinvo::codec
