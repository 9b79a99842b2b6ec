// CONCLUIR end to end on an embedded database and the local work file: an
// authorised and a denied NF-e, an order, a receipt, a failure at each
// storing step (nothing of it stays) and a second conclusion after a failure
// that came after the commit (the same sale is updated). Each case leaves its
// database and its inputs under test-output/posting/.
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

namespace quinvo::vendas {
namespace {

// The tables the embedded database starts with. The certificate tables of the Quelvix edition are
// left out on purpose: the tests that need them construct TMD_QW or create them with their own
// statements, and the other tests run without them.
const std::initializer_list<std::string_view> kTabelas = {
    "Vendas", "VendasHistorico", "VendasChaveProtNFe", "VendasXMLNFe", "VendasCodFiscalOP", "VendasDadosAdicionais",
    "VendasTransp", "VendasFatura", "VendasFaturaFormaPagto", "VendasNFAntecPagto", "VendasNFSe",
    "VendasItensServRec", "VendasComp", "VendasObs", "VendasItens", "VendasItensComp", "VendasItensUnidTrib",
    "VendasItensInfAdProd", "VendasItensImport", "VendasItensSTRetAntCompra", "VendasItensIndEscRelev",
    "VendasItensPreVendasVale", "VendasItensIS", "VendasItensIBSCBS", "VendasItensCompraGov",
    "VendasItensCredPresOper", "VendasItensCredPresIBS", "VendasItensCredPresCBS", "VendasItensTransfCred",
    "VendasItensCredPresIBSZFM", "MovEstoque", "MovEstoqueItens", "NumeroNF", "CtrlFaturamento", "ContaCorrente",
    "CadClientesInfCom", "NatOperacao", "CadProdutos", "CadProdutosComp", "CadTransportadora", "CadFormaPagto", "TabOpSistema", "CadClientesVale", "NumeroPedOSVendas",
    "NumeroPedOSVendasDisp", "CadProdutosBaixaExtra", "ComissaoVend", "CadClientesVendedores",
    "CadVendedores", "CadProdutosFiscal", "CadEmpresas", "CadEmpresasNFSeNacional", "CadEmpresasCNAESecundario",
    "TabelaTIPI", "CadUnidades", "CadEmpresasCredSNCFOP", "CadEmpresasLogo", "CadClientes", "PermissoesMod",
};

// Builds a settings text of n fields split by bars, from pairs of position and value. Positions
// count from 1 and must lie between 1 and n. For example, four fields with "a" at 1 and "b" at 3
// give "a||b|".
std::string Campos(int n, std::initializer_list<std::pair<int, const char*>> valores) {
  std::vector<std::string> f(n);
  for (const auto& [i, v] : valores) f[i - 1] = v;
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? "|" : "") + f[i];
  return s;
}

// The key is both what the screen sends to be stored and the start of the invoice's file name,
// "<key>-nfe.xml", so tests of the database and of the folder share it.
const char* kChave = "35260112345678000195550010000012341000012345";

// Shared state falls into two groups here. Members such as the message lists are new in each test,
// while the sale in progress, the settings texts and the storing hook are globals that SetUp and
// TearDown put back.
class PostingDatabaseTest : public ::testing::Test {
 protected:
  // The path root has to point at the temporary folder before the local database is constructed,
  // and both databases have to exist before rows go in. The sale in progress is emptied here as
  // well as in TearDown, so a test doesn't rely on the one before it.
  void SetUp() override {
    paths::SetRoot(pasta_.Path());
    std::filesystem::create_directories(pasta_.Path() / "TMP");
    local_ = std::make_unique<TMD_SQLite>();
    banco_ = std::make_unique<tabledata::BancoTeste>(kTabelas);
    // The hook is called with the name of a storing step and may throw there. One left over from
    // another test would make this one fail at that step, so it is cleared at both ends.
    EtapaGravacao = nullptr;
    // Fields that are not named stay empty. A test that wants another field set replaces the whole
    // text, which also drops the fields given here, and does so before it builds its context.
    TextoEmpresa = Campos(116, {{1, "1"}, {8, "SP"}, {35, "0,65"}, {36, "3"}});
    TextoCustomizacao = Campos(54, {{5, "Data do Vencimento"}});
    CodEmpresaAtual = 1;
    CRTEmpresa = 3;
    VendaAtual = {};
    Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES ('VENDA DE MERCADORIA', "
            "'5.102', 'SDE')");
    // Stock as it stands after the launch: 2 of P1 are already gone, so an authorised sale leaves
    // 7 and a denied one gives back to 9.
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('01', 'P1', 7)");
    Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('01', 'P1', 'S')");
    // Two lines: the first takes stock (its stock was taken when it was launched).
    GravarItensTMP(Local(), {Linha(1, "P1", 2, 2.125, "S"), Linha(2, "P2", 1, 2.135, "")});
    sql::Executa(Local(), "INSERT INTO VendasItensIBSCBS (NumeroLanc, CodGrupo, CodProduto, gCBS_pCBS, "
                          "gIBSUF_pIBSUF, gIBSMun_pIBSMun, IndEstornoCred) VALUES (1, '01', 'P1', 0.9, 0.1, 0.05, 'S')");
  }
  // The databases go before the root is reset, because their files lie under it. The globals are
  // cleared so that a later test starts without this one's sale.
  void TearDown() override {
    EtapaGravacao = nullptr;
    banco_.reset();
    local_.reset();
    paths::ResetRoot();
    TextoEmpresa.clear();
    TextoCustomizacao.clear();
    VendaAtual = {};
  }

  // The stock mark is the argument to watch. "S" means that the launch took the quantity from
  // stock and that storing still has to record the movement; after storing the mark reads "B", and
  // an empty mark moves nothing.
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

  // Client 10 registered and current.
  void ClienteAtual10() {
    Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (10, 'JOSÉ DA SILVA LTDA')");
    // The query is the program's own client query, shared by the code under test. Its current
    // record is what that code takes as the client, so it is opened again after the insert.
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
    // A copy of the screen goes into the slot, as the local one is gone when this returns. The
    // tests that use it set the slot back to null at their end.
    Slots().LerTelaVenda = [tela] { return tela; };
  }
  // Counted from a second attachment, as another station would see it.
  int64_t Conta(const std::string& tabela, const std::string& onde = "") {
    // A separate attachment doesn't see what another one has left uncommitted. That is what makes
    // a count of zero after a failure a real check of the rollback.
    auto outra = banco_->Banco().Attach();
    const auto l = sql::Primeira(*outra, "SELECT COUNT(*) FROM " + tabela + (onde.empty() ? "" : " WHERE " + onde));
    return (*l)[0].ToInt64();
  }
  // An absent row and a null column both come back as an empty value. The tests count the rows as
  // well where the two must be told apart.
  db::Value Valor(const std::string& sql) {
    auto outra = banco_->Banco().Attach();
    const auto l = sql::Primeira(*outra, sql);
    return l ? (*l)[0] : db::Value();
  }

  // The texts of company and settings are copied, while the two connections are pointers that the
  // fixture owns. A setting changed after this call has no effect on the context already made.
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

  // The actions hold a reference to the context they were made for. Tests that conclude twice
  // assign to the same context variable, so the recalculation follows the new screen. The
  // error-window, printing and choosing actions stay unset unless a test gives them.
  AcoesConclusao Acoes(ContextoVenda& ctx) {
    AcoesConclusao a;
    a.mensagem = [this](const std::string& t) { mensagens_.push_back(t); };
    a.aviso = [this](const std::string& t) { avisos_.push_back(t); };
    a.recalcular = [this, &ctx] {
      RecalcularValoresItemNaBase(Local(), OpcoesDaVenda(ctx.tela, ctx.cliente, VendaAtual), VendaAtual);
    };
    a.reiniciar_assistente = [this] { ++reinicios_; };
    return a;
  }

  // The second installment, "1.000,69", has a thousands point that must not survive into the
  // stored number. The billing kind is a bank slip and the free entry is ticked, which together
  // lead to receivables and current-account rows.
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

  // A conclusion that succeeds sets the status to -1, so a second conclusion in the same test has
  // to set it again. The number given here is the one the invoice is stored under.
  void PreparaNFe(int status) {
    VendaAtual.StatusRetornoNFe = status;
    VendaAtual.NumeroDocumentoVenda = "1234";
    VendaAtual.TotalGeralVenda = 6.39;
  }

  // The database and the inputs of a case, for whoever looks afterwards.
  void GuardaCaso(const std::string& caso, const TelaVenda& t) {
    // Without this environment variable nothing is written and the test goes on as usual.
    const char* saida = std::getenv("QUINVO_TEST_OUTPUT");
    if (!saida) return;
    const std::filesystem::path pasta = std::filesystem::path(saida) / "posting";
    std::filesystem::create_directories(pasta);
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
    // The work table is already empty after a good conclusion, so the lines come from the
    // fixture's own copy.
    for (const ItemVendaTMP& i : itens_iniciais_)
      itens.append(QJsonObject{{"produto", QString::fromStdString(i.CodProduto)}, {"quantidade", i.Quantidade},
                               {"valorUnit", i.ValorUnitItem}, {"baixarEstoque", QString::fromStdString(i.BaixarEstoque)}});
    j["itens"] = itens;
    std::ofstream(pasta / (caso + ".json")) << QJsonDocument(j).toJson().toStdString();
    // The file is copied while the main connection is closed. It is opened again because the
    // fixture still uses it.
    banco_->Md().ZConnection1->Disconnect();
    banco_->Banco().CopyTo(pasta / (caso + ".fdb"));
    banco_->Md().ZConnection1->Connect();
  }

  // First among the members that touch the disk, so it is destroyed after the databases that lie
  // in it.
  db::testing::TempFolder pasta_{"quinvo-posting"};
  std::unique_ptr<TMD_SQLite> local_;
  std::unique_ptr<tabledata::BancoTeste> banco_;
  std::vector<std::string> mensagens_, avisos_;
  int reinicios_ = 0;
  std::vector<ItemVendaTMP> itens_iniciais_ = {Linha(1, "P1", 2, 2.125, "S"), Linha(2, "P2", 1, 2.135, "")};
};

// Follows one authorised invoice through what it should leave behind: the sale and its key, the
// rounded lines, the stock movement, the tax rows, the money to receive and the counter. It ends
// with the work tables empty and the wizard reset.
TEST_F(PostingDatabaseTest, AnAuthorisedInvoiceIsStoredWholeAndTheWizardStartsAgain) {
  PreparaNFe(100);
  const TelaVenda tela = TelaNFe();
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));

  // The number stays in this global after the sale in progress has been reset, which is how the
  // tests find the sale they have just stored.
  const int venda = quinvo::NumeroVendaAtual;
  EXPECT_GT(venda, 0);
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "NF");
  EXPECT_EQ(Valor("SELECT NumeroNFe FROM Vendas").ToInt64(), 1234);
  EXPECT_EQ(Valor("SELECT Status FROM Vendas").ToInt64(), 1);
  EXPECT_EQ(Conta("VendasHistorico", "Situacao = 'NF'"), 1);
  EXPECT_EQ(Conta("VendasChaveProtNFe", "ChaveAcesso = '" + std::string(kChave) + "'"), 1);
  EXPECT_EQ(Conta("VendasCodFiscalOP", "CodFiscalOP = '5.102'"), 1);
  // Unit values and totals rounded half to even at two decimals.
  EXPECT_DOUBLE_EQ(Valor("SELECT ValorUnitItem FROM VendasItens WHERE NumeroLanc = 1").ToDouble(), 2.12);
  // The total is worked out from the unrounded unit value: 2 x 2.125 = 4.25. Taking the stored
  // 2.12 would give 4.24, so rounding the unit value first would break this check.
  EXPECT_DOUBLE_EQ(Valor("SELECT ValorTotalItem FROM VendasItens WHERE NumeroLanc = 1").ToDouble(), 4.25);
  EXPECT_DOUBLE_EQ(Valor("SELECT ValorUnitItem FROM VendasItens WHERE NumeroLanc = 2").ToDouble(), 2.14);
  // The mark was "S" in the work line. "B" records that the movement has been written, so that
  // storing the same sale again doesn't move the stock twice.
  EXPECT_EQ(Valor("SELECT BaixarEstoque FROM VendasItensComp WHERE NumeroLanc = 1").ToText(), "B");
  EXPECT_EQ(Conta("MovEstoque", "Tipo = 'S' AND Observacao = 'NFe 1234'"), 1);
  EXPECT_EQ(Conta("MovEstoqueItens", "NumeroVenda = " + std::to_string(venda)), 1);
  // The tax-reform row of the line with its recomputed amounts and its reversal flag.
  EXPECT_EQ(Conta("VendasItensIBSCBS", "NumeroLanc = 1 AND IndEstornoCred = 'S'"), 1);
  // The municipal amount is recomputed from the line's total at the rate of 0.05 %: 4.25 x 0.05 /
  // 100 = 0.002125.
  EXPECT_NEAR(Valor("SELECT gIBSMun_vIBSMun FROM VendasItensIBSCBS").ToDouble(), 4.25 * 0.05 / 100, 1e-6);
  // Receivables and current-account entries, the thousands point gone.
  EXPECT_EQ(Conta("CtrlFaturamento", "Cobranca = 'B' AND Pago = 'N'"), 2);
  // The second installment was typed as "1.000,69". Reading the point as a decimal sign would
  // store about 1.
  EXPECT_NEAR(Valor("SELECT ValorFat FROM CtrlFaturamento WHERE NumeroFat = '1234B'").ToDouble(), 1000.69, 1e-3);
  EXPECT_EQ(Conta("ContaCorrente", "NumBanco = 121128 AND Banco = 'LANCAMENTO LIVRE'"), 2);
  // The counter table was empty before, so storing also creates the company's row and puts the
  // invoice's number in it.
  EXPECT_EQ(Valor("SELECT NumeroNF FROM NumeroNF WHERE CodEmpresa = 1").ToInt64(), 1234);
  EXPECT_EQ(Conta("CadClientesInfCom", "CodCliente = 10"), 1);
  // The work tables are empty and the wizard is back on its first page.
  EXPECT_TRUE(LerItensTMP(Local()).empty());
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS"));
  EXPECT_EQ(VendaAtual.PaginaVenda, 0);
  // The reset clears the status and the open sale number. Tests that conclude a second time have
  // to set these again, or the second run would be taken as another kind of sale.
  EXPECT_EQ(VendaAtual.StatusRetornoNFe, -1);
  EXPECT_EQ(VendaAtual.NumeroVendaEmAberto, 0);
  EXPECT_EQ(reinicios_, 1);
  // The text after the check is evaluated only when the check fails, so the first message is not
  // asked for while the list is empty.
  EXPECT_TRUE(mensagens_.empty()) << mensagens_.front();
  GuardaCaso("nfe-autorizada", tela);
}

// Status 110 stores the sale as "NFD". The key, the lines and the installments of the document are
// kept, but no receivable, current-account entry or client note is made from them.
TEST_F(PostingDatabaseTest, ADeniedInvoiceKeepsItsKeyGivesTheStockBackAndBillsNothing) {
  PreparaNFe(110);
  const TelaVenda tela = TelaNFe();
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "NFD");
  EXPECT_EQ(Conta("VendasChaveProtNFe"), 1);
  EXPECT_EQ(Conta("VendasItens"), 2);
  EXPECT_EQ(Conta("VendasFatura"), 2);
  EXPECT_EQ(Conta("CtrlFaturamento"), 0);
  EXPECT_EQ(Conta("ContaCorrente"), 0);
  EXPECT_EQ(Conta("CadClientesInfCom"), 0);
  // The launch had taken 2 of P1 and left 7. The denied sale gives them back: 7 + 2 = 9.
  EXPECT_DOUBLE_EQ(Valor("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'P1'").ToDouble(), 9);
  // The denial goes to the notice action and not to the message action, which the tests keep in
  // separate lists.
  ASSERT_EQ(avisos_.size(), 1u);
  EXPECT_TRUE(avisos_[0].starts_with("NFe DENEGADA\r\r"));
  EXPECT_TRUE(avisos_[0].ends_with("Contate seu cliente ou sua contabilidade!"));
  GuardaCaso("nfe-denegada", tela);
}

// The stock movement holds one row per product, not per line: P1 with 2 and 3 units gives a
// quantity of 5 and a value of 5 x 2.5 = 12.5. The second pass checks that a retry replaces this
// row instead of adding to it, which would give 10.
TEST_F(PostingDatabaseTest, TwoLinesOfOneProductAddUpInItsStockMovement) {
  GravarItensTMP(Local(), {Linha(1, "P1", 2, 2.5, "S"), Linha(2, "P2", 1, 2.135, ""), Linha(3, "P1", 3, 2.5, "S")});
  PreparaNFe(100);
  for (int vez = 0; vez < 2; ++vez) {  // the second time as a retry that updates the sale
    // The first conclusion emptied the work lines and reset the sale in progress. The retry
    // therefore needs the lines, the number of the sale to update and the authorised status put
    // back.
    if (vez) {
      GravarItensTMP(Local(), {Linha(1, "P1", 2, 2.5, "S"), Linha(2, "P2", 1, 2.135, ""), Linha(3, "P1", 3, 2.5, "S")});
      VendaAtual.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;
      VendaAtual.StatusRetornoNFe = 100;
    }
    ContextoVenda ctx = Contexto(TelaNFe());
    ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
    EXPECT_EQ(Conta("MovEstoqueItens"), 1);
    EXPECT_DOUBLE_EQ(Valor("SELECT QtdeMov FROM MovEstoqueItens").ToDouble(), 5);
    EXPECT_NEAR(Valor("SELECT ValorTotalItem FROM MovEstoqueItens").ToDouble(), 12.5, 1e-5);
  }
  EXPECT_EQ(Conta("Vendas"), 1);
}

// Checks the certificates on both sides: the rows stored with the sale, which must not double when
// the sale is concluded again, and the product's own defaults, which are filled when it has none
// and left alone when it has some.
TEST_F(PostingDatabaseTest, QuelvixCertificatesAreStoredOncePerWorkRowWithTheSale) {
  // Constructed before the first statement on the certificate tables, since the fixture's table
  // list doesn't include them.
  TMD_QW qw(nullptr, &banco_->Conexao(), &Local());
  // The edition is read from the first settings field, and the context takes its copy inside the
  // loop, after this line.
  TextoCustomizacao = Campos(54, {{1, "Quelvix"}});
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('01', 'P2', 1)");
  Executa("INSERT INTO CadProdutosCert_QW (CodGrupo, CodProduto, NumLote) VALUES ('01', 'P2', 'ANTIGO')");
  auto prepara = [this] {
    sql::Executa(Local(), "DELETE FROM VendasItensCert_QW");
    sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote, Resultado, "
                          "DtFabricacao) VALUES (1, '01', 'P1', 'L-1', 'APROVADO', '1899-12-30')");
    sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote, DtFabricacao) "
                          "VALUES (2, '01', 'P2', 'L-2', '2026-02-01')");
  };
  PreparaNFe(100);
  const TelaVenda tela = TelaNFe();
  // Each pass puts back the same two certificate rows. The second also restores the work lines and
  // names the stored sale, so it updates that sale and the count must stay at 2.
  for (int vez = 0; vez < 2; ++vez) {  // concluded twice: still one row per work row
    prepara();
    if (vez) {
      GravarItensTMP(Local(), itens_iniciais_);
      VendaAtual.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;
      VendaAtual.StatusRetornoNFe = 100;
    }
    ContextoVenda ctx = Contexto(tela);
    ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  }
  const std::string venda = std::to_string(quinvo::NumeroVendaAtual);
  EXPECT_EQ(Conta("VendasItensCert_QW", "NumeroVenda = " + venda), 2);
  EXPECT_TRUE(Valor("SELECT DtFabricacao FROM VendasItensCert_QW WHERE NumeroLanc = 1").IsNull());
  EXPECT_EQ(Valor("SELECT DtFabricacao FROM VendasItensCert_QW WHERE NumeroLanc = 2").ToDate(), (Date{2026, 2, 1}));
  // P1 gets the defaults; P2 keeps its own.
  EXPECT_EQ(Valor("SELECT Resultado FROM CadProdutosCert_QW WHERE CodProduto = 'P1'").ToText().substr(0, 8), "APROVADO");
  EXPECT_EQ(Conta("CadProdutosCert_QW", "CodProduto = 'P2'"), 1);
  EXPECT_EQ(Valor("SELECT NumLote FROM CadProdutosCert_QW WHERE CodProduto = 'P2'").ToText().substr(0, 6), "ANTIGO");
}

// The service order is offered in each case. The certificate needs both an invoice and a CFOP of
// return: 6.902 with an invoice gets it, 5.101 with one does not, and neither does 5.902 without
// one.
TEST(EdicaoJX, TheConformityCertificateIsOfferedForAReturnAfterIndustrialisation) {
  struct Caso {
    const char* cfop;
    bool nota;
    std::vector<std::string> perguntas;
  } casos[] = {
      {"6.902", true, {"Confirma a impressão da Ordem de Serviço?", "Confirma a impressão do Certificado de Conformidade?"}},
      {"5.101", true, {"Confirma a impressão da Ordem de Serviço?"}},
      {"5.902", false, {"Confirma a impressão da Ordem de Serviço?"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cfop);
    ItemVendaTMP i;
    i.CFOP = c.cfop;
    std::vector<std::string> perguntas, impressos;
    // Each question is answered with yes, so the number of printed documents must equal the number
    // of questions.
    ImprimirDocumentosJX({i}, c.nota, [&](const std::string& p) { perguntas.push_back(p); return true; },
                         [&](const std::string& r) { impressos.push_back(r); });
    EXPECT_EQ(perguntas, c.perguntas);
    EXPECT_EQ(impressos.size(), c.perguntas.size());
  }
}

TEST_F(PostingDatabaseTest, AnUnknownCfopOnTheLargestLineStopsBeforeAnythingIsStored) {
  PreparaNFe(100);
  sql::Executa(Local(), "UPDATE VendasItensTMP SET CFOP = '5.999' WHERE NumeroLanc = 1");
  ContextoVenda ctx = Contexto(TelaNFe());
  EXPECT_THROW(ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx)), EAbort);
  ASSERT_EQ(mensagens_.size(), 1u);
  EXPECT_EQ(mensagens_[0], "Existe(m) erro(s) na CFOP lançada no produto!");
  EXPECT_EQ(Conta("Vendas"), 0);
  EXPECT_EQ(LerItensTMP(Local()).size(), 2u);
}

// A pre-invoice has no authorisation yet, so it must not use up a number: the counter stays at 900
// although the document says 1234. Its generated XML is removed after storing.
TEST_F(PostingDatabaseTest, APreInvoiceLeavesTheCounterAndDropsItsGeneratedFile) {
  PreparaNFe(-1);
  sql::Executa(banco_->Conexao(), "UPDATE OR INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (1, 900) MATCHING (CodEmpresa)");
  const std::filesystem::path pasta = pasta_.Path() / "XMLNFe";
  std::filesystem::create_directories(pasta);
  // The path ends with a separator, as the code under test is given a folder text to which file
  // names can be joined.
  VendaAtual.CaminhoPDFNFe = pasta.string() + "/";
  const std::string outra = "35260112345678000195550010000012351000012346-nfe.xml";
  // Two files are made, the pre-invoice's own and one with another key, so that a clean-up
  // reaching too far would show.
  for (const std::string& nome : {std::string(kChave) + "-nfe.xml", outra}) std::ofstream(pasta / nome) << "<NFe/>";
  TelaVenda tela = TelaNFe();
  tela.EmissaoNFe.Finalidade = "2-PRÉ NFE";
  tela.EmissaoNFe.Protocolo.clear();
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "PNF");
  EXPECT_EQ(Valor("SELECT NumeroNF FROM NumeroNF WHERE CodEmpresa = 1").ToInt64(), 900);
  EXPECT_FALSE(std::filesystem::exists(pasta / (std::string(kChave) + "-nfe.xml")));
  EXPECT_TRUE(std::filesystem::exists(pasta / outra));  // only the pre-invoice's own file goes
  EXPECT_TRUE(mensagens_.empty()) << mensagens_.front();
}

// A file goes when its name ends in one of the auxiliary endings, here "-env.xml", "-ped.xml" or
// "-lot.xml". The invoice's own "-nfe.xml", a plain XML and a text file that merely contains
// "-env" must stay.
TEST(TemporariosNFe, OnlyTheAuxiliaryMessageFilesOfTheFolderGo) {
  db::testing::TempFolder pasta("quinvo-tmp");
  const std::vector<std::string> auxiliares = {"123-env.xml", "0001-ped.xml", "35-1-lot.xml"};
  const std::vector<std::string> ficam = {std::string(kChave) + "-nfe.xml", "nota.xml", "123-env.txt"};
  for (const auto* lista : {&auxiliares, &ficam})
    for (const std::string& nome : *lista) std::ofstream(pasta.Path() / nome) << "x";
  ApagaXMLsAuxiliares(pasta.Path().string() + "/");
  for (const std::string& nome : auxiliares) EXPECT_FALSE(std::filesystem::exists(pasta.Path() / nome)) << nome;
  for (const std::string& nome : ficam) EXPECT_TRUE(std::filesystem::exists(pasta.Path() / nome)) << nome;
}

// With products 100, freight 10, expenses 2, IPI 5 and discount 3, the ICMS base is 100 + 10 + 5 =
// 115 and the tax at 12 % is 13.8. The amount to bill is 100 + 10 + 2 + 5 = 117, and the sale's
// total takes off the discount: 114.
TEST_F(PostingDatabaseTest, FinalConsumerTotals) {
  PreparaNFe(100);
  TelaVenda tela = TelaNFe();
  tela.CalculoNFe.ConsumidorFinal = true;
  tela.CalculoNFe.ValorFrete = "10";
  tela.CalculoNFe.Despesas = "2";
  tela.CalculoNFe.ValorIPI = "5";
  tela.CalculoNFe.Descontos = "3";
  VendaAtual.AliquotaICMSVenda = "12";
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  // The recalculation is replaced by fixed totals, so the figures checked below depend on the
  // screen's values and these alone, not on the work lines.
  a.recalcular = [] {
    VendaAtual.Totais = {};
    VendaAtual.Totais.TotalProdutosVenda = 100;
    VendaAtual.Totais.TotalIPIVenda = 5;
    VendaAtual.Totais.MaiorValorItemVenda = 4.25;
  };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_DOUBLE_EQ(VendaAtual.BaseICMSVenda, 115);
  EXPECT_DOUBLE_EQ(VendaAtual.Totais.TotalICMSVenda, 13.8);
  EXPECT_DOUBLE_EQ(VendaAtual.ValorFaturarVenda, 117);
  // The products' total changes during the conclusion: it starts at 100 and ends at 110, with the
  // freight in it. Code that reads it later gets the raised value.
  EXPECT_DOUBLE_EQ(VendaAtual.Totais.TotalProdutosVenda, 110);
  EXPECT_DOUBLE_EQ(VendaAtual.TotalGeralVenda, 114);
  EXPECT_DOUBLE_EQ(Valor("SELECT TotalGeral FROM Vendas").ToDouble(), 114);
}

// The first case adds freight, expenses and ICMS-ST and takes off the discount: 6.385 + 10 + 2 + 3
// - 1 = 20.385. In the second, empty boxes count as zero and the products' total is left alone.
TEST_F(PostingDatabaseTest, AnInvoiceAloneStoresTheInvoiceTotal) {
  // Work lines: 2 x 2,125 + 1 x 2,135 = 6,385 of products. The final
  // consumer's and the documents' totals have tests of their own.
  struct Caso {
    const char *frete, *despesas, *icms_st, *descontos;  // the NF-e calculation page
    double total;
  } casos[] = {
      {"10,00", "2,00", "3,00", "1,00", 20.385},
      {"0,00", "", "", "", 6.385},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.total);
    // The tables are emptied so that the query below, which names no sale, can find just the row
    // of this case.
    for (const char* t : {"VendasHistorico", "VendasComp", "VendasItens", "Vendas"})
      Executa(std::string("DELETE FROM ") + t);
    GravarItensTMP(Local(), itens_iniciais_);
    PreparaNFe(100);
    // Set after PreparaNFe, which writes a total of its own. Storing must work the total out anew
    // and not take what it finds here.
    VendaAtual.TotalGeralVenda = 999;  // left over from the sale before
    TelaVenda tela = TelaNFe();
    tela.CalculoNFe.ValorFrete = c.frete;
    tela.CalculoNFe.Despesas = c.despesas;
    tela.CalculoNFe.ValorICMSST = c.icms_st;
    tela.CalculoNFe.Descontos = c.descontos;
    ContextoVenda ctx = Contexto(tela);
    ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
    EXPECT_NEAR(Valor("SELECT TotalGeral FROM Vendas").ToDouble(), c.total, 1e-4);
  }
}

// Runs the same sale into a failure at each named step in turn, on one database. If any step left
// a row behind, the count after it would not be zero. The last step is the confirmation, so even a
// failure there must undo everything.
TEST_F(PostingDatabaseTest, AFailureAtAnyStoringStepLeavesNoTraceAndTheNextTryStoresAll) {
  PreparaNFe(100);
  const TelaVenda tela = TelaNFe();
  for (const char* etapa : {"cabecalho", "detalhes", "parcelas", "receber", "historico", "estoque", "itens",
                            "contador", "confirmacao"}) {
    // The step's name is compared by content, so the hook stays silent for the other steps and
    // storing gets as far as the one wanted.
    EtapaGravacao = [etapa](std::string_view e) {
      if (e == etapa) throw Exception(std::string("falha simulada em ") + etapa);
    };
    ContextoVenda ctx = Contexto(tela);
    try {
      ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
      ADD_FAILURE() << etapa << " did not fail";
    } catch (const Exception& e) {
      // The original text must come through behind the fixed opening, since it is what tells the
      // user which step went wrong.
      EXPECT_EQ(std::string(e.what()), std::string("Erro ao gravar: \r\rfalha simulada em ") + etapa);
    }
    for (const char* t : {"Vendas", "VendasItens", "VendasHistorico", "CtrlFaturamento", "ContaCorrente",
                          "MovEstoque", "MovEstoqueItens", "NumeroNF", "VendasItensIBSCBS", "CadClientesInfCom"})
      EXPECT_EQ(Conta(t), 0) << t << " after a failure at " << etapa;
    // The work lines, their tax rows and the authorised status survive the failure. Without them
    // the user could not conclude again, and an invoice already authorised would be left without
    // its sale.
    EXPECT_EQ(LerItensTMP(Local()).size(), 2u) << etapa;
    EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS")) << etapa;
    EXPECT_EQ(VendaAtual.StatusRetornoNFe, 100) << etapa;
  }
  // With the hook gone, the same inputs are stored in full. One sale, two receivables and one
  // movement show that the failed tries left nothing to double them.
  EtapaGravacao = nullptr;
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_EQ(Conta("CtrlFaturamento"), 2);
  EXPECT_EQ(Conta("MovEstoqueItens"), 1);
  EXPECT_EQ(Valor("SELECT NumeroNF FROM NumeroNF").ToInt64(), 1234);
  GuardaCaso("falha-no-meio", tela);
}

// Here the sale is already committed when things go wrong, so nothing may be undone. The failures
// are told, the wizard is reset, and the sale's number is kept so that the next conclusion updates
// that sale instead of storing a second one.
TEST_F(PostingDatabaseTest, ConcludingAgainAfterAFailureThatFollowedTheCommitUpdatesTheSameSale) {
  PreparaNFe(100);
  const TelaVenda tela = TelaNFe();
  // The DANFE fails, and so does the emptying of the work lines.
  EtapaGravacao = [](std::string_view e) {
    // Fails just the emptying of the work lines, a step that runs after the commit. The lines
    // therefore stay, which is why the second conclusion needs no reload.
    if (e == "limpeza") throw Exception("disco cheio");
  };
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  a.imprimir_danfe = [] { throw Exception("impressora desligada"); };
  // No exception is expected here: both failures end up as messages, in the order of the steps,
  // with the print first and the clean-up second.
  ConcluirVendaCom(ctx, VendaAtual, a);
  ASSERT_EQ(mensagens_.size(), 2u);
  EXPECT_NE(mensagens_[0].find("impressora desligada"), std::string::npos);
  EXPECT_NE(mensagens_[1].find("disco cheio"), std::string::npos);
  EXPECT_EQ(reinicios_, 1);
  const int primeira = quinvo::NumeroVendaAtual;
  // After a clean conclusion this number is 0. It stays set because the work lines are still
  // there, and it ties them to the stored sale.
  EXPECT_EQ(VendaAtual.NumeroVendaEmAberto, primeira);

  EtapaGravacao = nullptr;
  // The reset set the status to -1. Without the authorised status the second run would not be the
  // same invoice.
  VendaAtual.StatusRetornoNFe = 100;
  ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(quinvo::NumeroVendaAtual, primeira);
  // Each table that a second storing could double is counted. Details, receivables and movements
  // have to be replaced, not added.
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_EQ(Conta("VendasHistorico"), 1);
  EXPECT_EQ(Conta("VendasItens"), 2);
  EXPECT_EQ(Conta("CtrlFaturamento"), 2);
  EXPECT_EQ(Conta("ContaCorrente"), 2);
  EXPECT_EQ(Conta("MovEstoqueItens"), 1);
  EXPECT_EQ(Conta("VendasItensIBSCBS"), 1);
  GuardaCaso("repetida", tela);
}

// A line brought in from another document carries its origin. When the invoice is stored, the
// lines taken are removed from their orders, and an order left without lines is closed, with its
// details and receivables deleted and the closing logged.
TEST_F(PostingDatabaseTest, AnOrderWhoseLinesAllCameIntoTheInvoiceIsClosed) {
  // Order 120 with line 3 merged into the work lines, and order 121 that keeps a line.
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Situacao) VALUES (120, 10, 1, 'PD')");
  Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto) VALUES (120, 3, '01', 'P2')");
  Executa("INSERT INTO VendasComp (NumeroVenda, Vendedor) VALUES (120, 'ANA')");
  Executa("INSERT INTO CtrlFaturamento (NumeroVenda, NumeroFat) VALUES (120, '120A')");
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Situacao) VALUES (121, 10, 1, 'PD')");
  Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto) VALUES (121, 1, '01', 'P1')");
  Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto) VALUES (121, 2, '01', 'P3')");
  Executa("INSERT INTO VendasComp (NumeroVenda, Vendedor) VALUES (121, 'ANA')");
  sql::Executa(Local(), "UPDATE VendasItensTMP SET NumVendaItem = '120|3|S' WHERE NumeroLanc = 2");
  sql::Executa(Local(), "UPDATE VendasItensTMP SET NumVendaItem = '121|1|S' WHERE NumeroLanc = 1");
  // The orders were inserted with numbers chosen by hand, so the generator is moved past them.
  // From 134 the next sale gets 135, the number that the log text is checked for.
  db::SetGeneratorValue(banco_->Conexao(), "gen_vendas_id", 134);
  PreparaNFe(100);
  ContextoVenda ctx = Contexto(TelaNFe());
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(quinvo::NumeroVendaAtual, 135);
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas WHERE NumeroVenda = 120").ToText(), "EXC");
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120"), 0);
  EXPECT_EQ(Conta("VendasComp", "NumeroVenda = 120"), 0);
  EXPECT_EQ(Conta("CtrlFaturamento", "NumeroVenda = 120"), 0);
  EXPECT_EQ(Conta("TabOpSistema", "Modulo = 'VENDASCOMUM' AND Operacao = 'EXCLUSÃO JUNTAR LANÇAMENTOS - De: PD 120 "
                                  "Para: 135'"),
            1);
  // The order that keeps a line keeps its details and status.
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas WHERE NumeroVenda = 121").ToText(), "PD");
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 121"), 1);
  EXPECT_EQ(Conta("VendasComp", "NumeroVenda = 121"), 1);
}

// An order needs no NF-e state, so PreparaNFe isn't called. It takes the next order number, 56 + 1
// = 57, keeps its details and transport data, and creates no receivables.
TEST_F(PostingDatabaseTest, AnOrderStoresItsDetailsAndNoReceivables) {
  TelaVenda tela;
  tela.Itens.GerarPedido = true;
  tela.DetalhesDocumento.existe = true;
  tela.DetalhesDocumento.Observacoes = "Entregar pela manhã";
  tela.DetalhesDocumento.Transportadora = "JADLOG";
  tela.DetalhesDocumento.FretePorConta = "9-SEM FRETE";
  tela.DetalhesDocumento.ValorFrete = "10,00";
  tela.DetalhesDocumento.TotalDesconto = "1,00";
  Executa("INSERT INTO NumeroPedOSVendas (NumeroPedOS) VALUES (56)");
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  const int venda = quinvo::NumeroVendaAtual;
  EXPECT_EQ(Valor("SELECT NumeroPedOS FROM Vendas").ToInt64(), 57);
  EXPECT_EQ(Valor("SELECT NumeroPedOS FROM NumeroPedOSVendas").ToInt64(), 57);
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "PD");
  // The invoice, service and receipt branches write a status number here. An order leaves it null.
  EXPECT_TRUE(Valor("SELECT Status FROM Vendas").IsNull());
  EXPECT_EQ(Conta("VendasHistorico", "Situacao = 'PD'"), 1);
  EXPECT_EQ(Conta("VendasObs"), 1);
  EXPECT_EQ(Conta("VendasComp"), 1);
  EXPECT_EQ(Valor("SELECT Transporte FROM VendasTransp").ToText().substr(0, 6), "JADLOG");
  // The screen text is "9-SEM FRETE"; just the code in front of the dash is stored.
  EXPECT_EQ(Valor("SELECT FreteConta FROM VendasTransp").ToText(), "9");
  // Unrounded values, the stock note naming the sale.
  EXPECT_DOUBLE_EQ(Valor("SELECT ValorUnitItem FROM VendasItens WHERE NumeroLanc = 1").ToDouble(), 2.125);
  EXPECT_EQ(Conta("MovEstoque", "Observacao = 'Numero Venda: " + std::to_string(venda) + "'"), 1);
  EXPECT_EQ(Conta("CtrlFaturamento"), 0);
  // Freight 10 + products 6,385 - discount 1.
  EXPECT_NEAR(Valor("SELECT TotalGeral FROM Vendas").ToDouble(), 15.385, 1e-4);
  GuardaCaso("pedido", tela);
}

// The failure is shown once in the error window and the retry buttons are offered once, yet the
// exception still reaches the caller. The wizard is not reset, so the user's entries stay for
// another try.
TEST_F(PostingDatabaseTest, AFailedOrderShowsTheErrorWindowAndLeavesTheWizardReadyToRetry) {
  TelaVenda tela;
  tela.Itens.GerarPedido = true;
  EtapaGravacao = [](std::string_view e) {
    if (e == "itens") throw Exception("conexão perdida");
  };
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  int janelas = 0, botoes = 0;
  a.erro_gravar_documento = [&] { ++janelas; };
  a.apos_falha_gravar = [&] { ++botoes; };
  EXPECT_THROW(ConcluirVendaCom(ctx, VendaAtual, a), Exception);
  EXPECT_EQ(janelas, 1);
  EXPECT_EQ(botoes, 1);
  EXPECT_EQ(reinicios_, 0);
  EXPECT_EQ(Conta("Vendas"), 0);
}

// Stores an order, loads it back into the work tables, changes a quantity and stores it as a
// quote. It has to stay the same sale: the number and the row count don't change, while the status
// does.
TEST_F(PostingDatabaseTest, AnOrderTakenUpAgainIsUpdatedInPlaceAndBecomesAQuote) {
  TelaVenda tela;
  tela.Itens.GerarPedido = true;
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  const int pedido = quinvo::NumeroVendaAtual;

  tela.Cliente.LancamentoPedido = true;
  // Lists the open launches of client 10 in company 1, limited to the statuses that go with the
  // launch type on the client page.
  const auto abertos = LancamentosEmAberto(banco_->Conexao(), 10, 1, SituacoesEmAberto(tela.Cliente, ""), "0");
  ASSERT_EQ(abertos.size(), 1u);
  EXPECT_EQ(abertos[0].NumeroVenda, pedido);
  CarregarLancamento(banco_->Conexao(), Local(), abertos[0], true, VendaAtual);
  auto itens = LerItensTMP(Local());
  ASSERT_EQ(itens.size(), 2u);
  // A line loaded from a stored sale keeps where it came from: the sale, the line in it, a mark
  // and the sale's status at the time of loading.
  EXPECT_EQ(itens[0].NumVendaItem, std::to_string(pedido) + "|1|N|PD");
  EXPECT_EQ(itens[0].BaixarEstoque, "B");  // its stock went with the first storing
  // The order stored the unit value unrounded, as 2.135. Loading it into the work lines rounds it
  // to 2.14.
  EXPECT_EQ(itens[1].ValorUnitItem, 2.14);
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS WHERE NumeroLanc = 1"));
  EXPECT_EQ(VendaAtual.NumeroVendaEmAberto, pedido);

  sql::Executa(Local(), "UPDATE VendasItensTMP SET Quantidade = 4 WHERE NumeroLanc = 1");
  tela = {};
  tela.Itens.GerarOrcamento = true;
  ctx = Contexto(tela);
  // The open sale number set by the loading makes this an update. The status changes from order to
  // quote, which adds a second history row; a repeat under the same status keeps one.
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(quinvo::NumeroVendaAtual, pedido);
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "OS");
  EXPECT_EQ(Conta("VendasHistorico"), 2);
  EXPECT_EQ(Conta("VendasItens"), 2);
  EXPECT_DOUBLE_EQ(Valor("SELECT Quantidade FROM VendasItens WHERE NumeroLanc = 1").ToDouble(), 4);
  EXPECT_EQ(Conta("VendasItensIBSCBS"), 1);
  // A line whose stock was taken moves no stock again.
  EXPECT_EQ(Conta("MovEstoqueItens"), 1);
}

// A Simples Nacional company's lines take "53-SAÍDA NÃO-TRIBUTADA" by rule:
// the quote stores the code its column holds, and a value that still does
// not fit its column is refused naming that column.
TEST_F(PostingDatabaseTest, AQuoteOfASimplesNacionalCompanyStoresTheLinesIPISituation) {
  // The rule is applied to copies of the initial lines before they replace the work lines. The
  // regime is given to the rule directly, so the global company regime of the fixture stays as it
  // was.
  std::vector<ItemVendaTMP> linhas = itens_iniciais_;
  for (ItemVendaTMP& l : linhas) {
    EntradaCSTIPI e;
    e.cliente.LancamentoOrcamento = true;
    e.CRTEmpresa = 1;
    e.cfop = l.CFOP;
    SelecionarCSTIPI(e, l, nullptr);
  }
  GravarItensTMP(Local(), linhas);
  TelaVenda tela;
  tela.Cliente.LancamentoOrcamento = true;
  tela.Itens.GerarOrcamento = true;
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "OS");
  // The work line holds the code with its description; the column takes just "53". Both lines must
  // have it, together with the framework code 999.
  EXPECT_EQ(Conta("VendasItensComp", "CSTIPI = '53' AND cEnqIPI = '999'"), 2);
}

// A value that is too long must be refused, not cut short, and the error has to name the column
// and the table so that the user knows which box to shorten. The whole sale is undone with it.
TEST_F(PostingDatabaseTest, AValueLongerThanItsColumnIsRefusedNamingTheColumnAndNothingIsStored) {
  std::vector<ItemVendaTMP> linhas = itens_iniciais_;
  linhas[0].PrazoEntrega = std::string(30, '9');
  GravarItensTMP(Local(), linhas);
  TelaVenda tela;
  tela.Itens.GerarOrcamento = true;
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  // Empty callbacks for the error window and the retry buttons, which the failure path of a
  // document without an invoice calls.
  a.erro_gravar_documento = [] {};
  a.apos_falha_gravar = [] {};
  try {
    ConcluirVendaCom(ctx, VendaAtual, a);
    ADD_FAILURE() << "a delivery term of 30 characters was stored";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("o campo PrazoEntrega de VendasItensComp"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Conta("Vendas"), 0);
}

// Two freed numbers are offered in rising order and 30 is chosen. It is removed from the freed
// ones, 12 remains, and the counter stays at 56 because no new number was taken. The client had no
// voucher count, so it starts at 1.
TEST_F(PostingDatabaseTest, AVoucherTakesTheFreedNumberChosenAndCountsTheClientsVouchers) {
  Executa("INSERT INTO NumeroPedOSVendas (NumeroPedOS) VALUES (56)");
  Executa("INSERT INTO NumeroPedOSVendasDisp (NumeroPedOS, Motivo) VALUES (12, 'NFe 77 Cancelada')");
  Executa("INSERT INTO NumeroPedOSVendasDisp (NumeroPedOS, Motivo) VALUES (30, 'Excluído')");
  TelaVenda tela;
  tela.Itens.GerarVale = true;
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  std::vector<int> oferecidos;
  a.escolher_numero_livre = [&](const std::vector<int>& livres) {
    oferecidos = livres;
    return std::optional<int>(30);
  };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(oferecidos, (std::vector<int>{12, 30}));
  EXPECT_EQ(Valor("SELECT NumeroPedOS FROM Vendas").ToInt64(), 30);
  EXPECT_EQ(Valor("SELECT NumeroPedOS FROM NumeroPedOSVendas").ToInt64(), 56);
  EXPECT_EQ(Conta("NumeroPedOSVendasDisp"), 1);
  EXPECT_EQ(Valor("SELECT NumVale FROM CadClientesVale WHERE CodCliente = 10").ToInt64(), 1);
}

// A receipt has its own branch: the counter goes from 41 to 42, one line of group "REC" stands for
// the text, and the installment is billed as a deposit.
TEST_F(PostingDatabaseTest, AReceiptTakesTheNextReceiptNumberAndBillsItsInstallments) {
  Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroRec) VALUES (1, 41)");
  TelaVenda tela;
  tela.Cliente.LancamentoRecibo = true;
  tela.Recibo = {true, "150,00", "Conserto do portão"};
  tela.Vencimentos.existe = true;
  tela.Vencimentos.Parcelas = {{"42A", "10/03/2026", "150,00", "TERÇA"}};
  tela.Vencimentos.Faturamento = TipoFaturamento::Deposito;
  VendaAtual.QtdeParcelas = 1;
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  std::vector<std::string> perguntas;
  // Asked once for each deposit installment. The answer becomes the end of the current-account
  // description, after the question's own text, and the bank number stays null.
  a.pergunta_texto = [&](const std::string& titulo, const std::string& pergunta) {
    perguntas.push_back(pergunta);
    return std::string("Banco 341 ag. 0001");
  };
  int impressos = 0;
  a.imprimir_recibo = [&] { ++impressos; };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "RC");
  EXPECT_EQ(Valor("SELECT Status FROM Vendas").ToInt64(), 3);
  EXPECT_EQ(Valor("SELECT NumeroNF FROM Vendas").ToInt64(), 42);
  EXPECT_EQ(Valor("SELECT NumeroRec FROM NumeroNF").ToInt64(), 42);
  EXPECT_EQ(VendaAtual.NumeroDocumentoVenda, "42");
  EXPECT_EQ(Conta("VendasItens", "CodGrupo = 'REC'"), 1);
  EXPECT_EQ(Conta("CtrlFaturamento", "Cobranca = 'DP'"), 1);
  EXPECT_EQ(Conta("ContaCorrente", "NumBanco IS NULL AND Descricao = 'JOSÉ DA SILVA LTDA - 1° VENCTO - Dados da conta: "
                                   "Banco 341 ag. 0001'"),
            1);
  EXPECT_EQ(perguntas, std::vector<std::string>{"1° VENCTO (DEPÓSITO) - Dados da conta: "});
  EXPECT_EQ(impressos, 1);
  // The work lines of the wizard belong to the main branch: a receipt leaves them.
  EXPECT_EQ(LerItensTMP(Local()).size(), 2u);
  GuardaCaso("recibo", tela);
}

TEST_F(PostingDatabaseTest, TheSellerOfTheDetailsOrTheOneChosenEarnsTheCommission) {
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor, Comissao) VALUES (10, 5, 'ANA', 2.5)");
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor, Comissao) VALUES (10, 6, 'RUI', 10)");
  TelaVenda tela;
  tela.Itens.GerarPedido = true;
  tela.DetalhesDocumento.existe = true;
  tela.DetalhesDocumento.Vendedor = "ANA";
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(Conta("ComissaoVend", "CodVendedor = 5 AND Pago = 'N' AND Tipo = 'PD'"), 1);
  EXPECT_NEAR(Valor("SELECT ValorComissao FROM ComissaoVend").ToDouble(), 6.385 * 2.5 / 100, 1e-5);

  // No seller in the details and setting 19 "Sim": the one chosen before storing.
  GravarItensTMP(Local(), itens_iniciais_);
  // The setting has to be in place before the new context is made, because the context copies the
  // text.
  TextoCustomizacao = Campos(54, {{19, "Sim"}});
  tela.DetalhesDocumento.Vendedor.clear();
  ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  std::vector<std::string> oferecidos;
  a.escolher_vendedor = [&](const std::vector<VendedorCliente>& v) {
    for (const auto& x : v) oferecidos.push_back(x.Vendedor);
    // The answer is a position in the offered list, counted from 0, so 1 means RUI, seller 6.
    return std::optional<size_t>(1);
  };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(oferecidos, (std::vector<std::string>{"ANA", "RUI"}));
  const std::string venda = std::to_string(quinvo::NumeroVendaAtual);
  EXPECT_EQ(Conta("ComissaoVend", "NumeroVenda = " + venda + " AND CodVendedor = 6"), 1);
  EXPECT_EQ(Valor("SELECT Vendedor FROM VendasComp WHERE NumeroVenda = " + venda).ToText().substr(0, 3), "RUI");

  // A bonus line keeps the sale out of commission.
  GravarItensTMP(Local(), itens_iniciais_);
  sql::Executa(Local(), "UPDATE VendasItensTMP SET CFOP = '5.911' WHERE NumeroLanc = 2");
  ctx = Contexto(tela);
  a = Acoes(ctx);
  // Reports a failure if it is called at all. The value after it is there because the callback has
  // to return something.
  a.escolher_vendedor = [](const std::vector<VendedorCliente>&) -> std::optional<size_t> {
    ADD_FAILURE() << "no seller is asked for a sale without commission";
    return 0;
  };
  ConcluirVendaCom(ctx, VendaAtual, a);
  // The two rows of the earlier sales, and none for the bonus line's sale. One line with CFOP
  // 5.911 is enough to keep the whole sale out.
  EXPECT_EQ(Conta("ComissaoVend"), 2);
}

// The tabs stand for the tax authority, the town hall and the receipt, in this order. The movement
// picks the first or the second, and a receipt gets the third whatever its movement is.
TEST(NumeroNotaFiscal, TheTabsOfTheCountersDialogFollowTheSale) {
  struct Caso {
    const char* nome;
    PaginaClienteVenda cliente;
    bool gerar_nf;
    AbasNumeroNF abas;
  };
  // Turns a launch number into the flags of the client page, so that exactly one of the four is
  // set for the numbers used below.
  auto pagina = [](const char* movimento, int lancamento) {
    PaginaClienteVenda c;
    c.Movimento = movimento;
    c.LancamentoNotaFiscal = lancamento == 1;
    c.LancamentoOrcamento = lancamento == 2;
    c.LancamentoRecibo = lancamento == 5;
    c.ComplementoICMSIPI = lancamento == 6;
    return c;
  };
  const Caso casos[] = {
      {"NF-e", pagina("SAÍDA", 1), false, {true, false, false}},
      {"NFS-e", pagina("NFSe Nacional", 1), false, {false, true, false}},
      {"complement", pagina("ENTRADA", 6), false, {true, false, false}},
      {"quote with NF ticked, NFS-e", pagina("NFSe", 2), true, {false, true, false}},
      {"receipt", pagina("SAÍDA", 5), false, {false, false, true}},
      {"quote", pagina("SAÍDA", 2), false, {true, false, false}},
  };
  for (const Caso& c : casos) EXPECT_EQ(AbasDoMenuNumeroNF(c.cliente, c.gerar_nf), c.abas) << c.nome;
  // A sale without a number yet, given as 0, leaves the "N° Venda" part out of the header. With
  // 135 it comes first.
  EXPECT_EQ(CabecalhoAssistente(0, 10, "JOSÉ", 58), "Código do cliente: 10 | Cliente: JOSÉ | N° NF: 58");
  EXPECT_EQ(CabecalhoAssistente(135, 10, "JOSÉ", 58), "N° Venda 135 | Código do cliente: 10 | Cliente: JOSÉ | N° NF: 58");
}

// Opening the counters has to refresh the sale: a national service invoice takes the next national
// number, 30 + 1 = 31, and neither the NF-e counter at 57 nor the municipal one at 7.
TEST_F(PostingDatabaseTest, TheNumberMenuBringsTheSaleUpToDateWithTheCounters) {
  Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF, NumeroNFSe, NumeroNFSeNacional) VALUES (1, 57, 7, 30)");
  ClienteAtual10();
  TelaVenda tela;
  tela.Cliente.Movimento = "NFSe Nacional";
  tela.Cliente.LancamentoNotaFiscal = true;
  // The search box holds a shortened name. The header checked below shows the full one, so it
  // comes from the client's record.
  tela.Cliente.TextoBusca = "JOSÉ";
  Slots().LerTelaVenda = [tela] { return tela; };
  std::string cabecalho;
  int avancos = 0;
  Slots().DefinirCabecalhoAssistente = [&](const std::string& t) { cabecalho = t; };
  Slots().AvancarAssistente = [&](TObject*) { ++avancos; };
  VendaAtual.PaginaVenda = 3;
  ui::testing::ScriptedDialogs s;
  std::vector<bool> abas;
  Slots().MostrarContadoresNF = [&](bool sefaz, bool prefeitura, bool recibo) { abas = {sefaz, prefeitura, recibo}; };
  AbrirNumeroNotaFiscal(nullptr);
  EXPECT_EQ(abas, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(VendaAtual.NumeroDocumentoVenda, "31");
  // The page goes back from 3 to 2 and the wizard then advances once, so that the page is entered
  // again and picks up the new number.
  EXPECT_EQ(VendaAtual.PaginaVenda, 2);
  EXPECT_EQ(avancos, 1);
  EXPECT_EQ(cabecalho, "Código do cliente: 10 | Cliente: JOSÉ DA SILVA LTDA | N° NF: 31");
  // A logged user without the module is refused before the dialog.
  UsuarioLogado = "ANA";
  SenhaUsuarioLogado = "x";
  EXPECT_THROW(AbrirNumeroNotaFiscal(nullptr), EAbort);
  EXPECT_EQ(s.LastText(), "Usuário não autorizado!");
  UsuarioLogado.clear();
  SenhaUsuarioLogado.clear();
  // These slots are global and hold references to local variables. They are cleared so that no
  // later test calls into variables that no longer exist.
  Slots().LerTelaVenda = nullptr;
  Slots().DefinirCabecalhoAssistente = nullptr;
  Slots().AvancarAssistente = nullptr;
  Slots().MostrarContadoresNF = nullptr;
}

// The total less the down payment is divided and rounded, and the last installment takes what is
// left, so the sum stays exact. For 200 in three that is 66,67 twice and then 200 - 133,34 =
// 66,66, less than the others.
TEST_F(PostingDatabaseTest, InstallmentsMadeAgainFromTheNFTotalAddUpToIt) {
  EntradaGradeParcelas base;
  base.vencimento = Date{2024, 1, 5};
  base.intervalo_dias = "30";
  base.numero_documento = "58";
  // Would make the installments 5,00 too small if it were taken off again, which is what the
  // expected values rule out.
  base.descontos = "5,00";  // ignored: the NF total is already net
  struct Caso {
    const char* nome;
    const char* total;
    int n;
    const char* entrada;
    std::vector<std::string> valores;
  };
  const std::vector<Caso> casos = {
      {"three of 100", "100,00", 3, "0", {"33,33", "33,33", "33,34"}},
      {"a residue below zero", "200,00", 3, "0", {"66,67", "66,67", "66,66"}},
      {"less the down payment", "100,00", 2, "10", {"45,00", "45,00"}},
      {"thousands", "1.234,57", 2, "", {"617,29", "617,28"}},
      {"one", "99,99", 1, "0", {"99,99"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EntradaGradeParcelas e = base;
    e.entrada = c.entrada;
    const GradeParcelas g = ParcelasDoTotalNF(c.total, c.n, e);
    std::vector<std::string> valores;
    for (const ParcelaGrade& p : g.parcelas) valores.push_back(p.Valor);
    EXPECT_EQ(valores, c.valores);
    EXPECT_EQ(g.parcelas.front().Numero, "58A");
    // The first due date is the one given, without the interval added. The interval counts from
    // the second installment on.
    EXPECT_EQ(g.parcelas.front().Vencimento, "05/01/2024");
  }
  // No installments is a valid answer and gives an empty list, while a total that isn't a number
  // is an error.
  EXPECT_TRUE(ParcelasDoTotalNF("100,00", 0, base).parcelas.empty());
  EXPECT_ANY_THROW(ParcelasDoTotalNF("cem", 2, base));
}

// Opens the counters four times on the same installments page to cover each way it can be
// refreshed: from the rows it has, from a count the user typed, and from nothing at all. It also
// checks that the client chosen for the sale becomes current again.
TEST_F(PostingDatabaseTest, AfterTheCounterChangedTheInstallmentsAndTheClientFollow) {
  Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (1, 57)");
  Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (10, 'JOSÉ DA SILVA LTDA')");
  Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (11, 'MARIA')");
  db::Query& cliente = *MD->ZQyCadClientes;
  cliente.Close();
  // The query stands on client 11 although 10 was chosen for the sale. Opening the counters has to
  // bring it back to 10, or the sale would go on with the wrong client's record.
  cliente.SQL.SetText("select * from CadClientes where CodCliente = 11");  // left by a registry dialog
  cliente.Open();
  sales::entry::CodClienteSelecionado = 10;
  TelaVenda tela;
  tela.Cliente.LancamentoNotaFiscal = true;
  tela.CalculoNFe.TotalNota = "100,00";
  // Captured by reference, so the slot must be cleared before the screen goes out of scope at the
  // end of the test.
  Slots().LerTelaVenda = [&tela] { return tela; };
  Slots().AvancarAssistente = nullptr;
  sales::entry::TVendasVencimentosForm1 v(nullptr);
  v.StringGrid1A->SetRowCount(4);
  for (int r = 1; r <= 3; ++r) {
    v.StringGrid1A->SetCells(2, r, "41" + LetraParcela(r));
    // Row 0 is the heading. Just the first row's date is worth keeping; the old dates of the other
    // rows have to be replaced by dates counted from it.
    v.StringGrid1A->SetCells(3, r, r == 1 ? "05/02/2024" : "01/01/2000");
    v.StringGrid1A->SetCells(4, r, "30,00");
  }
  v.ComboBox2->SetText("30");
  VendaAtual.PaginaVenda = 3;
  VendaAtual.QtdeParcelas = 3;
  AbrirNumeroNotaFiscal(nullptr);
  EXPECT_EQ(VendaAtual.NumeroDocumentoVenda, "58");
  EXPECT_EQ(cliente.FieldByName("CodCliente")->AsInteger(), 10);
  // The grid's own first due date and interval, the new number, values of the NF total.
  std::vector<std::string> linhas;
  for (int r = 1; r < v.StringGrid1A->RowCount(); ++r)
    linhas.push_back(v.StringGrid1A->Cells(2, r) + " " + v.StringGrid1A->Cells(3, r) + " " +
                     v.StringGrid1A->Cells(4, r));
  // From 05/02/2024, 30 days lead to 06/03 because February has 29 days that year, and 30 more to
  // 05/04. The old amounts of 30,00 give way to a third of the total of 100,00, with the spare
  // cent in the last row.
  EXPECT_EQ(linhas, (std::vector<std::string>{"58A 05/02/2024 33,33", "58B 06/03/2024 33,33",
                                               "58C 05/04/2024 33,34"}));
  EXPECT_EQ(VendaAtual.QtdeParcelas, 3);
  EXPECT_EQ(OrigemChamada, "VV");

  // With "Qtde. Parcelas" filled the page's own "Calcular" runs.
  VendaAtual.PaginaVenda = 3;
  VendaAtual.ValorFaturarVenda = 90;
  v.Edit1->SetText("2");
  v.ComboBox1->SetText("30");
  Executa("UPDATE NumeroNF SET NumeroNF = 70");
  AbrirNumeroNotaFiscal(nullptr);
  // The heading and two installments. The counter at 70 gives number 71, and the amount to bill,
  // 90, is split into two of 45,00.
  ASSERT_EQ(v.StringGrid1A->RowCount(), 3);
  EXPECT_EQ(v.StringGrid1A->Cells(2, 2), "71B");
  EXPECT_EQ(v.StringGrid1A->Cells(4, 2), "45,00");

  // No count and no installments yet: the page loads again what a stored
  // launch holds (none here, so the grid is only reset).
  v.Edit1->SetText("");
  v.Edit2->SetText("5");
  VendaAtual.QtdeParcelas = 0;
  AbrirNumeroNotaFiscal(nullptr);
  // What remains is the heading and one blank row, and the down payment goes back to "0".
  EXPECT_EQ(v.StringGrid1A->RowCount(), 2);
  EXPECT_EQ(v.StringGrid1A->Cells(2, 1), "");
  EXPECT_EQ(v.Edit2->Text(), "0");

  // Nobody chosen on the client page: the client query stays as it was.
  sales::entry::CodClienteSelecionado = 0;
  cliente.Close();
  cliente.SQL.SetText("select * from CadClientes where CodCliente = 11");
  cliente.Open();
  LocalizarCliente();
  EXPECT_EQ(cliente.FieldByName("CodCliente")->AsInteger(), 11);
  Slots().LerTelaVenda = nullptr;
}

// Puts a text into an edit or a combo box as a paste does.
void Cola(ui::TControl* caixa, const std::string& texto) {
  // Handles the two kinds of box the test needs. A control of another kind is left unchanged.
  if (auto* e = dynamic_cast<ui::TEdit*>(caixa)) e->SetText(texto);
  if (auto* c = dynamic_cast<ui::TComboBox*>(caixa)) c->SetText(texto);
}

// After the counter changed, an installments page whose boxes hold letters
// is refused with the box named, its grid left as it was.
TEST_F(PostingDatabaseTest, AfterTheCounterChangedLettersInTheInstallmentBoxesAreRefused) {
  Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (1, 57)");
  TelaVenda tela;
  tela.Cliente.LancamentoNotaFiscal = true;
  tela.CalculoNFe.TotalNota = "100,00";
  Slots().LerTelaVenda = [&tela] { return tela; };
  Slots().AvancarAssistente = nullptr;
  sales::entry::TVendasVencimentosForm1 v(nullptr);
  struct Caso {
    ui::TControl* caixa;
    const char* texto;
    const char* legenda;
  };
  // One case per box. The texts are chosen to cover plain letters, a number followed by a letter,
  // and a word with an accent.
  const Caso casos[] = {{v.Edit2, "dez", "\"Entrada em R$\""},
                        {v.ComboBox1, "30d", "\"1° Vencimento\""},
                        {v.ComboBox2, "mês", "\"Intervalo de Dias\""}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    v.StringGrid1A->SetRowCount(2);
    v.StringGrid1A->SetCells(2, 1, "41A");
    v.StringGrid1A->SetCells(3, 1, "");
    // The boxes are filled with valid values first, so just the one under test can cause the
    // refusal.
    v.ComboBox1->SetText("30");
    v.ComboBox2->SetText("30");
    v.Edit2->SetText("0");
    Cola(c.caixa, c.texto);
    VendaAtual.PaginaVenda = 3;
    VendaAtual.QtdeParcelas = 1;
    try {
      AbrirNumeroNotaFiscal(nullptr);
      ADD_FAILURE() << "accepted";
    } catch (const ConversionError& e) {
      // The message has to quote the text that was refused and give the box's caption, because the
      // user is in the counters dialog when it appears.
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.texto + "\" não é"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.legenda), std::string::npos) << e.what();
    }
    // The old number is still in the grid, so the boxes are checked before the first row is
    // rewritten.
    EXPECT_EQ(v.StringGrid1A->Cells(2, 1), "41A");
    EXPECT_EQ(VendaAtual.QtdeParcelas, 1);
  }
  Slots().LerTelaVenda = nullptr;
}

// Numbers are compared within one company and one kind of document. Number 57 is taken in company
// 1, where 60 is the highest; 58 belongs to company 2 and counts as free.
TEST_F(PostingDatabaseTest, InvoiceNumbersInUseAndCountersBehind) {
  Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe, NumeroNF, Situacao, Status) VALUES (1, 1, 57, 3, 'NF', 1)");
  Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe, NumeroNF, Situacao, Status) VALUES (2, 1, 60, 4, 'NF', 1)");
  Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe, Situacao, Status) VALUES (3, 2, 58, 'NF', 1)");
  Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNF, Situacao, Status) VALUES (4, 1, 12, 'RC', 3)");
  db::Connection& c = banco_->Conexao();
  const auto em_uso = NumeroNFeEmUso(c, 1, "57");
  ASSERT_TRUE(em_uso);
  EXPECT_TRUE(em_uso->starts_with("A T E N Ç Ã O\r\rFoi detectado um salto na numeração da NFe."));
  EXPECT_TRUE(em_uso->ends_with("Nº da última NFe emitida: 60"));
  EXPECT_FALSE(NumeroNFeEmUso(c, 1, "58"));  // another company's number

  // Both counters lag behind: 58 against a last invoice of 60, and 10 against a last receipt of
  // 12. Once they equal the last number used, there is nothing to report.
  Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF, NumeroRec) VALUES (1, 58, 10)");
  EXPECT_EQ(ConferirContadorNF(c, 1, false, "SAÍDA"),
            "A T E N Ç Ã O\r\rExiste um intervalo na numeração da nota fiscal\r\rN° da última NFe emitida = 60");
  EXPECT_EQ(ConferirContadorNF(c, 1, true, ""),
            "A T E N Ç Ã O\r\rExiste um intervalo na numeração do recibo\r\rN° do último RECIBO emitido = 12");
  Executa("UPDATE NumeroNF SET NumeroNF = 60, NumeroRec = 12");
  EXPECT_FALSE(ConferirContadorNF(c, 1, false, "SAÍDA"));
  EXPECT_FALSE(ConferirContadorNF(c, 1, true, ""));
}

// Takes the tax-reform rows of one line through their whole life: recalculated in the work tables,
// stored, copied to another line, loaded back and removed.
TEST_F(PostingDatabaseTest, TaxReformRowsMoveBetweenTheWorkTablesAndTheStoredSale) {
  db::Connection& c = banco_->Conexao();
  sql::Executa(Local(), "UPDATE VendasItensIBSCBS SET pIBSSN = 1.5, cAtivSN = '3'");
  sql::Executa(Local(), "INSERT INTO VendasItensIS (NumeroLanc, CodGrupo, CodProduto, pIS) VALUES (1, '01', 'P1', 2.5)");
  sql::Executa(Local(), "INSERT INTO VendasItensCredPresIBSZFM (NumeroLanc, CodGrupo, CodProduto, tpCredPresIBSZFM) "
                        "VALUES (1, '01', 'P1', 2)");
  // Recalculates from the line's total of 250: the selective tax at 2.5 % is 6.25, the state IBS
  // at 0.1 % is 0.25, the CBS at 0.9 % is 2.25 and the municipal IBS at 0.05 % is 0.125. The base
  // stays at 250, without the selective tax added.
  RecalcularTributosRTItem(Local(), {1, "01", "P1"}, 250);
  EXPECT_DOUBLE_EQ(sql::Primeira(Local(), "SELECT vIS FROM VendasItensIS")->at(0).ToDouble(), 6.25);
  const auto ibs = *sql::Primeira(Local(), "SELECT gIBSCBS_vBC, gIBSUF_vIBSUF, gCBS_vCBS, gIBSMun_vIBSMun FROM VendasItensIBSCBS");
  EXPECT_DOUBLE_EQ(ibs[0].ToDouble(), 250);
  EXPECT_DOUBLE_EQ(ibs[1].ToDouble(), 0.25);
  EXPECT_DOUBLE_EQ(ibs[2].ToDouble(), 2.25);
  EXPECT_DOUBLE_EQ(ibs[3].ToDouble(), 0.125);  // the municipal IBS follows the same base

  // Stored twice: one row per line and table; the empty assessment period stays null.
  GravarTributosRTItem(c, Local(), 77, {1, "01", "P1"});
  GravarTributosRTItem(c, Local(), 77, {1, "01", "P1"});
  EXPECT_EQ(Conta("VendasItensIBSCBS", "NumeroVenda = 77 AND IndEstornoCred = 'S' AND cAtivSN = '3'"), 1);
  EXPECT_EQ(Conta("VendasItensIS", "NumeroVenda = 77"), 1);
  EXPECT_EQ(Conta("VendasItensCredPresIBSZFM", "NumeroVenda = 77 AND competApur IS NULL AND tpCredPresIBSZFM = 2"), 1);
  EXPECT_EQ(Conta("VendasItensCompraGov"), 0);

  // A re-used line brings only its IBS/CBS row, without the Simples Nacional amounts.
  LimparTributosRTTMP(Local());
  CopiarIBSCBSItemParaTMP(c, Local(), 77, {1, "01", "P1"}, 4);
  const auto copiada = sql::Primeira(Local(), "SELECT NumeroLanc, pIBSSN, cAtivSN, IndEstornoCred FROM VendasItensIBSCBS");
  ASSERT_TRUE(copiada);
  EXPECT_EQ((*copiada)[0].ToInt64(), 4);
  // The rate for Simples Nacional is left null in the copy, while the activity code beside it is
  // kept.
  EXPECT_TRUE((*copiada)[1].IsNull());
  EXPECT_EQ((*copiada)[2].ToText(), "3");
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIS"));

  // Loading a sale replaces what the work tables held; a sale without rows leaves them empty.
  CarregarTributosRTVenda(c, Local(), 77);
  EXPECT_EQ(sql::Consulta(Local(), "SELECT * FROM VendasItensIS WHERE NumeroLanc = 1").size(), 1u);
  EXPECT_EQ(sql::Consulta(Local(), "SELECT * FROM VendasItensIBSCBS").size(), 1u);
  CarregarTributosRTVenda(c, Local(), 78);
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS"));

  // Removing the line: its work rows by number, its stored rows by the whole key.
  CarregarTributosRTVenda(c, Local(), 77);
  // Deletes from both databases in one call. The rows are loaded again just before, so that the
  // work side has something to lose.
  ExcluirTributosRTItem(c, Local(), 77, {1, "01", "P1"});
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIS"));
  EXPECT_EQ(Conta("VendasItensIS"), 0);
  EXPECT_EQ(Conta("VendasItensIBSCBS"), 0);
}

// The service invoice is stored as one line of group "NFSE", although the fixture's two product
// lines are still in the work table. Two counters move: the invoice number is set to 31, and the
// RPS number goes from 7 to 8.
TEST_F(PostingDatabaseTest, AServiceInvoiceStoresOneLineAndAdvancesTheRpsCounter) {
  Executa("INSERT INTO CadEmpresas (CodEmpresa, NumeroRPS) VALUES (1, 7)");
  TextoEmpresa = Campos(116, {{1, "1"}, {8, "SP"}, {57, "7"}, {59, "SIM"}});
  TelaVenda tela;
  tela.Cliente.Movimento = "NFSe";
  // The chosen activity is one text split by bars. Its last part, 0107, is what ends up as the
  // service code.
  tela.Servicos = {true, "CNAE PRINCIPAL|6201501|0107", "2", "1.000,00", "20,00", "Desenvolvimento\nSuporte"};
  tela.NFSe = {true, "1-Tributado no município", "55", "9988", "AB12"};
  VendaAtual.NumeroDocumentoVenda = "31";
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  int impressas = 0;
  a.imprimir_nfse = [&] { ++impressas; };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "NFSE");
  EXPECT_EQ(Valor("SELECT Status FROM Vendas").ToInt64(), 2);
  EXPECT_EQ(Valor("SELECT NumeroNFSe FROM Vendas").ToInt64(), 31);
  EXPECT_DOUBLE_EQ(Valor("SELECT TotalGeral FROM Vendas").ToDouble(), 1000);
  EXPECT_EQ(Conta("VendasItens", "CodGrupo = 'NFSE' AND Descricao = 'NOTA FISCAL DE SERVIÇO'"), 1);
  // The line break in the description is stored as a bar.
  EXPECT_EQ(Conta("VendasItensServRec", "Descricao = 'Desenvolvimento|Suporte'"), 1);
  EXPECT_EQ(Conta("VendasNFSe", "NumeroRPS = 8 AND CodigoServ = '0107' AND ISSRetido = 'S' AND TributacaoRPS = '1'"), 1);
  EXPECT_EQ(Valor("SELECT NumeroNFSe FROM NumeroNF").ToInt64(), 31);
  EXPECT_EQ(Valor("SELECT NumeroRPS FROM CadEmpresas").ToInt64(), 8);
  EXPECT_EQ(impressas, 1);

  // A national NFS-e of the national standard that no query confirmed stores nothing.
  tela.Cliente.Movimento = "NFSe Nacional";
  ctx = Contexto(tela);
  a = Acoes(ctx);
  // Declares the national standard without giving a confirmed note. The conclusion must stop
  // before storing, so the count stays at the one sale from above.
  a.nfse_padrao_nacional = [] { return true; };
  EXPECT_THROW(ConcluirVendaCom(ctx, VendaAtual, a), EAbort);
  EXPECT_EQ(mensagens_.back(), "Confirme a NFS-e autorizada através da opção Consultar antes de concluir.");
  EXPECT_EQ(Conta("Vendas"), 1);
}

// The note is stored first and its papers come afterwards, so a printer or PDF fault must not undo
// the sale or keep the wizard from its reset. The mail is still sent, with the names of both
// files.
TEST_F(PostingDatabaseTest, WhenThePdfAndPrintOfTheNFSeFailTheFailuresAreToldAndTheResetRuns) {
  Executa("INSERT INTO CadEmpresas (CodEmpresa, NumeroRPS) VALUES (1, 7)");
  TelaVenda tela;
  tela.Cliente.Movimento = "NFSe";
  tela.Servicos = {true, "CNAE PRINCIPAL|6201501|0107", "2", "1.000,00", "20,00", "Desenvolvimento"};
  tela.NFSe = {true, "1-Tributado no município", "55", "9988", "AB12"};
  VendaAtual.NumeroDocumentoVenda = "31";
  VendaAtual.PaginaVenda = 4;
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  std::vector<EmailVenda> emails;
  // The component's PDF and print fail (the fiscal data module's own
  // messages are checked with it, in the invoicing tests).
  const std::string falha = "Nenhuma NFS-e carregada para a impressão.";
  a.imprimir_enviar_nfse = [&](const NFSeConcluida& n) {
    // Starts from the program's own outputs and replaces those that would reach the fiscal
    // component, a printer or a mail server. The check for files stays the program's.
    SaidasNFSe s = SaidasNFSeDoPrograma();
    s.preparar = [](const NFSeConcluida&) {};
    s.gerar_pdf = [&]() -> std::string { throw Exception(falha); };
    s.imprimir = [&] { throw Exception(falha); };
    s.mensagem = a.mensagem;
    s.email = [&](const EmailVenda& e) { emails.push_back(e); };
    ImprimirEEnviarNFSe(n, s);
  };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(Conta("Vendas", "Situacao = 'NFSE' AND NumeroNFSe = 31"), 1);
  EXPECT_EQ(mensagens_, (std::vector<std::string>{
                            "Não foi possível gerar o PDF da NFS-e.\r\n" + falha +
                                "\r\nVocê poderá gerar o PDF posteriormente através de NFSaídas.",
                            "Não foi possível imprimir a NFS-e.\r\n" + falha +
                                "\r\nVocê poderá imprimir a nota posteriormente através de NFSaídas."}));
  ASSERT_EQ(emails.size(), 1u);
  // A municipal note isn't checked for files, so the PDF that could not be made is still named
  // among the attachments.
  EXPECT_EQ(emails[0].Anexos(), PastaXMLNFe + "1_XML_PDF_NFSe\\31-nfse.XML;" + PastaXMLNFe + "1_XML_PDF_NFSe\\31-nfse.pdf");
  EXPECT_EQ(reinicios_, 1);
  EXPECT_EQ(VendaAtual.PaginaVenda, 0);
}

// The pending record ties an authorised note to the client it was sent for. It must match before
// the note is stored and it is deleted afterwards; the access key keeps the same note from being
// stored twice.
TEST_F(PostingDatabaseTest, ANationalNFSeIsStoredOnceUnderItsPendingRecord) {
  const std::string arquivo = ArquivoPendenciaDPS(PastaXMLNFe, 1);
  const std::filesystem::path pendencia = paths::Resolve(arquivo);
  // Writes the record anew, with the client as the one thing that varies. The folder is made each
  // time, so the helper can be called first.
  auto grava_pendencia = [&](int cliente) {
    std::filesystem::create_directories(pendencia.parent_path());
    std::ofstream(pendencia) << R"({"Cliente": )" << cliente << R"(, "Venda": 0, "XMLDPS": "<DPS/>"})";
  };
  const std::string chave = "35503082211222333000181000000000005826030000000012";
  TelaVenda tela;
  tela.Cliente.Movimento = "NFSe Nacional";
  tela.Servicos = {true, "CNAE PRINCIPAL|6201501|0107", "1", "500,00", "10,00", "Suporte"};
  tela.NFSeNacional = {true, "", "PROT-1", "V1", chave};
  int impressas = 0;
  // The key is copied into the callback because the parameter is a reference that ends with the
  // call. The note's number, 58, is the same for both keys, so the key is what tells two notes
  // apart.
  auto acoes = [&](ContextoVenda& ctx, const std::string& k) {
    AcoesConclusao a = Acoes(ctx);
    a.nfse_padrao_nacional = [] { return true; };
    a.nfse_confirmada = [k] { return NFSeNacionalConfirmada{"<NFSe/>", k, "58", "V1", "", 12}; };
    a.imprimir_nfse = [&] { ++impressas; };
    return a;
  };
  grava_pendencia(10);
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, acoes(ctx, chave));
  EXPECT_TRUE(mensagens_.empty()) << mensagens_.front();
  EXPECT_EQ(Conta("Vendas", "NumeroNFSe = 58 AND Situacao = 'NFSE'"), 1);
  EXPECT_EQ(Conta("VendasNFSe", "ChaveAcessoNacional = '" + chave + "'"), 1);
  EXPECT_FALSE(std::filesystem::exists(pendencia));
  EXPECT_EQ(impressas, 1);
  EXPECT_EQ(VendaAtual.PaginaVenda, 0);

  // The record came back (its removal had failed): no second storing, the record goes.
  grava_pendencia(10);
  // The same key again, with the record back on disk. The note counts as stored already, so there
  // is no second sale, but the record is cleared and the note is printed once more.
  ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, acoes(ctx, chave));
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_FALSE(std::filesystem::exists(pendencia));
  EXPECT_EQ(impressas, 2);

  // Another client's record, or a record locked by another conclusion: nothing stored, the record kept.
  const std::string outra = "35503082211222333000181000000000005926030000000015";
  tela.NFSeNacional.CodVerificacao = outra;
  grava_pendencia(99);
  ctx = Contexto(tela);
  VendaAtual.PaginaVenda = 5;
  // The failure is told in a message and no exception leaves the conclusion. The warning not to
  // send the DPS again matters because the note is already authorised.
  ConcluirVendaCom(ctx, VendaAtual, acoes(ctx, outra));
  ASSERT_FALSE(mensagens_.empty());
  EXPECT_TRUE(mensagens_.back().starts_with("Não foi possível finalizar a gravação da NFS-e.\r\n\r\nA pendência da DPS "
                                            "pertence ao cliente 99"))
      << mensagens_.back();
  EXPECT_TRUE(mensagens_.back().ends_with("Não envie novamente a DPS. Verifique a situação da venda e tente concluir "
                                          "novamente."));
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_TRUE(std::filesystem::exists(pendencia));
  EXPECT_EQ(VendaAtual.PaginaVenda, 5);  // the wizard stays for another try
  grava_pendencia(10);
  {
    // The lock is held until the end of this block, as another conclusion would hold it. The same
    // call after the block succeeds.
    const auto trava = BloquearPendencia(arquivo);
    ConcluirVendaCom(ctx, VendaAtual, acoes(ctx, outra));
    EXPECT_NE(mensagens_.back().find("Não foi possível bloquear a pendência da NFS-e."), std::string::npos) << mensagens_.back();
    EXPECT_EQ(Conta("Vendas"), 1);
  }
  ConcluirVendaCom(ctx, VendaAtual, acoes(ctx, outra));
  // The second note is stored at last. Three prints in all: one for each stored note and one for
  // the repeat.
  EXPECT_EQ(Conta("Vendas"), 2);
  EXPECT_EQ(impressas, 3);
}

// CONCLUIR takes the national NFS-e from the DPS page through the slots the
// page fills: nothing stored while the page confirmed none, the page's note
// and its launch check once it did.
TEST_F(PostingDatabaseTest, TheConclusionPostsTheNFSeTheDPSPageConfirmed) {
  const std::filesystem::path pendencia = paths::Resolve(ArquivoPendenciaDPS(PastaXMLNFe, 1));
  std::filesystem::create_directories(pendencia.parent_path());
  std::ofstream(pendencia) << R"({"Cliente": 10, "Venda": 0, "XMLDPS": "<DPS/>"})";
  const std::string chave = "35503082211222333000181000000000006026030000000018";
  TelaVenda tela;
  tela.Cliente.Movimento = "NFSe Nacional";
  tela.Servicos = {true, "CNAE PRINCIPAL|6201501|0107", "1", "500,00", "10,00", "Suporte"};
  // The key on the screen is left empty, so the stored key can have come from nowhere but the
  // confirmed note.
  tela.NFSeNacional = {true, "", "PROT-1", "V1", ""};
  NFSeNacionalConfirmada pagina;  // what the page holds
  int conferencias = 0;
  SlotsVenda& s = Slots();
  // Captured by reference: the note is empty at the first try, and filling the variable later is
  // enough for the second.
  s.NFSeNacionalConfirmadaPagina = [&] { return pagina; };
  s.ConferirLancamentoNacional = [&] { ++conferencias; };
  auto concluir = [&] {
    ContextoVenda ctx = Contexto(tela);
    AcoesConclusao a = Acoes(ctx);
    a.nfse_padrao_nacional = [] { return true; };
    LigaPaginaNFSeNacional(a, s);
    ConcluirVendaCom(ctx, VendaAtual, a);
  };
  EXPECT_THROW(concluir(), EAbort);
  ASSERT_FALSE(mensagens_.empty());
  EXPECT_EQ(mensagens_.back(), "Confirme a NFS-e autorizada através da opção Consultar antes de concluir.");
  EXPECT_EQ(Conta("Vendas"), 0);

  pagina = NFSeNacionalConfirmada{"<NFSe/>", chave, "60", "V1", "", 13};
  mensagens_.clear();
  concluir();
  EXPECT_TRUE(mensagens_.empty()) << mensagens_.front();
  // One check for two tries: the first stopped before it got that far.
  EXPECT_EQ(conferencias, 1);
  EXPECT_EQ(Conta("Vendas", "NumeroNFSe = 60 AND Situacao = 'NFSE'"), 1);
  // The note's own key, DPS number and XML are stored, whatever the screen showed.
  EXPECT_EQ(Conta("VendasNFSe", "ChaveAcessoNacional = '" + chave + "' AND NumeroDPSNacional = 13 AND "
                                "CAST(XML AS VARCHAR(100)) = '<NFSe/>'"),
            1);
  EXPECT_FALSE(std::filesystem::exists(pendencia));
  s.NFSeNacionalConfirmadaPagina = nullptr;
  s.ConferirLancamentoNacional = nullptr;
}

// The size is tested before the content is read, and the record must then be a JSON object. The
// client may be written as a text or as a number: "10" here is read as 10.
TEST(PendenciaDPS, AnOversizedRecordIsRefusedUnread) {
  db::testing::TempFolder pasta{"quinvo-pendencia"};
  const std::string arquivo = (pasta.Path() / "DPS-pendente.json").string();
  {
    // The block closes the file before it is read. The filler alone is as long as the limit, so
    // the rest of the record takes the file past it.
    std::ofstream f(arquivo);
    f << R"({"Cliente": "10", "Venda": 7, "XMLDPS": ")" << std::string(kTamanhoMaximoPendencia, 'x') << R"("})";
  }
  try {
    LerPendenciaDPS(arquivo);
    ADD_FAILURE() << "an oversized record was read";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("excede o tamanho permitido"), std::string::npos);
  }
  std::ofstream(arquivo) << R"({"Cliente": "10", "Venda": 7, "XMLDPS": "<DPS/>"})";
  const PendenciaDPS p = LerPendenciaDPS(arquivo);
  EXPECT_EQ(p.Cliente, 10);
  EXPECT_EQ(p.Venda, 7);
  // Client and sale must both match the record. The same client with sale 8 in place of 7 is
  // refused.
  EXPECT_NO_THROW(ConferirLancamentoNacional(arquivo, 10, 7));
  EXPECT_THROW(ConferirLancamentoNacional(arquivo, 10, 8), Exception);
  std::ofstream(arquivo) << "[1, 2]";
  EXPECT_THROW(LerPendenciaDPS(arquivo), Exception);
}

// A continued order with three stored lines; the work lines are the same three.
class ItemRemovalTest : public PostingDatabaseTest {
 protected:
  // Runs the base set-up first and then replaces its work lines with three that come from order
  // 120. Each detail row carries its product's name in a text column, so it can still be
  // recognised after its line number has changed.
  void SetUp() override {
    PostingDatabaseTest::SetUp();
    Executa("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Situacao) VALUES (120, 10, 1, 'PD')");
    std::vector<ItemVendaTMP> linhas;
    for (int n = 1; n <= 3; ++n) {
      const std::string p = "L" + std::to_string(n);
      Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Quantidade) VALUES (120, " +
              std::to_string(n) + ", '01', '" + p + "', 1)");
      Executa("INSERT INTO VendasItensComp (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, PrazoEntrega) VALUES (120, " +
              std::to_string(n) + ", '01', '" + p + "', '" + p + "')");
      Executa("INSERT INTO VendasItensInfAdProd (NumeroVenda, NumeroLanc, infAdProd) VALUES (120, " + std::to_string(n) +
              ", '" + p + "')");
      // The helper takes a plain character pointer, so the product, built here as a string, is set
      // afterwards.
      ItemVendaTMP i = Linha(n, "", 1, 10, "");
      i.CodProduto = p;
      i.NumVendaItem = "120|" + std::to_string(n) + "|N|PD";
      linhas.push_back(i);
    }
    // Removes the tax row of the base set-up, which belongs to a line that is no longer there.
    sql::Executa(Local(), "DELETE FROM VendasItensIBSCBS");
    GravarItensTMP(Local(), linhas);
    sql::Executa(Local(), "INSERT INTO VendasItensIBSCBS (NumeroLanc, CodGrupo, CodProduto) VALUES (3, '01', 'L3')");
  }
  // Describes the removal of one line from the continued order 120. No recalculation is given and
  // the Quelvix flag stays at its default; the tests that need either set it themselves.
  RemocaoItem Remocao(int lanc) {
    RemocaoItem r;
    r.principal = &banco_->Conexao();
    r.local = &Local();
    r.NumeroLanc = lanc;
    r.NumeroVendaEmAberto = 120;
    return r;
  }
};

TEST_F(ItemRemovalTest, TheLineLeavesTheContinuedSaleAndTheOthersMoveUp) {
  ASSERT_TRUE(ExcluirItemVenda(Remocao(2), VendaAtual));
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120"), 2);
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120 AND CodProduto = 'L2'"), 0);
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120 AND CodProduto = 'L3' AND NumeroLanc = 2"), 1);
  EXPECT_EQ(Conta("VendasItensComp", "NumeroVenda = 120 AND PrazoEntrega = 'L3' AND NumeroLanc = 2"), 1);
  EXPECT_EQ(Conta("VendasItensInfAdProd", "NumeroVenda = 120 AND infAdProd = 'L3' AND NumeroLanc = 2"), 1);
  const auto itens = LerItensTMP(Local());
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[1].CodProduto, "L3");
  EXPECT_EQ(itens[1].NumeroLanc, 2);
  // The tax-reform work row follows its line.
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS WHERE NumeroLanc = 2 AND CodProduto = 'L3'"));
}

// A line marked "S" gives back its quantity and that of the extra products taken with it: L1 goes
// from 1 to 1 + 5 = 6, and X from 0 to 5 x 2 = 10.
TEST_F(ItemRemovalTest, AStockLineGivesItsQuantityBackWithItsExtraProducts) {
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('01', 'L1', 1)");
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('01', 'X', 0)");
  Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('01', 'L1', 'S')");
  Executa("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
          "VALUES ('01', 'L1', '01', 'X', 2)");
  sql::Executa(Local(), "UPDATE VendasItensTMP SET Quantidade = 5, BaixarEstoque = 'S' WHERE NumeroLanc = 1");
  ASSERT_TRUE(ExcluirItemVenda(Remocao(1), VendaAtual));
  EXPECT_DOUBLE_EQ(Valor("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'L1'").ToDouble(), 6);
  EXPECT_DOUBLE_EQ(Valor("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'X'").ToDouble(), 10);
  EXPECT_EQ(LerItensTMP(Local()).size(), 2u);
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120 AND CodProduto = 'L1'"), 0);
}

// The recalculation fails after the removal has begun. Both databases must go back together, or
// the work lines and the stored sale would differ.
TEST_F(ItemRemovalTest, AFailureLeavesBothDatabasesAsTheyWere) {
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('01', 'L1', 1)");
  Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('01', 'L1', 'S')");
  sql::Executa(Local(), "UPDATE VendasItensTMP SET BaixarEstoque = 'S' WHERE NumeroLanc = 1");
  RemocaoItem r = Remocao(1);
  r.recalcular = [] { throw Exception("falha no recálculo"); };
  EXPECT_THROW(ExcluirItemVenda(r, VendaAtual), Exception);
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120"), 3);
  EXPECT_DOUBLE_EQ(Valor("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'L1'").ToDouble(), 1);
  EXPECT_EQ(LerItensTMP(Local()).size(), 3u);
}

// With no open sale, the origin in the line just says where it was copied from. The document it
// names must keep its lines and their numbers.
TEST_F(ItemRemovalTest, AReusedLineLeavesItsDocumentAlone) {
  sql::Executa(Local(), "UPDATE VendasItensTMP SET NumVendaItem = '120|2|N|RI'");
  RemocaoItem r = Remocao(2);
  r.NumeroVendaEmAberto = 0;
  ASSERT_TRUE(ExcluirItemVenda(r, VendaAtual));
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120"), 3);
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120 AND CodProduto = 'L3' AND NumeroLanc = 3"), 1);
  EXPECT_EQ(LerItensTMP(Local()).size(), 2u);
  // A line number that isn't in the work table gives false and no exception.
  EXPECT_FALSE(ExcluirItemVenda(Remocao(9), VendaAtual));
}

// Outside the "Quelvix" edition its certificate rows are not looked at.
TEST_F(ItemRemovalTest, OtherEditionsLeaveTheCertificatesAlone) {
  Executa("CREATE TABLE VendasItensCert_QW (IDPK Integer, NumeroVenda Integer, NumeroLanc Integer, "
          "CodGrupo Char(16), CodProduto Char(30), NumLote Char(40))");
  sql::Executa(Local(), "CREATE TABLE VendasItensCert_QW (NumeroLanc Integer, CodGrupo Char(16), "
                        "CodProduto Char(30), NumLote Char(40))");
  Executa("INSERT INTO VendasItensCert_QW (IDPK, NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumLote) "
          "VALUES (1, 120, 1, '01', 'L1', 'A')");
  sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote) "
                        "VALUES (1, '01', 'L1', 'A')");
  // The certificate rows sit on the removed line itself, in both databases, so a removal that
  // touched them here would show at once.
  ASSERT_TRUE(ExcluirItemVenda(Remocao(1), VendaAtual));
  EXPECT_EQ(Conta("VendasItensCert_QW", "NumeroVenda = 120 AND CodProduto = 'L1'"), 1);
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensCert_QW WHERE CodProduto = 'L1'"));
}

TEST_F(ItemRemovalTest, InTheQuelvixEditionTheCertificatesGoAndFollowTheirLines) {
  Executa("CREATE TABLE VendasItensCert_QW (IDPK Integer, NumeroVenda Integer, NumeroLanc Integer, "
          "CodGrupo Char(16), CodProduto Char(30), NumLote Char(40))");
  sql::Executa(Local(), "CREATE TABLE VendasItensCert_QW (NumeroLanc Integer, CodGrupo Char(16), "
                        "CodProduto Char(30), NumLote Char(40))");
  for (int n : {1, 2, 3}) {
    // The part that both inserts share: line number, group and product, such as "1, '01', 'L1'".
    const std::string k = std::to_string(n) + ", '01', 'L" + std::to_string(n) + "'";
    Executa("INSERT INTO VendasItensCert_QW (IDPK, NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumLote) VALUES (" +
            std::to_string(n) + ", 120, " + k + ", 'A')");
    sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote) VALUES (" + k +
                              ", 'A')");
  }
  RemocaoItem r = Remocao(1);
  r.quelvix = true;
  ASSERT_TRUE(ExcluirItemVenda(r, VendaAtual));
  EXPECT_EQ(Conta("VendasItensCert_QW", "CodProduto = 'L1'"), 0);
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensCert_QW WHERE CodProduto = 'L1'"));
  // L2 and L3 are lines 1 and 2 now, and so are their certificates.
  EXPECT_EQ(Conta("VendasItensCert_QW", "NumeroVenda = 120 AND CodProduto = 'L2' AND NumeroLanc = 1"), 1);
  EXPECT_EQ(Conta("VendasItensCert_QW", "NumeroVenda = 120 AND CodProduto = 'L3' AND NumeroLanc = 2"), 1);
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensCert_QW WHERE CodProduto = 'L3' AND NumeroLanc = 2"));

  // Removes the first line again. L3 has now moved twice, from 3 to 2 and then to 1, and its
  // certificate must have moved with it each time.
  r = Remocao(1);  // L2 now
  r.quelvix = true;
  ASSERT_TRUE(ExcluirItemVenda(r, VendaAtual));
  EXPECT_EQ(Conta("VendasItensCert_QW", "NumeroVenda = 120"), 1);
  EXPECT_EQ(Conta("VendasItensCert_QW", "CodProduto = 'L3' AND NumeroLanc = 1"), 1);
}

// The NF-e mail of the editions: "JX" attaches its certificate of conformity
// when the file is there; "Quelvix" prints the analysis certificate of every
// stored item when the sale has certificate rows and attaches one per item.
TEST_F(PostingDatabaseTest, TheEditionsAddTheirCertificatesToTheNFeMail) {
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Situacao, NumeroNFe) VALUES (130, 10, 1, 'NF', 1234)");
  for (int n : {1, 2})
    Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Quantidade) VALUES (130, " +
            std::to_string(n) + ", '01', 'C" + std::to_string(n) + "', 1)");
  Executa("CREATE TABLE VendasItensCert_QW (IDPK Integer, NumeroVenda Integer, NumeroLanc Integer, "
          "CodGrupo Char(16), CodProduto Char(30), NumLote Char(40))");
  auto existe = [](const std::string&) { return true; };
  std::vector<std::string> impressos;
  auto imprime = [&impressos](int lanc, const std::string& grupo, const std::string& produto) {
    impressos.push_back(std::to_string(lanc) + grupo + produto);
  };
  const std::string c1 = "C:\\Quinvo\\PDF\\Certificado\\Certificado_ACMELTDA_1_1234.pdf";
  const std::string c2 = "C:\\Quinvo\\PDF\\Certificado\\Certificado_ACMELTDA_2_1234.pdf";
  struct Caso {
    const char* edicao;
    bool com_certificados;
    std::vector<std::string> anexos;
    std::vector<std::string> impressos;
  };
  const Caso casos[] = {
      {"JX", false, {"a.xml", "C:\\Quinvo\\PDF\\CertConform1234.pdf"}, {}},
      {"Quelvix", false, {"a.xml", c1, c2}, {}},
      {"Quelvix", true, {"a.xml", c1, c2}, {"101C1", "201C2"}},
      {"", true, {"a.xml"}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.edicao) + (c.com_certificados ? " com certificados" : ""));
    Executa("DELETE FROM VendasItensCert_QW");
    if (c.com_certificados)
      Executa("INSERT INTO VendasItensCert_QW (IDPK, NumeroVenda, NumeroLanc, CodGrupo, CodProduto) "
              "VALUES (1, 130, 2, '01', 'C2')");
    impressos.clear();
    std::vector<std::string> anexos = {"a.xml"};
    // New attachments are added behind the XML already in the list. The file names use the
    // company's name without its blank and the number of the line.
    AnexosEdicaoNFe(banco_->Conexao(), c.edicao, 130, "ACME LTDA", "1234", existe, imprime, anexos);
    EXPECT_EQ(anexos, c.anexos);
    EXPECT_EQ(impressos, c.impressos);
  }
  // Without the file the certificate of conformity is not attached.
  std::vector<std::string> anexos;
  AnexosEdicaoNFe(banco_->Conexao(), "JX", 130, "", "1234", [](const std::string&) { return false; }, imprime, anexos);
  EXPECT_TRUE(anexos.empty());
}

// The line asks for number 9 but gets 3, the next one after the two already there. The purchase
// price and the calculator's values go to the product in the same call.
TEST_F(PostingDatabaseTest, ALaunchedLineGoesLastAndTheCalculatorsDataGoToTheProduct) {
  Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, AliquotaIVAComp) VALUES ('01', 'P1', 10)");
  LinhaLancada l;
  l.linha = Linha(9, "P1", 1, 10, "S");
  CalculadoraST k;
  k.AliquotaIVACompra = "35,5";
  k.Aquisicao = "F";
  l.produto = AtualizacaoProduto{40, k, 3.2146};
  EXPECT_EQ(GravarLinhaLancada(banco_->Conexao(), Local(), l), 3);
  EXPECT_EQ(LerItensTMP(Local()).size(), 3u);
  EXPECT_DOUBLE_EQ(Valor("SELECT PrecoCompra FROM CadProdutos WHERE CodProduto = 'P1'").ToDouble(), 40);
  EXPECT_DOUBLE_EQ(Valor("SELECT AliquotaIVAComp FROM CadProdutosFiscal WHERE CodProduto = 'P1'").ToDouble(), 35.5);
  EXPECT_EQ(Valor("SELECT Aquisicao FROM CadProdutosFiscal WHERE CodProduto = 'P1'").ToText(), "F");
  // A box that is no number changes neither database.
  l.produto->calculo.AliquotaIVACompra = "x";
  // The text "x" is no number, so the call fails as a whole: no fourth line appears in the work
  // file and the product keeps its 35.5.
  EXPECT_ANY_THROW(GravarLinhaLancada(banco_->Conexao(), Local(), l));
  EXPECT_EQ(LerItensTMP(Local()).size(), 3u);
  EXPECT_DOUBLE_EQ(Valor("SELECT AliquotaIVAComp FROM CadProdutosFiscal WHERE CodProduto = 'P1'").ToDouble(), 35.5);
}

// The list of CFOPs is filtered by the kind of operation and comes back sorted. Client and company
// in different states lead to 6.102, and a service invoice has no CFOP to offer.
TEST_F(PostingDatabaseTest, PickListsAndTheSimplesNacionalCreditRate) {
  Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES ('REVENDA', '5.405', 'SDE')");
  Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES ('INTERESTADUAL', '6.102', 'SFE')");
  EXPECT_EQ(CarregarCFOPs(banco_->Conexao(), "SDE"), (std::vector<std::string>{"5.102", "5.405"}));
  EXPECT_TRUE(CarregarCFOPs(banco_->Conexao(), TipoOperacaoCFOP("NFSe", "SP", "SP")).empty());
  EXPECT_EQ(CarregarCFOPs(banco_->Conexao(), TipoOperacaoCFOP("SAÍDA", "RJ", "SP")), (std::vector<std::string>{"6.102"}));
  Executa("INSERT INTO CadUnidades (Unidade) VALUES ('UN')");
  Executa("INSERT INTO CadUnidades (Unidade) VALUES (NULL)");
  Executa("INSERT INTO CadUnidades (Unidade) VALUES ('KG')");
  const auto unidades = CarregarUnidades(banco_->Conexao());
  EXPECT_EQ(unidades.size(), 2u);
  // Three units were inserted, one of them null. Loading the list deletes the null row from the
  // table and doesn't just skip it.
  EXPECT_EQ(Conta("CadUnidades"), 2);
  Executa("INSERT INTO CadEmpresasCredSNCFOP (ID, CodEmpresa, CFOP, AliquotaCredSN) VALUES (1, 1, '5.102', 1.255)");
  Executa("INSERT INTO CadEmpresasCredSNCFOP (ID, CodEmpresa, CFOP, AliquotaCredSN) VALUES (2, 2, '5.405', 3)");
  // The stored rate of 1.255 is rounded to two decimals. A CFOP without a row for this company
  // gives 0.
  EXPECT_DOUBLE_EQ(AliquotaCredSNPorCFOP(banco_->Conexao(), 1, "5.102"), 1.26);
  EXPECT_EQ(AliquotaCredSNPorCFOP(banco_->Conexao(), 1, "5.405"), 0);  // another company's row
}

TEST_F(PostingDatabaseTest, StoredLogosFillTheFixedFilesOfTheCompanyInUse) {
  // Stores the images as binary values through an attachment of its own. A null second image
  // leaves that column empty.
  auto grava = [this](int empresa, const char* danfe, const char* orc) {
    auto c = banco_->Banco().Attach();
    sql::Executa(*c, "INSERT INTO CadEmpresasLogo (CodEmpresa, LogoDanfe, LogoOrcPed) VALUES (?, ?, ?)",
                 {empresa, db::Bytes{danfe}, orc ? db::Value(db::Bytes{orc}) : db::Value()});
  };
  grava(1, "jpg-danfe-1", nullptr);
  grava(2, "jpg-danfe-2", "jpg-orc-2");
  const auto fixo = pasta_.Path() / "Imagens" / "LogoDanfe.jpg";
  const auto fixo_orc = pasta_.Path() / "Imagens" / "LogoOrcPed.jpg";
  std::filesystem::create_directories(fixo.parent_path());
  // Reads the file in binary mode and closes it on return, so the next call can write it again.
  auto le = [](const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  // A configured file that exists wins.
  std::ofstream(pasta_.Path() / "meu_logo.jpg") << "meu";
  GravarLogosEmpresa(banco_->Conexao(), 1, (pasta_.Path() / "meu_logo.jpg").string(), "");
  EXPECT_FALSE(std::filesystem::exists(fixo));
  GravarLogosEmpresa(banco_->Conexao(), 1, "", "");
  EXPECT_EQ(le(fixo), "jpg-danfe-1");
  // Company 1 has no logo for quotes and orders, so no file is made for it.
  EXPECT_FALSE(std::filesystem::exists(fixo_orc));
  // The second company of the installation gets its own logo, not the first one's.
  GravarLogosEmpresa(banco_->Conexao(), 2, "", "");
  EXPECT_EQ(le(fixo), "jpg-danfe-2");
  EXPECT_EQ(le(fixo_orc), "jpg-orc-2");
  // A company without stored logos leaves the files alone.
  GravarLogosEmpresa(banco_->Conexao(), 3, "", "");
  EXPECT_EQ(le(fixo), "jpg-danfe-2");
}

// ANA is the seller of user 7 and BETO that of user 8. Clients 121 and 123 belong to BETO and 122
// to ANA. A search is accepted when at least one client found is the user's own or belongs to
// nobody.
TEST_F(PostingDatabaseTest, TheUsersSellerDecidesWhichClientsItMayServe) {
  Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor, IDPKPermissoes) VALUES (1, 'ANA', 7)");
  Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor, IDPKPermissoes) VALUES (2, 'BETO', 8)");
  Executa("INSERT INTO CadClientes (CodCliente, Nome, Fantasia) VALUES (121, 'MERCADO SOL', 'SOLZINHO')");
  Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (123, 'PADARIA LUA')");
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor) VALUES (121, 2)");
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor) VALUES (122, 1)");
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor) VALUES (123, 2)");
  auto& c = banco_->Conexao();
  VerificacaoVendedor v = VerificarVendedorDoCliente(c, 7, {121, 122, 123});
  EXPECT_TRUE(v.aceito);
  // The answer is a position in the list, counted from 0: client 122 is the second.
  EXPECT_EQ(v.cliente, 1u);
  v = VerificarVendedorDoCliente(c, 7, {121, 999});  // 999 has no seller: free to all
  EXPECT_TRUE(v.aceito);
  EXPECT_EQ(v.cliente, 1u);
  v = VerificarVendedorDoCliente(c, 7, {121, 123});
  EXPECT_FALSE(v.aceito);
  EXPECT_EQ(v.mensagem, "Os clientes encontrados pertencem a outro vendedor. Vendedor associado: BETO");
  // A user without a seller isn't blocked, but gets a reminder to have one assigned.
  v = VerificarVendedorDoCliente(c, 0, {121});
  EXPECT_TRUE(v.aceito);
  EXPECT_EQ(v.mensagem, "É necessário associar o vendedor ao seu próprio usuário e senha!");

  EXPECT_EQ(LocalizarClientesDoVendedor(c, 7, "123"), "O cliente 123 pertence ao vendedor BETO");
  // The search text is trimmed and looked for inside the names, so " ZINH " finds 121 by its trade
  // name, SOLZINHO. A text such as "12x3" matches neither a code nor a name and gives an empty
  // answer.
  EXPECT_EQ(LocalizarClientesDoVendedor(c, 7, " ZINH "), "O cliente 121 pertence ao vendedor BETO");
  EXPECT_EQ(LocalizarClientesDoVendedor(c, 8, "123"), "");  // the user's own seller
  EXPECT_EQ(LocalizarClientesDoVendedor(c, 7, "12x3"), "");
}

// Goes through the real dialog, scripted, where the voucher test answers in its place. The first
// order takes 9 from the list; the second turns the list down and gets 56 + 1 = 57 from the
// counter.
TEST_F(PostingDatabaseTest, TheFreedNumberIsChosenInItsDialogBeforeTheOrderIsStored) {
  Executa("INSERT INTO NumeroPedOSVendas (NumeroPedOS) VALUES (56)");
  Executa("INSERT INTO NumeroPedOSVendasDisp (NumeroPedOS, Motivo) VALUES (5, 'NFe 10 Cancelada')");
  Executa("INSERT INTO NumeroPedOSVendasDisp (NumeroPedOS, Motivo) VALUES (9, 'NFe 11 Cancelada')");
  using sales::entry::TVendasNumeroOSPedDispForm1;
  ui::testing::ScriptedDialogs s;
  TelaVenda tela;
  tela.Itens.GerarPedido = true;
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  a.escolher_numero_livre = [](const std::vector<int>&) { return EscolherNumeroLivre(); };
  // "Selecionar" on the second row: the order takes 9, which is used up.
  s.Modal<TVendasNumeroOSPedDispForm1>([](TVendasNumeroOSPedDispForm1& f) {
    f.DataSource1->DataSet()->Last();
    ui::testing::Click(f.SpeedButton1);
  });
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(Valor("SELECT NumeroPedOS FROM Vendas WHERE NumeroVenda = " + std::to_string(quinvo::NumeroVendaAtual)).ToInt64(), 9);
  EXPECT_EQ(Conta("NumeroPedOSVendasDisp"), 1);
  EXPECT_EQ(Valor("SELECT NumeroPedOS FROM NumeroPedOSVendas").ToInt64(), 56);
  // "Ignorar": the counter gives the next number, the freed one stays.
  GravarItensTMP(Local(), itens_iniciais_);
  ctx = Contexto(tela);
  s.Modal<TVendasNumeroOSPedDispForm1>([](TVendasNumeroOSPedDispForm1& f) { ui::testing::Click(f.SpeedButton2); });
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(Valor("SELECT NumeroPedOS FROM Vendas WHERE NumeroVenda = " + std::to_string(quinvo::NumeroVendaAtual)).ToInt64(), 57);
  EXPECT_EQ(Conta("NumeroPedOSVendasDisp", "NumeroPedOS = 5"), 1);
  s.ExpectAllUsed();
}

// The dialog answers with a position in the client's list, not with the seller's code: choosing
// code 6 gives 1. Closing it with nothing chosen gives no value.
TEST_F(PostingDatabaseTest, TheSellerDialogListsTheClientsSellersAndAnswersTheOneChosen) {
  Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (5, 'ANA')");
  Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (6, 'RUI')");
  Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (7, 'ZECA')");
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor, Comissao) VALUES (10, 5, 'ANA', 2.5)");
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor, Comissao) VALUES (10, 6, 'RUI', 10)");
  using sales::entry::TVendasSelecionarVendedor1Form1;
  ui::testing::ScriptedDialogs s;
  const auto lista = VendedoresDoCliente(banco_->Conexao(), 10);
  s.Modal<TVendasSelecionarVendedor1Form1>([](TVendasSelecionarVendedor1Form1& f) {
    EXPECT_EQ(f.DataSource1->DataSet()->RecordCount(), 2);  // the client's two, not the registry's three
    f.DBLookupComboBox1->SetKeyValue(db::Value(6));
    ui::testing::Click(f.BitBtn1);
  });
  EXPECT_EQ(EscolherVendedor(lista, 10), std::optional<size_t>(1));
  // "OK" with no seller chosen answers nothing.
  s.Modal<TVendasSelecionarVendedor1Form1>([](TVendasSelecionarVendedor1Form1& f) { ui::testing::Click(f.BitBtn1); });
  EXPECT_EQ(EscolherVendedor(lista, 10), std::nullopt);
  // With the order details page up, the seller the user picks also goes to
  // its hidden seller box; a dialog left without a choice leaves it alone.
  std::unique_ptr<sales::entry::TVendasDetalhesOSPedValeForm1> detalhes(
      new sales::entry::TVendasDetalhesOSPedValeForm1(nullptr));
  detalhes->Edit8->SetText("");
  s.Modal<TVendasSelecionarVendedor1Form1>([](TVendasSelecionarVendedor1Form1& f) {
    // Picks the row the way a user does, whereas the first dialog had its key set by code. The
    // details page must receive the name from a choice made this way.
    f.DBLookupComboBox1->UserSelect(1);
    ui::testing::Click(f.BitBtn1);
  });
  EXPECT_EQ(EscolherVendedor(lista, 10), std::optional<size_t>(1));
  EXPECT_EQ(detalhes->Edit8->Text(), "RUI");
  s.Modal<TVendasSelecionarVendedor1Form1>([](TVendasSelecionarVendedor1Form1& f) { ui::testing::Click(f.BitBtn1); });
  EXPECT_EQ(EscolherVendedor(lista, 10), std::nullopt);
  EXPECT_EQ(detalhes->Edit8->Text(), "RUI");
  s.ExpectAllUsed();
}

// Covers the open-launch dialog from both sides: taking up a stored order, with another one
// deleted from the list first, and starting a new sale. Of the three launches the quote is left
// out, because the wizard's launch type is an order.
TEST_F(PostingDatabaseTest, TheOpenLaunchChosenComesBackIntoTheWorkLines) {
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, NumeroCli, CodEmpresa, Situacao) VALUES (300, 1, 10, 1, 'PD')");
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, NumeroCli, CodEmpresa, Situacao) VALUES (301, 2, 10, 1, 'PDC')");
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, NumeroCli, CodEmpresa, Situacao) VALUES (302, 3, 10, 1, 'OS')");
  Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, ValorUnitItem, "
          "ValorTotalItem, SitTributaria) VALUES (301, 1, '01', 'P3', 'PORCA M8', 4, 0.5, 2, '000')");
  LimparItensTMP(Local());
  ClienteDeUmPedido();
  using sales::entry::TVendasExistForm1;
  ui::testing::ScriptedDialogs s;
  // The registry tables are created just when no module exists yet, and the pointer then owns them
  // until the test ends.
  std::unique_ptr<TMD_Tb_Cad> cadastros(MD_Tb_Cad ? nullptr : new TMD_Tb_Cad(nullptr, MD->ZConnection1));
  // The two orders are offered, under the overlay and with the voucher
  // billing open for the dialog; "Selecione" on the second.
  s.Modal<TVendasExistForm1>([this, &s](TVendasExistForm1& f) {
    // Checked from inside the dialog, because the table and the overlay are open just while it is
    // shown. After the call both must be closed again.
    EXPECT_TRUE(MD_Tb_Cad->ZTbCadClientesVale->Active());
    EXPECT_NE(core::TransparenciaForm1, nullptr);
    EXPECT_EQ(f.DataSource1->DataSet()->RecordCount(), 2);
    // The order "PD" deleted: the list read again keeps only the "PDC" one.
    f.DataSource1->DataSet()->First();
    f.DBGrid1->SelectedRows().SetCurrentRowSelected(true);
    // The answers are queued before the click, since the deletion asks for a confirmation and then
    // for a reason.
    s.Question("Esta ação excluirá permanentemente o registro selecionado.");
    s.Input("Motivo da Exclusão").Return("DESISTIU");
    ui::testing::Click(f.SpeedButton3);
    EXPECT_EQ(Valor("SELECT Situacao FROM Vendas WHERE NumeroVenda = 300").ToText().substr(0, 3), "EXC");
    ASSERT_EQ(f.DataSource1->DataSet()->RecordCount(), 1);
    EXPECT_EQ(f.DataSource1->DataSet()->FieldByName("NumeroVenda")->AsInteger(), 301);
    f.DataSource1->DataSet()->Last();
    ui::testing::Click(f.SpeedButton1);
  });
  CarregarLancamentoEmAberto(nullptr);
  EXPECT_FALSE(MD_Tb_Cad->ZTbCadClientesVale->Active());
  EXPECT_EQ(core::TransparenciaForm1, nullptr);
  EXPECT_EQ(VendaAtual.NumeroVendaEmAberto, 301);
  EXPECT_EQ(VendaAtual.LancamentoCarregado, 1);
  const auto linhas = LerItensTMP(Local());
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].CodProduto, "P3");
  // The origin names the sale, its line and the status "PDC", so a later conclusion knows which
  // document it continues.
  EXPECT_EQ(linhas[0].NumVendaItem, "301|1|N|PDC");
  // "Novo": the sale starts empty, under the reform without tax-reform rows
  // left over from an earlier sale.
  LimparItensTMP(Local());
  VendaAtual = {};
  sql::Executa(Local(), "INSERT INTO VendasItensIBSCBS (NumeroLanc, CodGrupo, CodProduto) VALUES (1, '01', 'P9')");
  EmpresaEmitirNFReformaTrib = "SIM";
  // Starting a new sale under the tax reform has to clear old tax rows. The row for P9, put in
  // above, would otherwise attach itself to the first line of the new sale.
  s.Modal<TVendasExistForm1>([](TVendasExistForm1& f) { ui::testing::Click(f.SpeedButton2); });
  CarregarLancamentoEmAberto(nullptr);
  EmpresaEmitirNFReformaTrib.clear();
  EXPECT_EQ(VendaAtual.NumeroVendaEmAberto, 0);
  EXPECT_TRUE(LerItensTMP(Local()).empty());
  EXPECT_EQ(VendaAtual.SituacaoLancamentoAberto, "");
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS"));
  Slots().LerTelaVenda = nullptr;
  s.ExpectAllUsed();
}

// In the Quelvix edition the launch taken up brings its certificates in
// place of those the work copy held, with the empty date as none.
TEST_F(PostingDatabaseTest, AnOpenLaunchOfTheQuelvixEditionBringsItsCertificates) {
  TMD_QW qw(nullptr, &banco_->Conexao(), &Local());
  TextoCustomizacao = Campos(54, {{1, "Quelvix"}});
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, NumeroCli, CodEmpresa, Situacao) VALUES (301, 2, 10, 1, 'PD')");
  Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Quantidade, SitTributaria) "
          "VALUES (301, 1, '01', 'P3', 4, '000')");
  Executa("INSERT INTO VendasItensCert_QW (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumLote, DtFabricacao) "
          "VALUES (301, 1, '01', 'P3', 'L-301', '1899-12-30')");
  LimparItensTMP(Local());
  sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote) "
                        "VALUES (1, '01', 'P9', 'DE-OUTRA-VENDA')");
  ClienteDeUmPedido();
  ui::testing::ScriptedDialogs s;
  s.Modal<sales::entry::TVendasExistForm1>(
      [](sales::entry::TVendasExistForm1& f) { ui::testing::Click(f.SpeedButton1); });
  CarregarLancamentoEmAberto(nullptr);
  Slots().LerTelaVenda = nullptr;
  EXPECT_EQ(VendaAtual.NumeroVendaEmAberto, 301);
  const auto certificados =
      sql::Consulta(Local(), "SELECT NumeroLanc, CodProduto, NumLote, DtFabricacao FROM VendasItensCert_QW");
  ASSERT_EQ(certificados.size(), 1u);
  EXPECT_EQ(certificados[0][1].ToText().substr(0, 2), "P3");
  EXPECT_EQ(certificados[0][2].ToText().substr(0, 5), "L-301");
  // The stored date is 1899-12-30, which means no date, and it arrives in the work copy as null.
  EXPECT_TRUE(certificados[0][3].IsNull());
  s.ExpectAllUsed();
}

// The sale in progress holds P1 (line 1) and P2 (line 2). Stored: order 200
// (number 15) with P1 3 x 4,00 and P3 5 x 1,00 (taxable unit, complement and
// an IBS/CBS row); quote 201 (number 15 too, no items); invoice 202 (NF-e 900)
// with P2. P3 has 2 in stock and takes 2 of component X (stock -4) per unit.
class ItemReuseTest : public PostingDatabaseTest {
 protected:
  // The order has one product that is already in the sale and one that is not, so a single call
  // shows both ways of re-using an item. The base set-up leaves P1 with 7 in stock.
  void SetUp() override {
    PostingDatabaseTest::SetUp();
    Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, CodEmpresa, Situacao) VALUES (200, 15, 1, 'PD')");
    Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, CodEmpresa, Situacao) VALUES (201, 15, 1, 'OS')");
    Executa("INSERT INTO Vendas (NumeroVenda, NumeroNFe, CodEmpresa, Situacao) VALUES (202, 900, 1, 'NF')");
    Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, "
            "ValorUnitItem, ValorTotalItem, SitTributaria, ValorPIS) VALUES (200, 1, '01', 'P1', 'Produto P1', 3, 4, "
            "12, '0.00', 0.2)");
    Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, "
            "ValorUnitItem, ValorTotalItem, SitTributaria) VALUES (200, 2, '01', 'P3', 'PARAFUSO SEXTAVADO M8', 5, 1, "
            "5, '000')");
    Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Quantidade) VALUES (202, 1, '01', "
            "'P2', 1)");
    Executa("INSERT INTO VendasItensUnidTrib (NumeroVenda, NumeroLanc, UnidadeTrib, QuantidadeTrib) VALUES (200, 2, "
            "'CX', 0.5)");
    Executa("INSERT INTO VendasItensComp (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, CSTIPI, BaixarEstoque) VALUES "
            "(200, 2, '01', 'P3', '50', 'S')");
    Executa("INSERT INTO VendasItensIBSCBS (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, gCBS_pCBS) VALUES (200, 2, "
            "'01', 'P3', 0.9)");
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('01', 'P3', 2)");
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('01', 'X', -4)");
    Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('01', 'P3', 'S')");
    Executa("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
            "VALUES ('01', 'P3', '01', 'X', 2)");
  }
  // Options for re-using by order number in company 1, with stock taken. Negative stock is left at
  // its default, and a test that wants it refused says so.
  static OpcoesReutilizacao Pedido(const char* numero = "15") {
    OpcoesReutilizacao o;
    o.numero = numero;
    o.cod_empresa = 1;
    o.baixa_estoque = true;
    return o;
  }
  Reutilizacao Reutiliza(const OpcoesReutilizacao& o) { return ReutilizarItens(banco_->Conexao(), Local(), o); }
  double Estoque(const char* produto) {
    return Valor(std::string("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = '") + produto + "'").ToDouble();
  }
};

// An order is searched for by its own number, so 201, which is a sale number, isn't found. With
// the counter setting "2" the same text is read as the sale number and finds the quote, which has
// no items to give.
TEST_F(ItemReuseTest, TheDocumentIsFoundByTheKindAndTheCounterInUse) {
  struct Caso {
    bool nota;
    const char* numero;
    const char* contador;
    int venda;
    const char* mensagem;
  };
  const Caso casos[] = {
      {true, "900", "", 202, ""},
      {false, "15", "", 200, ""},        // the order, not the quote of the same number
      {false, "201", "", 0, "Não existe nenhuma NF ou Pedido/Orçamento com este número!"},
      {false, "201", "2", 201, "Não foi possível reutilizar os itens!"},  // any kind by NumeroVenda
      {true, "15", "", 0, "Não existe nenhuma NF ou Pedido/Orçamento com este número!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero);
    OpcoesReutilizacao o = Pedido(c.numero);
    o.itens_nota_fiscal = c.nota;
    o.contador_indep = c.contador;
    o.baixa_estoque = false;
    const Reutilizacao r = Reutiliza(o);
    EXPECT_EQ(r.NumeroVenda, c.venda);
    EXPECT_EQ(r.mensagem, c.mensagem);
  }
  // A number that isn't made of digits, or an empty one, is an error and not a search without
  // result.
  EXPECT_THROW(Reutiliza(Pedido("15a")), Exception);
  EXPECT_THROW(Reutiliza(Pedido("")), Exception);
}

TEST_F(ItemReuseTest, ItemsJoinTheirProductsLineOrComeAsNewLinesAndTakeStock) {
  OpcoesReutilizacao o = Pedido();
  o.gerar_vale = true;
  const Reutilizacao r = Reutiliza(o);
  EXPECT_EQ(r.desfecho, DesfechoReutilizacao::Reutilizado);
  EXPECT_TRUE(r.em_falta.empty());
  const auto itens = LerItensTMP(Local());
  ASSERT_EQ(itens.size(), 3u);
  // P1 was in the sale: quantity added, the stored unit value, total not rounded.
  EXPECT_DOUBLE_EQ(itens[0].Quantidade, 5);
  EXPECT_DOUBLE_EQ(itens[0].ValorUnitItem, 4);
  EXPECT_DOUBLE_EQ(itens[0].ValorTotalItem, 20);
  EXPECT_EQ(itens[0].NumVendaItem, "");
  const ItemVendaTMP& p3 = itens[2];
  EXPECT_EQ(p3.NumeroLanc, 3);
  EXPECT_EQ(p3.NumVendaItem, "200|2|N|RI");
  EXPECT_EQ(p3.Descricao, "PARAFUSO SEXTAVADO M8");
  EXPECT_EQ(p3.UnidadeTrib, "CX");
  EXPECT_EQ(p3.CSTIPI_NFe, "50");
  EXPECT_EQ(p3.BaixarEstoque, "S");
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS WHERE NumeroLanc = 3 AND CodProduto = 'P3' AND "
                                     "gCBS_pCBS = 0.9"));
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensVLCupom WHERE NumeroLanc = 1 AND Quantidade = 5"));
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensVLCupom WHERE NumeroLanc = 3 AND CodProduto = 'P3'"));
  // Negative stock allowed: 7 - 3, 2 - 5, and the component -4 - 2 x 5.
  EXPECT_DOUBLE_EQ(Estoque("P1"), 4);
  EXPECT_DOUBLE_EQ(Estoque("P3"), -3);
  EXPECT_DOUBLE_EQ(Estoque("X"), -14);
}

// With repeated items allowed, each stored item becomes a line of its own with an origin. That
// origin is how the second call knows that the order is already in the sale, and it changes
// nothing.
TEST_F(ItemReuseTest, RepeatedItemsAreNewLinesAndTheSameOrderIsRefusedTheSecondTime) {
  sql::Executa(Local(), "DELETE FROM VendasItensTMP");
  OpcoesReutilizacao o = Pedido();
  o.repete_item = true;
  o.baixa_estoque = false;  // a quote moves no stock
  o.lancamento_sem_estoque = true;
  ASSERT_EQ(Reutiliza(o).desfecho, DesfechoReutilizacao::Reutilizado);
  const Reutilizacao segunda = Reutiliza(o);
  EXPECT_EQ(segunda.desfecho, DesfechoReutilizacao::JaLancado);
  EXPECT_EQ(segunda.mensagem, "Pedido já lançado!");
  const auto itens = LerItensTMP(Local());
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0].NumVendaItem, "200|1|N|RI");
  // The new lines are marked "N" because this launch takes no stock, and the balances of 7 and 2
  // stay as they were.
  EXPECT_EQ(itens[1].BaixarEstoque, "N");
  EXPECT_DOUBLE_EQ(Estoque("P1"), 7);
  EXPECT_DOUBLE_EQ(Estoque("P3"), 2);
}

TEST_F(ItemReuseTest, ShortStockTakesBackOnlyWhatTheItemAdded) {
  Executa("UPDATE CadProdutos SET QtdeAtual = 1 WHERE CodProduto = 'P1'");
  OpcoesReutilizacao o = Pedido();
  o.permite_estoque_negativo = false;
  const Reutilizacao r = Reutiliza(o);
  ASSERT_EQ(r.em_falta.size(), 2u);
  EXPECT_EQ(r.em_falta[1].CodProduto, "P3");
  EXPECT_DOUBLE_EQ(r.em_falta[1].Quantidade, 5);
  EXPECT_DOUBLE_EQ(r.em_falta[1].QtdeAtual, 2);
  // The line P1 was added to keeps what it had; P3's line and its rows go.
  const auto itens = LerItensTMP(Local());
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_DOUBLE_EQ(itens[0].Quantidade, 2);
  EXPECT_DOUBLE_EQ(itens[0].ValorUnitItem, 2.125);
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS WHERE NumeroLanc = 3"));
  EXPECT_DOUBLE_EQ(Estoque("P1"), 1);
  EXPECT_DOUBLE_EQ(Estoque("P3"), 2);
  EXPECT_DOUBLE_EQ(Estoque("X"), -4);
}

// Uses the slot that the dialog calls, where the options come from the settings and the screen. P1
// has enough stock, 7 against 3, and is taken, while P3 is listed as missing.
TEST_F(ItemReuseTest, TheReuseDialogsCallListsTheMissingItemsAndRefusesTheSameOrderTwice) {
  // No negative stock, and a re-used item is always a line of its own.
  TextoCustomizacao = Campos(54, {{3, "Não"}, {20, "Sim"}});
  sql::Executa(Local(), "DELETE FROM VendasItensTMP");
  TelaVenda tela;
  tela.Cliente.LancamentoPedido = true;
  Slots().LerTelaVenda = [tela] { return tela; };
  ui::testing::ScriptedDialogs s;
  // P3 is short (5 asked, 2 in stock): the missing-stock list is previewed.
  s.Modal("frmPreview", [](ui::TForm& f) { f.Close(); });
  Slots().ReutilizarItens(false, "15");
  const auto itens = LerItensTMP(Local());
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_EQ(itens[0].CodProduto, "P1");
  EXPECT_DOUBLE_EQ(itens[0].Quantidade, 3);
  EXPECT_DOUBLE_EQ(Estoque("P3"), 2);
  // The same order again: its message and the caller's steps stop.
  EXPECT_THROW(Slots().ReutilizarItens(false, "15"), EAbort);
  EXPECT_EQ(s.LastText(), "Pedido já lançado!");
  Slots().LerTelaVenda = nullptr;
  s.ExpectAllUsed();
}

// The "Quelvix" edition: a new line brings its certificates under its own
// number, the sale's own certificates stay, and a deleted order is refused.
TEST_F(ItemReuseTest, InTheQuelvixEditionNewLinesBringTheirCertificates) {
  Executa("CREATE TABLE VendasItensCert_QW (IDPK Integer, NumeroVenda Integer, NumeroLanc Integer, "
          "CodGrupo Char(16), CodProduto Char(30), NumLote Char(40), ItemTestado Char(40), MetodoTestado Char(40), "
          "Unidade Char(40), Especificacao Char(40), Resultado Char(40), DtFabricacao Date, Validade Char(40))");
  Executa("INSERT INTO VendasItensCert_QW (IDPK, NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumLote, DtFabricacao) "
          "VALUES (1, 200, 2, '01', 'P3', 'LOTE-P3', '1899-12-30')");
  Executa("INSERT INTO VendasItensCert_QW (IDPK, NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumLote) "
          "VALUES (2, 200, 1, '01', 'P1', 'LOTE-P1')");
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, CodEmpresa, Situacao) VALUES (203, 16, 1, 'EXC')");
  sql::Executa(Local(), "CREATE TABLE VendasItensCert_QW (NumeroLanc Integer, CodGrupo Char(16), CodProduto Char(30), "
                        "NumLote Char(40), ItemTestado Char(40), MetodoTestado Char(40), Unidade Char(40), "
                        "Especificacao Char(40), Resultado Char(40), DtFabricacao Date, Validade Char(40))");
  sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote) "
                        "VALUES (1, '01', 'P1', 'DA-VENDA')");
  OpcoesReutilizacao o = Pedido();
  o.quelvix = true;
  ASSERT_EQ(Reutiliza(o).desfecho, DesfechoReutilizacao::Reutilizado);
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensCert_QW WHERE NumeroLanc = 1 AND NumLote = 'DA-VENDA'"));
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensCert_QW WHERE NumeroLanc = 3 AND CodProduto = 'P3' AND "
                                     "NumLote = 'LOTE-P3' AND DtFabricacao IS NULL"));
  // P1 joined the line that was already there, and that line keeps the sale's own certificate.
  // Just the new line for P3 brings one along.
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensCert_QW WHERE NumLote = 'LOTE-P1'"));

  o = Pedido("203");
  // With this setting the number is the sale's own, so 203 is found although its order number is
  // 16.
  o.contador_indep = "2";
  o.quelvix = true;
  const Reutilizacao r = Reutiliza(o);
  EXPECT_EQ(r.desfecho, DesfechoReutilizacao::Excluido);
  EXPECT_EQ(r.mensagem, "Pedido Excluído e não será possível carregar seus itens!");
  EXPECT_EQ(LerItensTMP(Local()).size(), 3u);
  // The same deleted order outside the edition isn't refused for its status. It simply has no
  // items left.
  o.quelvix = false;
  EXPECT_EQ(Reutiliza(o).desfecho, DesfechoReutilizacao::SemItens);
}

// The trigger refuses the update of X, the component of P3, the second item. By then P1 has been
// worked through, so the test shows that an item already finished is undone as well, in both
// databases.
TEST_F(ItemReuseTest, AFailureLeavesTheStockAndTheWorkLinesAsTheyWere) {
  Executa("CREATE EXCEPTION E_FALHA_ESTOQUE 'estoque bloqueado'");
  Executa("CREATE TRIGGER CadProdutos_falha FOR CadProdutos ACTIVE BEFORE UPDATE POSITION 0 AS\n"
          "BEGIN IF (NEW.CodProduto = 'X') THEN EXCEPTION E_FALHA_ESTOQUE; END");
  EXPECT_ANY_THROW(Reutiliza(Pedido()));
  EXPECT_DOUBLE_EQ(Estoque("P1"), 7);
  EXPECT_DOUBLE_EQ(Estoque("P3"), 2);
  const auto itens = LerItensTMP(Local());
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_DOUBLE_EQ(itens[0].Quantidade, 2);
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS WHERE NumeroLanc = 3"));
}

// A page holds five heading lines and 64 items. With 65 items the first page has 69 lines and the
// second six, the headings again and the last item.
TEST(MissingStockReport, SixtyFourItemsFillAPageAndTheNextStartsWithItsHeading) {
  std::vector<ItemEmFalta> itens;
  for (int n = 1; n <= 65; ++n) itens.push_back({"01", "P" + std::to_string(n), "DESCRIÇÃO MUITO LONGA", 5, 2});
  const auto paginas = PaginasItensEmFalta("ACME LTDA", itens);
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(paginas[0].size(), 5u + 64u);
  ASSERT_EQ(paginas[1].size(), 6u);
  EXPECT_EQ(paginas[1][0], "EMPRESA: ACME LTDA");
  EXPECT_EQ(paginas[1][1], "ITENS NÃO UTILIZADOS POR ESTAR EM FALTA NO ESTOQUE");
  // The group column is 16 wide and followed by a bar, so the product begins at position 17.
  EXPECT_EQ(paginas[1][5].substr(17, 3), "P65");
  const std::string b = "|";
  auto sp = [](int n) { return std::string(n, ' '); };
  EXPECT_EQ(paginas[0][3], sp(3) + "COD. GRUPO" + sp(3) + b + sp(2) + "COD. PRODUTO" + sp(2) + b + sp(10) + "DESCRIÇÃO" +
                               sp(10) + b + "QTDE  ORÇ" + b + "QTDE EST");
  // A long description is cut to 15 characters and filled up with 14 blanks, the width of its
  // heading. Widths count characters and not bytes, so accented letters don't shift the columns.
  EXPECT_EQ(paginas[0][5], "01" + sp(14) + b + "P1" + sp(14) + b + "DESCRIÇÃO MUITO" + sp(14) + b + sp(5) + "5,00" + b +
                               sp(5) + "2,00");
}

}  // namespace
}  // namespace quinvo::vendas
