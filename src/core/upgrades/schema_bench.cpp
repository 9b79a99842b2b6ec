// Creating the whole schema on a new embedded database, and the full
// upgrade on a database that is already current.
#include <benchmark/benchmark.h>

#include "core/schema/create_tables.h"
#include "core/schema/upgrade.h"
#include "core/upgrades/upgrade_steps.h"
#include "platform/db/testing/fb_test_db.h"

namespace {

using namespace quinvo;

void NewDatabase(db::FbConnection& c, const db::testing::TempFolder& folder, const char* name) {
  c.Database = (folder.Path() / name).string();
  c.Properties.SetValue("isc_dpb_force_write", "0");
  c.CreateDatabase();
}

void BM_CriaTabelasBancoNovo(benchmark::State& state) {
  db::testing::TempFolder folder("quinvo-bench");
  int n = 0;
  for (auto _ : state) {
    db::FbConnection c;
    NewDatabase(c, folder, ("novo" + std::to_string(n++) + ".fdb").c_str());
    schema::OpcoesCriacao op;
    op.tabelas_pedido_web = true;
    schema::CriaTabelas(c, op);
    state.PauseTiming();
    c.DropDatabase();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CriaTabelasBancoNovo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AtualizacaoBancoAtual(benchmark::State& state) {
  db::testing::TempFolder folder("quinvo-bench");
  db::FbConnection c;
  NewDatabase(c, folder, "atual.fdb");
  schema::CriaTabelas(c);
  upgrades::RegistraEtapasAtualizacao();
  schema::OpcoesAtualizacao op;
  op.contexto.conexao = &c;
  op.pasta_xml = (folder.Path() / "XMLNFe").string() + "/";
  schema::AtualizaBancoDados(op);  // the one-time work of a database made by the creation step alone
  for (auto _ : state) schema::AtualizaBancoDados(op);
}
BENCHMARK(BM_AtualizacaoBancoAtual)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
