#include "sales/entry/forms/vendas_desconto_form.h"

#include <gtest/gtest.h>

#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "core/sqlite/md_sqlite.h"
#include "sales/entry/sale_dialog_globals.h"
#include "sales/entry/testing/entry_fixture.h"
#include "core/system/globals.h"

namespace quinvo::sales::entry {
namespace {

using testing::VendasTrabalhoTest;
using ui::testing::Click;
using ui::testing::Type;

class DiscountTest : public VendasTrabalhoTest {
 protected:
  // The item being discounted: the work table's cursor on its row.
  void ItemAtual(const char* produto) {
    sqlite_->FDConnection1->ExecuteDirect("DELETE FROM VendasItensTMP");
    db::Table& t = *sqlite_->TbVendasItensTMP;
    t.Close();
    t.Open();
    vendas::ItemVendaTMP i;
    i.NumeroLanc = 1;
    i.CodGrupo = "G1";
    i.CodProduto = produto;
    vendas::AcrescentarItemTMP(t, i);
    t.First();
  }
  // Shows the dialog for the product (the caller's and the current item's),
  // types into one box and presses "OK"; true when the dialog closed.
  bool Desconto(const char* produto, bool em_reais, const std::string& valor, const char* item = nullptr) {
    CodGrupoConsulta = "G1";
    CodProdutoConsulta = produto;
    ItemAtual(item ? item : produto);
    DescontoConfirmado = 0;
    DescontoTipo.clear();
    TVendasDescontoForm1 d(nullptr);
    d.Show();
    ui::TEdit* e = em_reais ? d.Edit2 : d.Edit3;
    e->SetText("");
    Type(e, valor);
    Click(d.BitBtn1);
    return !d.Visible();
  }
  ui::testing::ScriptedDialogs dialogs_;
};

TEST_F(DiscountTest, LimitsInPercentAndInReais) {
  Exec(
      "INSERT INTO CadProdutosComp (CodGrupo, CodProduto, LimiteDescPermitir, "
      "LimiteDesc) VALUES ('G1', 'P2', 2, 10)");
  Exec(
      "INSERT INTO CadProdutosComp (CodGrupo, CodProduto, LimiteDescPermitir, "
      "LimiteDesc) VALUES ('G1', 'P1', 1, 5)");
  EXPECT_TRUE(Desconto("P2", false, "10"));
  EXPECT_EQ(DescontoTipo, "%");
  EXPECT_EQ(DescontoModo, 2);
  EXPECT_EQ(DescontoConfirmado, 1);
  EXPECT_FALSE(Desconto("P2", false, "10,01"));
  EXPECT_EQ(dialogs_.LastText(),
            "O percentual máximo limitado para desconto "
            "para o produto P2 é de: 10,00%");
  EXPECT_EQ(DescontoConfirmado, 0);

  EXPECT_TRUE(Desconto("P1", true, "5"));
  EXPECT_EQ(DescontoTipo, "$");
  EXPECT_FALSE(Desconto("P1", true, "5,01"));
  EXPECT_EQ(dialogs_.LastText(), "O valor máximo limitada para desconto é de: R$ 5,00");
  // Without a companion row any value passes in either box.
  EXPECT_TRUE(Desconto("P9", true, "500"));
  EXPECT_TRUE(Desconto("P9", false, "99"));
  EXPECT_EQ(DescontoModo, 0);
  // "OK" checks the limit of the item the work table stands on, and names
  // its product.
  Exec(
      "INSERT INTO CadProdutosComp (CodGrupo, CodProduto, LimiteDescPermitir, "
      "LimiteDesc) VALUES ('G1', 'P3', 2, 20)");
  EXPECT_TRUE(Desconto("P2", false, "15", "P3"));
  EXPECT_FALSE(Desconto("P3", false, "15", "P2"));
  EXPECT_EQ(dialogs_.LastText(),
            "O percentual máximo limitado para desconto "
            "para o produto P2 é de: 10,00%");
}

// The discount kind keeps its last value from one question to the next:
// only the close button empties it.
TEST_F(DiscountTest, TheDiscountKindOutlivesTheQuestion) {
  ASSERT_TRUE(vendas::Slots().PerguntarDescontoItem);
  ItemAtual("P9");
  DescontoTipo = "%";
  dialogs_.Modal<TVendasDescontoForm1>([](TVendasDescontoForm1& f) { Click(f.BitBtn1); });
  EXPECT_EQ(vendas::Slots().PerguntarDescontoItem("G1", "P9").TipoDescontoVenda, "%");
  dialogs_.Modal<TVendasDescontoForm1>([](TVendasDescontoForm1& f) { Click(f.PanelClose); });
  EXPECT_EQ(vendas::Slots().PerguntarDescontoItem("G1", "P9").TipoDescontoVenda, "");
  dialogs_.ExpectAllUsed();
}

TEST_F(DiscountTest, ModesEnableOneBoxAndEmptyOkIsRefused) {
  Exec(
      "INSERT INTO CadProdutosComp (CodGrupo, CodProduto, LimiteDescPermitir, "
      "LimiteDesc) VALUES ('G1', 'P2', 2, 10)");
  CodGrupoConsulta = "G1";
  CodProdutoConsulta = "P2";
  TVendasDescontoForm1 d(nullptr);
  d.Show();
  EXPECT_FALSE(d.Edit2->Enabled());
  EXPECT_TRUE(d.Edit3->Focused());
  EXPECT_EQ(d.Edit3->Text(), "0");
  Tela(&d, "VendasDescontoForm1");
  d.Edit2->SetText("");
  d.Edit3->SetText("");
  Click(d.BitBtn1);
  EXPECT_TRUE(d.Visible());
  EXPECT_EQ(d.Edit2->Text(), "0");
  EXPECT_TRUE(dialogs_.Shown("É necessário preencher um valor para o desconto!"));
  Click(d.PanelClose);
  EXPECT_FALSE(d.Visible());
  EXPECT_EQ(DescontoConfirmado, 0);
  EXPECT_EQ(DescontoTipo, "");
}

TEST_F(DiscountTest, CalculatorNeedsAResultBeforeClosing) {
  ICMSRetidoAnterior = 0;
  TCalculoSBTributarioForm1 c(nullptr);
  c.Show();
  Type(c.Edit1, "100");
  Type(c.Edit2, "18");
  Type(c.Edit3, "10");
  Type(c.Edit4, "40");
  Click(c.BitBtn1);  // no choice made: nothing happens
  EXPECT_EQ(c.Label5->Caption(), "");
  // "OK" refused for want of a result leaves no confirmation behind for a
  // later close by "X".
  Click(c.SpeedButton1);
  EXPECT_TRUE(c.Visible());
  EXPECT_TRUE(dialogs_.Shown("É necessário fazer o cálculo!"));
  EXPECT_EQ(RetornoDialogo, 0);
  Click(c.RadioButton2);
  Click(c.BitBtn1);
  EXPECT_EQ(c.Label5->Caption(), "Valor ICMS Retido anteriomente por ST: R$ 47,5200");
  Click(c.RadioButton1);
  Click(c.BitBtn1);
  EXPECT_EQ(c.Label5->Caption(), "Valor ICMS Retido anteriomente por ST: R$ 9,7200");
  Tela(&c, "CalculoSBTributarioForm1");
  Click(c.SpeedButton1);
  EXPECT_FALSE(c.Visible());
  EXPECT_NEAR(ICMSRetidoAnterior, 9.72, 1e-9);
  EXPECT_EQ(RetornoDialogo, 1);
}

// An item launch with "Aplicar desconto" asks the dialog without its own
// "all items" box and takes the mode last typed; closed by its "X", neither.
TEST_F(DiscountTest, TheLaunchAsksWithoutTheAllItemsBoxAndTakesTheModeTyped) {
  ASSERT_TRUE(vendas::Slots().PerguntarDescontoLancamento);
  CodGrupoConsulta.clear();
  CodProdutoConsulta.clear();
  dialogs_.Modal<TVendasDescontoForm1>([](TVendasDescontoForm1& f) {
    EXPECT_FALSE(f.CheckBox1->Visible());
    EXPECT_FALSE(f.CheckBox1->Checked());
    f.Edit3->SetText("");
    Type(f.Edit3, "10");
    Click(f.BitBtn1);
  });
  auto r = vendas::Slots().PerguntarDescontoLancamento();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->first, '%');
  EXPECT_EQ(r->second, "10");
  dialogs_.Modal<TVendasDescontoForm1>([](TVendasDescontoForm1& f) { Click(f.PanelClose); });
  EXPECT_FALSE(vendas::Slots().PerguntarDescontoLancamento());
  dialogs_.ExpectAllUsed();
}

TEST_F(DiscountTest, TheCalculatorSlotShowsThePresetAndAnswersWhatClosedIt) {
  ASSERT_TRUE(vendas::Slots().CalcularICMSRetidoAnterior);
  vendas::SlotsVenda::CalculoICMSRetido c{"100,0000", "18", "10", "40", "2", "D"};
  dialogs_.Modal<TCalculoSBTributarioForm1>([](TCalculoSBTributarioForm1& f) {
    EXPECT_EQ(f.Edit1->Text(), "100,0000");
    EXPECT_EQ(f.Edit5->Text(), "2");
    EXPECT_TRUE(f.RadioButton1->Checked());
    EXPECT_FALSE(f.RadioButton2->Checked());
    Click(f.BitBtn1);
    Tela(&f, "CalculoSBTributarioForm1-Item");
    Click(f.SpeedButton1);
  });
  vendas::Slots().CalcularICMSRetidoAnterior(c);
  EXPECT_TRUE(c.confirmado);
  EXPECT_NEAR(c.ValorICMSRetidoAnterior, 9.72, 1e-9);
  EXPECT_EQ(c.Aquisicao, "D");
  // Closed by its "X" after a calculation: the boxes as typed, not confirmed.
  vendas::SlotsVenda::CalculoICMSRetido x{"", "", "", "", "", ""};
  dialogs_.Modal<TCalculoSBTributarioForm1>([](TCalculoSBTributarioForm1& f) {
    EXPECT_FALSE(f.RadioButton1->Checked() || f.RadioButton2->Checked());
    Type(f.Edit1, "100");
    Type(f.Edit2, "18");
    Type(f.Edit3, "10");
    Type(f.Edit4, "40");
    Click(f.RadioButton2);
    Click(f.BitBtn1);
    Click(f.PanelClose);
  });
  vendas::Slots().CalcularICMSRetidoAnterior(x);
  dialogs_.ExpectAllUsed();
  EXPECT_FALSE(x.confirmado);
  EXPECT_NEAR(x.ValorICMSRetidoAnterior, 47.52, 1e-9);
  EXPECT_EQ(x.PrecoCompra, "100");
  EXPECT_EQ(x.Aquisicao, "F");
}

}  // namespace
}  // namespace quinvo::sales::entry
