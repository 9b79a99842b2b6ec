/*
 * Creates the schema in one template database through the program's own table routine, then runs
 * each test on a copy reached through a real TMD. SetUp works from the root folder to the
 * database, the connection and the global state. TearDown takes this apart, with the objects that
 * may use the connection going first. The query helpers share the connection held by md_, so they
 * work only between the two.
 */
#include "shell/main/testing/shell_fixture.h"

#include "core/forms/overlay.h"
#include "core/ktw/md_ktw.h"
#include "core/schema/create_tables.h"
#include "core/settings/connection_settings.h"
#include "core/settings/ini_file.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "shell/main/inicializa_sistema.h"
#include "editions/jx/md_jx.h"
#include "shell/main/shell_globals.h"
#include "shell/splash/splash_form.h"

namespace quinvo::shell::testing {

namespace {

// Holds the temporary folder for as long as the template file is needed; banco is only a workplace
// and ends with the constructor.
struct Modelo {
  std::unique_ptr<db::testing::TempFolder> pasta;
  fs::path arquivo;
  Modelo() {
    pasta = std::make_unique<db::testing::TempFolder>("quinvo-shell-modelo");
    arquivo = pasta->Path() / "modelo.fdb";
    db::testing::FbTestDatabase banco;
    {
      TMD md(nullptr, false);
      banco.Configure(*md.ZConnection1);
      md.ZConnection1->Connect();
      schema::OpcoesCriacao op;
      op.query = md.ZQuery1;
      op.reconecta = [&md] { md.Reconecta(); };
      schema::CriaTabelas(*md.ZConnection1, op);
      // Disconnected, and md destroyed at the end of this block, before CopyTo takes the file.
      md.ZConnection1->Disconnect();
    }
    banco.CopyTo(arquivo);
  }
};

}  // namespace

const fs::path& BancoModelo() {
  // Built on the first call; if the constructor throws, the next call tries again.
  static Modelo m;
  return m.arquivo;
}

void ShellTest::SetUp() {
  raiz_ = std::make_unique<db::testing::TempFolder>("quinvo-shell-raiz");
  paths::SetRoot(raiz_->Path());
  db_ = db::testing::FbTestDatabase::CopyOf(BancoModelo());
  md_ = std::make_unique<TMD>(nullptr, false);
  db_->Configure(*md_->ZConnection1);
  md_->ZConnection1->Connect();
  // The connection file names the database, as an installation's does.
  TIniFile(core::ArquivoConexao()).WriteString("Zeos", "Database", md_->ZConnection1->Database);
  FixaTela(1280, 1024);
  terminou_ = 0;
  TerminaAplicacao = [this] { ++terminou_; };
  Hoje = [] { return Date{2026, 3, 15}; };
  // These globals outlive a test, so values left by the previous one are reset here.
  TextoEmpresa.clear();
  TextoCustomizacaoMenu.clear();
  UsuarioLogado.clear();
  ModuloAtual.clear();
  CodEmpresaAtual = 0;
  CRTEmpresa = 1;
}

void ShellTest::TearDown() {
  core::LiberaTransparencia();
  LiberaTelaAbertura();
  delete MenuPrincipalForm1;
  // Pending events run while the table modules and the connection still exist.
  ui::testing::Drain();
  delete MD_Tb_Vend;
  delete MD_Tb_Cad;
  delete MD_Tb;
  delete MD_Comum;
  delete MD_JX;
  delete MD_KTW;
  md_.reset();
  db_.reset();
  Etapas() = {};
  // SetUp's lambda holds this fixture's pointer, so it must not outlive the test.
  TerminaAplicacao = nullptr;
  IniciaGerenciadorInatividade = nullptr;
  AbreNavegador = AbreNoNavegadorPadrao;
  Hoje = [] { return Date::Today(); };
  ui::Screen->ClearGeometryOverride();
  paths::ResetRoot();
  raiz_.reset();
}

void ShellTest::FixaTela(int largura, int altura, int barra) {
  // The bar is taken off the bottom of the work area only: 1024 x 768 with barra 40 leaves a
  // height of 728.
  ui::Screen->SetGeometryOverride(ui::TRect{0, 0, largura, altura}, ui::TRect{0, 0, largura, altura - barra});
}

// The form has no owner; TearDown frees it through MenuPrincipalForm1.
TMenuPrincipalForm1* ShellTest::CriaForm() { return new TMenuPrincipalForm1(nullptr); }

TMenuPrincipalForm1* ShellTest::CriaEMostra() {
  TMenuPrincipalForm1* f = CriaForm();
  ui::Dispatch([f] { f->Show(); });
  return f;
}

void ShellTest::CriaEmpresa(int codigo, const std::string& razao, const std::string& fantasia,
                            const std::string& regime, bool padrao) {
  Executa("insert into CadEmpresas (CodEmpresa, RazaoSocial, NomeFantasia, CNPJ, RegimeTributario, Padrao) values (" +
          std::to_string(codigo) + ", '" + razao + "', '" + fantasia + "', '12.345.678/0001-95', '" + regime + "', '" +
          (padrao ? "S" : "N") + "')");
}

// Reads the first row unchecked, which suits select count(*): it gives one row even when nothing
// matches.
int ShellTest::Contagem(const std::string& sql) {
  db::Query q(nullptr);
  q.SetConnection(md_->ZConnection1);
  q.SQL.SetText(sql);
  q.Open();
  int n = q.Fields(0)->AsInteger();
  q.Close();
  return n;
}

std::string ShellTest::Texto(const std::string& sql) {
  db::Query q(nullptr);
  q.SetConnection(md_->ZConnection1);
  q.SQL.SetText(sql);
  q.Open();
  // No row and an empty value both come back as an empty string.
  std::string s = q.IsEmpty() ? std::string() : q.Fields(0)->AsString();
  q.Close();
  return s;
}

}  // namespace quinvo::shell::testing
