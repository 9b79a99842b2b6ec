// The company registry's automatic PIS/COFINS CST, chosen in the sales' CST
// dialog as the program hands it to the registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/companies/data/company_store.h"
#include "registries/companies/forms/cad_empresas_form.h"
#include "registries/testing/registry_test.h"
#include "sales/items/forms/tax_code_dialogs.h"

namespace quinvo::sales {
namespace {

using ui::testing::Click;
using ui::testing::Pick;

// Runs the company form against a test database and a temporary root folder, with the sales' CST
// dialog scripted in advance. A company is stored with CST 49, the dialog is opened twice from the
// form, first to empty the choice and then to make a new one, and the saved column is read back
// with SQL. The form's own value is checked after each step, so a wrong result shows whether the
// dialog or the saving caused it.
struct CompanyCstTest : registries::testing::RegistryTest<CompanyCstTest> {
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"CadEmpresas", "NumeroNF", "CadEmpresasLogo", "CadEmpresasNFSeNacional",
                                      "CadEmpresasRegimeIBSCBSSN", "CadEmpresasCNAESecundario", "CadEmpresasEndExt",
                                      "CadEmpresasCredSNCFOP"});
  }
  static std::vector<std::string> Tables() { return {"CadEmpresas", "NumeroNF"}; }
  void SetUp() override {
    RegistryTest::SetUp();
    // The root is shared by the whole program, so TearDown has to reset it or later tests would
    // still point at this test's folder.
    paths::SetRoot(root_.Path());
  }
  void TearDown() override { paths::ResetRoot(); }
  // Reads the column itself, not the form, so it proves what was saved.
  std::string CST(int cod) {
    return Value("SELECT CSTPISCOFINS FROM CadEmpresas WHERE CodEmpresa = " + std::to_string(cod));
  }
  db::testing::TempFolder root_{"quinvo-company-cst"};
};

TEST_F(CompanyCstTest, TheAutomaticCstIsChosenInTheSalesCstDialog) {
  const int a = registries::GravaEmpresa(Conn(), 0,
                                         {{"RazaoSocial", "ALFA LTDA"},
                                          {"CNPJ", "12345678000195"},
                                          {"RegimeTributario", "1 - SIMPLES NACIONAL"},
                                          {"VersaoNFe", "4.0-V400"},
                                          {"ModeloReport", "Fortes Report"},
                                          {"CertificadoDigital", "1-SELEÇÃO AUTOMÁTICA"},
                                          {"NumSerieCert", "ABC123"},
                                          {"SenhaCert", "Cert#Teste2025"},
                                          {"AliquotaPIS", "1,65"},
                                          {"ExibirCSTPISCOFINS", "AUT"},
                                          {"CSTPISCOFINS", "49"}});
  // Each Modal script is registered before the click that opens its dialog, because the click
  // returns only once that dialog has closed.
  ui::testing::ScriptedDialogs dialogs;
  auto* f = new registries::TCadEmpresasForm1(nullptr, &Conn());
  f->Show();
  EXPECT_EQ(f->CSTAutomatica(), 49);

  // The dialog opens on the stored CST, without its "repeat" box; emptied,
  // it turns "AUT" into "NÃO".
  dialogs.Modal<TVendasCSTPISCOFINSForm1>([](TVendasCSTPISCOFINSForm1& d) {
    EXPECT_FALSE(d.CheckBox1->Visible());
    EXPECT_EQ(d.ComboBox1->Text().substr(0, 3), "49-");
    d.ComboBox1->SetText("");
    d.Close();
  });
  Click(f->SpeedButton10);
  EXPECT_TRUE(dialogs.Shown(
      "Para CST do PIS e COFINS automático, é necessário selecionar uma CST.\r\rA opção AUT será desativa!"));
  EXPECT_EQ(f->Combo(9)->Text(), "NÃO");
  EXPECT_EQ(f->CSTAutomatica(), 0);
  // The emptied dialog left this box on "NÃO", so "AUT" is picked again before the second round.
  Pick(f->Combo(9), "AUT");
  dialogs.Modal<TVendasCSTPISCOFINSForm1>([](TVendasCSTPISCOFINSForm1& d) {
    // ASSERT leaves the lambda at once, so an empty list never reaches Items()[0].
    ASSERT_GT(d.ComboBox1->Items().Count(), 0);
    EXPECT_EQ(d.ComboBox1->Items()[0].substr(0, 3), "01-");
    d.ComboBox1->SetItemIndex(0);
    d.BitBtn1->Click();
  });
  Click(f->SpeedButton10);
  // The entry "01-" gives the number 1, held by the form before anything is saved.
  EXPECT_EQ(f->CSTAutomatica(), 1);
  Click(f->BtnGravar);
  // Saving replaces the stored 49 with "1", without the list's leading zero.
  EXPECT_EQ(CST(a), "1");
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

}  // namespace
}  // namespace quinvo::sales
