/*
 * Drives two small sales dialogs through scripted clicks and typing, then checks both their
 * widgets and the rows left in the database. The counter test calls the command with four settings
 * and follows one stored counter through three saves. The voucher tests share a fixture that seeds
 * four sales of client 5 across the sale tables, so a deletion can be checked by counting the rows
 * left under a sale number.
 */
#include <gtest/gtest.h>

#include "core/data/md.h"
#include "core/system/globals.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/entry/forms/vendas_ajustar_contador_form.h"
#include "sales/entry/forms/vendas_remove_vale_form.h"
#include "sales/entry/testing/entry_fixture.h"

namespace quinvo::sales::entry {
namespace {

using testing::TabelasVenda;
using testing::VendasTest;
using ui::testing::Click;
using ui::testing::Type;

TEST_F(VendasTest, CounterCommandIsGatedAndStoresTheTypedValue) {
  ui::testing::ScriptedDialogs dialogs;
  AjustarContadorIndependentePedOS("2");
  EXPECT_EQ(dialogs.LastText(), "Não é possível acessar essa opção sem antes ajustar a customização!");

  int vezes = 0;
  // All three settings open the dialog, unlike "2" above. The passes share one table, so each save
  // starts from what the previous one left: 150, then empty, then empty again.
  for (const char* ajuste : {"", "0", "1"}) {
    dialogs.Modal<TVendasAjustarContadorIndPedOSForm1>([&](TVendasAjustarContadorIndPedOSForm1& d) {
      ++vezes;
      // An empty table gets its row; an empty text empties the counter.
      Type(d.Edit2, vezes == 1 ? "150" : "");
      Click(d.SpeedButton1);
      EXPECT_EQ(d.Edit1->Text(), vezes == 1 ? "150" : "");
      EXPECT_EQ(d.Edit2->Text(), "");
      if (vezes == 1) Tela(&d, "VendasAjustarContadorIndPedOSForm1");
      Click(d.PanelClose);
    });
    AjustarContadorIndependentePedOS(ajuste);
    if (vezes == 1) EXPECT_EQ(Value("SELECT NumeroPedOS FROM NumeroPedOSVendas"), "150");
  }
  dialogs.ExpectAllUsed();
  // Three saves leave a single row, so the later ones change the existing row instead of adding
  // another.
  EXPECT_EQ(Count("NumeroPedOSVendas"), 1);
  EXPECT_EQ(Count("NumeroPedOSVendas", "NumeroPedOS IS NULL"), 1);
}

// Sales 10 and 11 are the vouchers the form should list. Sale 12 differs by company and sale 13 by
// its status, so each tests one filter.
class RemoveValeTest : public VendasTest {
 protected:
  // The sale tables of the suite a voucher's removal empties (the merge's
  // detail tables of stored items are not among them).
  static std::vector<std::string> TabelasDoVale() {
    std::vector<std::string> t;
    // The rfind test accepts only names that begin with "Vendas". A new table with that prefix
    // joins the list by itself and raises the 15 rows expected below.
    for (const auto& n : TabelasVenda())
      if (n.rfind("Vendas", 0) == 0 && n != "VendasItensSTRetAntCompra" && n != "VendasItensIndEscRelev" &&
          n != "VendasItensEFDFiscal" &&  // kept per CFOP and CST, not per sale
          n != "VendasChaveProtNFe" &&    // NF-e keys: a voucher has none
          n != "VendasItensOSJX")         // service orders of the JX edition: not the voucher's
        t.push_back(n);
    return t;
  }
  void SetUp() override {
    VendasTest::SetUp();
    Empresa("");
    // The day is n % 9 + 1, always one digit, so the date stays well formed: sale 10 gives
    // 2024-02-02 and sale 13 gives 2024-02-05.
    auto venda = [&](int n, int empresa, const char* situacao) {
      Exec(
          "INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroCli, Situacao, "
          "DataEmissao) VALUES (" +
          std::to_string(n) + ", " + std::to_string(empresa) + ", 5, '" + situacao + "', '2024-02-0" +
          std::to_string(n % 9 + 1) + "')");
      // Vendas already has its row from the insert above; the other tables get one each.
      for (const auto& t : TabelasDoVale())
        if (t != "Vendas")
          Exec("INSERT INTO " + t + " (NumeroVenda) VALUES (" + std::to_string(n) + ")");
    };
    venda(10, 1, "VL");
    venda(11, 1, "VL");
    venda(12, 2, "VL");
    venda(13, 1, "PD");
  }
  void TearDown() override {
    // The company code is a global that outlives the fixture, so it is reset for the next test.
    CodEmpresaAtual = 0;
    VendasTest::TearDown();
  }
  // With one seeded row per table, 15 means the sale is untouched and 0 that no table kept a row.
  int LinhasDaVenda(int n) {
    int total = 0;
    for (const auto& t : TabelasDoVale()) total += Count(t, "NumeroVenda = " + std::to_string(n));
    return total;
  }
};

TEST_F(RemoveValeTest, ListsTheClientsVouchersOfTheCompanyAndDeletesOneWhole) {
  ui::testing::ScriptedDialogs dialogs;
  TVendasRemoveValeForm1 f(nullptr);
  int descartes = 0, cancelamentos = 0;
  f.OnDescartaItens = [&] { ++descartes; };
  f.OnCancelarOperacao = [&] { ++cancelamentos; };
  f.Show();
  Click(f.BitBtn1);
  EXPECT_EQ(dialogs.LastText(), "É necessário digitar o código do cliente!");
  Type(f.Edit1, "5");
  Click(f.BitBtn1);
  ASSERT_EQ(f.ZQuery1->RecordCount(),
            2);  // not the other company's, not the order
  EXPECT_EQ(f.ZQuery1->FieldByName("NumeroVenda")->AsInteger(), 10);
  EXPECT_EQ(f.ZQuery2->RecordCount(), 1);
  Tela(&f, "VendasRemoveValeForm1");

  // "Excluir" asks nothing: the wizard's CANCELAR OPERAÇÃO asks afterwards.
  Click(f.SpeedButton1);
  EXPECT_EQ(LinhasDaVenda(10), 0);
  // The neighbouring voucher of the same client and company must keep all its rows.
  EXPECT_EQ(LinhasDaVenda(11), 15);
  EXPECT_EQ(descartes, 1);
  EXPECT_EQ(cancelamentos, 1);
  EXPECT_EQ(f.Edit1->Text(), "");
  EXPECT_FALSE(f.Visible());
  dialogs.ExpectAllUsed();
}

TEST_F(RemoveValeTest, ClientWithoutVouchersGivesEmptyGridsAndDeleteDoesNothing) {
  ui::testing::ScriptedDialogs dialogs;
  TVendasRemoveValeForm1 f(nullptr);
  f.Show();
  Type(f.Edit1, "99");
  Click(f.BitBtn1);
  EXPECT_TRUE(f.ZQuery1->IsEmpty());
  // With no voucher to select, the detail query is never opened, and the delete click below has no
  // current row to act on.
  EXPECT_FALSE(f.ZQuery2->Active());
  Click(f.SpeedButton1);
  EXPECT_EQ(LinhasDaVenda(10), 15);
}

}  // namespace
}  // namespace quinvo::sales::entry
