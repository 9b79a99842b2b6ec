#include <gtest/gtest.h>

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

TEST_F(NatureFormTest, StoreRefuseImportAndDelete) {
  ScriptedDialogs dialogs;
  auto* f = new TCadNatOperacaoForm1(nullptr);
  f->Show();
  Type(f->Edit1, "5102");
  Click(f->BitBtn1);
  EXPECT_TRUE(dialogs.Shown(
      "É necessário preencher todos os campos!\r\rFalta preencher: Descrição da Natureza da Operação."));
  EXPECT_EQ(f->Edit1->Text(), "5102");  // the boxes keep their text
  Type(f->Edit2, "venda de mercadoria");
  Click(f->BitBtn1);
  EXPECT_EQ(Value("SELECT TRIM(CodFiscalOP) || '|' || TRIM(NatOperacao) || '|' || TipoOperacao FROM NatOperacao"), "5102|VENDA DE MERCADORIA|SDE");
  EXPECT_EQ(f->Edit1->Text(), "");  // the show behaviour ran again
  Type(f->Edit1, "5102");
  Type(f->Edit2, "VENDA DE MERCADORIA");
  Click(f->BitBtn1);
  EXPECT_TRUE(dialogs.Shown("Já existe uma natureza da operação com este código cadastrada para o estado informado!"));
  EXPECT_EQ(Count("NatOperacao"), 1);

  // F2: the spreadsheet chosen is imported.
  office::SpreadsheetWriter w;
  w.Text(1, 1, "CFOP");
  w.Text(2, 1, "6102");
  w.Text(2, 2, "VENDA FORA DO ESTADO");
  auto file = Output() / "cfop_form.xlsx";
  w.Save(file);
  dialogs.OpenFile(file.string());
  ui::testing::Key(f, ui::VK_F2);
  EXPECT_EQ(Count("NatOperacao"), 2);
  EXPECT_EQ(f->DBGrid1->RowCount(), 2);

  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(f, (Output().parent_path() / "screens" / "CadNatOperacaoForm1.png").string()));

  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->BitBtn2);
  EXPECT_EQ(Count("NatOperacao"), 1);
  dialogs.ExpectAllUsed();
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

}  // namespace
}  // namespace quinvo::registries
