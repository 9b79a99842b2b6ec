// Storing an order of 500 lines, a receipt of 500 lines with stock, and the
// merge of 20,000 lines of the ordered-products list.
#include <benchmark/benchmark.h>

#include "core/data/testing/md_test_database.h"
#include "purchases/orders/data/order_store.h"
#include "purchases/orders/data/receipt.h"
#include "purchases/orders/data/supplier_lists.h"

namespace quinvo::purchases {
namespace {

// The database is created on the first call and never deleted, so the benchmarks that call this
// share one instance; they call it before they use MD.
md_testing::BancoTemporario* Banco() {
  static auto* b = new md_testing::BancoTemporario;
  return b;
}

// Product codes run from "1" to n in group FER, the same keys the receipt benchmark registers.
// Recalcula comes after quantity, unit value and IPI rate are set, because the line's totals
// depend on them.
std::vector<LinhaPedido> Linhas(int n) {
  std::vector<LinhaPedido> out;
  for (int i = 0; i < n; ++i) {
    LinhaPedido l;
    l.CodEmpresa = 1;
    l.CodFornecedor = 7;
    l.CodGrupo = "FER";
    l.CodProduto = std::to_string(i + 1);
    l.Descricao = "PRODUTO " + l.CodProduto;
    l.Quantidade = 10;
    l.ValorUnit = 2;
    l.AliquotaIPI = 10;
    Recalcula(l);
    out.push_back(l);
  }
  return out;
}

void StoreOf500Lines(benchmark::State& st) {
  Banco();
  GravacaoPedido g;
  g.empresa = 1;
  g.cod_fornecedor = 7;
  g.fornecedor = "FORNECEDOR";
  g.hoje = Date{2026, 3, 1};
  g.linhas = Linhas(500);
  g.detalhes.Tipo = 'P';
  // The order is built once above, so only the store itself is timed.
  for (auto _ : st) benchmark::DoNotOptimize(GravarPedidoCompra(*MD->ZConnection1, g).numero);
}
BENCHMARK(StoreOf500Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReceiptOf500LinesWithStock(benchmark::State& st) {
  Banco();
  db::Connection& c = *MD->ZConnection1;
  // Clearing first lets the function run again on the shared database without adding the products
  // twice, and stock starts at 0.
  md_testing::Executa("DELETE FROM CadProdutosComp");
  md_testing::Executa("DELETE FROM CadProdutos WHERE CodGrupo = 'FER'");
  for (int i = 1; i <= 500; ++i) {
    md_testing::Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('FER', '" +
                        std::to_string(i) + "', 0)");
    md_testing::Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('FER', '" +
                        std::to_string(i) + "', 'S')");
  }
  for (auto _ : st) {
    // Each pass receives an order of its own; storing it and reading its lines back stay outside
    // the timing.
    st.PauseTiming();
    GravacaoPedido g;
    g.empresa = 1;
    g.cod_fornecedor = 7;
    g.hoje = Date{2026, 3, 1};
    g.linhas = Linhas(500);
    g.detalhes.Tipo = 'P';
    const int n = GravarPedidoCompra(c, g).numero;
    EntradaResgate e;
    e.empresa = 1;
    e.numero = n;
    e.hoje = Date{2026, 3, 2};
    e.entrada_estoque = true;
    e.linhas = LocalizarPedidoResgate(c, 1, n)->linhas;
    // 4 of the 10 ordered, so each line is received only in part.
    for (LinhaResgate& l : e.linhas) l.QtdeRecebida = 4;
    st.ResumeTiming();
    benchmark::DoNotOptimize(ResgatarPedido(c, e).recebeu);
  }
}
BENCHMARK(ReceiptOf500LinesWithStock)->Unit(benchmark::kMillisecond)->Iterations(2);

void ProductListOf20000Lines(benchmark::State& st) {
  std::vector<LinhaListaProdFornec> entrada;
  for (int i = 0; i < 20000; ++i) {
    LinhaListaProdFornec l;
    l.NumPedido = i / 40;
    l.CodGrupo = "FER";
    l.CodProduto = std::to_string(i % 500);
    l.ValorUnit = (i % 3) + 1;
    l.QtdeRequerida = 1;
    entrada.push_back(l);
  }
  for (auto _ : st) {
    // List and index start empty together on each pass, otherwise later passes would merge into
    // earlier results.
    std::vector<LinhaListaProdFornec> linhas;
    IndiceLista indice;
    for (const auto& l : entrada) AcumulaLinha(linhas, indice, l);
    benchmark::DoNotOptimize(linhas.size());
  }
}
BENCHMARK(ProductListOf20000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::purchases

