#pragma once
// Tests of the CNAB layouts: reading written files back by character
// position, and building return lines field by field.
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/text.h"
#include "platform/codec/codec.h"

namespace quinvo::boleto::testing {

// The lines of a written file, decoded so positions count characters;
// `crlf` tells whether every line ended with CR LF.
inline std::vector<std::string> ReadCnabLines(const std::string& name, bool* crlf = nullptr) {
  std::ifstream in(name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (crlf) *crlf = bytes.ends_with("\r\n") && text::ReplaceAll(bytes, "\r\n", "").find('\n') == std::string::npos;
  std::vector<std::string> out;
  for (std::string& l : text::Split(text::ReplaceAll(bytes, "\r\n", "\n"), '\n'))
    if (!l.empty()) out.push_back(codec::Decode(l, codec::CodePage::Win1252));
  return out;
}

// Characters `pos`..`pos+len-1` (1-based) of a UTF-8 line.
inline std::string CharsAt(const std::string& line, size_t pos, size_t len) {
  const std::string_view rest = std::string_view(line).substr(text::FirstChars(line, pos - 1).size());
  return std::string(text::FirstChars(rest, len));
}

// A line of `width` blanks with texts placed at positions.
inline std::string CnabLine(size_t width, std::initializer_list<std::pair<size_t, std::string>> fields) {
  std::string l(width, ' ');
  for (const auto& [pos, value] : fields) l.replace(pos - 1, value.size(), value);
  return l;
}

// Lines joined as a return file holds them (WIN1252, CR LF).
inline std::string CnabFile(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += codec::Encode(l, codec::CodePage::Win1252) + "\r\n";
  return out;
}

// The same for a CNAB 400 return: each line's 395-400 carry its number in
// the file, as the banks write them.
inline std::string SequencedCnabFile(std::initializer_list<std::string> lines) {
  std::string out;
  size_t n = 0;
  for (std::string l : lines) {
    ++n;
    if (l.size() == 400) {
      const std::string seq = std::to_string(n);
      l.replace(394, 6, std::string(6 - seq.size(), '0') + seq);
    }
    out += codec::Encode(l, codec::CodePage::Win1252) + "\r\n";
  }
  return out;
}

}  // namespace quinvo::boleto::testing
