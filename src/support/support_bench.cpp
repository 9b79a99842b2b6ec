// Loading a 20,000-line IBPT file and a 1,000-record ClassTrib file into an
// embedded database, and backing up a 200 MB database.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include <filesystem>
#include <fstream>

#include "core/tabledata/testing/test_database.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "support/backup_job.h"
#include "support/tax_tables.h"

namespace {

namespace fs = std::filesystem;
using namespace quinvo;

fs::path Pasta() {
  static db::testing::TempFolder pasta{"quinvo-support-bench"};
  return pasta.Path();
}

void BM_CarregaIBPT(benchmark::State& state) {
  tabledata::BancoTeste banco(std::initializer_list<std::string_view>{"TabelaIBPT", "VersaoTabelaIBPT"});
  fs::path arquivo = Pasta() / "ibpt.csv";
  {
    std::ofstream f(arquivo);
    for (int i = 0; i < 20000; ++i)
      f << (10000000 + i) << ";SP;;0;" << (i % 30) << ".45;" << (i % 20) << ".1;18;0\n";
  }
  for (auto _ : state)
    if (!support::CarregaArquivoIBPT(arquivo, "24.1.A")) state.SkipWithError("load failed");
}
BENCHMARK(BM_CarregaIBPT)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CarregaClassTrib(benchmark::State& state) {
  tabledata::BancoTeste banco(std::initializer_list<std::string_view>{"TabelaClassTrib", "VersaoTabelaClassTrib"});
  fs::path arquivo = Pasta() / "classtrib.csv";
  {
    std::ofstream f(arquivo);
    for (int i = 0; i < 1000; ++i) {
      f << "000|Tributação integral|" << (100000 + i) << "|Nome da classificação|\"Descrição longa\ncom quebra\"|"
        << "LC 214/2025|art. 1|Regulamento CBS|Regulamento IBS|Padrão|0|0";
      for (int k = 13; k <= 21; ++k) f << "|1";
      f << "|01/01/2026|31/12/2032|15/10/2025";
      for (int k = 25; k <= 41; ++k) f << "|1";
      f << "|I\n";
    }
  }
  for (auto _ : state)
    if (!support::CarregaArquivoClassTrib(arquivo, "1.0.0", "classtrib.csv")) state.SkipWithError("load failed");
}
BENCHMARK(BM_CarregaClassTrib)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Backup200MB(benchmark::State& state) {
  db::testing::FbTestDatabase banco;
  auto& c = banco.Connection();
  c.ExecuteDirect("create table Dados (Id integer, Texto varchar(30000))");
  c.StartTransaction();
  std::string texto;
  for (int i = 0; i < 30000; ++i) texto += static_cast<char>('A' + (i * 7919 % 26));
  for (int i = 0; fs::file_size(banco.DatabasePath()) < (200u << 20) && i < 20000; ++i) {
    c.ExecuteDirect("insert into Dados values (" + std::to_string(i) + ", '" + texto + "')");
    if (i % 500 == 499) {
      c.Commit();
      c.StartTransaction();
    }
  }
  c.Commit();
  state.counters["MB"] = static_cast<double>(fs::file_size(banco.DatabasePath())) / (1 << 20);
  support::TrabalhoBackup t;
  t.banco = banco.DatabasePath();
  t.conexao.database = banco.DatabasePath();
  t.razao_social = "ABC Comercio Ltda";
  t.data = "20/12/2026";
  t.pasta_backup = Pasta() / "Backup";
  t.pasta_xml = Pasta() / "XMLNFe";
  for (auto _ : state) {
    auto r = support::ExecutaBackup(t);
    if (!r.ok) state.SkipWithError(r.erro.c_str());
  }
}
BENCHMARK(BM_Backup200MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The test database brings the data modules, whose datasets are widgets'
// owners: the application exists before the first of them.
int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
