/*
 * Reads and edits INI text by loading the whole file into a vector of lines and working on indexes
 * into it. Each read or write starts from the disk again, so no parsed state is kept between calls
 * and the path is the object's only data. FindSection picks the range of lines and KeyOf tests the
 * lines inside it. A write changes the vector and Save puts the whole text back, so comments,
 * blank lines and the order of entries survive an edit.
 */
#include "core/settings/ini_file.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "platform/base/component.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/base/ini_text.h"
#include "platform/os/atomic_file.h"

namespace quinvo {

namespace fs = std::filesystem;

namespace {

std::string Trim(std::string_view s) { return text::Trim(s, " \t\r\n"); }

// Section name of a "[name]" line, or false.
bool SectionOf(const std::string& line, std::string& name) {
  std::string t = Trim(line);
  // The size test comes first because front() and back() need a non-empty string. "[ Zeos ]" gives
  // "Zeos", and "[]" passes with an empty name.
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  name = Trim(std::string_view(t).substr(1, t.size() - 2));
  return true;
}

// Splits a line at its first "=", so "Url=a=b" gives the key "Url" and hands "a=b" to the decoder.
// Blank lines, lines starting with ";" or "#" and lines without "=" return false and leave key and
// value as they were.
bool KeyOf(const std::string& line, std::string& key, std::string& value) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '#') return false;
  size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(std::string_view(t).substr(0, eq));
  value = ini::DecodeValue(Trim(std::string_view(t).substr(eq + 1)));
  return true;
}

// Index range [begin, end) of the section's lines after its header; begin is
// npos when the section is missing.
void FindSection(const std::vector<std::string>& lines, std::string_view section, size_t& header, size_t& end) {
  header = std::string::npos;
  end = lines.size();
  std::string name;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!SectionOf(lines[i], name)) continue;
    // Whatever header follows the match ends the section, even one of the same name, so only the
    // first of two equal sections is seen. For the lines "[A]", "x=1", "[B]" a search for "a"
    // gives header 0 and end 2.
    if (header != std::string::npos) {
      end = i;
      return;
    }
    if (SameText(name, section)) header = i;
  }
}

}  // namespace

TIniFile::TIniFile(fs::path file) : file_(std::move(file)) {}

void TIniFile::Load(std::vector<std::string>& lines) const {
  lines.clear();
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file_, ec);
  // When file_size fails, as it does for a missing file, the cap is skipped, the stream does not
  // open and lines stays empty. A file that does not exist therefore reads as one without
  // sections.
  if (!ec && size > kMaxIniBytes)
    throw Exception("O arquivo " + file_.string() + " excede o limite de " + std::to_string(kMaxIniBytes >> 20) +
                    " MB.");
  std::ifstream in(file_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the "\n"; dropping the "\r" makes LF and CRLF files give the same
    // lines. Save ends every line with CRLF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
}

void TIniFile::Save(const std::vector<std::string>& lines) const {
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  std::string text;
  for (const auto& l : lines) text.append(l).append("\r\n");
  // A file keeps the permissions of the one it replaces; a new one is its
  // owner's alone (settings files may hold logins).
  os::AtomicWrite how;
  // symlink_status does not follow links, so a link counts as not regular and what replaces it
  // gets the mode of a new file, not that of the link's target.
  if (!fs::is_regular_file(fs::symlink_status(file_, ec))) how.mode = 0600;
  if (!os::WriteFileAtomic(file_, text, how)) throw Exception("Não foi possível gravar o arquivo " + file_.string());
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  std::vector<std::string> lines;
  Load(lines);
  size_t header, end;
  FindSection(lines, section, header, end);
  if (header == std::string::npos) return std::string(def);
  std::string k, v;
  // The first matching key wins when the section holds duplicates.
  for (size_t i = header + 1; i < end; ++i)
    if (KeyOf(lines[i], k, v) && SameText(k, key)) return v;
  return std::string(def);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  std::string v = ReadString(section, key);
  if (v.empty()) return def;
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  // The whole text must be a number: "12" gives 12, while "12x" stops at the "x" and gives def.
  return end && *end == '\0' ? static_cast<int>(n) : def;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  std::vector<std::string> lines;
  Load(lines);
  size_t header, end;
  FindSection(lines, section, header, end);
  if (header == std::string::npos) return false;
  std::string k, v;
  // Tells a key with an empty value from a missing one, which ReadString with its default argument
  // cannot.
  for (size_t i = header + 1; i < end; ++i)
    if (KeyOf(lines[i], k, v) && SameText(k, key)) return true;
  return false;
}

bool TIniFile::SectionExists(std::string_view section) const {
  std::vector<std::string> lines;
  Load(lines);
  size_t header, end;
  FindSection(lines, section, header, end);
  return header != std::string::npos;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Both names are checked before the file is loaded, so a refused name leaves it untouched.
  ini::CheckName(section);
  ini::CheckName(key);
  std::vector<std::string> lines;
  Load(lines);
  size_t header, end;
  FindSection(lines, section, header, end);
  std::string entry(key);
  entry.append("=").append(ini::EncodeValue(value));
  if (header == std::string::npos) {
    // Separates the new section with a blank line unless the file is empty or already ends in one.
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    std::string header("[");
    header.append(section).append("]");
    lines.push_back(header);
    lines.push_back(entry);
  } else {
    std::string k, v;
    bool done = false;
    for (size_t i = header + 1; i < end; ++i) {
      if (KeyOf(lines[i], k, v) && SameText(k, key)) {
        lines[i] = entry;
        done = true;
        break;
      }
    }
    if (!done) {
      // With the header at 0, one entry at 1 and blanks at 2 and 3, the position moves from 4 down
      // to 2, so the new key joins the other entries. Stopping at header + 1 keeps it below its
      // header when the section holds only blanks.
      size_t at = end;
      while (at > header + 1 && Trim(lines[at - 1]).empty()) --at;  // before the blank lines
      lines.insert(lines.begin() + static_cast<long>(at), entry);
    }
  }
  Save(lines);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  std::vector<std::string> lines;
  Load(lines);
  size_t header, end;
  FindSection(lines, section, header, end);
  // A missing section or key ends without a Save, so the file is neither created nor rewritten.
  if (header == std::string::npos) return;
  std::string k, v;
  for (size_t i = header + 1; i < end; ++i) {
    if (KeyOf(lines[i], k, v) && SameText(k, key)) {
      lines.erase(lines.begin() + static_cast<long>(i));
      Save(lines);
      return;
    }
  }
}

}  // namespace quinvo
