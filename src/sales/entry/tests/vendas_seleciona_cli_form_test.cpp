#include "sales/entry/forms/vendas_seleciona_cli_form.h"

#include <gtest/gtest.h>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/system/globals.h"
#include "platform/ui/db/testing/db_helpers.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/entry/testing/entry_fixture.h"

namespace quinvo::sales::entry {
namespace {

using testing::VendasTest;
using ui::testing::Click;
using ui::testing::Fire;
using ui::testing::Pick;
using ui::testing::Type;

class ClientPageTest : public VendasTest {
 protected:
  void SetUp() override {
    VendasTest::SetUp();
    Exec(
        "INSERT INTO CadClientes (CodCliente, Nome, Fantasia, UF_NF) VALUES "
        "(123, 'MERCADO CENTRAL', 'MC', 'SP')");
    Exec(
        "INSERT INTO CadClientes (CodCliente, Nome, Fantasia, UF_NF) VALUES "
        "(7, 'LOJA 12A', 'X', 'MG')");
    Exec(
        "INSERT INTO CadClientes (CodCliente, Nome, Fantasia, UF_NF) VALUES "
        "(8, 'OUTRA', 'FILIAL 12A', 'MG')");
    ConsultaRestritaUsuario = 0;
    f_ = new TVendasSelecionaCliForm1(nullptr);
    f_->Show();
  }
  void TearDown() override {
    delete f_;
    MD->ZQyCadClientes->Close();
    ConsultaRestritaUsuario = 0;
    VendasTest::TearDown();
  }
  std::vector<int> Codigos() {
    std::vector<int> out;
    db::Query& q = *MD->ZQyCadClientes;
    if (!q.Active()) return out;
    for (q.First(); !q.Eof(); q.Next()) out.push_back(static_cast<int>(q.FieldByName("CodCliente")->AsInteger()));
    std::sort(out.begin(), out.end());
    return out;
  }
  ui::testing::ScriptedDialogs dialogs_;
  TVendasSelecionaCliForm1* f_ = nullptr;
};

// With the seller control setting empty (a database whose row never got
// it) typing searches, as with "Não": otherwise the box would search nothing.
TEST_F(ClientPageTest, SearchRunsAfterTheThrottleByCodeOrByName) {
  struct Caso {
    const char* texto;
    std::vector<int> esperado;
  };
  const Caso casos[] = {{"123", {123}}, {"12A", {7, 8}}, {"999", {}}, {"CENTRAL", {123}}};
  for (const auto& c : casos) {
    f_->Edit1->SetText("");
    Type(f_->Edit1, c.texto);
    EXPECT_EQ(f_->UltimoTexto, c.texto);
    ASSERT_TRUE(Fire(f_->ThrottleTimer)) << c.texto;
    EXPECT_FALSE(f_->ThrottleTimer->Enabled());
    EXPECT_EQ(Codigos(), c.esperado) << c.texto;
  }
  // A blank text searches nothing: the last result stays.
  f_->Edit1->SetText("");
  Type(f_->Edit1, "  ");
  Fire(f_->ThrottleTimer);
  EXPECT_EQ(Codigos(), std::vector<int>{123});
  // Enter never reaches the box and searches nothing by itself.
  MD->ZQyCadClientes->Close();
  Type(f_->Edit1, "\r");
  ui::testing::Drain();
  Fire(f_->ThrottleTimer);
  EXPECT_EQ(f_->Edit1->Text(), "  ");
  EXPECT_FALSE(MD->ZQyCadClientes->Active());
}

// "Controlar Clientes por Vendedor" as the sales settings string holds it:
// with "Sim" typing starts nothing and Enter searches the text trimmed on the
// right; a row changed in the database behind the loaded settings changes
// nothing until they are loaded again.
TEST_F(ClientPageTest, TheSellerControlOfTheLoadedSalesSettingsDecidesWhenToSearch) {
  Ajusta("CtrlClientesVendedor = 'Sim'");
  Exec("UPDATE Customizacao SET CtrlClientesVendedor = 'Não'");
  Type(f_->Edit1, "  123  ");
  EXPECT_FALSE(Fire(f_->ThrottleTimer));
  Type(f_->Edit1, "\r");
  ui::testing::Drain();
  EXPECT_EQ(f_->UltimoTexto, "  123");
  ASSERT_TRUE(Fire(f_->ThrottleTimer));
  EXPECT_EQ(Codigos(), std::vector<int>{123});
  Ajusta("CtrlClientesVendedor = 'Não'");
  f_->Edit1->SetText("");
  Type(f_->Edit1, "CENTRAL");
  EXPECT_EQ(f_->UltimoTexto, "CENTRAL");
}

// The options dialog runs under the wizard's own overlay: the overlay the
// main window laid under the wizard stays when the dialog closes.
TEST_F(ClientPageTest, TheOptionsLeaveTheMainWindowsOverlayInPlace) {
  core::MostraTransparencia(0, 0, 600, 800);
  ui::TForm* principal = core::TransparenciaForm1;
  ASSERT_NE(principal, nullptr);
  bool segunda = false;
  dialogs_.Modal<TVendasSelecionaCliMenuForm1>([&](TVendasSelecionaCliMenuForm1& m) {
    segunda = core::Transparencia1Form1 != nullptr;
    EXPECT_EQ(core::TransparenciaForm1, principal);
    m.Close();
  });
  Click(f_->SpeedButton1);
  dialogs_.ExpectAllUsed();
  EXPECT_TRUE(segunda);
  EXPECT_EQ(core::Transparencia1Form1, nullptr);
  EXPECT_EQ(core::TransparenciaForm1, principal);
  core::LiberaTransparencia();
}

TEST_F(ClientPageTest, SelectingARowEnablesTheLaunchTypesAndClearsTheCheck) {
  EXPECT_FALSE(f_->GroupBox2->Enabled());
  InadimplenciaVerificada = true;
  Type(f_->Edit1, "123");
  Fire(f_->ThrottleTimer);
  EXPECT_TRUE(f_->GroupBox2->Enabled());
  EXPECT_EQ(CodClienteSelecionado, 123);
  EXPECT_FALSE(InadimplenciaVerificada);
}

TEST_F(ClientPageTest, RestrictedUserSeesOwnAndUnservedClientsOnly) {
  Exec(
      "INSERT INTO CadVendedores (CodVendedor, Vendedor, IDPKPermissoes) "
      "VALUES (1, 'ANA', 50)");
  Exec(
      "INSERT INTO CadVendedores (CodVendedor, Vendedor, IDPKPermissoes) "
      "VALUES (2, 'BETO', 60)");
  Exec(
      "INSERT INTO CadClientesVendedores (CodCliente, CodVendedor) VALUES (7, "
      "1)");
  Exec(
      "INSERT INTO CadClientesVendedores (CodCliente, CodVendedor) VALUES (8, "
      "2)");
  ConsultaRestritaUsuario = 1;
  IDPKUsuarioLogado = 50;
  // Restricted users search on Enter, queued after the key.
  Type(f_->Edit1, "12A");
  EXPECT_FALSE(Fire(f_->ThrottleTimer));
  Type(f_->Edit1, "\r");
  ui::testing::Drain();
  ASSERT_TRUE(Fire(f_->ThrottleTimer));
  EXPECT_EQ(Codigos(), std::vector<int>{7});
  // A client of another seller is not found at all: the query is closed.
  f_->UltimoTexto = "OUTRA";
  f_->ThrottleTimerTimer(nullptr);
  EXPECT_FALSE(MD->ZQyCadClientes->Active());
  // A client served by nobody is listed.
  f_->UltimoTexto = "123";
  f_->ThrottleTimerTimer(nullptr);
  EXPECT_EQ(Codigos(), std::vector<int>{123});
  IDPKUsuarioLogado = 0;
}

TEST_F(ClientPageTest, DelinquentClientAsksAndCancelStaysOnThePage) {
  Exec(
      "INSERT INTO CtrlFaturamento (NumeroCli, CodEmpresa, VencimentoFat, "
      "Pago) VALUES (123, 1, '2024-02-14', 'N')");
  Exec(
      "INSERT INTO CtrlFaturamento (NumeroCli, CodEmpresa, VencimentoFat, "
      "Pago) VALUES (7, 1, '2024-02-15', 'N')");
  Exec(
      "INSERT INTO CtrlFaturamento (NumeroCli, CodEmpresa, VencimentoFat, "
      "Pago) VALUES (7, 1, '2024-01-01', 'S')");
  Exec(
      "INSERT INTO CtrlFaturamento (NumeroCli, CodEmpresa, VencimentoFat, "
      "Pago) VALUES (7, 2, '2024-01-01', 'N')");
  Empresa("");
  int voltas = 0;
  f_->OnVoltaPagina = [&] { ++voltas; };
  const std::string pergunta = "Este cliente está INADIMPLENTE\r\rDeseja continar mesmo assim?";

  f_->UltimoTexto = "123";
  f_->ThrottleTimerTimer(nullptr);
  dialogs_.Question(pergunta).Answer(ui::IDCANCEL);
  EXPECT_THROW(f_->Inadimplencia(nullptr), EAbort);
  EXPECT_EQ(voltas, 1);
  EXPECT_TRUE(InadimplenciaVerificada);
  dialogs_.Question(pergunta).Answer(ui::IDOK);
  EXPECT_NO_THROW(f_->Inadimplencia(nullptr));
  EXPECT_EQ(voltas, 1);

  // Due today, paid, or of another company: no question.
  f_->UltimoTexto = "LOJA";
  f_->ThrottleTimerTimer(nullptr);
  EXPECT_NO_THROW(f_->Inadimplencia(nullptr));
  dialogs_.ExpectAllUsed();
  CodEmpresaAtual = 0;
}

TEST_F(ClientPageTest, LaunchTypeAndMovementRules) {
  Type(f_->Edit1, "123");
  Fire(f_->ThrottleTimer);
  EXPECT_EQ(f_->ComboBox1->Text(), "SAÍDA");
  Click(f_->RadioButton2);
  EXPECT_FALSE(f_->GroupBox3->Enabled());
  EXPECT_FALSE(f_->RadioButton7->Enabled());
  EXPECT_EQ(f_->ComboBox1->Text(), "SAÍDA");
  Click(f_->RadioButton1);
  EXPECT_TRUE(f_->GroupBox3->Enabled());
  EXPECT_TRUE(f_->RadioButton7->Enabled());
  Click(f_->RadioButton7);
  EXPECT_EQ(f_->ComboBox1->Text(), "ENTRADA");
  Click(f_->RadioButton8);
  EXPECT_EQ(f_->ComboBox1->Text(), "SAÍDA");
  Pick(f_->ComboBox1, "ENTRADA");
  EXPECT_FALSE(f_->RadioButton7->Enabled());
  EXPECT_FALSE(f_->RadioButton8->Checked());
  Click(f_->SpeedButton2);
  EXPECT_TRUE(f_->RadioButton7->Enabled());
  EXPECT_EQ(f_->ComboBox1->Text(), "SAÍDA");
  Pick(f_->ComboBox1, "NFSe Nacional");
  EXPECT_TRUE(f_->RadioButton8->Enabled());
  // The complement keeps the enabled state of import and export.
  Pick(f_->ComboBox1, "NFSe");
  Click(f_->RadioButton6);
  EXPECT_TRUE(f_->GroupBox3->Enabled());
  EXPECT_FALSE(f_->RadioButton7->Enabled());
  Tela(f_, "VendasSelecionaCliForm1");
  // The titles the page gives its columns, and a readable one for the tax id.
  EXPECT_EQ(ui::testing::Titles(f_->DBGrid1),
            (std::vector<std::string>{"Cód. Cliente", "CPF / CNPJ", "Nome / Razão Social", "UF", "Cidade NF", "Bairro NF",
                                      "Bairro Cob.", "Ind. Insc. Estadual"}));
}

TEST_F(ClientPageTest, LookupDialogFindsByCnpjAndItsMenu) {
  Exec(
      "UPDATE CadClientes SET CPF_CNPJ = '12.345.678/0001-95' WHERE "
      "CodCliente = 7");
  dialogs_.Modal<TVendasSelecionaCliMenuForm1>([](TVendasSelecionaCliMenuForm1& m) {
    Tela(&m, "VendasSelecionaCliMenuForm1");
    Click(m.RadioButton1);
    Click(m.BitBtn1);
  });
  dialogs_.Modal<TVendasLocalizarClientesForm1>([](TVendasLocalizarClientesForm1& l) {
    EXPECT_FALSE(l.Edit1->Enabled());
    // Choosing another kind of lookup keeps what was typed.
    Click(l.RadioButton1);
    Type(l.Edit1, "90010");
    Click(l.RadioButton4);
    EXPECT_EQ(l.Edit1->Text(), "90010");
    l.Edit1->SetText("");
    Type(l.Edit1, "12345678000195");
    EXPECT_EQ(l.Edit1->Text(), "12.345.678/0001-95");
    Tela(&l, "VendasLocalizarClientesForm1");
    l.Close();
  });
  Click(f_->SpeedButton1);
  dialogs_.ExpectAllUsed();
  EXPECT_EQ(Codigos(), std::vector<int>{7});
}

}  // namespace
}  // namespace quinvo::sales::entry
