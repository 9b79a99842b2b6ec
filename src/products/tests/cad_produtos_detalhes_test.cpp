// The detail tabs of the product edit form on a real database: the items of
// the gross cost, supplier links, products lowered along, the detailed
// description, marketplace links and the last-changes dialog.
#include <gtest/gtest.h>

#include <memory>

#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "core/system/globals.h"
#include "platform/base/text.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "products/forms/cad_produtos_clonar_form.h"
#include "products/forms/cad_produtos_manut_form.h"

namespace quinvo::products {
namespace {

using namespace quinvo::ui;
using text::Trim;
using ui::testing::ScriptedDialogs;

// Fixture for the detail-tab tests. SetUp fills a small database and opens the product list. Abre
// then shows the edit form on the list's current row, which is P1 unless a test adds a product
// that sorts earlier and opens the list again. The form lives in the global CadProdutosManutForm1
// and the list in MD->ZQyCadProdutos; TearDown releases both, so a test starts from the same rows
// and no open form.
class Detalhes : public md_testing::BancoDoModulo {
 protected:
  void SetUp() override {
    // Several tests count whole tables, such as Conta("CadProdutosItens") with no condition, so
    // rows left by another test would break them. CadProdutosTabCodEsp and CadMarketPlace are not
    // in this list: a test that needs the first one empty clears it itself.
    for (const char* t : {"CadProdutos", "CadProdutosComp", "CadProdutosFiscal", "CadProdutosFiscalCompras",
                          "TabOpSistemaProd", "CadGrupos", "Customizacao", "Permissoes", "CadProdutosFornec",
                          "CadProdutosItens", "CadProdutosBaixaExtra", "CadProdutosDescrDet", "CadProdutosSKUMP",
                          "CadFornecedores", "CadEmpresas", "MovEstoque", "MovEstoqueItens"})
      Executa(std::string("DELETE FROM ") + t);
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G1', 'GRUPO UM')");
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G2', 'MATERIAIS')");
    Executa("INSERT INTO Customizacao (CadProdCasasDecQTDE) VALUES (2)");
    // P1 is of type 1, which also makes it a choice in the write-off lookup; that lets a test try
    // to link the product to itself. The stock of 5 is there to differ from the 10 given to a
    // clone.
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual, TipoProd) VALUES "
            "('G1', 'P1', 'PRINCIPAL', 5, 1)");
    // With 0 % discount, 10 % IPI and 0 % other additions, the purchase price is the gross cost
    // times 1.10: 15 gives 16.50 and 10.50 gives 11.55.
    Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, AliquotaDescReaj, AliquotaIPIReaj, AliquotaOAcresReaj) "
            "VALUES ('G1', 'P1', 0, 10, 0)");
    // One material for each of three types, so a lookup that filters by type shows which ones it
    // leaves out. The first element spells out std::pair because the type of the whole braced list
    // is deduced from it; the other pairs convert to that type.
    for (auto [cod, tipo] : {std::pair{"M1", 1}, {"M2", 2}, {"M3", 3}})
      Executa(std::string("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, TipoProd) VALUES ('G2', '") + cod +
              "', 'MATERIAL " + cod + "', " + std::to_string(tipo) + ")");
    UsuarioLogado.clear();
    // Set before the list is opened: the group whose products it holds and the product code as its
    // order. A test that inserts a product later must call AbreListaProdutos again if the list is
    // to contain it.
    ListaProdutosAtiva = {"G1", "CÓDIGO DO PRODUTO"};
    AbreListaProdutos();
  }
  void TearDown() override {
    // The form goes first, while the list it works on is still open. Deleting a null pointer does
    // nothing, so a test that never called Abre passes here too, and the reset keeps the global
    // from pointing at a freed form.
    delete CadProdutosManutForm1;
    CadProdutosManutForm1 = nullptr;
    MD->ZQyCadProdutos->Close();
  }
  // Opens the edit form on a main tab (aba) and, unless sub is null, on an inner tab of the
  // details. Tabs are given as pointers to members because the form does not exist before the
  // call. The form is handed to the global, which TearDown deletes, so callers must not delete it
  // and should call this once in a test.
  TCadProdutosManutForm1* Abre(TTabSheet* TCadProdutosManutForm1::*aba, TTabSheet* TCadProdutosManutForm1::*sub) {
    auto* f = new TCadProdutosManutForm1(nullptr);
    CadProdutosManutForm1 = f;
    f->Show();
    // The inner tab is chosen before the main tab's handler runs, so that the handler already
    // finds the page it has to load. The handler is called by hand, as if the user had changed the
    // tab.
    if (sub) f->PageControl2->SetActivePage(f->*sub);
    f->PageControl1->SetActivePage(f->*aba);
    f->PageControl1->OnChange(f->PageControl1);
    return f;
  }
  // Gives the texts of a lookup in the order shown, trimmed so that padding does not matter. Where
  // a leading blank is the point, the tests read the raw item instead.
  static std::vector<std::string> Itens(TComboBox* c) {
    std::vector<std::string> out;
    for (int i = 0; i < c->Items().Count(); ++i) out.push_back(Trim(c->Items()[i]));
    return out;
  }
};

// Follows the sum of the items from the box on the form to the product row: 10,5 + 4,5 = 15,00 as
// gross cost, and 15 plus 10 % as purchase price. It then takes the items away again to see what
// the sum does.
TEST_F(Detalhes, CompositionItemsAddUpToTheGrossCostAndTheProductRowFollows) {
  ScriptedDialogs s;
  TCadProdutosManutForm1* f = Abre(&TCadProdutosManutForm1::TabSheet2, &TCadProdutosManutForm1::TabSheet3);
  testing::Click(f->SpeedButton6);
  EXPECT_TRUE(s.Shown("É necessário preencher o código do produto, descrição do item e valor do item!"));
  // Adding an item empties its boxes, so both are filled in each round. Numbers are typed with a
  // decimal comma.
  for (auto [d, v] : {std::pair{"PARAFUSO", "10,5"}, {"PORCA", "4,5"}}) {
    f->Edit29->SetText(d);
    f->Edit30->SetText(v);
    testing::Click(f->SpeedButton6);
  }
  EXPECT_EQ(f->Edit7->Text(), "15,00");
  EXPECT_EQ(f->Edit29->Text(), "");
  EXPECT_EQ(f->ZQyItens->RecordCount(), 2);
  // Read with a query of its own, so the values come from the database and not from the form's
  // boxes.
  auto p = Le("SELECT ValorBrutoUnit, PrecoCompra FROM CadProdutos WHERE CodProduto = 'P1'");
  EXPECT_DOUBLE_EQ(p->Fields(0)->AsFloat(), 15.0);
  EXPECT_DOUBLE_EQ(p->Fields(1)->AsFloat(), 16.5);  // the purchase price follows: 15 + 10 % IPI
  // Deleting one item recomputes; deleting the last keeps the former values.
  f->ZQyItens->Locate("Descricao", db::Value("PORCA"));
  // The answer is queued before the click, because the question appears while the click is being
  // handled. The second deletion needs no Locate: with PORCA gone, PARAFUSO is the one row left.
  s.Question("Confirma a Exclusão do Item?");
  testing::Click(f->SpeedButton7);
  EXPECT_EQ(f->Edit7->Text(), "10,50");
  s.Question("Confirma a Exclusão do Item?");
  testing::Click(f->SpeedButton7);
  EXPECT_EQ(Conta("CadProdutosItens"), 0);
  EXPECT_EQ(f->Edit7->Text(), "10,50");
  EXPECT_TRUE(testing::Grab(f, md_testing::TestOutput() + "/screens/CadProdutosManutForm1-Detalhes.png"));
  s.ExpectAllUsed();
}

// Adding or deleting an item writes the product row the list holds: the list
// shows the new values, and the form's own write is not taken for another
// station's change by the next "Gravar".
TEST_F(Detalhes, GravarAfterAddingOrDeletingACompositionItemStores) {
  ScriptedDialogs s;
  TCadProdutosManutForm1* f = Abre(&TCadProdutosManutForm1::TabSheet2, &TCadProdutosManutForm1::TabSheet3);
  // RadioButton1 stands for changing a stored product, RadioButton2 for entering a new one. The
  // test is about storing over an existing row, so it stops here if the form opened in the other
  // mode.
  ASSERT_TRUE(f->RadioButton1->Checked());
  f->Edit29->SetText("PARAFUSO");
  f->Edit30->SetText("10,5");
  testing::Click(f->SpeedButton6);
  // Read from the list's own dataset without opening it again: 10.5, and 10.5 plus 10 % = 11.55.
  // An update that reached the table alone would leave the former values here.
  EXPECT_DOUBLE_EQ(MD->ZQyCadProdutos->FieldByName("ValorBrutoUnit")->AsFloat(), 10.5);
  EXPECT_DOUBLE_EQ(MD->ZQyCadProdutos->FieldByName("PrecoCompra")->AsFloat(), 11.55);
  f->Edit3->SetText("PRINCIPAL CORRIGIDO");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_FALSE(s.Shown("O cadastro deste produto foi alterado"));
  EXPECT_EQ(s.LastText(), "Gravação realizada com sucesso!");
  EXPECT_EQ(Trim(Le("SELECT Descricao FROM CadProdutos WHERE CodProduto = 'P1'")->Fields(0)->AsString()),
            "PRINCIPAL CORRIGIDO");
  // A second round on the same open form, now with a deletion before the store. It also covers
  // storing again after the form's own earlier "Gravar".
  f->Edit29->SetText("PORCA");
  f->Edit30->SetText("4,5");
  testing::Click(f->SpeedButton6);
  f->ZQyItens->Locate("Descricao", db::Value("PORCA"));
  s.Question("Confirma a Exclusão do Item?");
  testing::Click(f->SpeedButton7);
  // PORCA raised the sum to 15 and its deletion brings it back to 10.5, the value of PARAFUSO
  // alone.
  EXPECT_DOUBLE_EQ(MD->ZQyCadProdutos->FieldByName("ValorBrutoUnit")->AsFloat(), 10.5);
  f->Edit3->SetText("PRINCIPAL OUTRA VEZ");
  EXPECT_TRUE(testing::Click(f->BitBtn1));
  EXPECT_EQ(s.LastText(), "Gravação realizada com sucesso!");
  EXPECT_EQ(Trim(Le("SELECT Descricao FROM CadProdutos WHERE CodProduto = 'P1'")->Fields(0)->AsString()),
            "PRINCIPAL OUTRA VEZ");
  s.ExpectAllUsed();
}

// The two products have one item each, so the row count alone could not tell them apart; the
// item's description shows whose rows are loaded.
TEST_F(Detalhes, MovingToTheNextProductReloadsTheOpenDetailTab) {
  ScriptedDialogs s;
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao) VALUES ('G1', 'P2', 'SEGUNDO')");
  Executa("INSERT INTO CadProdutosItens (CodGrupo, CodProduto, Descricao, Valor) VALUES ('G1', 'P1', 'DO P1', 1)");
  Executa("INSERT INTO CadProdutosItens (CodGrupo, CodProduto, Descricao, Valor) VALUES ('G1', 'P2', 'DO P2', 2)");
  // SetUp opened the list when P1 was the only product of the group. Without opening it again
  // there would be no next product to move to.
  AbreListaProdutos();
  TCadProdutosManutForm1* f = Abre(&TCadProdutosManutForm1::TabSheet2, &TCadProdutosManutForm1::TabSheet3);
  ASSERT_EQ(f->ZQyItens->RecordCount(), 1);
  EXPECT_EQ(Trim(f->ZQyItens->FieldByName("Descricao")->AsString()), "DO P1");
  // Neither the tab nor its handler is touched after this click, so the new rows and the new
  // caption must come from the move itself.
  EXPECT_TRUE(testing::Click(f->SpeedButton5));
  EXPECT_EQ(f->Edit1->Text(), "P2");
  ASSERT_EQ(f->ZQyItens->RecordCount(), 1);
  EXPECT_EQ(Trim(f->ZQyItens->FieldByName("Descricao")->AsString()), "DO P2");
  EXPECT_EQ(f->Panel7->Caption(), "Cód. Produto: P2");
}

TEST_F(Detalhes, SupplierLinksShowTheDocumentAndGoBySupplierCode) {
  ScriptedDialogs s;
  // Three cases for the lookup text: a person shows the CPF, a company the CNPJ, and a supplier
  // with no type just the name.
  Executa("INSERT INTO CadFornecedores (CodFornecedor, Nome, Fantasia, Tipo, CPF) VALUES (1, 'JOSE', 'ZE', 'F', "
          "'123.456.789-09')");
  Executa("INSERT INTO CadFornecedores (CodFornecedor, Nome, Fantasia, Tipo, CNPJ) VALUES (2, 'ACME', 'ACME SA', 'J', "
          "'11.222.333/0001-81')");
  Executa("INSERT INTO CadFornecedores (CodFornecedor, Nome, Fantasia) VALUES (3, 'SEM TIPO', 'X')");
  TCadProdutosManutForm1* f = Abre(&TCadProdutosManutForm1::TabSheet2, &TCadProdutosManutForm1::TabSheet3);
  // Ordered by name and not by code: ACME has code 2 but comes before JOSE, code 1.
  EXPECT_EQ(Itens(f->DBLookupComboBox1),
            (std::vector<std::string>{"ACME - 11.222.333/0001-81", "JOSE - 123.456.789-09", "SEM TIPO"}));
  testing::Click(f->SpeedButton9);
  EXPECT_TRUE(s.Shown("É necessário selecionar o fornecedor e preencher seu código!"));
  EXPECT_TRUE(testing::Pick(f->DBLookupComboBox1, "ACME - 11.222.333/0001-81"));
  EXPECT_EQ(f->Label43->Caption(), "ACME SA");
  f->Edit33->SetText("AC-77");
  testing::Click(f->SpeedButton9);
  EXPECT_EQ(f->ZQyFornecVinculos->RecordCount(), 1);
  EXPECT_EQ(f->Edit33->Text(), "");
  // Ready for the next supplier: none chosen, no trade name, the focus on
  // the supplier box.
  EXPECT_TRUE(f->DBLookupComboBox1->KeyValue().IsNull());
  EXPECT_EQ(f->Label43->Caption(), "");
  EXPECT_TRUE(f->DBLookupComboBox1->Focused());
  s.Question("Confirma a Exclusão do Item?");
  testing::Click(f->SpeedButton10);
  EXPECT_EQ(Conta("CadProdutosFornec"), 0);
  // A tab change empties the supplier's trade name (the marketplace tab
  // does not load the supplier list again, which would show it anew).
  EXPECT_TRUE(testing::Pick(f->DBLookupComboBox1, "ACME - 11.222.333/0001-81"));
  EXPECT_EQ(f->Label43->Caption(), "ACME SA");
  f->PageControl1->SetActivePage(f->TabSheet8);
  f->PageControl1->OnChange(f->PageControl1);
  EXPECT_EQ(f->Label43->Caption(), "");
  s.ExpectAllUsed();
}

// A code stored with a leading blank is its own product: the detail rows go
// under that code, never under "P1", the key of another product of the
// group; the supplier's product code goes as typed.
TEST_F(Detalhes, TheDetailRowsGoUnderTheCodeAsTyped) {
  ScriptedDialogs s;
  // In SQL comparisons blanks at the end of a text are ignored but blanks at the start count, so '
  // P1' and 'P1' are two keys in the same group.
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, TipoProd) VALUES ('G1', ' P1', 'OUTRO', 1)");
  Executa("INSERT INTO CadFornecedores (CodFornecedor, Nome, Fantasia, Tipo, CNPJ) VALUES (2, 'ACME', 'ACME SA', 'J', "
          "'11.222.333/0001-81')");
  AbreListaProdutos();
  // The blank sorts before the letter, so the new product is now the first row of the list and the
  // one the form will load. Three characters are compared so that padding after the code does not
  // matter.
  ASSERT_EQ(MD->ZQyCadProdutos->FieldByName("CodProduto")->AsString().substr(0, 3), " P1");
  TCadProdutosManutForm1* f = Abre(&TCadProdutosManutForm1::TabSheet2, &TCadProdutosManutForm1::TabSheet3);
  ASSERT_EQ(f->Edit1->Text(), " P1");
  f->Edit29->SetText("PARAFUSO");
  f->Edit30->SetText("10,5");
  testing::Click(f->SpeedButton6);
  // Both counts are needed: the first shows the item was stored under the code with the blank, the
  // second that it did not land on the other product.
  EXPECT_EQ(Conta("CadProdutosItens WHERE CodProduto = ' P1'"), 1);
  EXPECT_EQ(Conta("CadProdutosItens WHERE CodProduto = 'P1'"), 0);
  EXPECT_EQ(f->ZQyItens->RecordCount(), 1);
  EXPECT_TRUE(testing::Pick(f->DBLookupComboBox1, "ACME - 11.222.333/0001-81"));
  f->Edit33->SetText(" AC-77");
  testing::Click(f->SpeedButton9);
  EXPECT_EQ(Le("SELECT CodProdutoFornec FROM CadProdutosFornec")->Fields(0)->AsString().substr(0, 6), " AC-77");
  s.ExpectAllUsed();
}

TEST_F(Detalhes, ExtraWriteOffOffersRawMaterialsAndRefusesTheProductItselfAndRepeats) {
  ScriptedDialogs s;
  TCadProdutosManutForm1* f = Abre(&TCadProdutosManutForm1::TabSheet2, &TCadProdutosManutForm1::TabSheet7);
  // The group comes first, because the product lookup is filled from the chosen group.
  EXPECT_TRUE(testing::Pick(f->DBLookupComboBox2, "G2"));
  EXPECT_EQ(f->Edit26->Text(), "MATERIAIS");
  EXPECT_EQ(Itens(f->DBLookupComboBox3), (std::vector<std::string>{"M1", "M3"}));  // TipoProd 1 and 3 only
  // The group is chosen but product and quantity are still missing.
  testing::Click(f->SpeedButton2);
  EXPECT_TRUE(s.Shown("É necessário preencher todos os campos para integrar os produtos!"));
  EXPECT_TRUE(testing::Pick(f->DBLookupComboBox3, "M3"));
  EXPECT_EQ(f->Edit27->Text(), "MATERIAL M3");
  // A quantity of blanks is typed text: the number conversion refuses it,
  // not the form's "fill every box" message, and nothing is written.
  s.ClearLog();
  f->Edit28->SetText(" ");
  testing::Click(f->SpeedButton2);
  EXPECT_FALSE(s.Shown("É necessário preencher todos os campos para integrar os produtos!")) << s.LastText();
  EXPECT_EQ(s.LastText(), "É necessário informar um número.");  // the number converter's own error
  EXPECT_EQ(Conta("CadProdutosBaixaExtra"), 0);
  f->Edit28->SetText("2,5");
  testing::Click(f->SpeedButton2);
  auto r = Le("SELECT * FROM CadProdutosBaixaExtra");
  ASSERT_EQ(r->RecordCount(), 1);
  EXPECT_EQ(Trim(r->FieldByName("CodProduto")->AsString()), "P1");
  EXPECT_EQ(Trim(r->FieldByName("DescricaoExtra")->AsString()), "MATERIAL M3");
  EXPECT_DOUBLE_EQ(r->FieldByName("QtdeBaixar")->AsFloat(), 2.5);
  EXPECT_EQ(f->Edit28->Text(), "");
  // Only the quantity is typed in the grid.
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(f->DBGrid1->CellEditable(0, c), f->DBGrid1->Columns()[c]->FieldName == "QTDEBAIXAR") << c;
  // The same product again.
  testing::Pick(f->DBLookupComboBox2, "G2");
  // The quantity differs from the first entry (1 against 2,5), so it is the product's group and
  // code that count as a repeat.
  testing::Pick(f->DBLookupComboBox3, "M3");
  f->Edit28->SetText("1");
  testing::Click(f->SpeedButton2);
  EXPECT_TRUE(s.Shown("Já existe um produto lançado com este código!"));
  // The product itself.
  testing::Pick(f->DBLookupComboBox2, "G1");
  // P1 can be picked here because it is of type 1; the refusal therefore has to come from the
  // button, not from the lookup.
  testing::Pick(f->DBLookupComboBox3, "P1");
  f->Edit28->SetText("1");
  testing::Click(f->SpeedButton2);
  EXPECT_TRUE(s.Shown("O produto que será dado baixa não poderá ser o mesmo que o produto principal!"));
  // Still the single row of M3: neither refused entry was written.
  EXPECT_EQ(Conta("CadProdutosBaixaExtra"), 1);
  testing::Click(f->SpeedButton3);  // no confirmation
  EXPECT_EQ(Conta("CadProdutosBaixaExtra"), 0);
}

// The extra product is written under its code as stored: " M1" is not
// "M1", another product of the group whose stock would be lowered instead;
// nor is the main product " P1" the product "P1".
TEST_F(Detalhes, TheExtraWriteOffGoesUnderTheChosenProductsCodeAsStored) {
  ScriptedDialogs s;
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, TipoProd) VALUES ('G2', ' M1', 'OUTRO M1', 1)");
  // The list is not opened again after this insert, so the form still loads "P1" although " P1"
  // would sort before it. The assertion on Edit1 below guards that.
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, TipoProd) VALUES ('G1', ' P1', 'OUTRO P1', 1)");
  TCadProdutosManutForm1* f = Abre(&TCadProdutosManutForm1::TabSheet2, &TCadProdutosManutForm1::TabSheet7);
  ASSERT_EQ(f->Edit1->Text(), "P1");
  EXPECT_TRUE(testing::Pick(f->DBLookupComboBox2, "G2"));
  ASSERT_EQ(f->DBLookupComboBox3->Items()[0].substr(0, 3), " M1");  // the blank sorts first
  // Picked by position, so the choice does not depend on how a text with a leading blank is
  // matched.
  EXPECT_TRUE(testing::Pick(f->DBLookupComboBox3, 0));
  EXPECT_EQ(f->Edit27->Text(), "OUTRO M1");
  f->Edit28->SetText("1");
  testing::Click(f->SpeedButton2);
  EXPECT_EQ(Conta("CadProdutosBaixaExtra WHERE CodProdutoExtra = ' M1'"), 1);
  EXPECT_EQ(Conta("CadProdutosBaixaExtra WHERE CodProdutoExtra = 'M1'"), 0);
  // " P1" of the open group is another product than the main "P1".
  EXPECT_TRUE(testing::Pick(f->DBLookupComboBox2, "G1"));
  ASSERT_EQ(f->DBLookupComboBox3->Items()[0].substr(0, 3), " P1");
  EXPECT_TRUE(testing::Pick(f->DBLookupComboBox3, 0));
  f->Edit28->SetText("1");
  testing::Click(f->SpeedButton2);
  // Nothing has cleared the log, so this covers the whole test: the check for the main product
  // compares the codes with their blanks.
  EXPECT_FALSE(s.Shown("O produto que será dado baixa não poderá ser o mesmo que o produto principal!"));
  EXPECT_EQ(Conta("CadProdutosBaixaExtra WHERE CodGrupoExtra = 'G1' AND CodProdutoExtra = ' P1'"), 1);
  // Another group chosen after a product: the product chosen in the former
  // group goes with its description, so no pair of a group and another
  // group's product code is written.
  EXPECT_TRUE(testing::Pick(f->DBLookupComboBox2, "G2"));
  // Position 0 in G2 is " M1". If that choice outlived the change to G1, the click below would
  // write the pair G1 and " M1", which the last count looks for.
  EXPECT_TRUE(testing::Pick(f->DBLookupComboBox3, 0));
  EXPECT_TRUE(testing::Pick(f->DBLookupComboBox2, "G1"));
  EXPECT_TRUE(f->DBLookupComboBox3->KeyValue().IsNull());
  EXPECT_EQ(f->Edit27->Text(), "");
  // The quantity is filled in, so the missing product is the one reason left for the refusal.
  f->Edit28->SetText("1");
  testing::Click(f->SpeedButton2);
  EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos para integrar os produtos!");
  EXPECT_EQ(Conta("CadProdutosBaixaExtra WHERE CodGrupoExtra = 'G1' AND CodProdutoExtra = ' M1'"), 0);
}

// A new product starts without the rows and choices of the product shown
// before: the write-off rows close, the group lookup is empty and the
// details open on "Detalhamento" again once it is stored.
TEST_F(Detalhes, ANewProductDropsTheWriteOffRowsAndChoicesOfTheProductShownBefore) {
  ScriptedDialogs s;
  // P1 gets a stored write-off row, so the rows that must disappear really belong to the product
  // shown before.
  Executa("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
          "VALUES ('G1', 'P1', 'G2', 'M1', 1)");
  TCadProdutosManutForm1* f = Abre(&TCadProdutosManutForm1::TabSheet2, &TCadProdutosManutForm1::TabSheet7);
  EXPECT_TRUE(testing::Pick(f->DBLookupComboBox2, "G2"));
  ASSERT_TRUE(f->ZQyBaixaExtra->Active());
  f->PageControl1->SetActivePage(f->TabSheet1);
  f->PageControl1->OnChange(f->PageControl1);
  // RadioButton2 starts a new product. The write-off rows close, but the group query stays open
  // with no key chosen, so the lookup can still offer its groups. The details tab is hidden, as
  // there is no stored product yet for its rows to belong to.
  EXPECT_TRUE(testing::Click(f->RadioButton2));
  EXPECT_FALSE(f->ZQyBaixaExtra->Active());
  EXPECT_TRUE(f->DBLookupComboBox2->KeyValue().IsNull());
  EXPECT_TRUE(f->ZQyGruposExtra->Active());
  EXPECT_EQ(f->PageControl2->ActivePage(), f->TabSheet3);
  EXPECT_FALSE(f->TabSheet2->TabVisible());
}

TEST_F(Detalhes, TheDetailedDescriptionIsStoredCountedAndDeleted) {
  ScriptedDialogs s;
  TCadProdutosManutForm1* f = Abre(&TCadProdutosManutForm1::TabSheet2, &TCadProdutosManutForm1::TabSheet4);
  testing::Click(f->BitBtn2);  // empty: nothing
  EXPECT_EQ(Conta("CadProdutosDescrDet"), 0);
  // Typed key by key, because the upper-casing and the count are reactions to typing.
  testing::Type(f->Memo1, "aço inox");
  EXPECT_EQ(f->Memo1->Text(), "AÇO INOX");
  // The count is in characters: "AÇO INOX" has 8, although Ç takes two bytes in UTF-8.
  EXPECT_EQ(f->Label41->Caption(), "Descrição Detalhada do Produto (Máximo de 500 caracteres) - Qtde caracteres: 8");
  testing::Tick(f->CheckBox1);
  testing::Click(f->BitBtn2);
  f->Memo1->SetText("AÇO INOX 304");
  testing::Click(f->BitBtn2);  // the loaded row is edited, not doubled
  auto d = Le("SELECT * FROM CadProdutosDescrDet");
  ASSERT_EQ(d->RecordCount(), 1);
  EXPECT_EQ(d->FieldByName("DescricaoDet")->AsString(), "AÇO INOX 304");
  EXPECT_TRUE(d->FieldByName("IncluirInfAdProd")->AsBoolean());
  // No question is scripted for this deletion. The row, the text, the count in the label and the
  // tick all have to go, or the next text would start with the former one's settings.
  testing::Click(f->SpeedButton12);
  EXPECT_EQ(Conta("CadProdutosDescrDet"), 0);
  EXPECT_EQ(f->Memo1->Text(), "");
  EXPECT_EQ(f->Label41->Caption(), "Descrição Detalhada do Produto (Máximo de 500 caracteres)");
  EXPECT_FALSE(f->CheckBox1->Checked());
}

TEST_F(Detalhes, MarketplaceListingsAreLinkedOneByOneAndUnlinkedTogether) {
  ScriptedDialogs s;
  Executa("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial) VALUES (1, 'LOJA SA')");
  const int id = Le("SELECT IdProduto FROM CadProdutos WHERE CodProduto = 'P1'")->Fields(0)->AsInteger();
  // Three listings waiting to be linked. The marketplace is whichever has the lowest ID in
  // CadMarketPlace, a table SetUp leaves alone, so it must hold at least one row.
  for (int i = 1; i <= 3; ++i)
    Executa("INSERT INTO CadProdutosSKUMP (ID, CodEmpresa, IDMarketPlace, SKU, Descricao, Status) VALUES (" +
            std::to_string(i) + ", 1, (SELECT MIN(ID) FROM CadMarketPlace), 'SKU" + std::to_string(i) +
            "', 'ANUNCIO', 'PENDENTE')");
  // The marketplace tab is a page of the main control, so there is no inner tab to choose.
  TCadProdutosManutForm1* f = Abre(&TCadProdutosManutForm1::TabSheet8, nullptr);
  // The header strip with the product's code and description comes along.
  EXPECT_EQ(f->Panel6->Parent(), f->TabSheet8);
  EXPECT_EQ(f->Panel7->Caption(), "Cód. Produto: P1");
  testing::Click(f->SpeedButton8);
  EXPECT_TRUE(s.Shown("É necessário preencher todos os campos!"))
      << s.LastText();
  // In round i the lookup offers 4 - i listings before the link and 3 - i are pending after it: 3
  // then 2, 2 then 1, 1 then 0. The marketplace and company are picked again in each round, before
  // the listing.
  for (int i = 1; i <= 3; ++i) {
    testing::Pick(f->DBLookupComboBox4, 0);
    testing::Pick(f->DBLookupComboBox5, "LOJA SA");
    ASSERT_EQ(f->DBLookupComboBox6->Items().Count(), 4 - i);
    testing::Pick(f->DBLookupComboBox6, 0);
    testing::Click(f->SpeedButton8);
    EXPECT_EQ(s.LastText(), "Vinculação realizada com sucesso!");
    // The pending listings are read again without the one just linked.
    ASSERT_TRUE(f->ZQySKUPendentes->Active());
    EXPECT_EQ(f->ZQySKUPendentes->RecordCount(), 3 - i);
  }
  EXPECT_EQ(f->ZQySKUVinculados->RecordCount(), 3);
  EXPECT_EQ(Conta("CadProdutosSKUMP WHERE Status = 'VINCULADO' AND IDProduto = " + std::to_string(id)), 3);
  // The button is pressed with the last row current, so unlinking must reach the rows before it as
  // well and not just those from the cursor on.
  f->ZQySKUVinculados->Last();
  testing::Click(f->SpeedButton13);
  EXPECT_EQ(s.LastText(), "Desvinculação realizada com sucesso!");
  EXPECT_EQ(Conta("CadProdutosSKUMP WHERE Status = 'PENDENTE'"), 3);
  EXPECT_TRUE(f->ZQySKUVinculados->IsEmpty());
  // Both lists read again: the pending one holds the three listings anew.
  ASSERT_TRUE(f->ZQySKUPendentes->Active());
  EXPECT_EQ(f->ZQySKUPendentes->RecordCount(), 3);
}

TEST_F(Detalhes, F5ShowsTheLastChangesOrSaysThereAreNone) {
  ScriptedDialogs s;
  TCadProdutosManutForm1* f = Abre(&TCadProdutosManutForm1::TabSheet1, nullptr);
  testing::Key(f, VK_F5);
  EXPECT_TRUE(s.Shown("Nenhuma movimentação registrada para este produto!"));
  // Written while the form is open, so the second F5 has to read the movements anew. The header
  // and its item are tied by CodMovimento 7.
  Executa("INSERT INTO MovEstoque (CodMovimento, CodGrupo, CodProduto, Tipo, Observacao) VALUES (7, 'G1', 'P1', 'E', "
          "'AJUSTE')");
  Executa("INSERT INTO MovEstoqueItens (IDMOVESTOQUEITENS, CodMovimento, QtdeMov, QtdeAtual) VALUES (1, 7, 2, 7)");
  // The counts are taken while the dialog is open and checked after it has closed. -1 is no
  // possible row count, so a dialog that never ran cannot pass for an empty grid.
  int linhas_mov = -1, linhas_aud = -1;
  // Registered before the key is pressed, since the handler runs while the key press is still
  // waiting on the dialog.
  s.Modal<TCadProdutosManutUltAltForm1>([&](TCadProdutosManutUltAltForm1& d) {
    linhas_aud = d.DBGrid1->DataSet()->RecordCount();
    linhas_mov = d.ZQyItensMov->RecordCount();
    EXPECT_TRUE(testing::Grab(&d, md_testing::TestOutput() + "/screens/CadProdutosManutUltAltForm1.png"));
    d.Close();
  });
  testing::Key(f, VK_F5);
  EXPECT_EQ(linhas_aud, 0);  // no audit rows: an empty upper grid
  EXPECT_EQ(linhas_mov, 1);
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::products

namespace quinvo::products {
namespace {

using ui::testing::ScriptedDialogs;

TEST_F(Detalhes, ACloneCarriesTheTypedValuesTheNewStockAndTheStoredCompanionRows) {
  ScriptedDialogs s;
  // The stored markup of 5 differs from the 12,345 typed below, so the clone's value shows which
  // of the two was taken.
  Executa("UPDATE CadProdutosComp SET MarkupAtacado = 5, Baixar = 'S' WHERE CodProduto = 'P1'");
  Executa("INSERT INTO CadProdutosItens (CodGrupo, CodProduto, Descricao, Valor) VALUES ('G1', 'P1', 'IT', 2)");
  Executa("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
          "VALUES ('G1', 'P1', 'G2', 'M1', 3)");
  // The detailed description hangs on IdProduto, not on group and code, so its clone must be
  // written under the new product's number.
  const int id = Le("SELECT IdProduto FROM CadProdutos WHERE CodProduto = 'P1'")->Fields(0)->AsInteger();
  Executa("INSERT INTO CadProdutosDescrDet (IdProduto, DescricaoDet) VALUES (" + std::to_string(id) + ", 'DET')");
  TCadProdutosManutForm1* f = Abre(&TCadProdutosManutForm1::TabSheet1, nullptr);
  f->Edit3->SetText("PRINCIPAL ALTERADO");  // typed, not stored
  f->Edit16->SetText("12,345");
  f->RadioGroup1->SetItemIndex(-1);  // no type chosen: stored as the storing does, -1
  // A code in use is refused before anything is written.
  s.Modal<TCadProdutosClonarForm1>([](TCadProdutosClonarForm1& d) {
    d.Edit1->SetText("P1");
    d.Edit2->SetText("10");
    testing::Click(d.BitBtn1);
  });
  testing::Key(f, VK_F6);
  EXPECT_EQ(s.LastText(), "Já existe um produto cadastrado com esse código!");
  s.Modal<TCadProdutosClonarForm1>([](TCadProdutosClonarForm1& d) {
    // Pressed with both boxes empty. If the dialog closed here, the values set next would never be
    // stored.
    testing::Click(d.BitBtn1);
    EXPECT_EQ(d.Edit1->Text(), "");  // kept open: both boxes are needed
    d.Edit1->SetText("P1B");
    d.Edit2->SetText("10");
    EXPECT_TRUE(testing::Grab(&d, md_testing::TestOutput() + "/screens/CadProdutosClonarForm1.png"));
    testing::Click(d.BitBtn1);
  });
  testing::Key(f, VK_F6);
  EXPECT_EQ(s.LastText(), "Clonagem do produto realizada com sucesso!");
  auto p = Le("SELECT * FROM CadProdutos WHERE CodProduto = 'P1B'");
  ASSERT_EQ(p->RecordCount(), 1);
  EXPECT_EQ(Trim(p->FieldByName("Descricao")->AsString()), "PRINCIPAL ALTERADO");
  EXPECT_DOUBLE_EQ(p->FieldByName("QtdeAtual")->AsFloat(), 10.0);  // not the source's 5
  // Checked for null first, so that a missing type is not confused with a stored number.
  ASSERT_FALSE(p->FieldByName("TipoProd")->IsNull());
  EXPECT_EQ(p->FieldByName("TipoProd")->AsInteger(), -1);
  const int novo = p->FieldByName("IdProduto")->AsInteger();
  EXPECT_NE(novo, id);
  auto c = Le("SELECT * FROM CadProdutosComp WHERE CodProduto = 'P1B'");
  ASSERT_EQ(c->RecordCount(), 1);
  // The digit before the 5 is even and stays: 12,345 gives 12,34, while 12,355 would give 12,36.
  // The tolerance allows for a column of lower precision but still tells 12,34 from 12,35.
  EXPECT_NEAR(c->FieldByName("MarkupAtacado")->AsFloat(), 12.34, 1e-5);  // ABNT: 12,345 -> 12,34
  EXPECT_EQ(Conta("CadProdutosFiscal WHERE CodProduto = 'P1B'"), 0);  // the source has none
  EXPECT_EQ(Conta("CadProdutosItens WHERE CodProduto = 'P1B'"), 1);
  EXPECT_EQ(Conta("CadProdutosBaixaExtra WHERE CodProduto = 'P1B' AND CodProdutoExtra = 'M1'"), 1);
  EXPECT_EQ(Conta("CadProdutosDescrDet WHERE IdProduto = " + std::to_string(novo)), 1);
  EXPECT_EQ(f->Edit1->Text(), "P1B");  // the clone is loaded
  s.ExpectAllUsed();
}

// The purchase boxes of the fiscal rows go over as typed: an empty one gives
// the clone a null, as the storing does, while the four sale rates get 0.
TEST_F(Detalhes, ACloneLeavesTheEmptyPurchaseBoxesNull) {
  ScriptedDialogs s;
  const int id = Le("SELECT IdProduto FROM CadProdutos WHERE CodProduto = 'P1'")->Fields(0)->AsInteger();
  // The source needs a fiscal row of its own, because a product without one gives a clone without
  // one.
  Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib) VALUES ('G1', 'P1', '000')");
  Executa("INSERT INTO CadProdutosFiscalCompras (IdProduto, AliquotaICMSCompra) VALUES (" + std::to_string(id) +
          ", 12)");
  TCadProdutosManutForm1* f = Abre(&TCadProdutosManutForm1::TabSheet1, nullptr);
  // Six boxes are emptied and Edit32 keeps a 12, so the clone has to carry both a null and a
  // number.
  for (TEdit* e : {f->Edit12, f->Edit22, f->Edit23, f->Edit24, f->Edit25, f->Edit31}) e->Clear();
  f->Edit32->SetText("12");
  s.Modal<TCadProdutosClonarForm1>([](TCadProdutosClonarForm1& d) {
    d.Edit1->SetText("P1C");
    d.Edit2->SetText("1");
    testing::Click(d.BitBtn1);
  });
  testing::Key(f, VK_F6);
  EXPECT_EQ(s.LastText(), "Clonagem do produto realizada com sucesso!");
  auto fiscal = Le("SELECT * FROM CadProdutosFiscal WHERE CodProduto = 'P1C'");
  ASSERT_EQ(fiscal->RecordCount(), 1);
  // One of the sale rates stands for the four: its empty box must arrive as a number, not as null.
  EXPECT_FALSE(fiscal->FieldByName("AliquotaIPIVenda")->IsNull());
  for (const char* c : {"AliquotaICMSComp", "AliquotaIPIComp", "AliquotaIVAComp", "ValorICMSRetAntComp"})
    EXPECT_TRUE(fiscal->FieldByName(c)->IsNull()) << c;
  // The purchase rows have no product code, so the clone's row is found through its IdProduto.
  auto compras = Le("SELECT C.* FROM CadProdutosFiscalCompras C JOIN CadProdutos P ON P.IdProduto = C.IdProduto "
                    "WHERE P.CodProduto = 'P1C'");
  ASSERT_EQ(compras->RecordCount(), 1);
  EXPECT_TRUE(compras->FieldByName("AliquotaIPICompra")->IsNull());
  // The filled box arrives with its value, which shows that the nulls come from the empty boxes
  // and not from a row written without data.
  EXPECT_DOUBLE_EQ(compras->FieldByName("AliquotaICMSCompra")->AsFloat(), 12.0);
  s.ExpectAllUsed();
}

TEST_F(Detalhes, ASpecialCodeInUseNamesItsProductAndStays) {
  ScriptedDialogs s;
  // SetUp does not clear this table, and the count at the end expects a single code in it.
  Executa("DELETE FROM CadProdutosTabCodEsp");
  Executa("UPDATE CadProdutos SET CodEspecial = 'ESP1' WHERE CodProduto = 'P1'");
  TCadProdutosManutForm1* f = Abre(&TCadProdutosManutForm1::TabSheet1, nullptr);
  s.Modal<TCadProdutosTabCodEspForm1>([&](TCadProdutosTabCodEspForm1& d) {
    // Two codes are stored: ESP1, which P1 uses, and ESP2, which is free and can be deleted.
    for (const char* c : {"ESP1", "ESP2"}) {
      d.Edit1->SetText(c);
      testing::Click(d.BitBtn1);
    }
    // The deletion acts on the current row, so the cursor is placed first; a failed Locate ends
    // the handler before another code is deleted.
    ASSERT_TRUE(d.ZQyCadProdutosTabCodEsp->Locate("CodEspecial", db::Value("ESP1")));
    testing::Click(d.SpeedButton1);
    // No question is scripted for this click: the use by a product is checked before a
    // confirmation is asked.
    EXPECT_EQ(s.LastText(), "O produto G1 | P1 está utilizando este código especial e não poderá ser excluído!");
    ASSERT_TRUE(d.ZQyCadProdutosTabCodEsp->Locate("CodEspecial", db::Value("ESP2")));
    s.Question("Confirma a Exclusão do Registro?");
    testing::Click(d.SpeedButton1);
    EXPECT_TRUE(testing::Grab(&d, md_testing::TestOutput() + "/screens/CadProdutosTabCodEspForm1.png"));
    d.Close();
  });
  testing::Key(f, VK_F4);
  // ESP2 is gone and ESP1 remains.
  EXPECT_EQ(Conta("CadProdutosTabCodEsp"), 1);
  ASSERT_EQ(f->ComboBox7->Items().Count(), 1);  // the edit form's list reloaded
  EXPECT_EQ(Trim(f->ComboBox7->Items()[0]), "ESP1");
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::products
