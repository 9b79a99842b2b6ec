#include <gtest/gtest.h>

#include <filesystem>

#include "core/forms/module_registry.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/carriers/forms/cad_transportadoras_form.h"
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
  }
  void TearDown() override { core::RegistraModulo("TCadTransportadorasForm1", anterior_); }
  core::FabricaModulo anterior_;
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
  EXPECT_FALSE(m->SpeedButton1->Flat());
  EXPECT_TRUE(m->SpeedButton2->Flat());
  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(
      ui::testing::Grab(m, (Output().parent_path() / "screens" / "MenuCadTransportadorasForm1.png").string()));

  // The import of this version is not built: its own caption, the registry freed.
  Click(m->SpeedButton2);
  EXPECT_EQ(CadTransportadorasForm1, nullptr);
  ASSERT_NE(m->Embutido(), nullptr);
  EXPECT_EQ(m->Embutido()->Caption(), "Imp. Dados Externos");
  EXPECT_TRUE(m->SpeedButton1->Flat());
  Click(m->SpeedButton1);
  EXPECT_NE(dynamic_cast<TCadTransportadorasForm1*>(m->Embutido()), nullptr);
  ui::testing::CloseForm(m);
  EXPECT_EQ(m->Embutido(), nullptr);
  EXPECT_EQ(CadTransportadorasForm1, nullptr);
  delete m;
  EXPECT_EQ(MenuCadTransportadorasForm1, nullptr);
}

}  // namespace
}  // namespace quinvo::registries
