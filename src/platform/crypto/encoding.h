#pragma once
// Base64 (standard alphabet, padded, one line) and upper-case hexadecimal.
#include <optional>
#include <string>
#include <string_view>

namespace quinvo::crypto {

std::string Base64Encode(std::string_view bytes);
// Strict: standard alphabet, padding required, no other characters except
// that CR, LF, blanks and tabs between groups are skipped (PEM bodies,
// XML text nodes). nullopt for anything else.
std::optional<std::string> Base64Decode(std::string_view text);
// Length a multiple of 4, the alphabet, at most two "=" at the end.
bool IsBase64(std::string_view text);

std::string HexUpper(std::string_view bytes);
// Pairs of hex digits; blanks are skipped. nullopt on an odd count or a bad digit.
std::optional<std::string> HexDecode(std::string_view text);

}  // namespace quinvo::crypto
