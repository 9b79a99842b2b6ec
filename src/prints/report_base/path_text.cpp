/*
 * Splits a path text at its last separator, or after a drive colon, so that folder and name joined
 * again give the same text. The extension is looked for in the name part alone, so the dot in
 * "a.b/nota" is not taken for one.
 */
#include "prints/report_base/path_text.h"
#include "platform/base/text.h"

namespace quinvo::prints {

bool EhSeparador(char c) { return c == '\\' || c == '/'; }

bool TerminaComSeparador(const std::string& s) { return !s.empty() && EhSeparador(s.back()); }

std::string IncluirSeparador(const std::string& s) {
  if (s.empty() || TerminaComSeparador(s)) return s;
  // A bare "C:" has no separator to copy, so the drive colon decides and gives "C:\", while "C:/a"
  // keeps "/".
  bool windows = s.find('\\') != std::string::npos ||
                 (s.size() >= 2 && s[1] == ':' && s.find('/') == std::string::npos);
  return s + (windows ? '\\' : '/');
}

namespace {
// Position after the last separator (a drive "C:" counts as one).
size_t InicioNome(const std::string& s) {
  size_t p = s.find_last_of("\\/");
  size_t inicio = p == std::string::npos ? 0 : p + 1;
  if (inicio == 0 && s.size() >= 2 && s[1] == ':') inicio = 2;
  return inicio;
}
}  // namespace

std::string ExtrairPasta(const std::string& s) { return s.substr(0, InicioNome(s)); }

std::string ExtrairNomeArquivo(const std::string& s) { return s.substr(InicioNome(s)); }

std::string ExtrairExtensao(const std::string& s) {
  std::string nome = ExtrairNomeArquivo(s);
  size_t p = nome.rfind('.');
  return p == std::string::npos ? std::string() : nome.substr(p);
}

std::string Aparar(const std::string& s) { return text::Trim(s, " \t\r\n"); }

}  // namespace quinvo::prints
