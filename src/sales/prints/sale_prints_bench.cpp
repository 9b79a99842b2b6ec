// A 200-item order laid out and written as PDF in each full layout, and the
// per-client summary of a quotes list over 10,000 documents.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

#include "platform/report/sinks.h"
#include "sales/prints/order_layouts.h"
#include "sales/prints/status_lists.h"

namespace {

using namespace quinvo;
using namespace quinvo::sales::prints;

// `f` counts from 0 and the settings from 1: f[22] is setting 23, and f[47] and f[48] are the bar
// and letter colours, settings 48 and 49. The other settings stay empty.
EntradaPedido Pedido200() {
  EntradaPedido e;
  e.TextoEmpresa = "1|QUINVO LTDA|QUINVO|12.345.678/0001-90|123";
  std::vector<std::string> f(54);
  f[22] = "1";
  f[47] = "clYellow";
  f[48] = "clBlack";
  for (size_t i = 0; i < f.size(); ++i) e.TextoCustomizacao += (i ? "|" : "") + f[i];
  e.pedido = true;
  e.NumeroVendaAtual = 1;
  e.cliente.Nome = "CLIENTE";
  for (int i = 0; i < 200; ++i) {
    ItemPedido it;
    it.CodProduto = "P" + std::to_string(i);
    it.Descricao = "PRODUTO DE TESTE NUMERO " + std::to_string(i);
    it.Unidade = "UN";
    it.Quantidade = i + 1;
    it.ValorUnitItem = 2.5;
    it.ValorTotalItem = 2.5 * (i + 1);
    e.itens.push_back(it);
  }
  return e;
}

// The order is built before the timed loop; filling, laying out and PDF writing are all measured
// in each pass. The page count is reported beside the time, so a change in layout can be told from
// a change in speed.
void BM_Pedido200ItensPDF(benchmark::State& state) {
  const RotinaPedido r = static_cast<RotinaPedido>(state.range(0));
  const EntradaPedido e = Pedido200();
  size_t paginas = 0;
  for (auto _ : state) {
    const report::Document d = MontaPedido(PreenchePedido(e, r));
    paginas = d.pages.size();
    benchmark::DoNotOptimize(report::PdfBytes(d));
  }
  state.counters["paginas"] = static_cast<double>(paginas);
}
// The layouts travel as integers and are cast back to RotinaPedido through state.range(0).
BENCHMARK(BM_Pedido200ItensPDF)
    ->Arg(static_cast<int>(RotinaPedido::Retrato))
    ->Arg(static_cast<int>(RotinaPedido::Paisagem))
    ->Arg(static_cast<int>(RotinaPedido::RetratoNovo))
    ->Arg(static_cast<int>(RotinaPedido::PaisagemNovo))
    ->Unit(benchmark::kMillisecond);

// 10,000 documents over i % 500 clients give 20 one-item documents per client, so the grouping by
// client has real work to do.
void BM_ResumoOrcamentos10000(benchmark::State& state) {
  std::vector<DocumentoPosicao> docs(10000);
  for (int i = 0; i < 10000; ++i) {
    docs[static_cast<size_t>(i)].NumeroVenda = i;
    docs[static_cast<size_t>(i)].NumeroCli = i % 500;
    docs[static_cast<size_t>(i)].Nome = "CLIENTE " + std::to_string(i % 500);
    docs[static_cast<size_t>(i)].itens = {ItemPosicao{"G", "P", "X", Date{2025, 5, 1}, 1, "1", 10}};
  }
  for (auto _ : state) {
    const ResumoPosicao r = MontaResumo(TipoPosicao::Orcamentos, docs, 1, VisaoValores::Valores,
                                        [](int) { return std::optional<double>(1.0); });
    benchmark::DoNotOptimize(r.aberto);
  }
}
BENCHMARK(BM_ResumoOrcamentos10000)->Unit(benchmark::kMillisecond);

}  // namespace

// Fonts and the PDF writer need a GUI application.
int main(int argc, char** argv) {
  // Must come before QGuiApplication, which picks its platform when constructed. The 0 keeps a
  // value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
