// The company menu and the picker of the company in use, on a real database
// with two companies.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <memory>

#include "core/company/company_settings.h"
#include "platform/base/testing/test_day.h"
#include "core/forms/module_registry.h"
#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/company_use/company_use.h"

namespace quinvo::registries {
namespace {

using namespace quinvo::ui;
using ui::testing::ScriptedDialogs;

using md_testing::TestOutput;

// The suite shares one data module and two companies: code 1 has Padrao 'S', code 2 has 'N'. SetUp
// loads and adopts the company data again before each test, so no test depends on the choice a
// previous one left behind.
class EmpresaEmUso : public md_testing::BancoDoModulo {
 protected:
  static void SetUpTestSuite() {
    BancoDoModulo::SetUpTestSuite();
    // The pointer is not kept here; TearDownTestSuite deletes the object through the global
    // MD_Tb_Cad. It is built on MD->ZConnection1, so the base set-up has to run first.
    new TMD_Tb_Cad(nullptr, MD->ZConnection1);
    Executa("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial, NomeFantasia, Padrao, RegimeTributario) "
            "VALUES (1, 'MATRIZ LTDA', 'MATRIZ', 'S', '3 - Regime Normal')");
    Executa("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial, NomeFantasia, Padrao, RegimeTributario) "
            "VALUES (2, 'FILIAL LTDA', 'FILIAL', 'N', '1 - Simples Nacional')");
  }
  static void TearDownTestSuite() {
    // Deleted before the base tears down, because it was built on the base's connection.
    delete MD_Tb_Cad;
    BancoDoModulo::TearDownTestSuite();
  }
  void SetUp() override {
    // Loading and adopting are two steps in this order. The picker test counts on CodEmpresaAtual
    // being 1 afterwards.
    CarregaDadosEmpresa("Padrao", quinvo::test_clock::DiaDosTestes());
    AdotaEmpresaCarregada();
    // A test that needs the company table opens it itself, so it starts from a fresh open and not
    // from the row chosen earlier.
    MD_Tb_Cad->ZTbCadEmpresas1->Close();
  }
};

TEST_F(EmpresaEmUso, ThePickerRefusesTheCompanyInUseAndLeavesTheTableOnTheChosenOne) {
  ScriptedDialogs s;
  OrigemChamada = "MP";
  MD_Tb_Cad->ZTbCadEmpresas1->Open();
  // The script is queued before ShowModal, which does not return until the form closes.
  s.Modal<TCadEmpresasUsoForm1>([](TCadEmpresasUsoForm1& p) {
    // Opened from the main window, the box shows the table's current row.
    EXPECT_EQ(p.DBLookupComboBox1->Text(), "MATRIZ");
    EXPECT_TRUE(testing::Pick(p.DBLookupComboBox1, "MATRIZ"));  // the one in use
    EXPECT_EQ(p.DBLookupComboBox1->Text(), "");
    EXPECT_TRUE(testing::Pick(p.DBLookupComboBox1, "FILIAL"));
    // The wheel over the focused box moves the choice one row: up to the one
    // in use, which is refused again and empties the box.
    ASSERT_TRUE(testing::FocusTo(p.DBLookupComboBox1));
    testing::Wheel(p.DBLookupComboBox1, 1);
    EXPECT_EQ(p.DBLookupComboBox1->Text(), "");
    // The wheel step emptied the box, so FILIAL is picked again; this last choice is what leaves
    // the table on code 2.
    EXPECT_TRUE(testing::Pick(p.DBLookupComboBox1, "FILIAL"));
    QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
    EXPECT_TRUE(testing::Grab(&p, TestOutput() + "/screens/CadEmpresasUsoForm1.png"));
    testing::Click(p.SpeedButton1);
  });
  std::unique_ptr<TCadEmpresasUsoForm1> uso(new TCadEmpresasUsoForm1(nullptr));
  uso->ShowModal();
  EXPECT_TRUE(s.Shown("Não é possível migrar ou associar os dados da empresa para ela mesmo! Selecione outra empresa."));
  EXPECT_EQ(MD_Tb_Cad->ZTbCadEmpresas1->FieldByName("CodEmpresa")->AsInteger(), 2);
  EXPECT_EQ(CodEmpresaAtual, 1) << "the picker only collects the choice";
  s.ExpectAllUsed();
}

TEST_F(EmpresaEmUso, TheMenuShowsBothChoicesClearedEachTime) {
  ScriptedDialogs s;
  // The two handlers are queued in order, one for each ShowModal call below.
  s.Modal<TMenuEmpresaForm1>([](TMenuEmpresaForm1& m) {
    testing::Click(m.RadioButton2);
    testing::Click(m.SpeedButton1);
  });
  s.Modal<TMenuEmpresaForm1>([](TMenuEmpresaForm1& m) {
    // The same form object is shown twice, so the cleared buttons must come from showing it and
    // not from constructing it.
    EXPECT_FALSE(m.RadioButton1->Checked());
    EXPECT_FALSE(m.RadioButton2->Checked());
    QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
    EXPECT_TRUE(testing::Grab(&m, TestOutput() + "/screens/MenuEmpresaForm1.png"));
    testing::Click(m.PanelClose);
  });
  // The main window opens it by class name.
  core::FabricaModulo fabrica = core::FabricaDoModulo("TMenuEmpresaForm1");
  ASSERT_TRUE(fabrica);
  std::unique_ptr<TForm> menu(fabrica(nullptr));
  auto* m = dynamic_cast<TMenuEmpresaForm1*>(menu.get());
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(core::ModuloRegistrado("TCadEmpresasUsoForm1"));
  m->ShowModal();
  // The choice is still readable after ShowModal returns, which is how a caller can learn it.
  EXPECT_TRUE(m->RadioButton2->Checked());
  EXPECT_FALSE(m->RadioButton1->Checked());
  m->ShowModal();
  EXPECT_FALSE(m->RadioButton1->Checked() || m->RadioButton2->Checked());
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::registries
