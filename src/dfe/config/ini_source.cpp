/*
 * Loads an INI handed over either as its own text or as a file name. Text with all three marks is
 * parsed on the spot and the escapes in its values are then resolved; any other input has to pass
 * as a one-line name, an existing regular file and an acceptable size, in that order, before it is
 * loaded. Values that come from a file are returned without the escape step.
 */
#include "dfe/config/ini_source.h"

#include <filesystem>
#include <system_error>

#include "dfe/base/exception.h"

namespace quinvo::dfe {

namespace fs = std::filesystem;

namespace {

int Hexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "\xHH" -> the character of code HH; anything else as it stands.
std::string SemEscapes(const std::string& v) {
  std::string r;
  r.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Both digits must lie inside the text: "\x41" gives 4*16+1 = 65, "A", while a cut-off "\x4"
    // is copied unchanged.
    if (v[i] == '\\' && i + 3 < v.size() && (v[i + 1] == 'x' || v[i + 1] == 'X')) {
      const int a = Hexa(v[i + 2]), b = Hexa(v[i + 3]);
      if (a >= 0 && b >= 0) {
        r += static_cast<char>(a * 16 + b);
        i += 3;
        continue;
      }
    }
    r += v[i];
  }
  return r;
}

}  // namespace

TMemIniFile CarregarIniTextoOuArquivo(const std::string& s) {
  TMemIniFile ini;
  if (s.find('[') != std::string::npos && s.find(']') != std::string::npos && s.find('=') != std::string::npos) {
    ini.SetText(s);
    // Sections and ReadSection return copies, so writing values back does not disturb either loop.
    for (const std::string& sec : ini.Sections())
      for (const std::string& k : ini.ReadSection(sec)) {
        const std::string v = ini.ReadString(sec, k, "");
        if (v.find("\\x") != std::string::npos || v.find("\\X") != std::string::npos)
          ini.WriteString(sec, k, SemEscapes(v));
      }
    return ini;
  }
  // A file name: one line of text.
  if (s.find_first_not_of(" \t") == std::string::npos || s.find_first_of("\r\n", 0) != std::string::npos ||
      s.find('\0') != std::string::npos)
    throw EFiscDFeException("String INI informada não é válida.");
  std::error_code ec;
  if (!fs::is_regular_file(s, ec)) throw EFiscDFeException("Arquivo: " + s + " não encontrado.");
  const auto tamanho = fs::file_size(s, ec);
  if (ec || tamanho > kMaxIniBytes)
    throw EFiscDFeException("Arquivo: " + s + " maior que o máximo de " + std::to_string(kMaxIniBytes) +
                            " bytes.");
  if (!ini.LoadFromFile(s)) throw EFiscDFeException("Arquivo: " + s + " não encontrado.");
  return ini;
}

}  // namespace quinvo::dfe
