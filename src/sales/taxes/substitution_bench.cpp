/*
 * Times CalcularST in its default ordinary mode on synthetic rows and items held in memory. The
 * inputs are built once, outside the timed loop, and each iteration works on fresh copies because
 * the run writes its results into both vectors. The copying and the prompter's construction
 * therefore count in the measured time.
 */
#include <benchmark/benchmark.h>

#include "sales/taxes/substitution.h"

namespace quinvo::sales {
namespace {

// A sale of 500 ST items over 50 NCMs, the size the calculation page must
// handle in well under 200 ms.
void BM_CalcularST500Itens(benchmark::State& state) {
  std::vector<LinhaST> linhas_base;
  std::vector<ItemST> itens_base;
  for (int n = 0; n < 50; ++n) {
    LinhaST l;
    l.NCM = "8471" + std::to_string(1000 + n);
    l.AliquotaICMSVenda = 12;
    l.AliquotaICMSOrigem = 18;
    l.IVA = "40";
    linhas_base.push_back(l);
  }
  for (int i = 0; i < 500; ++i) {
    ItemST it;
    it.NumeroLanc = i + 1;
    it.NCM = linhas_base[i % 50].NCM;
    it.CodSitTrib = "010";
    it.ValorTotalItem = DecimalNumber::FromDouble(123.45 + i);
    it.ValorIPIVenda = DecimalNumber::FromDouble(6.17);
    it.AliquotaFCP = 2;
    // Item i feeds row i % 50, so row 0 sums items 0, 50, ... 450.
    linhas_base[i % 50].TotalProdutos += it.ValorTotalItem;
    itens_base.push_back(it);
  }
  OpcoesST o;
  o.FretePorItem = DecimalNumber::FromDouble(0.35);
  for (auto _ : state) {
    auto linhas = linhas_base;
    auto itens = itens_base;
    ScriptedPrompter prompter;
    benchmark::DoNotOptimize(CalcularST(linhas, itens, o, prompter));
  }
}
BENCHMARK(BM_CalcularST500Itens)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::sales
