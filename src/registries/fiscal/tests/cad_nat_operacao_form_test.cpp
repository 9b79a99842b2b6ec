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
  EXPECT_TRUE(dialogs.Shown("É necessário preencher todos os campos!"));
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
  // Only four digits make a CFOP; the boxes keep what was typed.
  for (const char* cfop : {"XY9Z", "510", "51022", "5.1O2"}) {
    Type(f->Edit1, std::string(20, '\b') + cfop);
    Type(f->Edit2, std::string(40, '\b') + "OUTRA");
    Click(f->BitBtn1);
    EXPECT_EQ(dialogs.LastText(), "CFOP inválido! Informe os 4 dígitos do código, como 5102.") << cfop;
    EXPECT_EQ(f->Edit1->Text(), cfop);
  }
  EXPECT_EQ(Count("NatOperacao"), 1);
  Type(f->Edit1, std::string(20, '\b') + "5.405");
  Click(f->BitBtn1);
  EXPECT_EQ(Count("NatOperacao", "TipoOperacao = 'SDE' AND CodFiscalOP = '5.405'"), 1);

  // F2: the spreadsheet chosen is imported.
  office::SpreadsheetWriter w;
  w.Text(1, 1, "CFOP");
  w.Text(2, 1, "6102");
  w.Text(2, 2, "VENDA FORA DO ESTADO");
  w.Text(3, 1, "TOTAL");
  w.Text(3, 2, "LINHA QUE NAO E CFOP");
  auto file = Output() / "cfop_form.xlsx";
  w.Save(file);
  dialogs.OpenFile(file.string());
  Type(f->Edit1, std::string(20, '\b') + "1102");
  ui::testing::Key(f, ui::VK_F2);
  EXPECT_EQ(f->Edit1->Text(), "1102");  // the import leaves the boxes alone
  EXPECT_EQ(Count("NatOperacao"), 3);
  EXPECT_EQ(Count("NatOperacao", "CodFiscalOP = 'TOTAL'"), 0);
  EXPECT_EQ(f->DBGrid1->RowCount(), 3);

  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(f, (Output().parent_path() / "screens" / "CadNatOperacaoForm1.png").string()));

  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->BitBtn2);
  EXPECT_EQ(Count("NatOperacao"), 2);

  // A description changed in the grid and not left is stored when the form closes.
  ASSERT_TRUE(f->DBGrid1->CellEditable(0, 1));
  f->DBGrid1->SetCellText(0, 1, "DESCRICAO CORRIGIDA");
  dialogs.ExpectAllUsed();
  ui::testing::CloseForm(f);
  ui::testing::Drain();
  EXPECT_EQ(Count("NatOperacao", "NatOperacao = 'DESCRICAO CORRIGIDA'"), 1);
  EXPECT_EQ(Count("NatOperacao"), 2);
}

}  // namespace
}  // namespace quinvo::registries
