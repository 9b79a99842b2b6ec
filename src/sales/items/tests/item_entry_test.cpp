// The item entry without the page: merging, stock, the refusals, the
// questions an item calls for, voucher copies, the simple and complement
// entries, on an embedded main database and the work file.
#include "sales/items/item_entry.h"

#include <gtest/gtest.h>

#include "core/company/company_settings.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/work_item.h"
#include "sales/items/data/query_rows.h"
#include "sales/items/tests/test_output.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/data/vendas_comum.h"

namespace quinvo::sales {
namespace {

using ui::testing::ScriptedDialogs;
using vendas::ItemVendaTMP;

// Tests share two databases, the embedded main one in banco_ and the work file in local_, plus
// process-wide state: the sale slots, VendaAtual, the reform flags and the cached company and
// customization texts. SetUp puts that state at a known start, so a test that changes a global
// must reckon with the next SetUp and TearDown, not with the test before it.
class ItemEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root moves to the temporary folder before the databases are built, so paths resolved
    // from it during construction already land there. TearDown resets it last for the same reason.
    paths::SetRoot(pasta_.Path());
    std::filesystem::create_directories(pasta_.Path() / "TMP");
    local_ = std::make_unique<TMD_SQLite>();
    banco_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{
        "CadProdutos", "CadProdutosComp", "CadProdutosFiscal", "CadProdutosBaixaExtra", "CadProdutosDescrDet",
        "CadEmpresas", "Customizacao"});
    // Slots() hands out the shared table itself, so it is copied before being changed. The lambda
    // installed below captures this fixture and would dangle if TearDown did not put the copy
    // back.
    antigo_ = vendas::Slots();
    vendas::Slots().RecalcularValoresItem = vendas::RecalcularValoresItem;
    vendas::Slots().LerTelaVenda = [this] {
      vendas::TelaVenda t;
      // Both parts are read from destino_ when the slot is called, so a test may change
      // destino_.cliente or destino_.documento after SetUp and the recalculation sees the new
      // values.
      t.Cliente = destino_.cliente;
      t.Itens = destino_.documento;
      return t;
    };
    EmpresaPadrao();
    // With negative stock refused, a component that lacks stock blocks the entry. Tests that want
    // the other behaviour write 'Sim' themselves.
    Ajusta("PermEstNegativo = 'Não'");
    ReformaTributariaVigente = "NÃO";
    EmpresaEmitirNFReformaTrib = "NÃO";
    vendas::VendaAtual = {};
    // A borrowed pointer: local_ owns the dataset, and destino_.itens points at the same one. Both
    // are valid only until TearDown resets local_.
    itens_ = local_->TbVendasItensTMP;
    itens_->Open();
    destino_.itens = itens_;
    destino_.local = local_->FDConnection1;
    destino_.principal = &banco_->Conexao();
    // An outgoing invoice is the default sale. Tests for vouchers or quotes clear or extend these
    // flags first.
    destino_.cliente.LancamentoNotaFiscal = true;
    destino_.documento.GerarNotaFiscal = true;
    // Later expectations rest on these figures: stock starts at 10 and the purchase price at 8,
    // which the ST calculator test sees as "8,0000".
    Executa("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, Descricao, QtdeAtual, PrecoCompra) VALUES "
            "(1, '01', 'P1', 'PARAFUSO', 10, 8)");
    Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('01', 'P1', 'S')");
    // The row gives the line its CST, its base modes and its IVA of 40, so an entry of P1 has no
    // need to ask for the modes. A free item lacks this row.
    Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib, NCM, modBC_NFe, modBCST_NFe, "
            "AliquotaIVAVenda) VALUES ('01', 'P1', '000', '73181500', '3', '4', 40)");
  }
  void TearDown() override {
    // The dataset is closed while its owner still exists, and the slots are restored before the
    // databases they may reach are gone.
    itens_->Close();
    vendas::Slots() = antigo_;
    banco_.reset();
    local_.reset();
    paths::ResetRoot();
    // The company and customization texts outlive the database they were read from. Left filled,
    // they would carry one test's settings into the next.
    TextoEmpresa.clear();
    vendas::TextoCustomizacao.clear();
    vendas::VendaAtual = {};
  }
  void Executa(const std::string& s) { banco_->Executa(s); }
  void Empresa(const std::string& atribuicoes) { testing::EmpresaGravada(banco_->Conexao(), atribuicoes); }
  // Also used in mid-test to undo a changed setting: writing ExibirCSTPISCOFINS back to NULL
  // switches the PIS/COFINS question off again.
  void EmpresaPadrao() {
    Empresa("AliquotaPIS = 1.65, AliquotaCofins = 7.60, AliquotaPISEnt = 1, AliquotaCofinsEnt = 3, "
            "CSTPISCOFINS = '01', ExibirCSTPISCOFINS = NULL, RegimeTributario = '3 - REGIME NORMAL'");
  }
  void Regime(int crt) { testing::RegimeGravado(banco_->Conexao(), crt); }
  void Ajusta(const std::string& atribuicoes) { testing::AjustesGravados(banco_->Conexao(), atribuicoes); }
  // Looks up by product code without the group, so test products need codes that differ across
  // groups. An unknown code makes at(0) throw, which fails the test instead of reading as zero
  // stock.
  double Estoque(const char* produto) {
    const auto l = LinhasConsulta(banco_->Conexao(), "SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = ?",
                                  {produto});
    return l.at(0).at(0).ToDouble();
  }
  // Reads the rows through the connection and not through itens_, so the checks see what was
  // stored, whatever row the dataset stands on.
  std::vector<ItemVendaTMP> Linhas() { return vendas::LerItensTMP(*local_->FDConnection1); }

  // Gives an entry that passes the checks under the default company, which a test then spoils or
  // changes in one place. With do_cadastro false the product key stays unset and the item counts
  // as free, even though its code is still P1.
  static ItemCompletoDigitado Completo(const char* qtde, const char* unit, bool do_cadastro = true) {
    ItemCompletoDigitado e;
    auto& g = e.campos;
    g.CodProduto = "P1";
    g.Descricao = "PARAFUSO";
    g.Unidade = "UN";
    g.CST = "000";
    g.NCM = "7318.15.00";
    g.CFOP = "5.102";
    g.AliquotaIPI = "0";
    g.AliquotaICMS = "18";
    g.ReducaoICMS = "0";
    g.FCP = "0";
    g.Quantidade = qtde;
    g.ValorUnitario = unit;
    g.ValorTotal = "1";  // replaced by the recalculation
    if (do_cadastro) e.produto = ProdutoEscolhido{"01", "P1"};
    return e;
  }

  // The simple group filled for the registered P1: one at 50,00.
  static ItemSimplesDigitado SimplesP1() {
    ItemSimplesDigitado s;
    // The values go in by position: code, description, unit, quantity, unit price and total. The
    // total has to agree with quantity times price here, as no placeholder is used.
    s.campos = {"P1", "PARAFUSO", "UN", "1", "50,00", "50,00"};
    s.produto = ProdutoEscolhido{"01", "P1"};
    return s;
  }

  // Declared first, so destroyed last: the folder outlives the databases even if a test ends
  // before TearDown has freed them.
  db::testing::TempFolder pasta_{"quinvo-item-entry"};
  std::unique_ptr<TMD_SQLite> local_;
  std::unique_ptr<tabledata::BancoTeste> banco_;
  vendas::SlotsVenda antigo_;
  db::Dataset* itens_ = nullptr;
  DestinoItens destino_;
  // No hook is set, so entries made with it have to get through without an answer from the user.
  DialogosEntrada sem_perguntas_;
};

TEST_F(ItemEntryTest, TheSameProductAndPriceMergeIntoOneRowThatTakesStockEachTime) {
  ScriptedDialogs s;
  auto r = LancarItemCompleto(Completo("2", "10,00"), destino_, sem_perguntas_);
  ASSERT_TRUE(r.lancado);
  // "10" and "10,00" are the same price once parsed, so the merge goes by the number and not by
  // the text typed.
  r = LancarItemCompleto(Completo("3", "10"), destino_, sem_perguntas_);  // the same price
  ASSERT_TRUE(r.lancado);
  EXPECT_TRUE(s.Texts("message").empty());
  auto l = Linhas();
  ASSERT_EQ(l.size(), 1u);
  // 2 + 3 units make 5, at 10 each 50. Stock goes 10 - 2 = 8, then 8 - 3 = 5: the second entry
  // takes its own 3 and not the merged 5.
  EXPECT_DOUBLE_EQ(l[0].Quantidade, 5);
  EXPECT_DOUBLE_EQ(l[0].ValorTotalItem, 50);
  EXPECT_EQ(l[0].AliquotaDescVenda, 0);
  EXPECT_EQ(l[0].BaixarEstoque, "S");
  EXPECT_EQ(l[0].CodGrupo, "01");
  EXPECT_EQ(l[0].modBC_NFe, "3");  // from the product: nothing asked
  EXPECT_DOUBLE_EQ(l[0].AliquotaIVAVenda.value_or(0), 40);
  // The line also records the stock left after its latest entry, here the same 5 as in the
  // registry.
  EXPECT_DOUBLE_EQ(l[0].QtdeAtual, 5);
  EXPECT_DOUBLE_EQ(Estoque("P1"), 5);
  // The entry gives no relieved ST or FCP deferral: those columns stay empty.
  EXPECT_FALSE(l[0].vICMSSTDeson);
  EXPECT_FALSE(l[0].pFCPDif);
  EXPECT_FALSE(l[0].vFCPDif);
  EXPECT_FALSE(l[0].vFCPEfet);

  // Another price, even one the unit decimals show as the same (the row
  // holds 10,00, not the 10,004 typed): a second row, numbered after the
  // first.
  r = LancarItemCompleto(Completo("1", "10,004"), destino_, sem_perguntas_);
  l = Linhas();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(r.NumeroLanc, 2);
  EXPECT_EQ(r.QtdeItens, "2");
  // 5 x 10,00 plus 1 x 10,00. The typed 10,004 would have given 60,0040, so the total is built
  // from the rounded price, while the merge test looked at the typed one.
  EXPECT_EQ(r.Total, "60,0000");
  EXPECT_EQ(itens_->FieldByName("NumeroLanc")->AsInteger(), 2);  // the grid on the entered row
  EXPECT_DOUBLE_EQ(Estoque("P1"), 4);
}

// Each case takes a valid entry and breaks it in one respect, then checks for a single message, no
// row and untouched stock.
TEST_F(ItemEntryTest, RefusalsWriteNothing) {
  struct Caso {
    const char* nome;
    // Changes the valid entry in place. The regime is a column of its own because the reduction
    // check depends on it.
    std::function<void(ItemCompletoDigitado&)> muda;
    int crt;
    std::string mensagem;
  };
  // An empty box: the page's message as it stands.
  const std::vector<Caso> casos = {
      {"campo vazio", [](ItemCompletoDigitado& e) { e.campos.CFOP = ""; }, 3, kPreenchaTodosCampos},
      {"NCM de 9 dígitos", [](ItemCompletoDigitado& e) { e.campos.NCM = "7318.15.001"; }, 3, kNCMDigitosDemais},
      {"quantidade zero", [](ItemCompletoDigitado& e) { e.campos.Quantidade = "0"; }, 3, kQuantidadeMaiorQueZero},
      {"020 sem redução", [](ItemCompletoDigitado& e) { e.campos.CST = "020"; }, 3, kReducaoObrigatoria},
      // A blank is not an empty box: the reduction check refuses it.
      {"070 com redução em branco", [](ItemCompletoDigitado& e) { e.campos.CST = "070"; e.campos.ReducaoICMS = " "; }, 2,
       kReducaoObrigatoria},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Written for every case, as the company row keeps the regime of the case before.
    Regime(c.crt);
    ItemCompletoDigitado e = Completo("2", "10,00");
    c.muda(e);
    // Created inside the loop so that its list of messages starts empty. The comparison below then
    // proves that this case showed exactly one message.
    ScriptedDialogs s;
    EXPECT_FALSE(LancarItemCompleto(e, destino_, sem_perguntas_).lancado);
    EXPECT_EQ(s.Texts("message"), std::vector<std::string>{c.mensagem});
    EXPECT_TRUE(Linhas().empty());
    EXPECT_DOUBLE_EQ(Estoque("P1"), 10);
  }
  // The same 020 passes under the Simples Nacional, and a free item may have quantity 0.
  Regime(1);
  ItemCompletoDigitado e = Completo("2", "10,00");
  // The reduction is still "0" here, which was refused above under regime 3. Only the regime
  // differs.
  e.campos.CST = "020";
  EXPECT_TRUE(LancarItemCompleto(e, destino_, sem_perguntas_).lancado);
  // The same quantity "0" was refused above with the product key set; without the key it passes.
  EXPECT_TRUE(LancarItemCompleto(Completo("0", "5,00", false), destino_, sem_perguntas_).lancado);
}

// A database error while the line is posted stops the launch as any other
// error of it does, under the launch's own text; in the JX edition that text
// comes under the edition's own.
TEST_F(ItemEntryTest, ADatabaseErrorPostingTheLineComesUnderTheLaunchsText) {
  Regime(3);
  // The trigger lets the entry pass its checks and fail only at the insert, with a text that can
  // be found again in the final message.
  vendas::sql::Executa(*local_->FDConnection1,
               "CREATE TRIGGER Recusa BEFORE INSERT ON VendasItensTMP BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
  struct Caso {
    const char *edicao, *inicio;
  };
  for (const Caso& c :
       {Caso{"", "Erro ao incluir produto no VendasComum.LancaItens\r\r"},
        Caso{"JX", "Erro ao incluir o primeiro item na proc LancaItens JX\r\r"
                   "Erro ao incluir produto no VendasComum.LancaItens\r\r"}}) {
    SCOPED_TRACE(c.edicao);
    // Both settings are written together, so each round states its stock rule and its edition in
    // full. The empty edition stands for the ordinary launch.
    Ajusta(std::string("PermEstNegativo = 'Não', ExibirModulos = '") + c.edicao + "'");
    try {
      LancarItemCompleto(Completo("1", "10,00", false), destino_, sem_perguntas_);
      // Records the failure without leaving the test, so the second edition is still tried. FAIL
      // would end the whole test here.
      ADD_FAILURE() << "the launch must fail";
    } catch (const std::exception& e) {
      const std::string m = e.what();
      // rfind with position 0 matches only at the start, so this checks the prefix. In the JX
      // round the edition's text must come first and the launch's text directly after it.
      EXPECT_EQ(m.rfind(c.inicio, 0), 0u) << m;
      EXPECT_NE(m.find("disco cheio"), std::string::npos) << m;
    }
    EXPECT_TRUE(Linhas().empty());
  }
}

TEST_F(ItemEntryTest, ExtraComponentsFallByTheirShareAndALackingOneRefuses) {
  // C1 is plentiful and C2 scarce, so the refusal below can only come from C2's share.
  Executa("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, QtdeAtual) VALUES (2, '02', 'C1', 100)");
  Executa("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, QtdeAtual) VALUES (3, '02', 'C2', 5)");
  Executa("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
          "VALUES ('01', 'P1', '02', 'C1', 2)");
  Executa("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
          "VALUES ('01', 'P1', '02', 'C2', 0.5)");
  // Three units of P1 take 3 x 2 = 6 of C1, leaving 94, and 3 x 0.5 = 1.5 of C2, leaving 3.5.
  ASSERT_TRUE(LancarItemCompleto(Completo("3", "10,00"), destino_, sem_perguntas_).lancado);
  EXPECT_DOUBLE_EQ(Estoque("P1"), 7);
  EXPECT_DOUBLE_EQ(Estoque("C1"), 94);
  EXPECT_DOUBLE_EQ(Estoque("C2"), 3.5);

  // C2 holds 3.5: 8 units need 4 (C1 has enough).
  ScriptedDialogs s;
  // The check comes before the stock is taken: C2 still holds 3.5 afterwards.
  EXPECT_FALSE(LancarItemCompleto(Completo("8", "10,00"), destino_, sem_perguntas_).lancado);
  EXPECT_EQ(s.Texts("message"),
            std::vector<std::string>{"Item BAIXA EXTRA em falta no estoque\r\rCod. Grupo: 02\rCod. Produto: C2\r\rNão "
                                     "será possível fazer este lançamento!"});
  EXPECT_DOUBLE_EQ(Estoque("C2"), 3.5);

  // With negative stock allowed the component goes below zero.
  Ajusta("PermEstNegativo = 'Sim'");
  // 17 x 0.5 = 8.5 is taken from 3.5, which leaves -5.
  ASSERT_TRUE(LancarItemCompleto(Completo("17", "10,00"), destino_, sem_perguntas_).lancado);
  EXPECT_DOUBLE_EQ(Estoque("C2"), -5);
}

TEST_F(ItemEntryTest, TwoStationsTakingTheSameStockLoseNoDecrement) {
  auto outra = banco_->Banco().Attach();
  // Both stations saw 10 before either took anything.
  EXPECT_DOUBLE_EQ(BaixarEstoqueProduto(banco_->Conexao(), {"01", "P1"}, 2), 8);
  // The call returns the stock after the decrement. A station that wrote back from the 10 it had
  // seen would return 7; 5 shows that it started from the other's 8.
  EXPECT_DOUBLE_EQ(BaixarEstoqueProduto(*outra, {"01", "P1"}, 3), 5);
  EXPECT_DOUBLE_EQ(Estoque("P1"), 5);
}

// The same on the loopback server, two stations entering the same product
// with its extra component.
TEST(ItemEntryServerTest, TwoStationsOnTheServerLoseNoDecrement) {
  // Needs a real server named by the environment; without one the test is skipped and not failed.
  if (!db::testing::ServerFromEnv()) GTEST_SKIP() << "no Firebird server (QUINVO_TEST_FB_HOST)";
  db::testing::FbTestDatabase banco(db::testing::FbMode::Server);
  db::Connection& a = banco.Connection();
  // The code columns are CHAR of different widths in the two tables, so the stored codes are
  // blank-padded to different lengths and still have to match.
  a.ExecuteDirect("CREATE TABLE CadProdutos (CodGrupo CHAR(16), CodProduto CHAR(30), QtdeAtual DOUBLE PRECISION)");
  a.ExecuteDirect("CREATE TABLE CadProdutosBaixaExtra (CodGrupo CHAR(30), CodProduto CHAR(54), CodGrupoExtra "
                  "CHAR(30), CodProdutoExtra CHAR(54), QtdeBaixar DOUBLE PRECISION)");
  a.ExecuteDirect("INSERT INTO CadProdutos VALUES ('01', 'P1', 10)");
  a.ExecuteDirect("INSERT INTO CadProdutos VALUES ('02', 'C1', 10)");
  a.ExecuteDirect("INSERT INTO CadProdutosBaixaExtra VALUES ('01', 'P1', '02', 'C1', 0.5)");
  auto b = banco.Attach();
  // The stations alternate, taking 1 and 0.5 in each of five rounds: 7.5 of P1, so 10 falls to
  // 2.5. The component takes half of that, 3.75, and falls from 10 to 6.25.
  for (int i = 0; i < 5; ++i) {
    BaixarEstoqueProduto(a, {"01", "P1"}, 1);
    BaixarEstoqueProduto(*b, {"01", "P1"}, 0.5);
  }
  // A third connection reads the result, so only what both stations have committed counts.
  // Ordering by group puts P1 of '01' before C1 of '02'.
  const auto l = LinhasConsulta(*banco.Attach(), "SELECT QtdeAtual FROM CadProdutos ORDER BY CodGrupo");
  EXPECT_DOUBLE_EQ(l.at(0).at(0).ToDouble(), 2.5);
  EXPECT_DOUBLE_EQ(l.at(1).at(0).ToDouble(), 6.25);
}

TEST_F(ItemEntryTest, FreeItemsQuotesAndIncomingDocumentsTakeNoStock) {
  // A free item whose code is a registry product's.
  ASSERT_TRUE(LancarItemCompleto(Completo("2", "10,00", false), destino_, sem_perguntas_).lancado);
  // The group is replaced by a fixed one although P1 exists in the registry: what decides is the
  // missing product key, not the code.
  EXPECT_EQ(Linhas().at(0).CodGrupo, "LANCLIVRE");
  EXPECT_EQ(Linhas().at(0).BaixarEstoque, "");
  // A quote.
  destino_.cliente = {};
  destino_.cliente.LancamentoOrcamento = true;
  // The three entries use prices 10, 11 and 12 so that they stay separate rows and the third can
  // be found at index 2.
  ASSERT_TRUE(LancarItemCompleto(Completo("2", "11,00"), destino_, sem_perguntas_).lancado);
  // An incoming document: the picked product counts as a free item.
  destino_.cliente = {};
  destino_.cliente.Movimento = "ENTRADA";
  destino_.cliente.LancamentoNotaFiscal = true;
  ASSERT_TRUE(LancarItemCompleto(Completo("2", "12,00"), destino_, sem_perguntas_).lancado);
  EXPECT_EQ(Linhas().at(2).CodGrupo, "LANCLIVRE");
  // Checked once at the end: had any of the three entries taken its 2 units, the stock would no
  // longer be 10.
  EXPECT_DOUBLE_EQ(Estoque("P1"), 10);
}

// Hooks note their name when called, and each case compares the whole list, so an extra question
// fails it just as a missing one does.
TEST_F(ItemEntryTest, EachItemIsAskedWhatItsCodesCallFor) {
  std::vector<std::string> perguntas;
  DialogosEntrada q;
  // The inner lambda copies nome, since the parameter is gone by the time the hook runs, but
  // refers to the shared list.
  auto anota = [&](const char* nome) { return [&perguntas, nome](db::Dataset&) { perguntas.push_back(nome); }; };
  q.issqn = anota("issqn");
  q.modalidades = anota("modalidades");
  q.importacao = anota("importacao");
  q.cst_pis_cofins = anota("pis-cofins");
  q.atividade_sn = anota("atividade");
  q.ibscbs = [&](db::Dataset& itens, bool resumido) {
    perguntas.push_back(resumido ? "ibscbs-resumido" : "ibscbs");
    // Each case adds one row, so the newest number equals the row count. This proves that the
    // dialog is handed the dataset standing on the row just entered.
    EXPECT_EQ(itens.FieldByName("NumeroLanc")->AsInteger(), static_cast<int>(Linhas().size()));
  };
  struct Caso {
    const char* nome;
    // Runs after the entry is built and may change the entry, the sale or the stored settings.
    // Whatever it changes outside the entry must be undone at the end of the loop.
    std::function<void(ItemCompletoDigitado&)> prepara;
    std::vector<std::string> esperado;
  };
  const std::vector<Caso> casos = {
      {"produto comum", [](ItemCompletoDigitado&) {}, {}},
      {"serviço com CFOP 5.933", [](ItemCompletoDigitado& e) { e.campos.CFOP = "5.933"; }, {"issqn"}},
      {"serviço interestadual com CFOP 6933", [](ItemCompletoDigitado& e) { e.campos.CFOP = "6933"; }, {"issqn"}},
      {"item livre 010", [](ItemCompletoDigitado& e) { e.produto.reset(); e.campos.CST = "010"; }, {"modalidades"}},
      {"item livre 041", [](ItemCompletoDigitado& e) { e.produto.reset(); e.campos.CST = "041"; }, {}},
      {"importação",
       [this](ItemCompletoDigitado&) { destino_.cliente.Importacao = true; },
       {"importacao"}},
      {"PIS/COFINS perguntado",
       [this](ItemCompletoDigitado&) { Empresa("ExibirCSTPISCOFINS = 'SIM'"); },
       {"pis-cofins"}},
      {"reforma vigente", [](ItemCompletoDigitado&) { ReformaTributariaVigente = "SIM"; }, {"ibscbs"}},
      {"reforma, diálogo resumido",
       [this](ItemCompletoDigitado&) {
         // ReformaTributariaVigente stays at "NÃO" in this case, so this flag is enough by itself
         // to bring up the dialog. The setting below picks its short form.
         EmpresaEmitirNFReformaTrib = "SIM";
         Ajusta("ExibirCSTIBSCBSISRes = 'Sim'");
       },
       {"ibscbs-resumido"}},
      {"código de atividade", [](ItemCompletoDigitado&) { vendas::VendaAtual.ExigeCodAtividadeSN = true; },
       {"atividade"}},
  };
  int preco = 10;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    perguntas.clear();
    // A new price for each case prevents a merge with the row of the case before, which would
    // break the count of rows checked in the hook.
    ItemCompletoDigitado e = Completo("1", std::to_string(preco++).c_str());
    c.prepara(e);
    ASSERT_TRUE(LancarItemCompleto(e, destino_, q).lancado);
    EXPECT_EQ(perguntas, c.esperado);
    // From here to the end of the loop everything a case may have switched on goes back to its
    // start. A new case that touches another setting needs its reset here too.
    destino_.cliente.Importacao = false;
    ReformaTributariaVigente = EmpresaEmitirNFReformaTrib = "NÃO";
    Ajusta("PermEstNegativo = 'Não', ExibirCSTIBSCBSISRes = NULL");
    vendas::VendaAtual.ExigeCodAtividadeSN = false;
    EmpresaPadrao();
  }
}

TEST_F(ItemEntryTest, TheRetainedSTCalculatorOpensForItsCodesAndFillsTheLineOrTheProduct) {
  using Calculo = vendas::SlotsVenda::CalculoICMSRetido;
  std::vector<Calculo> abertos;
  Calculo resposta{"100", "18", "10", "40", "2", "F", true, 47.52};
  // Keeps a copy of what the calculator was opened with before overwriting it. As resposta is
  // captured by reference, changing it later changes the next answer.
  vendas::Slots().CalcularICMSRetidoAnterior = [&](Calculo& c) {
    abertos.push_back(c);
    c = resposta;
  };
  DialogosEntrada q = sem_perguntas_;
  // Only this hook is the real one, because it is what leads to the slot replaced above. The other
  // questions stay without an answer.
  q.calculadora_st = DialogosDaEntrada().calculadora_st;  // the item entry's own hook
  // No WHERE is needed, as P1 has the one fiscal row. These are the purchase rates the calculator
  // should open with for a registered product.
  Executa("UPDATE CadProdutosFiscal SET AliquotaICMSComp = '12', AliquotaIPIComp = '5', AliquotaIVAComp = '30', "
          "AliquotaICMSFCPRetAntComp = '1', Aquisicao = 'D'");
  struct Caso {
    const char* nome;
    int crt;
    const char* cst;
    bool livre;
    // Tells whether the calculator must open for this pair of regime and code.
    bool abre;
  };
  // Under regime 3 the three-digit 060 and 741 open it and the four-digit 0500 does not; under
  // regime 1 it is the other way round for 0500 and 060. A bare 60 without its origin digit does
  // not open it.
  const std::vector<Caso> casos = {
      {"CRT 3, 060, free item", 3, "060", true, true},   {"CRT 3, 741, free item", 3, "741", true, true},
      {"CRT 3, 0500", 3, "0500", true, false},           {"CRT 1, 0500, free item", 1, "0500", true, true},
      {"CRT 1, 060", 1, "060", true, false},             {"CRT 3, 60 without origin", 3, "60", true, false},
      {"CRT 2, 160, registered product", 2, "160", false, true},
  };
  int preco = 10;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    abertos.clear();
    Regime(c.crt);
    ItemCompletoDigitado e = Completo("1", std::to_string(preco++).c_str(), !c.livre);
    e.campos.CST = c.cst;
    // The price was already raised above, so the first free item is L11. Codes unlike P1 keep
    // these rows apart from the registered product.
    if (c.livre) e.campos.CodProduto = std::string("L") + std::to_string(preco);
    ASSERT_TRUE(LancarItemCompleto(e, destino_, q).lancado);
    // Also rules out a second opening for the same item.
    ASSERT_EQ(abertos.size(), c.abre ? 1u : 0u);
    // Prices differ in each round, so the last row is the one this entry added.
    const ItemVendaTMP l = Linhas().back();
    if (!c.abre) {
      EXPECT_DOUBLE_EQ(l.ValorICMSRetAntComp, 0);
      continue;
    }
    EXPECT_DOUBLE_EQ(l.ValorICMSRetAntComp, 47.52);
    EXPECT_DOUBLE_EQ(l.AliquotaICMSFCPRetAntComp, 2);
    if (c.livre) {
      // A free item: the calculator opens empty, the line keeps the purchase data.
      EXPECT_EQ(abertos[0].PrecoCompra, "");
      EXPECT_EQ(abertos[0].Aquisicao, "");
      // Without a registry row to hold them, the answer's purchase price, IVA and origin are kept
      // on the line itself.
      EXPECT_DOUBLE_EQ(l.ValorCompra, 100);
      EXPECT_DOUBLE_EQ(l.AliquotaIVACompra, 40);
      EXPECT_EQ(l.ProdutoAdquirido, "F");
      continue;
    }
    // A registered product: opened from its registry, which gets the answer.
    EXPECT_EQ(abertos[0].PrecoCompra, "8,0000");
    EXPECT_EQ(abertos[0].AliquotaICMS, "12");
    EXPECT_EQ(abertos[0].AliquotaIVA, "30");
    EXPECT_EQ(abertos[0].AliquotaICMSFCP, "");  // the FCP rate is preset only under CRT 1
    EXPECT_EQ(abertos[0].Aquisicao, "D");
    // The line keeps the retained value but not the purchase data, which went to the registry
    // instead.
    EXPECT_DOUBLE_EQ(l.ValorCompra, 0);
    EXPECT_EQ(l.ProdutoAdquirido, "");
    const auto p = LinhasConsulta(banco_->Conexao(),
                                  "SELECT c.PrecoCompra, f.AliquotaIVAComp, f.Aquisicao, f.ValorICMSRetAntComp FROM "
                                  "CadProdutos c JOIN CadProdutosFiscal f ON f.CodGrupo = c.CodGrupo AND f.CodProduto "
                                  "= c.CodProduto WHERE c.CodProduto = 'P1'",
                                  {});
    // The purchase price went from 8 to 100, and it is stored in the product table, while the
    // rates and the origin are stored in the fiscal one.
    EXPECT_DOUBLE_EQ(p.at(0).at(0).ToDouble(), 100);
    EXPECT_EQ(text::Trim(p.at(0).at(1).ToText()), "40");
    EXPECT_EQ(text::Trim(p.at(0).at(2).ToText()), "F");
    EXPECT_DOUBLE_EQ(p.at(0).at(3).ToDouble(), 47.52);
  }
  // A product whose calculation gave nothing keeps its registry.
  abertos.clear();
  // A retained value of zero is what marks a calculation as having given nothing, whatever else
  // the answer holds.
  resposta.ValorICMSRetidoAnterior = 0;
  Regime(3);
  ItemCompletoDigitado e = Completo("1", "99");
  e.campos.CST = "060";
  // A price unlike the stored 100, so an update made by mistake would show.
  resposta.PrecoCompra = "1";
  ASSERT_TRUE(LancarItemCompleto(e, destino_, q).lancado);
  // The calculator did open; it is the zero result that keeps the registry from being changed.
  ASSERT_EQ(abertos.size(), 1u);
  EXPECT_DOUBLE_EQ(
      LinhasConsulta(banco_->Conexao(), "SELECT PrecoCompra FROM CadProdutos WHERE CodProduto = 'P1'", {})[0][0]
          .ToDouble(),
      100);
  EXPECT_DOUBLE_EQ(Linhas().back().ValorICMSRetAntComp, 0);
}

TEST_F(ItemEntryTest, AnIBSCBSFailureKeepsTheRowAndNamesTheModule) {
  DialogosEntrada q;
  // Stands for any failure inside the dialog. Its text must come out after the module's own
  // heading.
  q.ibscbs = [](db::Dataset&, bool) { throw Exception("sem tabela"); };
  ReformaTributariaVigente = "SIM";
  try {
    LancarItemCompleto(Completo("1", "10,00"), destino_, q);
    // Returns from the test and throws nothing, so the catch below does not take it for the
    // expected error.
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Falha no módulo CST IBS/CBS!\r\rsem tabela");
  }
  // The dialog comes after the row is posted, and its failure does not take the row back.
  EXPECT_EQ(Linhas().size(), 1u);
}

TEST_F(ItemEntryTest, PisCofinsOfTheCompanyFullEntryTakesItsRatesSimpleEntryOnlyForCode02) {
  // With 'AUT' the company's code is used without asking, so the empty hooks are enough.
  Empresa("ExibirCSTPISCOFINS = 'AUT'");
  ASSERT_TRUE(LancarItemCompleto(Completo("1", "100,00"), destino_, sem_perguntas_).lancado);
  // At 50,00 against 100,00 the simple entry gets its own row and the two results can be compared.
  ASSERT_TRUE(LancarItemSimplificado(SimplesP1(), destino_, sem_perguntas_).lancado);
  const auto l = Linhas();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].CSTPISCOFINS_NFe, "01|PIS=1,65|COFINS=7,60");
  // The same company and the same code 01, yet the rates stay at zero: the simple entry does not
  // take them for this code.
  EXPECT_EQ(l[1].CSTPISCOFINS_NFe, "01|PIS=0|COFINS=0");
  // 1.65% of the 100,00 total.
  EXPECT_NEAR(l[0].ValorPISVenda, 1.65, 1e-9);
}

// The simple entry's line carries no CFOP of its own: its IPI code goes by
// the items page's CFOP box. A Simples Nacional issuer gets "53"/"999" on a
// sale CFOP; on a return CFOP with no IPI nothing is set or asked.
TEST_F(ItemEntryTest, TheSimpleEntrysIpiCodeGoesByThePagesCfop) {
  Regime(1);
  int perguntas = 0;
  DialogosEntrada q;
  // Answers with codes that neither case expects, so a wrong call would show in the line as well
  // as in the counter.
  q.cst_ipi = [&](const std::vector<std::string>&, const std::string&, const std::string&) {
    ++perguntas;
    return std::make_pair(std::string("99"), std::string("001"));
  };
  struct Caso {
    const char *cfop, *cst, *enq;
  };
  for (const Caso& c : {Caso{"5.102", "53", "999"}, Caso{"5.202", "", ""}}) {
    SCOPED_TRACE(c.cfop);
    vendas::sql::Executa(*local_->FDConnection1, "DELETE FROM VendasItensTMP");
    // The rows were deleted behind the dataset's back. Without the refresh it would still hold the
    // old line when the same product and price are entered again.
    itens_->Refresh();
    destino_.documento.CFOP = c.cfop;
    ASSERT_TRUE(LancarItemSimplificado(SimplesP1(), destino_, q).lancado);
    const auto l = Linhas();
    ASSERT_EQ(l.size(), 1u);
    // The page's CFOP decides the IPI code but is not copied to the line.
    EXPECT_EQ(l[0].CFOP, "");
    EXPECT_EQ(l[0].CSTIPI_NFe, c.cst);
    EXPECT_EQ(l[0].cEnqIPI_NFe, c.enq);
  }
  EXPECT_EQ(perguntas, 0);
}

TEST_F(ItemEntryTest, SimpleEntriesOfTheSameProductAndPriceMerge) {
  ItemSimplesDigitado s;
  s.campos = {"P1", "PARAFUSO", "UN", "2", "10,00", "20,00"};
  s.produto = ProdutoEscolhido{"01", "P1"};
  ASSERT_TRUE(LancarItemSimplificado(s, destino_, sem_perguntas_).lancado);
  // Same price, so it merges: 2 + 1.5 = 3.5 units, 20 + 15 = 35, and the stock falls from 10 to
  // 6.5.
  s.campos.Quantidade = "1,5";
  s.campos.ValorTotal = "15,00";
  const auto r = LancarItemSimplificado(s, destino_, sem_perguntas_);
  ASSERT_TRUE(r.lancado);
  const auto l = Linhas();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_DOUBLE_EQ(l[0].Quantidade, 3.5);
  EXPECT_DOUBLE_EQ(l[0].ValorTotalItem, 35);
  EXPECT_EQ(l[0].CodSitTrib, "000");  // from the product's fiscal row
  EXPECT_EQ(l[0].QtdeAtual, 0);       // the simple entry does not write it
  EXPECT_DOUBLE_EQ(Estoque("P1"), 6.5);
  EXPECT_EQ(r.Total, "35,0000");

  ScriptedDialogs d;
  s.campos.Quantidade = "";
  EXPECT_FALSE(LancarItemSimplificado(s, destino_, sem_perguntas_).lancado);
  EXPECT_EQ(d.Texts("message"), std::vector<std::string>{kPreenchaTodosCampos});
  s.campos.Quantidade = "dois";
  // An empty box gets a message, but text that is not a number ends in an exception. Both leave
  // the single row as it was.
  EXPECT_ANY_THROW(LancarItemSimplificado(s, destino_, sem_perguntas_));
  EXPECT_EQ(Linhas().size(), 1u);
}

TEST_F(ItemEntryTest, VoucherItemsAreCopiedToTheVoucherTable) {
  destino_.cliente = {};
  destino_.cliente.LancamentoVale = true;
  // Clears the invoice flag set in SetUp, so that the voucher is the only document asked for.
  destino_.documento = {};
  destino_.documento.GerarVale = true;
  ASSERT_TRUE(LancarItemCompleto(Completo("2", "10,00"), destino_, sem_perguntas_).lancado);
  ASSERT_TRUE(LancarItemCompleto(Completo("1", "10,00"), destino_, sem_perguntas_).lancado);  // merged
  const auto v = LinhasConsulta(*local_->FDConnection1,
                                "SELECT NumeroLanc, CodProduto, Quantidade, ValorUnitItem, CFOP FROM VendasItensVLCupom");
  // The merge updated the existing copy: still one row, with 2 + 1 = 3 units.
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0][0].ToInt64(), 1);
  EXPECT_EQ(v[0][1].ToText(), "P1");
  EXPECT_DOUBLE_EQ(v[0][2].ToDouble(), 3);
  EXPECT_EQ(v[0][4].ToText(), "5.102");
}

// A simple entry merged into a voucher line edits its copy: the columns the
// simple entry does not write keep what the full entry put there.
TEST_F(ItemEntryTest, ASimpleEntryEditsTheVoucherCopyOfItsLine) {
  destino_.cliente = {};
  destino_.cliente.LancamentoVale = true;
  destino_.documento = {};
  destino_.documento.GerarVale = true;
  ASSERT_TRUE(LancarItemCompleto(Completo("2", "10,00"), destino_, sem_perguntas_).lancado);
  ItemSimplesDigitado s;
  s.campos = {"P1", "PARAFUSO", "UN", "1", "10,00", "10,00"};
  s.produto = ProdutoEscolhido{"01", "P1"};
  ASSERT_TRUE(LancarItemSimplificado(s, destino_, sem_perguntas_).lancado);  // merged into line 1
  // A changed price keeps the next entry from merging, so it gets a voucher copy of its own, with
  // no earlier full entry behind it.
  s.campos.ValorUnitario = "12,00";
  s.campos.ValorTotal = "12,00";
  ASSERT_TRUE(LancarItemSimplificado(s, destino_, sem_perguntas_).lancado);  // a line of its own
  const auto v = LinhasConsulta(*local_->FDConnection1,
                                "SELECT NumeroLanc, CodProduto, Quantidade, ValorUnitItem, CFOP, NCM, AliquotaICMSVenda "
                                "FROM VendasItensVLCupom ORDER BY NumeroLanc");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0][1].ToText(), "P1");
  EXPECT_DOUBLE_EQ(v[0][2].ToDouble(), 1);  // the quantity typed, as the screen holds it
  // CFOP, NCM and the ICMS rate come from the full entry and survive the simple one, so the copy
  // is edited and not deleted and written anew.
  EXPECT_EQ(v[0][4].ToText(), "5.102");
  EXPECT_EQ(v[0][5].ToText(), "7318.15.00");
  EXPECT_DOUBLE_EQ(v[0][6].ToDouble(), 18);
  EXPECT_EQ(v[1][0].ToInt64(), 2);
  EXPECT_DOUBLE_EQ(v[1][3].ToDouble(), 12);
  // The second row comes from a simple entry alone, which has no CFOP to give. Null and empty text
  // both count as none.
  EXPECT_TRUE(v[1][4].IsNull() || v[1][4].ToText().empty());
}

TEST_F(ItemEntryTest, ComplementRowsCarryOnlyTheirBaseRateAndAmount) {
  ScriptedDialogs s;
  // With nothing filled in, the entry is refused with a message and no row is written.
  EXPECT_FALSE(LancarComplemento({}, destino_, sem_perguntas_).lancado);
  EXPECT_TRUE(s.Shown(kPreenchaComplemento));

  ComplementoDigitado c;
  c.ValorBase = "1000,00";
  // Typed with a dot; the row below holds it as "000".
  c.CST = "0.00";
  c.NCM = "73181500";
  c.CFOP = "5.102";
  c.AliquotaICMS = "18";
  c.DescricaoICMS = "COMPLEMENTO DE ICMS DA NF 123";
  c.ValorICMS = "180,00";
  c.AliquotaIPI = "5";
  c.DescricaoIPI = "COMPLEMENTO DE IPI DA NF 123";
  c.ValorIPI = "50,00";
  // One call writes two rows, the ICMS one first, since both sides are filled in.
  const auto r = LancarComplemento(c, destino_, sem_perguntas_);
  ASSERT_TRUE(r.lancado);
  const auto l = Linhas();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].CodGrupo, "CPLTOICMS");
  // The rows have no product, so their code is their own row number as text.
  EXPECT_EQ(l[0].CodProduto, "1");
  EXPECT_EQ(l[0].CodSitTrib, "000");
  EXPECT_DOUBLE_EQ(l[0].Quantidade, 1);
  EXPECT_DOUBLE_EQ(l[0].BaseICMSST, 1000);
  EXPECT_DOUBLE_EQ(l[0].ValorICMSVenda, 180);
  EXPECT_EQ(l[1].CodGrupo, "CPLTOIPI");
  EXPECT_EQ(l[1].CodProduto, "2");
  // The IPI row has quantity and total of zero, so it brings only its tax amount into the sale.
  EXPECT_DOUBLE_EQ(l[1].Quantidade, 0);
  EXPECT_DOUBLE_EQ(l[1].ValorTotalItem, 0);
  EXPECT_DOUBLE_EQ(l[1].ValorIPIVenda, 50);
  EXPECT_DOUBLE_EQ(vendas::VendaAtual.Totais.TotalICMSVenda, 180);
  EXPECT_DOUBLE_EQ(vendas::VendaAtual.Totais.TotalIPIVenda, 50);
  EXPECT_DOUBLE_EQ(vendas::VendaAtual.BaseComplementoICMS, 1000);
  // The total is the base of 1000; the 180 of ICMS and 50 of IPI go to their own totals and are
  // not added here.
  EXPECT_EQ(r.Total, "1000,0000");
}

TEST_F(ItemEntryTest, TheJXEditionSplitsLabourAndMaterials) {
  Ajusta("ExibirModulos = 'JX'");
  ItemCompletoDigitado e = Completo("2", "100,00", false);
  // The labour row comes from a code ending in -MO; the materials row gets the code without it,
  // S10.
  e.campos.CodProduto = "S10-MO";
  e.SepararMOInsumos = true;
  ASSERT_TRUE(LancarItemCompleto(e, destino_, sem_perguntas_).lancado);
  const auto l = Linhas();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].Descricao, "PARAFUSO - MÃO DE OBRA");
  // The price splits 80 to 20: of 100,00, labour gets 80 and materials 20. Both rows keep the full
  // quantity of 2, so the labour total is 160.
  EXPECT_DOUBLE_EQ(l[0].ValorUnitItem, 80);
  EXPECT_DOUBLE_EQ(l[0].ValorTotalItem, 160);
  EXPECT_EQ(l[1].CodProduto, "S10");
  EXPECT_EQ(l[1].Descricao, "PARAFUSO - INSUMOS");
  EXPECT_DOUBLE_EQ(l[1].ValorUnitItem, 20);
  EXPECT_DOUBLE_EQ(l[1].Quantidade, 2);
}

// The IPI complement row gets its IPI code under the simple entry's
// conditions only: a complement that makes no invoice is not asked it.
TEST_F(ItemEntryTest, TheIpiComplementAsksItsCodeOnlyForAnInvoice) {
  destino_.cliente = {};
  destino_.cliente.ComplementoICMSIPI = true;
  // No document is asked for at first, which is the state that must raise no question.
  destino_.documento = {};
  int perguntas = 0;
  DialogosEntrada q;
  q.cst_ipi = [&](const std::vector<std::string>&, const std::string&, const std::string&) {
    ++perguntas;
    return std::make_pair(std::string("50"), std::string("999"));
  };
  // Only the IPI side is filled, so each call adds a single row and the two calls can be told
  // apart as l[0] and l[1].
  ComplementoDigitado c;
  c.CST = "000";
  c.NCM = "73181500";
  c.CFOP = "5.102";
  c.AliquotaIPI = "5";
  c.DescricaoIPI = "COMPLEMENTO DE IPI DA NF 123";
  c.ValorIPI = "50,00";
  ASSERT_TRUE(LancarComplemento(c, destino_, q).lancado);
  EXPECT_EQ(perguntas, 0);
  destino_.documento.GerarNotaFiscal = true;  // "Gerar Nota Fiscal"
  ASSERT_TRUE(LancarComplemento(c, destino_, q).lancado);
  // The second launch differs from the first by the invoice flag alone, so the flag is what brings
  // the question.
  EXPECT_EQ(perguntas, 1);
  const auto l = Linhas();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].CSTIPI_NFe, "");
  EXPECT_EQ(l[1].CSTIPI_NFe, "50");
  EXPECT_EQ(l[1].cEnqIPI_NFe, "999");
  EXPECT_FALSE(l[1].DataEmissao.Valid());  // the complement rows carry no date
}

// An industry under the normal regime is asked the IPI code of each row the
// JX edition launches, the labour row and the materials row alike.
TEST_F(ItemEntryTest, EachJXRowGetsItsIpiCode) {
  Ajusta("ExibirModulos = 'JX'");
  // The normal regime comes from the company written in SetUp; this adds the industry type and
  // turns the IPI question on.
  Empresa("TipoEmpresa = '1 - INDÚSTRIA', ExibirCSTIPI = 'SIM'");
  int perguntas = 0;
  DialogosEntrada q;
  q.cst_ipi = [&](const std::vector<std::string>&, const std::string&, const std::string&) {
    ++perguntas;
    return std::make_pair(std::string("50"), std::string("999"));
  };
  ItemCompletoDigitado e = Completo("2", "100,00", false);
  e.campos.CodProduto = "S10-MO";
  e.SepararMOInsumos = true;
  ASSERT_TRUE(LancarItemCompleto(e, destino_, q).lancado);
  // One question for each of the two rows, and not one answer shared by the single entry.
  EXPECT_EQ(perguntas, 2);
  const auto l = Linhas();
  ASSERT_EQ(l.size(), 2u);
  for (const ItemVendaTMP& i : l) {
    EXPECT_EQ(i.CSTIPI_NFe, "50") << i.Descricao;
    EXPECT_EQ(i.cEnqIPI_NFe, "999") << i.Descricao;
  }
}

// After its own steps a JX item goes on as any other: its voucher copy, the
// IBS/CBS/IS dialog and the activity code, on the line entered last.
TEST_F(ItemEntryTest, AJXItemGetsItsVoucherCopyAndTheItemDialogs) {
  Ajusta("ExibirModulos = 'JX'");
  destino_.cliente = {};
  destino_.cliente.LancamentoVale = true;
  destino_.documento = {};
  destino_.documento.GerarVale = true;
  ReformaTributariaVigente = "SIM";
  vendas::VendaAtual.ExigeCodAtividadeSN = true;
  std::vector<std::string> perguntas;
  DialogosEntrada q;
  // Notes the product code of the row the dataset stands on, which shows which of the two JX rows
  // the dialog works on.
  q.ibscbs = [&](db::Dataset& ds, bool) { perguntas.push_back("IBSCBS " + vendas::LerItemTMP(ds).CodProduto); };
  q.atividade_sn = [&](db::Dataset& ds) { perguntas.push_back("SN " + vendas::LerItemTMP(ds).CodProduto); };
  ItemCompletoDigitado e = Completo("2", "100,00", false);
  e.campos.CodProduto = "S10-MO";
  e.SepararMOInsumos = true;
  const ResultadoEntrada r = LancarItemCompleto(e, destino_, q);
  ASSERT_TRUE(r.lancado);
  EXPECT_EQ(r.QtdeItens, "2");
  // Each dialog comes once for the whole entry, on the materials row S10, with IBS/CBS before the
  // activity code.
  EXPECT_EQ(perguntas, (std::vector<std::string>{"IBSCBS S10", "SN S10"}));
  const auto v = LinhasConsulta(*local_->FDConnection1,
                                "SELECT NumeroLanc, CodProduto, ValorUnitItem FROM VendasItensVLCupom");
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0][0].ToInt64(), 2);
  EXPECT_EQ(v[0][1].ToText(), "S10");
  EXPECT_DOUBLE_EQ(v[0][2].ToDouble(), 20);
}

TEST_F(ItemEntryTest, TheJXSplitAlsoHoldsForAQuote) {
  Ajusta("ExibirModulos = 'JX'");
  // Added on top of the invoice flags from SetUp, which stay set.
  destino_.cliente.LancamentoOrcamento = true;
  ItemCompletoDigitado e = Completo("1", "50,00", false);
  e.SepararMOInsumos = true;
  ASSERT_TRUE(LancarItemCompleto(e, destino_, sem_perguntas_).lancado);
  const auto l = Linhas();
  ASSERT_EQ(l.size(), 2u);
  // The same split as for a sale: 50 gives 40 for labour and 10 for materials.
  EXPECT_DOUBLE_EQ(l[0].ValorUnitItem, 40);
  EXPECT_DOUBLE_EQ(l[1].ValorUnitItem, 10);
}

}  // namespace
}  // namespace quinvo::sales
