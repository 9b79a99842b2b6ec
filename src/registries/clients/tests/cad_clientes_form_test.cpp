/*
 * Drives the client registry form with simulated clicks and typing, then checks the boxes on
 * screen, the rows in the database and the notices shown. Starting clients are stored directly
 * through GravaCliente before the form opens, so the form finds them as existing data. Questions
 * and modal windows are scripted in ScriptedDialogs before the click that raises them, and
 * ExpectAllUsed then proves that they really came up. Each form is closed with CloseForm and then
 * Drain before its test ends. The tests of the JX edition also change the global
 * TextoCustomizacaoMenu and create a table, and undo both at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/clients/forms/cad_clientes_form.h"
#include "registries/clients/forms/localizar_clientes_form.h"
#include "registries/clients/tests/client_fixture.h"

namespace quinvo::registries {
namespace {

using testing::ClientesTest;
using ui::testing::Click;
using ui::testing::ScriptedDialogs;

// Adds to the shared fixture a short way to store a client and to open the form on the same
// connection, so that what the form writes can be read back with Conta and Valor.
struct ClientFormTest : ClientesTest {
  // Stores a new client without the form: true with code 0 inserts, while a later call with false
  // and a code changes that client. Returns the code given to the row. Exactly one of `cpf` and
  // `cnpj` is filled by the callers here.
  int Grava(const std::string& nome, const std::string& cpf, const std::string& cnpj, const std::string& status) {
    DadosCliente d;
    d.Nome = nome;
    d.CPF = cpf;
    d.CNPJ = cnpj;
    d.UF_NF = "SP";
    d.Endereco_NF = "AV PAULISTA";
    d.Cidade_NF = "SAO PAULO";
    d.Status = status;
    return GravaCliente(Conn(), d, true, 0, {}).CodCliente;
  }
  // The form has no owner and the caller gets a bare pointer, valid until the test closes the
  // form. Clients the form should show at the start must be stored before this call.
  TCadClientesForm1* Abre() {
    auto* f = new TCadClientesForm1(nullptr, &Conn(), Audit());
    f->Show();
    return f;
  }
};

// The clients are stored as MARIA, ANA, ZECA, so a form that followed the order of storing instead
// of the name would fail at the first check.
TEST_F(ClientFormTest, ShowsClientsInNameOrderWithTheirDocumentCommercialDataAndNavigationNotices) {
  Grava("MARIA", "", "11.222.333/0001-81", "ATIVO");
  int ana = Grava("ANA", "123.456.789-09", "", "ATIVO");
  Grava("ZECA", "987.654.321-00", "", "ATIVO");
  // Only ANA gets a commercial row, and it leaves some columns out. The labels must therefore show
  // stored values (1234.5 as "R$ 1234,50", with no thousands separator) beside placeholders for
  // the columns left null.
  Executa("INSERT INTO CadClientesInfCom (CodCliente, DataUltCompra, ValorUltCompra, ValorMaiorAcum) VALUES (" +
          std::to_string(ana) + ", '2025-02-10', 1234.5, 99)");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  EXPECT_EQ(CadClientesForm1, f);
  EXPECT_EQ(f->PanelBlue->Caption(), "   Cadastro de Clientes");
  EXPECT_EQ(f->PanelBlue->Color(), core::AjustaCorTema(ui::RGB(52, 135, 255)));
  EXPECT_EQ(f->PanelMinimize->Caption(), "-");
  EXPECT_EQ(f->Left(), ui::Screen->WorkAreaLeft() + (ui::Screen->WorkAreaWidth() - f->Width()) / 2);
  // Centred in the work area, then raised by 14 pixels: with a work area 1040 high starting at 0
  // and a form 700 high, the top is 340 / 2 - 14 = 156.
  EXPECT_EQ(f->Top(), ui::Screen->WorkAreaTop() + (ui::Screen->WorkAreaHeight() - f->Height()) / 2 - 14);
  // The first by name, a person: the document only in the CPF box.
  EXPECT_EQ(f->Edit1->Text(), "ANA");
  EXPECT_EQ(f->CodClienteAtual(), ana);
  EXPECT_EQ(f->MaskEdit2->Text(), "123.456.789-09");
  // An empty masked box still returns its separators with blanks between them, so emptiness is
  // compared with the bare mask and not with an empty string.
  EXPECT_EQ(f->MaskEdit3->Text(), "  .   .   /    -  ");
  EXPECT_EQ(f->ComboBox4->Text(), "ATIVO");
  // Grava gives no registration date, so this is the date filled in by the store. The literal
  // holds only while the test's current date is 15 March 2025.
  EXPECT_EQ(f->MaskEdit7->Text(), "15/03/2025");
  EXPECT_EQ(f->EditsNF[6]->Text(), "SAO PAULO");
  EXPECT_EQ(f->Panel5->Caption(), "ID do cliente: " + std::to_string(ana));
  EXPECT_EQ(f->PanelStatusBar->Caption(),
            "   Qtde. Clientes Cadastrados: 3   |   F3 = Consultar CNPJ   |   F4 = Consultar Código do Município   |");
  EXPECT_EQ(f->Label69->Caption(), "10/02/2025");
  EXPECT_EQ(f->Label70->Caption(), "R$ 1234,50");
  EXPECT_EQ(f->Label71->Caption(), "R$ 0,00");
  EXPECT_EQ(f->Label72->Caption(), "00/00/000");
  EXPECT_EQ(f->Label73->Caption(), "R$ 99,00");

  // A firm: only the CNPJ box; no commercial row: every placeholder.
  Click(f->SpeedButton6);
  EXPECT_EQ(f->Edit1->Text(), "MARIA");
  EXPECT_EQ(f->MaskEdit2->Text(), "   .   .   -  ");
  EXPECT_EQ(f->MaskEdit3->Text(), "11.222.333/0001-81");
  EXPECT_EQ(f->Label69->Caption(), "00/00/0000");
  EXPECT_EQ(f->Label70->Caption(), "R$ 0,00");
  EXPECT_EQ(f->Label73->Caption(), "R$ 0,00");

  // Past the last: shown again, then the notice.
  Click(f->SpeedButton6);
  EXPECT_EQ(f->Edit1->Text(), "ZECA");
  // The state "past the end" takes a click of its own: this one leaves ZECA on screen silently,
  // and only the next one may give the notice.
  Click(f->SpeedButton6);
  EXPECT_EQ(f->Edit1->Text(), "ZECA");
  EXPECT_FALSE(dialogs.Shown("Fim do arquivo."));
  Click(f->SpeedButton6);
  EXPECT_TRUE(dialogs.Shown("Fim do arquivo."));
  EXPECT_EQ(f->Edit1->Text(), "ZECA");
  // From ZECA to ANA there are two rows, so one of the three clicks changes no client. The
  // beginning has the same silent step as the end, and the fourth click gives the notice.
  for (int i = 0; i < 3; ++i) Click(f->SpeedButton7);
  EXPECT_EQ(f->Edit1->Text(), "ANA");
  EXPECT_FALSE(dialogs.Shown("Início do Arquivo..."));
  Click(f->SpeedButton7);
  EXPECT_TRUE(dialogs.Shown("Início do Arquivo..."));
  EXPECT_EQ(f->Edit1->Text(), "ANA");
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

// Follows one new client from "Novo" through a refused and an accepted store to later changes of
// the same row. The steps build on each other, so their order matters.
TEST_F(ClientFormTest, NewClientHidesTheOtherPagesUntilStoredAndTypingADocumentEmptiesTheOther) {
  Grava("ANA", "123.456.789-09", "", "ATIVO");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  // Ticked first so that the unticked boxes checked after "Novo" show a real clearing and not
  // merely their starting state.
  ui::testing::Tick(f->CheckBox1);
  ui::testing::Tick(f->CheckBox8);
  // "Novo" empties them at once.
  Click(f->SpeedButton1);
  // NovoRegistro holds "S" while the form is entering a client not yet stored and is empty once a
  // stored client is shown. It decides whether "Gravar" adds a client or changes the shown one.
  EXPECT_EQ(f->NovoRegistro(), "S");
  for (auto* c : {f->CheckBox1, f->CheckBox4, f->CheckBox5, f->CheckBox8}) EXPECT_FALSE(c->Checked());
  EXPECT_TRUE(f->Edit1->Text().empty());
  EXPECT_TRUE(f->Panel5->Caption().empty());
  EXPECT_EQ(f->PageControl1->ActivePage(), f->TabDadosCadastrais);
  EXPECT_EQ(f->PageControl2->ActivePage(), f->TabEnderecoNF);
  // The companion tables are keyed by CodCliente, which a client has only after the first store.
  // Until then just the main data and the invoice address can be filled in.
  for (auto* aba : {f->TabComplemento, f->TabVendedores, f->TabInfComerciais, f->TabHistorico, f->TabCobranca,
                    f->TabEntrega})
    EXPECT_FALSE(aba->TabVisible()) << aba->Caption();
  EXPECT_TRUE(f->TabEnderecoNF->TabVisible());

  // Without a document: the message, nothing stored, still a new client.
  ui::testing::Type(f->Edit1, "bruno");
  ui::testing::Type(f->EditsNF[0], "sp");
  Click(f->SpeedButton2);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher o CPF ou CNPJ!"));
  EXPECT_EQ(Conta("CadClientes"), 1);
  EXPECT_EQ(f->NovoRegistro(), "S");

  // A CNPJ typed empties the CPF; a CPF typed empties the CNPJ and SUFRAMA.
  ui::testing::Type(f->MaskEdit2, "12345678909");
  ui::testing::Type(f->MaskEdit3, "11222333000181");
  EXPECT_EQ(f->MaskEdit2->Text(), "   .   .   -  ");
  ui::testing::Type(f->Edit3, "123");
  // This CPF stays in the box and is the one stored below, hence Tipo 'F'. It must differ from
  // ANA's 123.456.789-09, typed earlier: storing under a CPF already registered would change ANA
  // instead of adding BRUNO.
  ui::testing::Type(f->MaskEdit2, "98765432100");
  EXPECT_EQ(f->MaskEdit3->Text(), "  .   .   /    -  ");
  EXPECT_TRUE(f->Edit3->Text().empty());

  // Every caption of the identification reads whole, none over another.
  EXPECT_EQ(ui::testing::CrowdedChildren(f->GroupBox1), std::vector<std::string>{});

  std::filesystem::create_directories(Saida().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(f, (Saida().parent_path() / "screens" / "CadClientesForm1.png").string()));

  Click(f->SpeedButton2);
  EXPECT_TRUE(dialogs.Shown("Gravação realizada com sucesso!"));
  EXPECT_EQ(Conta("CadClientes", "Nome = 'BRUNO' AND Tipo = 'F'"), 1);
  EXPECT_TRUE(f->NovoRegistro().empty());
  EXPECT_EQ(f->Edit1->Text(), "BRUNO");
  // The blank after the 2 is part of the search, so that a count such as 20 does not match.
  EXPECT_NE(f->PanelStatusBar->Caption().find("Cadastrados: 2 "), std::string::npos);
  for (auto* aba : {f->TabComplemento, f->TabHistorico, f->TabCobranca}) EXPECT_TRUE(aba->TabVisible());
  // The whole list is compared: neither the direct store of ANA nor the refused first "Gravar" may
  // have left an audit entry.
  EXPECT_EQ(auditoria_, std::vector<std::string>{"CADASTRO NOVO - CLIENTE BRUNO"});

  // "Gravar" on a shown client changes that row, no second one.
  ui::testing::Type(f->Edit2, "loja do bruno");
  Click(f->SpeedButton2);
  EXPECT_EQ(Conta("CadClientes"), 2);
  EXPECT_EQ(Conta("CadClientes", "Fantasia = 'LOJA DO BRUNO'"), 1);

  // A registration date typed that the calendar has not: refused as typed,
  // the stored date stays.
  const std::string antes = Valor("SELECT DtCadastro FROM CadClientesDtCad WHERE CodCliente = " +
                                  std::to_string(f->CodClienteAtual()));
  // Ten backspaces cover the ten positions of dd/mm/yyyy, separators included. The eight digits
  // then fill the mask as 31/02/2026, which has the right shape but is no day of the calendar.
  ui::testing::Type(f->MaskEdit7, std::string(10, '\b') + "31022026");
  EXPECT_EQ(f->MaskEdit7->Text(), "31/02/2026");
  Click(f->SpeedButton2);
  EXPECT_EQ(dialogs.LastText(), "\"31/02/2026\" não é uma data (dd/mm/aaaa) válida para Data do Cadastro.");
  EXPECT_EQ(Valor("SELECT DtCadastro FROM CadClientesDtCad WHERE CodCliente = " + std::to_string(f->CodClienteAtual())),
            antes);
  // The refused text stays in the box, so the user can correct it instead of finding the stored
  // date put back.
  EXPECT_EQ(f->MaskEdit7->Text(), "31/02/2026");
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

// BETO, the only inactive client, stands between two active ones in name order, so the client
// shown after his deletion tells whether the form moved forward or back.
TEST_F(ClientFormTest, OnlyAnInactiveClientIsDeletedAfterTheQuestion) {
  Grava("ANA", "123.456.789-09", "", "ATIVO");
  Grava("BETO", "987.654.321-00", "", "INATIVO");
  Grava("CAIO", "111.444.777-35", "", "ATIVO");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  // The question is scripted for the active client too: three clicks on delete use up three
  // questions. The status is thus looked at only after the user has confirmed.
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->SpeedButton4);
  EXPECT_TRUE(dialogs.Shown("Não será possível excluir este cliente, pois, é um cliente ATIVO"));
  EXPECT_EQ(Conta("CadClientes"), 3);

  Click(f->SpeedButton6);
  // An ASSERT, because the deletions below would act on the wrong client if the step had not
  // reached BETO.
  ASSERT_EQ(f->Edit1->Text(), "BETO");
  dialogs.Question("Confirma a Exclusão do Registro?").Cancel();
  Click(f->SpeedButton4);
  EXPECT_EQ(Conta("CadClientes"), 3);
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->SpeedButton4);
  EXPECT_EQ(Conta("CadClientes"), 2);
  // The client after the deleted one takes its place on screen.
  EXPECT_EQ(f->Edit1->Text(), "CAIO");
  EXPECT_NE(f->PanelStatusBar->Caption().find("Cadastrados: 2 "), std::string::npos);
  ui::testing::CloseForm(f);
  ui::testing::Drain();
  dialogs.ExpectAllUsed();
}

// With no row left to show, the form must fall into the new-client state, the same one it opens in
// when the registry is empty.
TEST_F(ClientFormTest, DeletingTheLastClientLeavesTheCountAtZero) {
  Grava("BETO", "987.654.321-00", "", "INATIVO");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  EXPECT_NE(f->PanelStatusBar->Caption().find("Cadastrados: 1 "), std::string::npos);
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->SpeedButton4);
  EXPECT_EQ(Conta("CadClientes"), 0);
  EXPECT_EQ(f->NovoRegistro(), "S");
  EXPECT_EQ(f->PanelStatusBar->Caption(),
            "   Qtde. Clientes Cadastrados: 0   |   F3 = Consultar CNPJ   |   F4 = Consultar Código do Município   |");
  ui::testing::CloseForm(f);
  ui::testing::Drain();
  dialogs.ExpectAllUsed();
}

TEST_F(ClientFormTest, LocalizarShowsTheClientChosenWithOkOnly) {
  Grava("ANA", "123.456.789-09", "", "ATIVO");
  Grava("ZECA", "987.654.321-00", "", "ATIVO");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  // Closed with "X": the client on screen stays, even with a result listed.
  dialogs.Modal<TLocalizarClientesForm1>([](TLocalizarClientesForm1& d) {
    // The handler is registered before the click because the search window is modal: the click
    // does not return until the window closes, so the typing has to happen from inside.
    ui::testing::Type(d.Edit1, "ZECA");
    ui::testing::Click(d.PanelClose);
  });
  Click(f->SpeedButton5);
  EXPECT_EQ(f->Edit1->Text(), "ANA");
  dialogs.Modal<TLocalizarClientesForm1>([](TLocalizarClientesForm1& d) {
    ui::testing::Type(d.Edit1, "ZECA");
    ui::testing::Click(d.BitBtn2);
  });
  Click(f->SpeedButton5);
  EXPECT_EQ(f->Edit1->Text(), "ZECA");
  // Stepping on from the found client: it is the last one.
  Click(f->SpeedButton6);
  // The silent step at the end comes first here too, so the notice needs this second click. It
  // proves that the search moved the form's position in the list and did not just fill the boxes.
  Click(f->SpeedButton6);
  EXPECT_TRUE(dialogs.Shown("Fim do arquivo."));
  ui::testing::CloseForm(f);
  ui::testing::Drain();
  dialogs.ExpectAllUsed();
}

// The notice after "Gravar" is a window the user sees over the form, not
// only a line in the log.
TEST_F(ClientFormTest, GravarShowsTheSuccessNoticeOverTheForm) {
  Grava("ANA", "123.456.789-09", "", "ATIVO");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  // Collects the toasts anew on each call. A stored list would keep pointers to windows that have
  // closed since.
  auto toasts = [] {
    std::vector<core::TFrmToast*> v;
    for (ui::TForm* w : ui::Screen->FormList())
      if (auto* t = dynamic_cast<core::TFrmToast*>(w)) v.push_back(t);
    return v;
  };
  // Expires toasts still open from before, so that the count of one below can only come from this
  // "Gravar". Drain lets the closing finish before anything is counted.
  for (core::TFrmToast* t : toasts()) ui::testing::Fire(t->FTimer);
  ui::testing::Drain();
  ui::testing::Type(f->Edit2, "loja da ana");
  Click(f->SpeedButton2);
  ASSERT_EQ(toasts().size(), 1u);
  core::TFrmToast* toast = toasts().front();
  EXPECT_TRUE(toast->Handle()->isVisible());
  EXPECT_EQ(toast->Label1->Caption(), "Gravação realizada com sucesso!");
  EXPECT_TRUE(f->Handle()->frameGeometry().intersects(toast->Handle()->frameGeometry()));
  // Fires the toast's own timer instead of waiting for it. `toast` must not be used after the
  // Drain that follows.
  ui::testing::Fire(toast->FTimer);
  ui::testing::Drain();
  EXPECT_TRUE(toasts().empty());
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

// "Novo" and closing the window act at once; "Novo" leaves the salesperson's
// commission box as it was.
TEST_F(ClientFormTest, ClosingOrNovoOverTypedDataActsAtOnce) {
  Grava("ANA", "123.456.789-09", "", "ATIVO");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  f->PageControl1->SetActivePage(f->TabVendedores);
  // The handler is called by hand after SetActivePage, so the form does what it does when the user
  // changes the page.
  f->PageControl1->OnChange(f->PageControl1);
  ui::testing::Type(f->Edit73, "2,5");
  f->PageControl1->SetActivePage(f->TabDadosCadastrais);
  f->PageControl1->OnChange(f->PageControl1);
  ui::testing::Type(f->Edit2, "loja");
  Click(f->SpeedButton1);
  EXPECT_EQ(f->NovoRegistro(), "S");
  EXPECT_TRUE(f->Edit2->Text().empty());
  EXPECT_EQ(f->Edit73->Text(), "2,5");
  ui::testing::Type(f->Edit1, "bruno");
  ui::testing::CloseForm(f);
  ui::testing::Drain();
  // An empty log means that neither "Novo" nor the closing asked or reported anything. The count
  // of one then shows that the typed "bruno" was dropped, not stored on the way out.
  EXPECT_TRUE(dialogs.Log().empty()) << dialogs.LastText();
  EXPECT_EQ(Conta("CadClientes"), 1);
}

// A new installation has no client: the form opens as after "Novo", so the
// client the user types is stored by "Gravar".
TEST_F(ClientFormTest, AnEmptyRegistryOpensForANewClientStoredByGravar) {
  ScriptedDialogs dialogs;
  auto* f = Abre();
  EXPECT_EQ(f->NovoRegistro(), "S");
  EXPECT_EQ(f->PanelStatusBar->Caption(),
            "   Qtde. Clientes Cadastrados: 0   |   F3 = Consultar CNPJ   |   F4 = Consultar Código do Município   |");
  EXPECT_FALSE(f->TabComplemento->TabVisible());
  // Fills a client for storing: name, CNPJ and, in the invoice boxes, UF at index 0, address at 2
  // and city at 6. It types into whatever the form shows, so a second client needs "Novo" first.
  auto digita = [&](const std::string& nome, const std::string& cnpj) {
    ui::testing::Type(f->Edit1, nome);
    ui::testing::Type(f->MaskEdit3, cnpj);
    ui::testing::Type(f->EditsNF[0], "sp");
    ui::testing::Type(f->EditsNF[2], "avenida paulista");
    ui::testing::Type(f->EditsNF[6], "sao paulo");
  };
  digita("cliente exemplo", "99888777000100");
  Click(f->SpeedButton2);
  // The notice that a client must be registered first would block the very first one, so its
  // absence is checked along with the success.
  EXPECT_FALSE(dialogs.Shown("É necessário cadastrar 1 cliente!"));
  EXPECT_TRUE(dialogs.Shown("Gravação realizada com sucesso!"));
  EXPECT_EQ(Conta("CadClientes", "Nome = 'CLIENTE EXEMPLO'"), 1);
  EXPECT_TRUE(f->NovoRegistro().empty());

  // After the store the form shows the client just added. Without this click the next "Gravar"
  // would change that row and the first name would be lost.
  Click(f->SpeedButton1);
  digita("segundo cliente", "11222333000181");
  Click(f->SpeedButton2);
  EXPECT_EQ(Conta("CadClientes", "Nome = 'SEGUNDO CLIENTE'"), 1);
  dialogs.ExpectAllUsed();
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

// A box takes the length the layout gives it; what the database cannot hold
// is the database layer's refusal, nothing stored.
TEST_F(ClientFormTest, BoxesTakeTheirLayoutLengthsAndWhatTheDatabaseCannotHoldIsItsRefusal) {
  ScriptedDialogs dialogs;
  auto* f = Abre();
  struct Caso {
    ui::TEdit* caixa;
    size_t comprimento;
  };
  // Sixty characters exceed each of these limits, so the size left in the box is its limit. The
  // sixty backspaces afterwards are enough to empty any of them.
  const Caso casos[] = {{f->Edit1, 54}, {f->EditsNF[3], 24}, {f->Edit3, 50}, {f->Edit69, 50}};
  for (const Caso& c : casos) {
    ui::testing::Type(c.caixa, std::string(60, '1'));
    EXPECT_EQ(c.caixa->Text().size(), c.comprimento) << c.caixa->Name();
    ui::testing::Type(c.caixa, std::string(60, '\b'));
  }
  ui::testing::Type(f->Edit1, "cliente exemplo");
  ui::testing::Type(f->MaskEdit3, "99888777000100");
  ui::testing::Type(f->EditsNF[0], "sp");
  ui::testing::Type(f->EditsNF[2], "avenida paulista");
  ui::testing::Type(f->EditsNF[6], "sao paulo");
  // A number longer than its column and a character the database has not:
  // each is the database layer's refusal, nothing is stored.
  struct Recusa {
    ui::TEdit* caixa;
    std::string texto;
  };
  // Both texts get past the boxes: twelve digits fit in the 24 that EditsNF[3] takes, and Edit2
  // accepts the four-byte character. The refusal can therefore come only on storing.
  const Recusa recusas[] = {{f->EditsNF[3], std::string(12, '9')}, {f->Edit2, "loja \xF0\x9F\x98\x80"}};
  for (const Recusa& r : recusas) {
    ui::testing::Type(r.caixa, r.texto);
    // Read afresh before each click, so that the message left by the first refusal is not taken
    // for the second one.
    const std::string antes = dialogs.LastText();
    Click(f->SpeedButton2);
    EXPECT_NE(dialogs.LastText(), antes) << r.caixa->Name();
    EXPECT_EQ(dialogs.LastText().find("O campo"), std::string::npos) << dialogs.LastText();
    EXPECT_EQ(Conta("CadClientes"), 0);
    // Still a new client after the failure, so the next round tries an insert again and not a
    // change to a row that does not exist.
    EXPECT_EQ(f->NovoRegistro(), "S");
    // The size counts bytes, not characters: "loja " and the last character make 5 + 4 = 9
    // backspaces for six characters. The surplus does nothing on an empty box.
    ui::testing::Type(r.caixa, std::string(r.texto.size(), '\b'));
  }
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

// Tab walks the main data in the order the boxes stand on screen.
TEST_F(ClientFormTest, TabFollowsTheMainDataInScreenOrder) {
  Grava("ANA", "123.456.789-09", "", "ATIVO");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  Click(f->SpeedButton1);
  ui::testing::Drain();
  ASSERT_TRUE(f->Edit1->Focused());
  ui::TWinControl* ordem[] = {f->Edit2, f->MaskEdit2, f->MaskEdit3, f->MaskEdit1, f->ComboBox1, f->Edit3};
  for (ui::TWinControl* esperado : ordem) {
    // At this point the focus is still on MaskEdit3, so the CNPJ is typed before Tab leaves that
    // box. Its check digits are right, so leaving raises no question, and none is scripted.
    if (esperado == f->MaskEdit1) ui::testing::Type(f->MaskEdit3, "11222333000181");
    // The key goes to the widget that really has the focus, so each Tab starts where the last one
    // ended. A wrong stop shifts the later ones as well.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ui::testing::Drain();
    EXPECT_TRUE(esperado->Focused()) << esperado->Name() << " after Tab";
  }
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

// Opens the form twice, first without the edition text and then with it, since the box's
// visibility is checked on a form opened after the text was set. The edition's table has to exist
// before the second opening.
TEST_F(ClientFormTest, JxEditionKeepsTheLabourAndMaterialsChoiceUntilTheClientIsDeleted) {
  // Other editions neither show the box nor touch the edition's table.
  TextoCustomizacaoMenu = "";
  Grava("ANA", "123.456.789-09", "", "ATIVO");
  auto* f = Abre();
  EXPECT_FALSE(f->CheckBox6->Visible());
  ui::testing::CloseForm(f);
  ui::testing::Drain();

  // The JX start-up creates the edition's table and reads ExibirModulos.
  Exec("RECREATE TABLE CadClientesSepMOIns (IDPK Integer, CodCliente Integer, SepararMOInsumos Boolean)");
  TextoCustomizacaoMenu = "JX|||";
  f = Abre();
  ASSERT_TRUE(f->CheckBox6->Visible());
  EXPECT_EQ(f->CheckBox6->Caption(), "Separar M.O. de Insumos");
  EXPECT_FALSE(f->CheckBox6->Checked());
  f->CheckBox6->SetChecked(true);
  Click(f->SpeedButton2);
  EXPECT_EQ(Valor("SELECT SepararMOInsumos FROM CadClientesSepMOIns"), "True");
  // Unticked on screen only, without storing. The reload must bring the tick back, which proves
  // that it is read from the table.
  f->CheckBox6->SetChecked(false);
  f->CarregaDadosCliente();
  EXPECT_TRUE(f->CheckBox6->Checked());

  f->CheckBox6->SetChecked(false);
  // An active client cannot be deleted, so the status is stored as INATIVO together with the
  // changed choice. The single row found next shows that a second store updates the choice instead
  // of adding a row.
  f->ComboBox4->SetText("INATIVO");
  Click(f->SpeedButton2);
  EXPECT_EQ(Conta("CadClientesSepMOIns"), 1);
  EXPECT_EQ(Valor("SELECT SepararMOInsumos FROM CadClientesSepMOIns"), "False");
  ScriptedDialogs dialogs;
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->SpeedButton4);
  EXPECT_EQ(Conta("CadClientes"), 0);
  EXPECT_EQ(Conta("CadClientesSepMOIns"), 0);
  ui::testing::CloseForm(f);
  ui::testing::Drain();
  dialogs.ExpectAllUsed();
  // The edition text is a global that outlives the test. Left at "JX|||", it would make later
  // forms look for the table dropped on the next line.
  TextoCustomizacaoMenu = "";
  Exec("DROP TABLE CadClientesSepMOIns");
}

// Typing a registered CPF after "Novo" must change its owner, ANA, while "AAA PRIMEIRO" was the
// client on screen. The two differ in status and in the labour choice, so values carried over from
// the wrong client would show.
TEST_F(ClientFormTest, NovoWithAStoredCpfUpdatesThatClientAndKeepsItsOwnRows) {
  Exec("RECREATE TABLE CadClientesSepMOIns (IDPK Integer, CodCliente Integer, SepararMOInsumos Boolean)");
  TextoCustomizacaoMenu = "JX|||";
  // The client shown first (name order) separates labour and materials.
  DadosCliente primeiro;
  primeiro.Nome = "AAA PRIMEIRO";
  primeiro.CPF = "529.982.247-25";
  primeiro.UF_NF = "SP";
  primeiro.Status = "ATIVO";
  primeiro.SepararMOInsumos = true;
  // A first store keeps the box as the stored client shows it (unticked).
  int cod_primeiro = GravaCliente(Conn(), primeiro, true, 0, {}).CodCliente;
  EXPECT_EQ(Valor("SELECT SepararMOInsumos FROM CadClientesSepMOIns"), "False");
  // The second store, with false and the code, is the one that writes the tick. Without it both
  // clients would hold False and a mix-up could not be seen.
  GravaCliente(Conn(), primeiro, false, cod_primeiro, {});
  int cod = Grava("ANA", "123.456.789-09", "", "INATIVO");
  DadosCliente ana;
  ana.Nome = "ANA";
  ana.CPF = "123.456.789-09";
  ana.UF_NF = "SP";
  ana.Status = "INATIVO";
  // These values live in companion tables and are not typed again after "Novo", so they tell
  // whether the store overwrites them with the emptied boxes.
  ana.NumVale = "7";
  ana.ValorFatura = "150";
  ana.DataPrimCompra = "05/01/2024";
  ana.Lembrete = "LIGAR ANTES";
  ana.SepararMOInsumos = false;
  GravaCliente(Conn(), ana, false, cod, {});
  // Starts with a blank because it is appended directly to a table name. It uses the code from the
  // first store, so each check below also proves that ANA kept her code.
  std::string onde = " WHERE CodCliente = " + std::to_string(cod);

  ScriptedDialogs dialogs;
  auto* f = Abre();
  ASSERT_EQ(f->Edit1->Text(), "AAA PRIMEIRO");
  // Together with the name check above, this makes sure the client left by "Novo" is the ticked
  // one. Otherwise the False expected for ANA at the end would prove nothing.
  ASSERT_TRUE(f->CheckBox6->Checked());
  Click(f->SpeedButton1);
  ASSERT_EQ(f->NovoRegistro(), "S");
  ui::testing::Type(f->Edit1, "ana maria");
  ui::testing::Type(f->MaskEdit2, "12345678909");
  ui::testing::Type(f->EditsNF[0], "sp");
  Click(f->SpeedButton2);
  ui::testing::Drain();

  // Still two clients: the typed 12345678909 takes the stored form 123.456.789-09 through the mask
  // and finds ANA. Her name changes to the one typed, and her companion rows stay.
  EXPECT_EQ(Conta("CadClientes"), 2);
  EXPECT_EQ(Valor("SELECT Nome FROM CadClientes" + onde), "ANA MARIA");
  EXPECT_EQ(Valor("SELECT NumVale FROM CadClientesVale" + onde), "7");
  EXPECT_EQ(Valor("SELECT DataPrimCompra FROM CadClientesInfCom" + onde), "05/01/2024");
  EXPECT_EQ(Valor("SELECT DetLembrete FROM CadClientesLemb" + onde), "LIGAR ANTES");
  EXPECT_EQ(Valor("SELECT Status FROM CadClientesStatus" + onde), "INATIVO");
  EXPECT_EQ(Valor("SELECT SepararMOInsumos FROM CadClientesSepMOIns" + onde), "False");
  ui::testing::CloseForm(f);
  ui::testing::Drain();
  TextoCustomizacaoMenu = "";
  Exec("DROP TABLE CadClientesSepMOIns");
}

}  // namespace
}  // namespace quinvo::registries
