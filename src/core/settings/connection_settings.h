#pragma once
// The main connection's settings file "ConnectionDefs_Quinvo.ini" in the
// root folder, section Zeos, and the installation settings of the database
// login.
#include <filesystem>
#include <string>

namespace quinvo::core {

// <root>/ConnectionDefs_Quinvo.ini
std::filesystem::path ArquivoConexao();

// Default database path: the folder of "Ads.ini" ([Databases] QUINVO, the
// part before the first ";") + "\DADOS_Quinvo.FDB" when that file exists,
// else "C:\Quinvo\Dados\DADOS_Quinvo.FDB"; mapped below the root.
std::string CaminhoBancoPadrao();

// Writes the default file when it is missing: Database empty, Server
// "Localhost", LibraryLocation, Port "3050", Protocol "firebird", then
// Database with the default path. True when it was written.
bool GaranteArquivoConexao();

struct ConfigConexao {
  std::string database;          // as written in the file
  std::string host_name;         // empty: the embedded engine
  std::string library_location;  // client library named by the settings
  std::string user;
  std::string password;
  // Seconds a business transaction waits for rows another station holds
  // (key "LockTimeout" of the same section; 5 when absent, 1 to 60).
  int lock_timeout = 5;
  bool Embedded() const { return host_name.empty(); }
  // The file the embedded engine opens (Windows paths mapped below the root).
  std::filesystem::path DatabaseFile() const;
};

// Reads Database, HostName and the client library location (the fixed
// Firebird 5.0 client path wins when that file exists). The login comes from
// the installation settings: "User"/"Password" of the same section (the
// password sealed in the secret box; a clear one is read and sealed in the
// file), else
// the environment QUINVO_DB_USER/QUINVO_DB_PASSWORD, else the defaults.
ConfigConexao LeConfigConexao();

// Support telephone shown in the connection message (a setting: key
// "TelefoneSuporte" of section Suporte in the same file).
std::string TelefoneSuporte();

}  // namespace quinvo::core
