#pragma once
// The data module of the maker's central customer database: a second
// Firebird connection, ZFB_CRM_KTW, with the queries and memory tables that
// the start-up downloads, the forced update, the certificate-validity records
// and the marketplace credentials use.
//
// Host, port, database path and login are installation settings
// (core/settings/installation_settings.h): HostBancoCentral,
// PortaBancoCentral (3050), BancoCentral, UsuarioBancoCentral ("SYSDBA"),
// SenhaBancoCentral. An empty host with a path opens a local stand-in file.
// None of them is written to a log or shown in a message.
#include <string>

#include "platform/base/masked_error.h"
#include "platform/db/datamodule.h"
#include "platform/db/fb_connection.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"

namespace quinvo {

// The central database could not be opened: the engine's text, with the
// host, path, user and password masked; the kind of failure is judged on
// the engine's own text.
class ECentralIndisponivel : public EMaskedError {
 public:
  using EMaskedError::EMaskedError;
};

struct ConfigCentral {
  std::string host;      // empty: a local file
  int port = 3050;
  std::string database;  // empty: not configured
  std::string user = "SYSDBA";
  std::string password;
  bool Configurada() const { return !database.empty(); }
};
ConfigCentral LeConfigCentral();

class TMD_KTW : public db::TDataModule {
 public:
  // Builds the components; connecting is DataModuleCreate's job.
  explicit TMD_KTW(TComponent* owner = nullptr);
  ~TMD_KTW() override;

  db::FbConnection* ZFB_CRM_KTW;
  db::Query *ZQyCadClientes, *ZQyCadClientesApp, *ZQyCadEmail, *ZQyCadMaquinas, *ZQyForcarAtual, *ZQyNovidades;
  db::Query *ZQuery1, *ZQuery2;
  db::Query *ZQyCtrlValidCertificado, *ZQyConfiguracaoOAuthML;
  db::MemTable *FDCadClientes, *FDCadClientesApp, *FDCadEmail, *FDCadMaquinas, *FDForcarAtual, *FDNovidades,
      *FDQuery1, *FDQuery2, *FDCtrlValidCertificado;

  // Disconnects, chooses the client library and connects with the settings.
  // Not configured: stays disconnected, no error. A failure raises
  // ECentralIndisponivel (the engine's text) and leaves the module
  // disconnected.
  void DataModuleCreate();
};

inline TMD_KTW* MD_KTW = nullptr;

// The program start's step: creates MD_KTW (when missing) and connects. A
// failure leaves the module created and disconnected and goes on to the
// caller: at the start, the program's handler of unhandled errors takes it
// and the start goes on; the users of MD_KTW find the connection closed.
TMD_KTW* CriaMD_KTW(TComponent* owner);

}  // namespace quinvo
