/*
 * Runs the small dialogs of sales entry against the test database: the list of sales of one
 * product, the list of freed numbers, the service order menu and the seller picker. Each test
 * inserts its rows, sets the globals the dialog reads, shows the form and acts on its controls,
 * then checks captions, grid cells, row counts or RetornoDialogo. Settings text and VendaAtual are
 * globals that outlive a form, so the tests that change them reset them at the end.
 */
#include "sales/entry/forms/vendas_lista_prod_vend_form.h"

#include <gtest/gtest.h>

#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/customization.h"
#include "sales/common/sale_state.h"
#include "sales/common/testing/customization_row.h"
#include "sales/entry/sale_dialog_globals.h"
#include "sales/entry/testing/entry_fixture.h"

namespace quinvo::sales::entry {
namespace {

using testing::VendasTest;
using ui::testing::Click;
using vendas::VendaAtual;

// The sales setting ExibirTotReceitas stored and loaded ("" stores none).
void ExibirTotReceitas(const std::string& valor) {
  // The value goes into the SQL text as it is, so it must not hold a single quote. An empty one
  // becomes NULL without quotes, which is not the same as storing ''.
  vendas::testing::GravaECarregaCustomizacao(*MD->ZConnection1,
                                             "ExibirTotReceitas = " + (valor.empty() ? "NULL" : "'" + valor + "'"));
}

TEST_F(VendasTest, ProductsSoldTotalFollowsTheRightsAndTheSetting) {
  ui::testing::ScriptedDialogs dialogs;
  // Sale 1 is inserted first but dated a day after sale 2, so the order check below cannot pass on
  // insertion order alone.
  Exec(
      "INSERT INTO VendasItens (NumeroVenda, CodGrupo, CodProduto, Emissao, ValorTotalItem) VALUES (1, 'G', 'P', "
      "'2024-01-02', 1000.5)");
  Exec(
      "INSERT INTO VendasItens (NumeroVenda, CodGrupo, CodProduto, Emissao, ValorTotalItem) VALUES (2, 'G', 'P', "
      "'2024-01-01', 234)");
  CodGrupoConsulta = "G";
  struct Caso {
    const char* receitas;
    const char* rotulo;
    bool coluna;
  };
  // With "Sim" the caption is the sum of both rows, 1000.5 + 234 = 1.234,50. "Não" hides the total
  // column and shows zero, while an unset value keeps the column but leaves the caption empty.
  const Caso casos[] = {
      {"Sim", "Total Geral: R$ 1.234,50", true}, {"Não", "Total Geral: R$ 0,00", false}, {"", "", true}};
  for (const auto& c : casos) {
    ExibirTotReceitas(c.receitas);
    CodProdutoConsulta = "P";
    TVendasListaProdVendForm1 f(nullptr);
    f.Show();
    EXPECT_EQ(f.Label1->Caption(), c.rotulo) << c.receitas;
    EXPECT_EQ(f.DBGrid1->Columns()[5]->Visible, c.coluna) << c.receitas;
    EXPECT_EQ(f.ZQuery1->FieldByName("NumeroVenda")->AsInteger(), 2);  // oldest first
    if (std::string(c.receitas) == "Sim") Tela(&f, "VendasListaProdVendForm1");
  }
  CodProdutoConsulta = "NUNCA";
  TVendasListaProdVendForm1 f(nullptr);
  f.Show();
  EXPECT_EQ(dialogs.LastText(), "Não foi encontrado nenhum produto lançado igual ao selecionado!");
  EXPECT_EQ(f.Label1->Caption(), "");
  vendas::TextoCustomizacao.clear();
}

// The settings of a new installation: the unit value and the total of each
// line with two decimals.
TEST_F(VendasTest, ProductsSoldShowTheirAmountsWithTwoDecimals) {
  ui::testing::ScriptedDialogs dialogs;
  // The table is open only around the load, and nothing is stored first, so the row is read as the
  // fixture left it.
  MD_Tb->ZTbCustomizacao->Open();
  vendas::CarregarCustomizacao();
  MD_Tb->ZTbCustomizacao->Close();
  Exec(
      "INSERT INTO VendasItens (NumeroVenda, CodGrupo, CodProduto, Emissao, Quantidade, ValorUnitItem, "
      "ValorTotalItem) VALUES (1, 'G', 'P', '2024-01-02', 2, 25.9, 51.8)");
  CodGrupoConsulta = "G";
  CodProdutoConsulta = "P";
  TVendasListaProdVendForm1 f(nullptr);
  f.Show();
  EXPECT_EQ(f.DBGrid1->CellText(0, 4), "25,90");
  EXPECT_EQ(f.DBGrid1->CellText(0, 5), "51,80");
  Tela(&f, "VendasListaProdVendForm1_NovaInstalacao");
  vendas::TextoCustomizacao.clear();
}

TEST_F(VendasTest, FreedNumbersAndServiceOrderMenu) {
  ui::testing::ScriptedDialogs dialogs;
  Exec("INSERT INTO NumeroPedOSVendasDisp (NumeroPedOS, Motivo) VALUES (15, 'A')");
  // A start value other than 0, so that the 0 expected after the deletion must have been written
  // by the dialog.
  RetornoDialogo = 5;
  {
    TVendasNumeroOSPedDispForm1 f(nullptr);
    f.Show();
    Tela(&f, "VendasNumeroOSPedDispForm1");
    dialogs.Question("Confirma a Exclusão do Registro?").Answer(ui::IDCANCEL);
    Click(f.SpeedButton3);
    EXPECT_EQ(Count("NumeroPedOSVendasDisp"), 1);
    // No answer is scripted this time, and the default one confirms: the row goes and the form
    // closes.
    dialogs.Question("Confirma a Exclusão do Registro?");
    Click(f.SpeedButton3);
    EXPECT_EQ(Count("NumeroPedOSVendasDisp"), 0);
    EXPECT_EQ(RetornoDialogo, 0);
    EXPECT_FALSE(f.Visible());
    MD_Tb_Vend->ZTbNumeroPedOSVendasDisp->Close();
  }
  TMenuVendasOrdemServicoForm1 m(nullptr);
  m.Show();
  EXPECT_TRUE(m.GroupBox1->Focused());
  Click(m.CheckBox1);
  EXPECT_TRUE(m.CheckBox1->Checked());
  EXPECT_FALSE(m.CheckBox2->Checked());
  // A second click on the first box moves the check to the second one instead of leaving both
  // empty.
  Click(m.CheckBox1);
  EXPECT_FALSE(m.CheckBox1->Checked());
  EXPECT_TRUE(m.CheckBox2->Checked());
  Tela(&m, "MenuVendasOrdemServicoForm1");
  VendaAtual = {};
}

TEST_F(VendasTest, SellerPickerAnswersWhetherASellerWasChosen) {
  Exec("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (3, 'ANA')");
  Exec("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (4, 'BETO')");
  // The callers open the registry the dialog lists.
  MD_Tb_Cad->ZTbCadVendedores->Open();
  TVendasSelecionarVendedor1Form1 f(nullptr);
  f.Show();
  // Confirming with nothing picked gives 0; the same button gives 1 once BETO is chosen.
  Click(f.BitBtn1);
  EXPECT_EQ(RetornoDialogo, 0);
  ui::testing::Pick(f.DBLookupComboBox1, "BETO");
  EXPECT_EQ(f.DBLookupComboBox1->KeyValue().ToInt64(), 4);
  Tela(&f, "VendasSelecionarVendedor1Form1");
  Click(f.BitBtn1);
  EXPECT_EQ(RetornoDialogo, 1);
  Click(f.SpeedButton4);
  EXPECT_EQ(f.DBLookupComboBox1->Text(), "");
  MD_Tb_Cad->ZTbCadVendedores->Close();
  VendaAtual = {};
}

}  // namespace
}  // namespace quinvo::sales::entry
