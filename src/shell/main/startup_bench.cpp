// From the start to the main window shown offscreen (which runs the
// start-up routine): on an embedded database that already has its schema,
// and on a new root folder where the first start makes the database.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/schema/create_tables.h"
#include "core/dialogs/console_dialogs.h"
#include "core/tabledata/table_modules.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/vcl.h"
#include "shell/main/menu_principal_form.h"

namespace {

namespace fs = std::filesystem;
using namespace quinvo;

// The start-up's internet check asks loopback only.
void ChecagemLocal() { ::setenv("QUINVO_CFG_VERIFICARINTERNETEM", "http://127.0.0.1:9/", 0); }

// What a start made, freed for the next round.
void Libera(shell::TMenuPrincipalForm1* f, TMD* md) {
  delete f;
  delete MD_Tb_Vend;
  delete MD_Tb_Cad;
  delete MD_Tb;
  delete MD_Comum;
  delete md;
}

void BM_InicioAteJanelaPrincipal(benchmark::State& state) {
  ChecagemLocal();
  db::testing::TempFolder raiz("quinvo-bench-raiz");
  paths::SetRoot(raiz.Path());
  db::testing::FbTestDatabase banco;
  {
    TMD md(nullptr, false);
    banco.Configure(*md.ZConnection1);
    md.ZConnection1->Connect();
    schema::OpcoesCriacao op;
    op.query = md.ZQuery1;
    op.reconecta = [&md] { md.Reconecta(); };
    schema::CriaTabelas(*md.ZConnection1, op);
    md.ZConnection1->ExecuteDirect(
        "insert into CadEmpresas (CodEmpresa, RazaoSocial, NomeFantasia, RegimeTributario, Padrao) "
        "values (1, 'EMPRESA', 'FANTASIA', '3 - REGIME NORMAL', 'S')");
  }
  ui::Screen->SetGeometryOverride(ui::TRect{0, 0, 1280, 1024}, ui::TRect{0, 0, 1280, 984});
  shell::TerminaAplicacao = [] {};
  for (auto _ : state) {
    TMD* md = new TMD(nullptr, false);
    banco.Configure(*md->ZConnection1);
    md->ZConnection1->Connect();
    auto* f = new shell::TMenuPrincipalForm1(nullptr);
    ui::Dispatch([f] { f->Show(); });
    QApplication::processEvents();
    benchmark::DoNotOptimize(f->Label2->Caption());
    state.PauseTiming();
    Libera(f, md);
    state.ResumeTiming();
  }
  paths::ResetRoot();
}
BENCHMARK(BM_InicioAteJanelaPrincipal)->Unit(benchmark::kMillisecond)->Iterations(20);

// A first start on a new root folder, as the program does it: the default
// settings file, the embedded database (a copy of the template the last
// first start kept, or made with its whole schema, forced writes off until
// it is complete, when there is none), then the main window created and
// shown. The folders sit on the disk of the temporary folder.
// Without `dados`, the reference tables are the root's own (QUINVO_DATA
// unset): the data folder then holds the database too.
void PrimeiroInicio(benchmark::State& state, bool com_modelo, bool dados = true) {
  const char* antes = std::getenv("QUINVO_DATA");
  const std::string pasta_dados = antes ? antes : "";
  if (!dados) ::unsetenv("QUINVO_DATA");
  ChecagemLocal();
  ui::Screen->SetGeometryOverride(ui::TRect{0, 0, 1280, 1024}, ui::TRect{0, 0, 1280, 984});
  shell::TerminaAplicacao = [] {};
  auto inicio = [&](bool medido) {
    if (medido) state.PauseTiming();
    auto raiz = std::make_unique<db::testing::TempFolder>("quinvo-bench-primeiro");
    paths::SetRoot(raiz->Path());
    if (medido) state.ResumeTiming();
    TMD* md = new TMD(nullptr, true);
    auto* f = new shell::TMenuPrincipalForm1(nullptr);
    ui::Dispatch([f] { f->Show(); });
    QApplication::processEvents();
    benchmark::DoNotOptimize(f->Label2->Caption());
    if (medido) state.PauseTiming();
    if (!fs::exists(raiz->Path() / "Dados" / "DADOS_Quinvo.FDB")) state.SkipWithError("no database made");
    Libera(f, md);
    raiz.reset();
    paths::ResetRoot();
    if (medido) state.ResumeTiming();
  };
  db::testing::TempFolder cache("quinvo-bench-cache");
  ::setenv("QUINVO_CACHE", cache.Path().c_str(), 1);
  if (com_modelo) inicio(false);  // the start that keeps the template
  for (auto _ : state) {
    if (!com_modelo) {
      state.PauseTiming();
      fs::remove_all(cache.Path());
      state.ResumeTiming();
    }
    inicio(true);
  }
  ::unsetenv("QUINVO_CACHE");
  if (!dados && antes) ::setenv("QUINVO_DATA", pasta_dados.c_str(), 1);
}

void BM_PrimeiroInicio(benchmark::State& state) { PrimeiroInicio(state, true); }
BENCHMARK(BM_PrimeiroInicio)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrimeiroInicioSemModelo(benchmark::State& state) { PrimeiroInicio(state, false); }
BENCHMARK(BM_PrimeiroInicioSemModelo)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrimeiroInicioDadosDaRaiz(benchmark::State& state) { PrimeiroInicio(state, true, false); }
BENCHMARK(BM_PrimeiroInicioDadosDaRaiz)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ui::TTimer::SetManualMode(true);
  core::ConsoleDialogs console;
  ui::SetDialogService(&console);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
