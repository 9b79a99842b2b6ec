#include <gtest/gtest.h>

#include <QTableView>
#include <QApplication>
#include <QMouseEvent>

#include <string>
#include <vector>

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "platform/ui/db/testing/db_helpers.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/clients/forms/localizar_clientes_form.h"
#include "registries/clients/tests/client_fixture.h"

namespace quinvo::registries {
namespace {

using testing::ClientesTest;
using ui::testing::Click;
using ui::testing::Type;

TEST_F(ClientesTest, LookupDialogLeavesTheChosenClientInTheScratchQuery) {
  Executa("INSERT INTO CadClientes (CodCliente, Nome, Fantasia, CPF_CNPJ) VALUES (1, 'SILVA E FILHOS', 'SF', '12.345.678/0001-95')");
  Executa("INSERT INTO CadClientes (CodCliente, Nome, Fantasia) VALUES (2, 'MERCADO X', 'BRASIL')");
  Executa("INSERT INTO CadClientes (CodCliente, Nome, Fantasia) VALUES (123, 'OUTRO', 'O')");
  ui::testing::ScriptedDialogs dialogs;
  LocalizacaoConfirmada = 0;
  auto* f = new TLocalizarClientesForm1(nullptr);
  f->Show();
  // The "X" turns red under the pointer.
  f->PanelClose->OnMouseEnter(f->PanelClose);
  EXPECT_EQ(f->PanelClose->Color(), core::AjustaCorTema(ui::RGB(255, 0, 0)));
  db::Query& q = *MD->ZQuery1;
  Type(f->Edit1, "SIL");
  EXPECT_EQ(f->DBGrid1->RowCount(), 2);
  Type(f->Edit1, "\b\b\b123");
  ASSERT_TRUE(q.Active());
  EXPECT_EQ(q.FieldByName("Nome")->AsString(), "OUTRO");
  // Key by key: "1" finds code 1, then "1-" and "1-2" run no search and the
  // grid keeps that result.
  Type(f->Edit1, "\b\b\b1-2");
  EXPECT_EQ(f->Edit1->Text(), "1-2");
  ASSERT_EQ(f->DBGrid1->RowCount(), 1);
  EXPECT_EQ(q.FieldByName("Nome")->AsString(), "SILVA E FILHOS");

  // The grid shows the result's columns in the order of the search, under
  // their field names.
  EXPECT_EQ(ui::testing::Titles(f->DBGrid1), (std::vector<std::string>{"CODCLIENTE", "CPF_CNPJ", "NOME", "FANTASIA",
                                                                       "UF_NF", "CIDADE_NF", "BAIRRO_NF"}));
  EXPECT_EQ(f->DBGrid1->CellText(0, 0), "1");
  EXPECT_EQ(f->DBGrid1->CellText(0, 2), "SILVA E FILHOS");
  EXPECT_EQ(f->DBGrid1->CellText(0, 3), "SF");

  Type(f->MaskEdit1, "12345678000195");
  EXPECT_EQ(f->Edit1->Text(), "");
  ASSERT_EQ(f->DBGrid1->RowCount(), 1);
  EXPECT_EQ(q.FieldByName("CodCliente")->AsInteger(), 1);

  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(f, (Output().parent_path() / "screens" / "LocalizarClientesForm1.png").string()));
  // The OK button and the grid show whole on a 1366x768 screen.
  EXPECT_TRUE(ui::testing::WholeOnScreen(f->BitBtn2));
  EXPECT_TRUE(ui::testing::WholeOnScreen(f->DBGrid1));
  Click(f->BitBtn2);
  EXPECT_EQ(LocalizacaoConfirmada, 1);
  ui::testing::Drain();
  q.Close();
}

// The name search compares as the database does: a name typed without its
// accents does not find the accented one. Only "OK" confirms: a
// double-click on a found row chooses nothing.
TEST_F(ClientesTest, LookupComparesNamesAsStoredAndOnlyOkConfirms) {
  Executa("INSERT INTO CadClientes (CodCliente, Nome, Fantasia) VALUES (1, 'JOÃO DA CONCEIÇÃO', 'PADARIA')");
  Executa("INSERT INTO CadClientes (CodCliente, Nome, Fantasia) VALUES (2, 'MARIA JOAO', 'OTICA AVENIDA')");
  Executa("INSERT INTO CadClientes (CodCliente, Nome, Fantasia) VALUES (3, 'PEDRO', 'JOANINHA')");
  ui::testing::ScriptedDialogs dialogs;
  LocalizacaoConfirmada = 0;
  auto* f = new TLocalizarClientesForm1(nullptr);
  f->Show();
  db::Query& q = *MD->ZQuery1;
  const struct {
    const char* texto;
    int linhas;
  } casos[] = {{"JOAO", 1}, {"JOÃO", 1}, {"CONCEICAO", 0}, {"CONCEIÇÃO", 1}, {"OTICA", 1}, {"JOAN", 1}, {"XAVIER", 0}};
  for (const auto& c : casos) {
    Type(f->Edit1, std::string(30, '\b') + c.texto);
    EXPECT_EQ(f->DBGrid1->RowCount(), c.linhas) << c.texto;
  }
  Type(f->Edit1, std::string(30, '\b') + "JO");
  ASSERT_EQ(f->DBGrid1->RowCount(), 3);
  ASSERT_TRUE(ui::testing::SelectRow(f->DBGrid1, 1));
  QWidget* vp = f->DBGrid1->View()->viewport();
  QPoint p = f->DBGrid1->View()->visualRect(f->DBGrid1->View()->model()->index(1, 1)).center();
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &dbl);
  EXPECT_EQ(LocalizacaoConfirmada, 0);
  EXPECT_TRUE(f->Visible());
  Click(f->BitBtn2);
  EXPECT_EQ(LocalizacaoConfirmada, 1);
  EXPECT_FALSE(f->Visible());

  // Escape closes the search as "X" does: nothing confirmed.
  LocalizacaoConfirmada = 0;
  f->Show();
  Type(f->Edit1, "JOAO");
  ui::testing::Key(f, ui::VK_ESCAPE);
  EXPECT_FALSE(f->Visible());
  EXPECT_EQ(LocalizacaoConfirmada, 0);
  ui::testing::Drain();
  q.Close();
  delete f;
}

}  // namespace
}  // namespace quinvo::registries
