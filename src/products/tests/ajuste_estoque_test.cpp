// Stock adjustments on a real database: the negative-stock guard, the
// stock-control flag, sub-items and their movement lines, the headers the
// lines go under, and two connections adjusting the same product.
#include <gtest/gtest.h>

#include <memory>

#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "core/forms/module_registry.h"
#include "platform/base/text.h"
#include "platform/db/fb_connection.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/data/ajuste_estoque.h"
#include "products/forms/cad_produtos_ajuste_est_form.h"

namespace quinvo::products {
namespace {

using namespace quinvo::ui;
using text::Trim;
using ui::testing::ScriptedDialogs;

class Ajuste : public md_testing::BancoDoModulo {
 protected:
  void SetUp() override {
    for (const char* t : {"CadProdutos", "CadProdutosComp", "CadProdutosBaixaExtra", "MovEstoque", "MovEstoqueItens",
                          "Customizacao", "CadGrupos"})
      Executa(std::string("DELETE FROM ") + t);
    Executa("INSERT INTO Customizacao (PermEstNegativo, CadProdCasasDecQTDE) VALUES ('Não', 2)");
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G1', 'UM')");
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual, ValorBrutoUnit, PrecoCompra, "
            "CodBarras) VALUES ('G1', 'P1', 'PRINCIPAL', 10, 7, 8, '7891234567895')");
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual) VALUES ('G1', 'S1', 'SUB', 100)");
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual) VALUES ('G1', 'N1', 'LIVRE', 1)");
    Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('G1', 'P1', 'S')");
    Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('G1', 'N1', 'N')");
    Executa("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
            "VALUES ('G1', 'P1', 'G1', 'S1', 2.5)");
    Executa("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
            "VALUES ('G1', 'P1', 'G1', 'SUMIDO', 1)");
  }
  static double Estoque(const char* p) {
    return Le(std::string("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = '") + p + "'")->Fields(0)->AsFloat();
  }
  // The screen shown and standing on the product of that code, found by the
  // code search with "Usar código de barras" checked.
  static std::unique_ptr<TCadProdutosAjusteEstForm1> TelaNoProduto(const char* codigo) {
    std::unique_ptr<TCadProdutosAjusteEstForm1> f(new TCadProdutosAjusteEstForm1(nullptr));
    f->Show();
    testing::Tick(f->CheckBox1);
    f->Edit1->SetText(codigo);
    testing::FocusTo(f->Edit1);
    testing::Key(f.get(), VK_RETURN);
    return f;
  }
  static PedidoAjuste Pedido(const char* produto, const char* qtde, bool adicao) {
    PedidoAjuste p;
    p.grupo = "G1";
    p.produto = produto;
    p.quantidade = qtde;
    p.adicao = adicao;
    p.observacao = "AJUSTE DE ESTOQUE";
    p.hoje = Date{2026, 3, 10};
    return p;
  }
};

TEST_F(Ajuste, SubtractingAllTheStockPassesAndOneMoreIsRefused) {
  db::Connection& c = *MD->ZConnection1;
  EXPECT_EQ(GravaAjusteEstoque(c, Pedido("P1", "11", false)), ResultadoAjuste::EstoqueNegativo);
  EXPECT_DOUBLE_EQ(Estoque("P1"), 10);
  EXPECT_EQ(Conta("MovEstoqueItens"), 0);
  EXPECT_EQ(GravaAjusteEstoque(c, Pedido("P1", "10", false)), ResultadoAjuste::Gravado);
  EXPECT_DOUBLE_EQ(Estoque("P1"), 0);
  // Allowed by the setting: below zero.
  Executa("UPDATE Customizacao SET PermEstNegativo = 'Sim'");
  EXPECT_EQ(GravaAjusteEstoque(c, Pedido("P1", "3", false)), ResultadoAjuste::Gravado);
  EXPECT_DOUBLE_EQ(Estoque("P1"), -3);
  // Without stock control nothing changes.
  EXPECT_EQ(GravaAjusteEstoque(c, Pedido("N1", "1", true)), ResultadoAjuste::SemControle);
  EXPECT_DOUBLE_EQ(Estoque("N1"), 1);
  // A quantity that is not a number stops before any row changes.
  EXPECT_ANY_THROW(GravaAjusteEstoque(c, Pedido("P1", "2x", true)));
  EXPECT_DOUBLE_EQ(Estoque("P1"), -3);
  // The refusals come before the conversion of what they do not need: an
  // addition's quantity or a price is converted only for a product that
  // moves stock, a price only after the negative-stock guard.
  EXPECT_EQ(GravaAjusteEstoque(c, Pedido("N1", "2x", true)), ResultadoAjuste::SemControle);
  PedidoAjuste preco_ruim = Pedido("N1", "1", true);
  preco_ruim.preco_compra = "9x";
  EXPECT_EQ(GravaAjusteEstoque(c, preco_ruim), ResultadoAjuste::SemControle);
  Executa("UPDATE Customizacao SET PermEstNegativo = 'Não'");
  preco_ruim = Pedido("P1", "1", false);
  preco_ruim.preco_compra = "9x";
  EXPECT_EQ(GravaAjusteEstoque(c, preco_ruim), ResultadoAjuste::EstoqueNegativo);
  EXPECT_ANY_THROW(GravaAjusteEstoque(c, Pedido("P1", "1x", false)));  // the guard's own conversion
  EXPECT_DOUBLE_EQ(Estoque("P1"), -3);
}

TEST_F(Ajuste, SubItemsMoveByTheirFactorAndTheirLinesShowTheTypedQuantityUnderTheirOwnHeader) {
  PedidoAjuste p = Pedido("P1", "4", false);
  p.subitens = true;
  p.preco_compra = "9,5";
  ASSERT_EQ(GravaAjusteEstoque(*MD->ZConnection1, p), ResultadoAjuste::Gravado);
  EXPECT_DOUBLE_EQ(Estoque("P1"), 6);
  EXPECT_DOUBLE_EQ(Estoque("S1"), 90);  // 4 x 2,5
  auto l = Le("SELECT M.CodProduto, I.QtdeMov, I.QtdeAtual, I.ValorUnitItem, I.ValorTotalItem, I.Observacao, "
              "I.DataMov FROM MovEstoqueItens I JOIN MovEstoque M ON M.CodMovimento = I.CodMovimento ORDER BY "
              "M.CodProduto");
  ASSERT_EQ(l->RecordCount(), 2);  // the missing sub-item is skipped
  EXPECT_EQ(Trim(l->Fields(0)->AsString()), "P1");
  EXPECT_DOUBLE_EQ(l->Fields(1)->AsFloat(), -4);
  EXPECT_DOUBLE_EQ(l->Fields(2)->AsFloat(), 6);
  EXPECT_DOUBLE_EQ(l->Fields(3)->AsFloat(), 7);
  EXPECT_DOUBLE_EQ(l->Fields(4)->AsFloat(), 9.5);
  EXPECT_EQ(Trim(l->Fields(5)->AsString()), "AJUSTE DE ESTOQUE | QTDE: 4 | OPERAÇÃO: SUBTRAÇÃO");
  l->Next();
  EXPECT_EQ(Trim(l->Fields(0)->AsString()), "S1");
  EXPECT_DOUBLE_EQ(l->Fields(1)->AsFloat(), -4);
  EXPECT_DOUBLE_EQ(l->Fields(2)->AsFloat(), 90);
  // The typed note "AJUSTE DE ESTOQUE" finds the headers again: no new ones.
  ASSERT_EQ(GravaAjusteEstoque(*MD->ZConnection1, p), ResultadoAjuste::Gravado);
  EXPECT_EQ(Conta("MovEstoque"), 2);
  EXPECT_EQ(Conta("MovEstoqueItens"), 4);
  // Another note never matches: a new header each time.
  p.observacao = "INVENTARIO";
  p.subitens = false;
  p.adicao = true;
  GravaAjusteEstoque(*MD->ZConnection1, p);
  GravaAjusteEstoque(*MD->ZConnection1, p);
  EXPECT_EQ(Conta("MovEstoque WHERE CodProduto = 'P1'"), 3);
}

TEST_F(Ajuste, TwoConnectionsAdjustingAtOnceLoseNothing) {
  std::unique_ptr<db::FbConnection> conexao = md_testing::OutraConexao();
  db::FbConnection& outra = *conexao;
  // Both screens show 10; each adds its own quantity.
  ASSERT_EQ(GravaAjusteEstoque(outra, Pedido("P1", "5", true)), ResultadoAjuste::Gravado);
  ASSERT_EQ(GravaAjusteEstoque(*MD->ZConnection1, Pedido("P1", "3", true)), ResultadoAjuste::Gravado);
  EXPECT_DOUBLE_EQ(Estoque("P1"), 18);
  outra.Disconnect();
}

TEST_F(Ajuste, TheScreenFindsByBarCodeAndChecksItsBoxes) {
  ScriptedDialogs s;
  std::unique_ptr<TCadProdutosAjusteEstForm1> form(new TCadProdutosAjusteEstForm1(nullptr));
  TCadProdutosAjusteEstForm1* f = form.get();
  EXPECT_TRUE(core::ModuloRegistrado("TCadProdutosAjusteEstForm1"));  // the menu's page is enabled
  f->Show();
  testing::Click(f->BitBtn1);
  EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos do registro da operação!");
  testing::Tick(f->CheckBox1);
  EXPECT_FALSE(f->DBLookupComboBox1->Enabled());
  f->Edit1->SetText("7891234567895");  // no such code: found by its bar code
  testing::FocusTo(f->Edit1);
  testing::Key(f, VK_RETURN);
  ASSERT_EQ(MD->ZQyCadProdutos->RecordCount(), 1);
  EXPECT_EQ(Trim(MD->ZQyCadProdutos->FieldByName("CodProduto")->AsString()), "P1");
  f->Edit3->SetText("2");
  EXPECT_TRUE(testing::Pick(f->ComboBox2, "ADIÇÃO"));
  f->Edit4->SetText("AJUSTE DE ESTOQUE");
  f->Edit5->SetText("8");
  EXPECT_TRUE(testing::Grab(f, md_testing::TestOutput() + "/screens/CadProdutosAjusteEstForm1.png"));
  testing::Click(f->BitBtn1);
  EXPECT_EQ(s.LastText(), "Gravação realizada com sucesso!");
  EXPECT_DOUBLE_EQ(Estoque("P1"), 12);
  EXPECT_EQ(f->Edit3->Text(), "");
  s.ClearLog();
  testing::Type(f->Edit3, "a");
  EXPECT_EQ(s.LastText(), "Não digite LETRAS e/ou ESPAÇOS nesse campo!");
  // Enter in an amount box is no digit either.
  s.ClearLog();
  testing::FocusTo(f->Edit5);
  testing::Key(f, VK_RETURN);
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"Não digite LETRAS e/ou ESPAÇOS nesse campo!"});
  s.ClearLog();
  testing::Type(f->Edit5, "12");
  EXPECT_TRUE(s.Texts("message").empty());
}

// A code stored with a leading blank is that product's own: the screen
// adjusts it and its sub-item of such a code, never the products whose codes
// lack the blank.
TEST_F(Ajuste, TheScreenAdjustsTheProductWhoseCodeBeginsWithABlank) {
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual) VALUES ('G1', ' P1', 'OUTRO', 3)");
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual) VALUES ('G1', ' S1', 'OUTRO SUB', 5)");
  Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('G1', ' P1', 'S')");
  Executa("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
          "VALUES ('G1', ' P1', 'G1', ' S1', 2)");
  ScriptedDialogs s;
  auto f = TelaNoProduto(" P1");
  ASSERT_EQ(MD->ZQyCadProdutos->RecordCount(), 1);
  f->Edit3->SetText("1");
  EXPECT_TRUE(testing::Pick(f->ComboBox2, "ADIÇÃO"));
  f->Edit4->SetText("AJUSTE DE ESTOQUE");
  f->Edit5->SetText("4");
  testing::Tick(f->CheckBox2);
  testing::Click(f->BitBtn1);
  EXPECT_EQ(s.LastText(), "Gravação realizada com sucesso!");
  EXPECT_DOUBLE_EQ(Estoque(" P1"), 4);
  EXPECT_DOUBLE_EQ(Estoque(" S1"), 7);
  EXPECT_DOUBLE_EQ(Estoque("P1"), 10);
  EXPECT_DOUBLE_EQ(Estoque("S1"), 100);
  EXPECT_EQ(Conta("MovEstoque WHERE CodProduto = ' P1'"), 1);
  EXPECT_EQ(Conta("MovEstoque WHERE CodProduto = 'P1'"), 0);
}

// The movement line carries the quantity as the clerk typed it, blank
// included; the quantity moved is the number.
TEST_F(Ajuste, TheLineTextCarriesTheQuantityAsTyped) {
  ScriptedDialogs s;
  auto f = TelaNoProduto("P1");
  ASSERT_EQ(MD->ZQyCadProdutos->RecordCount(), 1);
  f->Edit3->SetText(" 3");
  EXPECT_TRUE(testing::Pick(f->ComboBox2, "SUBTRAÇÃO"));
  f->Edit4->SetText("AJUSTE DE ESTOQUE");
  f->Edit5->SetText("8");
  testing::Click(f->BitBtn1);
  EXPECT_EQ(s.LastText(), "Gravação realizada com sucesso!");
  EXPECT_DOUBLE_EQ(Estoque("P1"), 7);
  auto l = Le("SELECT QtdeMov, Observacao FROM MovEstoqueItens");
  ASSERT_EQ(l->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(l->Fields(0)->AsFloat(), -3);
  EXPECT_EQ(Trim(l->Fields(1)->AsString()), "AJUSTE DE ESTOQUE | QTDE:  3 | OPERAÇÃO: SUBTRAÇÃO");
}

// A box of blanks is no empty box: the quantity does not convert and the
// adjustment stops before anything is written.
TEST_F(Ajuste, AQuantityOfBlanksStopsWithTheConversionError) {
  ScriptedDialogs s;
  auto f = TelaNoProduto("P1");
  ASSERT_EQ(MD->ZQyCadProdutos->RecordCount(), 1);
  f->Edit3->SetText("  ");
  EXPECT_TRUE(testing::Pick(f->ComboBox2, "ADIÇÃO"));
  f->Edit4->SetText("AJUSTE DE ESTOQUE");
  f->Edit5->SetText("8");
  EXPECT_ANY_THROW(CadProdutosAjusteEstCrud::GravarAjuste());
  EXPECT_FALSE(s.Shown("É necessário preencher todos os campos do registro da operação!"));
  EXPECT_DOUBLE_EQ(Estoque("P1"), 10);
  EXPECT_EQ(Conta("MovEstoqueItens"), 0);
}

// A code no product begins with leaves the grid on the row it was on.
TEST_F(Ajuste, ASearchThatFindsNothingLeavesTheGridWhereItWas) {
  ScriptedDialogs s;
  std::unique_ptr<TCadProdutosAjusteEstForm1> f(new TCadProdutosAjusteEstForm1(nullptr));
  f->Show();
  EXPECT_TRUE(testing::Pick(f->ComboBox1, "CÓDIGO DO PRODUTO"));
  testing::Pick(f->DBLookupComboBox1, "G1");
  db::Query& p = *MD->ZQyCadProdutos;
  ASSERT_EQ(p.RecordCount(), 3);
  testing::Type(f->Edit1, "S");
  EXPECT_EQ(Trim(p.FieldByName("CodProduto")->AsString()), "S1");
  testing::Type(f->Edit1, "X");  // "SX": no such code
  EXPECT_EQ(Trim(p.FieldByName("CodProduto")->AsString()), "S1");
}

TEST_F(Ajuste, TheWheelOverTheFormMovesTheFocusedGroupLookup) {
  ScriptedDialogs s;
  Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G2', 'DOIS')");
  std::unique_ptr<TCadProdutosAjusteEstForm1> f(new TCadProdutosAjusteEstForm1(nullptr));
  f->Show();
  ASSERT_TRUE(testing::Pick(f->DBLookupComboBox1, "G1"));
  ASSERT_EQ(MD->ZQyCadProdutos->RecordCount(), 3);
  // Without the focus nothing moves.
  ASSERT_TRUE(testing::FocusTo(f->Edit3));
  testing::Wheel(f.get(), -1);
  EXPECT_EQ(f->DBLookupComboBox1->Text(), "G1");
  ASSERT_TRUE(testing::FocusTo(f->DBLookupComboBox1));
  testing::Wheel(f.get(), -1);
  EXPECT_EQ(f->DBLookupComboBox1->Text(), "G2");
  EXPECT_EQ(MD->ZQyCadProdutos->RecordCount(), 0);  // the chosen group's products
  testing::Wheel(f->DBLookupComboBox1, 1);
  EXPECT_EQ(f->DBLookupComboBox1->Text(), "G1");
}

}  // namespace
}  // namespace quinvo::products
