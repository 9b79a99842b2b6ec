// The general sold-products listing of 10,000 sales (three items each) laid
// out on the page grid, and its plain text; the ABC curve of 100,000 items.
#include <benchmark/benchmark.h>

#include "reports/sold_products.h"

namespace {

using namespace quinvo;
using namespace quinvo::reports;

std::vector<VendaVendida> Vendas(int n) {
  std::vector<VendaVendida> out;
  out.reserve(static_cast<size_t>(n));
  for (int v = 0; v < n; ++v) {
    VendaVendida s;
    s.NumeroVenda = v + 1;
    s.Nome = "CLIENTE " + std::to_string(v % 300);
    s.NumeroNFe = std::to_string(1000 + v);
    s.DataEmissao = {2024, 3, 1 + v % 28};
    for (int i = 0; i < 3; ++i) {
      ItemVendido it;
      it.CodGrupo = "G" + std::to_string(i);
      it.CodProduto = "PROD" + std::to_string((v * 7 + i) % 5000);
      it.Descricao = "PRODUTO DE TESTE NUMERO " + it.CodProduto;
      it.Quantidade = 1 + i;
      it.ValorUnitItem = 10.25 + i;
      it.ValorTotalItem = it.Quantidade * it.ValorUnitItem;
      s.itens.push_back(it);
    }
    out.push_back(std::move(s));
  }
  return out;
}

void BM_ListagemGeral10000Vendas(benchmark::State& state) {
  const std::vector<VendaVendida> vendas = Vendas(10000);
  CabecalhoVendidos c;
  c.empresa = "QUINVO LTDA | QUINVO";
  c.mes = 3;
  c.ano = 2024;
  for (auto _ : state) {
    report::TRDprint r;
    ListagemGeral(r, c, vendas, VisaoValores::Valores);
    benchmark::DoNotOptimize(r.PaginaAtual());
    if (state.range(0)) {
      const std::string texto = r.TextoPlano();
      benchmark::DoNotOptimize(texto.size());
    }
  }
}
// 0: the page grid laid out; 1: also its plain text (the TXT file).
BENCHMARK(BM_ListagemGeral10000Vendas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

#include "reports/abc_curve.h"

namespace {

// 10,000 sales of ten items each: 100,000 items ranked by product.
void BM_CurvaABC100000Itens(benchmark::State& state) {
  std::vector<quinvo::reports::VendaABC> vendas;
  for (int v = 0; v < 10000; ++v) {
    quinvo::reports::VendaABC s{std::to_string(v % 700), "CLIENTE", "NF", 1, 0, {}};
    for (int i = 0; i < 10; ++i) {
      const double total = 1 + (v * 13 + i * 7) % 500;
      s.itens.push_back({"G" + std::to_string(i), "P" + std::to_string((v * 31 + i) % 4000), "PRODUTO", 1, total, total});
      s.TotalGeral += total;
    }
    vendas.push_back(std::move(s));
  }
  for (auto _ : state) {
    const auto c = quinvo::reports::MontaCurvaABC(quinvo::reports::TipoCurva::Produtos, vendas);
    benchmark::DoNotOptimize(c.resultado.size());
  }
}
BENCHMARK(BM_CurvaABC100000Itens)->Unit(benchmark::kMillisecond);

}  // namespace
