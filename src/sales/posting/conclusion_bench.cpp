// Concluding an authorised NF-e of 200 lines (each taking stock and carrying
// an IBS/CBS row) on the embedded database: recalculation, storing in one
// transaction and the emptying of the work tables. And 40 NF-e postings by
// four stations (processes) at once on the loopback server.
#include <benchmark/benchmark.h>

#include "core/company/company_settings.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/os/paths.h"
#include "sales/common/customization.h"
#include "sales/posting/data/conclusion.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/data/vendas_comum.h"
#include "sales/posting/tests/posting_worker.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

using namespace quinvo;
using namespace quinvo::vendas;

// The databases, the settings and the 200 work lines are built once, outside the timed loop, and
// shared by its passes. Each pass refills the work tables with the clock stopped, because
// concluding a sale empties them, then times building the context and ConcluirVendaCom. The main
// database is not cleared between passes, so later ones store their sale beside the earlier ones.
void BM_ConcluirNFe200Itens(benchmark::State& state) {
  // Declared before the databases so that it is destroyed after them.
  db::testing::TempFolder pasta("quinvo-posting-bench");
  paths::SetRoot(pasta.Path());
  std::filesystem::create_directories(pasta.Path() / "TMP");
  TMD_SQLite local;
  tabledata::BancoTeste banco({"Vendas", "VendasHistorico", "VendasChaveProtNFe", "VendasXMLNFe", "VendasCodFiscalOP",
                               "VendasDadosAdicionais", "VendasTransp", "VendasFatura", "VendasFaturaFormaPagto",
                               "VendasNFAntecPagto", "VendasItens", "VendasItensComp", "VendasItensUnidTrib",
                               "VendasItensInfAdProd", "VendasItensImport", "VendasItensSTRetAntCompra",
                               "VendasItensIndEscRelev", "VendasItensIS", "VendasItensIBSCBS", "VendasItensCompraGov",
                               "VendasItensCredPresOper", "VendasItensCredPresIBS", "VendasItensCredPresCBS",
                               "VendasItensTransfCred", "VendasItensCredPresIBSZFM", "MovEstoque", "MovEstoqueItens",
                               "NumeroNF", "CtrlFaturamento", "ContaCorrente", "CadClientesInfCom", "NatOperacao",
                               "CadProdutos", "CadProdutosComp", "CadTransportadora", "TabOpSistema", "ComissaoVend",
                               "CadClientesVendedores", "CadVendedores", "CadClientesVale", "NumeroPedOSVendas",
                               "NumeroPedOSVendasDisp", "CadProdutosFiscal", "CadEmpresas", "Customizacao"});
  banco.Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES ('VENDA', '5.102', 'SDE')");
  // The company and the sales settings stored and loaded as the posting tests do.
  quinvo::vendas::testing::GravaEmpresaPostagem(banco.Conexao());
  quinvo::vendas::testing::CarregaGlobaisPostagem();
  std::vector<ItemVendaTMP> itens;
  for (int n = 1; n <= 200; ++n) {
    ItemVendaTMP i;
    i.NumeroLanc = n;
    i.CodGrupo = "01";
    i.CodProduto = "P" + std::to_string(n);
    i.Descricao = "Produto " + i.CodProduto;
    i.Unidade = "UN";
    i.CodSitTrib = "000";
    i.CFOP = "5.102";
    i.Quantidade = 3;
    i.ValorUnitItem = 10.5;
    i.AliquotaICMSVenda = 18;
    i.AliquotaIPIVenda = 5;
    i.BaixarEstoque = "S";
    itens.push_back(i);
  }
  TelaVenda tela;
  tela.Cliente.LancamentoNotaFiscal = true;
  tela.Itens.GerarNotaFiscal = true;
  tela.EmissaoNFe = {true, "1-NFE NORMAL", "35260112345678000195550010000012341000012345", "135", false};
  tela.CalculoNFe.existe = true;
  tela.Vencimentos.existe = true;
  tela.Vencimentos.DataEmissao = "05/03/2026";
  // The two instalments add up to 6.300,00, the goods value of the lines without IPI: 200 lines x
  // 3 units x 10.50.
  tela.Vencimentos.Parcelas = {{"1A", "05/04/2026", "3.150,00", ""}, {"1B", "05/05/2026", "3.150,00", ""}};
  tela.Vencimentos.Faturamento = TipoFaturamento::Boleto;
  // Incremented before use, so the five passes post documents 1001 to 1005 and none repeats a
  // number already stored.
  int numero = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    GravarItensTMP(*local.FDConnection1, itens);
    // Each row repeats the NumeroLanc, group and product of its work line: n = 7 gives 7, '01',
    // 'P7', the same as the seventh entry of itens.
    for (int n = 1; n <= 200; ++n)
      sql::Executa(*local.FDConnection1,
                   "INSERT INTO VendasItensIBSCBS (NumeroLanc, CodGrupo, CodProduto, gCBS_pCBS) VALUES (?, '01', ?, 0.9)",
                   {n, "P" + std::to_string(n)});
    // VendaAtual is a global that outlives the pass. It is cleared first, since clearing it after
    // the next two assignments would wipe the status and the number.
    VendaAtual = {};
    VendaAtual.StatusRetornoNFe = 100;
    VendaAtual.NumeroDocumentoVenda = std::to_string(++numero);
    state.ResumeTiming();
    // The context is rebuilt inside the timed part, so the copy of tela counts in the result. The
    // key is changed in that copy only, and the template stays as it was for the next pass.
    ContextoVenda ctx;
    ctx.principal = &banco.Conexao();
    ctx.local = local.FDConnection1;
    ctx.tela = tela;
    // Each NF-e carries its own number in its key.
    ctx.tela.EmissaoNFe.ChaveAcesso = quinvo::vendas::testing::ChaveComNumero(numero);
    ctx.cliente = {10, "CLIENTE", "", "SP", "", "", ""};
    ctx.CodEmpresa = CodEmpresaAtual;
    ctx.TextoEmpresa = TextoEmpresa;
    ctx.TextoCustomizacao = TextoCustomizacao;
    ctx.hoje = quinvo::vendas::testing::kDiaPostagem;
    ctx.gravar_tributos_rt = true;
    AcoesConclusao a;
    // Captures ctx by reference, so it must run while this pass's ctx is alive, and it sees the
    // key and client set above.
    a.recalcular = [&] {
      RecalcularValoresItemNaBase(*ctx.local, OpcoesDaVenda(ctx.tela, ctx.cliente, VendaAtual), VendaAtual);
    };
    ConcluirVendaCom(ctx, VendaAtual, a);
  }
  paths::ResetRoot();
}
BENCHMARK(BM_ConcluirNFe200Itens)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// ---- stations posting at once on the loopback server

namespace {

// The worker process of BM_Postagens40Concorrentes (this program run again).
void BM_TrabalhadorPostagem(benchmark::State& state) {
  // An ordinary run of the program registers this benchmark too, and there it must skip instead of
  // posting.
  if (!quinvo::vendas::testing::EhTrabalhador()) {
    state.SkipWithError("the worker process of BM_Postagens40Concorrentes");
    return;
  }
  const int codigo = quinvo::vendas::testing::ExecutaTrabalhador();
  // _Exit does not flush stdio, and stdout is a pipe here, so without this the OK and ERRO lines
  // still buffered would never reach the parent. Leaving this way also keeps the benchmark report
  // from being printed.
  std::fflush(stdout);
  std::_Exit(codigo);
}
BENCHMARK(BM_TrabalhadorPostagem)->Iterations(1);

// 40 NF-e postings by 4 stations at once (10 each), every one of them to
// succeed: from the start of the stations to the last sale stored.
void BM_Postagens40Concorrentes(benchmark::State& state) {
  if (!db::testing::ServerFromEnv()) {
    state.SkipWithError("no Firebird server (QUINVO_TEST_FB_HOST unset)");
    return;
  }
  constexpr int kEstacoes = 4, kPorEstacao = 10;
  // Resolved here and not in the command, because inside the shell started by popen /proc/self
  // would be the shell itself.
  const std::string programa = std::filesystem::read_symlink("/proc/self/exe").string();
  for (auto _ : state) {
    state.PauseTiming();
    db::testing::TempFolder pasta("quinvo-posting-bench40");
    // Held by pointer so that it can be destroyed below with the clock stopped; each pass starts
    // on a new database.
    auto banco = std::make_unique<tabledata::BancoTeste>(quinvo::vendas::testing::kTabelasPostagem, db::testing::FbMode::Server);
    quinvo::vendas::testing::PreparaBancoPostagem(banco->Conexao());
    state.ResumeTiming();
    std::vector<FILE*> estacoes;
    // popen returns without waiting, so the stations overlap. A child receives the environment as
    // it stands when it is started, so the variables must be set before its popen, and changing
    // them for the next station does not touch those already running.
    for (int e = 0; e < kEstacoes; ++e) {
      ::setenv("QUINVO_POSTING_WORKER", "1", 1);
      ::setenv("QUINVO_POSTING_DB", banco->Banco().DatabasePath().c_str(), 1);
      ::setenv("QUINVO_POSTING_LOCAL", (pasta.Path() / ("estacao" + std::to_string(e) + ".db")).c_str(), 1);
      ::setenv("QUINVO_POSTING_KIND", "nfe", 1);
      ::setenv("QUINVO_POSTING_COUNT", std::to_string(kPorEstacao).c_str(), 1);
      ::setenv("QUINVO_POSTING_CLIENT", std::to_string(10 + e).c_str(), 1);
      const std::string comando = "'" + programa + "' --benchmark_filter=BM_TrabalhadorPostagem 2>/dev/null";
      estacoes.push_back(::popen(comando.c_str(), "r"));
    }
    ::unsetenv("QUINVO_POSTING_WORKER");
    int ok = 0;
    std::string erros;
    // Reading until end of file waits for each station in turn, so the loop ends only after the
    // slowest one. A station that failed to start adds nothing to ok and so shows up as missing
    // postings.
    for (FILE* f : estacoes) {
      if (!f) continue;
      char linha[4096];
      while (std::fgets(linha, sizeof linha, f)) {
        if (std::strncmp(linha, "OK ", 3) == 0) ++ok;
        if (std::strncmp(linha, "ERRO ", 5) == 0) erros += linha;
      }
      ::pclose(f);
    }
    state.PauseTiming();
    banco.reset();
    state.ResumeTiming();
    // With 38 OK lines out of 40 the pass reports 2 failed postings, followed by the ERRO lines
    // collected.
    if (ok != kEstacoes * kPorEstacao) {
      state.SkipWithError(("postings failed: " + std::to_string(kEstacoes * kPorEstacao - ok) + "\n" + erros).c_str());
      break;
    }
  }
}
// Real time is used because the work happens in other processes, whose CPU time this one's does
// not include.
BENCHMARK(BM_Postagens40Concorrentes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
