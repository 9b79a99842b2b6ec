// The reversal of a cancelled sale of 200 items (each taking stock, half of
// them with an extra product) on the embedded database, in one transaction.
// Each round posts the sale again (not timed) and reverses it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/tabledata/testing/test_database.h"
#include "invoicing/operations/nfe/data/sale_reversal.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "registries/common/sql_rows.h"

namespace {

using namespace quinvo;
using namespace quinvo::invoicing::operations;
using registries::sql::Run;

// The products are stored once and shared by the rounds, while each round posts a sale of its own,
// because a reversed sale cannot serve for a second measurement. The temporary folder is declared
// before the database, so it is destroyed after it.
void BM_EstornoVenda200Itens(benchmark::State& state) {
  db::testing::TempFolder pasta("quinvo-reversal-bench");
  paths::SetRoot(pasta.Path());
  tabledata::BancoTeste banco({"Vendas", "VendasItens", "CtrlPedidos", "ComissaoVend", "ContaCorrente",
                               "ContaCorrenteDoc", "CadProdutos", "CadProdutosComp", "CadProdutosBaixaExtra",
                               "MovEstoque", "MovEstoqueItens", "CtrlFaturamento", "CadClientesInfCom",
                               "NumeroPedOSVendasDisp"});
  db::Connection& c = banco.Conexao();
  for (int i = 1; i <= 200; ++i) {
    const std::string p = "P" + std::to_string(i);
    Run(c, "INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('1', ?, 100)", {p});
    Run(c, "INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('1', ?, 'S')", {p});
    // The 100 even-numbered products all name P1 as their extra, two units each, so the extra
    // stock of a reversal falls on one product row.
    if (i % 2 == 0)
      Run(c, "INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
             "VALUES ('1', ?, '1', 'P1', 2)",
          {p});
  }
  Run(c, "INSERT INTO CadClientesInfCom (CodCliente, ValorMaiorAcum) VALUES (10, 0)");
  // Gives each round its own invoice and order number: 1000 and 1 first, then 1001 and 2.
  int rodada = 0;
  for (auto _ : state) {
    // Keeps the posting inserts out of the measured time; the clock runs again just before the
    // reversal.
    state.PauseTiming();
    auto r = registries::sql::First(c,
                                    "INSERT INTO Vendas (CodEmpresa, NumeroNFe, NumeroCli, TotalGeral, Situacao, "
                                    "NumeroPedOS) VALUES (1, ?, 10, 2000, 'NF', ?) RETURNING NumeroVenda",
                                    {1000 + rodada, 1 + rodada});
    // The sale number comes from the database through RETURNING; the items and the reversal refer
    // to it.
    const int venda = registries::sql::Int((*r)[0]);
    for (int i = 1; i <= 200; ++i)
      Run(c, "INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, "
             "ValorUnitItem, ValorTotalItem) VALUES (?, ?, '1', ?, 'ITEM', 1, 10, 10)",
          {venda, i, "P" + std::to_string(i)});
    // Three account entries named after the invoice: 1000A, 1000B and 1000C in the first round.
    for (char l = 'A'; l <= 'C'; ++l)
      Run(c, "INSERT INTO ContaCorrente (CodEmpresa, NumDocumento, Credito) VALUES (1, ?, 100)",
          {std::to_string(1000 + rodada) + l});
    EstornoVenda e;
    e.cod_empresa = 1;
    e.numero_venda = venda;
    e.numero_nfe = std::to_string(1000 + rodada);
    // A fixed date, so that the run does not depend on the day it is made.
    e.hoje = Date{2026, 3, 12};
    ++rodada;
    state.ResumeTiming();
    benchmark::DoNotOptimize(EstornaVendaCancelada(c, e));
  }
  paths::ResetRoot();
}
// The count is fixed because the database grows with each round; five rounds post 5 x 200 = 1000
// items, whatever the machine's speed.
BENCHMARK(BM_EstornoVenda200Itens)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
