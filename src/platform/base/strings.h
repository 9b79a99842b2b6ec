#pragma once
// Ordered list of UTF-8 lines with an optional object per line, as the Parts'
// string lists (SQL text, memo lines, combo items, settings files).
#include <string>
#include <string_view>
#include <vector>

namespace quinvo {

class TStrings {
 public:
  TStrings() = default;
  TStrings(std::initializer_list<std::string> lines) : lines_(lines) {}
  virtual ~TStrings() = default;

  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& operator[](int i) const { return lines_.at(static_cast<size_t>(i)); }
  std::string& operator[](int i) { return lines_.at(static_cast<size_t>(i)); }
  int Add(std::string line);
  void Insert(int index, std::string line);
  void Delete(int index);
  void Clear();
  // Case-insensitive, as the VCL list's default.
  int IndexOf(std::string_view line) const;

  // Lines joined by "\n" with a final line break, as the VCL Text.
  std::string Text() const;
  // Splits at "\r\n", "\n" or "\r".
  void SetText(std::string_view text);

  // "Name=Value" lines.
  std::string Values(std::string_view name) const;
  void SetValue(std::string_view name, std::string_view value);

  // Joined by a delimiter; SetDelimitedText splits at it (no quoting).
  std::string DelimitedText(char delimiter) const;
  void SetDelimitedText(std::string_view text, char delimiter);

  const std::vector<std::string>& Lines() const { return lines_; }
  auto begin() const { return lines_.begin(); }
  auto end() const { return lines_.end(); }

 protected:
  virtual void Changed() {}

 private:
  std::vector<std::string> lines_;
};

using TStringList = TStrings;

}  // namespace quinvo
