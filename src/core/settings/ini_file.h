#pragma once
// Settings files of "[Section]" and "Key=Value" lines. Section and key names
// compare without regard to case. Every write reaches the file at once; the
// file is replaced atomically through the platform writer and keeps its
// permissions; a new file is created 0600. Values holding line breaks are written escaped, names holding
// them are refused (platform/base/ini_text.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quinvo {

// The largest settings file read (they hold a few hundred lines).
inline constexpr std::uintmax_t kMaxIniBytes = std::uintmax_t{4} << 20;

class TIniFile {
 public:
  explicit TIniFile(std::filesystem::path file);

  const std::filesystem::path& FileName() const { return file_; }
  std::string ReadString(std::string_view section, std::string_view key, std::string_view def = {}) const;
  int ReadInteger(std::string_view section, std::string_view key, int def = 0) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  bool SectionExists(std::string_view section) const;
  // Reads and writes throw quinvo::Exception for a file above kMaxIniBytes
  // (nothing is written then). Throws quinvo::Exception when the file cannot
  // be written or a name holds a line break.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void DeleteKey(std::string_view section, std::string_view key);

 private:
  void Load(std::vector<std::string>& lines) const;
  void Save(const std::vector<std::string>& lines) const;
  std::filesystem::path file_;
};

}  // namespace quinvo
