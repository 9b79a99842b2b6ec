// The backup form: the job runs on its worker while the form is hidden, and
// the end comes back on the GUI thread.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/data/md.h"
#include "core/settings/connection_settings.h"
#include "core/settings/ini_file.h"
#include "core/system/globals.h"
#include "core/system/technical_log.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/clock.h"
#include "platform/base/session_date.h"
#include "platform/base/testing/built_locale.h"
#include "platform/db/query.h"
#include "platform/os/paths.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "support/forms/backup_form.h"
#include "support/tests/fixture.h"

namespace quinvo::support {
namespace {

namespace fs = std::filesystem;
using ui::testing::ScriptedDialogs;
using namespace ui::testing;

struct BackupForm : ::testing::Test {
  db::testing::TempFolder raiz{"quinvo-backup-form"};
  tabledata::BancoTeste banco{std::initializer_list<std::string_view>{"CadEmpresas", "Atualizacao"}};
  void SetUp() override {
    paths::SetRoot(raiz.Path());
    banco.Executa("insert into CadEmpresas (CodEmpresa, RazaoSocial, Padrao) values (1, 'Outra SA', 'N')");
    banco.Executa("insert into CadEmpresas (CodEmpresa, RazaoSocial, Padrao) values (2, 'ABC Comercio Ltda', 'S')");
    BancoNoArquivoDeConexao(banco.Conexao().Database);
  }
  // The database the backup copies is the one the connection file names.
  void BancoNoArquivoDeConexao(const std::string& arquivo) {
    TIniFile ini(core::ArquivoConexao());
    ini.WriteString("Zeos", "Database", arquivo);
  }
  void TearDown() override {
    delete BackupForm1;
    paths::ResetRoot();
  }
  bool Espera(ScriptedDialogs& s, const std::string& texto) {
    for (int i = 0; i < 600; ++i) {
      Drain();
      if (s.Shown(texto)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

TEST_F(BackupForm, RunsInTheBackgroundAndClosesOnSuccess) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 6, 18, 0, 30));
  // A Brazilian session writes the day with no separator in the name.
  test_locale::BuiltLocales locales;
  const bool brasil = locales.Build("pt_BR");
  if (brasil) test_locale::BuiltLocales::Use("pt_BR.UTF-8");
  banco.Executa("insert into Atualizacao (DataBackupAuto) values ('2026-03-05')");
  ScriptedDialogs s;
  auto* f = new TBackupForm1(nullptr);
  f->Show();
  testing::Screenshot(f);
  EXPECT_FALSE(f->CheckBox1->Checked());
  Click(f->SpeedButton1);
  EXPECT_TRUE(s.Shown("A T E N Ç Ã O\r\rO backup será feito em segundo plano."
                      "\r\rVocê poderá continuar trabalhando normalmente em outros módulo."
                      "\r\rQuando o backup terminar, lhe informaremos."));
  if (BackupEmExecucao()) {
    EXPECT_EQ(f->Panel4->Tag, 1);
    EXPECT_FALSE(f->Visible());
    f->Close();  // refused while running: only hidden
    Drain();
    EXPECT_EQ(BackupForm1, f);
  }
  ASSERT_TRUE(Espera(s, "Backup realizado com sucesso!")) << s.LastText();
  Drain();
  EXPECT_EQ(BackupForm1, nullptr);
  const fs::path arquivo =
      paths::Resolve("C:\\Quinvo\\Backup") /
      (brasil ? "BACKUP_QUINVO_06032026_ABCComercioLtda.zip"
              : NomeArquivoBackup(convert::FormatSessionShortDate(Date::Today()), "ABC Comercio Ltda"));
  EXPECT_TRUE(fs::exists(arquivo)) << arquivo;
  EXPECT_TRUE(fs::exists(paths::Resolve(PastaXMLNFe) / arquivo.filename()));
  // The day's backup is taken: the scheduled prompt stops until tomorrow.
  db::Query q;
  q.SetConnection(&banco.Conexao());
  q.SQL.Add("select DataBackupAuto from Atualizacao");
  q.Open();
  EXPECT_EQ(q.Fields(0)->AsDate(), (Date{2026, 3, 6}));
}

// The main form's scheduled-backup timer, as each message of the backup
// finds it.
struct DialogosComTemporizador : ScriptedDialogs {
  ui::TTimer timer{nullptr, "Timer1"};
  std::vector<std::pair<std::string, bool>> vistos;
  DialogosComTemporizador() {
    timer.SetEnabled(true);
    TBackupForm1::DefineTemporizador(&timer);
  }
  ~DialogosComTemporizador() override { TBackupForm1::DefineTemporizador(nullptr); }
  int MessageBox(const std::string& text, const std::string& caption, int flags) override {
    vistos.emplace_back(text, timer.Enabled());
    return ScriptedDialogs::MessageBox(text, caption, flags);
  }
  bool LigadoEm(const std::string& texto) const {
    for (const auto& [t, ligado] : vistos)
      if (t == texto) return ligado;
    ADD_FAILURE() << "not shown: " << texto;
    return true;
  }
};

// With no company marked as the default the table's first row names the
// archive; the timer stays off through the success message and comes back
// after it.
TEST_F(BackupForm, TheFirstCompanyNamesTheArchiveAndTheTimerWaitsForTheMessage) {
  // The table's first row is the first one stored, not the lowest code.
  banco.Executa("update CadEmpresas set Padrao = 'N'");
  banco.Executa("insert into CadEmpresas (CodEmpresa, RazaoSocial, Padrao) values (0, 'Zero Ltda', 'N')");
  // A session whose short dates are written with "-" keeps them in the name.
  ScopedClock relogio(EncodeDateTime(2026, 12, 20, 9, 0, 0));
  test_locale::BuiltLocales locales;
  const bool sueco = locales.Build("sv_SE");
  if (sueco) test_locale::BuiltLocales::Use("sv_SE.UTF-8");
  DialogosComTemporizador s;
  auto* f = new TBackupForm1(nullptr);
  f->Show();
  Click(f->SpeedButton1);
  ASSERT_TRUE(Espera(s, "Backup realizado com sucesso!")) << s.LastText();
  Drain();
  EXPECT_FALSE(s.LigadoEm("Backup realizado com sucesso!"));
  EXPECT_TRUE(s.timer.Enabled());
  const fs::path arquivo =
      paths::Resolve("C:\\Quinvo\\Backup") /
      (sueco ? "BACKUP_QUINVO_2026-12-20_OutraSA.zip"
             : NomeArquivoBackup(convert::FormatSessionShortDate(Date::Today()), "Outra SA"));
  EXPECT_TRUE(fs::exists(arquivo)) << arquivo;
}

// An upload to support that cannot connect is told as it fails; no notice
// goes and the backup still ends well.
TEST_F(BackupForm, AFailedUploadIsToldAndTheBackupStillSucceeds) {
  setenv("QUINVO_CFG_HOSTFTPSUPORTE", "127.0.0.1", 1);  // nobody listens on the standard port
  ScriptedDialogs s;
  auto* f = new TBackupForm1(nullptr);
  f->Show();
  f->CheckBox1->SetChecked(true);
  Click(f->SpeedButton1);
  ASSERT_TRUE(Espera(s, "Backup realizado com sucesso!")) << s.LastText();
  unsetenv("QUINVO_CFG_HOSTFTPSUPORTE");
  const auto textos = s.Texts();
  const auto envio = std::find(textos.begin(), textos.end(), "Não foi possível enviar o backup para o suporte técnico!");
  ASSERT_NE(envio, textos.end());
  EXPECT_LT(envio - textos.begin(),
            std::find(textos.begin(), textos.end(), "Backup realizado com sucesso!") - textos.begin());
  Drain();
  EXPECT_EQ(BackupForm1, nullptr);
}

// A backup that fails says so in the message's own words; why it failed
// goes to the technical log. The form comes back idle.
TEST_F(BackupForm, AFailedBackupShowsItsMessageAloneAndComesBackIdle) {
  const fs::path falso = raiz.Path() / "falso.fdb";
  std::ofstream(falso, std::ios::binary) << "isto nao e um banco de dados";
  BancoNoArquivoDeConexao(falso.string());
  DialogosComTemporizador s;
  auto* f = new TBackupForm1(nullptr);
  f->Show();
  Click(f->SpeedButton1);
  ASSERT_TRUE(Espera(s, "Não foi possível realizar o backup!")) << s.LastText();
  EXPECT_EQ(s.LastText(), "Não foi possível realizar o backup!");
  // The timer is on again before the message, once the form is back.
  EXPECT_TRUE(s.LigadoEm("Não foi possível realizar o backup!"));
  EXPECT_EQ(BackupForm1, f);
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(f->Panel4->Tag, 0);
  std::ifstream log(ArquivoLogTecnico());
  const std::string linhas((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(linhas.find("[Backup]"), std::string::npos) << linhas;
}

TEST_F(BackupForm, MissingDatabaseAsksForItAndCancellingStaysIdle) {
  ScriptedDialogs s;
  BancoNoArquivoDeConexao((raiz.Path() / "sumiu.fdb").string());  // the file is gone
  auto* f = new TBackupForm1(nullptr);
  f->Show();
  s.OpenFileCancel();
  Click(f->SpeedButton1);
  EXPECT_FALSE(BackupEmExecucao());
  EXPECT_EQ(f->Panel4->Tag, 0);
  s.OpenFile((raiz.Path() / "nada.fdb").string());
  Click(f->SpeedButton1);
  EXPECT_EQ(s.LastText(), "No local indicado não encontra-se o banco de dados do Sistema QUINV!");
  EXPECT_FALSE(BackupEmExecucao());
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::support
