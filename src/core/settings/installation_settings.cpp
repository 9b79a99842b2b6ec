/*
 * Looks a setting up in the process environment first and then in one section of an INI file, with
 * a new TIniFile for each call. The secret variants follow the same path but pass the text through
 * the sealing functions. Writes go to the file only, so a variable that is set keeps hiding what
 * was written.
 */
#include "core/settings/installation_settings.h"

#include <cctype>
#include <cstdlib>

#include "core/settings/ini_file.h"
#include "core/settings/sealed_value.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"

namespace quinvo::core {

namespace {

constexpr const char* kSection = "Configuracoes";

TIniFile File() { return TIniFile(paths::ExeDir() / "ConfiguracoesQuinvo.ini"); }

std::string Trim(std::string_view s) { return text::Trim(s, " \t"); }

}  // namespace

std::string LeConfiguracao(std::string_view nome, std::string_view padrao) {
  std::string env = "QUINVO_CFG_";
  for (char c : nome) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A variable that is set but empty also counts: the result is then "" and not padrao.
  if (const char* v = std::getenv(env.c_str())) return v;
  return File().ReadString(kSection, nome, padrao);
}

void GravaConfiguracao(std::string_view nome, std::string_view valor) {
  TIniFile f = File();
  f.WriteString(kSection, nome, valor);
}

std::string LeConfiguracaoSecreta(std::string_view nome) {
  std::string env = "QUINVO_CFG_";
  for (char c : nome) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A sealed text in the variable is opened; a clear one is returned without being written to the
  // file.
  if (const char* v = std::getenv(env.c_str())) return AbreValorSelado(v);
  TIniFile f = File();
  return LeValorSelado(f, kSection, nome);
}

void GravaConfiguracaoSecreta(std::string_view nome, std::string_view valor) {
  TIniFile f = File();
  f.WriteString(kSection, nome, SelaValor(valor));
}

std::vector<std::string> LeListaConfiguracao(std::string_view nome) {
  std::string v = LeConfiguracao(nome);
  std::vector<std::string> out;
  std::string item;
  // The added ";" flushes the last item, and empty items are dropped, so "a; ;b" gives "a" and
  // "b".
  for (char c : v + ";") {
    if (c == ';' || c == ',') {
      if (std::string t = Trim(item); !t.empty()) out.push_back(t);
      item.clear();
    } else {
      item += c;
    }
  }
  return out;
}

}  // namespace quinvo::core
