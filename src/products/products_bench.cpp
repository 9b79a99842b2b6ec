// Storing a product from the edit form and loading it back, and one key of
// the product lookup over 100,000 products, on an embedded database; the
// product file and the inventory list of 10,000 products and the import of
// N lines, new or again.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/data/md.h"
#include "core/dialogs/console_dialogs.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/vcl.h"
#include "core/system/globals.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "products/data/exportacoes_produtos.h"
#include "products/data/importacao_produtos.h"
#include "products/forms/cad_produtos_manut_form.h"
#include "products/forms/localizar_produtos_form.h"

namespace {

using namespace quinvo;
using namespace quinvo::products;

void Executa(const std::string& sql) { MD->ZConnection1->ExecuteDirect(sql); }

// 100,000 products in 100 groups of 1,000: codes P000000..P099999.
struct Banco {
  db::testing::TempFolder raiz{"quinvo-bench-produtos"};
  Banco() {
    paths::SetRoot(raiz.Path());
    new TMD(nullptr);
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G0', 'GRUPO')");
    Executa("INSERT INTO Customizacao (CadProdCasasDecQTDE) VALUES (2)");
    Executa(
        "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 100000) DO BEGIN "
        "INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual, PrecoCompra) VALUES "
        "('G' || MOD(:i, 100), 'P' || LPAD(:i, 6, '0'), 'PRODUTO NUMERO ' || :i, MOD(:i, 50), 10); i = i + 1; END END");
    Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, AliquotaDescReaj) VALUES ('G0', 'P000000', 5)");
    Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib) VALUES ('G0', 'P000000', '060')");
  }
  ~Banco() {
    delete MD;
    paths::ResetRoot();
  }
};

Banco& Dados() {
  static Banco b;
  return b;
}

// The edit form in correction mode on the group's first product.
TCadProdutosManutForm1* Formulario() {
  Dados();
  ListaProdutosAtiva = {"G0", "CÓDIGO DO PRODUTO"};
  AbreListaProdutos();
  auto* f = new TCadProdutosManutForm1(nullptr);
  CadProdutosManutForm1 = f;
  f->Show();
  return f;
}

void BM_GravarProduto(benchmark::State& state) {
  TCadProdutosManutForm1* f = Formulario();
  int n = 0;
  for (auto _ : state) {
    f->Edit3->SetText("PRODUTO ALTERADO " + std::to_string(++n));
    CadProdutosManutCrud::GravarProduto();
  }
  delete f;
}
BENCHMARK(BM_GravarProduto)->Unit(benchmark::kMillisecond)->Iterations(50);

// The list's reload that ends a storing (1,000 products in the group).
void BM_ReabreLista(benchmark::State& state) {
  Dados();
  ListaProdutosAtiva = {"G0", "CÓDIGO DO PRODUTO"};
  for (auto _ : state) AbreListaProdutos();
}
BENCHMARK(BM_ReabreLista)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CarregarProduto(benchmark::State& state) {
  TCadProdutosManutForm1* f = Formulario();
  for (auto _ : state) CadProdutosManutCrud::CarregarProduto();
  delete f;
}
BENCHMARK(BM_CarregarProduto)->Unit(benchmark::kMillisecond)->Iterations(100);

// One key release in the code box of the any-group search: a fragment that
// matches 10 products and a first key that matches a tenth of the registry.
void BM_LocalizarPorTecla(benchmark::State& state) {
  Dados();
  OrigemChamada = "CPLG";
  auto f = std::make_unique<TLocalizarProdutosForm1>(nullptr);
  const std::string texto = state.range(0) == 0 ? "P09999" : "9";
  f->Edit1->SetText(texto);
  for (auto _ : state) {
    f->Busca(f->Edit1, "CodProduto");
    benchmark::DoNotOptimize(MD->ZQuery3->RecordCount());
  }
  state.counters["linhas"] = MD->ZQuery3->RecordCount();
  MD->ZQuery3->Close();
}
BENCHMARK(BM_LocalizarPorTecla)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// The exports visit the groups of CadGrupos: ten groups of 1,000 products
// (G0 to G9) are registered for them.
void DezGrupos() {
  Dados();
  Executa("DELETE FROM CadGrupos WHERE CodGrupo <> 'G0'");
  for (int g = 1; g < 10; ++g)
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G" + std::to_string(g) + "', 'GRUPO')");
}

// The product file of ten groups of 1,000 products each (10,000 lines).
void BM_ArquivoImportacao(benchmark::State& state) {
  DezGrupos();
  size_t linhas = 0;
  for (auto _ : state) {
    linhas = 0;
    for (int g = 0; g < 10; ++g) linhas += LinhasArquivoImportacao("G" + std::to_string(g)).size() - 1;
  }
  state.counters["produtos"] = static_cast<double>(linhas);
}
BENCHMARK(BM_ArquivoImportacao)->Unit(benchmark::kMillisecond)->Iterations(1);

// The inventory list of the ten groups: only the products with stock (9,800
// of the 10,000).
void BM_ListaBalanco(benchmark::State& state) {
  DezGrupos();
  size_t linhas = 0;
  for (auto _ : state) linhas = LinhasListaBalanco(Date{2026, 3, 1}).size() - 1;
  state.counters["produtos"] = static_cast<double>(linhas);
}
BENCHMARK(BM_ListaBalanco)->Unit(benchmark::kMillisecond)->Iterations(1);

// N import lines (the argument) of group IMP, the rows an earlier run left
// of it removed first: group, product, fiscal and complement rows per line.
std::vector<std::vector<std::string>> LinhasNovas(const benchmark::State& state) {
  Dados();
  for (const char* t : {"CadProdutos", "CadProdutosFiscal", "CadProdutosComp", "CadGrupos"})
    Executa(std::string("DELETE FROM ") + t + " WHERE CodGrupo = 'IMP'");
  std::vector<std::vector<std::string>> linhas;
  for (int64_t i = 0; i < state.range(0); ++i) {
    std::vector<std::string> l(41);
    l[0] = "IMP";
    l[1] = "IMPORTADOS";
    l[2] = "I" + std::to_string(i);
    l[3] = "PRODUTO IMPORTADO " + std::to_string(i);
    l[7] = "1.234,5000";
    l[11] = "10,50";
    l[12] = "060";
    l[25] = "5";
    linhas.push_back(std::move(l));
  }
  return linhas;
}

// The import of N lines into a new group.
void BM_Importacao(benchmark::State& state) {
  const auto linhas = LinhasNovas(state);
  int feitos = 0;
  for (auto _ : state) feitos = ImportaProdutos(linhas, {});
  state.counters["linhas"] = feitos;
}
BENCHMARK(BM_Importacao)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same N lines imported again: every row is there and is updated.
void BM_Reimportacao(benchmark::State& state) {
  const auto linhas = LinhasNovas(state);
  ImportaProdutos(linhas, {});
  int feitos = 0;
  for (auto _ : state) feitos = ImportaProdutos(linhas, {});
  state.counters["linhas"] = feitos;
}
BENCHMARK(BM_Reimportacao)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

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
