/*
 * Gives the posting's database tests a complete sale to conclude, with an embedded main database,
 * a local work file and the program's global state all set up afresh for each test. A test fills a
 * screen with TelaNFe or by hand, turns it into a context, binds the actions to that context and
 * runs the conclusion. It then reads the result through a second attachment, which sees committed
 * data alone. The sale in progress, the company text and the settings text are globals, so they
 * are cleared again afterwards. Settings have to be changed before the context is built, because
 * the context takes its copies then.
 */
#pragma once
// CONCLUIR end to end on an embedded database and the local work file: the
// fixture of the posting's database tests. Each case leaves its database and
// its inputs under test-output/posting/.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>

#include "core/company/company_settings.h"
#include "core/forms/overlay.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/testing/test_output.h"
#include "platform/db/generator.h"
#include "platform/os/paths.h"
#include "sales/common/customization.h"
#include "sales/common/work_item.h"
#include "sales/posting/data/conclusion.h"
#include "sales/posting/data/item_removal.h"
#include "sales/posting/data/item_reuse.h"
#include "sales/posting/data/launched_line.h"
#include "core/company/company_logos.h"
#include "sales/posting/data/seller_clients.h"
#include "sales/posting/ipi_situation.h"
#include "sales/posting/data/number_checks.h"
#include "sales/posting/data/nfse_pending.h"
#include "sales/posting/data/edition_steps.h"
#include "sales/posting/data/number_menu.h"
#include "core/quelvix/md_qw.h"
#include "sales/posting/data/open_launches.h"
#include "sales/posting/data/tax_reform_rows.h"
#include "sales/posting/data/sale_storing.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/data/vendas_comum.h"
#include "sales/posting/forms/conclusion_dialogs.h"
#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/tabledata/table_modules.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/entry/forms/vendas_detalhes_os_ped_vale_form.h"
#include "sales/entry/forms/vendas_exist_form.h"
#include "sales/entry/forms/vendas_lista_prod_vend_form.h"
#include "sales/entry/forms/vendas_seleciona_cli_form.h"
#include "sales/entry/forms/vendas_vencimentos_form.h"
#include "sales/posting/installments.h"
#include "sales/posting/data/nfse_outputs.h"
#include "sales/posting/tests/posting_worker.h"
#include "sales/posting/tests/storing_failures.h"

namespace quinvo::vendas::testing {

// The tables created in the embedded database of each test. A storing step that starts to use
// another table needs it named here, or the tests that reach the step have nothing to write to.
inline const std::initializer_list<std::string_view> kTabelas = {
    "Vendas", "VendasHistorico", "VendasChaveProtNFe", "VendasXMLNFe", "VendasCodFiscalOP", "VendasDadosAdicionais",
    "VendasTransp", "VendasFatura", "VendasFaturaFormaPagto", "VendasNFAntecPagto", "VendasNFSe",
    "VendasItensServRec", "VendasComp", "VendasObs", "VendasItens", "VendasItensComp", "VendasItensUnidTrib",
    "VendasItensInfAdProd", "VendasItensImport", "VendasItensSTRetAntCompra", "VendasItensIndEscRelev",
    "VendasItensPreVendasVale", "VendasItensIS", "VendasItensIBSCBS", "VendasItensCompraGov",
    "VendasItensCredPresOper", "VendasItensCredPresIBS", "VendasItensCredPresCBS", "VendasItensTransfCred",
    "VendasItensCredPresIBSZFM", "MovEstoque", "MovEstoqueItens", "NumeroNF", "CadBancos", "CtrlFaturamento", "ContaCorrente",
    "CadClientesInfCom", "NatOperacao", "CadProdutos", "CadProdutosComp", "CadTransportadora", "CadFormaPagto", "TabOpSistema", "CadClientesVale", "NumeroPedOSVendas",
    "NumeroPedOSVendasDisp", "CadProdutosBaixaExtra", "ComissaoVend", "CadClientesVendedores",
    "CadVendedores", "CadProdutosFiscal", "CadEmpresas", "CadEmpresasNFSeNacional", "CadEmpresasCNAESecundario",
    "TabelaTIPI", "CadUnidades", "CadEmpresasCredSNCFOP", "CadEmpresasRegimeIBSCBSSN", "CadEmpresasLogo", "CadClientes", "CadClientesStatus", "CadClientesDtCad", "Permissoes", "PermissoesMod", "Customizacao",
};

// TelaNFe puts this key on the NF-e page, so a test can look for the stored key through the same
// constant.
inline constexpr const char* kChave = "35260112345678000195550010000012341000012345";

// The test framework makes a new object for each test, so the counters start at zero and the
// message lists empty. State in globals gets no such fresh start and is reset by hand in SetUp and
// TearDown.
class PostingDatabaseTest : public ::testing::Test {
 protected:
  // The root moves to the temporary folder, and TMP is made in it, before the local database
  // module is constructed, so paths resolved from then on fall inside that folder. The company is
  // written before the globals are loaded, and the two work lines go in last, when the local
  // connection exists.
  void SetUp() override {
    paths::SetRoot(pasta_.Path());
    std::filesystem::create_directories(pasta_.Path() / "TMP");
    local_ = std::make_unique<TMD_SQLite>();
    banco_ = std::make_unique<tabledata::BancoTeste>(kTabelas);
    GravaEmpresaPostagem(banco_->Conexao());
    CarregaGlobaisPostagem();
    VendaAtual = {};
    Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES ('VENDA DE MERCADORIA', "
            "'5.102', 'SDE')");
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('01', 'P1', 7)");
    Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('01', 'P1', 'S')");
    // Two lines: the first takes stock (its stock was taken when it was launched).
    GravarItensTMP(Local(), {Linha(1, "P1", 2, 2.125, "S"), Linha(2, "P2", 1, 2.135, "")});
    sql::Executa(Local(), "INSERT INTO VendasItensIBSCBS (NumeroLanc, CodGrupo, CodProduto, gCBS_pCBS, "
                          "gIBSUF_pIBSUF, gIBSMun_pIBSMun, IndEstornoCred) VALUES (1, '01', 'P1', 0.9, 0.1, 0.05, 'S')");
  }
  // Both databases are closed before the root is reset, while their paths still point to the
  // temporary folder. Clearing the globals keeps one test's sale and settings out of the next.
  void TearDown() override {
    banco_.reset();
    local_.reset();
    paths::ResetRoot();
    TextoEmpresa.clear();
    TextoCustomizacao.clear();
    VendaAtual = {};
  }

  // Makes a work line in which just the number, product, quantity, unit value and stock mark vary.
  // The line total stays unset, because the recalculation works it out. An "S" in the last
  // argument says that the launch already took the stock.
  static ItemVendaTMP Linha(int lanc, const char* produto, double qtde, double unit, const char* baixar) {
    ItemVendaTMP i;
    i.NumeroLanc = lanc;
    i.CodGrupo = "01";
    i.CodProduto = produto;
    i.Descricao = std::string("Produto ") + produto;
    i.Unidade = "UN";
    i.CodSitTrib = "000";
    i.CFOP = "5.102";
    i.NCM = "73181500";
    i.Quantidade = qtde;
    i.ValorUnitItem = unit;
    i.AliquotaICMSVenda = 18;
    i.BaixarEstoque = baixar;
    i.QtdeAtual = 5;
    return i;
  }

  db::Connection& Local() { return *local_->FDConnection1; }
  void Executa(const std::string& s) { banco_->Executa(s); }
  // Changes the sales settings' row ("Coluna = valor, ...") and loads them again.
  void Customiza(const std::string& atribuicoes) {
    GravaECarregaCustomizacao(banco_->Conexao(), atribuicoes, kDiaPostagem);
  }

  // Client 10 registered and current.
  void ClienteAtual10() {
    Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (10, 'JOSÉ DA SILVA LTDA')");
    // The client is inserted first so that opening the query finds it. The query is closed before
    // its text changes, since it may still be open on another client.
    db::Query& cliente = *MD->ZQyCadClientes;
    cliente.Close();
    cliente.SQL.SetText("select * from CadClientes where CodCliente = 10");
    cliente.Open();
  }
  // Client 10 is the current client and the wizard's launch type is an order.
  void ClienteDeUmPedido() {
    ClienteAtual10();
    TelaVenda tela;
    tela.Cliente.LancamentoPedido = true;
    // The screen is captured by value because the local variable ends with this method. The slot
    // is global and is not cleared by TearDown, so a test that calls this sets it back to null
    // itself.
    Slots().LerTelaVenda = [tela] { return tela; };
  }
  // Counted from a second attachment, as another station would see it.
  int64_t Conta(const std::string& tabela, const std::string& onde = "") {
    auto outra = banco_->Banco().Attach();
    // A count gives one row even for an empty table, so the result is used without testing for a
    // row.
    const auto l = sql::Primeira(*outra, "SELECT COUNT(*) FROM " + tabela + (onde.empty() ? "" : " WHERE " + onde));
    return (*l)[0].ToInt64();
  }
  // Answers the first column of the first row, or an empty value when no row is found. A check for
  // null therefore passes for a missing row too, and needs a row count beside it where that
  // matters.
  db::Value Valor(const std::string& sql) {
    auto outra = banco_->Banco().Attach();
    const auto l = sql::Primeira(*outra, sql);
    return l ? (*l)[0] : db::Value();
  }

  // Gathers the inputs of one conclusion. The two connections are borrowed from the fixture and
  // the settings texts are copied as they are now. The date and time are fixed at 5 March 2026,
  // 10:30, so the results don't depend on the day the test runs.
  ContextoVenda Contexto(const TelaVenda& tela) {
    ContextoVenda ctx;
    ctx.principal = &banco_->Conexao();
    ctx.local = &Local();
    ctx.tela = tela;
    ctx.cliente = {10, "JOSÉ DA SILVA LTDA", "", "SP", "1-CONTRIBUINTE DE ICMS", "QUALQUER DIA", "N"};
    ctx.CodEmpresa = 1;
    ctx.TextoEmpresa = TextoEmpresa;
    ctx.TextoCustomizacao = TextoCustomizacao;
    ctx.hoje = {2026, 3, 5};
    ctx.agora = {10, 30, 0, 0};
    ctx.gravar_tributos_rt = true;
    return ctx;
  }

  // The recalculation keeps a reference to the context, so the context must outlive the actions.
  // Assigning a new context to the same variable is fine: the actions then read the new screen.
  // The other actions just record messages or count calls.
  AcoesConclusao Acoes(ContextoVenda& ctx) {
    AcoesConclusao a;
    a.mensagem = [this](const std::string& t) { mensagens_.push_back(t); };
    a.aviso = [this](const std::string& t) { avisos_.push_back(t); };
    a.recalcular = [this, &ctx] {
      RecalcularValoresItemNaBase(Local(), OpcoesDaVenda(ctx.tela, ctx.cliente, VendaAtual), VendaAtual);
    };
    a.reiniciar_pagina_cliente = [this] { ++reinicios_cliente_; };
    a.reiniciar_assistente = [this] { ++reinicios_; };
    a.reiniciar_assistente_nfse = [this] { ++reinicios_nfse_; };
    return a;
  }

  // A conclusion expected to fail: the error's text (empty when it stored)
  // and how often the document's error window and the wizard's retry
  // buttons were called.
  struct FalhaConclusao {
    std::string mensagem;
    int janelas = 0, botoes = 0;
  };
  // The two extra callbacks write into the local result, which is sound because the actions end
  // with this method. A conclusion that stores after all marks the test as failed and returns an
  // empty text. An exception of another type passes through to the test.
  FalhaConclusao ConcluiComFalha(ContextoVenda& ctx) {
    FalhaConclusao f;
    AcoesConclusao a = Acoes(ctx);
    a.erro_gravar_documento = [&f] { ++f.janelas; };
    a.apos_falha_gravar = [&f] { ++f.botoes; };
    try {
      ConcluirVendaCom(ctx, VendaAtual, a);
      ADD_FAILURE() << "stored despite the failure";
    } catch (const Exception& e) {
      f.mensagem = e.what();
    }
    return f;
  }

  // An authorised invoice with two installments. Their amounts are not tied to the lines' total;
  // the second is written with a thousands point so that a test can check it arrives as 1000.69.
  static TelaVenda TelaNFe() {
    TelaVenda t;
    t.Cliente.Movimento = "SAÍDA";
    t.Cliente.LancamentoNotaFiscal = true;
    t.Itens.GerarNotaFiscal = true;
    t.EmissaoNFe = {true, "1-NFE NORMAL", kChave, "135260000012345", false};
    t.CalculoNFe.existe = true;
    t.CalculoNFe.ValorFrete = "0,00";
    t.Vencimentos.existe = true;
    t.Vencimentos.DataEmissao = "05/03/2026";
    t.Vencimentos.Parcelas = {{"1234A", "05/04/2026", "3,70", "DOMINGO"}, {"1234B", "05/05/2026", "1.000,69", "TERÇA"}};
    t.Vencimentos.Faturamento = TipoFaturamento::Boleto;
    t.Vencimentos.LancamentoLivre = true;
    return t;
  }

  // Must be called before the conclusion, and again before another one, since a successful
  // conclusion clears the return status. The tests use 100 for an authorised and 110 for a denied
  // invoice.
  void PreparaNFe(int status) {
    VendaAtual.StatusRetornoNFe = status;
    VendaAtual.NumeroDocumentoVenda = "1234";
    VendaAtual.TotalGeralVenda = 6.39;
  }

  // The database and the inputs of a case, for whoever looks afterwards.
  void GuardaCaso(const std::string& caso, const TelaVenda& t) {
    const std::filesystem::path pasta = test_output::Folder("posting");
    QJsonObject j;
    j["movimento"] = QString::fromStdString(t.Cliente.Movimento);
    j["notaFiscal"] = t.Itens.GerarNotaFiscal;
    j["pedido"] = t.Itens.GerarPedido;
    j["recibo"] = t.Cliente.LancamentoRecibo;
    j["finalidade"] = QString::fromStdString(t.EmissaoNFe.Finalidade);
    j["statusRetorno"] = VendaAtual.StatusRetornoNFe;
    QJsonArray parcelas;
    for (const ParcelaGrade& p : t.Vencimentos.Parcelas)
      parcelas.append(QJsonObject{{"numero", QString::fromStdString(p.Numero)},
                                  {"vencimento", QString::fromStdString(p.Vencimento)},
                                  {"valor", QString::fromStdString(p.Valor)}});
    j["parcelas"] = parcelas;
    QJsonArray itens;
    // The initial lines are written, not the work table, because a successful conclusion has
    // emptied the table by now. A test that launched other lines still gets these in its file.
    for (const ItemVendaTMP& i : itens_iniciais_)
      itens.append(QJsonObject{{"produto", QString::fromStdString(i.CodProduto)}, {"quantidade", i.Quantidade},
                               {"valorUnit", i.ValorUnitItem}, {"baixarEstoque", QString::fromStdString(i.BaixarEstoque)}});
    j["itens"] = itens;
    std::ofstream(pasta / (caso + ".json")) << QJsonDocument(j).toJson().toStdString();
    // The connection is closed while the database file is copied and opened again afterwards, so
    // the test can go on reading.
    banco_->Md().ZConnection1->Disconnect();
    banco_->Banco().CopyTo(pasta / (caso + ".fdb"));
    banco_->Md().ZConnection1->Connect();
  }

  // Declared before the two databases. Members are destroyed in reverse order, so the folder
  // outlives the files opened in it.
  db::testing::TempFolder pasta_{"quinvo-posting"};
  std::unique_ptr<TMD_SQLite> local_;
  std::unique_ptr<tabledata::BancoTeste> banco_;
  std::vector<std::string> mensagens_, avisos_;
  int reinicios_ = 0;
  int reinicios_cliente_ = 0;  // the client page's reset, before the work tables are emptied
  int reinicios_nfse_ = 0;  // the NFS-e branch's own reset
  // The same two lines that SetUp launches. A test that concludes more than once loads them again
  // from here.
  std::vector<ItemVendaTMP> itens_iniciais_ = {Linha(1, "P1", 2, 2.125, "S"), Linha(2, "P2", 1, 2.135, "")};
};

}  // namespace quinvo::vendas::testing
