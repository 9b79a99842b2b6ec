// The register's listing rules over a month of 10,000 sales (the aim of a
// whole listing is 2 s; the database reads come on top of this).
#include <benchmark/benchmark.h>

#include "invoicing/register/listing_rules.h"

namespace quinvo::invoicing::registro {
namespace {

void BM_ClassificaMesDeVendas(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<VendaListada> vendas(static_cast<std::size_t>(n));
  const char* situacoes[] = {"NF", "NFPD", "NFD", "C", "NFC"};
  for (int i = 0; i < n; ++i) {
    VendaListada& v = vendas[static_cast<std::size_t>(i)];
    v.NumeroVenda = i + 1;
    v.NumeroNFe = i + 1;
    v.Situacao = situacoes[i % 5];
    v.TotalGeral = 100 + i;
    v.TotalICMS = 10;
    v.BaseCalcICMS = 100;
  }
  ContextoListagem c;
  c.regime = "3";
  c.exibir_tot_todas_nfs = "Não";
  c.ate = {2024, 3, 31};
  DetalhesVenda d;
  d.cfop = "5.102";
  d.parcelas = {{"S", Date{2024, 4, 10}, 50, 50}, {"N", Date{2024, 5, 10}, 0, 50}};
  for (auto _ : state) {
    TotaisNFSaida t;
    EstadoListagem e;
    int linhas = 0;
    for (const VendaListada& v : vendas) linhas += ClassificaVenda(c, v, d, e, t).linha ? 1 : 0;
    benchmark::DoNotOptimize(linhas);
  }
}
BENCHMARK(BM_ClassificaMesDeVendas)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::invoicing::registro
