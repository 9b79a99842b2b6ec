// 100 CT-e written and signed (the aim: under one second on one core).
#include <benchmark/benchmark.h>

#include "cte/testing/cte_fixture.h"
#include "cte/xml/cte_writer.h"

namespace quinvo::cte {
namespace {

void BM_CTeEscritosEAssinados(benchmark::State& state) {
  auto ssl = test::Empresa();
  TCTe modelo;
  test::FillCTe(modelo);
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      TCTe c = modelo;
      c.ide.nCT = 1000 + i;
      TCTeXmlWriter w(c);
      w.GerarXml();
      std::string assinado = ssl->Assinar(w.Xml(), "CTe", "infCte");
      benchmark::DoNotOptimize(assinado);
    }
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CTeEscritosEAssinados)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::cte
