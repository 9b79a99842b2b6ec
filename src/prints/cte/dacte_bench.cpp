/*
 * Measures how long the portrait DACTE takes from a filled CT-e to PDF bytes. The CT-e are filled
 * and their XML generated before the timed loop, so only form construction, layout and PDF writing
 * count.
 */
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "cte/testing/cte_fixture.h"
#include "platform/report/sinks.h"
#include "prints/cte/dacte_forms.h"

namespace {

using namespace quinvo;

// 100 portrait DACTE laid out and written as PDF bytes, one document each.
void BM_DACTeToPdf(benchmark::State& state) {
  // Static because QGuiApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "quinvo_prints_cte_bench";
  static char* argv[] = {name, nullptr};
  // Must come before the application object, which picks its platform then; the 0 respects a value
  // already set.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(argc, argv);
  cte::TFiscCTe componente;
  prints::TFiscCTeDACTeRL dacte;
  dacte.SetFiscCTE(&componente);
  for (int64_t i = 0; i < state.range(0); ++i) {
    cte::Conhecimento& k = componente.Conhecimentos().Add();
    cte::test::FillCTe(k.CTe());
    k.CTe().ide.nCT = static_cast<int>(1000 + i);
    k.GerarXML();
  }
  for (auto _ : state)
    for (int i = 0; i < componente.Conhecimentos().Count(); ++i) {
      prints::TfrmDACTeRLRetrato form(dacte, componente.Conhecimentos().Items(i).CTe());
      benchmark::DoNotOptimize(report::PdfBytes(form.Gerar()));
    }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DACTeToPdf)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
