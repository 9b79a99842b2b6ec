/*
 * Checks the list of a client's open launches: deleting one, choosing one or starting a new one.
 * The test owns the query with the list and passes it to the form, which works on the query's
 * current row and reads it again after a deletion. Deletion is followed through its effects on
 * status, stock, the freed order number and related queries, while choosing reports back through
 * the global VendaAtual.
 */
#include "sales/entry/forms/vendas_exist_form.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTableView>

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/tabledata/table_modules.h"
#include "platform/ui/qt_util.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/sale_state.h"
#include "sales/entry/testing/entry_fixture.h"

namespace quinvo::sales::entry {
namespace {

using testing::VendasTest;
using ui::testing::Click;
using vendas::VendaAtual;

// Two open orders of client 5, of which order 7 has items to be given back. The list query and the
// dialog script are members, so they outlive the forms that each test creates on its stack.
class OpenLaunchesTest : public VendasTest {
 protected:
  void SetUp() override {
    VendasTest::SetUp();
    Exec("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('G', 'P1', 10)");
    Exec("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('G', 'P1', 'S')");
    // Sale 7 gets order number 15 and sale 8 gets 16, so the two kinds of number cannot be
    // confused in the checks.
    for (int n : {7, 8}) {
      const std::string v = std::to_string(n);
      Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Situacao, NumeroPedOS, ValorFrete) VALUES (" + v +
           ", 5, 1, 'PD', " + std::to_string(n + 8) + ", 12.5)");
      Exec("INSERT INTO CtrlFaturamento (NumeroVenda, NumeroCli, CodEmpresa) VALUES (" + v + ", 5, 1)");
    }
    // Order 7 (number 15): an item that took stock and one that did not.
    Exec(
        "INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, "
        "ValorUnitItem, ValorTotalItem) VALUES (7, 1, 'G', 'P1', 'PARAFUSO', 2.5, 2, 5)");
    // BaixarEstoque S marks the 2.5 pieces as taken from stock. The second item, with N, must not
    // be given back.
    Exec(
        "INSERT INTO VendasItensComp (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, BaixarEstoque) "
        "VALUES (7, 1, 'G', 'P1', 'S')");
    Exec(
        "INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Quantidade) "
        "VALUES (7, 2, 'G', 'P1', 4)");
    Exec(
        "INSERT INTO VendasItensComp (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, BaixarEstoque) "
        "VALUES (7, 2, 'G', 'P1', 'N')");
    lista_.SetConnection(MD->ZConnection1);
    // A deleted launch gets the status EXC and thus drops out of this list when it is read again.
    // Sorting by order number puts sale 7 first.
    lista_.SQL.Add("SELECT * FROM Vendas WHERE NumeroCli = 5 AND Situacao IN ('PD', 'PDC') ORDER BY NumeroPedOS");
    lista_.Open();
  }
  // The list uses the shared connection, so it is closed before the base fixture is taken down.
  void TearDown() override {
    lista_.Close();
    VendasTest::TearDown();
  }
  db::Query lista_;
  ui::testing::ScriptedDialogs dialogs_;
};

TEST_F(OpenLaunchesTest, DeletingAnOrderGivesStockBackAndFreesItsNumber) {
  TVendasExistForm1 f(nullptr, &lista_);
  f.Show();
  Tela(&f, "VendasExistForm1");
  // Nothing is selected yet, so the button has to refuse before it asks for confirmation.
  Click(f.SpeedButton3);
  EXPECT_EQ(dialogs_.LastText(), "É necessário selecionar ao menos 1 item na grade!");
  lista_.First();
  // Selects the row the query stands on, which is why First comes before it.
  f.DBGrid1->SelectedRows().SetCurrentRowSelected(true);
  dialogs_.Question("Esta ação excluirá permanentemente o registro selecionado.");
  dialogs_.Input("Motivo da Exclusão").Return("DESISTIU");
  Click(f.SpeedButton3);
  dialogs_.ExpectAllUsed();
  EXPECT_EQ(dialogs_.LastText(), "Registro excluído com sucesso!");
  // The sale's row is kept and marked, whereas its CtrlFaturamento row is really removed.
  EXPECT_EQ(Value("SELECT Situacao FROM Vendas WHERE NumeroVenda = 7"), "EXC");
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroVenda = 7"), 0);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroVenda = 8"), 1);
  // 10 + 2,5 = 12,5. Had the second item been returned too, it would be 16,5.
  EXPECT_EQ(Value("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'P1'"), "12,5");
  // Stock given back is recorded as a negative movement, together with the stock it leads to.
  EXPECT_EQ(Value("SELECT QtdeMov FROM MovEstoqueItens"), "-2,5");
  EXPECT_EQ(Value("SELECT QtdeAtual FROM MovEstoqueItens"), "12,5");
  EXPECT_EQ(Count("MovEstoque", "Observacao = 'ITEM EXCLUÍDO DO PD'"), 1);
  // The order number 15, not the sale number 7, becomes available again, with the reason typed.
  EXPECT_EQ(Value("SELECT NumeroPedOS || ' ' || Motivo FROM NumeroPedOSVendasDisp"), "15 DESISTIU");
  EXPECT_EQ(Count("TabOpSistema"), 1);
  // The list is read again: the other order stays.
  lista_.First();
  EXPECT_EQ(lista_.FieldByName("NumeroVenda")->AsInteger(), 8);
}

// After a deletion the queries of the launch's companion rows are closed,
// so no screen goes on showing the deleted launch's rows.
TEST_F(OpenLaunchesTest, DeletingClosesTheLaunchsCompanionQueries) {
  auto abre = [](db::Query* q, const char* sql) {
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(sql);
    q->Open();
  };
  // Each query is opened on rows tied to order 7 or its product, as if other screens were showing
  // them during the deletion.
  const std::pair<db::Query*, const char*> consultas[] = {
      {MD_Tb_Vend->ZQyVendasHistorico, "SELECT * FROM VendasHistorico WHERE NumeroVenda = 7"},
      {MD_Tb_Vend->ZQyVendasComp, "SELECT * FROM VendasComp WHERE NumeroVenda = 7"},
      {MD_Tb_Vend->ZQyVendasTransp, "SELECT * FROM VendasTransp WHERE NumeroVenda = 7"},
      {MD_Tb_Vend->ZQyVendasFatura, "SELECT * FROM VendasFatura WHERE NumeroVenda = 7"},
      {MD_Tb_Vend->ZQyVendasItensComp, "SELECT * FROM VendasItensComp WHERE NumeroVenda = 7"},
      {MD_Tb_Vend->ZQyVendasItensInfAdProd, "SELECT * FROM VendasItensInfAdProd WHERE NumeroVenda = 7"},
      {MD_Tb_Vend->ZQyVendasItensImport, "SELECT * FROM VendasItensImport WHERE NumeroVenda = 7"},
      {MD_Tb->ZQyCtrlFaturamento, "SELECT * FROM CtrlFaturamento WHERE NumeroVenda = 7"},
      {MD_Tb_Cad->ZQyCadProdutosComp, "SELECT * FROM CadProdutosComp WHERE CodProduto = 'P1'"},
  };
  for (const auto& [q, sql] : consultas) abre(q, sql);
  TVendasExistForm1 f(nullptr, &lista_);
  f.Show();
  lista_.First();
  f.DBGrid1->SelectedRows().SetCurrentRowSelected(true);
  dialogs_.Question("Esta ação excluirá permanentemente o registro selecionado.");
  // An empty reason is accepted and the deletion goes through.
  dialogs_.Input("Motivo da Exclusão").Return("");
  Click(f.SpeedButton3);
  dialogs_.ExpectAllUsed();
  EXPECT_EQ(dialogs_.LastText(), "Registro excluído com sucesso!");
  for (const auto& [q, sql] : consultas) EXPECT_FALSE(q->Active()) << sql;
  // The list itself is the exception: it has to stay open, since the form goes on showing it.
  EXPECT_TRUE(lista_.Active());
}

// The stock given back adds the stored stock and the quantity each rounded
// to 6 decimals; a reason longer than its column keeps its first 24
// characters rather than failing the deletion.
TEST_F(OpenLaunchesTest, TheStockGivenBackRoundsTheStoredStockFirst) {
  // The stored stock rounds to 10 before 2.5 is added. Added as stored, it would give 12.5000004.
  Exec("UPDATE CadProdutos SET QtdeAtual = 10.0000004 WHERE CodProduto = 'P1'");
  TVendasExistForm1 f(nullptr, &lista_);
  f.Show();
  lista_.First();
  f.DBGrid1->SelectedRows().SetCurrentRowSelected(true);
  dialogs_.Question("Esta ação excluirá permanentemente o registro selecionado.");
  dialogs_.Input("Motivo da Exclusão").Return("CLIENTE DESISTIU DA COMPRA TODA");
  Click(f.SpeedButton3);
  dialogs_.ExpectAllUsed();
  EXPECT_EQ(Value("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'P1'"), "12,5");
  EXPECT_EQ(Value("SELECT QtdeAtual FROM MovEstoqueItens"), "12,5");
  // The text typed has 31 characters; the 24 kept end in the middle of COMPRA.
  EXPECT_EQ(Value("SELECT Motivo FROM NumeroPedOSVendasDisp"), "CLIENTE DESISTIU DA COMP");
}

TEST_F(OpenLaunchesTest, TheListIsPaintedOnTheThemesPastel) {
  TVendasExistForm1 f(nullptr, &lista_);
  f.Show();
  ui::testing::Drain();
  QTableView* v = f.DBGrid1->View();
  // visualRect gives positions within the viewport, so the viewport is grabbed and not the whole
  // view, whose headers would shift them.
  const QImage shot = v->viewport()->grab().toImage();
  const QColor pastel = ui::ToQColor(core::AjustaCorTemaPastel(ui::RGB(238, 248, 249)));
  // The two rows are orders 7 and 8, and both must have the same background in every column.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < f.DBGrid1->ColumnCount(); ++col) {
      // Left of where the text starts, so no glyph is sampled.
      const QRect r = v->visualRect(v->model()->index(row, col));
      EXPECT_EQ(shot.pixelColor(r.left() + 1, r.center().y()), pastel) << row << "," << col;
    }
}

TEST_F(OpenLaunchesTest, SelectAndNewSetTheResults) {
  VendaAtual.SituacaoLancamentoAberto = "PD";
  TVendasExistForm1 f(nullptr, &lista_);
  f.Show();
  // No row is marked here: choosing takes the query's current row, which is the first one, sale 7.
  Click(f.SpeedButton1);
  EXPECT_EQ(VendaAtual.NumeroVendaSelecionada, 7);
  EXPECT_EQ(VendaAtual.LancamentoCarregado, 1);
  EXPECT_DOUBLE_EQ(VendaAtual.FreteLancamentoAberto, 12.5);
  EXPECT_EQ(VendaAtual.SituacaoLancamentoAberto, "PD");
  // A second form on the same list starts from the state the first one left, so the zeros below
  // show that the button for a new launch really resets it.
  TVendasExistForm1 g(nullptr, &lista_);
  g.Show();
  Click(g.SpeedButton2);
  EXPECT_EQ(VendaAtual.NumeroVendaSelecionada, 0);
  EXPECT_EQ(VendaAtual.LancamentoCarregado, 0);
  EXPECT_EQ(VendaAtual.SituacaoLancamentoAberto, "");
  // The state is global, so it is cleared for the tests that follow in this process.
  VendaAtual = {};
}

}  // namespace
}  // namespace quinvo::sales::entry
