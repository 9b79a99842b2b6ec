// The tax-reform reference tables dialog on a database: the version lists,
// the version in force, deletion, the forced downloads and the refusal while
// the sale has items.
#include "sales/items/forms/tabelas_reforma_form.h"

#include <gtest/gtest.h>

#include "core/sqlite/md_sqlite.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/work_item.h"
#include "sales/items/data/query_rows.h"
#include "sales/items/tests/test_output.h"

namespace quinvo::sales {
namespace {

using namespace quinvo::ui;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::ScriptedDialogs;
using Form = TVendasTabelasCSTIBSCBSCredPresForm1;

// Each test gets its own database, temporary folder and work tables, so a version deleted or a
// trigger created in one can't reach another. The download hooks are replaced by counters.
class TabelasReformaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    banco_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{
        "TabelaCSTIBSCBS", "VersaoTabelaCSTIBSCBS", "TabelaClassTrib", "VersaoTabelaClassTrib", "TabelaCredPres",
        "VersaoTabelaCredPres"});
    // Version A (ID 1) is in force and owns row 12. Version B (ID 2) has no mark and owns rows 10
    // and 11, of which only 10 has indNFe '1'.
    for (const char* s : {
             "INSERT INTO TabelaCSTIBSCBS (ID, CSTIBSCBS, DescricaoCSTIBSCBS) VALUES (1, '000', 'TRIBUTACAO INTEGRAL')",
             "INSERT INTO VersaoTabelaClassTrib (ID, Versao, DataCriacao, TabVigente) VALUES (1, 'A', "
             "'2026-03-01 10:00:00', 'S')",
             "INSERT INTO VersaoTabelaClassTrib (ID, Versao, DataCriacao) VALUES (2, 'B', '2026-04-01 10:00:00')",
             "INSERT INTO TabelaClassTrib (ID, IDVersaoTabClassTrib, cClassTrib, indNFe) VALUES (10, 2, '000001', '1')",
             "INSERT INTO TabelaClassTrib (ID, IDVersaoTabClassTrib, cClassTrib, indNFe) VALUES (11, 2, '410999', '0')",
             "INSERT INTO TabelaClassTrib (ID, IDVersaoTabClassTrib, cClassTrib, indNFe) VALUES (12, 1, '000001', '1')",
         })
      banco_->Executa(s);
    paths::SetRoot(pasta_.Path());
    std::filesystem::create_directories(pasta_.Path() / "TMP");
    md_ = std::make_unique<TMD_SQLite>();
    // The hooks are static members of the form and these lambdas hold the fixture's address, so
    // TearDown must clear them before the fixture is gone.
    Form::AtualizaCST = [this] { ++cst_; };
    Form::AtualizaClassTrib = [this] { ++classtrib_; };
    Form::AtualizaCredPres = [] {};
  }
  void TearDown() override {
    Form::AtualizaCST = Form::AtualizaClassTrib = Form::AtualizaCredPres = nullptr;
    md_.reset();
    paths::ResetRoot();
    banco_.reset();
  }
  // Gives the first column of each row as text. NULL becomes "<null>", which keeps it apart from
  // the empty text a forced download writes.
  std::vector<std::string> Coluna(const std::string& sql) {
    std::vector<std::string> r;
    for (const auto& l : LinhasConsulta(banco_->Conexao(), sql))
      r.push_back(l[0].IsNull() ? "<null>" : text::TrimRight(l[0].ToText()));
    return r;
  }
  // `perguntas`: the questions asked inside, answered OK, in order.
  void Abre(std::function<void(Form&)> acao, std::vector<std::string> perguntas = {}) {
    // The dialog's steps and the answers are queued first because the opening call returns only
    // after the dialog closes. ExpectAllUsed then fails if the dialog never opened or a question
    // was never asked.
    ScriptedDialogs s;
    s.Modal<Form>(std::move(acao));
    for (const std::string& p : perguntas) s.Question(p);
    AbrirTabelasCSTIBSCBSCredPres(md_->TbVendasItensTMP);
    s.ExpectAllUsed();
  }

  std::unique_ptr<tabledata::BancoTeste> banco_;
  db::testing::TempFolder pasta_{"quinvo-tabelas-rt"};
  std::unique_ptr<TMD_SQLite> md_;
  int cst_ = 0, classtrib_ = 0;
};

TEST_F(TabelasReformaTest, VersionsInForceAndTheirRows) {
  Abre([&](Form& f) {
    EXPECT_EQ(f.DBGrid_CST->DataSet()->RecordCount(), 1);
    f.PageControl1->SetActivePage(f.ClasTrib.aba);
    // The test calls MudaAba itself after setting the page, before it reads the lists of the tab.
    f.MudaAba();
    ASSERT_EQ(f.ClasTrib.versao->Items().Count(), 2);
    EXPECT_EQ(f.ClasTrib.versao->Items()[0], "A | 01/03/2026 | Vigente: S");
    // A NULL mark is shown as N.
    EXPECT_EQ(f.ClasTrib.versao->Items()[1], "B | 01/04/2026 | Vigente: N");
    // There is nothing to save until a version is chosen and its tick changes.
    EXPECT_FALSE(f.ClasTrib.gravar->Enabled());
    Pick(f.ClasTrib.versao, 1);
    // Version B owns two rows, but row 11 has indNFe '0' and stays off the grid.
    EXPECT_EQ(f.ClasTrib.grade->DataSet()->RecordCount(), 1);  // only the NF-e row
    ui::testing::Tick(f.ClasTrib.vigente);
    EXPECT_TRUE(f.ClasTrib.gravar->Enabled());
    Click(f.ClasTrib.gravar);
    // Saving rewrites the entry in the list and keeps it chosen.
    EXPECT_EQ(f.ClasTrib.versao->Text(), "B | 01/04/2026 | Vigente: S");
    EXPECT_TRUE(ui::testing::Grab(&f, quinvo::sales::testing::Tela("VendasTabelasCSTIBSCBSCredPresForm1")));
    f.Close();
  });
  // Putting B in force takes the mark from A and leaves NULL there, not 'N', so one version at
  // most is in force.
  EXPECT_EQ(Coluna("SELECT TabVigente FROM VersaoTabelaClassTrib ORDER BY ID"),
            (std::vector<std::string>{"<null>", "S"}));

  // Deleting the version in force takes its rows and leaves none in force.
  Abre([&](Form& f) {
    f.PageControl1->SetActivePage(f.ClasTrib.aba);
    f.MudaAba();
    // This click must ask nothing: only one question is queued, and the second click needs it.
    Click(f.ClasTrib.excluir);  // no version chosen
    Pick(f.ClasTrib.versao, 1);
    Click(f.ClasTrib.excluir);
    EXPECT_EQ(f.ClasTrib.versao->Items().Count(), 1);
    f.Close();
  }, {"Confirma a exclusão da versão selecionada?"});
  EXPECT_EQ(Coluna("SELECT TabVigente FROM VersaoTabelaClassTrib"), std::vector<std::string>{"<null>"});
  // Row 11 goes as well, although the grid never showed it; row 12 belongs to version A.
  EXPECT_EQ(Coluna("SELECT ID FROM TabelaClassTrib"), std::vector<std::string>{"12"});
}

TEST_F(TabelasReformaTest, AForcedDownloadBlanksTheStoredVersionsFirst) {
  Abre([&](Form& f) {
    Click(f.SpeedButton_Baixar_CST);
    f.PageControl1->SetActivePage(f.ClasTrib.aba);
    f.MudaAba();
    Click(f.ClasTrib.baixar);
    // Only the version name is blanked; the date and the mark stay.
    EXPECT_EQ(f.ClasTrib.versao->Items()[0], " | 01/03/2026 | Vigente: S");
    f.Close();
  });
  // The hooks merely count, so the blanked names are still there to be read below.
  EXPECT_EQ(cst_, 1);
  EXPECT_EQ(classtrib_, 1);
  // No version row was stored for this table, so the one found here, with an empty name, was
  // created by the click.
  EXPECT_EQ(Coluna("SELECT Versao FROM VersaoTabelaCSTIBSCBS"), std::vector<std::string>{""});
  EXPECT_EQ(Coluna("SELECT Versao FROM VersaoTabelaClassTrib ORDER BY ID"), (std::vector<std::string>{"", ""}));
}

TEST_F(TabelasReformaTest, RefusedWhileTheSaleHasItems) {
  db::Table* itens = md_->TbVendasItensTMP;
  itens->Open();
  vendas::ItemVendaTMP i;
  i.NumeroLanc = 1;
  // A single item in the sale is enough for the refusal. No dialog is queued, as only the message
  // is expected.
  vendas::AcrescentarItemTMP(*itens, i);
  ScriptedDialogs s;
  AbrirTabelasCSTIBSCBSCredPres(itens);
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{kTabelasComItens});
}

}  // namespace
}  // namespace quinvo::sales

namespace quinvo::sales {
namespace {

// A deletion the database refuses changes nothing: the version stays in the
// list, chosen, with its rows on the grid.
TEST_F(TabelasReformaTest, ARefusedDeletionKeepsTheVersionChosenWithItsRows) {
  banco_->Executa("CREATE EXCEPTION E_NAO_EXCLUI 'bloqueado'");
  // Firebird raises the exception before the version row is deleted, which makes the deletion fail
  // inside the database.
  banco_->Executa(
      "CREATE TRIGGER NAO_EXCLUI FOR VersaoTabelaClassTrib BEFORE DELETE AS BEGIN EXCEPTION E_NAO_EXCLUI; END");
  // Abre keeps its ScriptedDialogs to itself; this test needs the log afterwards to look for the
  // failure message.
  ScriptedDialogs s;
  s.Modal<Form>([&](Form& f) {
    f.PageControl1->SetActivePage(f.ClasTrib.aba);
    f.MudaAba();
    Pick(f.ClasTrib.versao, 1);
    Click(f.ClasTrib.excluir);
    EXPECT_EQ(f.ClasTrib.versao->Items().Count(), 2);
    EXPECT_EQ(f.ClasTrib.versao->ItemIndex(), 1);
    ASSERT_TRUE(f.ClasTrib.grade->DataSet()->Active());
    EXPECT_EQ(f.ClasTrib.grade->DataSet()->RecordCount(), 1);
    f.Close();
  });
  s.Question("Confirma a exclusão da versão selecionada?");
  AbrirTabelasCSTIBSCBSCredPres(md_->TbVendasItensTMP);
  s.ExpectAllUsed();
  EXPECT_TRUE(s.Shown("Falha ao excluir!"));
  // Rows 10 and 11 must still be there: a failed deletion may not leave the version without its
  // rows.
  EXPECT_EQ(Coluna("SELECT ID FROM TabelaClassTrib ORDER BY ID"), (std::vector<std::string>{"10", "11", "12"}));
}

}  // namespace
}  // namespace quinvo::sales
