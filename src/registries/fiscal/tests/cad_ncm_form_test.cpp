/*
 * Drives the NCM form through its own widgets on a test database, then checks both what the screen
 * shows and what the tables hold. The fixture lays down the reference rows of the tax reform, and
 * the tests add NCMs before building the form, so its first load finds them. Answers to questions
 * and input boxes are queued on the scripted dialogs before the click that asks for them. The
 * first test covers the CEST side (search, refusals, storing, deletion) and the second the reform
 * tab.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/fiscal/data/fiscal_tables.h"
#include "registries/fiscal/forms/cad_ncm_form.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::ScriptedDialogs;
using ui::testing::Type;

// Dialogs that also run a check the moment an input box is asked.
struct WatchedDialogs : ScriptedDialogs {
  // Left empty it does nothing. A lambda set here that captures a test's locals by reference must
  // not be asked for after they are gone.
  std::function<void()> on_input;
  // The hook runs before the scripted answer is taken, so it sees the database as the form left it
  // at the moment of asking.
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value, bool password) override {
    if (on_input) on_input();
    return ScriptedDialogs::InputQuery(caption, prompt, value, password);
  }
};

struct NcmFormTest : testing::RegistryTest<NcmFormTest> {
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"TabelaTIPI", "TabelaCEST", "TabelaIVAUF", "TabelaTIPIIBSCBS",
                                      "TabelaTIPICredPres", "TabelaCSTIBSCBS", "TabelaClassTrib",
                                      "VersaoTabelaClassTrib", "TabelaCredPres", "VersaoTabelaCredPres"});
  }
  // The same ten names that Create passes, so the two lists have to change together.
  static std::vector<std::string> Tables() {
    return {"TabelaTIPI",      "TabelaCEST",    "TabelaIVAUF",          "TabelaTIPIIBSCBS",
            "TabelaTIPICredPres", "TabelaCSTIBSCBS", "TabelaClassTrib", "VersaoTabelaClassTrib",
            "TabelaCredPres",  "VersaoTabelaCredPres"};
  }
  void SetUp() override {
    RegistryTest::SetUp();
    // The reform tables: two CSTs, two classifications of the table in force
    // (one of an old version) and a presumed credit.
    Exec("INSERT INTO TabelaCSTIBSCBS (ID, CSTIBSCBS, DescricaoCSTIBSCBS) VALUES (1, '000', 'Tributação integral')");
    Exec("INSERT INTO TabelaCSTIBSCBS (ID, CSTIBSCBS, DescricaoCSTIBSCBS) VALUES (2, '200', 'Alíquota reduzida')");
    // Version 1 is out of force and version 2 is in force; the classifications below point at one
    // or the other through IDVersaoTabClassTrib.
    Exec("INSERT INTO VersaoTabelaClassTrib (ID, TabVigente) VALUES (1, 'N')");
    Exec("INSERT INTO VersaoTabelaClassTrib (ID, TabVigente) VALUES (2, 'S')");
    Exec("INSERT INTO TabelaClassTrib (ID, IDVersaoTabClassTrib, cClassTrib, DescricaoCSTIBSCBS, NomeClassTrib) "
         "VALUES (10, 2, '000001', 'Tributação integral', 'Situações tributadas integralmente')");
    Exec("INSERT INTO TabelaClassTrib (ID, IDVersaoTabClassTrib, cClassTrib, DescricaoCSTIBSCBS, NomeClassTrib) "
         "VALUES (11, 2, '200003', 'Alíquota reduzida', 'Redução de 60%')");
    // Row 12 hangs on version 1, so it must stay out of the form's list: the second test counts
    // two classifications there, rows 10 and 11.
    Exec("INSERT INTO TabelaClassTrib (ID, IDVersaoTabClassTrib, cClassTrib) VALUES (12, 1, '999999')");
    Exec("INSERT INTO VersaoTabelaCredPres (ID, TabVigente) VALUES (1, 'S')");
    // The rates are texts with a percent sign, one of them after a blank, so that the form has to
    // strip both spellings.
    Exec("INSERT INTO TabelaCredPres (ID, IDVersaoTabelaCredPres, cCredPres, Descricao, AliquotaIBS, AliquotaCBS) "
         "VALUES (5, 1, '1', 'Produtor rural', '1,00%', '3,00 %')");
  }
};

TEST_F(NcmFormTest, AddsFindsAndDeletesNcms) {
  int a = GravaNCM(Conn(), {"84713012", "0", "", "", ""});
  GravaNCM(Conn(), {"22030000", "6", "", "", ""});
  Exec("INSERT INTO TabelaIVAUF (NCM, UF, AliquotaIVA) VALUES ('84713012', 'SP', 40)");
  // This IVA row comes before its NCM exists; the NCM is added through the form further down and
  // must then show it.
  Exec("INSERT INTO TabelaIVAUF (NCM, UF, AliquotaIVA) VALUES ('22021000', 'RJ', 35)");
  Exec("INSERT INTO TabelaCEST (NCM, CEST, Descricao, Relevante) VALUES ('84713012', '2106400', 'COMPUTADORES', 'S')");
  WatchedDialogs dialogs;
  auto* f = new TCadNCMForm1(nullptr, &Conn());
  f->Show();
  EXPECT_EQ(f->PageControl1->ActivePage(), f->TabCEST);
  // 22030000 was stored second but sorts before 84713012, so the first row proves the order and
  // not the insertion.
  EXPECT_EQ(f->NCMAtual(), "22030000");  // NCM order
  EXPECT_EQ(f->DBGrid1->Cells(1, 1), "6,00");
  // Four digits are enough: the search lands on the NCM that begins with them, and the CEST and
  // IVA grids must follow to that NCM's rows.
  Type(f->Edit1, "8471");
  EXPECT_EQ(f->NCMAtual(), "84713012");
  EXPECT_EQ(f->IDPKAtual(), a);
  EXPECT_EQ(f->DBGrid3->Cells(0, 1), "SP");
  EXPECT_EQ(f->DBGrid3->Cells(1, 1), "40,00");
  EXPECT_EQ(f->DBGrid2->Cells(0, 1), "2106400");
  EXPECT_EQ(f->DBGrid2->Cells(1, 1), "COMPUTADORES");
  EXPECT_EQ(f->DBGrid2->Cells(2, 1), "S");

  // Nothing has been typed in Edit2 yet, so this click must stop at the required NCM.
  Click(f->BtnGravar);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher a NCM!"));
  Type(f->Edit2, "84713012");
  Click(f->BtnGravar);
  EXPECT_TRUE(dialogs.Shown("Já existe uma NCM com este código cadastrada!"));
  // Neither of the two refused clicks may have reported a success.
  EXPECT_FALSE(dialogs.Shown("Gravação realizada com sucesso!"));
  EXPECT_TRUE(f->Edit2->Text().empty());
  // A stored NCM is refused before its IPI rate is read and before any
  // description is asked: the inputs are emptied.
  Type(f->Edit2, "84713012");
  Type(f->Edit3, "x");
  Type(f->Edit4, "0300700");
  Pick(f->ComboBox1, 0);
  Click(f->BtnGravar);
  // The last message is compared because the same text already appeared at the earlier click;
  // finding it somewhere among the messages would prove nothing new.
  EXPECT_EQ(dialogs.LastText(), "Já existe uma NCM com este código cadastrada!");
  for (auto* e : {f->Edit2, f->Edit3, f->Edit4}) EXPECT_TRUE(e->Text().empty());
  EXPECT_EQ(f->ComboBox1->ItemIndex(), -1);
  // A new NCM with a broken IPI rate stops at its conversion, nothing asked
  // and nothing stored.
  Type(f->Edit2, "22021000");
  Type(f->Edit3, "x");
  Type(f->Edit4, "0300700");
  Click(f->BtnGravar);
  // Looks for the field's name within the message, leaving the rest of its wording open; the whole
  // text is printed when the check fails.
  EXPECT_NE(dialogs.LastText().find("Alíquota de IPI"), std::string::npos) << dialogs.LastText();
  EXPECT_EQ(Count("TabelaTIPI", "NCM = '22021000'"), 0);
  // "Ind. Esc. Relevante" takes only its two items.
  EXPECT_EQ(f->ComboBox1->Style(), ui::TComboBoxStyle::csDropDownList);
  f->Edit3->SetText("");
  f->Edit4->SetText("");

  // A CEST without a relevance choice stores "N" and an upper-case text.
  Type(f->Edit2, "22021000");
  Type(f->Edit3, "4");
  Type(f->Edit4, "0300700");
  // The NCM is stored, and current, when its CEST's description is asked.
  int guardadas = -1;
  std::string atual;
  // The hook just records; the values are compared after the click, once the form has finished its
  // work.
  dialogs.on_input = [&] {
    guardadas = Count("TabelaTIPI", "NCM = '22021000'");
    atual = f->NCMAtual();
  };
  // Queued before the click, since the box is asked while the click is being handled. The text is
  // in lower case so that the stored upper case can be told from the input.
  dialogs.Input("Descrição da CEST").Return("refrigerantes em garrafa");
  Click(f->BtnGravar);
  EXPECT_EQ(guardadas, 1);
  EXPECT_EQ(atual, "22021000");
  EXPECT_TRUE(dialogs.Shown("Gravação realizada com sucesso!"));
  // The "N" comes from ComboBox1 still being at -1: the refused click emptied it and nothing has
  // been picked since.
  EXPECT_EQ(Count("TabelaCEST", "NCM = '22021000' AND Relevante = 'N' AND Descricao = 'REFRIGERANTES EM GARRAFA'"), 1);
  EXPECT_EQ(f->NCMAtual(), "22021000");
  EXPECT_EQ(f->DBGrid2->Cells(0, 1), "0300700");
  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(f, (Output().parent_path() / "screens" / "CadNCMForm1.png").string()));

  EXPECT_EQ(f->DBGrid3->Cells(0, 1), "RJ");  // its IVA row, stored before it

  // Deleting takes its CEST and IVA rows along, not another NCM's.
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->BtnExcluir);
  EXPECT_EQ(Count("TabelaTIPI", "NCM = '22021000'"), 0);
  EXPECT_EQ(Count("TabelaCEST", "NCM = '22021000'"), 0);
  EXPECT_EQ(Count("TabelaIVAUF", "NCM = '22021000'"), 0);
  // What is left belongs to the other NCMs: the CEST and the SP rate of 84713012, and the two NCMs
  // stored at the start.
  EXPECT_EQ(Count("TabelaCEST"), 1);
  EXPECT_EQ(Count("TabelaIVAUF"), 1);
  EXPECT_EQ(Count("TabelaTIPI"), 2);
  dialogs.ExpectAllUsed();
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

TEST_F(NcmFormTest, TheReformTabShowsStoresAndClearsTheNcmsSettings) {
  int a = GravaNCM(Conn(), {"84713012", "0", "", "", ""});
  // Points at CST row 2 and classification row 11, both second in their tables, so a form that
  // just took the first entries would show other texts.
  GravaCSTIBSCBS(Conn(), a, {2, "200", 11, "200003", "0,1", "0,2", "0,9"});
  ScriptedDialogs dialogs;
  auto* f = new TCadNCMForm1(nullptr, &Conn());
  f->Show();
  f->PageControl1->SetActivePage(f->TabIBSCBS);
  // The test calls the change handler itself after setting the page, here and again on the way
  // back to the CEST tab; the state of BtnGravar is checked after both calls.
  f->PageControl1->OnChange(f->PageControl1);
  EXPECT_FALSE(f->BtnGravar->Enabled());
  // The stored classification, not the first of the list.
  EXPECT_EQ(f->ComboCSTIBSCBS->Text(), "200 - Alíquota reduzida");
  EXPECT_EQ(f->ComboClassTrib->Text(), "200003 - Alíquota reduzida - Redução de 60%");
  EXPECT_EQ(f->ComboClassTrib->Items().Count(), 2);  // the version in force only
  // Stored as "0,1" and shown with two decimals.
  EXPECT_EQ(f->EditIBSUF->Text(), "0,10");

  // A zero or broken rate stores no value.
  f->EditCBS->SetText("0");
  f->EditIBSMun->SetText("abc");
  Click(f->BtnGravarCST);
  EXPECT_EQ(Count("TabelaTIPIIBSCBS", "AliquotaCBS IS NULL AND AliquotaIBSMun IS NULL AND IDTabTIPI = " +
                                          std::to_string(a)),
            1);
  // An empty box is a different case from "0": it is refused with the message, whereas zero was
  // accepted above.
  f->EditCBS->SetText("");
  Click(f->BtnGravarCST);
  EXPECT_EQ(dialogs.LastText(), "É necessário preencher todos os campos referente ao IBS e CBS!");

  // The presumed credit fills its rates from the chosen code.
  Click(f->BtnGravarCred);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher todos os campos referente ao Crédito Presumido!"));
  Pick(f->ComboCredPres, 0);
  // rfind at position 0 tests how the text begins; what follows the description is left open.
  EXPECT_EQ(f->ComboCredPres->Text().rfind("1 - Produtor rural", 0), 0u);
  // "1,00%" and "3,00 %" of the table arrive here without the sign and the blank.
  EXPECT_EQ(f->EditCredIBS->Text(), "1,00");
  EXPECT_EQ(f->EditCredCBS->Text(), "3,00");
  Click(f->BtnGravarCred);
  // 5 is the row's ID in TabelaCredPres, not its code "1".
  EXPECT_EQ(Count("TabelaTIPICredPres", "IDTabCredPres = 5 AND IDTabTIPI = " + std::to_string(a)), 1);

  dialogs.Question("Confirma a limpeza de todos os dados do IBS e CBS?");
  Click(f->BtnExcluirCST);
  EXPECT_EQ(Count("TabelaTIPIIBSCBS"), 0);
  EXPECT_TRUE(f->ComboCSTIBSCBS->Text().empty());
  dialogs.Question("Confirma a limpeza de todos os dados do Crédito Presumido?");
  Click(f->BtnExcluirCred);
  EXPECT_EQ(Count("TabelaTIPICredPres"), 0);
  Click(f->BtnExcluirCred);  // nothing left: no question
  f->PageControl1->SetActivePage(f->TabCEST);
  f->PageControl1->OnChange(f->PageControl1);
  EXPECT_TRUE(f->BtnGravar->Enabled());
  dialogs.ExpectAllUsed();
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

}  // namespace
}  // namespace quinvo::registries
