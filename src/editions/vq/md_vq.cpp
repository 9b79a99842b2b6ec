/*
 * Opens a second Firebird connection, to the CRM's database, to learn which system issues the
 * invoices and to mirror payments there. LeConfigCRMVQ supplies the settings to the TMD_VQ
 * constructor, which registers the module in the global MD_VQ that the free functions work
 * through. EmissorNFeVQ creates the module on demand, while EspelhaPagamentoVQ only uses a link
 * that is already open. After FechaMDVQ, the next EmissorNFeVQ reads the settings and connects
 * again.
 */
#include "editions/vq/md_vq.h"

#include <system_error>

#include "core/settings/connection_settings.h"
#include "core/settings/ini_file.h"
#include "core/settings/sealed_value.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"

namespace quinvo {

namespace fs = std::filesystem;

namespace {
constexpr const char* kSecao = "FireBird";
constexpr const char* kClienteProprio = "C:\\Quinvo\\FireBird_5_0\\WOW64\\fbclient.dll";
}  // namespace

fs::path ArquivoCRMVQ() { return paths::Resolve("C:\\CRM_VQ\\ConnectionDefs_CRM_VQ.ini"); }

std::optional<ConfigCRMVQ> LeConfigCRMVQ(const fs::path& arquivo) {
  std::error_code e;
  // The error_code form does not throw: a path whose status cannot be read also gives false and
  // counts as a missing file.
  if (!fs::is_regular_file(arquivo, e)) return std::nullopt;
  const auto tamanho = fs::file_size(arquivo, e);
  if (e)
    throw Exception("Não foi possível ler o arquivo de configuração do CRM \"" + arquivo.string() + "\": " + e.message());
  // The size is checked before the parser opens the file. Exactly 65536 bytes still passes; one
  // more is refused.
  if (tamanho > kMaxArquivoCRMVQ)
    throw Exception("O arquivo de configuração do CRM \"" + arquivo.string() + "\" passa de 64 KiB e não foi lido.");
  try {
    TIniFile ini(arquivo);
    // A key left out reads empty: a file without "Database" still tries the
    // connection, whose failure shows in the error box.
    ConfigCRMVQ c;
    c.Database = text::Trim(ini.ReadString(kSecao, "Database"));
    c.HostName = text::Trim(ini.ReadString(kSecao, "HostName"));
    c.User = text::Trim(ini.ReadString(kSecao, "User_Name"));
    const fs::path proprio = paths::Resolve(kClienteProprio);
    // The client library at the program's own path wins over the LibraryLocation key, which is
    // read only when that file is not there.
    c.LibraryLocation = fs::exists(proprio, e) ? proprio.string() : ini.ReadString(kSecao, "LibraryLocation");
    c.Password = core::LeValorSelado(ini, kSecao, "Password");
    // The login of the CRM defaults to that of the program's own database.
    if (c.User.empty() || c.Password.empty()) {
      // User and password fall back separately: a file with User_Name but no Password keeps its
      // user and takes the main database's password. The main settings are read only when one of
      // the two is empty.
      const core::ConfigConexao principal = core::LeConfigConexao();
      if (c.User.empty()) c.User = principal.user;
      if (c.Password.empty()) c.Password = principal.password;
    }
    // This comes after LeValorSelado, which may rewrite the file. The result in `e` is not
    // checked, so a failure to change the permissions does not stop the settings from being
    // returned.
    fs::permissions(arquivo, fs::perms::owner_read | fs::perms::owner_write, e);
    return c;
  } catch (const Exception& x) {
    throw Exception("Não foi possível ler o arquivo de configuração do CRM \"" + arquivo.string() + "\": " + x.Message());
  }
}

// The connection and the three queries are created before the first early return, so their
// pointers are valid even when the link never opens. Callers therefore test Connected(), not the
// pointers.
TMD_VQ::TMD_VQ(TComponent* owner, fs::path arquivo) : db::TDataModule(owner, "MD_VQ") {
  ZConnection1 = new db::FbConnection(this, "ZConnection1");
  ZConnection1->Port = 3050;
  ZConnection1->ClientCodepage = "WIN1252";
  ZConnection1->Properties.SetValue("codepage", "WIN1252");
  ZConnection1->ReadCommitted = true;
  auto query = [this](const char* nome) {
    auto* q = new db::Query(this, nome);
    q->SetConnection(ZConnection1);
    return q;
  };
  ZQyServicosVQ = query("ZQyServicosVQ");
  ZQuery1 = query("ZQuery1");
  ZQuery2 = query("ZQuery2");
  // The first module becomes the global one; a later instance does not replace it, and the
  // destructor clears the pointer only for the instance registered there.
  if (!MD_VQ) MD_VQ = this;
  // A settings file that cannot be read says why in the error box; the link
  // stays closed as without one.
  std::optional<ConfigCRMVQ> c;
  try {
    c = LeConfigCRMVQ(arquivo);
  } catch (const Exception& x) {
    if (ui::Application) ui::Application->ShowException(x);
    return;
  }
  if (!c) return;
  ZConnection1->Disconnect();
  ZConnection1->Database = c->Database;
  ZConnection1->LibraryLocation = c->LibraryLocation;
  ZConnection1->HostName = c->HostName;
  ZConnection1->User = c->User;
  ZConnection1->Password = c->Password;
  try {
    ZConnection1->Connect();
  } catch (const std::exception& x) {
    if (ui::Application) ui::Application->ShowException(x);
  }
}

TMD_VQ::~TMD_VQ() {
  if (MD_VQ == this) MD_VQ = nullptr;
}

bool EdicaoVQ() { return ExtraiCampo(1, "|", TextoCustomizacaoMenu) == "Velquor"; }

std::optional<std::string> EmissorNFeVQ() {
  // The result of `new` is not kept because the constructor stores itself in MD_VQ, which the next
  // line uses.
  if (!MD_VQ) new TMD_VQ();
  if (!MD_VQ->ZConnection1->Connected()) return std::nullopt;
  db::Query& q = *MD_VQ->ZQyServicosVQ;
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("SELECT * FROM Servicos");
  q.Open();
  std::string emissor;
  if (!q.IsEmpty()) {
    q.First();
    emissor = text::Trim(q.FieldByName("EmissorNFe")->AsString());
  }
  q.Close();
  return emissor;
}

std::string RecusaCRMVQ(const std::string& documento) {
  return RecusaCRMVQ(documento, ExtraiCampo(1, "|", TextoCustomizacaoMenu));
}

std::string RecusaCRMVQ(const std::string& documento, std::string_view edicao) {
  // The edition is tested first, so another edition never creates the module or connects to the
  // CRM. An empty result means no refusal, which is also the answer while the link is closed.
  if (edicao != "Velquor") return {};
  const std::optional<std::string> e = EmissorNFeVQ();
  if (!e || *e != "R") return {};
  return "Não será possível acessar o emissor de " + documento + " do Sistema QUINV!";
}

// The two databases number their sales independently, so the invoice access key is the bridge: the
// key of sale 120 here may lead to sale 845 in the CRM, and 845 is the number the update uses.
void EspelhaPagamentoVQ(db::Connection& principal, int numero_venda, double valor, DateTime data) {
  if (!MD_VQ || !MD_VQ->ZConnection1->Connected() || numero_venda <= 0) return;
  auto st = principal.Prepare("SELECT ChaveAcesso FROM VendasChaveProtNFe WHERE NumeroVenda = ?");
  st->Bind(0, numero_venda);
  st->Execute();
  std::vector<db::Value> r;
  // A sale without an invoice row, or with a null key, has nothing to match in the CRM.
  if (!st->Fetch(r) || r[0].IsNull()) return;
  const std::string chave = text::Trim(r[0].ToText());
  db::Query& q1 = *MD_VQ->ZQuery1;
  q1.Close();
  q1.SQL.Clear();
  q1.SQL.Add("SELECT NumeroVenda FROM VendasChaveProtNFe WHERE ChaveAcesso = :Par0");
  q1.ParamByName("Par0")->SetAsString(chave);
  q1.Open();
  if (q1.IsEmpty()) return;
  const int venda_crm = q1.FieldByName("NumeroVenda")->AsInteger();
  q1.Close();
  db::Query& q2 = *MD_VQ->ZQuery2;
  q2.Close();
  q2.SQL.Clear();
  // The separate IS NULL test is needed because in SQL a null Pago compared with <> 'S' is not
  // true. Rows already paid keep their first date and amount, even if the same payment is mirrored
  // again.
  q2.SQL.Add("UPDATE CtrlFaturamento SET Pago = 'S', DataPagto = :Par0, ValorPagto = :Par1 "
             "WHERE NumeroVenda = :Par2 AND (Pago IS NULL OR Pago <> 'S')");
  q2.ParamByName("Par0")->SetValue(db::Value(data));
  q2.ParamByName("Par1")->SetAsFloat(valor);
  q2.ParamByName("Par2")->SetAsInteger(venda_crm);
  q2.ExecSQL();
}

void FechaMDVQ() {
  if (!MD_VQ) return;
  TMD_VQ* m = MD_VQ;
  m->ZConnection1->Disconnect();
  m->ZQyServicosVQ->Close();
  // The destructor sets MD_VQ to null, so a second call returns at the first line.
  delete m;
}

void FechaConsultasMDVQ() {
  if (!MD_VQ) return;
  // ZQyServicosVQ is left out; EmissorNFeVQ closes it itself after reading.
  for (db::Query* q : {MD_VQ->ZQuery1, MD_VQ->ZQuery2}) {
    q->Close();
    q->SQL.Clear();
  }
}

}  // namespace quinvo
