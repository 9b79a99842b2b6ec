/*
 * Keeps an ordered list of lines and converts it to and from whole text, delimited text and
 * Name=Value entries. Each mutator here finishes its edit before calling the virtual Changed, so
 * an override sees the new state. The setters that take a whole text drop the old lines and notify
 * once.
 */
#include "platform/base/strings.h"

#include "platform/base/component.h"

namespace quinvo {

int TStrings::Add(std::string line) {
  lines_.push_back(std::move(line));
  Changed();
  return Count() - 1;
}

// index must lie in 0..Count(); Count() itself appends.
void TStrings::Insert(int index, std::string line) {
  lines_.insert(lines_.begin() + index, std::move(line));
  Changed();
}

void TStrings::Delete(int index) {
  lines_.erase(lines_.begin() + index);
  Changed();
}

void TStrings::Clear() {
  lines_.clear();
  Changed();
}

int TStrings::IndexOf(std::string_view line) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (SameText(lines_[i], line)) return static_cast<int>(i);
  return -1;
}

std::string TStrings::Text() const {
  std::string out;
  for (const auto& l : lines_) {
    out += l;
    out += '\n';
  }
  return out;
}

void TStrings::SetText(std::string_view text) {
  lines_.clear();
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines_.push_back(cur);
      cur.clear();
      // Takes "\r\n" as one break; otherwise the '\n' would add an empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  // Keeps an unterminated last line, while "a\n" gives just "a", matching the final break Text()
  // writes.
  if (!cur.empty()) lines_.push_back(cur);
  Changed();
}

std::string TStrings::Values(std::string_view name) const {
  for (const auto& l : lines_) {
    auto eq = l.find('=');
    // The first '=' ends the name: "a=b=c" yields "b=c" for "A".
    if (eq != std::string::npos && SameText(std::string_view(l).substr(0, eq), name)) return l.substr(eq + 1);
  }
  return {};
}

void TStrings::SetValue(std::string_view name, std::string_view value) {
  for (auto& l : lines_) {
    auto eq = l.find('=');
    if (eq != std::string::npos && SameText(std::string_view(l).substr(0, eq), name)) {
      // The first match takes the caller's spelling of the name; later duplicates stay.
      l = std::string(name) + "=" + std::string(value);
      Changed();
      return;
    }
  }
  Add(std::string(name) + "=" + std::string(value));
}

std::string TStrings::DelimitedText(char delimiter) const {
  std::string out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i) out += delimiter;
    out += lines_[i];
  }
  return out;
}

void TStrings::SetDelimitedText(std::string_view text, char delimiter) {
  lines_.clear();
  size_t start = 0;
  // Empty text gives no lines, but "a," with ',' gives "a" and "".
  if (!text.empty()) {
    while (true) {
      size_t p = text.find(delimiter, start);
      lines_.emplace_back(text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
      if (p == std::string_view::npos) break;
      start = p + 1;
    }
  }
  Changed();
}

}  // namespace quinvo
