#include "dfe/config/mem_ini.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/base/text.h"
#include "platform/crypto/cert_store.h"

namespace quinvo::dfe {

namespace {
bool Same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
std::string Trim(std::string_view s) { return text::TrimSpace(s); }
}  // namespace

TMemIniFile::Section* TMemIniFile::Find(std::string_view name) {
  for (auto& s : FSections)
    if (Same(s.name, name)) return &s;
  return nullptr;
}
const TMemIniFile::Section* TMemIniFile::Find(std::string_view name) const {
  for (const auto& s : FSections)
    if (Same(s.name, name)) return &s;
  return nullptr;
}

void TMemIniFile::SetText(std::string_view text) {
  FSections.clear();
  Section* cur = nullptr;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';') continue;
    if (t.front() == '[' && t.back() == ']') {
      std::string name = Trim(std::string_view(t).substr(1, t.size() - 2));
      cur = Find(name);
      if (!cur) {
        FSections.push_back({name, {}});
        cur = &FSections.back();
      }
      continue;
    }
    if (!cur) continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Trim(std::string_view(t).substr(0, eq));
    std::string value = Trim(std::string_view(t).substr(eq + 1));
    bool found = false;
    for (auto& kv : cur->values)
      if (Same(kv.first, key)) {
        found = true;  // the first line of a key wins
        break;
      }
    if (!found) cur->values.emplace_back(key, value);
  }
}

std::string TMemIniFile::Text() const {
  std::string out;
  for (const auto& s : FSections) {
    out += "[" + s.name + "]\r\n";
    for (const auto& [k, v] : s.values) out += k + "=" + v + "\r\n";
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
  crypto::WriteFileAtomic(file, Text(), false);
}

bool TMemIniFile::SectionExists(std::string_view section) const { return Find(section) != nullptr; }

bool TMemIniFile::ValueExists(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  if (!s) return false;
  for (const auto& kv : s->values)
    if (Same(kv.first, key)) return true;
  return false;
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
    for (const auto& kv : s->values)
      if (Same(kv.first, key)) return kv.second;
  return std::string(def);
}

int TMemIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  std::string v = ReadString(section, key, "");
  if (v.empty()) return def;
  try {
    size_t n = 0;
    int r = std::stoi(v, &n, 10);
    return n == v.size() ? r : def;
  } catch (...) {
    return def;
  }
}

bool TMemIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TMemIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section* s = Find(section);
  if (!s) {
    FSections.push_back({std::string(section), {}});
    s = &FSections.back();
  }
  for (auto& kv : s->values)
    if (Same(kv.first, key)) {
      kv.second = std::string(value);
      return;
    }
  s->values.emplace_back(std::string(key), std::string(value));
}

void TMemIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TMemIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TMemIniFile::EraseSection(std::string_view section) {
  FSections.erase(std::remove_if(FSections.begin(), FSections.end(),
                                 [&](const Section& s) { return Same(s.name, section); }),
                  FSections.end());
}

}  // namespace quinvo::dfe
