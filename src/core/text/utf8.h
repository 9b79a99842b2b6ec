#pragma once
// Character-level access to UTF-8 text: the shared routines count and cut by
// characters, never by bytes.
#include <string>
#include <string_view>

namespace quinvo::utf8 {

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
std::string Encode(char32_t c);
// Number of characters.
size_t Length(std::string_view text);
// The first `count` characters.
std::string Left(std::string_view text, size_t count);

}  // namespace quinvo::utf8
