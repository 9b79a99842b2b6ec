/*
 * Times a single Limpeza call against sales rows that the benchmark creates itself. The schema is
 * built once from a chosen part of the table model, then the rows are inserted and committed with
 * the timer paused. Only the criteria, the scratch datasets and the purge itself fall inside the
 * measured time.
 */
#include <benchmark/benchmark.h>

#include "core/schema/create_tables.h"
#include "platform/base/text.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/db/query.h"
#include "system_tools/purge.h"

namespace quinvo::system_tools {
namespace {

// 5,000 vouchers of one month, each with an item, a billing row and an
// observation, purged by the period pass (embedded database).
void BM_PurgeSalesByPeriod(benchmark::State& state) {
  db::testing::FbTestDatabase db;
  schema::TableList model;
  // The VENDAS prefix takes in VendasItens and VendasObs along with Vendas, while the other sales
  // tables are matched by whole name.
  for (const schema::TableDef& t : schema::AllTables())
    if (text::UpperAscii(t.name).rfind("VENDAS", 0) == 0 || SameText(t.name, "CtrlFaturamento") ||
        SameText(t.name, "ContaCorrente") || SameText(t.name, "ContaCorrenteDoc") ||
        SameText(t.name, "ContaCorrenteDocFut") || SameText(t.name, "ContaCorrenteFut") ||
        SameText(t.name, "NFEntradas") || SameText(t.name, "NFEntradasItens") ||
        SameText(t.name, "NFEntradasICMS") || text::UpperAscii(t.name).rfind("PEDCOMPRA", 0) == 0)
      model.push_back(t);
  schema::OpcoesCriacao op;
  op.tabelas = &model;
  schema::CriaTabelas(db.Connection(), op);
  db::Connection& c = db.Connection();
  for (auto _ : state) {
    state.PauseTiming();
    c.StartTransaction();
    auto sale = c.Prepare(
        "insert into Vendas (NumeroVenda, CodEmpresa, DataEmissao, Situacao) values (?, 1, '2020-03-10', 'VL')");
    auto item = c.Prepare("insert into VendasItens (NumeroVenda) values (?)");
    auto bill = c.Prepare("insert into CtrlFaturamento (NumeroVenda) values (?)");
    auto obs = c.Prepare("insert into VendasObs (NumeroVenda) values (?)");
    // Binding the same i to all four statements ties each sale to its own detail rows, 20,000 rows
    // in one transaction.
    for (int i = 1; i <= 5000; ++i)
      for (auto* st : {sale.get(), item.get(), bill.get(), obs.get()}) {
        st->Bind(0, i);
        st->Execute();
      }
    c.Commit();
    state.ResumeTiming();
    CriteriosLimpeza crit;
    // The range encloses the inserted issue date, 10 March 2020.
    crit.data_de = "01/03/2020";
    crit.data_ate = "31/03/2020";
    db::Query q1, q2, q3, cc;
    db::Table doc, doc_fut, fut;
    Limpeza(c, {q1, q2, q3, cc, doc, doc_fut, fut}, 1, crit, {});
  }
}
BENCHMARK(BM_PurgeSalesByPeriod)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace quinvo::system_tools
