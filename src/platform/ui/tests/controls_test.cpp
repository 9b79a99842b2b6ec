// Layout, pages, grids, trees, menus and the other controls.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QTreeWidget>
#include <QAction>
#include <QMenuBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <memory>

#include "platform/ui/qt_util.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/ui/vcl.h"

namespace quinvo::ui {
namespace {

using testing::ScriptedDialogs;

// Padding and aligned panels are taken off the 400 by 300 client area in turn: the top panel
// covers rows 1 to 25, the bottom one starts at 300 - 1 - 3 = 296, and the left one gets rows 26
// to 295, 270 in all. The client panel takes what remains, from 1 + 100 = 101 and 400 - 101 - 1 =
// 298 wide.
TEST(Layout, AlignedChildrenFillTheirParentInVclOrder) {
  TForm f(nullptr, "F");
  f.SetClientSize(400, 300);
  f.SetPadding(1);
  auto* top = new TPanel(&f, "PanelBlue");
  top->SetHeight(25);
  top->SetAlign(alTop);
  auto* bottom = new TPanel(&f, "PanelBotton");
  bottom->SetHeight(3);
  bottom->SetAlign(alBottom);
  auto* left = new TPanel(&f, "Panel2");
  left->SetWidth(100);
  left->SetAlign(alLeft);
  auto* client = new TPanel(&f, "Panel3");
  client->SetAlign(alClient);
  // Its parent is the top panel, so it aligns against that panel's width of 398, not the form's.
  auto* close = new TPanel(&f, "PanelClose", top);
  close->SetWidth(25);
  close->SetAlign(alRight);
  EXPECT_EQ(top->Left(), 1);
  EXPECT_EQ(top->Top(), 1);
  EXPECT_EQ(top->Width(), 398);
  EXPECT_EQ(bottom->Top(), 296);
  EXPECT_EQ(left->Top(), 26);
  EXPECT_EQ(left->Height(), 270);
  EXPECT_EQ(client->Left(), 101);
  EXPECT_EQ(client->Width(), 298);
  EXPECT_EQ(close->Left(), 398 - 25);
  // Neither the resize nor the hiding below is followed by a layout call: both must rearrange the
  // children themselves. The client panel takes the 100 added, and the left one moves up into the
  // hidden panel's rows.
  f.SetClientSize(500, 300);
  EXPECT_EQ(client->Width(), 398);
  top->SetVisible(false);
  EXPECT_EQ(left->Top(), 1);
}

// A form coloured black with a padding all round shows its colour as a
// frame only: the group box, labels and check boxes on it, which have no
// colour of their own, stand on the face colour, never on black.
TEST(Layout, AFramedFormsColourIsOnlyItsFrame) {
  TForm f(nullptr, "CadGruposForm1");
  f.SetBorderStyle(bsNone);
  f.SetClientSize(200, 120);
  f.SetColor(clBlack);
  f.SetPadding(1);
  auto* g = new TGroupBox(&f, "GroupBox1", &f);
  g->SetAlign(alClient);
  g->SetCaption("LANÇAR NOVO REGISTRO");
  auto* l = new TLabel(&f, "Label1", g);
  l->SetCaption("Código do Grupo");
  l->SetBounds(10, 30, 120, 16);
  Dispatch([&] { f.Show(); });
  testing::Drain();
  const QImage img = f.Handle()->grab().toImage();
  const QColor face = ToQColor(clBtnFace);
  // With one pixel of padding, the last column (199) and the last row (119) belong to the frame.
  EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(199, 60), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(100, 119), QColor(Qt::black));
  // Inside, the group box as the style draws it on the face colour.
  EXPECT_GT(img.pixelColor(150, 100).lightness(), 200);
  EXPECT_GT(img.pixelColor(3, 60).lightness(), 200);
  EXPECT_EQ(g->Handle()->palette().color(QPalette::Window), face);
  EXPECT_EQ(l->Handle()->palette().color(QPalette::Window), face);
  // Without the padding the colour is the form's background again.
  TForm h(nullptr, "Overlay");
  h.SetClientSize(50, 50);
  h.SetColor(clBlack);
  Dispatch([&] { h.Show(); });
  testing::Drain();
  EXPECT_EQ(h.Handle()->grab().toImage().pixelColor(25, 25), QColor(Qt::black));
}

// A button the user cannot press shows grey letters, whatever the colour of
// its font; enabled again, the font's colour.
TEST(Layout, ADisabledButtonLooksDisabled) {
  TForm form(nullptr, "F");
  auto* b = new TSpeedButton(&form, "SpeedButton4", &form);
  b->SetCaption("AVANÇAR");
  b->Font().SetColor(clBlack);
  // A palette holds the colours of all states at once, so the disabled colour can be read while
  // the button is still enabled.
  const QPalette p = b->Handle()->palette();
  EXPECT_EQ(p.color(QPalette::Active, QPalette::ButtonText), QColor(Qt::black));
  EXPECT_NE(p.color(QPalette::Disabled, QPalette::ButtonText), QColor(Qt::black));
  b->SetEnabled(false);
  form.Show();
  const QImage desligado = b->Handle()->grab().toImage();
  b->SetEnabled(true);
  const QImage ligado = b->Handle()->grab().toImage();
  EXPECT_NE(desligado, ligado);
}

// A margin puts the caption that many pixels from the button's left edge;
// without one the caption is centred.
TEST(Layout, ASpeedButtonsMarginPlacesItsCaptionFromTheEdge) {
  TForm form(nullptr, "F");
  form.SetBounds(0, 0, 300, 60);
  auto* b = new TSpeedButton(&form, "SpeedButton1", &form);
  b->SetBounds(0, 0, 242, 37);
  b->SetCaption("Posição dos Pedidos");
  b->SetFlat(true);
  b->Font().SetColor(clBlack);
  form.Show();
  // Returns the first column, from the left, holding a pixel darker than 100 on the 0 to 255 grey
  // scale, or -1 if there is none. The lower bounds below reject -1, so a caption that was not
  // drawn fails the test.
  auto primeira_coluna_escura = [&] {
    const QImage img = b->Handle()->grab().toImage();
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y)
        if (qGray(img.pixel(x, y)) < 100) return x;
    return -1;
  };
  const int centrado = primeira_coluna_escura();
  b->SetMargin(5);
  EXPECT_EQ(b->Margin(), 5);
  const int com_margem = primeira_coluna_escura();
  EXPECT_GE(com_margem, 5);
  // Three pixels of play past the margin leave room for the blank edge of the first letter and its
  // soft outline.
  EXPECT_LE(com_margem, 8);
  EXPECT_GT(centrado, 20);
}

// A framed bevel draws its frame; the spacer shape keeps the bevel in its
// place and draws nothing.
TEST(Layout, ASpacerBevelDrawsNothing) {
  TForm f(nullptr, "F");
  f.SetBorderStyle(bsNone);
  f.SetClientSize(100, 60);
  // On a white form any line the bevel draws shows up as a pixel of another colour.
  f.SetColor(clWhite);
  auto* b = new TBevel(&f, "Bevel1", &f);
  b->SetBounds(10, 10, 80, 40);
  Dispatch([&] { f.Show(); });
  testing::Drain();
  EXPECT_EQ(b->Shape(), TBevelShape::bsFrame);
  EXPECT_NE(f.Handle()->grab().toImage().pixelColor(10, 30), QColor(Qt::white));
  b->SetShape(TBevelShape::bsSpacer);
  testing::Drain();
  const QImage img = f.Handle()->grab().toImage();
  // The bevel covers columns 10 to 89 and rows 10 to 49, so these are the middles of its left,
  // top, right and bottom edges.
  for (const QPoint p : {QPoint(10, 30), QPoint(50, 10), QPoint(89, 30), QPoint(50, 49)})
    EXPECT_EQ(img.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
  EXPECT_TRUE(b->Visible());
  EXPECT_EQ(b->Width(), 80);
}

TEST(Pages, TabsShowHideAndChangeOnlyByTheUserFiresOnChange) {
  // Declared before the form and so destroyed after it: a dialog the form raises while going away
  // still reaches the script.
  ScriptedDialogs s;
  TForm f(nullptr, "F");
  auto* pc = new TPageControl(&f, "PageControl1");
  auto* t1 = new TTabSheet(&f, "TabSheet1", pc);
  auto* t2 = new TTabSheet(&f, "TabSheet2", pc);
  auto* edit = new TEdit(&f, "Edit1", t2);
  t1->SetCaption("Dados");
  t2->SetCaption("Fiscal");
  EXPECT_EQ(pc->PageCount(), 2);
  EXPECT_EQ(t2->PageIndex(), 1);
  EXPECT_EQ(edit->Parent(), t2);
  int changes = 0;
  pc->OnChange = [&](TObject*) { ++changes; };
  // A page set by the program changes silently; moving the Qt tab bar below takes the user's path
  // through OnChanging and OnChange.
  pc->SetActivePage(t2);
  EXPECT_EQ(pc->ActivePage(), t2);
  EXPECT_EQ(changes, 0);
  bool allow = false;
  pc->OnChanging = [&](TObject*, bool& a) { a = allow; };
  pc->Tabs()->setCurrentIndex(0);  // as a click on the tab
  // The refused change must bring the tab back to page 1. It also leaves the count alone, which
  // the total of 1 after the allowed change proves.
  EXPECT_EQ(pc->ActivePageIndex(), 1);
  allow = true;
  pc->Tabs()->setCurrentIndex(0);
  EXPECT_EQ(pc->ActivePageIndex(), 0);
  EXPECT_EQ(changes, 1);
  t2->SetTabVisible(false);
  EXPECT_FALSE(pc->Tabs()->isTabVisible(1));
  delete t2;
  EXPECT_EQ(pc->PageCount(), 1);
}

TEST(StringGrid, CellsGrowTheGridAndEditingFollowsTheColumnMask) {
  ScriptedDialogs s;
  TForm f(nullptr, "F");
  auto* g = new TStringGrid(&f, "StringGrid1A");
  g->SetColCount(4);
  g->SetRowCount(2);
  // Cells takes the column first, so this is column 3, row 5, and the two rows must grow to six.
  // Qt's table takes the row first: setCurrentCell(1, 2) below is Cells(2, 1).
  g->SetCells(3, 5, "200,00");
  EXPECT_EQ(g->RowCount(), 6);
  EXPECT_EQ(g->Cells(3, 5), "200,00");
  EXPECT_EQ(g->Cells(0, 0), "");
  g->SetOptions({goEditing});
  g->OnGetEditMask = [](TObject*, int col, int, std::string& mask) {
    if (col == 2) mask = "!99/99/0000;1;_";
  };
  g->OnKeyPress = [](TObject*, wchar_t& ch) {
    if (ch == L'x') ch = L'X';
  };
  std::vector<std::string> set;
  g->OnSetEditText = [&](TObject*, int c, int r, const std::string& v) {
    set.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + v);
  };
  f.Show();
  QTableWidget* t = g->Table();
  t->setCurrentCell(1, 2);  // editing starts on the current cell
  auto* editor = t->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text().toStdString(), "__/__/____");
  // Only digits are typed; the mask steps over the slashes and keeps them in the text.
  for (char c : std::string("01122024")) {
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(editor, &ev);
  }
  EXPECT_EQ(editor->text().toStdString(), "01/12/2024");
  // Writes the editor's text back through the delegate directly, so the commit does not depend on
  // a focus change.
  t->itemDelegate()->setModelData(editor, t->model(), t->model()->index(1, 2));
  EXPECT_EQ(g->Cells(2, 1), "01/12/2024");
  ASSERT_FALSE(set.empty());
  EXPECT_EQ(set.back(), "2,1=01/12/2024");
  // The grid's key handler sees the editor's keys and may change them.
  g->OnGetEditMask = nullptr;
  t->setCurrentCell(2, 1);
  auto editors = t->findChildren<QLineEdit*>();
  // The first editor may still be a child of the table, waiting to be deleted, so the new one is
  // found as the visible editor that is not the first.
  QLineEdit* plain = nullptr;
  for (QLineEdit* e : editors)
    if (e != editor && e->isVisible()) plain = e;
  ASSERT_NE(plain, nullptr);
  plain->setFocus();
  plain->clear();
  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(plain, &x);
  EXPECT_EQ(plain->text().toStdString(), "X");
  // Fixed cells are not editable.
  EXPECT_FALSE(t->item(0, 0)->flags() & Qt::ItemIsEditable);
}

TEST(TreeView, NodesByParentAndSelectionEvents) {
  ScriptedDialogs s;
  TForm f(nullptr, "F");
  auto* tv = new TTreeView(&f, "TreeView1");
  TTreeNode* root = tv->Items().Add(nullptr, "Grupos");
  TTreeNode* a = tv->Items().AddChild(root, "Bebidas");
  TTreeNode* b = tv->Items().AddChild(root, "Limpeza");
  TTreeNode* a1 = tv->Items().AddChild(a, "Sucos");
  tv->SetIndent(24);
  EXPECT_EQ(tv->Indent(), 24);
  EXPECT_EQ(tv->Tree()->indentation(), 24);
  EXPECT_EQ(root->Count(), 2);
  EXPECT_EQ(b->Index(), 1);
  // Levels count from 0 at the root: Grupos 0, Bebidas 1, Sucos 2.
  EXPECT_EQ(a1->Level(), 2);
  EXPECT_EQ(a1->Parent(), a);
  std::vector<std::string> log;
  tv->OnChange = [&](TObject*, TTreeNode* n) { log.push_back(n ? n->Text() : "-"); };
  // Selecting from the program fires no OnChange; making the Qt item current, as a user's click
  // does, fires it once.
  tv->SetSelected(b);
  EXPECT_EQ(tv->Selected(), b);
  EXPECT_TRUE(log.empty());
  tv->Tree()->setCurrentItem(a1->QtItem());
  EXPECT_EQ(log, (std::vector<std::string>{"Sucos"}));
  tv->Items().Clear();
  EXPECT_EQ(tv->Items().Count(), 0);
}

TEST(MainMenu, ItemsByPositionAndNameClickOnlyWhenEnabled) {
  ScriptedDialogs s;
  TForm f(nullptr, "MenuPrincipal");
  auto* menu = new TMainMenu(&f, "MainMenu1");
  auto* cad = new TMenuItem(&f, "Cadastros1", menu->Items(), "Cadastros");
  auto* cli = new TMenuItem(&f, "Clientes1", cad, "Clientes");
  // The separator takes a position of its own, which is why Produtos has index 2.
  new TMenuItem(&f, "N1", cad, "-");
  auto* prod = new TMenuItem(&f, "Produtos1", cad, "Produtos");
  auto* rel = new TMenuItem(&f, "Relatorios1", menu->Items(), "Relatórios");
  int opened = 0;
  prod->OnClick = [&](TObject*) { ++opened; };
  EXPECT_EQ(menu->Items()->Count(), 2);
  EXPECT_EQ(menu->Items()->Items(0)->Items(2), prod);
  EXPECT_EQ(prod->MenuIndex(), 2);
  EXPECT_TRUE(cad->Items(1)->IsLine());
  EXPECT_EQ(f.FindComponent("Clientes1"), cli);
  EXPECT_TRUE(testing::Click(prod));
  EXPECT_EQ(opened, 1);
  cad->SetEnabled(false);
  // The item itself is still enabled; the click is refused because its parent is not. The macro
  // expects that failure and checks that it names the item clicked.
  EXPECT_NONFATAL_FAILURE(testing::Click(prod), "Produtos");
  EXPECT_EQ(opened, 1);
  QMenuBar* bar = menu->BuildMenuBar(f.Handle());
  EXPECT_NE(bar, nullptr);
  (void)rel;
}

TEST(MainMenu, EachLevelGetsDistinctAltMnemonicsAndKeepsItsCaptions) {
  TForm f(nullptr, "MenuPrincipal");
  auto* menu = new TMainMenu(&f, "MainMenu1");
  std::vector<TMenuItem*> top;
  for (const char* c : {"Arquivo", "Cadastros", "Financeiro e Fiscal", "Relatórios", "Compras", "Consultas",
                        "Manutenção", "Sobre", "Ação & Ônus", "C&urva", "ccc"})
    top.push_back(new TMenuItem(&f, {}, menu->Items(), c));
  auto* sub = top[6];
  std::vector<TMenuItem*> items;
  for (const char* c : {"Backup", "Baixar Pacotes NFe", "Baixar Tabela IBPT", "-", "Forçar Atualização"})
    items.push_back(new TMenuItem(&f, {}, sub, c));
  QMenuBar* bar = menu->BuildMenuBar(f.Handle());
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> shown;
  for (TMenuItem* i : top) shown.push_back(i->ShownText());
  // Word starts first, then any letter; a caption with its own "&" keeps it
  // and its letter is not given again; "Ç" and "Ô" count as "c" and "o".
  EXPECT_EQ(shown, (std::vector<std::string>{"&Arquivo", "&Cadastros", "&Financeiro e Fiscal", "&Relatórios",
                                             "C&ompras", "Co&nsultas", "&Manutenção", "&Sobre", "Ação & Ônus",
                                             "C&urva", "ccc"}));
  shown.clear();
  for (TMenuItem* i : items) shown.push_back(i->ShownText());
  // A level starts with its letters free again: F serves here although Financeiro has it in the
  // bar. Baixar goes on to its second word because Backup took B.
  EXPECT_EQ(shown, (std::vector<std::string>{"&Backup", "Baixar &Pacotes NFe", "Baixar &Tabela IBPT", "-",
                                             "&Forçar Atualização"}));
  // The mnemonic goes into the action's text only, so code that reads Caption sees what it set.
  EXPECT_EQ(top[0]->Caption(), "Arquivo");
  EXPECT_EQ(top[0]->Action()->text().toStdString(), "&Arquivo");
  EXPECT_TRUE(items[3]->Action()->isSeparator());
  EXPECT_TRUE(items[3]->Action()->text().isEmpty());  // a plain line, no "-" drawn as a section title
  EXPECT_EQ(items[3]->Caption(), "-");
  ASSERT_EQ(bar->actions().size(), 11);
  EXPECT_EQ(bar->actions()[6]->text().toStdString(), "&Manutenção");
}

TEST(OtherControls, SpinDateRadioGroupProgressImageAndMemo) {
  ScriptedDialogs s;
  TForm f(nullptr, "F");
  std::vector<std::string> log;
  auto* spin = new TSpinEdit(&f, "SpinEdit1");
  spin->SetMinValue(1);
  spin->SetMaxValue(12);
  // Attached after the limits are set, so only the values below are logged. Unlike the page
  // control, the spin edit and radio group report changes made by the program; 40 is cut to the
  // maximum of 12, and choosing the same radio item twice reports once.
  spin->OnChange = [&](TObject*) { log.push_back("spin " + spin->Text()); };
  spin->SetValue(5);
  spin->SetValue(40);
  auto* date = new TDateTimePicker(&f, "DateTimePicker1");
  date->OnChange = [&](TObject*) { log.push_back("date " + date->Text()); };
  using namespace std::chrono;
  date->SetDate(year_month_day{year{2024}, month{2}, day{29}});
  auto* rg = new TRadioGroup(&f, "RadioGroup1");
  rg->Items().Add("Saída");
  rg->Items().Add("Entrada");
  rg->OnClick = [&](TObject*) { log.push_back("radio " + std::to_string(rg->ItemIndex())); };
  rg->SetItemIndex(1);
  rg->SetItemIndex(1);
  EXPECT_EQ(log, (std::vector<std::string>{"spin 5", "spin 12", "date 29/02/2024", "radio 1"}));
  auto* bar = new TProgressBar(&f, "ProgressBar1");
  bar->SetMax(3);
  bar->StepBy(1);
  bar->StepBy(5);
  EXPECT_EQ(bar->Position(), 3);
  auto* img = new TImage(&f, "Image1");
  EXPECT_THROW(img->LoadFromFile("/nonexistent/logo.png"), Exception);
  auto* memo = new TMemo(&f, "Memo1");
  memo->Lines().Add("linha 1");
  memo->Lines().Add("linha 2");
  EXPECT_EQ(memo->Lines().Count(), 2);
  EXPECT_EQ(memo->Lines()[1], "linha 2");
  EXPECT_EQ(memo->Text(), "linha 1\nlinha 2");
  memo->Lines().Clear();
  // An empty Qt text document still holds one block, but a cleared memo must count no lines.
  EXPECT_EQ(memo->Lines().Count(), 0);
  // A centred memo keeps its alignment through a change of wrapping and text.
  memo->SetAlignment(taCenter);
  memo->SetWordWrap(false);
  memo->Lines().SetText("a\nb");
  EXPECT_TRUE(memo->TextEdit()->document()->defaultTextOption().alignment() & Qt::AlignHCenter);
}

TEST(Focus, MovingToAModalFormIsNoExit) {
  ScriptedDialogs s;
  TForm main(nullptr, "Principal");
  auto* e = new TEdit(&main, "Edit1");
  int exits = 0;
  e->OnExit = [&](TObject*) { ++exits; };
  testing::FocusTo(e);
  // Queued before ShowModal, which runs the callback in place of an event loop. The callback must
  // leave a modal result, or the script fails the test.
  s.Modal("Dialogo", [&](TForm& d) {
    testing::FocusTo(d.Find<TEdit>("Edit1"));
    EXPECT_FALSE(e->Focused());
    d.SetModalResult(mrOk);
  });
  TForm dialog(nullptr, "Dialogo");
  new TEdit(&dialog, "Edit1");
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  // The focus moved between windows, so the edit was not left within its own form: it stays the
  // active control and has the focus again once the dialog ends.
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(main.ActiveControl(), e);
  EXPECT_TRUE(e->Focused());
}

TEST(Focus, AGroupBoxTakesTheFocusOnlyFromTheProgramAndKeepsIt) {
  TForm f(nullptr, "F");
  auto* e = new TEdit(&f, "Edit1");
  auto* g = new TGroupBox(&f, "GroupBox1", &f);
  auto* r = new TRadioButton(&f, "RadioButton1", g);
  ASSERT_TRUE(testing::FocusTo(g));
  EXPECT_TRUE(g->Focused());
  EXPECT_EQ(f.ActiveControl(), g);
  EXPECT_FALSE(r->Focused());
  // Checked on Qt's side as well: the focus is on the group box's own widget and was not passed on
  // to the radio button in it.
  EXPECT_EQ(QApplication::focusWidget(), g->Handle());
  // It gives the focus up as any control does.
  ASSERT_TRUE(testing::FocusTo(e));
  EXPECT_FALSE(g->Focused());
  EXPECT_EQ(f.ActiveControl(), e);
}

TEST(Components, ASecondControlWithTheSameNameIsRefused) {
  TForm f(nullptr, "F");
  new TEdit(&f, "Edit1");
  // Names are compared without regard to case, and the refused control must not stay behind on the
  // form.
  EXPECT_THROW(new TEdit(&f, "edit1"), EComponentError);
  EXPECT_EQ(f.ControlCount(), 1);
}

TEST(ApplicationObject, TitleTerminateAndProcessMessages) {
  Application->SetTitle("Quinvo Teste");
  EXPECT_EQ(Application->Title(), "Quinvo Teste");
  int queued = 0;
  TThread::Queue([&] { ++queued; });
  Application->ProcessMessages();
  EXPECT_EQ(queued, 1);
  // Application is shared with the other tests of the program, so the title is put back.
  Application->SetTitle("Quinvo");
}

}  // namespace
}  // namespace quinvo::ui

namespace quinvo::ui {
namespace {

// A switched-off button or box keeps the style's grey text whatever font
// colour it was given, so it never reads as one that answers; switched on,
// it shows its colour.
TEST(Look, ADisabledControlWithAFontColourIsDrawnGrey) {
  TForm f(nullptr, "F");
  auto* b = new TSpeedButton(&f, "SpeedButton1", &f);
  auto* c = new TCheckBox(&f, "CheckBox1", &f);
  // The grey must hold for both text roles, as a control may draw its caption with either, and the
  // colour set is checked in the active and the inactive state.
  for (TControl* x : {static_cast<TControl*>(b), static_cast<TControl*>(c)}) {
    x->Font().SetColor(clRed);
    const QPalette p = x->Handle()->palette();
    EXPECT_EQ(p.color(QPalette::Active, QPalette::ButtonText), ToQColor(clRed));
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::WindowText), ToQColor(clRed));
    EXPECT_NE(p.color(QPalette::Disabled, QPalette::ButtonText), ToQColor(clRed));
    EXPECT_NE(p.color(QPalette::Disabled, QPalette::WindowText), ToQColor(clRed));
  }
}

}  // namespace
}  // namespace quinvo::ui
