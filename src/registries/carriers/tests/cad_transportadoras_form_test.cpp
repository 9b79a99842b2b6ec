/*
 * Drives the carrier registry form as a user would, by clicks and typing, and checks the boxes,
 * the messages and the rows stored. The forms work on the fixture's database, while
 * ScriptedDialogs answers the questions and keeps the messages shown. An answer has to be queued
 * before the click that asks for it. A form is closed with CloseForm and then Drain, so that its
 * closing is finished before the next check.
 */
#include <gtest/gtest.h>
#include <vector>

#include "core/data/md.h"
#include "core/system/globals.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/carriers/forms/cad_transportadoras_form.h"
#include "registries/carriers/forms/localizar_transportadoras_form.h"
#include "registries/testing/cep_mock.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

using ui::testing::Click;
using ui::testing::ScriptedDialogs;

// The fixture hands itself to its base as a template argument. Create and Tables name the same
// four tables, so a test that needs another one adds it to both.
struct CarrierFormTest : testing::RegistryTest<CarrierFormTest> {
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"CadTransportadora", "CadTransportadorasContatosExt", "CadClientes", "CadEmpresas"});
  }
  static std::vector<std::string> Tables() {
    return {"CadTransportadora", "CadTransportadorasContatosExt", "CadClientes", "CadEmpresas"};
  }
  // Stores a new carrier, code 0, and returns the code it was given. The city is fixed at
  // CAMPINAS, which the tests look for in EditN(10).
  int Grava(const std::string& nome, const std::string& obs = "") {
    return GravaTransportadora(Conn(), 0, {.Nome = nome, .Cidade = "CAMPINAS", .Observacoes = obs});
  }
};

TEST_F(CarrierFormTest, BrowsesStoresAndDeletesCarriers) {
  // The order of these two calls is the browsing order the test expects: RAPIDO first, LENTO last.
  int rapido = Grava("RAPIDO LTDA", "ENTREGA SO DE MANHA");
  int lento = Grava("LENTO SA");
  // This client is what makes the deletion of LENTO fail further down.
  Exec("INSERT INTO CadClientes (Nome, CodTransportadora) VALUES ('ANA', " + std::to_string(lento) + ")");
  ScriptedDialogs dialogs;
  auto* f = new TCadTransportadorasForm1(nullptr, &Conn());
  f->Show();
  EXPECT_EQ(CadTransportadorasForm1, f);
  // B2B off: neither the box nor the page.
  EXPECT_FALSE(f->CheckBox1->Visible());
  EXPECT_FALSE(f->TabTabelaCEP->TabVisible());
  EXPECT_EQ(f->CodTransportadoraAtual(), rapido);
  EXPECT_EQ(f->Edit1->Text(), "RAPIDO LTDA");
  EXPECT_EQ(f->EditN(10)->Text(), "CAMPINAS");

  // Past the last: shown again, then the notice.
  Click(f->SpeedButton6);
  EXPECT_EQ(f->Edit1->Text(), "LENTO SA");
  Click(f->SpeedButton6);
  EXPECT_FALSE(dialogs.Shown("Fim do Arquivo..."));
  Click(f->SpeedButton6);
  EXPECT_TRUE(dialogs.Shown("Fim do Arquivo..."));
  EXPECT_EQ(f->Edit1->Text(), "LENTO SA");

  // A carrier a client uses stays.
  dialogs.Question("Confirma a Exclusão do Registro?");
  // The question is still asked and answered here; the refusal comes after the confirmation.
  Click(f->SpeedButton4);
  EXPECT_TRUE(
      dialogs.Shown("Não será possível excluir esta transportadora, pois, ela está associada à 1 ou mais clientes"));
  EXPECT_EQ(Count("CadTransportadora"), 2);

  // F3 asks the registry for a CNPJ only.
  ui::testing::Key(f, ui::VK_F3);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher o campo de CNPJ!"));

  // "Novo" after a carrier with observations keeps them for the new one.
  Click(f->SpeedButton7);
  // The click before this one went back to RAPIDO, because LENTO has no observations to keep.
  Click(f->SpeedButton1);
  EXPECT_EQ(f->NovoRegistro(), "S");
  EXPECT_TRUE(f->Edit1->Text().empty());
  EXPECT_TRUE(f->EditN(10)->Text().empty());
  // The contacts page stays hidden until the new carrier is stored; it is checked again after
  // "Gravar".
  EXPECT_FALSE(f->TabComplemento->TabVisible());
  EXPECT_EQ(f->Memo1->Text(), "ENTREGA SO DE MANHA");
  // The observations take capitals as the other boxes.
  f->Memo1->Clear();
  ui::testing::Type(f->Memo1, "so de tarde");
  EXPECT_EQ(f->Memo1->Text(), "SO DE TARDE");
  // The name is still empty, so nothing is stored and the count stays at 2.
  Click(f->SpeedButton2);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher os dados do transportador!"));
  EXPECT_EQ(Count("CadTransportadora"), 2);

  // Typing a CPF empties the CNPJ and the registration; a CNPJ the CPF.
  ui::testing::Type(f->Edit1, "veloz me");
  ui::testing::Type(f->MaskEdit2, "11222333000181");
  ui::testing::Type(f->Edit3, "123");
  ui::testing::Type(f->MaskEdit1, "12345678909");
  // An emptied mask box does not return an empty string: the separators stay, with blanks where
  // the digits were.
  EXPECT_EQ(f->MaskEdit2->Text(), "  .   .   /    -  ");
  EXPECT_TRUE(f->Edit3->Text().empty());
  // The CNPJ is typed again because the CPF emptied it, and it is the number the stored row is
  // checked for.
  ui::testing::Type(f->MaskEdit2, "11222333000181");
  EXPECT_EQ(f->MaskEdit1->Text(), "   .   .   -  ");

  // The folder is made first so that the picture can be written; an existing one is no error.
  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(f, (Output().parent_path() / "screens" / "CadTransportadorasForm1.png").string()));
  // The command buttons stand side by side, whole inside the form.
  EXPECT_EQ(ui::testing::CrowdedChildren(f->PanelBotton), std::vector<std::string>{});
  for (ui::TControl* b : f->PanelBotton->ControlList()) EXPECT_TRUE(ui::testing::WholeOnScreen(b)) << b->Name();

  Click(f->SpeedButton2);
  EXPECT_TRUE(dialogs.Shown("Gravação realizada com sucesso!"));
  // The one row shows three things: "veloz me" was stored in capitals, the CNPJ with its
  // separators, and the observations as typed rather than those carried over from RAPIDO.
  EXPECT_EQ(Count("CadTransportadora",
                  "Nome = 'VELOZ ME' AND CNPJ = '11.222.333/0001-81' AND Observacoes = 'SO DE TARDE'"),
            1);
  // "S" goes back to empty once the carrier is stored, and the form stays on it.
  EXPECT_TRUE(f->NovoRegistro().empty());
  EXPECT_TRUE(f->TabComplemento->TabVisible());
  EXPECT_EQ(f->Edit1->Text(), "VELOZ ME");

  // Its extra contact needs a name and an e-mail.
  f->PageControl1->SetActivePage(f->TabComplemento);
  // Setting the active page from code does not fire OnChange, so the test calls it as a click on
  // the tab would.
  f->PageControl1->OnChange(f->PageControl1);
  Click(f->BitBtn1);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher o contato e o e-mail!"));
  ui::testing::Type(f->Edit21, "joao");
  ui::testing::Type(f->Edit26, "JOAO@VELOZ.COM");
  Click(f->BitBtn1);
  // The two boxes treat letters in opposite ways: "joao" is stored as JOAO, and the e-mail typed
  // in capitals in lower case.
  EXPECT_EQ(Count("CadTransportadorasContatosExt",
                  "Contato = 'JOAO' AND Email = 'joao@veloz.com' AND CodTransportadora = " +
                      std::to_string(f->CodTransportadoraAtual())),
            1);

  // An unused carrier goes.
  f->PageControl1->SetActivePage(f->TabDadosCadastrais);
  f->PageControl1->OnChange(f->PageControl1);
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->SpeedButton4);
  // Three carriers less VELOZ ME leave two. It had an extra contact, which does not stop the
  // deletion as a client does.
  EXPECT_EQ(Count("CadTransportadora"), 2);
  EXPECT_EQ(Count("CadTransportadora", "Nome = 'VELOZ ME'"), 0);
  ui::testing::CloseForm(f);
  ui::testing::Drain();
  // Fails if a queued answer was never asked for, which proves that both deletions put their
  // question.
  dialogs.ExpectAllUsed();
}

// Deleting the only carrier leaves nothing of it on the form: a contact
// stored afterwards finds no carrier and is refused.
TEST_F(CarrierFormTest, AfterTheLastCarrierGoesAContactFindsNoCarrier) {
  Grava("UNICA LTDA", "SO DE MANHA");
  ScriptedDialogs dialogs;
  auto* f = new TCadTransportadorasForm1(nullptr, &Conn());
  f->Show();
  EXPECT_EQ(f->Edit1->Text(), "UNICA LTDA");
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->SpeedButton4);
  EXPECT_EQ(Count("CadTransportadora"), 0);
  // Code 0 stands for no carrier on the form.
  EXPECT_EQ(f->CodTransportadoraAtual(), 0);
  EXPECT_TRUE(f->Edit1->Text().empty());
  EXPECT_TRUE(f->EditN(10)->Text().empty());
  EXPECT_TRUE(f->Memo1->Text().empty());
  ui::testing::Drain();
  // Checked only after Drain, once the pending messages have been handled.
  EXPECT_TRUE(f->Edit1->Focused());
  f->PageControl1->SetActivePage(f->TabComplemento);
  f->PageControl1->OnChange(f->PageControl1);
  ui::testing::Type(f->Edit21, "joao");
  ui::testing::Type(f->Edit26, "joao@x.com");
  Click(f->BitBtn1);
  // Both boxes are filled, so the refusal comes from the missing carrier and not from the check
  // for a name and an e-mail.
  EXPECT_TRUE(dialogs.Shown("Não foi possível gravar o complemento cadastral"));
  EXPECT_EQ(Count("CadTransportadorasContatosExt"), 0);
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

// "Localizar" stands on the carrier picked in the lookup; closing the lookup
// without a search keeps the carrier shown; closing the registry closes the
// lookup's result.
TEST_F(CarrierFormTest, LocalizarShowsThePickedCarrierAndClosingTheRegistryClosesTheLookupResult) {
  Grava("RAPIDO LTDA");
  int lento = Grava("LENTO SA");
  ScriptedDialogs dialogs;
  auto* f = new TCadTransportadorasForm1(nullptr, &Conn());
  f->Show();
  dialogs.Modal<TLocalizarTransportadorasForm1>(
      [](TLocalizarTransportadorasForm1& d) { ui::testing::Click(d.PanelClose); });
  Click(f->SpeedButton5);
  // Showing the lookup closed the query and no key was typed, so "Localizar" finds no pick to go
  // to.
  EXPECT_FALSE(MD->ZQuery1->Active());
  EXPECT_EQ(f->Edit1->Text(), "RAPIDO LTDA");
  // The typing releases keys, which run the search; "OK" then leaves ZQuery1 open on the row
  // found.
  dialogs.Modal<TLocalizarTransportadorasForm1>([](TLocalizarTransportadorasForm1& d) {
    ui::testing::Type(d.Edit1, "lento");
    Click(d.BitBtn2);
  });
  Click(f->SpeedButton5);
  EXPECT_EQ(f->CodTransportadoraAtual(), lento);
  EXPECT_EQ(f->Edit1->Text(), "LENTO SA");
  // The query has to be open here, or the last check would pass without the registry having closed
  // anything.
  ASSERT_TRUE(MD->ZQuery1->Active());
  ui::testing::CloseForm(f);
  ui::testing::Drain();
  EXPECT_FALSE(MD->ZQuery1->Active());
  dialogs.ExpectAllUsed();
}

TEST_F(CarrierFormTest, TheB2BSettingShowsTheBoxAndItsPageAndTheBoxIsStored) {
  Grava("RAPIDO LTDA");
  // Two companies: only the one in use decides.
  Exec("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial, UsarIntegracaoB2B) VALUES (1, 'SEM B2B', 'NÃO')");
  Exec("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial, UsarIntegracaoB2B) VALUES (2, 'COM B2B', 'SIM')");
  // Sets the global company back to 0 on every way out, including a failed ASSERT, which returns
  // at once. Later tests would otherwise run with a company in use.
  struct EmUso {
    ~EmUso() { CodEmpresaAtual = 0; }
  } em_uso;
  ScriptedDialogs dialogs;
  CodEmpresaAtual = 1;
  {
    auto* sem = new TCadTransportadorasForm1(nullptr, &Conn());
    sem->Show();
    EXPECT_FALSE(sem->CheckBox1->Visible());
    EXPECT_FALSE(sem->TabTabelaCEP->TabVisible());
    ui::testing::CloseForm(sem);
    ui::testing::Drain();
  }
  // Set before the form is built; each company is tested with a form of its own.
  CodEmpresaAtual = 2;
  auto* f = new TCadTransportadorasForm1(nullptr, &Conn());
  f->Show();
  EXPECT_TRUE(f->CheckBox1->Visible());
  EXPECT_TRUE(f->TabTabelaCEP->TabVisible());
  ui::testing::Tick(f->CheckBox1);
  Click(f->SpeedButton2);
  // The box was ticked on the only carrier, so one row carries the choice.
  EXPECT_EQ(Count("CadTransportadora", "IntegrarB2B = true"), 1);
  // Off the data page, "Gravar" and "Excluir" are off.
  f->PageControl1->SetActivePage(f->TabComplemento);
  f->PageControl1->OnChange(f->PageControl1);
  EXPECT_FALSE(f->SpeedButton2->Enabled());
  EXPECT_FALSE(f->SpeedButton4->Enabled());
  ui::testing::CloseForm(f);
  ui::testing::Drain();

  // A company without B2B hides the box; storing the carrier there keeps
  // the stored choice the box was loaded with.
  CodEmpresaAtual = 1;
  auto* sem = new TCadTransportadorasForm1(nullptr, &Conn());
  sem->Show();
  ASSERT_FALSE(sem->CheckBox1->Visible());
  Click(sem->SpeedButton2);
  // The form showed no box, yet the row keeps the true stored under company 2.
  EXPECT_EQ(Count("CadTransportadora", "IntegrarB2B = true"), 1);
  ui::testing::CloseForm(sem);
  ui::testing::Drain();
}

TEST_F(CarrierFormTest, AnEmptyRegistryStartsOnlyWithNovo) {
  ScriptedDialogs dialogs;
  auto* f = new TCadTransportadorasForm1(nullptr, &Conn());
  f->Show();
  // Without a carrier the boxes are locked, and "Gravar" and "Excluir" are off until "Novo" opens
  // a record.
  EXPECT_TRUE(f->Edit1->ReadOnly());
  EXPECT_FALSE(f->SpeedButton2->Enabled());
  EXPECT_FALSE(f->SpeedButton4->Enabled());
  Click(f->SpeedButton1);
  EXPECT_FALSE(f->Edit1->ReadOnly());
  EXPECT_TRUE(f->SpeedButton2->Enabled());
  f->Edit1->SetText("PRIMEIRA LTDA");
  Click(f->SpeedButton2);
  EXPECT_EQ(Count("CadTransportadora", "Nome = 'PRIMEIRA LTDA'"), 1);
  EXPECT_FALSE(f->Edit1->ReadOnly());
  // The stored carrier is now the one shown, so "Excluir", off on the empty form, comes on.
  EXPECT_TRUE(f->SpeedButton4->Enabled());
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

TEST_F(CarrierFormTest, TheCepButtonFillsTheAddressOnlyFromTheDataPage) {
  Grava("RAPIDO LTDA");
  // Lives as long as the test, so that the address search gets its answer from test data.
  testing::CepMock cep;
  ScriptedDialogs dialogs;
  auto* f = new TCadTransportadorasForm1(nullptr, &Conn());
  f->Show();
  // A picture button, no caption.
  EXPECT_TRUE(f->SpeedButton10->HasGlyph());
  EXPECT_TRUE(f->SpeedButton10->Caption().empty());
  // A full CEP is typed first, so the click that does nothing below is stopped by the page and not
  // by an empty box.
  ui::testing::Type(f->EditN(5), "01001000");
  // From the contacts page the button does nothing.
  f->PageControl1->SetActivePage(f->TabComplemento);
  f->PageControl1->OnChange(f->PageControl1);
  Click(f->SpeedButton10);
  // The city stored by Grava is untouched and EditN(11) still empty: no address came in.
  EXPECT_EQ(f->EditN(10)->Text(), "CAMPINAS");
  EXPECT_TRUE(f->EditN(11)->Text().empty());
  // An empty CEP is named on any page.
  f->EditN(5)->SetText("");
  Click(f->SpeedButton10);
  // The contacts page is still active, so this shows that the empty CEP is checked before the
  // page.
  EXPECT_TRUE(dialogs.Shown("Para fazer a busca do endereço, é necessário digitar o CEP!"));
  f->PageControl1->SetActivePage(f->TabDadosCadastrais);
  f->PageControl1->OnChange(f->PageControl1);
  f->EditN(5)->SetText("01001000");
  Click(f->SpeedButton10);
  // The same CEP as before, now from the data page, fills the boxes.
  EXPECT_EQ(f->EditN(11)->Text(), "3550308");
  EXPECT_EQ(f->EditN(4)->Text(), "SP");
  ui::testing::CloseForm(f);
  ui::testing::Drain();
  dialogs.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::registries
