// The data-aware grid and lookup over a memory table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <memory>

#include "platform/db/memtable.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/db/testing/db_helpers.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::ui {
namespace {

using db::FieldType;

class DbControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    notas.AddFieldDef("Numero", FieldType::Integer);
    notas.AddFieldDef("Cliente", FieldType::String, 40);
    notas.AddFieldDef("TipoNF", FieldType::String, 10);
    notas.CreateDataSet();
    Add(101, "Padaria Sol", "Saida");
    Add(102, "Mercado Lua", "Entrada");
    Add(103, "Loja Estrela", "Saida");
    Add(104, "Bar Cometa", "Cancelada");
    notas.First();
    source.SetDataSet(&notas);
    form = std::make_unique<TForm>(nullptr, "Notas");
    form->SetClientSize(500, 300);
    grid = new TDBGrid(form.get(), "DBGrid1");
    grid->SetAlign(alClient);
    grid->SetDataSource(&source);
  }
  void TearDown() override {
    form.reset();
  }
  void Add(int n, const char* c, const char* t) {
    notas.Append();
    notas.FieldByName("Numero")->SetAsInteger(n);
    notas.FieldByName("Cliente")->SetAsString(c);
    notas.FieldByName("TipoNF")->SetAsString(t);
    notas.Post();
  }
  testing::ScriptedDialogs dialogs;
  db::MemTable notas{nullptr, "ZQyNotas"};
  db::DataSource source{nullptr, "DataSource1"};
  std::unique_ptr<TForm> form;
  TDBGrid* grid = nullptr;
};

TEST_F(DbControlsTest, ShowsTheRowsAndFollowsTheCursorBothWays) {
  ASSERT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->ColumnCount(), 3);
  EXPECT_EQ(grid->CellText(1, 1), "Mercado Lua");
  EXPECT_EQ(grid->View()->model()->headerData(1, Qt::Horizontal).toString().toStdString(), "Cliente");
  notas.Next();
  notas.Next();
  EXPECT_EQ(grid->View()->currentIndex().row(), 2);
  testing::SelectRow(grid, 3);
  EXPECT_EQ(notas.FieldByName("Numero")->AsInteger(), 104);
  // A new row appears; a changed row is redrawn with its new text.
  Add(105, "Feira Nova", "Saida");
  EXPECT_EQ(grid->RowCount(), 5);
  notas.First();
  notas.Edit();
  notas.FieldByName("Cliente")->SetAsString("Padaria Sol Nascente");
  notas.Post();
  EXPECT_EQ(grid->CellText(0, 1), "Padaria Sol Nascente");
  notas.Close();
  EXPECT_EQ(grid->RowCount(), 0);
}

TEST_F(DbControlsTest, DefinedColumnsChooseFieldsAndTitles) {
  TColumn* c = grid->Columns().Add();
  c->FieldName = "Cliente";
  c->Title.Caption = "Nome do Cliente";
  TColumn* hidden = grid->Columns().Add();
  hidden->FieldName = "TipoNF";
  hidden->Visible = false;
  grid->Reload();
  EXPECT_EQ(grid->ColumnCount(), 1);
  EXPECT_EQ(grid->CellText(2, 0), "Loja Estrela");
  EXPECT_EQ(grid->View()->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "Nome do Cliente");
  EXPECT_EQ(c->Field(), notas.FieldByName("Cliente"));
}

TEST_F(DbControlsTest, SelectedRowsKeepTheOrderThePickingHad) {
  grid->SetOptions({dgTitles, dgRowSelect, dgMultiSelect});
  testing::SelectRow(grid, 2);
  testing::SelectRow(grid, 0, true);
  testing::SelectRow(grid, 3, true);
  testing::SelectRow(grid, 0, true);  // Ctrl again takes it out
  testing::SelectRow(grid, 1, true);
  std::vector<int> numbers;
  for (const auto& b : grid->SelectedRows().List()) {
    notas.GotoBookmark(b);
    numbers.push_back(notas.FieldByName("Numero")->AsInteger());
  }
  EXPECT_EQ(numbers, (std::vector<int>{103, 104, 102}));
  testing::SelectRow(grid, 0);  // a plain click selects that row alone
  EXPECT_EQ(grid->SelectedRows().Count(), 1);
  EXPECT_TRUE(grid->SelectedRows().CurrentRowSelected());
}

TEST_F(DbControlsTest, OwnerDrawingColoursRowsByTheirOwnValues) {
  std::vector<std::string> drawn;
  grid->DefaultDrawing = false;
  grid->OnDrawColumnCell = [&](TObject*, const TRect& r, int col, TColumn* column, TGridDrawState state) {
    TCanvas* canvas = grid->Canvas();
    if (col == 0) drawn.push_back(grid->DrawingText("TipoNF"));
    if (grid->DrawingText("TipoNF") == "Cancelada") canvas->Brush.Color = clRed;
    else if (grid->DrawingText("TipoNF") == "Entrada") canvas->Brush.Color = clLime;
    canvas->FillRect(r);
    grid->DefaultDrawColumnCell(r, col, column, state);
  };
  testing::Drain();
  QImage shot = grid->View()->viewport()->grab().toImage();
  QTableView* v = grid->View();
  auto pixel = [&](int row) {
    QRect r = v->visualRect(v->model()->index(row, 2));
    return shot.pixelColor(r.right() - 3, r.center().y());
  };
  EXPECT_EQ(pixel(3), QColor(255, 0, 0));
  EXPECT_EQ(pixel(1), QColor(0, 255, 0));
  EXPECT_NE(pixel(2), QColor(255, 0, 0));
  EXPECT_FALSE(drawn.empty());
  EXPECT_EQ(notas.RecNo(), 1);  // drawing never moved the cursor
}

TEST_F(DbControlsTest, AnEditableGridWritesTheCellAndPostsWhenTheRowChanges) {
  EXPECT_FALSE(grid->CellEditable(1, 1));
  grid->SetOptions({dgTitles, dgEditing});
  notas.FieldByName("Numero")->ReadOnly = true;
  EXPECT_FALSE(grid->CellEditable(1, 0));
  ASSERT_TRUE(grid->CellEditable(1, 1));
  grid->View()->model()->setData(grid->View()->model()->index(1, 1), "Mercado Lua Cheia", Qt::EditRole);
  EXPECT_EQ(notas.State(), db::DataSetState::Edit);
  EXPECT_EQ(notas.RecNo(), 2);
  testing::SelectRow(grid, 3);
  EXPECT_EQ(notas.State(), db::DataSetState::Browse);
  EXPECT_EQ(grid->CellText(1, 1), "Mercado Lua Cheia");
  notas.Locate("Numero", db::Value(102));
  EXPECT_EQ(notas.FieldByName("Cliente")->AsString(), "Mercado Lua Cheia");
}

TEST_F(DbControlsTest, TheWheelMovesTheCurrentRow) {
  testing::Wheel(grid, -1);
  EXPECT_EQ(notas.RecNo(), 2);
  testing::Wheel(grid, 1);
  EXPECT_EQ(notas.RecNo(), 1);
}

TEST_F(DbControlsTest, LookupShowsTheListFieldByKeyAndChoosingMovesAndWrites) {
  db::MemTable bancos(nullptr, "ZTbCadBancos");
  bancos.AddFieldDef("NumBanco", FieldType::Integer);
  bancos.AddFieldDef("Banco", FieldType::String, 40);
  bancos.CreateDataSet();
  for (auto [n, b] : std::vector<std::pair<int, const char*>>{{1, "Banco do Brasil"}, {237, "Bradesco"}, {341, "Itaú"}}) {
    bancos.Append();
    bancos.FieldByName("NumBanco")->SetAsInteger(n);
    bancos.FieldByName("Banco")->SetAsString(b);
    bancos.Post();
  }
  bancos.First();
  db::DataSource lista(nullptr, "DsBancos");
  lista.SetDataSet(&bancos);
  db::MemTable conta(nullptr, "ZTbConta");
  conta.AddFieldDef("NumBanco", FieldType::Integer);
  conta.CreateDataSet();
  conta.Append();
  conta.Post();
  db::DataSource ds_conta(nullptr, "DsConta");
  ds_conta.SetDataSet(&conta);

  auto* lookup = new TDBLookupComboBox(form.get(), "DBLookupComboBox1");
  lookup->SetListSource(&lista);
  lookup->SetKeyField("NumBanco");
  lookup->SetListField("Banco");
  EXPECT_EQ(lookup->Items().Count(), 3);
  EXPECT_TRUE(lookup->KeyValue().IsNull());
  EXPECT_EQ(lookup->ItemIndex(), -1);
  lookup->SetKeyValue(db::Value(237));
  EXPECT_EQ(lookup->Text(), "Bradesco");
  lookup->SetKeyValue(db::Value());
  EXPECT_EQ(lookup->ItemIndex(), -1);

  lookup->SetDataSource(&ds_conta);
  lookup->SetDataField("NumBanco");
  std::vector<std::string> log;
  lookup->OnClick = [&](TObject*) { log.push_back("click"); };
  lookup->OnCloseUp = [&](TObject*) { log.push_back("closeup"); };
  testing::Pick(lookup, "Itaú");
  EXPECT_EQ(log, (std::vector<std::string>{"click", "closeup"}));
  EXPECT_EQ(bancos.FieldByName("Banco")->AsString(), "Itaú");
  EXPECT_EQ(conta.State(), db::DataSetState::Edit);
  EXPECT_EQ(conta.FieldByName("NumBanco")->AsInteger(), 341);
  EXPECT_EQ(lookup->KeyValue().ToInt64(), 341);
}

}  // namespace
}  // namespace quinvo::ui
