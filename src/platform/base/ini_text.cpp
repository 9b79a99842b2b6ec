/*
 * Turns setting values into single-line text and back, and checks and folds the names used for
 * them. EncodeValue runs DecodeValue to learn whether a plain value would change on reading, so
 * the two must change together. DecodeValue hands back malformed escaped text as it stands instead
 * of raising.
 */
#include "platform/base/ini_text.h"

#include <cctype>

#include "platform/base/exception.h"

namespace quinvo::ini {

std::string EncodeValue(std::string_view value) {
  // Written as it stands unless it holds a line break or would read as an
  // escaped text (readers trim the blanks around a value first).
  std::string_view trimmed = value;
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) trimmed.remove_prefix(1);
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.remove_suffix(1);
  // The test uses the trimmed text, but the value is returned with its blanks.
  if (value.find_first_of("\r\n") == std::string_view::npos && DecodeValue(trimmed) == trimmed)
    return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

std::string DecodeValue(std::string_view stored) {
  if (stored.size() < 2 || stored.front() != '"' || stored.back() != '"') return std::string(stored);
  std::string_view in = stored.substr(1, stored.size() - 2);
  std::string out;
  bool escaped = false;
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '"') return std::string(stored);
    if (c != '\\') {
      out += c;
      continue;
    }
    // Steps onto the escaped character, so an escaped backslash before r yields a backslash and r,
    // not a carriage return. A backslash at the end has no partner.
    if (++i == in.size()) return std::string(stored);
    escaped = true;
    switch (in[i]) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      default: return std::string(stored);
    }
  }
  // Without an escape the surrounding quotes belong to the value and stay.
  return escaped ? out : std::string(stored);
}

void CheckName(std::string_view name) {
  if (name.find_first_of("\r\n") != std::string_view::npos)
    throw Exception("Nome de seção ou chave com quebra de linha não é aceito em arquivo INI");
}

std::string FoldName(std::string_view name) {
  std::string out(name);
  // Only A to Z change, whatever the locale; accented letters keep their bytes, so names differing
  // in accented case stay distinct.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace quinvo::ini
