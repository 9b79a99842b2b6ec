#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <filesystem>

#include "core/system/globals.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/clients/forms/menu_imp_clientes_form.h"
#include "registries/clients/tests/client_fixture.h"

namespace quinvo::registries {
namespace {

using testing::ClientesTest;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::ScriptedDialogs;

struct ClientPrintTest : ClientesTest {
  void SetUp() override {
    ClientesTest::SetUp();
    Executa("INSERT INTO CadClientes (CodCliente, Nome, Tipo, CPF_CNPJ, InscEstadual, Cidade_NF) VALUES "
            "(1, 'ZECA', 'F', '987.654.321-00', '', 'SANTOS')");
    Executa("INSERT INTO CadClientes (CodCliente, Nome, Tipo, CPF_CNPJ, InscEstadual, Cidade_NF) VALUES "
            "(2, 'ANA', 'F', '123.456.789-09', '', 'CAMPINAS')");
    Executa("INSERT INTO CadClientes (CodCliente, Nome, Tipo, CPF_CNPJ, InscEstadual, Cidade_NF) VALUES "
            "(3, 'MARIA LTDA', 'J', '11.222.333/0001-81', '110042490114', 'SAO PAULO')");
    Executa("INSERT INTO CadClientesDtCad (CodCliente, DtCadastro) VALUES (2, '2024-01-10')");
    Executa("INSERT INTO CadClientesDtCad (CodCliente, DtCadastro) VALUES (3, '2024-02-05')");
    Executa("INSERT INTO CadClientesCob (CodCliente, Endereco, Cidade) VALUES (3, 'RUA DA COBRANCA', 'OSASCO')");
  }
  void TearDown() override {
    CampoOrdem.clear();
    ClientesTest::TearDown();
  }
};

TEST_F(ClientPrintTest, TheMenuChoosesClientsPeriodAndOrder) {
  ScriptedDialogs dialogs;
  auto* m = new TCadClientesMenuImpForm1(nullptr, Conn(), 1);
  m->Show();
  EXPECT_FALSE(m->MaskEdit1->Enabled());
  // The focus on the option group, nothing chosen yet.
  EXPECT_TRUE(m->GroupBox1->Focused() || m->RadioButton1->Focused());
  EXPECT_FALSE(m->RadioButton1->Checked());
  Click(m->RadioButton1);
  Click(m->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher a ordem do filtro!"));
  Pick(m->ComboBox1, "RAZÃO SOCIAL");
  EXPECT_EQ(CampoOrdem, "Nome");
  ui::testing::Tick(m->CheckBox1);
  EXPECT_TRUE(m->MaskEdit1->Enabled());
  Click(m->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown("É necessário selecionar um período!"));
  ui::testing::Type(m->MaskEdit1, "01012024");
  ui::testing::Type(m->MaskEdit2, "31012024");
  EXPECT_EQ(m->Escolhidos(), (std::vector<int>{2}));  // only a registration in January
  // The client shown, whatever the period box says.
  m->MaskEdit1->SetText("");
  m->MaskEdit2->SetText("");
  Click(m->RadioButton2);
  EXPECT_EQ(m->Escolhidos(), (std::vector<int>{1}));
  ui::testing::Tick(m->CheckBox1, false);
  EXPECT_FALSE(m->MaskEdit1->Enabled());
  Click(m->RadioButton3);
  EXPECT_EQ(m->Escolhidos(), (std::vector<int>{2, 1}));
  Pick(m->ComboBox1, "CÓD. CLIENTE");
  EXPECT_EQ(m->Escolhidos(), (std::vector<int>{1, 2}));
  Click(m->RadioButton4);
  EXPECT_EQ(m->Escolhidos(), (std::vector<int>{3}));

  // The shared order goes into the query as it stands: a column another
  // print menu left there orders this report when the table has it, and the
  // database refuses one it lacks (the client table has no "Estado"); one
  // statement only, so nothing else ever runs.
  CampoOrdem = "Nome";
  EXPECT_EQ(m->Escolhidos(), (std::vector<int>{3}));
  for (const char* deixado : {"Estado", "Nome; DELETE FROM CadClientes"}) {
    CampoOrdem = deixado;
    EXPECT_ANY_THROW(m->Escolhidos()) << deixado;
  }
  EXPECT_EQ(Conta("CadClientes"), 3);
  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(m, (Output().parent_path() / "screens" / "CadClientesMenuImpForm1.png").string()));
  ui::testing::CloseForm(m);
  ui::testing::Drain();
}

TEST_F(ClientPrintTest, TheReportPrintsEachClientsThreeAddresses) {
  ScriptedDialogs dialogs;
  auto* m = new TCadClientesMenuImpForm1(nullptr, Conn(), 1);
  m->Show();
  Click(m->RadioButton1);
  Pick(m->ComboBox1, "RAZÃO SOCIAL");
  std::string pdf = (Saida() / "RelatClientes.pdf").string();
  dialogs.Modal<report::TPreviewForm>([&](report::TPreviewForm& p) {
    EXPECT_GE(p.PageCount(), 1);
    report::WritePdfFile(p.Doc(), pdf);
    // The report's first page, as the preview shows it.
    std::filesystem::create_directories(Output().parent_path() / "screens");
    EXPECT_TRUE(report::RenderPage(p.Doc().pages.at(0), 96)
                    .save(QString::fromStdString((Output().parent_path() / "screens" / "RelatClientesForm1.png").string())));
    p.SetModalResult(ui::mrCancel);
  });
  Click(m->SpeedButton1);
  std::string texto = report::testing::PdfText(pdf);
  // One band per record: no title or page-number band.
  EXPECT_EQ(texto.find("fl. 1"), std::string::npos);
  EXPECT_NE(texto.find("CPF:"), std::string::npos);
  EXPECT_NE(texto.find("CNPJ:"), std::string::npos);
  EXPECT_NE(texto.find("Insc. Est.:"), std::string::npos);
  // The billing address of MARIA LTDA prints once: ZECA, after her, has none.
  std::size_t cob = texto.find("RUA DA COBRANCA");
  ASSERT_NE(cob, std::string::npos);
  EXPECT_EQ(texto.find("RUA DA COBRANCA", cob + 1), std::string::npos);
  EXPECT_LT(texto.find("ANA"), texto.find("MARIA LTDA"));
  EXPECT_LT(texto.find("MARIA LTDA"), texto.find("ZECA"));
  dialogs.ExpectAllUsed();
  ui::testing::CloseForm(m);
  ui::testing::Drain();
}

}  // namespace
}  // namespace quinvo::registries
