// The client page's search among 50,000 clients: by code, by a part of the
// name, and restricted to the user's seller.
#include <benchmark/benchmark.h>

#include "core/tabledata/testing/test_database.h"
#include "platform/db/query.h"
#include "registries/common/sql_rows.h"
#include "sales/entry/data/client_search.h"

namespace quinvo::sales::entry {
namespace {

tabledata::BancoTeste& Banco() {
  static auto* banco = [] {
    auto* b = new tabledata::BancoTeste({"CadClientes", "CadClientesVendedores", "CadVendedores"});
    db::Connection& conn = b->Conexao();
    registries::sql::Transaction tr(conn);
    auto st = conn.Prepare("INSERT INTO CadClientes (CodCliente, Nome, Fantasia, UF_NF) VALUES (?, ?, ?, 'SP')");
    for (int i = 1; i <= 50000; ++i) {
      st->Bind(0, i);
      st->Bind(1, "CLIENTE " + std::to_string(i));
      st->Bind(2, "LOJA " + std::to_string(i));
      st->Execute();
    }
    auto v = conn.Prepare("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor) VALUES (?, ?)");
    for (int i = 1; i <= 50000; i += 2) {
      v->Bind(0, i);
      v->Bind(1, i % 10);
      v->Execute();
    }
    conn.ExecuteDirect("INSERT INTO CadVendedores (CodVendedor, Vendedor, IDPKPermissoes) VALUES (1, 'ANA', 50)");
    tr.Commit();
    return b;
  }();
  return *banco;
}

void Busca(benchmark::State& state, const std::string& texto, bool restrita) {
  db::Query q;
  q.SetConnection(&Banco().Conexao());
  for (auto _ : state) {
    BuscaClientesVenda(q, texto, restrita, 50);
    if (q.IsEmpty()) state.SkipWithError("nothing found");
    q.Close();
  }
}

void BM_ClientByCode(benchmark::State& state) { Busca(state, "43210", false); }
void BM_ClientByName(benchmark::State& state) { Busca(state, "CLIENTE 4321", false); }
void BM_ClientByNameRestricted(benchmark::State& state) { Busca(state, "CLIENTE 4321", true); }
BENCHMARK(BM_ClientByCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientByNameRestricted)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::sales::entry
