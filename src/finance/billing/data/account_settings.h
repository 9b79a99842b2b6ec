#pragma once
// The slip settings of a bank account as the account form stores them, and
// the web-API set-ups and credentials as their forms store them (secret
// columns sealed).
#include <optional>
#include <string>

#include "finance/billing/slip_setup.h"
#include "platform/db/connection.h"

namespace quinvo::billing {

// What "Gravar" of the account form writes.
struct NovaConta {
  std::string NumBanco, Agencia, DigitoAg, ContaCorrente, DigitoCC, CodigoCedente, Cedente, CPF_CNPJ;
  bool AssociarNNNF = false;
  std::string NossoNumeroInicio, NossoNumeroFim, NossoNumeroProximo, Layout;
  std::string NumSequencial, NumRemessa;  // integers as typed ("" stores none)
  std::string TipoCarteira, LayOutImpressao, RemessaAposImpressao;
  std::string CaminhoBase = "C:\\Quinvo";
  std::string InstrucoesMultaAtraso;
  std::string AliquotaMultaAtraso;  // local decimal, 0 when not a number
  std::string DiasProtesto;         // integer, 0 when not one
};

// The remittance folder of a new account: base + "\Remessa" + bank + "\" +
// account (C:\QUINVO\Remessa001\12345); a base that is a folder of this
// system (/home/ana/Quinvo) gives /home/ana/Quinvo/Remessa001/12345.
std::string CaminhoRemessaConta(const NovaConta& n);

// Stores the account of the company (AvisoCobranca "Já existe uma banco
// cadastrado com este número e com esta licença!" for a second one with the
// same bank and account) and creates its remittance folder; its IDPK.
int GravarNovaConta(db::Connection& c, int cod_empresa, const NovaConta& n);

// One web-API set-up (ConfigBoletosAPIWS) as its form shows it.
struct ConfigAPIWS {
  int ID = 0;
  int IDConfigBoleto = 0;
  std::string Descricao;
  int Ambiente = -1, ModoGateway = -1, TipoInscricao = -1;
  std::string PixTipoChave, PixChave;
  bool IndicadorPix = false;
  std::string CertPathpfx, CertPassword, CertPathcrt, CertPathkey, sslType;
  std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass, Webhookurl, WebhookSecret;
  bool Ativo = false;
};
std::vector<ConfigAPIWS> ConfigsAPIWS(db::Connection& c, int id_config_boleto);
// Inserts (ID 0) or updates; the secrets sealed. The row's ID.
int GravarConfigAPIWS(db::Connection& c, const ConfigAPIWS& cfg);

struct CredencialAPI {
  std::string ClientID, ClientSecret, Scope, APIKeyUser, KeySoftwareHouse, ExtraHeaders;
};
struct CredencialWS {
  std::string WSUsuario, WSSenha, WSCodigoEmpresa, WSUrl;
};
std::optional<CredencialAPI> LerCredencialAPI(db::Connection& c, int id_api);
void GravarCredencialAPI(db::Connection& c, int id_api, const CredencialAPI& k);
std::optional<CredencialWS> LerCredencialWS(db::Connection& c, int id_api);
void GravarCredencialWS(db::Connection& c, int id_api, const CredencialWS& k);

// The credential forms open only for an administrator (or nobody logged
// in, or a user not in PERMISSOES).
bool PodeVerCredenciais(db::Connection& c, const std::string& usuario);

}  // namespace quinvo::billing
