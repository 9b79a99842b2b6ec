#pragma once
// The VQ edition's link to the firm's CRM, a Firebird database of another
// system: its own connection, configured from its own settings file
// ("C:\CRM_VQ\ConnectionDefs_CRM_VQ.ini", section FireBird), and the
// queries the callers use. Without the file, or with a key missing, the link
// stays closed and the callers skip their CRM steps.
#include <filesystem>
#include <optional>
#include <string_view>
#include <string>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/datamodule.h"
#include "platform/db/fb_connection.h"
#include "platform/db/query.h"

namespace quinvo {

struct ConfigCRMVQ {
  std::string Database, HostName, LibraryLocation, User;
  std::string Password;  // opened from the secret box; never logged
};

// The settings file (below the program's root).
std::filesystem::path ArquivoCRMVQ();
// The largest settings file read.
inline constexpr std::uintmax_t kMaxArquivoCRMVQ = 64 * 1024;
// The link's settings: nullopt when the file is missing; a file too large or
// unreadable raises Exception saying so. "User_Name" and "Password" default to the login of the
// program's own database. A password found in clear is
// sealed in the file, and the file is left readable by its owner alone.
std::optional<ConfigCRMVQ> LeConfigCRMVQ(const std::filesystem::path& arquivo);

class TMD_VQ : public db::TDataModule {
 public:
  // Reads the settings and connects; a connection that fails shows its
  // error and leaves the module with the connection closed.
  explicit TMD_VQ(TComponent* owner = nullptr, std::filesystem::path arquivo = ArquivoCRMVQ());
  ~TMD_VQ() override;

  db::FbConnection* ZConnection1;
  db::Query *ZQyServicosVQ, *ZQuery1, *ZQuery2;
};
inline TMD_VQ* MD_VQ = nullptr;

// True when the main form's customization names the VQ edition ("Velquor").
bool EdicaoVQ();
// EmissorNFe of the first row of the CRM's Servicos ("" for an empty
// table); nullopt while the link is closed. Creates MD_VQ when missing.
std::optional<std::string> EmissorNFeVQ();
// The refusal of the sales wizard's forward step and of the slip issues
// when the CRM's issuer is "R"; `documento` is "NFe" or "Boleto". The slip
// issues follow the edition read at start-up; the sales wizard passes the
// edition of its own settings (`edicao`, "Velquor" for this one).
std::string RecusaCRMVQ(const std::string& documento);
std::string RecusaCRMVQ(const std::string& documento, std::string_view edicao);
// A sale's payment mirrored in the CRM: its receivables not yet paid are
// marked paid, with the date and amount (nothing while the link is closed).
void EspelhaPagamentoVQ(db::Connection& principal, int numero_venda, double valor, DateTime data);
// The end of the sales wizard: the link closed and freed.
void FechaMDVQ();
// The end of a slips' return file: ZQuery1 and ZQuery2 of MD_VQ, when it
// exists, closed and their text cleared.
void FechaConsultasMDVQ();

}  // namespace quinvo
