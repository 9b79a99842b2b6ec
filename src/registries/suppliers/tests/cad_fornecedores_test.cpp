// The supplier registry on a real database: storing by document type, the
// account link, bank accounts and contacts, deletions, navigation and the
// supplier lookup.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/company/testing/company_row.h"
#include "core/data/md.h"
#include "core/data/row_stamp.h"
#include "platform/base/clock.h"
#include "core/system/globals.h"
#include "core/forms/module_registry.h"
#include "core/data/testing/md_test_database.h"
#include "platform/base/text.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/paths.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/suppliers/data/cad_fornecedores_crud.h"
#include "registries/suppliers/forms/cad_fornecedores_form.h"

namespace quinvo::registries {
namespace {

using namespace quinvo::ui;
using text::Trim;
using ui::testing::ScriptedDialogs;

using md_testing::TestOutput;

// Drives the supplier form through its buttons and boxes against a temporary database, then checks
// the outcome in the stored rows and in the dialogs shown. A test usually inserts its rows first
// and calls Abre afterwards, so that the form reads them when it opens. Form and fixture share the
// global CadFornecedoresForm1: Abre checks that it holds the new form and TearDown deletes through
// it. Dialog answers are queued in ScriptedDialogs before the click that raises the dialog,
// because the click does not return until the dialog is answered.
class Fornecedores : public md_testing::BancoDoModulo {
 protected:
  // The tests count whole tables, so rows left by an earlier test would shift their numbers; the
  // six tables are emptied before each one.
  void SetUp() override {
    for (const char* t : {"CadFornecedores", "CadFornecedoresCB", "CadFornecedoresPC", "CadFornecedoresContatosExt",
                          "CadCodPlanoContas", "TabOpSistema"})
      Executa(std::string("DELETE FROM ") + t);
    Executa("INSERT INTO CadCodPlanoContas (Codigo, Descricao, Tipo) VALUES ('2.1', 'FORNECEDORES', 'D')");
    Executa("INSERT INTO CadCodPlanoContas (Codigo, Descricao, Tipo) VALUES ('2.2', 'SERVICOS', 'D')");
    // The "C" account is the counterexample: with two "D" accounts beside it, the account box must
    // offer 2 items, not 3.
    Executa("INSERT INTO CadCodPlanoContas (Codigo, Descricao, Tipo) VALUES ('1.1', 'CAIXA', 'C')");
  }
  // Deletes through the global and not through the pointer Abre returned. A test may delete its
  // form itself, but the global must then be null again, or this would delete the same form twice.
  void TearDown() override { delete CadFornecedoresForm1; }
  // As the main menu opens it: through the module registry, which leaves
  // the form's global to the form itself.
  TCadFornecedoresForm1* Abre() {
    // The lookup is by class name, so a form that is not registered under this exact text fails
    // here. EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a
    // value.
    core::FabricaModulo fabrica = core::FabricaDoModulo("TCadFornecedoresForm1");
    EXPECT_TRUE(fabrica);
    auto* f = dynamic_cast<TCadFornecedoresForm1*>(fabrica(nullptr));
    // Nothing here assigns the global; the form's creation has to do it, and TearDown relies on
    // that.
    EXPECT_EQ(CadFornecedoresForm1, f);
    f->Show();
    return f;
  }
  // "Novo", the names and one document typed, "Gravar".
  void Novo(TCadFornecedoresForm1* f, const std::string& nome, const std::string& cpf, const std::string& cnpj) {
    EXPECT_TRUE(testing::Click(f->SpeedButton1));
    f->Edit1->SetText(nome);
    // Both names get the same text because the save refuses a supplier that lacks one of them.
    f->Edit2->SetText(nome);
    // An empty argument leaves its box untouched, so the save sees just the document the caller
    // passed. The digits are typed without punctuation; "12345678909" is later read back as
    // "123.456.789-09".
    if (!cpf.empty()) testing::Type(f->MaskEdit1, cpf);
    if (!cnpj.empty()) testing::Type(f->MaskEdit2, cnpj);
    // A VCL speed button does not take the focus, so the focus is moved to another box first;
    // otherwise the document box would not have been left when the save runs.
    testing::FocusTo(f->Edit3);
    EXPECT_TRUE(testing::Click(f->SpeedButton2));
  }
};

// The registration tab groups its boxes under the captions the user reads.
TEST_F(Fornecedores, TheRegistrationTabGroupsAddressNotesAndComplement) {
  TCadFornecedoresForm1* f = Abre();
  // One or more controls stand for each group. The captions are compared as exact text, accents
  // included.
  const std::pair<TControl*, const char*> casos[] = {
      {f->Edit3, "ENDEREÇO"},   {f->Edit9, "ENDEREÇO"},
      {f->Edit18, "ENDEREÇO"},  {f->SpeedButton10, "ENDEREÇO"},
      {f->Memo1, "OBSERVAÇÕES"}, {f->ComboBox2, "COMPLEMENTO DOS DADOS CADASTRAIS"},
      {f->CheckBox1, "COMPLEMENTO DOS DADOS CADASTRAIS"}};
  for (const auto& [controle, grupo] : casos) {
    auto* g = dynamic_cast<TGroupBox*>(controle->Parent());
    // The cast gives null when the control's parent is no group box; ASSERT ends the test before
    // the next line dereferences it.
    ASSERT_NE(g, nullptr) << controle->Name();
    EXPECT_EQ(g->Caption(), grupo) << controle->Name();
    EXPECT_EQ(g->Parent(), f->TabSheet1) << controle->Name();
  }
}

TEST_F(Fornecedores, TheDocumentTypedDecidesTipoAndTheOtherDocumentIsEmptied) {
  ScriptedDialogs s;
  TCadFornecedoresForm1* f = Abre();
  EXPECT_EQ(f->Panel4->Caption(), "ID Fornec: 0");
  EXPECT_TRUE(f->Edit1->ReadOnly());  // nothing to browse
  Novo(f, "PESSOA", "12345678909", "");
  Novo(f, "EMPRESA", "", "11222333000181");
  // A CPF has 11 digits and a CNPJ 14. The first supplier must become "F" with an empty CNPJ, the
  // second "J" with an empty CPF, although Tipo is never set here.
  auto p = Le("SELECT * FROM CadFornecedores WHERE Nome = 'PESSOA'");
  ASSERT_EQ(p->RecordCount(), 1);
  EXPECT_EQ(Trim(p->FieldByName("Tipo")->AsString()), "F");
  EXPECT_EQ(Trim(p->FieldByName("CPF")->AsString()), "123.456.789-09");
  EXPECT_EQ(Trim(p->FieldByName("CNPJ")->AsString()), "");
  auto e = Le("SELECT * FROM CadFornecedores WHERE Nome = 'EMPRESA'");
  EXPECT_EQ(Trim(e->FieldByName("Tipo")->AsString()), "J");
  EXPECT_EQ(Trim(e->FieldByName("CNPJ")->AsString()), "11.222.333/0001-81");
  EXPECT_EQ(Trim(e->FieldByName("CPF")->AsString()), "");
  EXPECT_EQ(f->Edit1->Text(), "EMPRESA");  // the stored supplier is shown
  EXPECT_NE(f->Panel4->Caption(), "ID Fornec: 0");

  // Both names are needed.
  EXPECT_TRUE(testing::Click(f->SpeedButton1));
  // Edit2 stays empty, so the save must be refused: the count below remains at the 2 suppliers
  // stored above.
  f->Edit1->SetText("SO A RAZAO");
  EXPECT_TRUE(testing::Click(f->SpeedButton2));
  EXPECT_EQ(s.LastText(), "É necessário preencher a razão social e o nome de fantasia do fornecedor!");
  EXPECT_EQ(Conta("CadFornecedores"), 2);
}

TEST_F(Fornecedores, TheSupplierTypeBelongsToTheObreltaEditionByCustomizationOrByTheCompanysCnpj) {
  ScriptedDialogs s;
  // Both globals are overwritten by the helpers below and outlive the test, so their texts are
  // kept here and put back at the end.
  const std::string texto_menu = TextoCustomizacaoMenu, texto_empresa = TextoEmpresa;
  company_testing::GravaECarregaEmpresa(*MD->ZConnection1, "CNPJ = '11.222.333/0001-81'");
  // The company loaded above has CNPJ 11.222.333/0001-81. The four cases are: neither source set,
  // hidden; the customization names the edition, shown; the setting equals the company's CNPJ,
  // shown; the setting holds another CNPJ, hidden.
  struct Caso {
    const char* exibir_modulos;
    const char* cnpj_edicao;  // the installation setting, empty for none
    bool visivel;
  } casos[] = {{"", "", false}, {"Obrelta", "", true}, {"", "11.222.333/0001-81", true},
               {"", "99.999.999/0001-91", false}};
  for (const Caso& c : casos) {
    company_testing::GravaECarregaCustomizacaoMenu(*MD->ZConnection1,
                                                   "ExibirModulos = " + company_testing::LiteralSQL(c.exibir_modulos));
    ::setenv("QUINVO_CFG_CNPJEDICAOOBRELTA", c.cnpj_edicao, 1);
    // The form is opened anew for each case, after the customization and the environment variable
    // are in place, so that what it shows reflects this case and not the one before.
    TCadFornecedoresForm1* f = Abre();
    EXPECT_EQ(f->Label32->Visible(), c.visivel) << c.exibir_modulos << "/" << c.cnpj_edicao;
    EXPECT_EQ(f->ComboBox1->Visible(), c.visivel) << c.exibir_modulos << "/" << c.cnpj_edicao;
    // Deleted inside the loop because Abre expects the global to hold the form it has just
    // created.
    delete f;
    testing::Drain();
  }
  ::unsetenv("QUINVO_CFG_CNPJEDICAOOBRELTA");
  TextoCustomizacaoMenu = texto_menu;
  TextoEmpresa = texto_empresa;
}

TEST_F(Fornecedores, NotesLoseEmptyLinesAnEmptyRegistrationKeepsTheOldOne) {
  ScriptedDialogs s;
  Executa("INSERT INTO CadFornecedores (Nome, Fantasia, InscEstadual) VALUES ('ALFA', 'ALFA', '123456')");
  TCadFornecedoresForm1* f = Abre();
  f->MaskEdit3->SetText("");
  // Five lines and a final line break: the two empty ones and the trailing break go, and the
  // remaining three are stored joined by CR LF whatever break was typed.
  f->Memo1->SetText("linha 1\n\n\n  \nlinha 2\n");
  // The box holds "code|description"; the link table receives the part before the bar, as the
  // check for "2.2" further down shows.
  f->ComboBox2->SetText("2.1|FORNECEDORES");
  EXPECT_TRUE(testing::Click(f->SpeedButton2));
  auto p = Le("SELECT InscEstadual, Observacoes FROM CadFornecedores");
  EXPECT_EQ(Trim(p->Fields(0)->AsString()), "123456");
  // Only the empty lines go: the line of two blanks is kept.
  EXPECT_EQ(p->Fields(1)->AsString(), "linha 1\r\n  \r\nlinha 2");
  EXPECT_EQ(f->ComboBox2->Text(), "2.1|FORNECEDORES");
  EXPECT_EQ(f->ComboBox2->Items().Count(), 2);  // only the "D" accounts are offered

  // Another account updates the link; an emptied box deletes it.
  f->ComboBox2->SetText("2.2|SERVICOS");
  EXPECT_TRUE(testing::Click(f->SpeedButton2));
  // Still one row after the second save: the supplier has a single account link, which is replaced
  // and not added to.
  EXPECT_EQ(Conta("CadFornecedoresPC"), 1);
  EXPECT_EQ(Trim(Le("SELECT Codigo FROM CadFornecedoresPC")->Fields(0)->AsString()), "2.2");
  f->ComboBox2->SetText("");
  EXPECT_TRUE(testing::Click(f->SpeedButton2));
  EXPECT_EQ(Conta("CadFornecedoresPC"), 0);
}

// Another station stores the supplier shown after the table was read: this
// form's save is refused naming who stored it and when, stores nothing, and
// shows the stored supplier once the user chooses to reload.
TEST_F(Fornecedores, ASaveOverASupplierAnotherStationChangedIsRefusedAndOffersToReload) {
  ScriptedDialogs s;
  Executa("INSERT INTO CadFornecedores (Nome, Fantasia) VALUES ('ALFA', 'ALFA')");
  TCadFornecedoresForm1* f = Abre();
  // The INSERT left the code to the database, so it is read from the row the form is on.
  const int cod = f->ZTbCadFornecedores->FieldByName("CodFornecedor")->AsInteger();
  // The other station's store: its stamp, then its columns.
  UsuarioLogado = "MARIA";
  {
    // The clock is fixed inside this block only. The stamp therefore carries 15/03/2025 09:05:00,
    // the very time the refusal must quote, while the form's own save runs on the normal clock.
    ScopedClock relogio(EncodeDateTime(2025, 3, 15, 9, 5, 0));
    // This is the form's own connection under another name. What makes the store look like another
    // station's is the logged user and the clock; the form still holds the values it read before.
    db::Connection& outra = *MD->ZConnection1;
    outra.StartTransaction();
    core::CarimbaRegistro(outra, {"CadFornecedores", "CodFornecedor", cod}, 0, "deste fornecedor");
    Executa("UPDATE CadFornecedores SET Fantasia = 'ALFA DISTRIBUIDORA' WHERE CodFornecedor = " + std::to_string(cod));
    outra.Commit();
  }
  UsuarioLogado = "JOSE";
  f->Edit2->SetText("ALFA COMERCIO");
  f->ComboBox2->SetText("2.1|FORNECEDORES");
  s.Question("alterado por MARIA").Cancel();
  EXPECT_TRUE(testing::Click(f->SpeedButton2));
  s.ExpectAllUsed();
  EXPECT_NE(s.LastText().find(" em 15/03/2025 09:05:00"), std::string::npos) << s.LastText();
  EXPECT_FALSE(s.Shown("Gravação realizada com sucesso!"));
  EXPECT_EQ(Trim(Le("SELECT Fantasia FROM CadFornecedores")->Fields(0)->AsString()), "ALFA DISTRIBUIDORA");
  // The account box was filled before the refused save, so an empty link table shows that the
  // refusal covers the related table too, not just the supplier's row.
  EXPECT_EQ(Conta("CadFornecedoresPC"), 0);
  // Cancelling keeps what the user typed, so nothing is lost until a reload is accepted.
  EXPECT_EQ(f->Edit2->Text(), "ALFA COMERCIO");

  // Queued without Cancel, the question is accepted, and the typed name gives way to the stored
  // one.
  s.Question("alterado por MARIA");
  EXPECT_TRUE(testing::Click(f->SpeedButton2));
  EXPECT_EQ(Trim(f->Edit2->Text()), "ALFA DISTRIBUIDORA");
  // From the reloaded supplier the save goes through.
  f->Edit2->SetText("ALFA COMERCIO");
  EXPECT_TRUE(testing::Click(f->SpeedButton2));
  EXPECT_EQ(Trim(Le("SELECT Fantasia FROM CadFornecedores")->Fields(0)->AsString()), "ALFA COMERCIO");
  // The logged user is a global; it is cleared so that later tests do not run under this name.
  UsuarioLogado.clear();
}

TEST_F(Fornecedores, BankAccountsContactsAndDeletions) {
  ScriptedDialogs s;
  Executa("INSERT INTO CadFornecedores (Nome, Fantasia) VALUES ('ALFA', 'ALFA')");
  Executa("INSERT INTO CadFornecedores (Nome, Fantasia) VALUES ('BETA', 'BETA')");
  TCadFornecedoresForm1* f = Abre();
  // Fills all four boxes on every call, so a call does not depend on what the form left in them
  // after the previous one.
  auto conta = [&](const char* numero) {
    f->Edit25->SetText("BANCO X");
    f->Edit26->SetText("001");
    f->Edit27->SetText("1234-5");
    f->Edit28->SetText(numero);
    EXPECT_TRUE(testing::Click(f->BitBtn1));
  };
  conta("999-1");
  conta("999-2");
  conta("999-1");
  EXPECT_EQ(s.LastText(), "Já existe um banco lançado com este esses dados!");
  // Three calls, two rows: the third repeats the first account of the same supplier and is
  // refused.
  EXPECT_EQ(Conta("CadFornecedoresCB"), 2);
  f->Edit19->SetText("JOAO");
  f->Edit24->SetText("joao@alfa.com.br");
  EXPECT_TRUE(testing::Click(f->BitBtn2));
  EXPECT_EQ(Conta("CadFornecedoresContatosExt"), 1);
  // Pressed again with nothing typed in between: the message proves that storing the first contact
  // emptied the boxes.
  EXPECT_TRUE(testing::Click(f->BitBtn2));
  EXPECT_EQ(s.LastText(), "É necessário preencher o contato e o e-mail!");

  // The same account for another supplier is accepted.
  EXPECT_TRUE(testing::Click(f->SpeedButton7));
  EXPECT_EQ(f->Edit1->Text(), "BETA");
  conta("999-1");
  // Two accounts of ALFA plus one of BETA; the duplicate check is made per supplier.
  EXPECT_EQ(Conta("CadFornecedoresCB"), 3);
  // The end of the list: the first press changes nothing, the second tells.
  EXPECT_TRUE(testing::Click(f->SpeedButton7));
  EXPECT_FALSE(s.Shown("Fim do Arquivo..."));
  EXPECT_TRUE(testing::Click(f->SpeedButton7));
  EXPECT_TRUE(s.Shown("Fim do Arquivo..."));
  EXPECT_TRUE(testing::Click(f->SpeedButton8));
  EXPECT_TRUE(testing::Click(f->SpeedButton8));
  // ASSERT, because the deletions below act on the supplier shown and their counts hold only from
  // ALFA.
  ASSERT_EQ(f->Edit1->Text(), "ALFA");

  // "Excluir Dados Bancários" removes the selected account only.
  MD->ZQyCadFornecedoresCB->Locate("ContaCorrente", db::Value("999-2"));
  s.Question("Confirma a Exclusão da Conta Bancária?");
  EXPECT_TRUE(testing::Click(f->SpeedButton13));
  EXPECT_EQ(Conta("CadFornecedoresCB WHERE ContaCorrente = '999-2'"), 0);
  EXPECT_EQ(Conta("CadFornecedoresCB"), 2);

  // Cancel deletes nothing; OK deletes the supplier with its accounts and
  // audits it; its extra contact stays.
  s.Question("Confirma a Exclusão do Registro?").Answer(mrCancel);
  EXPECT_TRUE(testing::Click(f->SpeedButton4));
  EXPECT_EQ(Conta("CadFornecedores"), 2);
  s.Question("Confirma a Exclusão do Registro?");
  EXPECT_TRUE(testing::Click(f->SpeedButton4));
  EXPECT_EQ(Conta("CadFornecedores"), 1);
  EXPECT_EQ(Conta("CadFornecedoresCB"), 1);  // BETA's
  EXPECT_EQ(Conta("CadFornecedoresContatosExt"), 1);
  auto log = Le("SELECT Operacao FROM TabOpSistema");
  // A single audit row: neither the cancelled press nor the removal of the bank account wrote one.
  ASSERT_EQ(log->RecordCount(), 1);
  // rfind with start position 0 can match only at the beginning, so this tests for a prefix; the
  // rest of the text is left open.
  EXPECT_EQ(Trim(log->Fields(0)->AsString()).rfind("EXCLUSÃO - ", 0), 0u);
  EXPECT_EQ(f->Edit1->Text(), "BETA");
  s.ExpectAllUsed();
}

TEST_F(Fornecedores, TheLookupFindsByCodeOrByName) {
  ScriptedDialogs s;
  // The codes overlap on purpose: 12 begins 123, so typing "12" must find one supplier and not
  // two. The trade name ending in "1A" checks that text starting with a digit is still searched as
  // a name.
  Executa("INSERT INTO CadFornecedores (CodFornecedor, Nome, Fantasia) VALUES (12, 'ALFA', 'ALFA LTDA')");
  Executa("INSERT INTO CadFornecedores (CodFornecedor, Nome, Fantasia) VALUES (123, 'BETA', 'DISTRIBUIDORA 1A')");
  Executa("INSERT INTO CadFornecedores (CodFornecedor, Nome, Fantasia) VALUES (1000, 'GAMA', 'GAMA')");
  TCadFornecedoresForm1* f = Abre();
  struct Caso {
    const char* texto;
    std::vector<int> codigos;
  } casos[] = {{"12", {12}},   {"12-3", {}}, {"1A", {123}}, {"LTDA", {12}}, {"AL", {12}},
               // no whole number: a thousands group or a decimal part finds nothing
               {"1.000", {}}, {"12,0", {}}, {"1000", {1000}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    std::vector<int> achados;
    // The result has to be collected inside the dialog's script, while the lookup's query is open.
    // The script is queued here and runs during the click on SpeedButton5 below.
    s.Modal<TLocalizarFornecedoresForm1>([&](TLocalizarFornecedoresForm1& d) {
      testing::Type(d.Edit1, c.texto);
      db::Query& q = *MD->ZQuery1;
      // Text that leads to no search may leave the query closed; the list then stays empty, which
      // is what such cases expect.
      if (q.Active())
        for (q.First(); !q.Eof(); q.Next()) achados.push_back(q.FieldByName("CodFornecedor")->AsInteger());
      if (std::string(c.texto) == "LTDA") {
        QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
        EXPECT_TRUE(testing::Grab(&d, TestOutput() + "/screens/LocalizarFornecedoresForm1.png"));
      }
      testing::Click(d.BitBtn2);
    });
    EXPECT_TRUE(testing::Click(f->SpeedButton5));
    EXPECT_EQ(achados, c.codigos);
    // With exactly one hit the registry must have moved to it once the lookup closed; with no hit
    // its position is not checked.
    if (c.codigos.size() == 1) EXPECT_EQ(f->Panel4->Caption(), "ID Fornec: " + std::to_string(c.codigos[0]));
  }
  QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
  EXPECT_TRUE(testing::Grab(f, TestOutput() + "/screens/CadFornecedoresForm1.png"));
  // F3 without a CNPJ.
  testing::Key(f, VK_F3);
  EXPECT_EQ(s.LastText(), "É necessário preencher o campo de CNPJ!");
  s.ExpectAllUsed();
}

TEST_F(Fornecedores, TheExportPutsContactsFromTheSuppliersRowAndAccountsAfterThem) {
  ScriptedDialogs s;
  Executa("INSERT INTO CadFornecedores (CodFornecedor, Nome, Fantasia, CNPJ) VALUES (7, 'ALFA', 'ALFA LTDA', "
          "'11.222.333/0001-81')");
  Executa("INSERT INTO CadFornecedores (CodFornecedor, Nome, Fantasia) VALUES (8, 'BETA', 'BETA ME')");
  for (const char* c : {"JOAO", "MARIA"})
    Executa(std::string("INSERT INTO CadFornecedoresContatosExt (CodFornecedor, Contato, Email) VALUES (7, '") + c +
            "', 'x@y.com')");
  Executa("INSERT INTO CadFornecedoresCB (CodFornecedor, Banco, NumBanco, Agencia, ContaCorrente) VALUES (7, "
          "'BANCO X', '001', '1234-5', '999-1')");
  TCadFornecedoresForm1* f = Abre();
  // The export starts from the second supplier, so it has to go back to the first by itself and
  // afterwards return to where the user was.
  EXPECT_TRUE(testing::Click(f->SpeedButton7));  // on BETA
  EXPECT_TRUE(testing::Click(f->SpeedButton17));
  EXPECT_EQ(s.LastText(), "Arquivo criado com sucesso em C:\\Quinvo\\XLS");
  EXPECT_EQ(f->Edit1->Text(), "BETA");  // back on the supplier shown
  const std::filesystem::path arquivo = paths::Resolve("C:\\Quinvo\\XLS\\CadFornecedores.xlsx");
  office::Sheet p = office::ReadSpreadsheet(arquivo);
  // Checked first because the cells below are addressed up to column 32.
  ASSERT_EQ(p.RowAt(1).size(), 32u);
  EXPECT_EQ(p.Cell(1, 1), "Nome");
  EXPECT_EQ(p.Cell(1, 32), "ContaCorrente_CB");
  EXPECT_EQ(p.Cell(2, 1), "ALFA");
  EXPECT_EQ(p.Cell(2, 4), "11.222.333/0001-81");
  // The first contact shares row 2 with its supplier and the second takes row 3. The account
  // starts on the next free row, 2 + 2 = 4, row 5 separates the suppliers, and BETA lands on row
  // 6.
  EXPECT_EQ(p.Cell(2, 23), "JOAO");
  EXPECT_EQ(p.Cell(3, 23), "MARIA");
  EXPECT_EQ(p.Cell(3, 1), "");
  EXPECT_EQ(p.Cell(4, 29), "BANCO X");
  EXPECT_EQ(p.Cell(4, 32), "999-1");
  EXPECT_TRUE(p.RowAt(5).empty() || p.Cell(5, 1).empty());  // the empty row after ALFA
  EXPECT_EQ(p.Cell(6, 1), "BETA");
  // BETA has neither contacts nor accounts, so it takes one row, and no separator row is counted
  // after the last supplier.
  EXPECT_EQ(p.RowCount(), 6u);
  const std::filesystem::path copia = std::filesystem::path(TestOutput()) / "registries";
  std::filesystem::create_directories(copia);
  std::filesystem::copy_file(arquivo, copia / "CadFornecedores.xlsx", std::filesystem::copy_options::overwrite_existing);
}

TEST_F(Fornecedores, ImportFromAWorkbookSkipsKnownNamesAndFromTextUpdatesByDocument) {
  ScriptedDialogs s;
  Executa("INSERT INTO CadFornecedores (Nome, Fantasia) VALUES ('JA EXISTE', 'X')");
  TCadFornecedoresForm1* f = Abre();
  const std::filesystem::path pasta = std::filesystem::path(TestOutput()) / "registries";
  std::filesystem::create_directories(pasta);

  office::SpreadsheetWriter w;
  const char* linhas[][16] = {
      {"RazaoSocial", "Fantasia", "CNPJ/CPF", "InscEstadual", "CEP", "Logradouro", "Numero", "Complemento", "Bairro",
       "Municipio", "UF", "DDD", "Telefone", "Fax", "Contato", "email"},
      {"ação comércio", "acao", "11.222.333/0001-81", "123.456", "01310-100", "av paulista", "1000", "", "centro",
       "são paulo", "sp", "(11)", "3333-4444", "", "ana", "ana@acao.com"},
      {"ja existe", "y", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
      {"meio termo", "z", "123456789012345", "", "", "", "", "", "", "", "", "", "", "", "", ""},
      {"sem documento", "w", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
      // The cells go as they are, blanks included: a blank e-mail cell is not empty.
      {" beta", "b", "", "", "", "", "", "", "", "", "", "", "", "", "bia", " "},
  };
  // The bounds must match the table above: 6 rows by 16 columns. Empty texts are not written, so
  // those cells do not exist in the workbook, while the single blank in the last row is written.
  // Workbook rows and columns count from 1.
  for (size_t r = 0; r < 6; ++r)
    for (size_t c = 0; c < 16; ++c)
      if (*linhas[r][c]) w.Text(r + 1, c + 1, linhas[r][c]);
  w.Save(pasta / "importar.xlsx");
  // Five rows follow the header and one is skipped: "ja existe" matches the stored JA EXISTE
  // despite the case, which leaves 4.
  EXPECT_EQ(CadFornecedoresCrud::ImportarDados((pasta / "importar.xlsx").string(), true), 4);
  EXPECT_EQ(s.LastText(), "Fim da importação!");
  auto a = Le("SELECT * FROM CadFornecedores WHERE Fantasia = 'ACAO'");
  ASSERT_EQ(a->RecordCount(), 1);
  EXPECT_EQ(Trim(a->FieldByName("Nome")->AsString()), "AÇÃO COMÉRCIO");
  EXPECT_EQ(Trim(a->FieldByName("Tipo")->AsString()), "J");
  EXPECT_EQ(Trim(a->FieldByName("Cep")->AsString()), "01310100");
  // The sheet has one area code column; "(11)" loses its brackets and also serves the fax, even
  // though the fax cell is empty.
  EXPECT_EQ(Trim(a->FieldByName("DDDFax")->AsString()), "11");
  EXPECT_EQ(Conta("CadFornecedores WHERE Nome = 'JA EXISTE'"), 1);
  auto m = Le("SELECT * FROM CadFornecedores WHERE Nome = 'MEIO TERMO'");
  // Fifteen digits fit neither a CPF nor a CNPJ: the supplier is still stored, with both documents
  // empty.
  EXPECT_EQ(Trim(m->FieldByName("CPF")->AsString()) + Trim(m->FieldByName("CNPJ")->AsString()), "");
  // Contacts come from the first and the last row; rows with neither a contact nor an e-mail add
  // none.
  EXPECT_EQ(Conta("CadFornecedoresContatosExt"), 2);
  EXPECT_EQ(Conta("CadFornecedores WHERE Nome = ' BETA'"), 1);
  EXPECT_EQ(Conta("CadFornecedoresContatosExt WHERE Contato = 'BIA'"), 1);
  // No document at all is short enough for a person's.
  EXPECT_EQ(Trim(Le("SELECT Tipo FROM CadFornecedores WHERE Nome = 'SEM DOCUMENTO'")->Fields(0)->AsString()), "F");

  // The text file: a CPF typed without punctuation, then the same document
  // again updates the supplier and its first contact.
  auto texto = [&](const std::string& conteudo) {
    const std::filesystem::path arquivo = pasta / "importar.csv";
    // Binary mode keeps the line ends and the code page bytes as given. The temporary stream is
    // closed at the end of this statement, so the whole text is on disk before the import opens
    // the file.
    std::ofstream(arquivo, std::ios::binary) << conteudo;
    return CadFornecedoresCrud::ImportarDados(arquivo.string(), false);
  };
  // Three lines, one counted: the heading has no document in its third field and the last line's
  // is empty. Without a document there is nothing to match a supplier by.
  EXPECT_EQ(texto("RazaoSocial;Fantasia;Doc\r\nJose da Silva;Ze;12345678901;;;rua a, 10;10;;;;sp;11;;;;jose;"
                  "JOSE@X.COM\r\nsem documento;x;;;\r\n"),
            1);
  auto j = Le("SELECT * FROM CadFornecedores WHERE CPF = '123.456.789-01'");
  ASSERT_EQ(j->RecordCount(), 1);
  EXPECT_EQ(Trim(j->FieldByName("Tipo")->AsString()), "F");
  // "rua a, 10" is cut at the comma; the number has a field of its own.
  EXPECT_EQ(Trim(j->FieldByName("Endereco")->AsString()), "RUA A");
  // (The file in the Windows code page: "\xC3" is "Ã".)
  EXPECT_EQ(texto("Jose Silva Novo;Ze;123.456.789-01;;;;;;;;;;;;;joao;JO\xC3O@X.COM\n"), 1);
  EXPECT_EQ(Conta("CadFornecedores WHERE CPF = '123.456.789-01'"), 1);
  EXPECT_EQ(Trim(Le("SELECT Nome FROM CadFornecedores WHERE CPF = '123.456.789-01'")->Fields(0)->AsString()),
            "JOSE SILVA NOVO");
  auto c = Le("SELECT c.Contato, c.Email FROM CadFornecedoresContatosExt c JOIN CadFornecedores f ON "
              "f.CodFornecedor = c.CodFornecedor WHERE f.CPF = '123.456.789-01'");
  ASSERT_EQ(c->RecordCount(), 1);
  EXPECT_EQ(Trim(c->Fields(0)->AsString()), "JOAO");
  EXPECT_EQ(Trim(c->Fields(1)->AsString()), "joão@x.com");  // lower case beyond ASCII
  // No quoting in the text file: the quotes are part of the fields.
  EXPECT_EQ(texto("\"Acme;Ltda\";11.222.333/0001-81\n"), 1);
  EXPECT_EQ(Trim(Le("SELECT Nome FROM CadFornecedores WHERE CNPJ = '11.222.333/0001-81'")->Fields(0)->AsString()),
            "\"ACME");
  (void)f;

  // Through the import screen: the chosen kind and the file of the dialog.
  s.Modal<TCadFornecedoresImportarForm1>([&](TCadFornecedoresImportarForm1& d) {
    // Neither kind chosen: the dialog asks for the file, which neither reads.
    s.OpenFile((pasta / "importar.csv").string());
    // The end message was already shown by the direct imports above; without clearing the log, the
    // check that it does not appear would fail.
    s.ClearLog();
    EXPECT_TRUE(testing::Click(d.SpeedButton1));
    EXPECT_FALSE(s.Shown("Fim da importação!"));
    EXPECT_TRUE(testing::Click(d.RadioButton2));
    EXPECT_TRUE(testing::Grab(&d, TestOutput() + "/screens/CadFornecedoresImportarForm1.png"));
    // The file answer is queued again because the first click used up the earlier one. The file
    // still holds the one line written last, hence the bar's maximum of 1.
    s.OpenFile((pasta / "importar.csv").string());
    EXPECT_TRUE(testing::Click(d.SpeedButton1));
    // The bar counted the file's one line and is back at the start.
    EXPECT_EQ(d.ProgressBar1->Max(), 1);
    EXPECT_EQ(d.ProgressBar1->Position(), 0);
    testing::Click(d.PanelClose);
  });
  // Created without an owner, so the unique_ptr alone deletes it. ShowModal runs the script queued
  // above and returns once the script has closed the form.
  std::unique_ptr<TCadFornecedoresImportarForm1> importar(new TCadFornecedoresImportarForm1(nullptr));
  importar->ShowModal();
  EXPECT_EQ(s.LastText(), "Fim da importação!");
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::registries
