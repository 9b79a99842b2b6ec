#pragma once
// An INI text held in memory: "[Section]" and "Key=Value" lines, names
// compared without regard to case, ";" comment lines. Sections and keys keep
// their order. Saving replaces the file atomically.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quinvo::dfe {

class TMemIniFile {
 public:
  TMemIniFile() = default;
  explicit TMemIniFile(std::string file_name) : FFileName(std::move(file_name)) {}

  const std::string& FileName() const { return FFileName; }
  void SetFileName(std::string f) { FFileName = std::move(f); }

  void SetText(std::string_view text);  // replaces everything
  std::string Text() const;
  bool LoadFromFile(const std::filesystem::path& file);  // false when missing
  void SaveToFile(const std::filesystem::path& file) const;
  void Clear() { FSections.clear(); }

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> ReadSection(std::string_view section) const;  // key names in order
  std::vector<std::string> Sections() const;

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def = {}) const;
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void EraseSection(std::string_view section);

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
  };
  Section* Find(std::string_view name);
  const Section* Find(std::string_view name) const;
  std::string FFileName;
  std::vector<Section> FSections;
};

}  // namespace quinvo::dfe
