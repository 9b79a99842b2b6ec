#include "products/data/marketplace_dados.h"

#include <QString>

#include "core/settings/installation_settings.h"
#include "platform/base/clock.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/crypto/secret_box.h"
#include "platform/net/http_client.h"
#include "products/data/sql_steps.h"
#include "products/marketplace/marketplace_ml.h"

namespace quinvo::products {

namespace {

std::string Abre(const std::string& guardado) {
  if (!crypto::SecretBox::IsSealed(guardado)) return guardado;  // an older clear value
  auto s = crypto::SecretBox::Default().Open(guardado);
  return s ? *s : std::string();
}

std::string Campo(db::Query& q, const char* nome) { return text::Trim(q.FieldByName(nome)->AsString()); }

}  // namespace

// The marketplace application's client secret as shipped; a setting overrides it.
constexpr const char* kClientSecretPadrao = "Kw4Tz9QmB2vLs7HnE5cYp1Xd8GfJr3Ua";

ConfigMarketPlace LeConfigMarketPlace() {
  ConfigMarketPlace c;
  c.ClientID = core::LeConfiguracao("MLClientID");
  const std::string secreto = core::LeConfiguracao("MLClientSecret");
  // The application's own secret until the installation configures another.
  c.ClientSecret = secreto.empty() ? std::string(kClientSecretPadrao) : Abre(secreto);
  c.Gateway = core::LeConfiguracao("MLGatewayURL");
  c.Autorizacao = core::LeConfiguracao("MLAutorizacaoURL", "https://auth.mercadolivre.com.br");
  return c;
}

void GravaConfigMarketPlace(const ConfigMarketPlace& c) {
  core::GravaConfiguracao("MLClientID", c.ClientID);
  core::GravaConfiguracao("MLClientSecret", c.ClientSecret.empty() ? "" : crypto::SecretBox::Default().Seal(c.ClientSecret));
  core::GravaConfiguracao("MLGatewayURL", c.Gateway);
  core::GravaConfiguracao("MLAutorizacaoURL", c.Autorizacao);
}

bool CredencialMP::TokenExpirado() const { return !TokenExpiration || *TokenExpiration < NowLocal(); }

std::optional<CredencialMP> LeCredencialMP(db::Connection& conn, int cod_empresa, int id_mp) {
  auto q = sql::Abre(conn,
                     "SELECT * FROM CadMPCredenciais WHERE CodEmpresa    = :Par0 and IDMarketPlace = :Par1",
                     {cod_empresa, id_mp});
  if (q->IsEmpty()) return std::nullopt;
  CredencialMP c;
  c.ID = q->FieldByName("ID")->AsInteger();
  c.ClientID = Campo(*q, "ClientID");
  c.ClientSecret = Abre(Campo(*q, "ClientSecret"));
  c.SellerID = Campo(*q, "SellerID");
  c.ShopID = Campo(*q, "ShopID");
  c.NomePCWorker = Campo(*q, "NomePCWorker");
  c.WorkerAtivo = Campo(*q, "WorkerAtivo") == "S";
  if (!q->FieldByName("TokenExpiration")->IsNull()) c.TokenExpiration = q->FieldByName("TokenExpiration")->AsDateTime();
  c.Ativo = Campo(*q, "Ativo");
  return c;
}

int GravaCredencialMP(db::Connection& conn, int cod_empresa, int id_mp, const CredencialMP& c) {
  const std::string selado = c.ClientSecret.empty() ? "" : crypto::SecretBox::Default().Seal(c.ClientSecret);
  const db::Value worker = c.WorkerAtivo ? db::Value("S") : db::Value();
  int id = 0;
  sql::EmTransacao(conn, [&] {
    auto atual = LeCredencialMP(conn, cod_empresa, id_mp);
    if (atual) {
      id = atual->ID;
      sql::Executa(conn,
                   "UPDATE CadMPCredenciais SET ClientID = :Par0, ClientSecret = :Par1, SellerID = :Par2, "
                   "ShopID = :Par3, WorkerAtivo = :Par4, NomePCWorker = :Par5 WHERE ID = :Par6",
                   {c.ClientID, selado, c.SellerID, c.ShopID, worker, text::Trim(c.NomePCWorker), id});
    } else {
      auto q = sql::Abre(conn,
                         "INSERT INTO CadMPCredenciais (CodEmpresa, IDMarketPlace, ClientID, ClientSecret, SellerID, "
                         "ShopID, WorkerAtivo, NomePCWorker) VALUES (:Par0, :Par1, :Par2, :Par3, :Par4, :Par5, :Par6, "
                         ":Par7) RETURNING ID",
                         {cod_empresa, id_mp, c.ClientID, selado, c.SellerID, c.ShopID, worker,
                          text::Trim(c.NomePCWorker)});
      id = q->Fields(0)->AsInteger();
    }
    sql::Executa(conn, "UPDATE Customizacao SET EmitirNFeAuto = :Par0", {c.WorkerAtivo ? "S" : "N"});
  });
  return id;
}

void GravaConfiguracaoOAuthML(db::Connection& central, const std::string& cnpj, const std::string& client_id,
                              const std::string& client_secret) {
  sql::EmTransacao(central, [&] {
    auto q = sql::Abre(central, "SELECT * FROM ConfiguracaoOAuthML WHERE CNPJ = :Par0", {cnpj});
    if (q->IsEmpty()) {
      sql::Executa(central,
                   "INSERT INTO ConfiguracaoOAuthML (CNPJ, Client_ID, Client_Secret, Data_Atualizacao) VALUES "
                   "(:Par0, :Par1, :Par2, :Par3)",
                   {cnpj, client_id, client_secret, NowLocal()});
    } else if (text::Trim(q->FieldByName("Client_Secret")->AsString()) != client_secret) {
      sql::Executa(central,
                   "UPDATE ConfiguracaoOAuthML SET Client_Secret = :Par0, Data_Atualizacao = :Par1 WHERE CNPJ = :Par2",
                   {client_secret, NowLocal(), cnpj});
    }
  });
}

namespace VerificarConexaoML {

void ConsultarStatusConexao(const std::string& cnpj, db::Connection& central, TStatusConexaoML& status) {
  status = TStatusConexaoML{};
  auto q = sql::Prepara(central, "SELECT status, mensagem_erro, user_id, token_expira_em FROM RetornoOAuthML WHERE cnpj = :cnpj",
                        {});
  q->ParamByName("cnpj")->SetAsString(cnpj);
  q->Open();
  if (q->IsEmpty()) return;
  status.Status = text::Trim(q->Fields(0)->AsString());
  status.MensagemErro = text::Trim(q->Fields(1)->AsString());
  status.UserID = q->Fields(2)->AsLargeInt();
  status.TokenExpiraEm = q->Fields(3)->AsDateTime();
  status.Conectado = text::UpperAscii(status.Status) == "CONECTADO";
}

}  // namespace VerificarConexaoML

void AplicaStatusConexaoML(db::Connection& conn, int id, const TStatusConexaoML& s) {
  if (s.Conectado)
    sql::Executa(conn,
                 "UPDATE CadMPCredenciais SET SellerID = :Par0, TokenExpiration = :Par1, Ativo = 'S' WHERE ID = :Par2",
                 {std::to_string(s.UserID), s.TokenExpiraEm, id});
  else
    sql::Executa(conn, "UPDATE CadMPCredenciais SET Ativo = 'N' WHERE ID = :Par0", {id});
}

int ImportarAnunciosML(db::Connection& conn, const ConfigMarketPlace& config, const std::string& cnpj,
                       int cod_empresa, int id_mp) {
  net::HttpRequest rq;
  rq.url = UrlAnunciosML(config.Gateway, cnpj);
  rq.connect_timeout_ms = 15000;
  rq.timeout_ms = 120000;
  rq.max_body_bytes = kMaxCorpoAnunciosML;
  net::HttpClient http;
  net::HttpResponse r = http.Perform(rq);
  // A failure of the exchange itself is the HTTP client's own error.
  if (!r.ok()) throw Exception(r.error_text);
  if (r.status != 200) throw Exception("Erro ao consultar API ML: " + r.body);
  const auto anuncios = LeAnunciosML(r.body);
  int inseridos = 0;
  for (const auto& a : anuncios) {
    auto q = sql::Prepara(conn, "SELECT ID FROM CADPRODUTOSSKUMP WHERE SKU = :SKU AND CODEMPRESA = :CODEMPRESA", {});
    q->ParamByName("SKU")->SetAsString(a.SKU);
    q->ParamByName("CODEMPRESA")->SetAsInteger(cod_empresa);
    q->Open();
    if (!q->IsEmpty()) continue;
    auto ins = sql::Prepara(conn,
                            "INSERT INTO CADPRODUTOSSKUMP (CODEMPRESA, IDMARKETPLACE, SKU, DESCRICAO, STATUS, DTIMPORTACAO) "
                            "VALUES (:CODEMPRESA, :IDMARKETPLACE, :SKU, :DESCRICAO, :STATUS, :DTIMPORTACAO)",
                            {});
    ins->ParamByName("CODEMPRESA")->SetAsInteger(cod_empresa);
    ins->ParamByName("IDMARKETPLACE")->SetAsInteger(id_mp);
    ins->ParamByName("SKU")->SetAsString(a.SKU);
    ins->ParamByName("DESCRICAO")->SetAsString(QString::fromStdString(a.Descricao).toUpper().toStdString());
    ins->ParamByName("STATUS")->SetAsString("PENDENTE");
    ins->ParamByName("DTIMPORTACAO")->SetValue(db::Value(NowLocal()));
    ins->ExecSQL();
    ++inseridos;
  }
  return inseridos;
}

}  // namespace quinvo::products
