/*
 * Parses, queries, edits and writes an INI held in memory. The document keeps its sections in a
 * vector for order and a map from folded name to position for lookup, and each section does the
 * same with its keys, so a vector and its map must change together. Parsing keeps the first value
 * of a repeated key, while writing replaces it. The integer and boolean accessors are built on the
 * string ones.
 */
#include "dfe/config/mem_ini.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/base/text.h"
#include "platform/crypto/cert_store.h"
#include "platform/base/exception.h"
#include "platform/base/ini_text.h"
#include "platform/os/atomic_file.h"

namespace quinvo::dfe {

namespace {
std::string Trim(std::string_view s) { return text::TrimSpace(s); }
}  // namespace

const std::string* TMemIniFile::Section::Find(std::string_view key) const {
  auto it = index.find(ini::FoldName(key));
  return it == index.end() ? nullptr : &values[it->second].second;
}

void TMemIniFile::Section::Set(std::string_view key, std::string_view value, bool replace) {
  // The position is taken before the append, so it is the slot a new key is about to fill. For a
  // known key try_emplace leaves the map alone and the pair keeps its place and its original
  // spelling.
  auto [it, added] = index.try_emplace(ini::FoldName(key), values.size());
  if (added)
    values.emplace_back(std::string(key), std::string(value));
  else if (replace)
    values[it->second].second = std::string(value);
}

TMemIniFile::Section* TMemIniFile::Find(std::string_view name) {
  auto it = FIndex.find(ini::FoldName(name));
  return it == FIndex.end() ? nullptr : &FSections[it->second];
}
const TMemIniFile::Section* TMemIniFile::Find(std::string_view name) const {
  auto it = FIndex.find(ini::FoldName(name));
  return it == FIndex.end() ? nullptr : &FSections[it->second];
}

// The reference holds only until sections are next added or erased, because the vector may move
// its elements.
TMemIniFile::Section& TMemIniFile::Add(std::string_view name) {
  if (Section* s = Find(name)) return *s;
  FIndex.emplace(ini::FoldName(name), FSections.size());
  FSections.push_back({std::string(name), {}, {}});
  return FSections.back();
}

void TMemIniFile::SetText(std::string_view text) {
  Clear();
  // With npos, key lines are dropped: that is the state before the first header and under a
  // repeated one.
  size_t cur = std::string::npos;  // position of the current section
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    // Going one past the end stops the loop after the last line. A text that ends in a line break
    // gives one more empty line, which is skipped.
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';') continue;
    if (t.front() == '[' && t.back() == ']') {
      std::string name = Trim(std::string_view(t).substr(1, t.size() - 2));
      // A section that occurs again keeps its first body: the lines under
      // the later header are skipped.
      if (Find(name)) {
        cur = std::string::npos;
        continue;
      }
      Add(name);
      cur = FIndex[ini::FoldName(name)];
      continue;
    }
    if (cur == std::string::npos) continue;
    // Only the first "=" separates, so "a=b=c" is key "a" with value "b=c".
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Trim(std::string_view(t).substr(0, eq));
    std::string value = ini::DecodeValue(Trim(std::string_view(t).substr(eq + 1)));
    FSections[cur].Set(key, value, false);  // the first line of a key wins
  }
}

std::string TMemIniFile::Text() const {
  std::string out;
  for (const auto& s : FSections) {
    out += "[" + s.name + "]\r\n";
    for (const auto& [k, v] : s.values) out += k + "=" + ini::EncodeValue(v) + "\r\n";
    out += "\r\n";
  }
  return out;
}

bool TMemIniFile::LoadFromFile(const std::filesystem::path& file) {
  std::ifstream f(file, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  ss << f.rdbuf();
  SetText(ss.str());
  return true;
}

void TMemIniFile::SaveToFile(const std::filesystem::path& file) const {
  // A failure here is not reported at once; without the folder the write below fails and throws.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // A new file is its owner's alone: settings may hold logins.
  os::AtomicWrite how;
  // symlink_status does not follow links, so the mode is also set when the name is a link.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) how.mode = 0600;
  if (!os::WriteFileAtomic(file, Text(), how)) throw Exception("Não foi possível gravar o arquivo " + file.string());
}

bool TMemIniFile::SectionExists(std::string_view section) const { return Find(section) != nullptr; }

bool TMemIniFile::ValueExists(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  return s && s->Find(key);
}

std::vector<std::string> TMemIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> out;
  if (const Section* s = Find(section))
    for (const auto& kv : s->values) out.push_back(kv.first);
  return out;
}

std::vector<std::string> TMemIniFile::Sections() const {
  std::vector<std::string> out;
  for (const auto& s : FSections) out.push_back(s.name);
  return out;
}

std::string TMemIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  if (const Section* s = Find(section))
    if (const std::string* v = s->Find(key)) return *v;
  return std::string(def);
}

int TMemIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  std::string v = ReadString(section, key, "");
  if (v.empty()) return def;
  try {
    size_t n = 0;
    int r = std::stoi(v, &n, 10);
    // The whole value has to be a number: "12x" stops at n = 2 of 3 characters and gives the
    // default, as does a number too large for int, which makes stoi throw.
    return n == v.size() ? r : def;
  } catch (...) {
    return def;
  }
}

bool TMemIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  // Any number but 0 is true; a word such as "true" is no number and gives the default.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TMemIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Both names are checked before Add, so a refused key does not leave an empty new section
  // behind.
  ini::CheckName(section);
  ini::CheckName(key);
  Add(section).Set(key, value, true);
}

void TMemIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TMemIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TMemIniFile::EraseSection(std::string_view section) {
  auto it = FIndex.find(ini::FoldName(section));
  if (it == FIndex.end()) return;
  FSections.erase(FSections.begin() + static_cast<std::ptrdiff_t>(it->second));
  // Erasing moves the later sections down by one (after removing position 1, the section at 2 is
  // at 1), so the stored positions are rebuilt.
  FIndex.clear();
  for (size_t i = 0; i < FSections.size(); ++i) FIndex.emplace(ini::FoldName(FSections[i].name), i);
}

}  // namespace quinvo::dfe
