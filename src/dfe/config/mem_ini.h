#pragma once
// An INI text held in memory: "[Section]" and "Key=Value" lines, names
// compared without regard to case, ";" comment lines. Sections and keys keep
// their order and are indexed by name. Values holding line breaks are
// written escaped; names holding them are refused (platform/base/ini_text.h).
// Saving replaces the file atomically and keeps its permissions; a new file
// is created 0600.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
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
  // Throws quinvo::Exception when the file cannot be written.
  void SaveToFile(const std::filesystem::path& file) const;
  void Clear() {
    FSections.clear();
    FIndex.clear();
  }

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> ReadSection(std::string_view section) const;  // key names in order
  std::vector<std::string> Sections() const;

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def = {}) const;
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  // Throws quinvo::Exception when the section or key name holds a line break.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void EraseSection(std::string_view section);

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
    std::unordered_map<std::string, size_t> index;  // folded key -> position in values
    const std::string* Find(std::string_view key) const;
    void Set(std::string_view key, std::string_view value, bool replace);
  };
  Section* Find(std::string_view name);
  const Section* Find(std::string_view name) const;
  Section& Add(std::string_view name);
  std::string FFileName;
  std::vector<Section> FSections;
  std::unordered_map<std::string, size_t> FIndex;  // folded section name -> position
};

}  // namespace quinvo::dfe
