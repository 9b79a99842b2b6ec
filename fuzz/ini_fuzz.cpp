// INI files: any text read, then every value written back and read again
// must come back whole, with no section or key added.
// fuzz-link: quinvo_dfe_config
// fuzz-seeds: nfe_sefaz/*/servicos.ini
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dfe/config/mem_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  quinvo::dfe::TMemIniFile ini;
  ini.SetText(text);
  // The input's own bytes as a value: it must not add lines of its own.
  quinvo::dfe::TMemIniFile copy;
  copy.WriteString("Fuzz", "Valor", text);
  quinvo::dfe::TMemIniFile back;
  back.SetText(copy.Text());
  if (back.Sections().size() != 1 || back.ReadSection("Fuzz").size() != 1) std::abort();
  // Whole, or without its surrounding blanks when it has no line break.
  std::string read = back.ReadString("Fuzz", "Valor");
  std::string trimmed = text;
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!trimmed.empty() && blank(trimmed.back())) trimmed.pop_back();
  size_t lead = 0;
  while (lead < trimmed.size() && blank(trimmed[lead])) ++lead;
  trimmed.erase(0, lead);
  bool breaks = text.find_first_of("\r\n") != std::string::npos;
  if (read != text && (breaks || read != trimmed)) std::abort();
  return 0;
}
