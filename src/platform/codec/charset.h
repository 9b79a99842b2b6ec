#pragma once
// The character set an HTTP answer names in its Content-Type header.
#include <cctype>
#include <string>
#include <string_view>

namespace quinvo::codec {

// True when the Content-Type names UTF-8 ("application/json; charset=UTF-8").
inline bool CharsetIsUtf8(std::string_view content_type) {
  std::string lower(content_type);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t p = lower.find("charset=");
  if (p == std::string::npos) return false;
  std::string value = lower.substr(p + 8);
  const size_t end = value.find_first_of("; \t");
  if (end != std::string::npos) value.resize(end);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return value == "utf-8" || value == "utf8";
}

}  // namespace quinvo::codec
