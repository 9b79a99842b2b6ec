/*
 * Drives the form for operation natures through its controls and checks each result in the
 * NatOperacao table. A single test covers refused and accepted stores, a spreadsheet import, a
 * deletion and an edit made in the grid. Scripted dialogs stand in for the user's answers and
 * record the messages shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include "platform/office/spreadsheet.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/fiscal/forms/cad_nat_operacao_form.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

using ui::testing::Click;
using ui::testing::ScriptedDialogs;
using ui::testing::Type;

struct NatureFormTest : testing::RegistryTest<NatureFormTest> {
  static tabledata::BancoTeste* Create() { return new tabledata::BancoTeste({"NatOperacao"}); }
  static std::vector<std::string> Tables() { return {"NatOperacao"}; }
};

// The steps build on one another, so their order matters: the row count goes 1, 4, 6 and then 5.
TEST_F(NatureFormTest, StoreAsTypedImportEveryRowAndDelete) {
  ScriptedDialogs dialogs;
  auto* f = new TCadNatOperacaoForm1(nullptr);
  f->Show();
  Type(f->Edit1, "5102");
  Click(f->BitBtn1);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher todos os campos!"));
  EXPECT_EQ(f->Edit1->Text(), "5102");  // the boxes keep their text
  Type(f->Edit2, "venda de mercadoria");
  Click(f->BitBtn1);
  // The query joins three columns into one string, so a NULL in any of them would make the whole
  // result NULL and fail the comparison.
  EXPECT_EQ(Value("SELECT TRIM(CodFiscalOP) || '|' || TRIM(NatOperacao) || '|' || TipoOperacao FROM NatOperacao"), "5102|VENDA DE MERCADORIA|SDE");
  EXPECT_EQ(f->Edit1->Text(), "");  // the show behaviour ran again
  Type(f->Edit1, "5102");
  Type(f->Edit2, "VENDA DE MERCADORIA");
  Click(f->BitBtn1);
  EXPECT_TRUE(dialogs.Shown("Já existe uma natureza da operação com este código cadastrada para o estado informado!"));
  EXPECT_EQ(Count("NatOperacao"), 1);
  // The CFOP is stored as typed; its first character alone gives the kind.
  struct Digitado {
    const char* cfop;
    const char* tipo;
  } digitados[] = {{"9999", ""}, {"5.405", "SDE"}, {"510", "SDE"}};
  // "9999" starts with 9 and gets no kind; "5.405" and "510" start with 5 and get SDE despite the
  // dot and the missing digit.
  for (const auto& d : digitados) {
    // The leading backspaces clear text left by the refused duplicate: 20 is more than the 4
    // characters of "5102", and 40 more than the 19 of "VENDA DE MERCADORIA".
    Type(f->Edit1, std::string(20, '\b') + d.cfop);
    Type(f->Edit2, std::string(40, '\b') + "OUTRA");
    Click(f->BitBtn1);
    EXPECT_EQ(Value(std::string("SELECT TipoOperacao FROM NatOperacao WHERE CodFiscalOP = '") + d.cfop + "'"), d.tipo)
        << d.cfop;
  }
  EXPECT_EQ(Count("NatOperacao"), 4);

  // F2: the spreadsheet chosen is imported.
  office::SpreadsheetWriter w;
  // The heading row is not stored: 4 existing rows plus sheet rows 2 and 3 make the 6 expected
  // below.
  w.Text(1, 1, "CFOP");
  w.Text(2, 1, "6102");
  w.Text(2, 2, "VENDA FORA DO ESTADO");
  w.Text(3, 1, "TOTAL");
  w.Text(3, 2, "LINHA QUE NAO E CFOP");
  auto file = Output() / "cfop_form.xlsx";
  w.Save(file);
  // Queued before F2, since the file dialog opens while that key is handled.
  dialogs.OpenFile(file.string());
  Type(f->Edit1, std::string(20, '\b') + "1102");
  ui::testing::Key(f, ui::VK_F2);
  EXPECT_EQ(f->Edit1->Text(), "1102");  // the import leaves the boxes alone
  // Every row is imported, one that holds no CFOP code included.
  EXPECT_EQ(Count("NatOperacao"), 6);
  EXPECT_EQ(Count("NatOperacao", "CodFiscalOP = 'TOTAL' AND TipoOperacao IS NULL"), 1);
  EXPECT_EQ(f->DBGrid1->RowCount(), 6);

  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(f, (Output().parent_path() / "screens" / "CadNatOperacaoForm1.png").string()));

  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->BitBtn2);
  EXPECT_EQ(Count("NatOperacao"), 5);

  // A description typed in the grid in lower case goes in capitals, and is
  // stored when the form closes without the row being left.
  ASSERT_TRUE(f->DBGrid1->CellEditable(0, 1));
  QTableView* v = f->DBGrid1->View();
  const QModelIndex celula = v->model()->index(0, 1);
  v->setCurrentIndex(celula);
  v->edit(celula);
  // The line edit exists only once edit() has opened the cell, so it is looked up afterwards.
  auto* editor = v->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->clear();
  for (char ch : std::string("descricao corrigida")) {
    // The key code is an offset from Key_A, so 'd' gives Key_A + 3, while the event's text stays
    // lower case. The capitals checked below therefore come from the editor.
    QKeyEvent ev(QEvent::KeyPress, ch == ' ' ? Qt::Key_Space : Qt::Key_A + (ch - 'a'), Qt::NoModifier,
                 QString(QChar(ch)));
    QApplication::sendEvent(editor, &ev);
  }
  EXPECT_EQ(editor->text().toStdString(), "DESCRICAO CORRIGIDA");
  // Passes the text to the model without Enter or a change of row, leaving the store itself to the
  // form's closing.
  v->itemDelegate()->setModelData(editor, v->model(), celula);
  dialogs.ExpectAllUsed();
  ui::testing::CloseForm(f);
  ui::testing::Drain();
  EXPECT_EQ(Count("NatOperacao", "NatOperacao = 'DESCRICAO CORRIGIDA'"), 1);
  // Still 5, so the edit changed an existing row and added none.
  EXPECT_EQ(Count("NatOperacao"), 5);
}

}  // namespace
}  // namespace quinvo::registries
