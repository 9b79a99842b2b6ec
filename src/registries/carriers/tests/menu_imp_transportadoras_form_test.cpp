/*
 * Drives the carrier print menu over three stored carriers and checks which ones it chooses, in
 * what order, and what reaches the printed report. The order box sets the global CampoOrdem, and
 * Escolhidos joins that column with the checked option into a list of codes. Printing opens a
 * modal preview, which a scripted handler saves as a PDF and closes. CampoOrdem and the query
 * MD->ZQuery1 both outlive the form, so the fixture clears the first and closing the menu must
 * clear the second.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/data/md.h"
#include "core/system/globals.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/carriers/forms/localizar_transportadoras_form.h"
#include "registries/carriers/forms/menu_imp_transportadoras_form.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::ScriptedDialogs;

struct CarrierPrintTest : testing::RegistryTest<CarrierPrintTest> {
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"CadTransportadora", "CadTransportadorasContatosExt"});
  }
  static std::vector<std::string> Tables() { return {"CadTransportadora", "CadTransportadorasContatosExt"}; }
  // The codes, names and states sort differently: by state AM, RJ, SP gives 3, 2, 1, and by name
  // ALFA, BETA, ZETA LTDA gives 2, 3, 1. A list in the wrong order therefore cannot pass by
  // chance.
  void SetUp() override {
    RegistryTest::SetUp();
    Exec("INSERT INTO CadTransportadora (CodTransportadora, Nome, Tipo, Estado, CNPJ) VALUES "
         "(1, 'ZETA LTDA', 'J', 'SP', '11.222.333/0001-81')");
    Exec("INSERT INTO CadTransportadora (CodTransportadora, Nome, Tipo, Estado, CPF) VALUES "
         "(2, 'ALFA', 'F', 'RJ', '123.456.789-09')");
    Exec("INSERT INTO CadTransportadora (CodTransportadora, Nome, Estado) VALUES (3, 'BETA', 'AM')");
    Exec("INSERT INTO CadTransportadorasContatosExt (CodTransportadora, Contato, Email) VALUES "
         "(2, 'JOAO', 'joao@alfa.com')");
  }
  // CampoOrdem is global, so an order picked in one test would otherwise still be set in the next.
  void TearDown() override { CampoOrdem.clear(); }
};

TEST_F(CarrierPrintTest, ChoosesCarriersInTheOrderOfItsOwnList) {
  ScriptedDialogs dialogs;
  auto* m = new TCadTransportadorasMenuImpForm1(nullptr, Conn(), 3);
  m->Show();
  // The focus on the option group, nothing chosen yet.
  EXPECT_TRUE(m->GroupBox1->Focused() || m->RadioButton1->Focused());
  EXPECT_FALSE(m->RadioButton1->Checked());
  // An order with no option previews a report without carriers and starts
  // the menu over.
  Pick(m->ComboBox1, "CEP");
  std::string vazio = (Output() / "RelatTransportadorasVazio.pdf").string();
  bool previsto = false;
  // The handler is scripted before the click because the preview is modal: it runs inside the
  // click, which comes back once the handler has set a modal result.
  dialogs.Modal<report::TPreviewForm>([&](report::TPreviewForm& p) {
    previsto = true;
    report::WritePdfFile(p.Doc(), vazio);
    p.SetModalResult(ui::mrCancel);
  });
  Click(m->SpeedButton1);
  // Without a preview there is no new PDF, and the text read below would prove nothing.
  ASSERT_TRUE(previsto);
  {
    const std::string t = report::testing::PdfText(vazio);
    for (const char* nome : {"ZETA LTDA", "ALFA", "BETA"}) EXPECT_EQ(t.find(nome), std::string::npos) << nome;
  }
  EXPECT_TRUE(m->ComboBox1->Text().empty());
  Click(m->RadioButton1);
  // The opposite gap, an option without an order, is met with a message and opens no preview.
  Click(m->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher a ordem do filtro!"));
  Pick(m->ComboBox1, "UF");
  EXPECT_EQ(CampoOrdem, "Estado");
  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(
      ui::testing::Grab(m, (Output().parent_path() / "screens" / "CadTransportadorasMenuImpForm1.png").string()));
  // The UF label stands for the column Estado, so the order is AM, RJ, SP.
  EXPECT_EQ(m->Escolhidos(), (std::vector<int>{3, 2, 1}));
  // RadioButton4 keeps the carrier whose Tipo is J, and RadioButton3 the one with F.
  Click(m->RadioButton4);
  EXPECT_EQ(m->Escolhidos(), (std::vector<int>{1}));  // no Tipo: only in "all"
  Click(m->RadioButton3);
  EXPECT_EQ(m->Escolhidos(), (std::vector<int>{2}));
  Click(m->RadioButton2);
  // Carrier 3 is the code the form was constructed with.
  EXPECT_EQ(m->Escolhidos(), (std::vector<int>{3}));
  CampoOrdem = "Cep_NF";  // the client menu's column: the database refuses it
  EXPECT_ANY_THROW(m->Escolhidos());
  CampoOrdem = "Nome";  // one the carrier table has orders the report
  EXPECT_EQ(m->Escolhidos(), (std::vector<int>{3}));

  // Picking an order again replaces the column set by hand above.
  Pick(m->ComboBox1, "RAZÃO SOCIAL");
  Click(m->RadioButton1);
  std::string pdf = (Output() / "RelatTransportadoras.pdf").string();
  dialogs.Modal<report::TPreviewForm>([&](report::TPreviewForm& p) {
    report::WritePdfFile(p.Doc(), pdf);
    p.SetModalResult(ui::mrCancel);
  });
  Click(m->SpeedButton1);
  std::string texto = report::testing::PdfText(pdf);
  // One band per record: no title or page-number band.
  EXPECT_EQ(texto.find("fl. 1"), std::string::npos);
  EXPECT_NE(texto.find("joao@alfa.com"), std::string::npos);
  EXPECT_LT(texto.find("ALFA"), texto.find("BETA"));
  EXPECT_LT(texto.find("BETA"), texto.find("ZETA LTDA"));
  // The menu is reset after printing.
  EXPECT_FALSE(m->RadioButton1->Checked());
  EXPECT_TRUE(m->ComboBox1->Text().empty());
  dialogs.ExpectAllUsed();
  ui::testing::CloseForm(m);
  ui::testing::Drain();
}

// The carrier picked in the lookup stays in the scratch query until the print
// menu closes.
TEST_F(CarrierPrintTest, ClosingTheMenuClosesAndEmptiesTheScratchQuery) {
  ScriptedDialogs dialogs;
  auto* l = new TLocalizarTransportadorasForm1(nullptr);
  l->Show();
  ui::testing::Type(l->Edit1, "ALFA");
  ASSERT_TRUE(MD->ZQuery1->Active());
  Click(l->BitBtn2);
  ui::testing::Drain();
  auto* m = new TCadTransportadorasMenuImpForm1(nullptr, Conn(), 1);
  m->Show();
  ui::testing::CloseForm(m);
  ui::testing::Drain();
  EXPECT_FALSE(MD->ZQuery1->Active());
  // The SQL text goes as well, so the old lookup cannot come back by opening the query again.
  EXPECT_EQ(MD->ZQuery1->SQL.Count(), 0);
}

}  // namespace
}  // namespace quinvo::registries
