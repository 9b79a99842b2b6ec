#pragma once
// A second station for the posting tests and the benchmark: the test
// program runs itself again as a worker process (QUINVO_POSTING_WORKER=1)
// that attaches to a database of the loopback server, keeps its own work
// file, and concludes sales one after the other as the wizard would. Each
// sale previews its document number from the counter well before it is
// posted (the other station takes numbers meanwhile); every second NF-e has
// its XML built first, which takes its number then. A line per sale goes to
// stdout: "OK <NumeroVenda> <number>" or "ERRO <message> (após <ms> ms)".
//
// Environment of a worker: QUINVO_POSTING_DB (database path on the server),
// QUINVO_POSTING_LOCAL (work file), QUINVO_POSTING_KIND ("nfe" or "recibo"),
// QUINVO_POSTING_COUNT, QUINVO_POSTING_CLIENT, QUINVO_POSTING_LOCK_WAIT (seconds of the lock wait, as the connection
// setting gives them; the setting's default when unset), and the server
// settings of the tests (QUINVO_TEST_FB_*).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "platform/db/testing/fb_test_db.h"
#include "sales/common/customization.h"
#include "sales/common/testing/customization_row.h"
#include "sales/common/work_item.h"
#include "sales/posting/data/conclusion.h"
#include "sales/posting/data/document_counters.h"
#include "sales/posting/data/sale_storing.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/data/vendas_comum.h"

namespace quinvo::vendas::testing {

// Tables a posting of these workers touches.
inline const std::initializer_list<std::string_view> kTabelasPostagem = {
    "Vendas", "VendasHistorico", "VendasChaveProtNFe", "VendasXMLNFe", "VendasCodFiscalOP", "VendasDadosAdicionais",
    "VendasTransp", "VendasFatura", "VendasFaturaFormaPagto", "VendasNFAntecPagto", "VendasItens", "VendasItensComp",
    "VendasItensUnidTrib", "VendasItensInfAdProd", "VendasItensImport", "VendasItensSTRetAntCompra",
    "VendasItensIndEscRelev", "VendasItensIS", "VendasItensIBSCBS", "VendasItensCompraGov", "VendasItensCredPresOper",
    "VendasItensCredPresIBS", "VendasItensCredPresCBS", "VendasItensTransfCred", "VendasItensCredPresIBSZFM",
    "VendasItensServRec", "VendasNFSe", "MovEstoque", "MovEstoqueItens", "NumeroNF", "CtrlFaturamento",
    "ContaCorrente", "CadClientesInfCom", "NatOperacao", "CadProdutos", "CadProdutosComp", "CadTransportadora",
    "TabOpSistema", "ComissaoVend", "CadClientesVendedores", "CadVendedores", "CadClientesVale", "NumeroPedOSVendas",
    "NumeroPedOSVendasDisp", "CadProdutosFiscal", "CadEmpresas", "Customizacao"};

// The company and the sales settings of the postings, stored as their
// registries store them: company 1, the default one, in SP, with PIS at
// 0,65 % and COFINS at 3 % in the normal regime; boletos fall due on the
// installment's date.
inline void GravaEmpresaPostagem(db::Connection& c) {
  sql::Executa(c, "INSERT INTO CadEmpresas (CodEmpresa, Padrao, UF, AliquotaPIS, AliquotaCofins, RegimeTributario) "
                  "VALUES (1, 'S', 'SP', 0.65, 3, '3 - REGIME NORMAL')");
  sql::Executa(c, "INSERT INTO Customizacao (VenctoBoletos) VALUES ('Data do Vencimento')");
}

// The rows every posting needs, written once by the test.
inline void PreparaBancoPostagem(db::Connection& c) {
  sql::Executa(c, "INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES ('VENDA', '5.102', 'SDE')");
  GravaEmpresaPostagem(c);
  sql::Executa(c, "INSERT INTO NumeroNF (CodEmpresa, NumeroNF, NumeroRec) VALUES (1, 1000, 500)");
}

// The day the postings run on.
inline const Date kDiaPostagem{2026, 3, 5};

// The company and the sales settings loaded from the database (MD and MD_Tb
// on it) as the start-up loads them.
inline void CarregaGlobaisPostagem() {
  CarregaDadosEmpresa("Padrao", kDiaPostagem);
  AdotaEmpresaCarregada();
  CarregaCustomizacaoGravada(kDiaPostagem);
}

inline std::vector<ItemVendaTMP> ItensPostagem() {
  std::vector<ItemVendaTMP> itens;
  for (int n = 1; n <= 3; ++n) {
    ItemVendaTMP i;
    i.NumeroLanc = n;
    i.CodGrupo = "01";
    i.CodProduto = "P" + std::to_string(n);
    i.Descricao = "Produto " + i.CodProduto;
    i.Unidade = "UN";
    i.CodSitTrib = "000";
    i.CFOP = "5.102";
    i.Quantidade = 2;
    i.ValorUnitItem = 10.25;
    i.AliquotaICMSVenda = 18;
    itens.push_back(i);
  }
  return itens;
}

// A key of 44 digits that carries `numero` as its nNF.
inline std::string ChaveComNumero(int numero) {
  char nnf[16];
  std::snprintf(nnf, sizeof nnf, "%09d", numero);
  return std::string("3526011234567800019555001") + nnf + "1" + "00001234" + "5";
}

inline TelaVenda TelaPostagem(bool recibo) {
  TelaVenda t;
  t.Cliente.Movimento = "SAÍDA";
  if (recibo) {
    t.Cliente.LancamentoRecibo = true;
    t.Recibo = {true, "150,00", "Serviço"};
    return t;
  }
  t.Cliente.LancamentoNotaFiscal = true;
  t.Itens.GerarNotaFiscal = true;
  t.EmissaoNFe = {true, "1-NFE NORMAL", "", "135260000012345", false};
  t.CalculoNFe.existe = true;
  t.Vencimentos.existe = true;
  t.Vencimentos.DataEmissao = "05/03/2026";  // the page shows the day it opened
  t.Vencimentos.Parcelas = {{"1A", "05/04/2026", "61,50", ""}};
  t.Vencimentos.Faturamento = TipoFaturamento::Boleto;
  return t;
}

inline std::string EnvOr(const char* name, const char* fallback = "") {
  const char* v = std::getenv(name);
  return v ? v : fallback;
}

inline bool EhTrabalhador() { return EnvOr("QUINVO_POSTING_WORKER") == "1"; }

// The worker's whole run; returns the process's exit code.
inline int ExecutaTrabalhador() {
  const auto servidor = db::testing::ServerFromEnv();
  if (!servidor) {
    std::printf("ERRO sem servidor\n");
    return 2;
  }
  const bool recibo = EnvOr("QUINVO_POSTING_KIND") == "recibo";
  const int quantas = std::atoi(EnvOr("QUINVO_POSTING_COUNT", "1").c_str());
  const int cliente = std::atoi(EnvOr("QUINVO_POSTING_CLIENT", "10").c_str());
  auto md = std::make_unique<TMD>(nullptr, false);
  md->ZConnection1->HostName = servidor->host;
  md->ZConnection1->Port = servidor->port;
  md->ZConnection1->User = servidor->user;
  md->ZConnection1->Password = servidor->password;
  md->ZConnection1->Database = EnvOr("QUINVO_POSTING_DB");
  if (const std::string espera = EnvOr("QUINVO_POSTING_LOCK_WAIT"); !espera.empty())
    md->ZConnection1->LockTimeout = std::atoi(espera.c_str());
  md->ZConnection1->Connect();
  auto tb = std::make_unique<TMD_Tb>();
  auto tb_cad = std::make_unique<TMD_Tb_Cad>();
  auto tb_vend = std::make_unique<TMD_Tb_Vend>();
  CarregaGlobaisPostagem();
  auto local = std::make_unique<TMD_SQLite>(nullptr, EnvOr("QUINVO_POSTING_LOCAL"));
  db::Connection& principal = *md->ZConnection1;
  db::Connection& trabalho = *local->FDConnection1;
  const TelaVenda base = TelaPostagem(recibo);
  const ClienteVenda comprador{cliente, "CLIENTE " + std::to_string(cliente), "", "SP", "", "", ""};
  for (int n = 0; n < quantas; ++n) {
    VendaAtual = {};
    // The wizard's preview, read when the sale starts.
    const auto contador = sql::Primeira(principal, recibo ? "SELECT NumeroRec FROM NumeroNF WHERE CodEmpresa = 1"
                                                          : "SELECT NumeroNF FROM NumeroNF WHERE CodEmpresa = 1");
    VendaAtual.NumeroDocumentoVenda = std::to_string((*contador)[0].ToInt64() + 1);
    TelaVenda tela = base;
    const auto inicio = std::chrono::steady_clock::now();
    try {
      if (!recibo) {
        sql::Executa(trabalho, "DELETE FROM VendasItensTMP");
        GravarItensTMP(trabalho, ItensPostagem());
        VendaAtual.StatusRetornoNFe = 100;
        VendaAtual.TotalGeralVenda = 61.5;
        if (n % 2 == 0) {
          // The XML built: the number is taken now and the key carries it.
          const NumeroReservado r = ReservarNumeroNFe(principal, 1, VendaAtual.NumeroDocumentoVenda, 0,
                                                      DescricaoVenda(comprador, &VendaAtual));
          VendaAtual.NumeroNFeReservado = r.numero;
          VendaAtual.NumeroDocumentoVenda = std::to_string(r.numero);
          tela.EmissaoNFe.ChaveAcesso = ChaveComNumero(r.numero);
        }
      }
      // The user takes a moment between the preview and CONCLUIR.
      std::this_thread::sleep_for(std::chrono::milliseconds(5 + (n * 7) % 20));
      ContextoVenda ctx;
      ctx.principal = &principal;
      ctx.local = &trabalho;
      ctx.tela = tela;
      ctx.cliente = comprador;
      ctx.CodEmpresa = 1;
      ctx.TextoEmpresa = TextoEmpresa;
      ctx.TextoCustomizacao = TextoCustomizacao;
      ctx.hoje = {2026, 3, 5};
      ctx.agora = {10, 30, 0, 0};
      AcoesConclusao a;
      a.recalcular = [&] {
        RecalcularValoresItemNaBase(trabalho, OpcoesDaVenda(ctx.tela, ctx.cliente, VendaAtual), VendaAtual);
      };
      ConcluirVendaCom(ctx, VendaAtual, a);
      std::printf("OK %d %s\n", quinvo::NumeroVendaAtual, VendaAtual.NumeroDocumentoVenda.c_str());
    } catch (const std::exception& e) {
      std::string m = e.what();
      for (char& ch : m)
        if (ch == '\r' || ch == '\n') ch = ' ';
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
      std::printf("ERRO %s (após %lld ms)\n", m.c_str(), static_cast<long long>(ms.count()));
    }
    std::fflush(stdout);
  }
  local.reset();
  tb_vend.reset();
  tb_cad.reset();
  tb.reset();
  md.reset();
  return 0;
}

}  // namespace quinvo::vendas::testing
