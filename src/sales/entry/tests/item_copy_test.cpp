/*
 * Checks the wizard's menu commands that store a sale's lines, take them back and reuse the items
 * of an issued sale. Tests append lines straight to VendasItensTMP, call the form's click handlers
 * through Menu, and judge the outcome by the rows left, the stock in CadProdutos and the last
 * dialog text. The stored copy lives in VendasItensTMP_Copia. Slots and the logged user are
 * process-wide, so the fixture clears them around each test.
 */
#include "sales/entry/data/item_copy.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/common/sql_rows.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/entry/forms/vendas1_form.h"
#include "sales/entry/testing/entry_fixture.h"

namespace quinvo::sales::entry {
namespace {

class CopiaItens : public testing::VendasTrabalhoTest {
 protected:
  void SetUp() override {
    VendasTrabalhoTest::SetUp();
    vendas::VendaAtual = {};
    UsuarioLogado.clear();
    f_ = new TVendas1Form1(nullptr);
    f_->Show();
    sqlite_->TbVendasItensTMP_Copia->Open();
    MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM VendasItensTMP_Copia");
    // Assigned after the form is built, so nothing its constructor sets can replace it. The delete
    // goes round the open dataset, which would go on showing the old rows without the Refresh.
    vendas::Slots().LimparItensTMP = [](TObject*) {
      MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM VendasItensTMP");
      MD_SQLite->TbVendasItensTMP->Refresh();
    };
  }
  void TearDown() override {
    // A slot left set would be called in a later test, after the work database it was meant for
    // has gone.
    vendas::Slots().LimparItensTMP = nullptr;
    vendas::Slots().ReutilizarItens = nullptr;
    sqlite_->TbVendasItensTMP_Copia->Close();
    delete f_;
    UsuarioLogado.clear();
    CodEmpresaAtual = 0;
    VendasTrabalhoTest::TearDown();
  }
  // Every line has quantity 2, so one that moves stock accounts for 2 units. By default `baixar`
  // is empty and only the stock test passes "S".
  void Linha(int lanc, const char* produto, double valor, const char* descricao = "ITEM", const char* baixar = "") {
    vendas::ItemVendaTMP i;
    i.NumeroLanc = lanc;
    i.CodGrupo = "1";
    i.CodProduto = produto;
    i.Descricao = descricao;
    i.Quantidade = 2;
    i.ValorUnitItem = valor;
    i.CFOP = "5.102";
    i.BaixarEstoque = baixar;
    vendas::AcrescentarItemTMP(*sqlite_->TbVendasItensTMP, i);
  }
  std::vector<vendas::ItemVendaTMP> Itens() { return vendas::LerItensTMP(*MD_SQLite->FDConnection1); }
  // The product must already be in CadProdutos, as the first row found is read directly.
  double Estoque(const char* p) {
    auto r = registries::sql::First(Conn(), std::string("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = '") + p + "'");
    return (*r)[0].ToDouble();
  }
  enum Comando { Salvar, Resgatar, Reutilizar };
  // A new Comando needs its own branch here; without one nothing runs and LastText still holds the
  // dialog of an earlier command.
  void Menu(Comando c) {
    ui::Dispatch([&] {
      if (c == Salvar) f_->SalvarItenspararesgatar1Click(nullptr);
      if (c == Resgatar) f_->ResgatarItenssalvos1Click(nullptr);
      if (c == Reutilizar) f_->ReutilizarItensdeumaNFouPedidosEmitida1Click(nullptr);
    });
  }
  ui::testing::ScriptedDialogs dialogs_;
  TVendas1Form1* f_ = nullptr;
};

TEST_F(CopiaItens, StoresTheFirstLineOfEachProductAndTakesThemBack) {
  Menu(Salvar);
  EXPECT_EQ(dialogs_.LastText(), "Não existe dados para salvar!");
  Linha(1, "7", 10);
  Linha(2, "7", 12);
  Linha(3, "8", 5, "");  // no description: neither stored nor taken back
  Linha(4, "9", 3);
  Menu(Salvar);
  EXPECT_EQ(dialogs_.LastText(), "Itens salvos com sucesso!");
  Menu(Resgatar);
  auto itens = Itens();
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0].CodProduto, "7");
  EXPECT_DOUBLE_EQ(itens[0].ValorUnitItem, 10);
  EXPECT_DOUBLE_EQ(itens[0].Quantidade, 2);
  EXPECT_EQ(itens[0].CFOP, "5.102");
  EXPECT_EQ(itens[1].CodProduto, "9");
  // A second retrieve gives the same items once; a second store replaces.
  Menu(Resgatar);
  EXPECT_EQ(Itens().size(), 2u);
  MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM VendasItensTMP");
  sqlite_->TbVendasItensTMP->Refresh();
  Linha(1, "5", 1);
  Menu(Salvar);
  Menu(Resgatar);
  itens = Itens();
  // A single item shows that the second store discarded products 7 and 9 instead of adding to
  // them.
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_EQ(itens[0].CodProduto, "5");
  // Nothing stored: the sale is left without items.
  MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM VendasItensTMP_Copia");
  // Product 5 is still in the sale at this point, so the empty result comes from the retrieve
  // clearing the lines even with nothing to put back.
  Menu(Resgatar);
  EXPECT_TRUE(Itens().empty());
}

TEST_F(CopiaItens, RetrieveKeepsTheStockInStepWithTheLines) {
  Exec("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('1', '7', 10)");
  Exec("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('1', '9', 10)");
  Exec("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('1', '7', 'S')");
  Exec("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('1', '9', 'S')");
  // Line 7 took 2 when it was entered (stock 8); it is stored.
  Exec("UPDATE CadProdutos SET QtdeAtual = 8 WHERE CodProduto = '7'");
  Linha(1, "7", 10, "ITEM", "S");
  Menu(Salvar);
  // The sale now holds line 9 (took 2 as well); the retrieve discards it.
  MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM VendasItensTMP");
  sqlite_->TbVendasItensTMP->Refresh();
  Exec("UPDATE CadProdutos SET QtdeAtual = 10 WHERE CodProduto = '7'");
  Exec("UPDATE CadProdutos SET QtdeAtual = 8 WHERE CodProduto = '9'");
  Linha(1, "9", 3, "ITEM", "S");
  Menu(Resgatar);
  const auto itens = Itens();
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_EQ(itens[0].BaixarEstoque, "S");
  EXPECT_DOUBLE_EQ(Estoque("9"), 10);  // given back
  EXPECT_DOUBLE_EQ(Estoque("7"), 8);   // taken by the line that came back
}

// The rule belongs to the issuing company in use (its row of the company
// registry, as the company form stores it): company 1 blocks, company 2 not.
TEST_F(CopiaItens, BlockedCopiesAndTheReuseUsers) {
  Exec("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial, BloquearCopiaItens, UsuariosReutilizarItens) "
       "VALUES (1, 'ALFA', 'Sim', 'ana; joao')");
  Exec("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial) VALUES (2, 'BETA')");
  Linha(1, "7", 10);
  // Comes after the insert, because loading the company is what brings its blocking rule into use.
  Empresa("");
  for (Comando m : {Salvar, Resgatar}) {
    // Without clearing the log, the refusal of the previous command would satisfy the next check.
    dialogs_.ClearLog();
    Menu(m);
    EXPECT_EQ(dialogs_.LastText(), "Acesso não permitido!");
  }
  // The blocked store left the copy empty, so a retrieve that got through would have emptied the
  // sale. The line still being there shows that the refusal comes before any clearing.
  EXPECT_EQ(Itens().size(), 1u);
  int recalculos = 0;
  // The lambda holds a reference to a local variable, so the slot has to be emptied before the
  // test returns.
  vendas::Slots().RecalcularValoresItem = [&](TObject*) { ++recalculos; };
  // The allowed list is 'ana; joao'. "JOAO SILVA" is refused, so a name must match whole, while
  // "Joao" passes further down, so case and the space after the semicolon do not count.
  for (const char* usuario : {"", "MARIA", "JOAO SILVA"}) {
    UsuarioLogado = usuario;
    dialogs_.ClearLog();
    Menu(Reutilizar);
    EXPECT_EQ(dialogs_.LastText(), "Acesso não permitido!") << usuario;
  }
  EXPECT_EQ(recalculos, 0);
  UsuarioLogado = "Joao";
  Menu(Reutilizar);
  EXPECT_EQ(recalculos, 1);  // let through (no prompt here: only the recalculation)

  // Another company without the rule: every command is open to anyone.
  EmpresaEmUso(2);
  UsuarioLogado = "MARIA";
  dialogs_.ClearLog();
  Menu(Salvar);
  EXPECT_EQ(dialogs_.LastText(), "Itens salvos com sucesso!");
  Menu(Reutilizar);
  // MARIA, refused under company 1, now raises the count from 1 to 2, which shows that the user
  // list went with the company.
  EXPECT_EQ(recalculos, 2);
  vendas::Slots().RecalcularValoresItem = nullptr;
}

}  // namespace
}  // namespace quinvo::sales::entry
