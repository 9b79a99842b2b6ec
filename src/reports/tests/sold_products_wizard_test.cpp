// The sold-products list opened from the sales wizard's "Lista de Produtos
// Vendidos", with the program's own option menu and list: the wizard's menu
// is gone before the list opens, so the list's F5 works on a menu of its own.
#include <gtest/gtest.h>

#include "core/forms/periodo_form.h"
#include "reports/forms/lista_prod_vendidos_form.h"
#include "sales/entry/testing/wizard_fixture.h"

namespace quinvo::reports {
namespace {

using sales::entry::wizard_testing::WizardTest;
using ui::testing::Click;

TEST_F(WizardTest, TheGeneralListsByPeriodMenuIsItsOwnAfterTheWizardsMenu) {
  ui::TMenuItem* comando = f_->ItemMenu("ListadeProdutosVendidos1");
  ASSERT_NE(comando, nullptr);
  ASSERT_TRUE(comando->Visible());
  EscolheCliente(Orcamento);
  Click(f_->SpeedButton4);
  ASSERT_EQ(vendas::VendaAtual.PaginaVenda, 1);

  const TMenuListaProdutosVendidosForm1* do_assistente = nullptr;
  dialogs_.Modal<TMenuListaProdutosVendidosForm1>([&](TMenuListaProdutosVendidosForm1& m) {
    do_assistente = &m;
    EXPECT_EQ(m.RadioButton1->Caption(), "Listagem Geral");
    EXPECT_EQ(m.RadioButton2->Caption(), "Lista Produto Selecionado");
    m.RadioButton1->SetChecked(true);
    m.Close();
  });
  bool sem_menu_ao_abrir = false, sem_menu_apos_f5 = false;
  dialogs_.Modal<TListaProdVendidosForm1>([&](TListaProdVendidosForm1& l) {
    sem_menu_ao_abrir = MenuListaProdutosVendidosForm1 == nullptr;
    ui::testing::Key(&l, ui::VK_F5);
    sem_menu_apos_f5 = MenuListaProdutosVendidosForm1 == nullptr;
    l.Close();
  });
  // F5's menu: made anew, renamed, nothing chosen (not the wizard's choice).
  dialogs_.Modal<TMenuListaProdutosVendidosForm1>([](TMenuListaProdutosVendidosForm1& m) {
    EXPECT_EQ(m.RadioButton1->Caption(), "Listagem por Grupo");
    EXPECT_EQ(m.RadioButton2->Caption(), "Listagem por Produto");
    EXPECT_FALSE(m.RadioButton1->Checked());
    EXPECT_FALSE(m.RadioButton2->Checked());
    m.RadioButton2->SetChecked(true);
    m.Close();
  });
  // The code box cancelled: F5 ends in its clean-up, which frees its menu.
  dialogs_.Input("Código do Produto").Cancel();
  ASSERT_TRUE(Click(comando));
  dialogs_.ExpectAllUsed();
  EXPECT_NE(do_assistente, nullptr);
  EXPECT_TRUE(sem_menu_ao_abrir);
  EXPECT_TRUE(sem_menu_apos_f5);
  EXPECT_EQ(MenuListaProdutosVendidosForm1, nullptr);
  EXPECT_TRUE(dialogs_.Texts("message").empty());
  EXPECT_TRUE(dialogs_.Texts("error").empty());
}

// An F5 aborted in a list opened on its own leaves its menu; the wizard's
// command then makes and frees a menu of its own without taking that one's
// place, so the next F5 still finds it, with its choice.
TEST_F(WizardTest, TheWizardsMenuLeavesTheMenuOfAnAbortedListingInPlace) {
  ui::TMenuItem* comando = f_->ItemMenu("ListadeProdutosVendidos1");
  ASSERT_NE(comando, nullptr);
  EscolheCliente(Orcamento);
  Click(f_->SpeedButton4);
  ASSERT_EQ(vendas::VendaAtual.PaginaVenda, 1);
  {
    TListaProdVendidosForm1 sozinha(nullptr);
    sozinha.Show();
    dialogs_.Modal<TMenuListaProdutosVendidosForm1>([](TMenuListaProdutosVendidosForm1& m) {
      m.RadioButton2->SetChecked(true);
      m.Close();
    });
    dialogs_.Input("Código do Produto").Return("P1");
    dialogs_.Modal<core::TPeriodoForm1>([](core::TPeriodoForm1& p) {
      p.MaskEdit1->SetText("32/01/2024");
      p.MaskEdit2->SetText("31/03/2024");
      p.Close();
    });
    ui::testing::Key(&sozinha, ui::VK_F5);
  }
  const TMenuListaProdutosVendidosForm1* abortado = MenuListaProdutosVendidosForm1;
  ASSERT_NE(abortado, nullptr);

  dialogs_.Modal<TMenuListaProdutosVendidosForm1>([&](TMenuListaProdutosVendidosForm1& m) {
    EXPECT_NE(&m, abortado);
    EXPECT_EQ(m.RadioButton1->Caption(), "Listagem Geral");
    m.RadioButton1->SetChecked(true);
    m.Close();
  });
  dialogs_.Modal<TListaProdVendidosForm1>([&](TListaProdVendidosForm1& l) {
    EXPECT_EQ(MenuListaProdutosVendidosForm1, abortado);
    ui::testing::Key(&l, ui::VK_F5);
    l.Close();
  });
  dialogs_.Modal<TMenuListaProdutosVendidosForm1>([&](TMenuListaProdutosVendidosForm1& m) {
    EXPECT_EQ(&m, abortado);
    EXPECT_TRUE(m.RadioButton2->Checked());
    m.Close();
  });
  dialogs_.Input("Código do Produto").Cancel();
  ASSERT_TRUE(Click(comando));
  dialogs_.ExpectAllUsed();
  EXPECT_EQ(MenuListaProdutosVendidosForm1, nullptr);
  EXPECT_TRUE(dialogs_.Texts("error").empty()) << dialogs_.LastText();
}

}  // namespace
}  // namespace quinvo::reports
