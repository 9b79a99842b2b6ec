// The fuel report of 10,000 fills (aim: 300 ms) and the edition's tables on
// an empty database (aim: 2 s).
#include <benchmark/benchmark.h>

#include "editions/obrelta/consumption_report.h"
#include "platform/db/testing/fb_test_db.h"
#include "system_tools/main_timers.h"

namespace quinvo::editions::obrelta {
namespace {

// Times two costs with Google Benchmark: printing a fuel report of ten thousand rows through
// ImprimeConsumo, and making the edition's tables in a new database. The first builds its rows
// once, before the timed loop, and renews just the print object in each pass. The second needs a
// new database in each pass, so it makes one with the clock stopped and times the work from the
// two queries on.
void BM_FuelReportOfTenThousandFills(benchmark::State& state) {
  RelatorioConsumo r{.tipo = Consumo::Combustiveis, .de = "01/01/2026", .ate = "31/12/2026", .km_menor = 1000,
                     .km_maior = 101000};
  // Readings go up by 10 from 1000, so the last is 1000 + 10 * 9999 = 100990, inside the range
  // given above. Days run from 1 to 28, which exist in every month; rows 0, 7, 14 and so on are
  // "OUTROS".
  for (int i = 0; i < 10000; ++i)
    r.linhas.push_back({.funcionario = "MOTORISTA", .data = Date{2026, 1 + i % 12, 1 + i % 28}, .placa = "ABC1D23",
                        .km = 1000.0 + 10 * i, .volume = 2, .tipo = i % 7 ? "DIESEL" : "OUTROS", .valor = 50});
  for (auto _ : state) {
    report::TRDprint rd;
    rd.Saida = [](const report::TRDprint&) {};
    ImprimeConsumo(rd, r);
    benchmark::DoNotOptimize(rd.PaginaAtual());
  }
}
BENCHMARK(BM_FuelReportOfTenThousandFills)->Unit(benchmark::kMillisecond);

void BM_EditionTablesOnAnEmptyDatabase(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    db::testing::FbTestDatabase db;
    state.ResumeTiming();
    // Declared after the database, so both queries are destroyed before the connection they point
    // to.
    db::Query geral, edicao;
    geral.SetConnection(&db.Connection());
    edicao.SetConnection(&db.Connection());
    benchmark::DoNotOptimize(system_tools::CriaTabelasObreltaQueFaltam(
        db.Connection(), geral,
        {"LancRefeicoes", "LancCombustiveis", "LancTelefones", "LancManutVeic", "LancDespesas", "CadVeiculos"}));
    benchmark::DoNotOptimize(system_tools::CriaTabelasContratosObrelta(db.Connection(), edicao, geral));
  }
}
// Fixes the passes at three; the library would otherwise repeat until enough timed work had added
// up, and the paused set-up does not count towards that.
BENCHMARK(BM_EditionTablesOnAnEmptyDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace quinvo::editions::obrelta
