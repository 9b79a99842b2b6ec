#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/fiscal/forms/cad_decretos_form.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

using ui::testing::Click;
using ui::testing::ScriptedDialogs;

struct DecreeFormTest : testing::RegistryTest<DecreeFormTest> {
  static tabledata::BancoTeste* Create() { return new tabledata::BancoTeste({"CadDecretos", "CadTransportadora"}); }
  static std::vector<std::string> Tables() { return {"CadDecretos"}; }
};

TEST_F(DecreeFormTest, NewStoreNavigateUseAndDelete) {
  ScriptedDialogs dialogs;
  auto* f = new TCadDecretosForm1(nullptr, &Conn());
  f->Show();
  EXPECT_EQ(CadDecretosForm1, f);

  // "Novo" and an empty memo: the message, nothing created.
  Click(f->BitBtnNovo);
  Click(f->BitBtnGravar);
  EXPECT_TRUE(dialogs.Shown("É necessário digitar um decreto!"));
  EXPECT_EQ(Count("CadDecretos"), 0);

  f->Memo1->SetText("DECRETO 1");
  ui::testing::Tick(f->CheckBox1);
  Click(f->BitBtnGravar);
  Click(f->BitBtnNovo);
  f->Memo1->SetText("DECRETO 2");
  ui::testing::Tick(f->CheckBox1, false);
  Click(f->BitBtnGravar);
  EXPECT_EQ(Count("CadDecretos"), 2);
  EXPECT_EQ(Count("CadDecretos", "ExibirTodasNF = true"), 1);
  EXPECT_TRUE(f->NovoRegistro().empty());

  // "Gravar" without "Novo" overwrites the row on screen.
  f->Memo1->SetText("DECRETO 2 REVISTO");
  Click(f->BitBtnGravar);
  EXPECT_EQ(Count("CadDecretos"), 2);
  EXPECT_EQ(Count("CadDecretos", "Decreto = 'DECRETO 2 REVISTO'"), 1);

  // Back to the first, past it: the notice on the second step.
  Click(f->BitBtnAnterior);
  EXPECT_EQ(f->Memo1->Text(), "DECRETO 1");
  EXPECT_TRUE(f->CheckBox1->Checked());
  dialogs.ClearLog();
  Click(f->BitBtnAnterior);
  EXPECT_FALSE(dialogs.Shown("Início do Arquivo..."));
  Click(f->BitBtnAnterior);
  EXPECT_TRUE(dialogs.Shown("Início do Arquivo..."));
  // A store puts the table back on its row: the next step back moves
  // silently, and only the one after tells.
  Click(f->BitBtnGravar);
  dialogs.ClearLog();
  Click(f->BitBtnAnterior);
  EXPECT_FALSE(dialogs.Shown("Início do Arquivo..."));

  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(f, (Output().parent_path() / "screens" / "CadDecretosForm1.png").string()));

  // "Excluir": the row goes, the memo shows the next one.
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->BitBtnExcluir);
  EXPECT_EQ(Count("CadDecretos"), 1);
  EXPECT_EQ(f->Memo1->Text(), "DECRETO 2 REVISTO");
  // So does a deletion.
  dialogs.ClearLog();
  Click(f->BitBtnAnterior);
  EXPECT_FALSE(dialogs.Shown("Início do Arquivo..."));
  Click(f->BitBtnAnterior);
  EXPECT_TRUE(dialogs.Shown("Início do Arquivo..."));

  // "Utilizar" with no NF-e details page open (the sales entry's tests
  // check it with the page): the form only closes.
  f->Show();
  Click(f->BitBtnUtilizar);
  EXPECT_FALSE(f->Visible());
  ui::testing::Drain();
  dialogs.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::registries
