#include "app/program_start.h"

#include <QApplication>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/module_check.h"
#include "platform/ui/script/event_script.h"
#include "core/data/database_template.h"
#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/maintenance/maintenance_ui.h"
#include "core/session/idle_manager.h"
#include "core/settings/connection_settings.h"
#include "core/dialogs/console_dialogs.h"
#include "core/system/single_instance.h"
#include "core/text/text_routines.h"
#include "platform/base/clock.h"
#include "platform/db/fb_connection.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/stdctrls.h"
#include "prints/boleto/slip_template.h"
#include "shell/splash/splash_form.h"

namespace quinvo::core {

EtapasInicio& Inicio() {
  static EtapasInicio etapas;
  return etapas;
}

namespace {

// Stands in for the main menu until it exists.
class TJanelaPrincipal : public ui::TForm {
 public:
  explicit TJanelaPrincipal(TComponent* owner) : ui::TForm(owner, "JanelaPrincipal", "Quinvo") {
    SetClientSize(640, 360);
    SetPosition(ui::poScreenCenter);
    Label1 = new ui::TLabel(this, "Label1", this);
    Label1->SetBounds(24, 24, 592, 24);
    std::string banco = MD && MD->ZConnection1->Connected() ? MD->ZConnection1->Database : "";
    Label1->SetCaption(banco.empty() ? "Quinvo" : "Quinvo - banco de dados: " + banco);
    Created();
  }
  ui::TLabel* Label1;
};

// The upgrade procedure's progress on the upgrade progress form.
class ProgressoForm : public schema::ProgressoAtualizacao {
 public:
  ProgressoForm() {
    if (!core::TelaAbertura1Form1) core::TelaAbertura1Form1 = new core::TTelaAbertura1Form1(ui::Application);
    form_ = core::TelaAbertura1Form1;
  }
  ~ProgressoForm() override { Fecha(); }
  void Mostra() override { form_->Show(); }
  void TrazFrente() override {
    form_->BringToFront();
    form_->Repaint();
  }
  void DefinePrincipal(int posicao, int maximo) override {
    form_->ProgressBar2->SetMax(maximo);
    form_->ProgressBar2->SetPosition(posicao);
  }
  void AvancaPrincipal() override {
    form_->ProgressBar2->StepBy(1);
    form_->Repaint();
  }
  void DefineSecundaria(bool visivel, int posicao, int maximo) override {
    form_->ProgressBar1->SetVisible(visivel);
    form_->ProgressBar1->SetMax(maximo);
    form_->ProgressBar1->SetPosition(posicao);
    form_->Repaint();
  }
  void DefineTexto(std::string_view texto) override {
    form_->Label5->SetVisible(!texto.empty());
    form_->Label5->SetCaption(std::string(texto));
  }
  void Fecha() override {
    if (!form_) return;
    if (core::TelaAbertura1Form1 == form_) core::TelaAbertura1Form1 = nullptr;
    delete form_;
    form_ = nullptr;
  }

 private:
  core::TTelaAbertura1Form1* form_ = nullptr;
};

void LigaInterface() {
  DefineAvisoTexto([](const std::string& m) { ui::ShowMessage(m); });
  InterfaceManutencao m;
  m.beep = [] { QApplication::beep(); };
  m.mensagem = [](const std::string& text) { ui::ShowMessage(text); };
  m.durante_inicio = [] { return TelaAberturaForm1 != nullptr || core::TelaAbertura1Form1 != nullptr; };
  m.termina = [] { ui::Application->Terminate(); };
  m.processa_mensagens = [] { ui::Application->ProcessMessages(); };
  m.cria_progresso = []() -> std::unique_ptr<schema::ProgressoAtualizacao> { return std::make_unique<ProgressoForm>(); };
  DefineInterfaceManutencao(std::move(m));
}

// The root folder and the files holding the user's data and settings are
// the user's alone, also when an earlier version left them open to others.
void TornaPrivados() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path raiz = paths::Root();
  if (fs::is_directory(raiz, ec)) fs::permissions(raiz, fs::perms::owner_all, ec);
  for (const char* arquivo : {"ConnectionDefs_Quinvo.ini", "ConfiguracoesQuinvo.ini", "TMP\\QuinvArqTMP.db3"}) {
    const fs::path p = paths::Resolve(arquivo);
    if (fs::is_regular_file(p, ec)) fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write, ec);
  }
}

// The option that makes the template of a new database and ends.
constexpr const char* kOpcaoModelo = "--database-template";

// The template of a new database, made in the folder where a first start
// looks for it, so that the first start on this machine copies the database
// instead of making its whole schema (the build runs it once the program is
// linked). A template that already fits this program and the reference
// tables is left as it is. The database is made as a first start makes it,
// on a root folder of its own that is removed afterwards. Best effort: a
// template that cannot be made is reported and the first start makes the
// database.
int FazModeloDoBanco() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  std::string molde = ((ec ? fs::path("/tmp") : base) / "quinvo-modelo-XXXXXX").string();
  if (!::mkdtemp(molde.data())) {
    std::cerr << "Quinvo: sem pasta temporária para o modelo do banco novo\n";
    return 0;
  }
  const fs::path raiz = molde;
  paths::SetRoot(raiz);
  // The template is where the first start on any root finds it: the
  // reference tables come from QUINVO_DATA, as that start reads them.
  const fs::path modelo = data::DatabaseTemplate();
  if (!modelo.empty() && !fs::is_regular_file(modelo, ec)) {
    // The database alone: no connection manager runs for it.
    TMD::IniciaGerenciadores = nullptr;
    try {
      MD = new TMD(nullptr, false);
      MD->DataModuleCreate();
    } catch (const std::exception& e) {
      std::cerr << "Quinvo: " << e.what() << "\n";
    }
    delete MD;
    MD = nullptr;
  }
  paths::ResetRoot();
  fs::remove_all(raiz, ec);
  if (modelo.empty() || !fs::is_regular_file(modelo, ec))
    std::cerr << "Quinvo: o modelo do banco novo não foi gravado" << (modelo.empty() ? "" : " em " + modelo.string())
              << "\n";
  return 0;
}

}  // namespace

int ExecutaPrograma(int argc, char** argv) {
  // Whatever the program writes (folders, settings, the databases, the
  // documents) is readable by its user only.
  ::umask(077);
  const bool modelo = argc == 2 && std::strcmp(argv[1], kOpcaoModelo) == 0;
  // The template is made without a screen.
  if (modelo) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  ui::KeepNumbersInCForm();
  if (modelo) {
    db::LoadClientLibrary();
    return FazModeloDoBanco();
  }
  // The idle and resume manager exists from the program's load, whatever
  // its setting: its start-up grace counts from here, and it stays inert
  // until the main form starts it.
  TAppIdleResetManager::Init();
  ConsoleDialogs console;
  struct DialogGuard {
    bool on = false;
    ~DialogGuard() {
      if (on) ui::SetDialogService(nullptr);
    }
  } guard;
  if (const char* d = std::getenv("QUINVO_DIALOGOS"); d && std::strcmp(d, "console") == 0) {
    ui::SetDialogService(&console);
    guard.on = true;
  }
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // QUINVO_RELOGIO="YYYY-MM-DD HH:MM:SS" starts the program's clock at that
  // moment (it runs on from there): the rules that switch on a date are
  // tried on the day a test or a support case needs.
  if (const char* r = std::getenv("QUINVO_RELOGIO"); r && *r) {
    int a = 0, m = 0, d = 0, h = 0, mi = 0, se = 0;
    if (std::sscanf(r, "%d-%d-%d %d:%d:%d", &a, &m, &d, &h, &mi, &se) >= 3) {
      const DateTime inicio = EncodeDateTime(a, m, d, h, mi, se);
      const auto partida = std::chrono::steady_clock::now();
      SetClock([inicio, partida] {
        return inicio + std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - partida);
      });
    }
  }
  ui::Application->TerminateOnSignals();
  db::LoadClientLibrary();

  // One copy per user session, whatever the executable is called.
  if (!ObtemInstanciaUnica()) {
    ui::ShowMessage(kMensagemJaAberto);
    return 0;
  }

  ui::TApplication* app = ui::Application;
  app->SetTitle("Quinvo");
  LigaInterface();

  MostraTelaAbertura(app);
  TMD::AvisaEtapa = [](const std::string& etapa) { MostraEtapaAbertura(etapa); };

  MD = new TMD(app, false);
  try {
    MD->DataModuleCreate();
  } catch (const EConexaoPrincipal& e) {
    ui::ShowMessage(e.Message());
    LiberaTelaAbertura();
    return 1;
  } catch (...) {
    app->HandleException(std::current_exception());
  }

  // The slip template the installation carries, laid into a root that
  // lacks it (a template the firm changed stays as it is).
  if (!prints::boleto::LaySlipTemplate(paths::Root()))
    std::cerr << "Quinvo: não foi possível gravar o modelo do boleto em " << paths::Root().string() << "\n";

  ui::TForm* principal = nullptr;
  ui::Dispatch([&] {
    principal = Inicio().cria_form_principal ? Inicio().cria_form_principal(app) : new TJanelaPrincipal(app);
  });
  if (principal) app->SetMainForm(principal);
  for (auto& cria : Inicio().modulos_apos_form_principal) ui::Dispatch([&] { cria(app); });

  LiberaTelaAbertura();
  TornaPrivados();
  // A main window that refused to open (the screen check) ended the
  // application on purpose.
  if (!principal) return app->Terminated() ? 0 : 1;
  const bool verificacao = quinvo::app::VerificacaoModulosPedida();
  if (std::getenv("QUINVO_SAIR_APOS_INICIO") || verificacao) {
    // Start-up check of installers and tests: the main window is shown (which
    // runs the start-up routine) and the program ends without a loop, after
    // the check of its screens when one was asked for.
    ui::Dispatch([&] { principal->Show(); });
    app->ProcessMessages();
    return verificacao ? quinvo::app::ExecutaVerificacaoModulos() : 0;
  }
  // A script of key and mouse events (QUINVO_ROTEIRO), played on the
  // program's own windows once the loop runs.
  if (ui::script::Options roteiro; ui::script::OptionsFromEnvironment(roteiro)) ui::script::Start(roteiro);
  app->Run();
  return 0;
}

}  // namespace quinvo::core
