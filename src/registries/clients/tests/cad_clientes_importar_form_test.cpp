#include <gtest/gtest.h>

#include <fstream>

#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/clients/forms/cad_clientes_importar_form.h"
#include "registries/clients/tests/client_fixture.h"

namespace quinvo::registries {
namespace {

using testing::ClientesTest;

TEST_F(ClientesTest, ImportFormRunsTheChosenKindAndClearsTheChoice) {
  auto file = Saida() / "importar_form.csv";
  std::ofstream(file, std::ios::binary) << "RazaoSocial;Fantasia;CNPJ\r\nCLIENTE CSV;C;12345678909\r\n";
  ui::testing::ScriptedDialogs dialogs;
  auto* f = new TCadClientesImportarForm1(nullptr);
  f->Show();
  // The title bar's "-" beside the "X", which turns red under the pointer.
  EXPECT_NE(f->Find<ui::TPanel>("PanelMinimize"), nullptr);
  f->PanelClose->OnMouseEnter(f->PanelClose);
  EXPECT_EQ(f->PanelClose->Color(), core::AjustaCorTema(ui::RGB(255, 0, 0)));
  // The instructions name the columns in their order.
  EXPECT_NE(f->Memo1->Text().find("RazaoSocial     Fantasia     CNPJ/CPF     InscEstadual     CEP"), std::string::npos);
  EXPECT_NE(f->Memo1->Text().find("DDD2     Telefone2     Data Cadastro\n" + std::string(118, '_')),
            std::string::npos);
  ui::testing::Click(f->RadioButton2);
  // Cancelling the file dialog reads nothing and keeps the choice.
  dialogs.OpenFileCancel();
  ui::testing::Click(f->SpeedButton1);
  EXPECT_EQ(Conta("CadClientes"), 0);
  EXPECT_TRUE(f->RadioButton2->Checked());
  EXPECT_FALSE(dialogs.Shown("Fim da importação!"));
  dialogs.OpenFile(file.string());
  ui::testing::Click(f->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown("Fim da importação!"));
  EXPECT_EQ(Valor("SELECT Nome FROM CadClientes WHERE CPF_CNPJ = '123.456.789-09'"), "CLIENTE CSV");
  // The text file was read behind the wait window, closed at the end.
  EXPECT_FALSE(dialogs.Texts("wait").empty());
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  EXPECT_FALSE(f->RadioButton1->Checked());
  EXPECT_FALSE(f->RadioButton2->Checked());

  // No kind chosen: nothing is read.
  dialogs.ClearLog();
  dialogs.OpenFile(file.string());
  ui::testing::Click(f->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown("Fim da importação!"));
  EXPECT_EQ(Conta("CadClientes"), 1);

  // A failure ends the import with its own message; the kind chosen and
  // the bar stay as they were.
  dialogs.ClearLog();
  ui::testing::Click(f->RadioButton2);
  dialogs.OpenFile((Saida() / "nao_existe.csv").string());
  ui::testing::Click(f->SpeedButton1);
  EXPECT_FALSE(dialogs.Shown("Fim da importação!"));
  EXPECT_FALSE(dialogs.Log().empty());
  EXPECT_TRUE(f->RadioButton2->Checked());

  std::filesystem::create_directories(Saida().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(f, (Saida().parent_path() / "screens" / "CadClientesImportarForm1.png").string()));
  dialogs.ExpectAllUsed();
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

}  // namespace
}  // namespace quinvo::registries
