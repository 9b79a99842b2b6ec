// F6: the company menu and the choice of the company in use, on a real
// database with two companies.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/company_use/company_use.h"

namespace quinvo::registries {
namespace {

using namespace quinvo::ui;
using ui::testing::ScriptedDialogs;

using md_testing::TestOutput;

class EmpresaEmUso : public md_testing::BancoDoModulo {
 protected:
  static void SetUpTestSuite() {
    BancoDoModulo::SetUpTestSuite();
    new TMD_Tb_Cad(nullptr, MD->ZConnection1);
    Executa("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial, NomeFantasia, Padrao, RegimeTributario) "
            "VALUES (1, 'MATRIZ LTDA', 'MATRIZ', 'S', '3 - Regime Normal')");
    Executa("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial, NomeFantasia, Padrao, RegimeTributario) "
            "VALUES (2, 'FILIAL LTDA', 'FILIAL', 'N', '1 - Simples Nacional')");
  }
  static void TearDownTestSuite() {
    delete MD_Tb_Cad;
    BancoDoModulo::TearDownTestSuite();
  }
  void SetUp() override {
    CarregaDadosEmpresa("Padrao");
    CodEmpresaAtual = 1;
    CRTEmpresa = 3;
    MD_Tb_Cad->ZTbCadEmpresas1->Close();
  }
};

TEST_F(EmpresaEmUso, SwitchingTakesTheChosenCompanyAndRefusesTheOneInUse) {
  ScriptedDialogs s;
  s.Modal<TMenuEmpresaForm1>([](TMenuEmpresaForm1& m) {
    EXPECT_FALSE(m.RadioButton1->Checked());
    EXPECT_FALSE(m.RadioButton2->Checked());
    testing::Click(m.RadioButton2);
    testing::Click(m.SpeedButton1);
  });
  s.Modal<TCadEmpresasUsoForm1>([](TCadEmpresasUsoForm1& p) {
    EXPECT_TRUE(testing::Pick(p.DBLookupComboBox1, "MATRIZ"));  // the one in use
    EXPECT_EQ(p.DBLookupComboBox1->Text(), "");
    EXPECT_TRUE(testing::Pick(p.DBLookupComboBox1, "FILIAL"));
    QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
    EXPECT_TRUE(testing::Grab(&p, TestOutput() + "/screens/CadEmpresasUsoForm1.png"));
    testing::Click(p.SpeedButton1);
  });
  const std::string legenda = TeclaEmitente();
  EXPECT_TRUE(s.Shown("Não é possível migrar ou associar os dados da empresa para ela mesmo! Selecione outra empresa."));
  EXPECT_EQ(CodEmpresaAtual, 2);
  EXPECT_EQ(CRTEmpresa, 1);
  EXPECT_EQ(legenda, ExtraiCampo(2, "|", TextoEmpresa) + " | " + ExtraiCampo(3, "|", TextoEmpresa));
  EXPECT_NE(legenda.find("FILIAL"), std::string::npos);
  s.ExpectAllUsed();

  // Nothing was stored: a new start loads the default company.
  CarregaDadosEmpresa("Padrao");
  EXPECT_NE(TextoEmpresa.find("MATRIZ"), std::string::npos);
}

TEST_F(EmpresaEmUso, AMenuClosedWithoutAChoiceChangesNothing) {
  ScriptedDialogs s;
  const std::string antes = TextoEmpresa;
  s.Modal<TMenuEmpresaForm1>([](TMenuEmpresaForm1& m) {
    QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
    EXPECT_TRUE(testing::Grab(&m, TestOutput() + "/screens/MenuEmpresaForm1.png"));
    testing::Click(m.PanelClose);
  });
  EXPECT_EQ(TeclaEmitente(), "");
  EXPECT_EQ(TextoEmpresa, antes);
  EXPECT_EQ(CodEmpresaAtual, 1);
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::registries
