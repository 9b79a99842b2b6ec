#pragma once
// The marketplace registry's data: the installation's marketplace settings,
// a company's credential row, the account state the gateway records in the
// central database, and the listing import.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::products {

// Installation settings (ConfiguracoesQuinvo.ini): "MLClientID",
// "MLClientSecret" (sealed in the secret box; unset: the application's
// published secret), "MLGatewayURL", "MLAutorizacaoURL" (unset:
// "https://auth.mercadolivre.com.br").
struct ConfigMarketPlace {
  std::string ClientID, ClientSecret, Gateway, Autorizacao;
};
ConfigMarketPlace LeConfigMarketPlace();
// Stores the settings, the secret sealed.
void GravaConfigMarketPlace(const ConfigMarketPlace& c);

// A company's row of CadMPCredenciais; ClientSecret as typed (sealed in the
// column, an older clear value read as it is).
struct CredencialMP {
  int ID = 0;
  std::string ClientID, ClientSecret, SellerID, ShopID, NomePCWorker;
  bool WorkerAtivo = false;
  std::optional<DateTime> TokenExpiration;
  std::string Ativo;
  // The token has expired (or there is none).
  bool TokenExpirado() const;
};
std::optional<CredencialMP> LeCredencialMP(db::Connection& conn, int cod_empresa, int id_marketplace);

// "Gravar": the row (edited or inserted) and EmitirNFeAuto of Customizacao
// ("S" with the worker on, "N" off), in one transaction; the worker computer
// without surrounding blanks, WorkerAtivo "S" or null. Returns the row's ID.
int GravaCredencialMP(db::Connection& conn, int cod_empresa, int id_marketplace, const CredencialMP& c);

// The gateway's copy in the central database: inserted when the CNPJ has
// none; a different secret updates the secret and the date (never the id).
void GravaConfiguracaoOAuthML(db::Connection& central, const std::string& cnpj, const std::string& client_id,
                              const std::string& client_secret);

struct TStatusConexaoML {
  bool Conectado = false;
  std::string Status, MensagemErro;
  std::int64_t UserID = 0;
  DateTime TokenExpiraEm;
};

namespace VerificarConexaoML {
// The gateway's outcome for the CNPJ; no row leaves the record cleared.
void ConsultarStatusConexao(const std::string& cnpj, db::Connection& central, TStatusConexaoML& status);
}  // namespace VerificarConexaoML

// Applies a status read to the credential row: connected stores SellerID,
// TokenExpiration and Ativo "S"; not connected stores Ativo "N".
void AplicaStatusConexaoML(db::Connection& conn, int id, const TStatusConexaoML& status);

// Reads the company's listings from the gateway and inserts each SKU the
// company does not have yet as "PENDENTE" (the description in capitals).
// Returns the rows inserted. Throws Exception "Erro ao consultar API ML: " +
// body for a status other than 200, the answer's own errors, and the
// transport's error text.
int ImportarAnunciosML(db::Connection& conn, const ConfigMarketPlace& config, const std::string& cnpj,
                       int cod_empresa, int id_marketplace);

}  // namespace quinvo::products
