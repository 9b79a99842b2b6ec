// The contracts of the Obrelta edition: the duplicate rule per provider and
// taker, the strict value, the edit dialog and the detail guard.
#include <gtest/gtest.h>

#include <functional>

#include <cstdlib>
#include <filesystem>

#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "editions/obrelta/data/contracts_data.h"
#include "editions/obrelta/forms/contract_entry_layout.h"
#include "editions/obrelta/forms/lancamento_contratos_form.h"
#include "editions/obrelta/forms/lancamento_det_contratos_form.h"
#include "editions/obrelta/forms/listagem_contratos_form.h"
#include "editions/obrelta/forms/menu_obrelta_form.h"
#include "platform/base/convert.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"
#include "platform/report/testing/machine_locale.h"
#include "system_tools/main_timers.h"
#include "system_tools/obrelta.h"

namespace quinvo::editions::obrelta {
namespace {

namespace fs = std::filesystem;
using ui::testing::Click;
using ui::testing::ScriptedDialogs;

// Drives the contract forms against a test database, from typed fields and clicks to the rows
// found in the tables afterwards. The fixture stores companies and a client, makes the data module
// and the contract tables, and has helpers that fill the entry form, open a year's listing or
// store a ready contract. The forms are given no connection, so the module must exist before the
// first of them. Answers to dialogs are registered before the click or key that opens them. The
// listing takes its year from the global AnoAtual, which must be set before it is shown.
class ContractsTest : public ::testing::Test {
 protected:
  // Companies 1 and 2 and client 5 are the keys used throughout the tests. The module comes before
  // the contract tables because its ZQuery1 is one of the two queries they are made with.
  void SetUp() override {
    db_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{"CadEmpresas", "CadClientes"});
    for (const char* sql : {"insert into CadEmpresas (CodEmpresa, RazaoSocial, NomeFantasia) values (1, 'OBRAS SA', 'OBRAS')",
                            "insert into CadEmpresas (CodEmpresa, RazaoSocial, NomeFantasia) values (2, 'OUTRA SA', 'OUTRA')",
                            "insert into CadClientes (CodCliente, Nome, CPF_CNPJ) values (5, 'PREFEITURA', '11.222.333/0001-81')"})
      db_->Executa(sql);
    // The edition's entry makes its data module and the contract tables
    // before its menu opens (the forms make no table).
    md_ = std::make_unique<system_tools::TMD_Obrelta>(nullptr, &db_->Conexao());
    db::Query principal;
    principal.SetConnection(&db_->Conexao());
    system_tools::CriaTabelasContratosObrelta(Conn(), *md_->ZQuery1, principal);
  }
  // The module holds the address of the database's connection, so it is freed first.
  void TearDown() override { md_.reset(); }
  db::Connection& Conn() { return db_->Conexao(); }
  // Runs a query whose first column is a number. Without a row it gives -1, which no count can be,
  // so the comparison in the caller fails.
  int Count(const std::string& sql) {
    auto st = Conn().Prepare(sql);
    st->Execute();
    std::vector<db::Value> r;
    return st->Fetch(r) ? static_cast<int>(r[0].ToInt64()) : -1;
  }
  // Fills the entry form with a complete contract for client 5, leaving the company and the value
  // to the caller. The number is set to CT-1 on each call, so a test that wants another number or
  // state must set it after this one.
  void Preenche(TLancamentoContratosForm1* f, int empresa, const std::string& valor) {
    f->DBLookupComboBox1->SetKeyValue(empresa);
    f->DBLookupComboBox2->SetKeyValue(5);
    f->ComboBox1->SetText("ATIVO");
    f->Edit1->SetText("2026");
    f->MaskEdit1->SetText("01/01/2026");
    f->MaskEdit2->SetText("31/12/2026");
    f->Edit2->SetText("CT-1");
    f->Edit3->SetText(valor);
  }
  // The listing of a year, shown.
  TListagemContratosForm1* Listagem(int ano) {
    AnoAtual = ano;  // as the edition button sets it
    // The form has no owner: the caller closes and deletes it.
    auto* f = new TListagemContratosForm1(nullptr);
    f->Show();
    return f;
  }
  // Contract CT-1 of 2026 with one line of 1.000,00 (900,00 net, 100,00
  // retained); `ajusta` changes the line before it is stored.
  void UmContratoDeUmaLinha(const std::function<void(Detalhe&)>& ajusta) {
    Contrato c{.cod_empresa = 1, .cod_cliente = 5, .tipo = "ATIVO", .ano = 2026, .inicio = Date{2026, 1, 15},
               .fim = Date{2026, 12, 31}, .numero = "CT-1", .valor = 1500};
    // Stores the contract first, because this call fills c.id, which ties the line below to it. A
    // failed assert leaves this helper but not the test that called it.
    ASSERT_EQ(LancaContrato(Conn(), c), "");
    Detalhe d{.cod_empresa = 1, .cod_cliente = 5, .id_contrato = c.id, .num_contrato = "CT-1",
              .emissao = Date{2026, 2, 3}, .num_nfse = 1, .competencia = Date{2026, 2, 1}, .local = "OBRA SUL",
              .valor_total = 1000, .valor_liquido = 900, .valor_retencao = 100, .vencimento = Date{2026, 3, 10}};
    ajusta(d);
    ASSERT_EQ(LancaDetalhe(Conn(), d), "");
  }
  // The print menu's answer: every contract or the selected one.
  static void Escolhe(ScriptedDialogs& dialogs, bool selecionado) {
    // Registers the answer and returns; the menu opens later, at the click on print. That is why
    // selecionado is captured by value: the parameter no longer exists when the handler runs.
    dialogs.Modal("ListagemContratosMenuImpForm1", [selecionado](ui::TForm& m) {
      auto& menu = static_cast<TListagemContratosMenuImpForm1&>(m);
      (selecionado ? menu.RadioButton2 : menu.RadioButton1)->SetChecked(true);
      Click(menu.SpeedButton1);
    });
  }
  std::unique_ptr<tabledata::BancoTeste> db_;
  std::unique_ptr<system_tools::TMD_Obrelta> md_;
};

// The text a grid shows in the first row of the column over `campo`.
std::string TextoDaColuna(const ui::TDBGrid* g, const char* campo) {
  // Looks through the visible columns and stops at the first over this field, so the position of
  // the column does not matter to the tests.
  for (int c = 0; c < g->ColumnCount(); ++c)
    if (g->VisibleColumn(c)->FieldName == campo) return g->CellText(0, c);
  // The text names the field that was not found, so the failed comparison explains itself.
  return "(no column " + std::string(campo) + ")";
}

TEST_F(ContractsTest, ARepeatIsRefusedForTheSamePairOnlyAndTheValueIsStrict) {
  ScriptedDialogs dialogs;
  auto* f = new TLancamentoContratosForm1(nullptr);
  f->Show();
  // The form is clicked as it opened, with its fields not yet filled, which must give the message
  // and no row.
  Click(f->BitBtn1);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher todos os campos!"));
  Preenche(f, 1, "1.500,00");
  Click(f->BitBtn1);
  // The thousands separator stored 0 once.
  EXPECT_EQ(Count("select count(*) from LancContratos where ValorContrato = 1500 and NumContrato = 'CT-1'"), 1);
  // Same company, client and number with another value: the value is not part of what makes a
  // repeat.
  Preenche(f, 1, "10");
  Click(f->BitBtn1);
  EXPECT_TRUE(dialogs.Shown(kContratoRepetido));
  // Company 2 makes a different pair, so the same CT-1 is accepted and the count goes to 2.
  Preenche(f, 2, "10");
  Click(f->BitBtn1);
  EXPECT_EQ(Count("select count(*) from LancContratos"), 2);
  // The number is changed to CT-2 as well, so that the repeat rule cannot be what stops this one:
  // the word in the value field is.
  Preenche(f, 2, "dez");
  f->Edit2->SetText("CT-2");
  Click(f->BitBtn1);
  EXPECT_EQ(Count("select count(*) from LancContratos"), 2);
  // The form's own list must agree with the table after the clicks that stored and those that were
  // refused.
  EXPECT_EQ(f->ZQyLancContratos->RecordCount(), 2);
  // The state is an editable drop-down: a text typed instead is stored as typed.
  Preenche(f, 2, "10");
  f->Edit2->SetText("CT-3");
  f->ComboBox1->SetText("Suspenso");
  Click(f->BitBtn1);
  EXPECT_EQ(Count("select count(*) from LancContratos where TipoContrato = 'Suspenso' and NumContrato = 'CT-3'"), 1);
  const fs::path dir = quinvo::test_output::Folder("screens");
  EXPECT_TRUE(ui::testing::Grab(f, (dir / "LancamentoContratosForm1.png").string()));
  f->Close();
  delete f;
}

TEST_F(ContractsTest, TheContractListOpensOnTheContractStartingToday) {
  ScriptedDialogs dialogs;
  auto* f = new TLancamentoContratosForm1(nullptr);
  f->Show();  // makes the edition's tables
  f->Close();
  delete f;
  // The day is read when the test runs, so the contract that must be found moves with the
  // calendar.
  const Date hoje = Date::Today();
  int id_hoje = 0;
  // Ordered by start, the one of today is not the first row.
  for (auto [numero, inicio] : {std::pair{"CT-A", Date{2000, 1, 1}}, {"CT-B", hoje}}) {
    Contrato c{.cod_empresa = 1, .cod_cliente = 5, .tipo = "ATIVO", .ano = hoje.year, .inicio = inicio,
               .fim = Date{hoje.year + 1, 12, 31}, .numero = numero, .valor = 10};
    ASSERT_EQ(LancaContrato(Conn(), c), "");
    // LancaContrato has written the new id into c, and the one starting today is kept for the
    // comparison.
    if (inicio == hoje) id_hoje = c.id;
  }
  // The starting row is chosen while the form is being shown, so a new form is opened once both
  // contracts are stored.
  f = new TLancamentoContratosForm1(nullptr);
  f->Show();
  // CT-A starts in 2000 and comes first in the list; a form that stayed on its first row would
  // give the id of CT-A here.
  EXPECT_EQ(f->ZQyLancContratos->FieldByName("ID")->AsInteger(), id_hoje);
  EXPECT_EQ(f->DBGrid1->RowCount(), 2);
  f->Close();
  delete f;
}

TEST_F(ContractsTest, TheMenuShowsTheContractsCentredAboveTheMiddleAndFreesThemOnClose) {
  ScriptedDialogs dialogs;
  auto* m = new TMenuObreltaForm1(nullptr);
  m->Show();
  Click(m->SpeedButton2);
  // The cast tells which module button 2 embeds: another form would give null and stop the test.
  // The global pointer must name the same object.
  auto* f = dynamic_cast<TLancamentoContratosForm1*>(m->Embutido());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(LancamentoContratosForm1, f);
  EXPECT_TRUE(f->ZQyLancContratos->Active());
  // The button of the module shown is raised, while button 1 keeps its flat look.
  EXPECT_FALSE(m->SpeedButton2->Flat());
  EXPECT_TRUE(m->SpeedButton1->Flat());
  // The menu takes the width of its panel and of the module plus 10 pixels. The position below is
  // worked out from that final size, so the centring must come after the resizing.
  EXPECT_EQ(m->ClientWidth(), m->PanelMenu->Width() + f->Width() + 10);
  ASSERT_NE(ui::Screen, nullptr);
  EXPECT_EQ(m->Left(), (ui::Screen->Width() - m->Width()) / 2);
  EXPECT_EQ(m->Top(), (ui::Screen->Height() - m->Height()) / 2 - 14);
  // Closing the menu also frees the module shown and clears both pointers to it, so f must not be
  // used after this line.
  m->Close();
  EXPECT_EQ(m->Embutido(), nullptr);
  EXPECT_EQ(LancamentoContratosForm1, nullptr);
  delete m;
}

TEST_F(ContractsTest, TheWheelStepsTheTakerOnlyWhileItHasTheFocus) {
  // Gives the wheel a second row to reach: client 5 is at index 0 and client 6 at index 1.
  db_->Executa("insert into CadClientes (CodCliente, Nome, CPF_CNPJ) values (6, 'ZELADORIA', '123.456.789-09')");
  ScriptedDialogs dialogs;
  TLancamentoContratosForm1 f(nullptr);
  f.Show();
  ui::TDBLookupComboBox* tomador = f.DBLookupComboBox2;
  ASSERT_EQ(tomador->Items().Count(), 2);
  tomador->UserSelect(0);
  // With the focus in a text field the wheel is turned once over the taker and once over the form,
  // and neither turn may change the choice.
  ASSERT_TRUE(ui::testing::FocusTo(f.Edit1));
  ui::testing::Wheel(tomador, -1);
  ui::testing::Wheel(&f, -1);
  EXPECT_EQ(tomador->ItemIndex(), 0);
  ASSERT_TRUE(ui::testing::FocusTo(tomador));
  // Sent to the form, the turn still reaches the focused taker and steps down to client 6. The
  // turn of 1 on the combo itself then goes back up to client 5.
  ui::testing::Wheel(&f, -1);
  EXPECT_EQ(tomador->KeyValue().ToText(), "6");
  ui::testing::Wheel(tomador, 1);
  EXPECT_EQ(tomador->KeyValue().ToText(), "5");
  f.Close();
}

TEST_F(ContractsTest, AContractWithDetailLinesKeepsItsNumberAndCannotBeDeleted) {
  ScriptedDialogs dialogs;
  auto* f = new TLancamentoContratosForm1(nullptr);
  f->Show();
  Contrato c{.cod_empresa = 1, .cod_cliente = 5, .tipo = "ATIVO", .ano = 2026, .inicio = Date{2026, 1, 1},
             .fim = Date{2026, 6, 30}, .numero = "CT-9", .valor = 100};
  ASSERT_EQ(LancaContrato(Conn(), c), "");
  // Written straight to the table with the contract's id, its number and an invoice number, which
  // is enough for the contract to count as having lines.
  db_->Executa("insert into LancDetContratos (IDLancContratos, NumContrato, NumNFSe) values (" + std::to_string(c.id) +
               ", 'CT-9', 77)");
  // Both rows were stored without the form, so its list is read again, standing on this contract,
  // before F6 and the delete button act on the current row.
  f->ReabreLista(c.id);
  EXPECT_EQ(TextoDaColuna(f->DBGrid1, "VALORCONTRATO"), "100,00");
  // The handler runs inside the edit dialog that F6 opens further down. It captures by reference,
  // which works because this test is still running then.
  dialogs.Modal("LancamentoContratosManutForm1", [&](ui::TForm& m) {
    auto* d = static_cast<TLancamentoContratosManutForm1*>(&m);
    EXPECT_FALSE(d->Edit2->Enabled());
    EXPECT_EQ(d->Edit3->Text(), "100,00");
    const fs::path dir = quinvo::test_output::Folder("screens");
    EXPECT_TRUE(ui::testing::Grab(d, (dir / "LancamentoContratosManutForm1.png").string()));
    d->Edit3->SetText("1.500,00");
    // Code can still change the text of a disabled field. The count after F6 looks for CT-9 with
    // the new value, so the changed number must not have been stored.
    d->Edit2->SetText("OUTRO");
    Click(d->BitBtn1);
  });
  ui::testing::Key(f, ui::VK_F6);
  EXPECT_EQ(Count("select count(*) from LancContratos where ValorContrato = 1500 and NumContrato = 'CT-9'"), 1);
  // The question is asked and confirmed before the detail lines are looked at, so the refusal
  // comes after a yes and the contract stays in the table.
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown(kContratoComDetalhes));
  EXPECT_EQ(Count("select count(*) from LancContratos"), 1);
  f->Close();
  delete f;
}

TEST_F(ContractsTest, TheDetailStatusReadsPaidInGreenOrNotPaidInRedAndTheWheelStepsTheContracts) {
  ScriptedDialogs dialogs;
  TLancamentoDetContratosForm1 f(nullptr);
  // Nothing is bound before the form is shown.
  EXPECT_EQ(f.DBGrid1->DataSource()->DataSet(), nullptr);
  EXPECT_EQ(f.DBLookupComboBox3->ListSource()->DataSet(), nullptr);
  f.Show();
  // Showing the form is what connects the grid and the combos to their data sets.
  EXPECT_EQ(f.DBGrid1->DataSource()->DataSet(), f.ZQyLancDetContratos);
  EXPECT_EQ(f.DBLookupComboBox1->ListSource()->DataSet(), f.ZTbCadEmpresas);
  EXPECT_EQ(f.DBLookupComboBox3->ListSource()->DataSet(), f.ZQyLancContratos);
  Contrato a{.cod_empresa = 1, .cod_cliente = 5, .tipo = "ATIVO", .ano = 2026, .inicio = Date{2026, 1, 1},
             .fim = Date{2026, 6, 30}, .numero = "CT-A", .valor = 1};
  Contrato b = a;
  b.numero = "CT-B";
  ASSERT_EQ(LancaContrato(Conn(), a), "");
  ASSERT_EQ(LancaContrato(Conn(), b), "");
  // Text and colour must change together with the switch. The expected colours go through
  // AjustaCorTema, so the check holds under whichever theme is in use.
  ui::TCheckBox* status = f.Campos.ToggleSwitch1;
  EXPECT_FALSE(status->Checked());
  EXPECT_EQ(status->Caption(), "Não Pago");
  EXPECT_EQ(status->Font().Color(), core::AjustaCorTema(ui::RGB(255, 0, 0)));
  ASSERT_TRUE(ui::testing::Tick(status, true));
  EXPECT_EQ(status->Caption(), "Pago");
  EXPECT_EQ(status->Font().Color(), core::AjustaCorTema(ui::RGB(0, 0x80, 0)));

  // The keys are set by code, so the contract list is then reopened by a call of its own for this
  // company and client.
  f.DBLookupComboBox1->SetKeyValue(1);
  f.DBLookupComboBox2->SetKeyValue(5);
  f.ReabreContratos();
  ui::TDBLookupComboBox* contrato = f.DBLookupComboBox3;
  ASSERT_EQ(contrato->Items().Count(), 2);
  contrato->UserSelect(0);
  // Both contracts start on the same day, so the first key is read from the combo and not assumed
  // to be that of CT-A.
  const std::string primeiro = contrato->KeyValue().ToText();
  // With the focus in an edit the wheel leaves the contract alone; the same turn steps it once the
  // combo has the focus.
  ASSERT_TRUE(ui::testing::FocusTo(f.Campos.Edit[1]));
  ui::testing::Wheel(&f, -1);
  EXPECT_EQ(contrato->KeyValue().ToText(), primeiro);
  ASSERT_TRUE(ui::testing::FocusTo(contrato));
  ui::testing::Wheel(&f, -1);
  EXPECT_NE(contrato->KeyValue().ToText(), primeiro);
  // An emptied taker empties its document and closes the contracts.
  f.DBLookupComboBox2->OnClick(nullptr);
  EXPECT_EQ(f.Label3->Caption(), "11.222.333/0001-81");
  EXPECT_TRUE(f.ZQyLancContratos->Active());
  // A default db::Value means that no client is chosen. The click handler is then called directly,
  // since it is what updates the document and the contract list.
  f.DBLookupComboBox2->SetKeyValue(db::Value());
  f.DBLookupComboBox2->OnClick(nullptr);
  EXPECT_EQ(f.Label3->Caption(), "");
  EXPECT_FALSE(f.ZQyLancContratos->Active());
  f.Close();
}

// The repeat check looks at the contract list: a contract whose client row
// is gone is not listed, so it does not refuse a new one.
TEST_F(ContractsTest, AContractOfADeletedClientDoesNotBlockANewOne) {
  ScriptedDialogs dialogs;
  auto* f = new TLancamentoContratosForm1(nullptr);
  f->Show();  // makes the edition's tables
  f->Close();
  delete f;
  db_->Executa("insert into CadClientes (CodCliente, Nome, CPF_CNPJ) values (6, 'ESCOLA', '11.222.333/0001-81')");
  Contrato c{.cod_empresa = 1, .cod_cliente = 6, .tipo = "ATIVO", .ano = 2026, .inicio = Date{2026, 1, 1},
             .fim = Date{2026, 12, 31}, .numero = "CT-5", .valor = 10};
  ASSERT_EQ(LancaContrato(Conn(), c), "");
  Contrato repetido = c;
  // While client 6 exists the first contract is in the list, so an equal one is refused by the
  // message returned.
  EXPECT_EQ(LancaContrato(Conn(), repetido), kContratoRepetido);
  // Removes the client row alone. CT-5 stays in LancContratos, which is why the new one brings the
  // count to 2.
  db_->Executa("delete from CadClientes where CodCliente = 6");
  EXPECT_EQ(LancaContrato(Conn(), repetido), "");
  EXPECT_EQ(Count("select count(*) from LancContratos where NumContrato = 'CT-5'"), 2);
}

// "Excluir" leaves the list on the row after the deleted contract, or on the
// one before when the deleted one was the last.
TEST_F(ContractsTest, DeletingAContractLeavesTheListOnTheNextRow) {
  ScriptedDialogs dialogs;
  auto* f = new TLancamentoContratosForm1(nullptr);
  f->Show();
  std::vector<int> ids;
  // Starts in January, February and March fix the order of the list, so ids runs from its top row
  // to its bottom one.
  for (int mes = 1; mes <= 3; ++mes) {
    Contrato c{.cod_empresa = 1, .cod_cliente = 5, .tipo = "ATIVO", .ano = 2026, .inicio = Date{2026, mes, 1},
               .fim = Date{2026, 12, 31}, .numero = "CT-" + std::to_string(mes), .valor = 10};
    ASSERT_EQ(LancaContrato(Conn(), c), "");
    ids.push_back(c.id);
  }
  // Stands on the middle contract. Deleting it must lead to ids[2], which is then the last row, so
  // the second deletion has nothing after it and falls back to ids[0].
  f->ReabreLista(ids[1]);
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->SpeedButton1);
  EXPECT_EQ(f->ZQyLancContratos->RecordCount(), 2);
  EXPECT_EQ(f->ZQyLancContratos->FieldByName("ID")->AsInteger(), ids[2]);
  // One registered answer serves one question, so the second deletion needs its own.
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->SpeedButton1);
  EXPECT_EQ(f->ZQyLancContratos->RecordCount(), 1);
  EXPECT_EQ(f->ZQyLancContratos->FieldByName("ID")->AsInteger(), ids[0]);
  // Fails if one of the two confirmations was not asked for.
  dialogs.ExpectAllUsed();
  f->Close();
  delete f;
}

TEST_F(ContractsTest, AnInvoiceNumberAppearsOnceUnderAContractButMayRepeatUnderAnother) {
  ScriptedDialogs dialogs;
  auto* f = new TLancamentoDetContratosForm1(nullptr);
  f->Show();  // makes the edition's tables
  EXPECT_EQ(f->Find<ui::TPanel>("PanelBlue")->Caption(), "   Lançamento do Detalhamento de Contratos");
  Contrato a{.cod_empresa = 1, .cod_cliente = 5, .tipo = "ATIVO", .ano = 2026, .inicio = Date{2026, 1, 1},
             .fim = Date{2026, 6, 30}, .numero = "CT-A", .valor = 1};
  Contrato b = a;
  b.numero = "CT-B";
  ASSERT_EQ(LancaContrato(Conn(), a), "");
  ASSERT_EQ(LancaContrato(Conn(), b), "");
  // Enters one detail line through the form and clicks to store it. The order counts: company and
  // client first, then the contract list is reopened for that pair, and after that a contract can
  // be chosen from it. The fields are filled again on each call.
  auto linha = [&](int contrato, const std::string& valor, const std::string& emissao = "10/02/2026",
                   const char* nfse = "77") {
    f->DBLookupComboBox1->SetKeyValue(1);
    f->DBLookupComboBox2->SetKeyValue(5);
    f->ReabreContratos();
    f->DBLookupComboBox3->SetKeyValue(contrato);
    f->Campos.MaskEdit[1]->SetText(emissao);
    f->Campos.MaskEdit[2]->SetText("01/02/2026");
    f->Campos.MaskEdit[3]->SetText("10/03/2026");
    // The empty text at index 0 is a filler, so that the indexes match the edits numbered from 1
    // to 6.
    const char* textos[] = {"", nfse, "OBRA SUL", "PINTURA", "ESCOLA", "FEV", "1A"};
    for (int i = 1; i <= 6; ++i) f->Campos.Edit[i]->SetText(textos[i]);
    f->Campos.Edit[7]->SetText(valor);
    f->Campos.Edit[8]->SetText("900");
    f->Campos.Edit[9]->SetText("100");
    Click(f->BitBtn1);
  };
  linha(a.id, "1.000,00");
  EXPECT_EQ(Count("select count(*) from LancDetContratos where NumNFSe = 77 and ValorTotalNFse = 1000"), 1);
  EXPECT_EQ(f->ZQyLancDetContratos->FieldByName("VALORTOTALNFSE")->DisplayText(), "1.000,00");
  // The repeat is told with the number as typed, before any date is read.
  linha(a.id, "1000", "31/02/2026", "077");
  // 077 equals the stored 77, so the numbers are compared by value while the message keeps the
  // typed text. The date typed, 31 February, does not exist, and it must not be what stops the
  // line.
  EXPECT_TRUE(dialogs.Shown("O contrato CT-A com a NFSe 077 já foi lançado!"));
  // Contract CT-B has no invoice 77 yet, so the same number is stored a second time.
  linha(b.id, "1000");
  EXPECT_EQ(Count("select count(*) from LancDetContratos where NumNFSe = 77"), 2);
  // A letter in a value is stored as 0.
  linha(b.id, "1O00", "10/02/2026", "79");
  // The typed value has a letter O among its digits. The contract entry stores nothing for such a
  // text, whereas the detail entry stores the line with 0.
  EXPECT_EQ(Count("select count(*) from LancDetContratos where NumNFSe = 79 and ValorTotalNFse = 0"), 1);
  // Shown again, the list stands on the first line issued today.
  linha(b.id, "500", convert::FormatDate(Date::Today()), "78");
  // Runs the show handler again on the open form, because that is where the starting row is
  // chosen.
  f->FormShow();
  EXPECT_EQ(f->ZQyLancDetContratos->FieldByName("NUMNFSE")->AsInteger(), 78);
  // Goes back to a line of invoice 77, since F6 edits the current line and the dialog's first
  // check expects that number.
  f->ZQyLancDetContratos->Locate("NUMNFSE", db::Value(77));
  const fs::path dir = quinvo::test_output::Folder("screens");
  EXPECT_TRUE(ui::testing::Grab(f, (dir / "LancamentoDetContratosForm1.png").string()));
  // F6 opens the edit dialog on the current line.
  dialogs.Modal<TLancamentoDetContratosManutForm1>([&](TLancamentoDetContratosManutForm1& d) {
    EXPECT_EQ(d.Caption(), "Manutenção do Detalhamento de Contratos");
    EXPECT_EQ(d.Find<ui::TPanel>("PanelBlue")->Caption(), "   Manutenção do Detalhamento de Contratos");
    EXPECT_EQ(d.Campos.Edit[1]->Text(), "77");
    EXPECT_TRUE(ui::testing::Grab(&d, (dir / "LancamentoDetContratosManutForm1.png").string()));
    // One field emptied is stored empty; an emptied value stops the change.
    d.Campos.Edit[4]->SetText("");
    d.Campos.Edit[9]->SetText("");
    Click(d.BitBtn1);
    // Both lines still have their Obra: the emptied value stopped the whole change, so the other
    // emptied field was not stored on its own.
    EXPECT_EQ(Count("select count(*) from LancDetContratos where NumNFSe = 77 and Obra = 'ESCOLA'"), 2);
    d.Campos.Edit[9]->SetText("50");
    Click(d.BitBtn1);
    // An empty text and a null both count as empty here. Two lines carry invoice 77, so the count
    // of 1 also shows that the edit touched just the current one.
    EXPECT_EQ(Count("select count(*) from LancDetContratos where NumNFSe = 77 and (Obra = '' or Obra is null) and ValorRetencao = 50"), 1);
  });
  ui::testing::Key(f, ui::VK_F6);
  dialogs.ExpectAllUsed();
  f->Close();
  delete f;
}

}  // namespace
}  // namespace quinvo::editions::obrelta

namespace quinvo::editions::obrelta {
namespace {

TEST_F(ContractsTest, TheListingTotalsEveryLineCutsNamesAndStartsAPageAfterLineFifty) {
  ScriptedDialogs dialogs;
  // Both names are longer than their columns. The checks on the printed text expect the company to
  // end at "CONSTRUTORA ABCDE" and the client at "PREFEITURA MUNI".
  db_->Executa("update CadEmpresas set RazaoSocial = 'CONSTRUTORA ABCDEFGHIJ' where CodEmpresa = 1");
  db_->Executa("update CadClientes set Nome = 'PREFEITURA MUNICIPA' where CodCliente = 5");
  AnoAtual = 2026;  // as the edition button sets it
  auto* f = new TListagemContratosForm1(nullptr);
  f->Show();  // makes the edition's tables
  for (const char* numero : {"CT-1", "CT-2"}) {
    Contrato c{.cod_empresa = 1, .cod_cliente = 5, .tipo = "ATIVO", .ano = 2026, .inicio = Date{2026, 1, 1},
               .fim = Date{2026, 12, 31}, .numero = numero, .valor = 1500};
    ASSERT_EQ(LancaContrato(Conn(), c), "");
    // Five lines under each of two contracts make ten: 10 x 900 net, 10 x 1000 gross and 10 x 100
    // retained give the 9.000,00, 10.000,00 and 1.000,00 of the labels.
    for (int n = 1; n <= 5; ++n) {
      Detalhe d{.cod_empresa = 1, .cod_cliente = 5, .id_contrato = c.id, .num_contrato = numero,
                .emissao = Date{2026, 2, n}, .num_nfse = n, .competencia = Date{2026, 2, 1}, .local = "OBRA SUL",
                .servico = "PINTURA", .obra = "ESCOLA", .periodo = "FEV", .medicao = "1A", .valor_total = 1000,
                .valor_liquido = 900, .valor_retencao = 100, .vencimento = Date{2026, 3, 10}};
      ASSERT_EQ(LancaDetalhe(Conn(), d), "");
    }
  }
  // A contract of another year, which must stay out of the list and the totals of 2026. It is the
  // one expected at the end, when the year is changed.
  Contrato outro_ano{.cod_empresa = 1, .cod_cliente = 5, .tipo = "ATIVO", .ano = 2025, .inicio = Date{2025, 1, 1},
                     .fim = Date{2025, 12, 31}, .numero = "CT-0", .valor = 1};
  ASSERT_EQ(LancaContrato(Conn(), outro_ano), "");
  // The rows were stored after the form opened, so its show handler is run again to read them and
  // add up the totals.
  f->FormShow();
  EXPECT_EQ(f->ZQyLancContratos->RecordCount(), 2);
  EXPECT_EQ(TextoDaColuna(f->DBGrid1, "VALORCONTRATO"), "1.500,00");
  EXPECT_EQ(f->Label3->Caption(), "Total Líquido NFSe: 9.000,00");
  EXPECT_EQ(f->Label4->Caption(), "Valor Total NFSe: 10.000,00");
  EXPECT_EQ(f->Label5->Caption(), "Total Retenções: 1.000,00");
  // The lines come with their company and client.
  EXPECT_EQ(f->ZQyLancDetContratos->FieldByName("NOME")->AsString().substr(0, 10), "PREFEITURA");
  ASSERT_NE(f->ZQyLancDetContratos->FindField("NOMEFANTASIA"), nullptr);
  // While the report runs the grids are detached from the lists.
  bool ligadas = true;
  // The output handler is the one place from which the grids can be seen during the report.
  // ligadas starts as true, so a report that did not call it would fail the check as well.
  f->RDprint2->Saida = [&](const report::TRDprint&) {
    ligadas = f->DBGrid1->DataSource()->DataSet() || f->DBGrid2->DataSource()->DataSet();
  };
  dialogs.Modal("ListagemContratosMenuImpForm1", [](ui::TForm& m) {
    auto& menu = static_cast<TListagemContratosMenuImpForm1&>(m);
    menu.RadioButton1->SetChecked(true);
    const fs::path telas = quinvo::test_output::Folder("screens");
    EXPECT_TRUE(ui::testing::Grab(&menu, (telas / "ListagemContratosMenuImpForm1.png").string()));
    Click(menu.SpeedButton1);
  });
  f->ZQyLancContratos->Last();
  ASSERT_EQ(f->ZQyLancDetContratos->RecordCount(), 5);
  // Takes the id of the first contract and returns to the last, so that ending on the first row
  // after the print is a real move and not the row it started from.
  const int primeiro_id = [&] {
    f->ZQyLancContratos->First();
    const int id = f->ZQyLancContratos->FieldByName("ID")->AsInteger();
    f->ZQyLancContratos->Last();
    return id;
  }();
  Click(f->SpeedButton1);
  EXPECT_FALSE(ligadas);
  EXPECT_EQ(f->DBGrid2->DataSource()->DataSet(), f->ZQyLancDetContratos);
  // After the whole listing the list is back on its first contract.
  EXPECT_EQ(f->ZQyLancContratos->FieldByName("ID")->AsInteger(), primeiro_id);
  // The lines must have followed their contract back, not stayed with the last one printed.
  EXPECT_EQ(f->ZQyLancDetContratos->FieldByName("IDLANCCONTRATOS")->AsInteger(), primeiro_id);
  const std::string texto = f->RDprint2->TextoPlano();
  // Two contracts with their lines need more than one page; with a single page the limit of fifty
  // lines would hardly be tested.
  ASSERT_GE(f->RDprint2->PaginaAtual(), 2);
  EXPECT_NE(texto.find("CONSTRUTORA ABCDE|"), std::string::npos);
  EXPECT_EQ(texto.find("CONSTRUTORA ABCDEF"), std::string::npos);
  // The client's 16 letters end where the separator of column 34 stands.
  EXPECT_NE(texto.find("|PREFEITURA MUNI|"), std::string::npos);
  EXPECT_NE(texto.find("Total Retencoes: 1.000,00"), std::string::npos);
  // Every page starts under the header; no line past the 50th.
  for (int p = 0; p < f->RDprint2->PaginaAtual(); ++p) EXPECT_LE(f->RDprint2->Grade(p).size(), 50u);
  f->RDprint2->gerarTXT((quinvo::test_output::Folder("editions") / "contratos.txt").string());
  const fs::path telas = quinvo::test_output::Folder("screens");
  EXPECT_TRUE(ui::testing::Grab(f, (telas / "ListagemContratosForm1.png").string()));
  // The selected contract prints all its lines wherever the line grid
  // stands, under the year's totals; the year's list comes back after.
  f->ZQyLancDetContratos->First();
  f->ZQyLancDetContratos->Next();
  f->ZQyLancDetContratos->Next();
  dialogs.Modal("ListagemContratosMenuImpForm1", [](ui::TForm& m) {
    static_cast<TListagemContratosMenuImpForm1&>(m).RadioButton2->SetChecked(true);
    Click(static_cast<TListagemContratosMenuImpForm1&>(m).SpeedButton1);
  });
  Click(f->SpeedButton1);
  const std::string so = f->RDprint2->TextoPlano();
  size_t linhas = 0;
  // "OBRA SUL" is the place stored in each detail line, so counting it counts the lines printed:
  // five for one contract, against ten in the whole year.
  for (size_t p = so.find("OBRA SUL"); p != std::string::npos; p = so.find("OBRA SUL", p + 1)) ++linhas;
  EXPECT_EQ(linhas, 5u) << so;
  // The selected contract retains 5 x 100 = 500,00, but the total printed is still the year's.
  EXPECT_NE(so.find("Total Retencoes: 1.000,00"), std::string::npos);
  // Printing one contract must not leave the list narrowed to it.
  EXPECT_EQ(f->ZQyLancContratos->RecordCount(), 2);
  EXPECT_EQ(f->DBGrid1->DataSource()->DataSet(), f->ZQyLancContratos);
  // The year is the program's, whatever the machine's clock says.
  AnoAtual = 2025;
  f->FormShow();
  ASSERT_EQ(f->ZQyLancContratos->RecordCount(), 1);
  // Compares the first four characters, so whatever follows them in the field has no effect.
  EXPECT_EQ(f->ZQyLancContratos->FieldByName("NUMCONTRATO")->AsString().substr(0, 4), "CT-0");
  f->Close();
  delete f;
}

// "Todos os Contratos" leaves out a contract without lines even when it is
// the year's only one; "Somente Selecionado" prints its row and the lines'
// titles.
TEST_F(ContractsTest, AContractWithoutLinesIsLeftOutOfTheWholeListing) {
  ScriptedDialogs dialogs;
  auto* f = Listagem(2026);
  Contrato c{.cod_empresa = 1, .cod_cliente = 5, .tipo = "ATIVO", .ano = 2026, .inicio = Date{2026, 1, 1},
             .fim = Date{2026, 12, 31}, .numero = "CT-7", .valor = 1500};
  ASSERT_EQ(LancaContrato(Conn(), c), "");
  // The contract was stored after the listing opened, so it is loaded now.
  f->FormShow();
  f->RDprint2->Saida = [](const report::TRDprint&) {};
  // Prints the same year both ways. selecionado is the answer given to the menu and also the
  // result expected, since CT-7 and the titles may appear just in the second pass.
  for (bool selecionado : {false, true}) {
    // Adds the choice to a failure's message, as both passes share the same checks.
    SCOPED_TRACE(selecionado);
    Escolhe(dialogs, selecionado);
    Click(f->SpeedButton1);
    const std::string texto = f->RDprint2->TextoPlano();
    EXPECT_EQ(texto.find("CT-7") != std::string::npos, selecionado) << texto;
    EXPECT_EQ(texto.find("Dt. Emis. NFSe") != std::string::npos, selecionado) << texto;
    EXPECT_NE(texto.find("Total Retencoes: 0,00"), std::string::npos) << texto;
  }
  f->Close();
  delete f;
}

// F2 finds a contract by its number, typed in any case and with blanks
// around it; an unknown number says so and an empty answer does nothing.
TEST_F(ContractsTest, F2FindsAContractByItsNumber) {
  ScriptedDialogs dialogs;
  auto* f = Listagem(2026);
  UmContratoDeUmaLinha([](Detalhe&) {});
  Contrato c{.cod_empresa = 1, .cod_cliente = 5, .tipo = "ATIVO", .ano = 2026, .inicio = Date{2026, 2, 1},
             .fim = Date{2026, 12, 31}, .numero = "CT-2", .valor = 900};
  ASSERT_EQ(LancaContrato(Conn(), c), "");
  f->FormShow();
  auto numero = [f] { return f->ZQyLancContratos->FieldByName("NUMCONTRATO")->AsString().substr(0, 4); };
  // Whichever contract comes first, the other one is searched for, so finding it has to move the
  // current row.
  f->ZQyLancContratos->First();
  const std::string primeiro = numero();
  const std::string outro = primeiro == "CT-1" ? "ct-2" : "ct-1";
  dialogs.Input("Localizar Contrato").Return(" " + outro + " ");
  ui::testing::Key(f, ui::VK_F2);
  // The number is compared with the stored upper-case form, though it was typed in lower case.
  EXPECT_EQ(numero(), primeiro == "CT-1" ? "CT-2" : "CT-1");
  EXPECT_FALSE(dialogs.Shown("Contrato não localizado!"));
  dialogs.Input("Localizar Contrato").Return("CT-9");
  ui::testing::Key(f, ui::VK_F2);
  EXPECT_TRUE(dialogs.Shown("Contrato não localizado!"));
  // The message of the search for CT-9 is still in the log; without clearing it, the last check
  // would find it and fail.
  dialogs.ClearLog();
  dialogs.Input("Localizar Contrato").Return("");
  ui::testing::Key(f, ui::VK_F2);
  EXPECT_FALSE(dialogs.Shown("Contrato não localizado!"));
  dialogs.ExpectAllUsed();
  f->Close();
  delete f;
}

// The report prints the stored texts as they were typed, leading blanks
// and all (the company's first 18 characters counted with them); a text of
// blanks only prints no line.
TEST_F(ContractsTest, TheListingPrintsTheStoredTextsAsTyped) {
  ScriptedDialogs dialogs;
  // The two leading blanks use up two places of the column: the name now ends at "ABC", where
  // without them it reached "ABCDE".
  db_->Executa("update CadEmpresas set RazaoSocial = '  CONSTRUTORA ABCDEFGH' where CodEmpresa = 1");
  auto* f = Listagem(2026);
  UmContratoDeUmaLinha([](Detalhe& d) {
    // The first text must keep its two blanks after the title, and the second, being blanks alone,
    // must leave out its title too.
    d.obra = "  BLOCO B";
    d.periodo = "   ";
  });
  f->FormShow();
  f->RDprint2->Saida = [](const report::TRDprint&) {};
  Escolhe(dialogs, false);
  Click(f->SpeedButton1);
  const std::string texto = f->RDprint2->TextoPlano();
  EXPECT_NE(texto.find("Obra:   BLOCO B"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("Periodo:"), std::string::npos) << texto;
  EXPECT_NE(texto.find("  CONSTRUTORA ABC|"), std::string::npos) << texto;
  f->Close();
  delete f;
}

// The listing writes dates and values the way the machine writes them.
TEST_F(ContractsTest, OnAnAmericanMachineTheListingPrintsItsDatesAndValues) {
  ScriptedDialogs dialogs;
  // Set before the listing opens, because the labels with the totals are written when the form is
  // shown and not at the print.
  report::testing::LocalDaMaquina americana(report::testing::MaquinaAmericana());
  auto* f = Listagem(2026);
  UmContratoDeUmaLinha([](Detalhe&) {});
  f->FormShow();
  EXPECT_EQ(f->Label3->Caption(), "Total Líquido NFSe: 900.00");
  EXPECT_EQ(f->Label4->Caption(), "Valor Total NFSe: 1,000.00");
  f->RDprint2->Saida = [](const report::TRDprint&) {};
  Escolhe(dialogs, false);
  Click(f->SpeedButton1);
  const std::string texto = f->RDprint2->TextoPlano();
  // Dates come as month, day and two-digit year without leading zeros, so 15 January 2026 is
  // 1/15/26; amounts take a comma for thousands and a point for decimals.
  for (const char* esperado : {"1/15/26", "12/31/26", "2/3/26", "3/10/26", "1,500.00", "1,000.00", "900.00",
                               "100.00", "Total Retencoes: 100.00"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  // Looks for the Brazilian forms of the same values, so a page that mixed the two styles would
  // fail as well.
  for (const char* brasileiro : {"15/01/2026", "1.500,00", "900,00"})
    EXPECT_EQ(texto.find(brasileiro), std::string::npos) << brasileiro << "\n" << texto;
  f->Close();
  delete f;
}

// "Somente Selecionado" on a year without contracts prints the header, an
// empty contract row with the lines' titles and the totals; closing the form
// closes the company table and the client list with the two lists.
TEST_F(ContractsTest, TheSelectedListingOfAnEmptyYearPrintsAnEmptyRowAndClosingClosesTheRegistries) {
  ScriptedDialogs dialogs;
  auto* f = Listagem(2031);
  // No contract is stored for 2031. The list must be open and empty, which is not the same as
  // closed, or the report would have no row to read from.
  ASSERT_TRUE(f->ZQyLancContratos->Active());
  ASSERT_TRUE(f->ZQyLancContratos->IsEmpty());
  bool impresso = false;
  // Records that the report reached the output, even with nothing to list.
  f->RDprint2->Saida = [&](const report::TRDprint&) { impresso = true; };
  Escolhe(dialogs, true);
  Click(f->SpeedButton1);
  EXPECT_TRUE(impresso);
  const std::string texto = f->RDprint2->TextoPlano();
  EXPECT_NE(texto.find("Listagem de Contratos"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Dt. Emis. NFSe"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Total Retencoes: 0,00"), std::string::npos) << texto;
  // The list must be open again after the print, although it has no rows.
  EXPECT_TRUE(f->ZQyLancContratos->Active());
  // The registries the contract forms opened are closed with the listing.
  AbreCadastros(Conn(), md_->ZTbCadEmpresas, md_->ZQyCadClientes);
  ASSERT_TRUE(md_->ZTbCadEmpresas->Active());
  ASSERT_TRUE(md_->ZQyCadClientes->Active());
  f->Close();
  // These two belong to the module and not to the form. The form itself still exists after Close,
  // so its own lists can be checked before the delete.
  EXPECT_FALSE(md_->ZTbCadEmpresas->Active());
  EXPECT_FALSE(md_->ZQyCadClientes->Active());
  EXPECT_FALSE(f->ZQyLancContratos->Active());
  EXPECT_FALSE(f->ZQyLancDetContratos->Active());
  delete f;
}

}  // namespace
}  // namespace quinvo::editions::obrelta
