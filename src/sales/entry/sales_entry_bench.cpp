// The client page's search among 50,000 clients: by code, by a part of the
// name, and restricted to the user's seller.
#include <benchmark/benchmark.h>

#include "core/tabledata/testing/test_database.h"
#include "platform/db/query.h"
#include "registries/common/sql_rows.h"
#include "sales/entry/data/client_search.h"
#include "sales/entry/data/product_launch.h"

namespace quinvo::sales::entry {
namespace {

tabledata::BancoTeste& Banco() {
  static auto* banco = [] {
    auto* b = new tabledata::BancoTeste({"CadClientes", "CadClientesVendedores", "CadVendedores", "CadProdutos"});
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

// The product picker's list of one group of 20,000 products: loading it in
// code order, finding a code by its first characters, and the description
// search inside the group.

// The same database (one per process) with the products.
tabledata::BancoTeste& BancoProdutos() {
  static auto* banco = [] {
    auto* b = &Banco();
    db::Connection& conn = b->Conexao();
    registries::sql::Transaction tr(conn);
    auto st = conn.Prepare(
        "INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, Descricao, Unidade, QtdeAtual, ValorBrutoUnit, "
        "PrecoAtacado, PrecoVarejo) VALUES (?, ?, ?, ?, 'UN', 10, 1.5, 2.5, 3.5)");
    for (int i = 1; i <= 22000; ++i) {
      st->Bind(0, i);
      st->Bind(1, i <= 20000 ? "01" : "02");
      st->Bind(2, "P" + std::to_string(100000 + i));
      st->Bind(3, (i % 7 == 0 ? "PARAFUSO " : "PRODUTO ") + std::to_string(i));
      st->Execute();
    }
    tr.Commit();
    return b;
  }();
  return *banco;
}

// Opened as the picker opens its list (rows fetched on demand), or with
// every row read at Open (`todas`), as every list did before.
void Grupo(db::Query& q, const char* sql, const std::string& descricao = {}, bool todas = false) {
  q.Close();
  q.SQL.Clear();
  q.SQL.Add(sql);
  q.SQL.Add("Order By CodProduto");
  q.ParamByName("Par0")->SetAsString("01");
  if (!descricao.empty()) q.ParamByName("Par1")->SetAsString("%%" + descricao + "%%");
  if (todas) q.Open();
  else AbreListaPicker(q);
}

void BM_ProductGroupList(benchmark::State& state) {
  db::Query q;
  q.SetConnection(&BancoProdutos().Conexao());
  for (auto _ : state) {
    Grupo(q, "SELECT * FROM CadProdutos WHERE (CodGrupo) = :Par0");
    if (q.RecordCount() != 20000) state.SkipWithError("wrong group size");
  }
}
void BM_ProductGroupCodePrefix(benchmark::State& state) {
  db::Query q;
  q.SetConnection(&BancoProdutos().Conexao());
  Grupo(q, "SELECT * FROM CadProdutos WHERE (CodGrupo) = :Par0");
  for (auto _ : state) {
    q.First();
    if (!q.Locate("CodProduto", db::Value("P1199"), {.partial_key = true})) state.SkipWithError("not found");
  }
}
void BM_ProductGroupDescription(benchmark::State& state) {
  db::Query q;
  q.SetConnection(&BancoProdutos().Conexao());
  for (auto _ : state) {
    Grupo(q, "SELECT * FROM cadprodutos WHERE codgrupo = :Par0 and descricao Like :Par1", "PARAFUSO");
    if (q.IsEmpty()) state.SkipWithError("nothing found");
  }
}
// The same group with only the columns the picker's grid shows, to tell
// what the other columns of the shared query cost.
void BM_ProductGroupListGridColumns(benchmark::State& state) {
  db::Query q;
  q.SetConnection(&BancoProdutos().Conexao());
  for (auto _ : state) {
    Grupo(q, "SELECT IdProduto, CodGrupo, CodProduto, Descricao, Unidade, QtdeAtual, ValorBrutoUnit, PrecoAtacado, "
             "PrecoVarejo FROM CadProdutos WHERE (CodGrupo) = :Par0");
    if (q.RecordCount() != 20000) state.SkipWithError("wrong group size");
  }
}
// The bare fetch of the group through one prepared statement, without the
// dataset: what the engine and the driver take.
void BM_ProductGroupFetchOnly(benchmark::State& state) {
  db::Connection& c = BancoProdutos().Conexao();
  auto st = c.Prepare("SELECT * FROM CadProdutos WHERE (CodGrupo) = ? Order By CodProduto");
  for (auto _ : state) {
    st->Bind(0, db::Value("01"));
    st->Execute();
    std::vector<db::Value> row;
    int n = 0;
    while (st->Fetch(row)) ++n;
    if (n != 20000) state.SkipWithError("wrong group size");
  }
}
// What the picker shows first: the group opened and the rows of its first
// screen read as the grid paints them; beside it the same with every row
// read at Open.
void PrimeiraTela(benchmark::State& state, bool todas) {
  db::Query q;
  q.SetConnection(&BancoProdutos().Conexao());
  constexpr int kLinhasTela = 20;
  for (auto _ : state) {
    Grupo(q, "SELECT * FROM CadProdutos WHERE (CodGrupo) = :Par0", {}, todas);
    size_t texto = 0;
    for (int r = 0; r < kLinhasTela; ++r)
      for (int c = 0; c < q.FieldCount(); ++c) texto += q.ValueAt(r, c).ToText().size();
    benchmark::DoNotOptimize(texto);
    if (q.ValueAt(kLinhasTela - 1, 0).IsNull()) state.SkipWithError("first screen not filled");
  }
}
void BM_ProductGroupFirstScreen(benchmark::State& state) { PrimeiraTela(state, false); }
void BM_ProductGroupFirstScreenAllRows(benchmark::State& state) { PrimeiraTela(state, true); }
BENCHMARK(BM_ProductGroupList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductGroupListGridColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductGroupFetchOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductGroupFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductGroupFirstScreenAllRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductGroupCodePrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductGroupDescription)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::sales::entry
