#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/forms/module_registry.h"
#include "core/data/md.h"
#include "core/forms/theme.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/office/spreadsheet.h"
#include "registries/carriers/forms/cad_transportadoras_form.h"
#include "registries/carriers/forms/cad_transportadoras_importar_form.h"
#include "registries/carriers/forms/localizar_transportadoras_form.h"
#include "registries/carriers/forms/menu_cad_transportadoras_form.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

using ui::testing::Click;
using ui::testing::ScriptedDialogs;

struct CarrierHostTest : testing::RegistryTest<CarrierHostTest> {
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"CadTransportadora", "CadTransportadorasContatosExt"});
  }
  static std::vector<std::string> Tables() { return {"CadTransportadora", "CadTransportadorasContatosExt"}; }
  // The registry on the test database instead of the main connection.
  void SetUp() override {
    RegistryTest::SetUp();
    anterior_ = core::FabricaDoModulo("TCadTransportadorasForm1");
    core::RegistraModulo("TCadTransportadorasForm1",
                         [this](TComponent* o) { return new TCadTransportadorasForm1(o, &Conn()); });
    anterior_imp_ = core::FabricaDoModulo("TCadTransportadorasImportarForm1");
    core::RegistraModulo("TCadTransportadorasImportarForm1",
                         [this](TComponent* o) { return new TCadTransportadorasImportarForm1(o, &Conn()); });
  }
  void TearDown() override {
    core::RegistraModulo("TCadTransportadorasForm1", anterior_);
    core::RegistraModulo("TCadTransportadorasImportarForm1", anterior_imp_);
  }
  core::FabricaModulo anterior_, anterior_imp_;
};

TEST_F(CarrierHostTest, OpensOnTheRegistryAndEachButtonEmbedsItsForm) {
  ScriptedDialogs dialogs;
  ASSERT_TRUE(core::ModuloRegistrado("TMenuCadTransportadorasForm1"));
  auto* m = dynamic_cast<TMenuCadTransportadorasForm1*>(core::FabricaDoModulo("TMenuCadTransportadorasForm1")(nullptr));
  ASSERT_NE(m, nullptr);
  m->Show();
  auto* cad = dynamic_cast<TCadTransportadorasForm1*>(m->Embutido());
  ASSERT_NE(cad, nullptr);
  EXPECT_EQ(cad->Parent(), m->Panel2);
  EXPECT_TRUE(cad->Visible());
  // Embedded, the form's own "X" is hidden; it turns red under the pointer.
  EXPECT_FALSE(cad->PanelClose->Visible());
  cad->PanelClose->OnMouseEnter(cad->PanelClose);
  EXPECT_EQ(cad->PanelClose->Color(), core::AjustaCorTema(ui::RGB(255, 0, 0)));
  // The registry's bottom panel takes the menu's light colour.
  EXPECT_EQ(cad->PanelBotton->Color(), core::AjustaCorTema(ui::RGB(0xF9, 0xF9, 0xF9)));
  // Centred in the panel.
  EXPECT_GT(cad->Left(), 0);
  EXPECT_EQ(cad->Left(), m->Panel2->Width() / 2 - cad->Width() / 2);
  EXPECT_EQ(cad->Top(), m->Panel2->Height() / 2 - cad->Height() / 2);
  EXPECT_FALSE(m->SpeedButton1->Flat());
  EXPECT_TRUE(m->SpeedButton2->Flat());
  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(
      ui::testing::Grab(m, (Output().parent_path() / "screens" / "MenuCadTransportadorasForm1.png").string()));

  // The import takes the registry's place.
  Click(m->SpeedButton2);
  EXPECT_EQ(CadTransportadorasForm1, nullptr);
  auto* imp = dynamic_cast<TCadTransportadorasImportarForm1*>(m->Embutido());
  ASSERT_NE(imp, nullptr);
  EXPECT_EQ(imp->Parent(), m->Panel2);
  EXPECT_TRUE(m->SpeedButton1->Flat());

  // A sheet with a known carrier (in other letters) and a new one: only the
  // new one is added; a file that cannot be read is told as a failure.
  Exec("INSERT INTO CadTransportadora (Nome) VALUES ('ALFA')");
  office::SpreadsheetWriter w;
  w.Text(1, 1, "RazaoSocial");
  w.Text(2, 1, "alfa");
  w.Text(3, 1, "beta cargas");
  w.Text(3, 3, "12.345.678/0001-95");
  const auto entrada = Output() / "importa_pelo_menu.xlsx";
  w.Save(entrada);
  dialogs.OpenFile(entrada.string());
  Click(imp->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown("Fim da importação!"));
  EXPECT_EQ(Count("CadTransportadora"), 2);
  EXPECT_EQ(Value("SELECT Tipo FROM CadTransportadora WHERE Nome = 'BETA CARGAS'"), "J");
  EXPECT_EQ(imp->ProgressBar1->Position(), 0);
  dialogs.OpenFile((Output() / "nao_existe.xlsx").string());
  Click(imp->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown("Não foi possível fazer a importação!"));
  EXPECT_EQ(Count("CadTransportadora"), 2);
  std::filesystem::remove(entrada);
  Click(m->SpeedButton1);
  EXPECT_NE(dynamic_cast<TCadTransportadorasForm1*>(m->Embutido()), nullptr);
  ui::testing::CloseForm(m);
  EXPECT_EQ(m->Embutido(), nullptr);
  EXPECT_EQ(CadTransportadorasForm1, nullptr);
  delete m;
  EXPECT_EQ(MenuCadTransportadorasForm1, nullptr);
}

// The menu shows the registry inside itself before the menu is on screen: a
// stored carrier is shown and the name box takes the focus once it is.
TEST_F(CarrierHostTest, OpensOnTheFirstStoredCarrierWithTheFocusOnItsName) {
  Exec("INSERT INTO CadTransportadora (Nome) VALUES ('RAPIDO LTDA')");
  ScriptedDialogs dialogs;
  std::unique_ptr<ui::TForm> m(core::FabricaDoModulo("TMenuCadTransportadorasForm1")(nullptr));
  m->Show();
  auto* cad = dynamic_cast<TCadTransportadorasForm1*>(dynamic_cast<TMenuCadTransportadorasForm1&>(*m).Embutido());
  ASSERT_NE(cad, nullptr);
  EXPECT_EQ(cad->Edit1->Text(), "RAPIDO LTDA");
  ui::testing::Drain();
  EXPECT_TRUE(cad->Edit1->Focused());
  ui::testing::CloseForm(m.get());
  ui::testing::Drain();
}

// Inside the menu the registry answers F3 on its boxes, and closing the menu
// (or replacing the registry by the import) closes the registry first, which
// closes the lookup's result.
TEST_F(CarrierHostTest, TheEmbeddedRegistryTakesF3AndIsClosedWithTheMenu) {
  Exec("INSERT INTO CadTransportadora (Nome) VALUES ('RAPIDO LTDA')");
  ScriptedDialogs dialogs;
  std::unique_ptr<ui::TForm> m(core::FabricaDoModulo("TMenuCadTransportadorasForm1")(nullptr));
  auto& menu = dynamic_cast<TMenuCadTransportadorasForm1&>(*m);
  m->Show();
  ui::testing::Drain();
  auto* cad = dynamic_cast<TCadTransportadorasForm1*>(menu.Embutido());
  ASSERT_NE(cad, nullptr);
  ASSERT_TRUE(cad->Edit1->Focused());
  ui::testing::Key(m.get(), ui::VK_F3);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher o campo de CNPJ!"));

  const auto localiza = [&](TCadTransportadorasForm1* f) {
    dialogs.Modal<TLocalizarTransportadorasForm1>([](TLocalizarTransportadorasForm1& d) {
      ui::testing::Type(d.Edit1, "RAPIDO");
      Click(d.BitBtn2);
    });
    Click(f->SpeedButton5);
    ASSERT_TRUE(MD->ZQuery1->Active());
  };
  localiza(cad);
  Click(menu.SpeedButton2);  // the import takes the registry's place
  EXPECT_FALSE(MD->ZQuery1->Active());
  Click(menu.SpeedButton1);
  cad = dynamic_cast<TCadTransportadorasForm1*>(menu.Embutido());
  ASSERT_NE(cad, nullptr);
  localiza(cad);
  ui::testing::CloseForm(m.get());
  ui::testing::Drain();
  EXPECT_FALSE(MD->ZQuery1->Active());
  dialogs.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::registries
