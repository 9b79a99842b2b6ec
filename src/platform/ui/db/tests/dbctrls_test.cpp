// The data-aware grid and lookup over a memory table.
#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <algorithm>
#include <memory>

#include "platform/db/memtable.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/db/testing/db_helpers.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::ui {
namespace {

using db::FieldType;

// Every test starts from the same four posted records, 101 to 104, shown by a grid that fills a
// form which is not yet visible. Grid rows count from 0 and record numbers from 1, so row 2 is
// record 3, number 103. Tests that need real mouse or key handling call Show on the form
// themselves.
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
    // The appends leave the cursor on 104. The tests count on starting at record 1, so it goes
    // back before the grid is attached.
    notas.First();
    source.SetDataSet(&notas);
    form = std::make_unique<TForm>(nullptr, "Notas");
    form->SetClientSize(500, 300);
    grid = new TDBGrid(form.get(), "DBGrid1");
    grid->SetAlign(alClient);
    grid->SetDataSource(&source);
  }
  void TearDown() override {
    // The form, and the grid it owns, go while the data source and the table are still alive.
    form.reset();
  }
  // Appends and posts one record and leaves the cursor on it, so a test that needs another row
  // afterwards has to move there itself.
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
  // Dataset to grid: two steps from row 0 must put the view's current index on row 2. The click on
  // row 3 then checks the opposite way, grid to dataset.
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
  // A closed dataset has no rows to show, so the count must fall to 0 without a call to Reload.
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
  // The column's settings are plain data members, so assigning them tells the grid nothing; Reload
  // makes it take them up. Two columns are defined but one is hidden, so the view has a single
  // column and index 0 means Cliente, which is the table's second field.
  grid->Reload();
  EXPECT_EQ(grid->ColumnCount(), 1);
  EXPECT_EQ(grid->CellText(2, 0), "Loja Estrela");
  EXPECT_EQ(grid->View()->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "Nome do Cliente");
  EXPECT_EQ(c->Field(), notas.FieldByName("Cliente"));
}

// The titles answer a click only with dgTitleClick: pressed while the
// mouse is down, then OnTitleClick with the column.
TEST_F(DbControlsTest, TitlesAnswerClicksOnlyWithTheirOption) {
  std::vector<std::string> clicados;
  grid->OnTitleClick = [&](TColumn* c) { clicados.push_back(c ? c->FieldName : "?"); };
  form->Show();
  QHeaderView* titulos = grid->View()->horizontalHeader();
  // Clicks the middle of a column's title. The events go straight to the header's viewport, so the
  // point is in viewport coordinates: the section's left edge plus half its width. The press
  // reports the left button as held and the release reports none, as a real click does.
  auto clica = [&](int coluna) {
    QWidget* vp = titulos->viewport();
    const QPoint p(titulos->sectionViewportPosition(coluna) + titulos->sectionSize(coluna) / 2, titulos->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &release);
    testing::Drain();
  };
  // The grid still has its initial options here, so this click must leave the log empty. The
  // option is then switched on and off again on the live grid, and the last click must not add to
  // the single entry.
  clica(1);
  EXPECT_FALSE(titulos->sectionsClickable());
  EXPECT_TRUE(clicados.empty());
  grid->SetOptions({dgTitles, dgRowSelect, dgTitleClick});
  EXPECT_TRUE(titulos->sectionsClickable());
  clica(1);
  EXPECT_EQ(clicados, (std::vector<std::string>{"Cliente"}));
  grid->SetOptions({dgTitles, dgRowSelect});
  clica(2);
  EXPECT_EQ(clicados.size(), 1u);
}

TEST_F(DbControlsTest, SelectedRowsKeepTheOrderThePickingHad) {
  grid->SetOptions({dgTitles, dgRowSelect, dgMultiSelect});
  testing::SelectRow(grid, 2);
  testing::SelectRow(grid, 0, true);
  testing::SelectRow(grid, 3, true);
  testing::SelectRow(grid, 0, true);  // Ctrl again takes it out
  // Traced through the clicks: 103, then 103 101, then 103 101 104, then 103 104 once row 0 is
  // taken out, and finally 103 104 102. The list is neither sorted by row nor refilled at the gap
  // that 101 left.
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

// The mouse on the grid's rows as the user clicks them: Ctrl adds a row,
// Shift the rows from the last clicked one; with none selected the
// highlighted row is the one chosen.
TEST_F(DbControlsTest, MouseClicksPickSeveralRowsAndTheHighlightedOneCountsAlone) {
  grid->SetOptions({dgTitles, dgRowSelect, dgMultiSelect});
  form->Show();
  // Reads the numbers by going to each bookmark, so the cursor is left on the last one. That
  // matters below: with no selected rows, ChosenRows answers with the row the cursor is on.
  auto numeros = [&](const std::vector<db::Bookmark>& marcas) {
    std::vector<int> n;
    for (const auto& b : marcas) {
      notas.GotoBookmark(b);
      n.push_back(notas.FieldByName("Numero")->AsInteger());
    }
    return n;
  };
  EXPECT_EQ(numeros(grid->ChosenRows()), (std::vector<int>{101}));  // the first row, highlighted
  // With nothing selected the answer follows the cursor, here from 101 to 102, without any click.
  notas.Next();
  EXPECT_EQ(numeros(grid->ChosenRows()), (std::vector<int>{102}));
  auto clica = [&](int row, Qt::KeyboardModifiers mods) {
    QWidget* vp = grid->View()->viewport();
    // The cell's rectangle comes from the view, so the form must have been shown and laid out
    // before the click. Any column would do; column 1 is used to hit the row.
    const QPoint p = grid->View()->visualRect(grid->View()->model()->index(row, 1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::LeftButton,
                      Qt::LeftButton, mods);
    QApplication::sendEvent(vp, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::LeftButton,
                        Qt::NoButton, mods);
    QApplication::sendEvent(vp, &release);
  };
  clica(3, Qt::NoModifier);
  clica(0, Qt::ControlModifier);
  EXPECT_EQ(numeros(grid->ChosenRows()), (std::vector<int>{104, 101}));
  // The range starts at the last row clicked without Shift, which is row 0 even though Ctrl was
  // held for it. The range replaces the earlier selection, so 104 drops out and the result is rows
  // 0 to 2 in order.
  clica(2, Qt::ShiftModifier);  // from row 0 to row 2
  EXPECT_EQ(numeros(grid->ChosenRows()), (std::vector<int>{101, 102, 103}));
  EXPECT_TRUE(grid->SelectedRows().RowSelected(1));
  EXPECT_FALSE(grid->SelectedRows().RowSelected(3));
  clica(1, Qt::NoModifier);  // a plain click leaves that row alone selected
  EXPECT_EQ(numeros(grid->ChosenRows()), (std::vector<int>{102}));
  EXPECT_FALSE(grid->SelectedRows().RowSelected(0));
  notas.Close();
  EXPECT_TRUE(grid->ChosenRows().empty());
}

TEST_F(DbControlsTest, OwnerDrawingColoursRowsByTheirOwnValues) {
  std::vector<std::string> drawn;
  // With default drawing off the handler has to produce the whole cell: it fills the background
  // first and then has the value drawn on top. In the other order the fill would cover the text.
  grid->DefaultDrawing = false;
  grid->OnDrawColumnCell = [&](TObject*, const TRect& r, int col, TColumn* column, TGridDrawState state) {
    TCanvas* canvas = grid->Canvas();
    if (col == 0) drawn.push_back(grid->DrawingText("TipoNF"));
    // The colour depends on the row being drawn, not on the cursor's row, which stays on record 1
    // throughout. Rows of the type Saida set no colour, so they also show that the red of a
    // cancelled row does not spread to them.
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
    // Samples close to the right edge at mid height, away from the left-aligned text, so the pixel
    // shows the background and not a letter.
    return shot.pixelColor(r.right() - 3, r.center().y());
  };
  EXPECT_EQ(pixel(3), QColor(255, 0, 0));
  EXPECT_EQ(pixel(1), QColor(0, 255, 0));
  EXPECT_NE(pixel(2), QColor(255, 0, 0));
  EXPECT_FALSE(drawn.empty());
  EXPECT_EQ(notas.RecNo(), 1);  // drawing never moved the cursor
}

TEST_F(DbControlsTest, ABoldColumnDrawsItsCellsBoldAndTheOthersAsTheGrid) {
  for (const char* nome : {"Numero", "Cliente", "TipoNF"}) grid->Columns().Add()->FieldName = nome;
  grid->Columns()[1]->Font.Bold = true;
  grid->Reload();
  // Keeps one entry per column, overwritten by each row drawn. Default drawing stays on, so the
  // handler only looks at the font the canvas already has when it is called.
  std::map<int, bool> bold;
  grid->OnDrawColumnCell = [&](TObject*, const TRect& r, int col, TColumn* column, TGridDrawState state) {
    bold[col] = grid->Canvas()->Font.Bold();
  };
  testing::Drain();
  // The image is not needed; grabbing the viewport forces the paint that calls the handler.
  grid->View()->viewport()->grab();
  // Without this check the loop below would pass on an empty map, that is, when nothing was drawn
  // at all.
  ASSERT_EQ(bold.size(), 3u);
  for (const auto& [col, b] : bold) EXPECT_EQ(b, col == 1) << col;
  EXPECT_FALSE(grid->Columns()[1]->Title.Font.Bold);
}

TEST_F(DbControlsTest, LookupGridPaintsEveryCellOnItsBackground) {
  PaintLookupGrid(grid, RGB(238, 248, 249));
  testing::SelectRow(grid, 1);
  testing::Drain();
  QImage shot = grid->View()->viewport()->grab().toImage();
  QTableView* v = grid->View();
  // Left of where the text starts, so no glyph is sampled.
  auto pixel = [&](int row, int col) {
    QRect r = v->visualRect(v->model()->index(row, col));
    return shot.pixelColor(r.left() + 1, r.center().y());
  };
  // Row 1 is left out because it is the selected row, which is painted differently from the
  // others.
  for (int row : {0, 2, 3})
    for (int col = 0; col < grid->ColumnCount(); ++col) EXPECT_EQ(pixel(row, col), QColor(238, 248, 249)) << row << "," << col;
  EXPECT_EQ(notas.RecNo(), 2);
}

TEST_F(DbControlsTest, AnEditableGridWritesTheCellAndPostsWhenTheRowChanges) {
  // Three conditions are told apart: without dgEditing no cell is editable, with it a read-only
  // field still refuses, and an ordinary field accepts.
  EXPECT_FALSE(grid->CellEditable(1, 1));
  grid->SetOptions({dgTitles, dgEditing});
  notas.FieldByName("Numero")->ReadOnly = true;
  EXPECT_FALSE(grid->CellEditable(1, 0));
  ASSERT_TRUE(grid->CellEditable(1, 1));
  // Writes through the model, as a cell editor does on confirming. The dataset goes to record 2
  // and into Edit but is not posted yet; the click on another row further down does that.
  grid->View()->model()->setData(grid->View()->model()->index(1, 1), "Mercado Lua Cheia", Qt::EditRole);
  EXPECT_EQ(notas.State(), db::DataSetState::Edit);
  EXPECT_EQ(notas.RecNo(), 2);
  testing::SelectRow(grid, 3);
  EXPECT_EQ(notas.State(), db::DataSetState::Browse);
  EXPECT_EQ(grid->CellText(1, 1), "Mercado Lua Cheia");
  // The click left the cursor on 104, so the changed record has to be found again before its field
  // can be read.
  notas.Locate("Numero", db::Value(102));
  EXPECT_EQ(notas.FieldByName("Cliente")->AsString(), "Mercado Lua Cheia");
}

TEST_F(DbControlsTest, AReadOnlyColumnRefusesTypingUntilItIsEditableAgain) {
  grid->SetOptions({dgTitles, dgEditing});
  for (const char* nome : {"Numero", "Cliente"}) grid->Columns().Add()->FieldName = nome;
  grid->Reload();
  TColumn* cliente = grid->Columns()[1];
  cliente->ReadOnly = true;
  QAbstractItemModel* m = grid->View()->model();
  EXPECT_FALSE(grid->CellEditable(1, 1));
  EXPECT_FALSE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(grid->CellEditable(1, 0));  // only that column
  // Writing straight to the model goes past the item flags, so this shows that the write itself is
  // refused too: the dataset does not even enter Edit.
  m->setData(m->index(1, 1), "Outro", Qt::EditRole);
  EXPECT_EQ(notas.State(), db::DataSetState::Browse);
  EXPECT_EQ(grid->CellText(1, 1), "Mercado Lua");

  // Unlike a column's field name or caption in the tests above, this takes effect with no Reload:
  // the flags and the write must follow the new value at once.
  cliente->ReadOnly = false;
  EXPECT_TRUE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
  m->setData(m->index(1, 1), "Outro", Qt::EditRole);
  notas.Post();
  EXPECT_EQ(grid->CellText(1, 1), "Outro");
}

TEST_F(DbControlsTest, AFieldWithAnEditMaskIsTypedThroughItInItsCell) {
  db::MemTable dias(nullptr, "ZQyDias");
  dias.AddFieldDef("Dia", FieldType::Date);
  dias.AddFieldDef("Obs", FieldType::String, 20);
  dias.CreateDataSet();
  dias.Append();
  dias.FieldByName("Dia")->SetAsString("05/03/2025");
  dias.FieldByName("Obs")->SetAsString("livre");
  dias.Post();
  // The mask belongs to the field, not to the column, and is set before the grid is given this
  // dataset.
  dias.FieldByName("Dia")->EditMask = "!99/99/0000;1;_";
  db::DataSource fonte(nullptr, "DataSource2");
  fonte.SetDataSet(&dias);
  grid->SetDataSource(&fonte);
  grid->SetOptions({dgTitles, dgEditing});
  form->Show();
  QTableView* v = grid->View();
  // Types digits only: the key code is counted from Key_0, so '2' becomes Key_2. The character
  // itself travels as the event's text.
  auto digita = [](QLineEdit* e, const std::string& teclas) {
    for (char c : teclas) {
      QKeyEvent ev(QEvent::KeyPress, Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(e, &ev);
    }
  };
  const QModelIndex dia = v->model()->index(0, 0);
  v->setCurrentIndex(dia);
  v->edit(dia);
  auto* editor = v->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text().toStdString(), "05/03/2025");
  // Selecting everything lets the first key replace the old date. Only the eight digits are typed;
  // the slashes in 01/12/2024 come from the mask.
  editor->selectAll();
  digita(editor, "01122024");
  EXPECT_EQ(editor->text().toStdString(), "01/12/2024");
  // Hands the editor's text to the model directly, in place of the Enter or change of cell that
  // would normally confirm it.
  v->itemDelegate()->setModelData(editor, v->model(), dia);
  dias.Post();
  EXPECT_EQ(dias.FieldByName("Dia")->AsString(), "01/12/2024");
  // A field without a mask takes the keys as typed.
  v->closePersistentEditor(dia);
  const QModelIndex obs = v->model()->index(0, 1);
  v->setCurrentIndex(obs);
  v->edit(obs);
  QLineEdit* livre = nullptr;
  // The first editor can still be among the view's children after it is closed, because Qt deletes
  // closed editors later. The search therefore skips it and takes a visible one.
  for (QLineEdit* e : v->findChildren<QLineEdit*>())
    if (e != editor && e->isVisible()) livre = e;
  ASSERT_NE(livre, nullptr);
  livre->clear();
  digita(livre, "12");
  EXPECT_EQ(livre->text().toStdString(), "12");
}

TEST_F(DbControlsTest, TheGridsKeyPressSeesWhatIsTypedIntoItsCellEditor) {
  grid->SetOptions({dgTitles, dgEditing});
  // The key arrives by reference, so what the handler stores is what the editor receives: 'b'
  // becomes 'B', while the space lies outside a to z and passes unchanged.
  grid->OnKeyPress = [](TObject*, wchar_t& k) {
    if (k >= L'a' && k <= L'z') k = static_cast<wchar_t>(k - L'a' + L'A');
  };
  form->Show();
  QTableView* v = grid->View();
  const QModelIndex cliente = v->model()->index(1, 1);
  v->setCurrentIndex(cliente);
  v->edit(cliente);
  auto* editor = v->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->clear();
  for (char c : std::string("bar x")) {
    // The space is sent with the code of Key_A, which does no harm: a line edit inserts the
    // event's text, not its key code.
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_A + (c == ' ' ? 0 : c - 'a'), Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(editor, &ev);
  }
  EXPECT_EQ(editor->text().toStdString(), "BAR X");
  v->itemDelegate()->setModelData(editor, v->model(), cliente);
  notas.Post();
  notas.Locate("Numero", db::Value(102));
  EXPECT_EQ(notas.FieldByName("Cliente")->AsString(), "BAR X");
}

// A cell the user is typing in and has not confirmed (Enter, Tab, another
// cell): the first key puts its row into Edit and the post takes the text;
// a text its field refuses stops the post with the field's error.
TEST_F(DbControlsTest, APostTakesTheTextOfACellStillBeingTyped) {
  grid->SetOptions({dgTitles, dgEditing});
  form->Show();
  QTableView* v = grid->View();
  // Types without confirming. The first key goes to the view, which must open the editor in
  // response; the later ones go to that editor, looked up again by its cell. The result is null if
  // no line edit is open there at the end.
  auto digita = [&](int row, int col, const std::string& teclas) -> QLineEdit* {
    const QModelIndex cell = v->model()->index(row, col);
    v->setCurrentIndex(cell);
    for (size_t i = 0; i < teclas.size(); ++i) {
      const char c = teclas[i];
      QKeyEvent ev(QEvent::KeyPress, c >= '0' && c <= '9' ? Qt::Key_0 + (c - '0') : Qt::Key_A + (c - 'a'),
                   Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(i == 0 ? static_cast<QWidget*>(v) : v->indexWidget(cell), &ev);
    }
    return qobject_cast<QLineEdit*>(v->indexWidget(cell));
  };
  QLineEdit* editor = digita(1, 1, "bar");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text().toStdString(), "bar");
  // The row is already in Edit although the text is still only in the editor, and the cursor has
  // moved to the record being typed in.
  EXPECT_EQ(notas.State(), db::DataSetState::Edit);
  EXPECT_EQ(notas.FieldByName("Numero")->AsInteger(), 102);
  // Nothing has confirmed the cell, so the post itself has to fetch "bar" from the open editor
  // before it writes the record.
  notas.Post();
  EXPECT_EQ(notas.State(), db::DataSetState::Browse);
  EXPECT_EQ(notas.FieldByName("Cliente")->AsString(), "bar");
  EXPECT_EQ(grid->CellText(1, 1), "bar");
  // The text went over once: the editor is closed and nothing starts
  // another edit.
  EXPECT_EQ(v->indexWidget(v->model()->index(1, 1)), nullptr);
  testing::Drain();
  EXPECT_EQ(notas.State(), db::DataSetState::Browse);

  // Numero is an integer field, so "7x" cannot be converted. The post must throw and leave the
  // dataset in Edit, so the user's row is neither saved nor dropped.
  digita(2, 0, "7x");
  EXPECT_EQ(notas.State(), db::DataSetState::Edit);
  EXPECT_THROW(notas.Post(), ConversionError);
  EXPECT_EQ(notas.State(), db::DataSetState::Edit);
  // Cancelled, the row is as it was and stays current.
  notas.Cancel();
  EXPECT_EQ(notas.FieldByName("Numero")->AsInteger(), 103);
}

TEST_F(DbControlsTest, TheWheelMovesTheCurrentRow) {
  // One notch towards the user goes one record forward, from 1 to 2, and the opposite notch goes
  // back. The dataset's cursor moves, not just the scroll position.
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
  // The bound table needs a record for the lookup to write into. Its NumBanco is left unset, so
  // the 341 read at the end can only come from the choice.
  conta.Append();
  conta.Post();
  db::DataSource ds_conta(nullptr, "DsConta");
  ds_conta.SetDataSet(&conta);

  int list_scrolls = 0;
  // The counters are attached after the table is filled and positioned, so any scroll they see
  // comes from the lookup or the refresh.
  bancos.BeforeScroll = [&](db::Dataset*) { ++list_scrolls; };
  bancos.AfterScroll = [&](db::Dataset*) { ++list_scrolls; };
  auto* lookup = new TDBLookupComboBox(form.get(), "DBLookupComboBox1");
  lookup->SetListSource(&lista);
  lookup->SetKeyField("NumBanco");
  lookup->SetListField("Banco");
  EXPECT_EQ(lookup->Items().Count(), 3);
  EXPECT_EQ(lookup->Items()[2], "Itaú");
  bancos.Refresh();
  EXPECT_EQ(list_scrolls, 0);  // filling the list never walks the cursor
  EXPECT_EQ(bancos.RecNo(), 1);
  EXPECT_TRUE(lookup->KeyValue().IsNull());
  EXPECT_EQ(lookup->ItemIndex(), -1);
  // No bound field exists yet, so this only looks up the key and shows its text. A null key shows
  // no item, index -1.
  lookup->SetKeyValue(db::Value(237));
  EXPECT_EQ(lookup->Text(), "Bradesco");
  lookup->SetKeyValue(db::Value());
  EXPECT_EQ(lookup->ItemIndex(), -1);

  lookup->SetDataSource(&ds_conta);
  lookup->SetDataField("NumBanco");
  std::vector<std::string> log;
  lookup->OnClick = [&](TObject*) { log.push_back("click"); };
  lookup->OnCloseUp = [&](TObject*) { log.push_back("closeup"); };
  // One choice has three effects to check: the list table moves to the chosen bank, the bound
  // field takes its key 341, and the two events fire in this order. The bound record is left in
  // Edit; posting it is up to others.
  testing::Pick(lookup, "Itaú");
  EXPECT_EQ(log, (std::vector<std::string>{"click", "closeup"}));
  EXPECT_EQ(bancos.FieldByName("Banco")->AsString(), "Itaú");
  EXPECT_EQ(conta.State(), db::DataSetState::Edit);
  EXPECT_EQ(conta.FieldByName("NumBanco")->AsInteger(), 341);
  EXPECT_EQ(lookup->KeyValue().ToInt64(), 341);
}

TEST_F(DbControlsTest, RefreshingAndDrawingReadRowsWithoutMovingTheCursor) {
  db::MemTable itens(nullptr, "ZQyItens");
  itens.AddFieldDef("Item", FieldType::Integer);
  itens.AddFieldDef("Produto", FieldType::String, 20);
  itens.CreateDataSet();
  for (auto [n, p] : std::vector<std::pair<int, const char*>>{{1, "Arroz"}, {2, "Feijao"}, {3, "Farinha"}}) {
    itens.Append();
    itens.FieldByName("Item")->SetAsInteger(n);
    itens.FieldByName("Produto")->SetAsString(p);
    itens.Post();
  }
  // Starting in the middle makes a walk over the rows visible: a cursor moved to either end and
  // left there would no longer be on record 2. The scroll handlers attached next also catch a move
  // that is undone afterwards.
  itens.SetRecNo(2);
  db::DataSource ds_itens(nullptr, "DsItens");
  ds_itens.SetDataSet(&itens);
  std::vector<std::string> scrolls;
  itens.BeforeScroll = [&](db::Dataset*) { scrolls.push_back("before"); };
  itens.AfterScroll = [&](db::Dataset* d) { scrolls.push_back("after " + std::to_string(d->RecNo())); };
  grid->SetDataSource(&ds_itens);
  itens.Refresh();
  grid->Reload();
  itens.Edit();
  itens.FieldByName("Produto")->SetAsString("Feijao Preto");
  itens.Post();
  // The message after the check is evaluated only when the check fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(scrolls.empty()) << scrolls.front();
  EXPECT_EQ(itens.RecNo(), 2);
  ASSERT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->CellText(2, 1), "Farinha");
  EXPECT_EQ(grid->CellText(1, 1), "Feijao Preto");
  EXPECT_EQ(grid->View()->currentIndex().row(), 1);

  struct Drawn {
    int64_t item;
    std::string produto;
    int recno;
    bool operator==(const Drawn&) const = default;
  };
  std::vector<Drawn> drawn;
  grid->OnDrawColumnCell = [&](TObject*, const TRect&, int col, TColumn*, TGridDrawState) {
    // Stores the dataset's own record number beside the drawn values, so a cursor that followed
    // the drawing would show up as something other than 2. The field is asked for as "produto"
    // though it was defined as "Produto": the case of a name must not matter.
    if (col == 0) drawn.push_back({grid->DrawingValue("Item").ToInt64(), grid->DrawingText("produto"), itens.RecNo()});
  };
  testing::Drain();
  grid->View()->viewport()->grab();
  // A row may be painted more than once and in any order. Since unique removes only neighbouring
  // duplicates, the rows are sorted first; one entry per item is then left.
  std::sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) { return a.item < b.item; });
  drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
  EXPECT_EQ(drawn, (std::vector<Drawn>{{1, "Arroz", 2}, {2, "Feijao Preto", 2}, {3, "Farinha", 2}}));
  EXPECT_TRUE(scrolls.empty());

  // choosing a row is what moves the cursor, once
  testing::SelectRow(grid, 2);
  EXPECT_EQ(scrolls, (std::vector<std::string>{"before", "after 3"}));
}

TEST_F(DbControlsTest, ANewRowShowsAtItsPlaceWhileInserting) {
  // The cursor goes to record 2 and Insert opens the new row in front of it. The new row therefore
  // shows at index 1, and Mercado Lua moves from index 1 to index 2.
  notas.Next();
  notas.Insert();
  ASSERT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->View()->currentIndex().row(), 1);
  EXPECT_EQ(grid->CellText(1, 1), "");
  EXPECT_EQ(grid->CellText(2, 1), "Mercado Lua");
  notas.FieldByName("Cliente")->SetAsString("Casa Nova");
  EXPECT_EQ(grid->CellText(1, 1), "Casa Nova");
  // clicking another row posts the typed new row
  testing::SelectRow(grid, 4);
  EXPECT_EQ(notas.State(), db::DataSetState::Browse);
  EXPECT_EQ(notas.FieldByName("Numero")->AsInteger(), 104);
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->CellText(1, 1), "Casa Nova");

  // an untouched new row goes away; the row clicked is still the one reached
  notas.First();
  notas.Insert();
  ASSERT_EQ(grid->RowCount(), 6);
  testing::SelectRow(grid, 3);  // "Casa Nova" shown below the new row
  EXPECT_EQ(notas.State(), db::DataSetState::Browse);
  EXPECT_EQ(grid->RowCount(), 5);
  // Before the click the rows were the empty one, Padaria Sol, Casa Nova and Mercado Lua, so row 3
  // was Mercado Lua. With the empty row gone that record is at row 2: the click must keep to the
  // record, not to the number.
  EXPECT_EQ(notas.FieldByName("Cliente")->AsString(), "Mercado Lua");
}

TEST_F(DbControlsTest, SelectedRowsStayOnTheirRecordsWhenRowsMove) {
  grid->SetOptions({dgTitles, dgRowSelect, dgMultiSelect});
  testing::SelectRows(grid, {1, 3});  // 102 and 104
  notas.First();
  notas.Delete();  // 101 goes: every row moves up
  ASSERT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->SelectedRows().Count(), 2);
  std::vector<bool> shown;
  for (int r = 0; r < grid->RowCount(); ++r) shown.push_back(grid->SelectedRows().RowSelected(r));
  // 102, 103 and 104 now stand at rows 0, 1 and 2, so the marks have moved from rows 1 and 3 to
  // rows 0 and 2 along with their records. The refresh that follows must not disturb them.
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
  notas.Refresh();
  shown.clear();
  for (int r = 0; r < grid->RowCount(); ++r) shown.push_back(grid->SelectedRows().RowSelected(r));
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
  notas.Locate("Numero", db::Value(104));
  notas.Delete();
  // Deleting a selected record takes its bookmark out of the list, leaving 102 alone. Two rows
  // remain, so row 2 is past the end and must answer false, not keep the old mark.
  EXPECT_EQ(grid->SelectedRows().Count(), 1);
  EXPECT_FALSE(grid->SelectedRows().RowSelected(2));
}

}  // namespace
}  // namespace quinvo::ui
