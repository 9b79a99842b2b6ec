#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

#include "platform/report/sinks.h"
#include "platform/report/text_grid.h"

namespace quinvo::report {
namespace {

// A 20-page text report of 50 lines by 117 columns, as the main-menu lists
// print, written to PDF bytes.
void BM_TextReportToPdf(benchmark::State& state) {
  TRDprint r;
  r.Saida = [](const TRDprint&) {};
  r.TamanhoQteLinhas = 50;
  r.TamanhoQteColunas = 117;
  r.FonteTamanhoPadrao = TTamanhoFonte::S12cpp;
  r.Abrir();
  for (int page = 0; page < 20; ++page) {
    if (page > 0) r.Novapagina();
    r.Imp(1, 1, "Empresa: Empresa de Teste Ltda | Teste");
    r.Imp(2, 1, "Relatório de Notas Fiscais Canceladas do período de: 01/01/2026 até 31/01/2026");
    r.LinhaH(3, 1, 117);
    for (int line = 6; line <= 50; ++line) {
      r.Imp(line, 1, std::to_string(page * 45 + line));
      r.Imp(line, 15, "|");
      r.Imp(line, 16, "15/01/2026");
      r.ImpVal(line, 117, "###,###,##0.00", 1234.5 * line);
    }
  }
  r.Fechar();
  for (auto _ : state) {
    std::string pdf = PdfBytes(r.Documento());
    benchmark::DoNotOptimize(pdf);
  }
}
BENCHMARK(BM_TextReportToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::report

// Fonts and the PDF writer need a GUI application.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
