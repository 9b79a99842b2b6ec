#include "support/forms/backup_form.h"

#include <atomic>
#include <filesystem>
#include <thread>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/settings/connection_settings.h"
#include "core/settings/installation_settings.h"
#include "core/system/globals.h"
#include "core/system/technical_log.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/convert.h"
#include "platform/base/session_date.h"
#include "platform/base/text.h"
#include "platform/db/fb_connection.h"
#include "platform/db/query.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "support/forms/form_frame.h"
#include "support/mail_accounts.h"

namespace quinvo::support {

using namespace quinvo::ui;
namespace fs = std::filesystem;

namespace {

const core::ModuleRegistration kRegistro{"TBackupForm1", [](TComponent* o) { return new TBackupForm1(o); }};

std::atomic<bool> g_executando{false};
TTimer* g_temporizador = nullptr;
std::function<void()> g_ao_concluir;

void Temporizador(bool ligado) {
  if (g_temporizador) g_temporizador->SetEnabled(ligado);
}

std::string RazaoSocialPadrao() {
  db::Query q;
  q.SetConnection(MD->ZConnection1);
  q.SQL.Add("select RazaoSocial, Padrao from CadEmpresas");
  q.Open();
  std::string primeira;
  for (; !q.Eof(); q.Next()) {
    const std::string r = text::TrimSpace(q.FieldByName("RazaoSocial")->AsString());
    if (primeira.empty()) primeira = r;
    if (text::TrimSpace(q.FieldByName("Padrao")->AsString()) == "S") return r;
  }
  return primeira;
}

int PortaConfig(const char* nome, int padrao) {
  try {
    return std::stoi(core::LeConfiguracao(nome, std::to_string(padrao)));
  } catch (const std::exception&) {
    return padrao;
  }
}

// A backup that ended well is the day's backup: the scheduled prompt of the
// main form stops asking until tomorrow.
void RegistraBackupDoDia() {
  if (!MD || !MD->ZConnection1->Connected()) return;
  try {
    db::Query q;
    q.SetConnection(MD->ZConnection1);
    q.SQL.Add("update Atualizacao set DataBackupAuto = :D");
    q.ParamByName("D")->SetAsDate(Date::Today());
    q.ExecSQL();
    if (q.RowsAffected() == 0) {
      q.SQL.Clear();
      q.SQL.Add("insert into Atualizacao (DataBackupAuto) values (:D)");
      q.ParamByName("D")->SetAsDate(Date::Today());
      q.ExecSQL();
    }
  } catch (const std::exception&) {
    // The prompt comes again; the backup itself is done.
  }
}

void Concluido(const ResultadoBackup& r) {
  g_executando = false;
  if (BackupForm1) BackupForm1->Panel4->Tag = 0;
  if (r.ok) {
    RegistraBackupDoDia();
    ShowMessage("Backup realizado com sucesso!");
    Temporizador(true);
    if (g_ao_concluir) g_ao_concluir();
    if (BackupForm1) BackupForm1->Close();
  } else {
    if (BackupForm1) {
      BackupForm1->Panel3->BringToFront();
      BackupForm1->Show();
    }
    Temporizador(true);
    // The previous backup is still in the folder; the reason goes to the
    // technical log.
    if (!r.erro.empty()) RegistraLogTecnico("Backup", r.erro);
    ShowMessage("Não foi possível realizar o backup!");
  }
}

// The database file: the key Database of section Zeos of the connection file.
fs::path BancoAtual() { return core::LeConfigConexao().DatabaseFile(); }

ConexaoBackup ConexaoAtual(const fs::path& banco) {
  ConexaoBackup c;
  if (MD) {
    const db::FbConnection& z = *MD->ZConnection1;
    c = {z.HostName, z.Port, z.Database, z.User, z.Password};
  }
  if (c.database.empty()) c.database = banco.string();
  return c;
}

}  // namespace

bool BackupEmExecucao() { return g_executando; }

void EncerraBackupInterrompidoNoInicio() {
  if (g_executando || !MD || !MD->ZConnection1->Connected()) return;
  const std::string erro =
      EncerraBackupInterrompido(paths::Resolve("C:\\Quinvo\\Backup"), ConexaoAtual(BancoAtual()));
  if (!erro.empty()) ShowMessage("Não foi possível encerrar o backup interrompido do banco de dados!\r\r" + erro);
}

void TBackupForm1::DefineTemporizador(TTimer* timer) {
  static const int aviso = TComponent::AddFreeNotification([](TComponent* c) {
    if (c == g_temporizador) g_temporizador = nullptr;
  });
  (void)aviso;
  g_temporizador = timer;
}

TBackupForm1::TBackupForm1(TComponent* owner) : TForm(owner, "BackupForm1", "Backup") {
  SetGlobal(BackupForm1);
  BackupForm1 = this;
  core::TitleBar bar = MontaMoldura(this, "Backup", 380, 170);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Panel3 = new TPanel(this, "Panel3", this);
  Panel3->SetAlign(alClient);
  Panel3->SetBevelOuter(bvNone);
  Panel1 = new TPanel(this, "Panel1", Panel3);
  Panel1->SetAlign(alClient);
  Panel1->SetBevelOuter(bvNone);
  Label1 = new TLabel(this, "Label1", Panel1);
  Label1->SetCaption("O Backup será feito em formato ZIP");
  Label1->SetBounds(20, 16, 340, 18);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetCaption("Fazer Backup");
  SpeedButton1->SetBounds(20, 44, 160, 34);
  CheckBox1 = new TCheckBox(this, "CheckBox1", Panel1);
  CheckBox1->SetCaption("Enviar Backup para Sup. Técnico");
  CheckBox1->SetBounds(20, 94, 300, 20);
  Panel4 = new TPanel(this, "Panel4", this);
  Panel4->SetAlign(alClient);
  Panel4->SetCaption("Aguarde, realizando o backup...");
  Panel4->SetVisible(false);
  // The support FTP: passive, binary, no proxy, the standard port; each
  // upload connects and disconnects on its own.
  IdFTP1.port = 21;
  IdFTP1.passive = true;
  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  OpenDialog1->FileName = "DADOS_QUINVO.FDB";
  OpenDialog1->Filter = "*.FDB|*.FDB";
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    CheckBox1->SetChecked(false);
    if (Panel4->Tag == 1) Panel4->BringToFront();
  };
  OnCloseQuery = [this](TObject*, bool& pode) {
    if (Panel4->Tag == 1) {
      pode = false;
      Hide();
    }
  };
  OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
  Created();
}

void TBackupForm1::DefineAoConcluir(std::function<void()> ao_concluir) { g_ao_concluir = std::move(ao_concluir); }

TBackupForm1::~TBackupForm1() = default;

void TBackupForm1::SpeedButton1Click() {
  if (g_executando) return;
  Temporizador(false);
  TrabalhoBackup t;
  t.pasta_backup = paths::Resolve("C:\\Quinvo\\Backup");
  std::error_code ec;
  fs::create_directories(t.pasta_backup, ec);
  fs::path banco = BancoAtual();
  if (!fs::is_regular_file(banco, ec)) {
    if (!OpenDialog1->Execute()) {
      Temporizador(true);
      return;
    }
    banco = paths::Resolve(OpenDialog1->FileName);
    if (!fs::is_regular_file(banco, ec)) {
      ShowMessage("No local indicado não encontra-se o banco de dados do Sistema QUINV!");
      Temporizador(true);
      return;
    }
  }
  t.banco = banco;
  t.conexao = ConexaoAtual(banco);
  t.razao_social = RazaoSocialPadrao();
  // Today as the session's short date format writes it (its "/" go in the
  // name).
  t.data = convert::FormatSessionShortDate(Date::Today());
  t.enviar_suporte = CheckBox1->Checked();
  t.pasta_xml = paths::Resolve(PastaXMLNFe);
  IdFTP1.host = core::LeConfiguracao("HostFTPSuporte");
  IdFTP1.username = core::LeConfiguracao("UsuarioFTPSuporte");
  IdFTP1.password = SenhaGuardada(core::LeConfiguracao("SenhaFTPSuporte"));
  IdFTP1.allow_plain = core::LeConfiguracao("FTPSuporteSemTLS") == "S";
  t.ftp = IdFTP1;
  const ConfiguracaoEmail mail = ConfiguracaoEmail::Le();
  t.relay.host = mail.HostSMTPRelay;
  t.relay.port = PortaConfig("PortaSMTPRelay", 587);
  t.relay.username = mail.UsuarioSMTPRelay;
  t.relay.password = mail.SenhaSMTPRelay;
  t.relay.security = net::SmtpSecurity::kStartTls;
  t.remetente = mail.RemetenteSMTPRelay;
  t.email_suporte = core::LeConfiguracao("EmailSuporte");
  t.programa_fixup = core::LeConfiguracao("ProgramaNbackup", "nbackup");
  t.ao_falhar_envio = [](const std::string& m) { TThread::Queue([m] { ShowMessage(m); }); };

  Panel4->SetVisible(true);
  Panel4->BringToFront();
  Panel4->Tag = 1;
  g_executando = true;
  Hide();
  Application->MessageBox(
      "A T E N Ç Ã O\r\rO backup será feito em segundo plano.\r\rVocê poderá continuar trabalhando normalmente em "
      "outros módulo.\r\rQuando o backup terminar, lhe informaremos.",
      Application->Title(), MB_OK | MB_ICONWARNING);
  std::thread([t] {
    ResultadoBackup r = ExecutaBackup(t);
    TThread::Queue([r] { Concluido(r); });
  }).detach();
}

}  // namespace quinvo::support
