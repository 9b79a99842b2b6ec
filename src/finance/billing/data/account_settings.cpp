/*
 * Stores and reads the slip settings of a bank account, its web-API set-ups and their credentials.
 * A credential row points to its set-up by ID, so the set-up is written first and the ID that
 * GravarConfigAPIWS returns goes to the credential writers. Secrets pass through SelarSegredo on
 * the way into the tables and through AbrirSegredo on the way out, so the structs carry clear
 * text. Each writer runs in a transaction of its own and commits as its last database step.
 */
#include "finance/billing/data/account_settings.h"

#include <filesystem>

#include "core/schema/table_def.h"
#include "finance/billing/data/api_registration.h"
#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/sql_record.h"
#include "platform/base/convert.h"
#include "platform/os/paths.h"

namespace quinvo::billing {

namespace fs = std::filesystem;

namespace {

// A folder or file name longer than its column is refused naming the
// setting, before the database is reached.
void ConfereCaminho(const std::string& caminho, const char* campo) {
  // An empty answer means the path fits; otherwise the answer is itself the message thrown.
  if (std::string erro = schema::CaminhoLongoDemais(caminho, campo); !erro.empty()) throw AvisoCobranca(erro);
}

}  // namespace

// Joins base, bank and account without checking them: base /srv/q, bank 756 and account 12345 give
// /srv/q/Remessa756/12345. The empty test must come before front(), which is undefined on an empty
// string.
std::string CaminhoRemessaConta(const NovaConta& n) {
  // A folder of this system (the root as the form shows it) is joined with
  // its own separator; a Windows spelling keeps the Windows one.
  if (!n.CaminhoBase.empty() && n.CaminhoBase.front() == '/')
    return n.CaminhoBase + "/Remessa" + n.NumBanco + "/" + n.ContaCorrente;
  // An empty base also ends here and gives a path that starts with the backslash.
  return n.CaminhoBase + "\\Remessa" + n.NumBanco + "\\" + n.ContaCorrente;
}

// Checks for a duplicate, converts the typed numbers and works out the folder before the
// transaction opens, so a refusal at any of these points leaves no row.
int GravarNovaConta(db::Connection& c, int cod_empresa, const NovaConta& n) {
  // The table, not the rows the form loaded: with two stations the loaded
  // rows miss an account another one stored since (a second row would key
  // the account boxes twice) and keep one it deleted.
  if (PrimeiroRegistro(c, "SELECT 1 FROM ConfigBoletos WHERE CodEmpresa = ? AND NumBanco = ? AND ContaCorrente = ?",
                       {cod_empresa, n.NumBanco, n.ContaCorrente}))
    throw AvisoCobranca("Já existe uma banco cadastrado com este número e com esta licença!");
  // An empty text becomes NULL and not 0, so "no number given" stays distinct from a counter that
  // stands at zero.
  auto inteiro = [](const std::string& s) { return s.empty() ? db::Value() : db::Value(InteiroDoTexto(s)); };
  const db::Value seq = inteiro(n.NumSequencial);
  const db::Value rem = inteiro(n.NumRemessa);
  // These two fall back on 0 instead of NULL. For DiasProtesto, 0 means no protest date: the batch
  // registration sets one only above zero.
  const double aliquota = convert::TryParseFloat(n.AliquotaMultaAtraso).value_or(0);
  const int dias = TentaInteiroDoTexto(n.DiasProtesto).value_or(0);
  // PastaRemessa takes a whole account, so one is made with just the folder filled in. The column
  // keeps the joined text, while the folder on disk is made from what PastaRemessa returns.
  ContaBoleto destino;
  // A folder longer than its column is refused by the database when the row
  // is written, with the database's own error.
  destino.CaminhoRemessa = CaminhoRemessaConta(n);
  const std::string pasta = PastaRemessa(destino);  // refuses only an empty folder
  int id = 0;
  {
    // The inner block ends the transaction before the file system is touched.
    Transacao tr(c);
    id = registries::sql::Insert(c, "ConfigBoletos",
                                 {{"CodEmpresa", cod_empresa},
                                  {"NumBanco", n.NumBanco},
                                  {"Agencia", n.Agencia},
                                  {"DigitoAg", n.DigitoAg},
                                  {"ContaCorrente", n.ContaCorrente},
                                  {"DigitoCC", n.DigitoCC},
                                  {"CodigoCedente", n.CodigoCedente},
                                  {"Cedente", n.Cedente},
                                  {"CPF_CNPJ", n.CPF_CNPJ},
                                  {"AssociarNNNF", n.AssociarNNNF ? "S" : "N"},
                                  {"NossoNumeroInicio", n.NossoNumeroInicio},
                                  {"NossoNumeroFim", n.NossoNumeroFim},
                                  {"NossoNumeroProximo", n.NossoNumeroProximo},
                                  {"Layout", n.Layout},
                                  {"NumSequencial", seq},
                                  {"NumRemessa", rem},
                                  {"TipoCarteira", n.TipoCarteira},
                                  {"LayOutImpressao", n.LayOutImpressao},
                                  {"RemessaAposImpressao", n.RemessaAposImpressao},
                                  {"CaminhoRemessa", destino.CaminhoRemessa},
                                  {"InstrucoesMultaAtraso", n.InstrucoesMultaAtraso},
                                  {"AliquotaMultaAtraso", aliquota},
                                  {"DiasProtesto", dias}},
                                 "IDPK");
    tr.Commit();
  }
  // Made after the commit, so a row the database refuses leaves no folder behind. A folder that
  // already exists is accepted.
  fs::create_directories(pasta);
  return id;
}

// Lists the set-ups of one account in ID order, with their secrets opened; an account without any
// gives an empty vector.
std::vector<ConfigAPIWS> ConfigsAPIWS(db::Connection& c, int id) {
  std::vector<ConfigAPIWS> out;
  // Firebird folds unquoted column names to upper case, hence the upper-case keys below.
  for (const Registro& r : Registros(c, "SELECT * FROM ConfigBoletosAPIWS WHERE IDConfigBoleto = ? ORDER BY ID", {id})) {
    ConfigAPIWS k;
    k.ID = r.Int("ID");
    k.IDConfigBoleto = r.Int("IDCONFIGBOLETO");
    k.Descricao = r.Text("DESCRICAO");
    // NULL becomes -1, the default of the struct, because 0 is a real choice: for Ambiente it is
    // Homologacao.
    k.Ambiente = r.Null("AMBIENTE") ? -1 : r.Int("AMBIENTE");
    k.ModoGateway = r.Null("MODOGATEWAY") ? -1 : r.Int("MODOGATEWAY");
    k.TipoInscricao = r.Null("TIPOINSCRICAO") ? -1 : r.Int("TIPOINSCRICAO");
    k.PixTipoChave = r.Text("PIXTIPOCHAVE");
    k.PixChave = r.Text("PIXCHAVE");
    // NULL counts as false, and is tested before the value is converted.
    k.IndicadorPix = !r.Null("INDICADORPIX") && r.Valor("INDICADORPIX").ToBool();
    k.CertPathpfx = r.Text("CERTPATHPFX");
    k.CertPassword = AbrirSegredo(r.Text("CERTPASSWORD"));
    k.CertPathcrt = r.Text("CERTPATHCRT");
    k.CertPathkey = r.Text("CERTPATHKEY");
    k.sslType = r.Text("SSLTYPE");
    k.ProxyHost = r.Text("PROXYHOST");
    k.ProxyPort = r.Text("PROXYPORT");
    k.ProxyUser = r.Text("PROXYUSER");
    k.ProxyPass = AbrirSegredo(r.Text("PROXYPASS"));
    k.Webhookurl = r.Text("WEBHOOKURL");
    k.WebhookSecret = AbrirSegredo(r.Text("WEBHOOKSECRET"));
    k.Ativo = !r.Null("ATIVO") && r.Valor("ATIVO").ToBool();
    out.push_back(k);
  }
  return out;
}

// Writes the whole row, so a field left blank in the struct blanks its column, secrets included.
// To change one setting, start from the record ConfigsAPIWS gave.
int GravarConfigAPIWS(db::Connection& c, const ConfigAPIWS& k) {
  ConfereCaminho(k.CertPathpfx, "Caminho do Certificado PFX");
  ConfereCaminho(k.CertPathcrt, "Caminho do Arquivo CRT");
  ConfereCaminho(k.CertPathkey, "Caminho do Arquivo KEY");
  // One column list serves the insert and the update, so a new field is added here once.
  const registries::sql::Columns cols = {{"IDConfigBoleto", k.IDConfigBoleto},
                                         {"Descricao", k.Descricao},
                                         {"Ambiente", k.Ambiente},
                                         {"ModoGateway", k.ModoGateway},
                                         {"TipoInscricao", k.TipoInscricao},
                                         {"PixTipoChave", k.PixTipoChave},
                                         {"PixChave", k.PixChave},
                                         {"IndicadorPix", k.IndicadorPix},
                                         {"CertPathpfx", k.CertPathpfx},
                                         {"CertPassword", SelarSegredo(k.CertPassword)},
                                         {"CertPathcrt", k.CertPathcrt},
                                         {"CertPathkey", k.CertPathkey},
                                         {"sslType", k.sslType},
                                         {"ProxyHost", k.ProxyHost},
                                         {"ProxyPort", k.ProxyPort},
                                         {"ProxyUser", k.ProxyUser},
                                         {"ProxyPass", SelarSegredo(k.ProxyPass)},
                                         {"Webhookurl", k.Webhookurl},
                                         {"WebhookSecret", SelarSegredo(k.WebhookSecret)},
                                         {"Ativo", k.Ativo}};
  Transacao tr(c);
  // An update returns the ID it was given; an insert replaces it with the generated one.
  int id = k.ID;
  if (id > 0)
    registries::sql::UpdateWhere(c, "ConfigBoletosAPIWS", cols, "ID", id);
  else
    id = registries::sql::Insert(c, "ConfigBoletosAPIWS", cols, "ID");
  tr.Commit();
  return id;
}

// Takes the row with the lowest ID should a set-up have several, and returns nullopt when it has
// none.
std::optional<CredencialAPI> LerCredencialAPI(db::Connection& c, int id_api) {
  auto r = PrimeiroRegistro(c, "SELECT * FROM ConfigBoletosAPICred WHERE IDConfigBoletosAPIWS = ? ORDER BY ID", {id_api});
  if (!r) return std::nullopt;
  // The braces fill the struct by position. All its fields are strings, so two swapped values
  // would still compile.
  return CredencialAPI{r->Text("CLIENTID"),   AbrirSegredo(r->Text("CLIENTSECRET")), r->Text("SCOPE"),
                       r->Text("APIKEYUSER"), r->Text("KEYSOFTWAREHOUSE"),          r->Text("EXTRAHEADERS")};
}

// Updates the credential row of the set-up if there is one and inserts it otherwise, so repeated
// saves do not pile up rows.
void GravarCredencialAPI(db::Connection& c, int id_api, const CredencialAPI& k) {
  const registries::sql::Columns cols = {{"IDConfigBoletosAPIWS", id_api},         {"ClientID", k.ClientID},
                                         {"ClientSecret", SelarSegredo(k.ClientSecret)}, {"Scope", k.Scope},
                                         {"APIKeyUser", k.APIKeyUser},             {"KeySoftwareHouse", k.KeySoftwareHouse},
                                         {"ExtraHeaders", k.ExtraHeaders}};
  Transacao tr(c);
  // The same filter and order as in LerCredencialAPI, so the row updated is the one that will be
  // read back.
  if (auto r = PrimeiroRegistro(c, "SELECT ID FROM ConfigBoletosAPICred WHERE IDConfigBoletosAPIWS = ? ORDER BY ID", {id_api}))
    registries::sql::UpdateWhere(c, "ConfigBoletosAPICred", cols, "ID", r->Int("ID"));
  else
    registries::sql::Insert(c, "ConfigBoletosAPICred", cols, "ID");
  tr.Commit();
}

// The web-service twin of LerCredencialAPI, with the same choice of row; here the password is the
// one sealed column.
std::optional<CredencialWS> LerCredencialWS(db::Connection& c, int id_api) {
  auto r = PrimeiroRegistro(c, "SELECT * FROM ConfigBoletosWSCred WHERE IDConfigBoletosAPIWS = ? ORDER BY ID", {id_api});
  if (!r) return std::nullopt;
  return CredencialWS{r->Text("WSUSUARIO"), AbrirSegredo(r->Text("WSSENHA")), r->Text("WSCODIGOEMPRESA"), r->Text("WSURL")};
}

// Finds its row just as LerCredencialWS does; both queries must keep the same order.
void GravarCredencialWS(db::Connection& c, int id_api, const CredencialWS& k) {
  const registries::sql::Columns cols = {{"IDConfigBoletosAPIWS", id_api},
                                         {"WSUsuario", k.WSUsuario},
                                         {"WSSenha", SelarSegredo(k.WSSenha)},
                                         {"WSCodigoEmpresa", k.WSCodigoEmpresa},
                                         {"WSUrl", k.WSUrl}};
  Transacao tr(c);
  if (auto r = PrimeiroRegistro(c, "SELECT ID FROM ConfigBoletosWSCred WHERE IDConfigBoletosAPIWS = ? ORDER BY ID", {id_api}))
    registries::sql::UpdateWhere(c, "ConfigBoletosWSCred", cols, "ID", r->Int("ID"));
  else
    registries::sql::Insert(c, "ConfigBoletosWSCred", cols, "ID");
  tr.Commit();
}

// True for an empty user name or for a user whose Administrador column is exactly "Sim"; any other
// text gives false.
bool PodeVerCredenciais(db::Connection& c, const std::string& usuario) {
  if (usuario.empty()) return true;
  // The credentials hold the bank secrets: a logged-in user the permissions
  // do not know is no administrator.
  auto r = PrimeiroRegistro(c, "SELECT Administrador FROM Permissoes WHERE Usuario = ?", {usuario});
  // The record is tested first, so a user without a row gives false instead of reading a missing
  // record.
  return r && r->Text("ADMINISTRADOR") == "Sim";
}

}  // namespace quinvo::billing
