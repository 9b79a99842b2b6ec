/*
 * Finds, creates and reads the settings of the main database connection. GaranteArquivoConexao
 * writes a default file only when there is none, taking the database path from CaminhoBancoPadrao;
 * LeConfigConexao turns the file into a ConfigConexao and fills gaps in the login from the
 * environment and then from the constants. Nothing is cached: each call opens the file again, so a
 * change shows at the next read. Windows paths pass through paths::Resolve before they are opened.
 */
#include "core/settings/connection_settings.h"

#include <algorithm>
#include <cstdlib>

#include "core/settings/ini_file.h"
#include "core/settings/sealed_value.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"

namespace quinvo::core {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "Zeos";
constexpr const char* kFb5Client = "C:\\Quinvo\\FireBird_5_0\\WOW64\\fbclient.dll";
constexpr const char* kFbClient = "C:\\Quinvo\\FireBird\\WOW64\\fbclient.dll";
// Defaults of the installation's database login; an installation sets its
// own in the settings file or the environment.
constexpr const char* kUsuarioPadrao = "SYSDBA";
constexpr const char* kSenhaPadrao = "tqzvhk41";

// An unset variable and an empty one look the same to the callers, and both fall through to the
// next source.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

fs::path ArquivoConexao() { return paths::ExeDir() / "ConnectionDefs_Quinvo.ini"; }

std::string CaminhoBancoPadrao() {
  fs::path ads = paths::ExeDir() / "Ads.ini";
  std::error_code ec;
  if (fs::exists(ads, ec)) {
    std::string v = TIniFile(ads).ReadString("Databases", "QUINVO");
    // Without a ";" find returns npos and substr keeps the whole value. "D:\Dados;A;outro" gives
    // "D:\Dados".
    std::string folder = v.substr(0, v.find(';'));
    return paths::Resolve(folder + "\\DADOS_Quinvo.FDB").string();
  }
  return paths::Resolve("C:\\Quinvo\\Dados\\DADOS_Quinvo.FDB").string();
}

bool GaranteArquivoConexao() {
  fs::path file = ArquivoConexao();
  std::error_code ec;
  if (fs::exists(file, ec)) return false;
  TIniFile ini(file);
  // Creates the file with no content worth hiding, so the permissions can be narrowed before the
  // rest is written. It also fixes Database as the first key; the real path replaces the empty
  // value at the end.
  ini.WriteString(kSection, "Database", "");
  // The file may come to hold the database login: only its owner reads it.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
  ini.WriteString(kSection, "Server", "Localhost");
  fs::path fb5 = paths::Resolve(kFb5Client);
  ini.WriteString(kSection, "LibraryLocation",
                  fs::exists(fb5, ec) ? fb5.string() : paths::Resolve(kFbClient).string());
  ini.WriteString(kSection, "Port", "3050");
  ini.WriteString(kSection, "Protocol", "firebird");
  ini.WriteString(kSection, "Database", CaminhoBancoPadrao());
  return true;
}

fs::path ConfigConexao::DatabaseFile() const { return paths::Resolve(database); }

ConfigConexao LeConfigConexao() {
  TIniFile ini(ArquivoConexao());
  ConfigConexao c;
  c.database = ini.ReadString(kSection, "Database");
  fs::path fb5 = paths::Resolve(kFb5Client);
  std::error_code ec;
  c.library_location = fs::exists(fb5, ec) ? fb5.string() : ini.ReadString(kSection, "LibraryLocation");
  c.host_name = ini.ReadString(kSection, "HostName");
  c.user = ini.ReadString(kSection, "User");
  if (c.user.empty()) c.user = Env("QUINVO_DB_USER");
  if (c.user.empty()) c.user = kUsuarioPadrao;
  // Sealed in the secret box; a clear password of an older file is sealed now.
  c.password = LeValorSelado(ini, kSection, "Password");
  if (c.password.empty()) c.password = Env("QUINVO_DB_PASSWORD");
  if (c.password.empty()) c.password = kSenhaPadrao;
  // Text that is no integer keeps the default of 5. The clamp works on 64 bits before the cast, so
  // a huge number becomes 60 and does not overflow.
  if (const auto espera = convert::TryParseInteger(text::Trim(ini.ReadString(kSection, "LockTimeout"))))
    c.lock_timeout = static_cast<int>(std::clamp<int64_t>(*espera, 1, 60));
  return c;
}

std::string TelefoneSuporte() {
  std::string t = TIniFile(ArquivoConexao()).ReadString("Suporte", "TelefoneSuporte");
  return t.empty() ? "informado no contrato de suporte" : t;
}

}  // namespace quinvo::core
