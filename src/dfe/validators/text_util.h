#pragma once
// Small text helpers of the validators and formatters (ASCII rules; other
// bytes of UTF-8 text pass through untouched).
#include <string>
#include <string_view>

#include "platform/base/text.h"

namespace quinvo::dfe::valtext {

inline bool IsDigit(char c) { return text::IsDigit(c); }
inline bool IsLetter(char c) { return text::IsAsciiLetter(c); }
inline bool IsAlnum(char c) { return text::IsAsciiAlnum(c); }

inline std::string Trim(std::string_view s) { return text::Trim(s); }

inline std::string Upper(std::string_view s) { return text::UpperAscii(s); }

inline std::string OnlyDigits(std::string_view s) { return text::OnlyDigits(s); }

inline std::string OnlyAlnum(std::string_view s) { return text::LettersAndDigits(s); }

// Non-empty and made of 0-9 only.
inline bool AllDigits(std::string_view s) { return text::AllDigits(s); }

inline bool AllAlnum(std::string_view s) { return text::AllLettersAndDigits(s); }

// Prepends "0" up to n characters; a longer text is cut to its first n.
inline std::string ZeroFill(std::string_view s, size_t n) { return text::FitLeft(s, n); }

// Prepends "0" up to n characters; a longer text stays as it is.
inline std::string ZeroFillKeep(std::string_view s, size_t n) { return text::PadLeft(s, n); }

}  // namespace quinvo::dfe::valtext
