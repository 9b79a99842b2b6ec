// The month recomputation over 5,000 entries (aim: 1 s) and the consolidated
// report over 10,000 (aim: 2 s).
#include <benchmark/benchmark.h>

#include "core/tabledata/testing/test_database.h"
#include "finance/ledger/account_reports.h"
#include "finance/ledger/data/account_report_data.h"
#include "finance/ledger/data/ledger_store.h"
#include "registries/common/sql_rows.h"

namespace quinvo::finance {
namespace {

// The first call opens the database and seeds all 15,000 rows; later calls return the same object,
// which is deliberately left allocated until the process ends. Both benchmarks call this before
// their timing loop, so seeding stays out of the measured time.
tabledata::BancoTeste& Banco() {
  static auto* banco = [] {
    auto* b = new tabledata::BancoTeste({"ContaCorrente", "Saldo"});
    db::Connection& conn = b->Conexao();
    registries::sql::Transaction tr(conn);
    // One prepared statement is rebound for each row, and one transaction spans the whole loop, so
    // the rows are committed together rather than one by one.
    auto st = conn.Prepare(
        "INSERT INTO ContaCorrente (NumBanco, CodBanco, CodEmpresa, DataLanc, DataVencto, NumDocumento, Descricao, "
        "Debito, Credito, Pago) VALUES (?, '001', 1, ?, ?, ?, ?, ?, ?, 'N')");
    for (int i = 0; i < 15000; ++i) {
      // 5,000 entries in March on bank 5; 10,000 more in April on bank 6.
      const bool marco = i < 5000;
      // Days run from 1 to 28, so the date is valid in either month. For i = 30, the day is 1 + 2
      // = 3.
      const Date d{2025, marco ? 3 : 4, 1 + i % 28};
      st->Bind(0, marco ? 5 : 6);
      st->Bind(1, d);
      st->Bind(2, d);
      st->Bind(3, std::to_string(i));
      st->Bind(4, "LANCAMENTO " + std::to_string(i));
      // Odd rows carry a debit of 12.34 and even rows a credit of 56.78, so exactly one side is
      // nonzero.
      st->Bind(5, i % 2 ? 12.34 : 0.0);
      st->Bind(6, i % 2 ? 0.0 : 56.78);
      st->Execute();
    }
    tr.Commit();
    return b;
  }();
  return *banco;
}

void BM_RecomputeMonthOf5000(benchmark::State& state) {
  db::Connection& conn = Banco().Conexao();
  for (auto _ : state) {
    const Recalculo r = CarregarLancamentosConta(conn, 1, {5, "001", "BANCO"}, {3, 2025}, 2);
    // The expected count is the number of March rows seeded on bank 5, so change both together.
    if (r.lancamentos != 5000) state.SkipWithError("wrong month");
  }
}
BENCHMARK(BM_RecomputeMonthOf5000)->Unit(benchmark::kMillisecond);

void BM_ConsolidatedReportOf10000(benchmark::State& state) {
  db::Connection& conn = Banco().Conexao();
  OpcoesRelConta o;
  o.empresa = "EMPRESA";
  o.ordem = 2;
  for (auto _ : state) {
    SelecaoConta s;
    s.empresa = 1;
    s.num_banco = 6;
    s.de = {2025, 4, 1};
    s.ate = {2025, 4, 30};
    BlocoBanco tudo;
    // The query runs inside the loop, so the time covers selecting the rows as well as building
    // the report and its text.
    tudo.linhas = SelecionaLancamentos(conn, s);
    report::TRDprint rd;
    GerarRelatConsolidado(rd, o, tudo);
    benchmark::DoNotOptimize(rd.TextoPlano());
  }
}
BENCHMARK(BM_ConsolidatedReportOf10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::finance
