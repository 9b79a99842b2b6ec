#include "sales/entry/forms/vendas_produtos_form.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTableView>

#include "platform/base/refused_value.h"

#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/text.h"
#include "registries/common/sql_rows.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/entry/testing/entry_fixture.h"

namespace quinvo::sales::entry {
namespace {

using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::Tick;
using ui::testing::Type;
using vendas::VendaAtual;

// The entry boxes of the items page the picker fills, by their names.
class PaginaItensFalsa : public ui::TForm {
 public:
  explicit PaginaItensFalsa(TComponent* o) : ui::TForm(o, "PaginaItensFalsa", "itens") {
    int y = 0;
    for (const char* n : {"Edit3", "Edit7", "Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13", "Edit14",
                          "Edit15", "Edit16", "Edit17", "Edit18", "Edit19"}) {
      (new ui::TEdit(this, n, this))->SetBounds(0, y, 100, 20);
      y += 22;
    }
    for (const char* n : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6"}) {
      (new ui::TComboBox(this, n, this))->SetBounds(110, y, 100, 20);
      y += 22;
    }
    Created();
  }
  std::string Texto(const char* n) { return Find<ui::TControl>(n)->GetText(); }
};

class Picker : public testing::VendasTrabalhoTest {
 protected:
  void SetUp() override {
    VendasTrabalhoTest::SetUp();
    VendaAtual = {};
    OrigemChamada = "VLP";
    UsuarioLogado.clear();
    Customizacao({{17, "Todos os Preços"}});
    for (const char* g : {"01", "02"}) Exec(std::string("INSERT INTO CadGrupos (CodGrupo) VALUES ('") + g + "')");
    Produto(1, "01", "A1", "PARAFUSO", 10, "E1");
    Produto(2, "01", "A2", "PORCA PARAF", 1.5, "");
    Produto(3, "01", "B1", "ARRUELA", 20, "E1");
    Produto(4, "02", "C1", "PARAFUSO 10", 8, "E1");
    Produto(5, "02", "C2", "PARAFUSO", 3, "");
    Exec(
        "INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib, NCM, AliquotaIPIVenda, AliquotaICMSVenda) "
        "VALUES ('01', 'A1', '000', '73181500', 5, 0)");
    Exec("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, NCM) VALUES ('02', 'C1', '73181600')");
    for (const char* p : {"A1", "A2"})
      Exec(std::string("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('01', '") + p + "', 'S')");
    MD_Tb_Cad->ZTbCadGrupos->Close();
    pagina_ = new PaginaItensFalsa(nullptr);
    f_ = new TVendasProdutosForm1(pagina_, pagina_);
    sqlite_->TbVendasItensVLCupom->Open();
    vendas::Slots().LerTelaVenda = [this] { return tela_; };
  }
  void TearDown() override {
    vendas::Slots().LerTelaVenda = nullptr;
    delete pagina_;
    MD->ZQyCadProdutos->Close();
    MD->ZQuery4->Close();
    MD_Tb_Cad->ZTbCadGrupos->Close();
    sqlite_->TbVendasItensVLCupom->Close();
    vendas::TextoCustomizacao.clear();
    OrigemChamada.clear();
    UsuarioLogado.clear();
    VendasTrabalhoTest::TearDown();
  }
  void Produto(int id, const char* g, const char* p, const char* d, double qtde, const char* especial) {
    Exec("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, Descricao, Unidade, CodBarras, QtdeAtual, "
         "ValorBrutoUnit, PrecoAtacado, PrecoVarejo, CodEspecial) VALUES (" +
         std::to_string(id) + ", '" + g + "', '" + p + "', '" + d + "', 'UN', '789" + std::to_string(id) + "', " +
         std::to_string(qtde) + ", 10.5, 12.34, 15, '" + especial + "')");
  }
  // The settings row holding only `campos` (field number, value), stored
  // and loaded.
  static void Customizacao(std::initializer_list<std::pair<int, const char*>> campos) {
    std::string sets;
    int i = 0;
    for (std::string_view coluna : vendas::ColunasCustomizacao()) {
      std::string v = "NULL";
      ++i;
      for (const auto& [n, valor] : campos)
        if (n == i && *valor) v = company_testing::LiteralSQL(valor);
      sets += (sets.empty() ? "" : ", ") + std::string(coluna) + " = " + v;
    }
    Ajusta(sets);
  }
  void Mostra() {
    f_->Show();
    ui::testing::Drain();
  }
  void Grupo(const char* g) {
    ASSERT_TRUE(Pick(f_->DBLookupComboBox1, g));
    ASSERT_TRUE(MD->ZQyCadProdutos->Active());
  }
  std::string Atual(db::Dataset* ds = nullptr) {
    db::Dataset* d = ds ? ds : MD->ZQyCadProdutos;
    return text::TrimRight(d->FieldByName("CodProduto")->AsString());
  }
  double Estoque(const char* p) {
    auto r = registries::sql::First(Conn(), std::string("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = '") + p + "'");
    return (*r)[0].ToDouble();
  }
  std::vector<vendas::ItemVendaTMP> Itens() { return vendas::LerItensTMP(*MD_SQLite->FDConnection1); }
  // Selects grid rows (0-based) as the user with Ctrl.
  void Seleciona(std::initializer_list<int> linhas) {
    bool primeiro = true;
    for (int l : linhas) {
      f_->DBGrid1->UserClickRow(l, !primeiro);
      primeiro = false;
    }
  }
  void Quantidades(std::initializer_list<const char*> qtdes) {
    for (const char* q : qtdes)
      dialogs_.Modal<TVendasProdutosQtdeGradeForm1>([q](TVendasProdutosQtdeGradeForm1& d) {
        Type(d.Edit1, q);
        Click(d.BitBtn1);
      });
  }

  ui::testing::ScriptedDialogs dialogs_;
  PaginaItensFalsa* pagina_ = nullptr;
  TVendasProdutosForm1* f_ = nullptr;
  vendas::TelaVenda tela_;
};

TEST_F(Picker, PriceModesEnableRadiosAndColumns) {
  struct Caso {
    const char* modo;
    bool habilitados[4];
    int marcado;  // 0 none
    const char* colunas[3];
  } casos[] = {
      {"Todos os Preços", {true, true, true, true}, 0, {"VALORBRUTOUNIT", "PRECOATACADO", "PRECOVAREJO"}},
      {"Apenas Preço Bruto", {true, false, false, false}, 1, {"VALORBRUTOUNIT", "", ""}},
      {"Apenas Preço Atacado", {false, true, false, false}, 2, {"", "PRECOATACADO", ""}},
      {"Apenas Preço Varejo", {false, false, true, false}, 3, {"", "", "PRECOVAREJO"}},
      {"Exibir Preço Bruto e Preço Atacado", {true, true, false, false}, 0, {"VALORBRUTOUNIT", "PRECOATACADO", ""}},
      {"Exibir Preço Bruto e Preço Varejo", {true, false, true, false}, 0, {"VALORBRUTOUNIT", "", "PRECOVAREJO"}},
      {"Exibir Preço Atacado e Preço Varejo", {false, true, true, false}, 0, {"", "PRECOATACADO", "PRECOVAREJO"}},
      // Never saved (no Customizacao row): no mode, so no price to choose.
      {"", {false, false, false, false}, 0, {"VALORBRUTOUNIT", "PRECOATACADO", "PRECOVAREJO"}},
      {"Outro Modo", {false, false, false, false}, 0, {"VALORBRUTOUNIT", "PRECOATACADO", "PRECOVAREJO"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modo);
    delete f_;
    f_ = new TVendasProdutosForm1(pagina_, pagina_);
    Customizacao({{17, c.modo}});
    Mostra();
    ui::TRadioButton* radios[] = {f_->RadioButton1, f_->RadioButton2, f_->RadioButton3, f_->RadioButton4};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(radios[i]->Enabled(), c.habilitados[i]) << i;
      EXPECT_EQ(radios[i]->Checked(), c.marcado == i + 1) << i;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f_->DBGrid1->Columns()[4 + i]->FieldName, c.colunas[i]);
    f_->Hide();
  }
  // Another opener than the items page: the mode is not applied at all.
  OrigemChamada = "PRECOS";
  delete f_;
  f_ = new TVendasProdutosForm1(pagina_, pagina_);
  Customizacao({{17, "Todos os Preços"}});
  Mostra();
  EXPECT_FALSE(f_->RadioButton2->Enabled());
}

TEST_F(Picker, HiddenGrossPriceStaysCheckedAndStillApplies) {
  Exec("INSERT INTO Permissoes (IDPK, Usuario, Administrador) VALUES (1, 'ANA', 'Não')");
  UsuarioLogado = "ANA";
  Customizacao({{17, "Apenas Preço Bruto"}});
  Mostra();
  EXPECT_FALSE(f_->RadioButton1->Enabled());
  EXPECT_TRUE(f_->RadioButton1->Checked());
  EXPECT_EQ(f_->DBGrid1->Columns()[4]->FieldName, "");
  Grupo("01");
  Click(f_->BitBtn1);
  EXPECT_EQ(pagina_->Texto("Edit14"), "10,5000");
  // An administrator sees it, unless the settings hide prices from everyone.
  Exec("UPDATE Permissoes SET Administrador = 'Sim'");
  f_->Hide();
  delete f_;
  f_ = new TVendasProdutosForm1(pagina_, pagina_);
  Mostra();
  EXPECT_TRUE(f_->RadioButton1->Enabled());
  f_->Hide();
  Customizacao({{17, "Apenas Preço Bruto"}, {11, "Sim"}});
  Mostra();
  EXPECT_FALSE(f_->RadioButton1->Enabled());
}

TEST_F(Picker, SingleLaunchFillsTheCompleteBox) {
  Customizacao({{17, "Apenas Preço Atacado"}, {38, "Não"}});
  Exec("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, LembreteVendas) VALUES ('01', 'B1', 'FRAGIL')");
  pagina_->Show();
  pagina_->Find<ui::TEdit>("Edit12")->SetText("7");
  Mostra();
  Grupo("01");
  Type(f_->Edit1, "A");
  EXPECT_EQ(Atual(), "A1");
  Click(f_->BitBtn1);
  EXPECT_EQ(VendaAtual.ItemDoCadastro, 1);
  EXPECT_FALSE(f_->Visible());
  EXPECT_EQ(pagina_->Texto("Edit7"), "A1");
  EXPECT_EQ(pagina_->Texto("Edit3"), "7891");
  EXPECT_EQ(pagina_->Texto("Edit8"), "PARAFUSO");
  EXPECT_EQ(pagina_->Texto("ComboBox1"), "UN");
  EXPECT_EQ(pagina_->Texto("Edit9"), "000");
  EXPECT_EQ(pagina_->Texto("ComboBox2"), "73181500");
  EXPECT_EQ(pagina_->Texto("Edit10"), "5,00");
  EXPECT_EQ(pagina_->Texto("Edit11"), "0");
  EXPECT_EQ(pagina_->Texto("Edit12"), "0");
  EXPECT_EQ(pagina_->Texto("Edit14"), "12,3400");
  // CFOP is the first empty box of the focus order.
  EXPECT_TRUE(pagina_->Find<ui::TWinControl>("ComboBox4")->Focused());
  EXPECT_TRUE(dialogs_.Log().empty());

  // A product without a fiscal row leaves those four boxes as they were; its
  // reminder is shown.
  Mostra();
  Grupo("01");
  Type(f_->Edit1, "B");
  Click(f_->BitBtn1);
  EXPECT_EQ(pagina_->Texto("Edit7"), "B1");
  EXPECT_EQ(pagina_->Texto("Edit10"), "5,00");
  EXPECT_EQ(dialogs_.LastText(), "Informações extras sobre o produto: \r\rFRAGIL");
}

// One row chosen by a click, then a search moves the list to another
// product: "OK" launches the product the list stands on.
TEST_F(Picker, TheSingleLaunchTakesTheCurrentProduct) {
  Customizacao({{17, "Apenas Preço Atacado"}});
  pagina_->Show();
  Mostra();
  Grupo("01");
  Type(f_->Edit1, "A");
  ASSERT_EQ(Atual(), "A1");
  f_->DBGrid1->UserClickRow(f_->DBGrid1->DataSet()->RecNo() - 1, false);
  ASSERT_EQ(Atual(), "A1");
  f_->Edit1->SetText("");
  Type(f_->Edit1, "B");
  ASSERT_EQ(Atual(), "B1");
  ASSERT_EQ(f_->DBGrid1->SelectedRows().Count(), 1);
  Click(f_->BitBtn1);
  EXPECT_EQ(pagina_->Texto("Edit7"), "B1");
}

TEST_F(Picker, OpenPriceInTheSimpleBoxAndOtherOpeners) {
  VendaAtual.ModoLancamentoItens = 1;
  pagina_->Show();
  pagina_->Find<ui::TEdit>("Edit19")->SetText("99");
  pagina_->Find<ui::TEdit>("Edit18")->SetText("2");
  Mostra();
  Grupo("01");
  Click(f_->RadioButton4);
  Click(f_->BitBtn1);
  EXPECT_EQ(pagina_->Texto("Edit16"), "A1");
  EXPECT_EQ(pagina_->Texto("ComboBox6"), "UN");
  EXPECT_EQ(pagina_->Texto("Edit19"), "");
  EXPECT_TRUE(pagina_->Find<ui::TWinControl>("Edit19")->Focused());
  EXPECT_EQ(pagina_->Texto("Edit7"), "");

  // Under another origin nothing is filled, the picker still closes.
  OrigemChamada = "PRECOS";
  VendaAtual.ModoLancamentoItens = 0;
  Mostra();
  Grupo("01");
  f_->RadioButton4->SetChecked(true);
  Click(f_->BitBtn1);
  EXPECT_EQ(pagina_->Texto("Edit7"), "");
  EXPECT_FALSE(f_->Visible());
}

TEST_F(Picker, OkRefusals) {
  Mostra();
  Grupo("01");
  Click(f_->BitBtn1);
  EXPECT_EQ(dialogs_.LastText(), "É necessário selecionar o PREÇO A APLICAR");
  EXPECT_TRUE(f_->Visible());
  Click(f_->RadioButton3);
  // F7 empties the search, the prices and the list: nothing to launch.
  ui::testing::Key(f_, ui::VK_F7);
  EXPECT_FALSE(f_->RadioButton3->Checked());
  EXPECT_FALSE(MD->ZQyCadProdutos->Active());
  Click(f_->RadioButton3);
  Click(f_->BitBtn1);
  EXPECT_EQ(dialogs_.LastText(), "É necessário clicar em 1 produto na grade!");
  // Searching every group, nothing found: no row to take.
  Tick(f_->CheckBox2);
  Type(f_->Edit3, "XYZ");
  Click(f_->BitBtn1);
  EXPECT_EQ(dialogs_.LastText(), "É necessário clicar em 1 produto na grade!");
  EXPECT_EQ(pagina_->Texto("Edit7"), "");
}

// "OK" of the all-groups search needs a row selected: the highlighted one
// alone launches nothing.
TEST_F(Picker, TheAllGroupsSearchNeedsASelectedRow) {
  Mostra();
  Click(f_->RadioButton3);
  Tick(f_->CheckBox2);
  Type(f_->Edit3, "ARRUELA");
  ASSERT_TRUE(MD->ZQuery4->Active());
  ASSERT_FALSE(MD->ZQuery4->IsEmpty());
  ASSERT_EQ(f_->DBGrid1->SelectedRows().Count(), 0);
  Click(f_->BitBtn1);
  EXPECT_EQ(dialogs_.LastText(), "É necessário clicar em 1 produto na grade!");
  EXPECT_EQ(pagina_->Texto("Edit7"), "");
  f_->DBGrid1->UserClickRow(0, false);
  ASSERT_EQ(f_->DBGrid1->SelectedRows().Count(), 1);
  Click(f_->BitBtn1);
  EXPECT_EQ(pagina_->Texto("Edit7"), "B1");
  EXPECT_EQ(pagina_->Texto("Edit14"), "15,0000");
}

TEST_F(Picker, SearchesByDescriptionInTheGroupAndInEveryGroup) {
  Mostra();
  Pick(f_->ComboBox1, "DESCRIÇÃO DO PRODUTO");
  Grupo("01");
  Type(f_->Edit3, "PARAF");
  db::Query& q = *MD->ZQyCadProdutos;
  ASSERT_EQ(q.RecordCount(), 2);
  q.First();
  EXPECT_EQ(Atual(), "A1");  // PARAFUSO before PORCA PARAF
  // A special code moves the list, prefix and case as typed.
  Type(f_->Edit2, "E");
  EXPECT_EQ(f_->Edit3->Text(), "");
  Tick(f_->CheckBox2);
  Type(f_->Edit3, "PARAF");
  EXPECT_EQ(f_->DBGrid1->DataSet(), MD->ZQuery4);
  EXPECT_EQ(MD->ZQuery4->RecordCount(), 4);
  // The code box goes back to the chosen group's list.
  Type(f_->Edit1, "B");
  EXPECT_FALSE(f_->CheckBox2->Checked());
  EXPECT_EQ(f_->DBGrid1->DataSet(), MD->ZQyCadProdutos);
  EXPECT_EQ(Atual(), "B1");
  // So does the special-code box.
  Tick(f_->CheckBox2);
  Type(f_->Edit3, "PARAF");
  ASSERT_EQ(f_->DBGrid1->DataSet(), MD->ZQuery4);
  Type(f_->Edit2, "E");
  EXPECT_FALSE(f_->CheckBox2->Checked());
  EXPECT_EQ(f_->DBGrid1->DataSet(), MD->ZQyCadProdutos);
}

TEST_F(Picker, TheWheelMovesTheFocusedGroupLookupAndItsList) {
  Mostra();
  Grupo("01");
  // Without the focus nothing moves.
  ASSERT_TRUE(ui::testing::FocusTo(f_->Edit3));
  ui::testing::Wheel(f_, -1);
  EXPECT_EQ(f_->DBLookupComboBox1->Text(), "01");
  ASSERT_TRUE(ui::testing::FocusTo(f_->DBLookupComboBox1));
  ui::testing::Wheel(f_, -1);
  EXPECT_EQ(f_->DBLookupComboBox1->Text(), "02");
  EXPECT_EQ(MD->ZQyCadProdutos->RecordCount(), 2);  // the products of group 02
  EXPECT_EQ(Atual(), "C1");
  ui::testing::Wheel(f_->DBLookupComboBox1, 1);
  EXPECT_EQ(f_->DBLookupComboBox1->Text(), "01");
  EXPECT_EQ(MD->ZQyCadProdutos->RecordCount(), 3);
}

TEST_F(Picker, EveryGroupRowPositionsTheGroupListOnThatProduct) {
  Mostra();
  Tick(f_->CheckBox2);
  Type(f_->Edit3, "PARAFUSO");
  db::Query& todos = *MD->ZQuery4;
  // Group 02 holds "PARAFUSO 10" before "PARAFUSO": a description prefix
  // would have taken the first; the product itself is found.
  ASSERT_TRUE(todos.Locate("IdProduto", db::Value(5)));
  EXPECT_EQ(Atual(), "C2");
  ASSERT_TRUE(todos.Locate("IdProduto", db::Value(4)));
  EXPECT_EQ(Atual(), "C1");
  Click(f_->RadioButton1);
  f_->DBGrid1->UserClickRow(todos.CurrentIndex(), false);
  Click(f_->BitBtn1);
  EXPECT_EQ(pagina_->Texto("Edit7"), "C1");
  EXPECT_EQ(pagina_->Texto("ComboBox2"), "73181600");
}

// The group's list of a description search holds only some of the group's
// products; a row of the every-group list is found in the whole group.
TEST_F(Picker, EveryGroupRowIsFoundAlsoAfterADescriptionSearchInItsGroup) {
  Produto(6, "02", "C3", "ROSCA 10", 4, "");
  Mostra();
  Grupo("02");
  Type(f_->Edit3, "PARAF");
  ASSERT_EQ(MD->ZQyCadProdutos->RecordCount(), 2);  // C1 and C2, not C3
  Tick(f_->CheckBox2);
  f_->Edit3->SetText("");
  Type(f_->Edit3, "10");
  db::Query& todos = *MD->ZQuery4;
  ASSERT_EQ(todos.RecordCount(), 2);  // C1 and C3, both of group 02
  ASSERT_TRUE(todos.Locate("IdProduto", db::Value(6)));
  EXPECT_EQ(Atual(), "C3");
  ASSERT_TRUE(todos.Locate("IdProduto", db::Value(4)));
  EXPECT_EQ(Atual(), "C1");
}

TEST_F(Picker, QuantityDisplayDecimals) {
  for (const auto& [campo, formato] : {std::pair{"3", "0.000"}, {"0", ""}, {"abc", "0.000000"}}) {
    SCOPED_TRACE(campo);
    if (std::string_view(campo) == "abc") {
      // A setting that is not a number: the integer column cannot hold it,
      // so the text is given by hand.
      vendas::TextoCustomizacao = std::string(49, '|') + campo + std::string(4, '|');
    } else {
      Customizacao({{50, campo}});
    }
    Mostra();
    Grupo("01");
    EXPECT_EQ(MD->ZQyCadProdutos->FieldByName("QtdeAtual")->DisplayFormat, formato);
    f_->Hide();
  }
  EXPECT_EQ(f_->DBGrid1->CellText(0, 3), "10,000000");
}

// On a new installation the settings row has no decimals and no price mode:
// the list shows quantities with six decimals and every price as the number
// it is (the quantity setting formats the quantities only).
TEST_F(Picker, ANewInstallationShowsThePricesAsTheirNumbers) {
  Exec("UPDATE CadProdutos SET ValorBrutoUnit = 1234.5, PrecoVarejo = 25.9 WHERE CodProduto = 'A1'");
  MD_Tb->ZTbCustomizacao->Open();
  vendas::CarregarCustomizacao();
  MD_Tb->ZTbCustomizacao->Close();
  Mostra();
  Grupo("01");
  ASSERT_GE(f_->DBGrid1->RowCount(), 1);
  // Qtde. Atual, R$ Bruto, R$ Atacado, R$ Varejo of A1.
  const std::vector<std::string> esperado{"10,000000", "1234,5", "12,34", "25,9"};
  std::vector<std::string> lido;
  for (int c = 3; c <= 6; ++c) lido.push_back(f_->DBGrid1->CellText(0, c));
  EXPECT_EQ(lido, esperado);
  // A search by description lists the same formats.
  Tick(f_->CheckBox2);
  Type(f_->Edit3, "PARAF");
  ASSERT_EQ(f_->DBGrid1->DataSet(), MD->ZQuery4);
  ASSERT_GE(f_->DBGrid1->RowCount(), 1);
  EXPECT_EQ(f_->DBGrid1->CellText(0, 5), "12,34");
  Tela(f_, "VendasProdutosForm1_NovaInstalacao");
}

// A long group: the list shows its first rows at once and the rest as the
// user scrolls, in the same order and with the same rows as read whole;
// a code search finds a product of a block not fetched yet.
TEST_F(Picker, ALongGroupShowsItsFirstRowsAndTheRestAsTheUserScrolls) {
  constexpr int kTotal = 250;
  Exec("INSERT INTO CadGrupos (CodGrupo) VALUES ('03')");
  for (int k = 0; k < kTotal; ++k) {
    const int i = (k * 37) % kTotal;  // inserted out of code order
    Produto(100 + i, "03", ("L" + std::to_string(1000 + i)).c_str(), "LONGO", 1, "");
  }
  Mostra();
  Grupo("03");
  db::Query& q = *MD->ZQyCadProdutos;
  ui::TDBGrid* grade = f_->DBGrid1;
  EXPECT_EQ(grade->RowCount(), kProdutosPorBloco);
  EXPECT_TRUE(q.CanFetchMore());
  EXPECT_EQ(grade->CellText(0, 0), "L1000");
  EXPECT_EQ(grade->CellText(kProdutosPorBloco - 1, 0), "L" + std::to_string(1000 + kProdutosPorBloco - 1));
  // the shared query reads every row again when another screen opens it
  EXPECT_EQ(q.FetchOnDemand, 0);
  QScrollBar* barra = grade->View()->verticalScrollBar();
  for (int n = 0; n < 10 && q.CanFetchMore(); ++n) {
    barra->setValue(barra->maximum());
    ui::testing::Drain();
  }
  ASSERT_EQ(grade->RowCount(), kTotal);
  for (int r = 0; r < kTotal; ++r) ASSERT_EQ(grade->CellText(r, 0), "L" + std::to_string(1000 + r)) << r;
  // reloaded (the order chosen again): a code of the last block is found
  f_->DBLookupComboBox1Click(nullptr);
  EXPECT_EQ(q.FetchedCount(), kProdutosPorBloco);
  Type(f_->Edit1, "L1240");
  EXPECT_EQ(Atual(), "L1240");
  EXPECT_EQ(q.RecordCount(), kTotal);
}

TEST_F(Picker, CheckedReopenKeepsTheList) {
  Mostra();
  Grupo("02");
  Tick(f_->CheckBox1);
  f_->Hide();
  Mostra();
  EXPECT_TRUE(MD->ZQyCadProdutos->Active());
  EXPECT_EQ(f_->DBLookupComboBox1->Text(), "02");
  EXPECT_TRUE(vendas::Slots().ReabrirProdutosAposLancar());
  Tick(f_->CheckBox1, false);
  f_->Hide();
  Mostra();
  EXPECT_FALSE(MD->ZQyCadProdutos->Active());
  EXPECT_EQ(f_->DBLookupComboBox1->Text(), "");
}

TEST_F(Picker, SpecialCodeLookup) {
  Mostra();
  Grupo("01");
  MD->ZQyCadProdutos->Locate("CodProduto", db::Value("A2"));
  ui::Dispatch([&] { f_->DBGrid1->OnDblClick(f_->DBGrid1); });
  EXPECT_EQ(dialogs_.LastText(), "Este produto não está associado a nenhum código especial!");
  // E1 is shared by A1, B1 (group 01) and C1 (group 02); C2's fiscal-less
  // twin is not listed. Choosing C1 moves the list to group 02.
  MD->ZQyCadProdutos->Locate("CodProduto", db::Value("A1"));
  dialogs_.Modal<TLocalizarProdutosCodEspForm1>([](TLocalizarProdutosCodEspForm1& l) {
    EXPECT_EQ(l.ZQuery1->RecordCount(), 2);  // B1 has no fiscal row
    l.ZQuery1->Last();
    Tela(&l, "LocalizarProdutosCodEspForm1");
    Click(l.BitBtn1);
  });
  ui::Dispatch([&] { f_->DBGrid1->OnDblClick(f_->DBGrid1); });
  dialogs_.ExpectAllUsed();
  EXPECT_EQ(RetornoDialogo, 1);
  EXPECT_EQ(Atual(), "C1");
  EXPECT_EQ(f_->Edit1->Text(), "C1");
  EXPECT_EQ(f_->Edit3->Text(), "PARAFUSO 10");
  EXPECT_EQ(f_->DBLookupComboBox1->Text(), "01");
  // "X" leaves the list where it was.
  dialogs_.Modal<TLocalizarProdutosCodEspForm1>([](TLocalizarProdutosCodEspForm1& l) { Click(l.PanelClose); });
  ui::Dispatch([&] { f_->DBGrid1->OnDblClick(f_->DBGrid1); });
  EXPECT_EQ(RetornoDialogo, 0);
  EXPECT_EQ(Atual(), "C1");
}

TEST_F(Picker, SeveralProductsOfAnOrderWithQuantities) {
  tela_.Itens.GerarVale = true;
  Customizacao({{3, "Não"}, {17, "Todos os Preços"}});
  Exec("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('01', 'B1', 'S')");
  Exec("INSERT INTO CadProdutosDescrDet (IdProduto, DescricaoDet, IncluirInfAdProd) VALUES (3, 'ACO INOX', true)");
  Mostra();
  Grupo("01");
  Click(f_->RadioButton2);
  Tela(f_, "VendasProdutosForm1");
  // Rows: A1, A2, B1 picked as B1, A1, A2 with 5, 2 and 0.
  Seleciona({2, 0, 1});
  Quantidades({"5", "2", "0"});
  Click(f_->BitBtn1);
  dialogs_.ExpectAllUsed();
  EXPECT_TRUE(f_->Visible());
  EXPECT_EQ(f_->DBGrid1->SelectedRows().Count(), 3);
  const auto itens = Itens();
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0].NumeroLanc, 1);
  EXPECT_EQ(itens[0].CodProduto, "B1");
  EXPECT_DOUBLE_EQ(itens[0].Quantidade, 5);
  EXPECT_EQ(itens[0].infAdProd, "ACO INOX");
  EXPECT_EQ(itens[1].NumeroLanc, 2);
  EXPECT_EQ(itens[1].CodProduto, "A1");
  EXPECT_EQ(itens[1].BaixarEstoque, "S");
  EXPECT_EQ(itens[1].NCM, "73181500");
  EXPECT_DOUBLE_EQ(itens[1].AliquotaIPIVenda, 5);
  EXPECT_DOUBLE_EQ(itens[1].ValorUnitItem, 12.34);
  EXPECT_EQ(itens[1].CodBarras, "");  // only copied when the setting says "Não"
  EXPECT_DOUBLE_EQ(Estoque("B1"), 15);
  EXPECT_DOUBLE_EQ(Estoque("A1"), 8);
  EXPECT_DOUBLE_EQ(Estoque("A2"), 1.5);
  // The list shows the stock now.
  MD->ZQyCadProdutos->Locate("CodProduto", db::Value("A1"));
  EXPECT_DOUBLE_EQ(MD->ZQyCadProdutos->FieldByName("QtdeAtual")->AsFloat(), 8);
  // "Gerar Vale": each line has its copy under its number.
  db::Table& vale = *MD_SQLite->TbVendasItensVLCupom;
  vale.Refresh();
  ASSERT_EQ(vale.RecordCount(), 2);
  ASSERT_TRUE(vale.Locate("NumeroLanc", db::Value(2)));
  EXPECT_EQ(text::TrimRight(vale.FieldByName("CodProduto")->AsString()), "A1");
  // What the launch does not fill stays empty, in the line and in its copy:
  // the total and the tax amounts are the recalculation's.
  for (const char* tabela : {"VendasItensTMP", "VendasItensVLCupom"}) {
    SCOPED_TRACE(tabela);
    auto r = registries::sql::First(*MD_SQLite->FDConnection1,
                                    std::string("SELECT ValorTotalItem FROM ") + tabela + " WHERE NumeroLanc = 2");
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE((*r)[0].IsNull());
  }
  auto t = registries::sql::First(*MD_SQLite->FDConnection1,
                                  "SELECT ValorIPIVenda, ValorICMSVenda, AliquotaDescVenda FROM VendasItensTMP "
                                  "WHERE NumeroLanc = 2");
  ASSERT_TRUE(t.has_value());
  EXPECT_TRUE((*t)[0].IsNull());
  EXPECT_TRUE((*t)[1].IsNull());
  EXPECT_DOUBLE_EQ((*t)[2].ToDouble(), 0);
}

TEST_F(Picker, StockCheckOfTheLaunchWithQuantity) {
  Customizacao({{3, "Não"}, {17, "Todos os Preços"}});
  Exec("UPDATE CadProdutos SET QtdeAtual = 1.0000001 WHERE CodProduto = 'A1'");
  Mostra();
  Grupo("01");
  Click(f_->RadioButton1);
  // A2 holds 1.5: 2 refused with its code; A1's 1.0000001 covers 1.0000004
  // at six decimals.
  Seleciona({1, 0});
  Quantidades({"2", "1,0000004"});
  Click(f_->BitBtn1);
  EXPECT_TRUE(dialogs_.Shown("Não existe quantidade suficiente em estoque para negociar o produto A2"));
  auto itens = Itens();
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_EQ(itens[0].CodProduto, "A1");
  EXPECT_DOUBLE_EQ(Estoque("A2"), 1.5);

  // Negative stock allowed: launched, the stock below zero.
  Customizacao({{3, "Sim"}, {17, "Todos os Preços"}});
  Seleciona({1, 2});
  Quantidades({"2", "abc"});  // no number: left out without a word
  Click(f_->BitBtn1);
  EXPECT_EQ(dialogs_.Texts("error"), std::vector<std::string>{});
  EXPECT_DOUBLE_EQ(Estoque("A2"), -0.5);
  EXPECT_EQ(Itens().size(), 2u);
  // "X" closes the dialog as "OK" does: the quantity typed is launched.
  Seleciona({1, 2});
  dialogs_.Modal<TVendasProdutosQtdeGradeForm1>([](TVendasProdutosQtdeGradeForm1& d) {
    Type(d.Edit1, "1");
    Click(d.PanelClose);
  });
  Quantidades({"0"});
  Click(f_->BitBtn1);
  dialogs_.ExpectAllUsed();
  EXPECT_DOUBLE_EQ(Estoque("A2"), -1.5);
  EXPECT_EQ(Itens().size(), 3u);
}

TEST_F(Picker, QuotesAndEntriesLaunchWithoutQuantityOrStock) {
  for (const auto& [orcamento, movimento] : {std::pair{true, "SAÍDA"}, {false, "ENTRADA"}}) {
    SCOPED_TRACE(movimento);
    MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM VendasItensTMP");
    sqlite_->TbVendasItensTMP->Refresh();
    tela_.Cliente.LancamentoOrcamento = orcamento;
    tela_.Cliente.Movimento = movimento;
    Mostra();
    Grupo("01");
    Click(f_->RadioButton4);
    Seleciona({0, 1});
    Click(f_->BitBtn1);  // no quantity dialog
    const auto itens = Itens();
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0].BaixarEstoque, "");
    EXPECT_DOUBLE_EQ(Estoque("A1"), 10);
    auto* t = sqlite_->TbVendasItensTMP;
    t->Refresh();
    t->First();
    EXPECT_TRUE(t->FieldByName("Quantidade")->IsNull());
    EXPECT_TRUE(t->FieldByName("ValorUnitItem")->IsNull());  // "Preço Aberto"
    t->Next();
    EXPECT_TRUE(t->FieldByName("AliquotaIPIVenda")->IsNull());  // A2 has no fiscal row
    f_->Hide();
  }
  // Another origin writes nothing.
  OrigemChamada = "PRECOS";
  f_->LancarProdGradeOrc();
  EXPECT_EQ(Itens().size(), 2u);
}

TEST_F(Picker, StockLoweredInTheDatabaseKeepsAnotherWorkstationsChange) {
  Customizacao({{3, "Não"}, {17, "Todos os Preços"}});
  Mostra();
  Grupo("01");  // the list shows A1 with 10
  {
    std::unique_ptr<db::FbConnection> outra = md_testing::OutraConexao();
    db::Query q;
    q.SetConnection(outra.get());
    q.SQL.Add("UPDATE CadProdutos SET QtdeAtual = QtdeAtual + 7 WHERE CodProduto = 'A1'");
    q.ExecSQL();
    outra->Disconnect();
  }
  Click(f_->RadioButton1);
  Seleciona({0, 2});
  Quantidades({"12", "1"});  // more than the list shows, not more than there is
  Click(f_->BitBtn1);
  EXPECT_FALSE(dialogs_.Shown("Não existe quantidade suficiente em estoque para negociar o produto A1"));
  EXPECT_DOUBLE_EQ(Estoque("A1"), 5);
  EXPECT_DOUBLE_EQ(Estoque("B1"), 20);  // not stock-controlled
}

TEST_F(Picker, QuantityDialog) {
  TVendasProdutosQtdeGradeForm1 d(nullptr);
  d.Show();
  Type(d.Edit1, "1.5");
  EXPECT_EQ(d.Edit1->Text(), "1,5");
  // Backspace alone of the keys that type no digit, comma or point is
  // not told; Enter and Escape are (and Escape leaves the dialog open).
  ui::testing::Key(&d, ui::VK_BACK);
  EXPECT_TRUE(dialogs_.Log().empty()) << dialogs_.LastText();
  for (const int tecla : {ui::VK_RETURN, ui::VK_ESCAPE}) {
    dialogs_.ClearLog();
    ui::testing::Key(&d, tecla);
    EXPECT_EQ(dialogs_.LastText(), "Não digite LETRAS e/ou ESPAÇOS nesse campo!") << tecla;
    EXPECT_TRUE(d.Visible()) << tecla;
  }
  dialogs_.ClearLog();
  Type(d.Edit1, "x");
  EXPECT_EQ(dialogs_.LastText(), "Não digite LETRAS e/ou ESPAÇOS nesse campo!");
  d.Label1->SetCaption("Cód. Produto: A1");
  Tela(&d, "VendasProdutosQtdeGradeForm1");
  // OK closes with whatever the box holds: the caller reads it.
  for (const char* texto : {"1,5x", "abc", "", "2"}) {
    SCOPED_TRACE(texto);
    d.Edit1->SetText(texto);
    d.SetModalResult(ui::mrNone);
    dialogs_.ClearLog();
    Click(d.BitBtn1);
    EXPECT_TRUE(dialogs_.Log().empty()) << dialogs_.LastText();
    EXPECT_EQ(d.ModalResult(), ui::mrOk);
  }
}

TEST_F(Picker, TheItemsPageOpensThePickerThroughItsSlot) {
  VendaAtual.ItemDoCadastro = 1;
  OrigemChamada.clear();
  delete f_;
  f_ = nullptr;
  ASSERT_TRUE(vendas::Slots().LocalizarProdutosVenda);
  dialogs_.Modal<TVendasProdutosForm1>([](TVendasProdutosForm1& p) {
    EXPECT_EQ(OrigemChamada, "VLP");
    EXPECT_EQ(VendaAtual.ItemDoCadastro, 0);
    EXPECT_TRUE(p.RadioButton1->Enabled());  // the mode applies: the opener is the items page
    Click(p.PanelClose);
  });
  vendas::Slots().LocalizarProdutosVenda(pagina_);
  dialogs_.ExpectAllUsed();
  ASSERT_NE(VendasProdutosForm1, nullptr);
  EXPECT_EQ(VendasProdutosForm1->Owner(), pagina_);
  f_ = VendasProdutosForm1;
}

// The items page creates its picker when it is created: held by the page,
// nothing shown.
TEST_F(Picker, TheItemsPageCreatesItsPickerWithItself) {
  delete f_;
  f_ = nullptr;
  ASSERT_TRUE(vendas::Slots().CriarProdutosVenda);
  vendas::Slots().CriarProdutosVenda(pagina_);
  EXPECT_TRUE(dialogs_.Log().empty());
  ASSERT_NE(VendasProdutosForm1, nullptr);
  EXPECT_EQ(VendasProdutosForm1->Owner(), pagina_);
  EXPECT_FALSE(VendasProdutosForm1->Visible());
  TVendasProdutosForm1* primeiro = VendasProdutosForm1;
  vendas::Slots().CriarProdutosVenda(pagina_);  // already there: kept
  EXPECT_EQ(VendasProdutosForm1, primeiro);
  f_ = VendasProdutosForm1;
}

}  // namespace
}  // namespace quinvo::sales::entry
