/*
 * Measures how long a batch of national-layout notes takes to become PDF bytes, reporting
 * milliseconds per batch and notes per second; the notes are built before the timed loop, so their
 * cost stays out of the figure.
 */
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "nfse/testing/nfse_fixture.h"
#include "platform/report/sinks.h"
#include "prints/nfse/fisc_nfsex_danfse_class.h"

namespace {

using namespace quinvo;

// 100 national-standard DANFSe laid out and written as PDF bytes.
void BM_DANFSeNacionalToPdf(benchmark::State& state) {
  // Qt keeps references to argc and argv, so both must outlive app, as statics do.
  static int argc = 1;
  static char name[] = "quinvo_prints_nfse_bench";
  static char* argv[] = {name, nullptr};
  // Must precede the QGuiApplication constructor, which picks the platform plugin; the final 0
  // keeps a value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(argc, argv);
  nfse::TFiscNFSeX componente;
  componente.Configuracoes().Geral().Provedor = nfse::proPadraoNacional;
  prints::TFiscNFSeXDANFSeRL danfse;
  danfse.SetFiscNFSe(&componente);
  for (int64_t i = 0; i < state.range(0); ++i) {
    nfse::TNFSe& n = componente.NotasFiscais().New().NFSe();
    nfse::testing::NotaNacionalBasica(n, std::to_string(100 + i), "Consultoria em sistemas");
    n.Numero = std::to_string(100 + i);
    n.Link = "https://www.nfse.gov.br/ConsultaPublica/?tpc=1&chave=" + n.Numero;
  }
  for (auto _ : state)
    for (int i = 0; i < componente.NotasFiscais().Count(); ++i)
      benchmark::DoNotOptimize(report::PdfBytes(prints::GerarDANFSeNacional(danfse, componente.NotasFiscais().Items(i).NFSe())));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DANFSeNacionalToPdf)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
