// The stock movement report: one page per movement, the purchase receipts
// and production orders behind a movement, the current stock at the foot
// and on a new page near the page's end, and the routine through its two
// dialogs on an embedded database.
#include "reports/stock_movement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/report/preview.h"
#include "platform/report/testing/page_reading.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "reports/forms/movimentacao_estoque.h"
#include "reports/tests/grid_lines.h"

namespace quinvo::reports {
namespace {

namespace fs = std::filesystem;
namespace t = ui::testing;
using testing::Linha;

// Each test starts from a fresh fixture: its own database with four tables, company 1 as the
// current one and P1 of group G1 as the one registered product. The helpers below only insert
// rows, so a test sets up its whole scene before it calls the report.
class MovimentacaoEstoqueTest : public ::testing::Test {
 protected:
  // The production order tables are not in this list; the test that needs them creates them
  // itself.
  tabledata::BancoTeste banco{{"MovEstoque", "MovEstoqueItens", "CadProdutos", "PedCompraProd"}};
  // Raised before each use, so the rows of one test get the keys 1, 2, 3 and so on, whichever
  // movement they belong to.
  int item_ = 0;
  void SetUp() override {
    CodEmpresaAtual = 1;
    // The 12.5 is what the foot of the page is later expected to show as 12,500000.
    banco.Executa("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, QtdeAtual) VALUES (1, 'G1', 'P1', 12.5)");
  }
  // Writes the movement's head only. It has no date of its own: the dates and quantities come from
  // the rows added by Item under the same number. The texts are pasted into the SQL between
  // quotes, so they must not hold an apostrophe.
  void Movimento(int cod, const char* produto, const char* tipo, const char* obs = "") {
    banco.Executa("INSERT INTO MovEstoque (CodMovimento, CodGrupo, CodProduto, Descricao, Tipo, Observacao) VALUES (" +
                  std::to_string(cod) + ", 'G1', '" + produto + "', 'PARAFUSO SEXTAVADO', '" + tipo + "', '" + obs +
                  "')");
  }
  void Item(int cod, const char* data, double qtde) {
    banco.Executa("INSERT INTO MovEstoqueItens (IDMOVESTOQUEITENS, CodMovimento, DataMov, QtdeMov) VALUES (" +
                  std::to_string(++item_) + ", " + std::to_string(cod) + ", '" + data + "', " + std::to_string(qtde) +
                  ")");
  }
  // A receipt carries no movement number. What ties it to a purchase movement is the group, the
  // product and a date in the period, so one receipt can show up under any purchase of P1.
  void Recebimento(int pedido, const char* data, double qtde) {
    banco.Executa("INSERT INTO PedCompraProd (CodEmpresa, NumPedido, CodGrupo, CodProduto, Emissao, QtdeRecebida) "
                  "VALUES (1, " + std::to_string(pedido) + ", 'G1', 'P1', '" + data + "', " + std::to_string(qtde) + ")");
  }
  // The period is given twice, as texts for the heading and as dates for the selection. A test
  // that changes one pair has to change the other as well.
  OpcoesMovimentacao Opcoes() {
    OpcoesMovimentacao o;
    o.empresa = "QUINVO | Q";
    o.de = "01/03/2024";
    o.ate = "31/03/2024";
    o.inicio = Date{2024, 3, 1};
    o.fim = Date{2024, 3, 31};
    o.cod_empresa = 1;
    return o;
  }
  // Pages count from 0 here and lines from 1. A search in the joined text says that something is
  // on the page, not on which line; for that the tests call Linha.
  static std::string Pagina(const report::TRDprint& r, int p) {
    std::string s;
    for (int l = 1; l <= 70; ++l) s += Linha(r, p, l) + "\n";
    return s;
  }
};

TEST_F(MovimentacaoEstoqueTest, EachMovementOnItsOwnPageWithTheReceiptsOfThePeriod) {
  // An adjustment with two rows in the period and one after it.
  Movimento(1, "P1", "A", "CONTAGEM");
  Item(1, "2024-03-05", 2);
  Item(1, "2024-03-06", 3);
  Item(1, "2024-04-02", 9);
  // A purchase: every receipt of its product in the period.
  Movimento(2, "P1", "C");
  // The movement's own row; the receipts that follow are listed beneath it.
  Item(2, "2024-03-10", 5);
  // Orders 11 and 12 fall in March and are listed. Order 13, received in February, has to stay
  // out.
  Recebimento(11, "2024-03-10", 5);
  Recebimento(12, "2024-03-20", 7);
  Recebimento(13, "2024-02-20", 1);
  // A product no longer registered.
  Movimento(3, "SUMIU", "S");
  // In the period, but SUMIU has no row in CadProdutos. That is why three movements give a result
  // of 2.
  Item(3, "2024-03-12", 1);
  report::TRDprint r;
  ASSERT_EQ(MovimentacaoEstoque(banco.Conexao(), r, Opcoes()), 2);
  // Each printed movement is followed by a new page, so the job ends on an
  // empty one.
  ASSERT_EQ(r.PaginaAtual(), 3);
  // PaginaAtual counts from 1 while Paginas is indexed from 0, so page 3 is element 2.
  EXPECT_TRUE(r.Paginas()[2].itens.empty());
  const std::string ajuste = Pagina(r, 0), compra = Pagina(r, 1);
  EXPECT_EQ(Linha(r, 0, 1), "Empresa: QUINVO | Q");
  EXPECT_EQ(Linha(r, 0, 3), "Relatorio de Movimentacao do Estoque do periodo de: 01/03/2024 ate 31/03/2024");
  EXPECT_NE(Linha(r, 0, 7).find("G1"), std::string::npos);
  EXPECT_NE(Linha(r, 0, 7).find("PARAFUSO SEXTAVADO"), std::string::npos);
  // Date and quantity are those of the last row in the period, 3 on 06/03, not the sum of 5. The
  // row of April does not take their place.
  EXPECT_NE(Linha(r, 0, 7).find("|06/03/24|        3,000000|AJUSTE"), std::string::npos) << Linha(r, 0, 7);
  EXPECT_NE(Linha(r, 0, 8).find("|Obs.: CONTAGEM"), std::string::npos);
  EXPECT_NE(Linha(r, 0, 10).find("Qtde Atual Estoque: 12,500000"), std::string::npos) << ajuste;
  EXPECT_EQ(ajuste.find("05/03/24"), std::string::npos);  // printed once, with its last row
  EXPECT_NE(Linha(r, 1, 7).find("COMPRA"), std::string::npos);
  EXPECT_NE(Linha(r, 1, 8).find("|PC 11"), std::string::npos) << compra;
  EXPECT_NE(Linha(r, 1, 8).find("|10/03/24|        5,000000|"), std::string::npos) << compra;
  EXPECT_NE(Linha(r, 1, 9).find("|PC 12"), std::string::npos) << compra;
  EXPECT_EQ(compra.find("PC 13"), std::string::npos);
  EXPECT_EQ((ajuste + compra).find("SUMIU"), std::string::npos);
  // The plain text is kept for reading by eye; nothing compares it.
  const fs::path p = report::testing::TestOutput("management-reports") / "grids" / "movimentacao-estoque.txt";
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << r.TextoPlano();

  // One product only: the other product's movements stay out.
  OpcoesMovimentacao o = Opcoes();
  o.todos = false;
  o.grupo = "G1";
  o.produto = "P1";
  Movimento(4, "P2", "A");
  Item(4, "2024-03-15", 1);
  report::TRDprint um;
  EXPECT_EQ(MovimentacaoEstoque(banco.Conexao(), um, o), 2);
}

// The stock at the foot of the page and again under the full header on a
// new page, by the line the movement's rows end on.
TEST_F(MovimentacaoEstoqueTest, TheStockNearThePageEndGoesOnANewPage) {
  struct Caso {
    int recebimentos;
    int linha_rodape;  // 0: none on the first page
    // True from a stock line of 69 on. In the cases of 60 and 61 receipts the stock is therefore
    // printed twice, at the foot and on the new page.
    bool nova_pagina;
  };
  // Both counters run on through the cases, because the movements of earlier cases stay in the
  // table and their numbers must not come back.
  int pedido = 100, mov = 10;
  for (const Caso& c : {Caso{59, 68, false}, Caso{60, 69, true}, Caso{61, 70, true}, Caso{62, 0, true}}) {
    SCOPED_TRACE(c.recebimentos);
    // Receipts are matched by product and date, so those of the previous case would be listed
    // under this one's movement and shift its last line.
    banco.Executa("DELETE FROM PedCompraProd");
    for (int i = 0; i < c.recebimentos; ++i) Recebimento(++pedido, "2024-03-10", 1);
    Movimento(++mov, "P1", "C");
    Item(mov, "2024-03-10", 1);
    OpcoesMovimentacao o = Opcoes();
    o.todos = false;
    o.grupo = "G1";
    o.produto = "P1";
    // Only this case's movement in the period.
    banco.Executa("UPDATE MovEstoqueItens SET DataMov = '2024-01-01' WHERE CodMovimento <> " + std::to_string(mov));
    report::TRDprint r;
    ASSERT_EQ(MovimentacaoEstoque(banco.Conexao(), r, o), 1);
    // The last page is the empty one after the movement: 2 pages without a separate stock page, 3
    // with it.
    ASSERT_EQ(r.PaginaAtual(), c.nova_pagina ? 3 : 2);
    EXPECT_TRUE(r.Paginas().back().itens.empty());
    // The rule under the stock goes on the line after it, even on line 71,
    // which the 70-line page does not show.
    if (c.linha_rodape) {
      const auto& itens = r.Paginas()[0].itens;
      EXPECT_TRUE(std::any_of(itens.begin(), itens.end(), [&](const report::GridItem& i) {
        return i.regua && i.linha == c.linha_rodape + 1 && i.coluna == 1;
      }));
    }
    // Every line is checked, so the stock must be on the expected line and on no other. With
    // linha_rodape at 0 it must be nowhere on the first page.
    for (int l = 1; l <= 70; ++l) {
      const bool estoque = Linha(r, 0, l).find("Qtde Atual Estoque: 12,500000") != std::string::npos;
      EXPECT_EQ(estoque, l == c.linha_rodape) << l;
    }
    EXPECT_LE(r.Grade(0, true).size(), 70u);
    if (c.nova_pagina) {
      EXPECT_NE(Linha(r, 1, 1).find("Qtde Atual Estoque: 12,500000"), std::string::npos);
      EXPECT_EQ(Linha(r, 1, 3), "Empresa: QUINVO | Q");
      EXPECT_EQ(Linha(r, 1, 6),
                "   COD. GRUPO   |   COD. PRODUTO   |                  Descricao                  |DATA MOV|   QTDE. MOV.   "
                "|TIPO MOV");
    }
  }
}

TEST_F(MovimentacaoEstoqueTest, ProductionOrdersReplaceTheQuantityOnlyWithTheMarker) {
  banco.Executa("CREATE TABLE CadProdutosOPInc (CodOP Integer, DataEmissao Date)");
  banco.Executa("CREATE TABLE CadProdutosOPIncExtra (CodOP Integer, CodGrupoExtra Char(24), CodProdutoExtra Char(36), "
                "QtdeBaixar Float)");
  // The order's head gives the date and the extra row the product and quantity, joined by CodOP 7.
  // Its 4 differs from the movement's 6, so the page shows which source was used.
  banco.Executa("INSERT INTO CadProdutosOPInc (CodOP, DataEmissao) VALUES (7, '2024-03-08')");
  banco.Executa("INSERT INTO CadProdutosOPIncExtra (CodOP, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) VALUES "
                "(7, 'G1', 'P1', 4)");
  Movimento(1, "P1", "O");
  Item(1, "2024-03-08", 6);
  for (bool marcador : {true, false}) {
    SCOPED_TRACE(marcador);
    OpcoesMovimentacao o = Opcoes();
    o.ordens_producao = marcador;
    report::TRDprint r;
    ASSERT_EQ(MovimentacaoEstoque(banco.Conexao(), r, o), 1);
    const std::string p = Pagina(r, 0);
    // Comparing with the marker checks both ways at once: OP 7 and its 4 are there with it and
    // absent without it, and the 6 the reverse.
    EXPECT_EQ(p.find("|OP 7") != std::string::npos, marcador) << p;
    EXPECT_EQ(p.find("4,000000") != std::string::npos, marcador);
    EXPECT_EQ(p.find("6,000000") != std::string::npos, !marcador);
  }
}

TEST_F(MovimentacaoEstoqueTest, TheRoutineThroughItsDialogs) {
  Movimento(1, "P1", "A");
  Item(1, "2024-03-05", 2);
  int mostrados = 0;
  auto periodo = [](t::ScriptedDialogs& s, const char* de, const char* ate) {
    s.Modal<core::TPeriodoForm1>([de, ate](core::TPeriodoForm1& p) {
      p.MaskEdit1->SetText(de);
      p.MaskEdit2->SetText(ate);
      p.Close();
    });
  };
  // Also checks that the menu opens with neither option chosen. An n of 0 leaves it so and still
  // clicks the button.
  auto opcao = [](t::ScriptedDialogs& s, int n) {
    s.Modal<TCadProdutosAjusteEstMenuImpForm1>([n](TCadProdutosAjusteEstMenuImpForm1& m) {
      EXPECT_FALSE(m.RadioButton1->Checked());
      EXPECT_FALSE(m.RadioButton2->Checked());
      if (n == 1) m.RadioButton1->SetChecked(true);
      if (n == 2) m.RadioButton2->SetChecked(true);
      t::Click(m.SpeedButton1);
    });
  };
  struct Caso {
    int opcao;
    const char* de;
    const char* produto;  // nullptr: no input box
    std::vector<std::string> mensagens;
    int previas;
  };
  // The one movement is dated 05/03/2024, so a period from 01/04 finds nothing, as does a menu
  // left without a choice. The typed " p1 " must find P1 despite its blanks and case. An unknown
  // product gives two messages in this order, a bad date gives one, and an unfilled date mask ends
  // the routine without any.
  const std::vector<Caso> casos = {
      {1, "01/03/2024", nullptr, {}, 1},
      {0, "01/03/2024", nullptr, {"Nenhum dado para ser exibido!"}, 0},
      {1, "01/04/2024", nullptr, {"Nenhum dado para ser exibido!"}, 0},
      {2, "01/03/2024", " p1 ", {}, 1},
      {2, "01/03/2024", "XX", {"Produto não encontrado!", "Não foi possível gerar o relatório de Movimentação Estoque!"}, 0},
      {1, "32/03/2024", nullptr, {"Data início inválida! Verifique e tente novamente."}, 0},
      {1, "__/__/____", nullptr, {}, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.de) + " " + std::to_string(c.opcao));
    mostrados = 0;
    // New for each case, so the messages read at the end belong to that case alone.
    t::ScriptedDialogs s;
    opcao(s, c.opcao);
    periodo(s, c.de, "30/04/2024");
    // Answers are queued only where the routine should ask; ExpectAllUsed then fails if one was
    // never needed.
    if (c.produto) s.Input("Código do Produto").Return(c.produto);
    if (c.previas > 0)
      s.Modal<report::TPreviewForm>([&mostrados](report::TPreviewForm& p) {
        ++mostrados;
        // The wait window is gone before the preview; the company is the
        // main form's label as it stands.
        EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
        // Two blanks follow the colon: one from the heading and one from the label, which is
        // passed in with a leading blank.
        EXPECT_NE(report::testing::DocumentTexts(p.Doc()).find("Empresa:  QUINVO LTDA | 1"), std::string::npos);
        p.Close();
      });
    ImprimeMovimentacaoEstoque(" QUINVO LTDA | 1 ");
    s.ExpectAllUsed();
    EXPECT_EQ(s.Texts("message"), c.mensagens);
    EXPECT_EQ(mostrados, c.previas);
    // Checked after every case, so the menu must also be gone when the routine ends early with a
    // message.
    EXPECT_EQ(CadProdutosAjusteEstMenuImpForm1, nullptr);
    EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  }

  // A database error while the product is sought is no missing product.
  banco.Executa("DROP TABLE CadProdutos");
  t::ScriptedDialogs s;
  opcao(s, 2);
  periodo(s, "01/03/2024", "30/04/2024");
  s.Input("Código do Produto").Return("P1");
  ImprimeMovimentacaoEstoque("QUINVO");
  s.ExpectAllUsed();
  // The whole list is compared, so "Produto não encontrado!" in front of this message would fail
  // the test.
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"Não foi possível gerar o relatório de Movimentação Estoque!"});
}

// Needs no database, only the form. The image is saved for viewing and is not compared with
// another.
TEST(MovimentacaoEstoqueTela, Screenshot) {
  TCadProdutosAjusteEstMenuImpForm1 f(nullptr);
  f.Show();
  EXPECT_EQ(f.Caption(), "Menu Impressão");
  EXPECT_EQ(f.PanelBlue->Caption(), "   Imprimir");
  t::Grab(&f, (report::testing::TestOutput("screens") / "TCadProdutosAjusteEstMenuImpForm1.png").string());
}

}  // namespace
}  // namespace quinvo::reports
