// The counters dialog on a database: insert or update of the company's row,
// one audit row per change, nothing for an empty box; and the number prompt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/company/testing/company_row.h"
#include "platform/base/testing/test_day.h"
#include "core/forms/module_registry.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/refused_value.h"
#include "platform/ui/testing/helpers.h"
#include "sales/common/sale_slots.h"
#include "sales/items/tests/test_output.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/items/forms/numero_nf_form.h"

namespace quinvo::sales {
namespace {

using namespace quinvo::ui;
using ui::testing::Click;
using ui::testing::ScriptedDialogs;
using ui::testing::Type;

using quinvo::sales::testing::Saida;
using quinvo::sales::testing::Tela;

// The database is created once and shared by the tests of this suite, so a test may count on empty
// NumeroNF and TabOpSistema tables only because SetUp deletes their rows. Company and user are
// program-wide globals, set before each test and put back after it.
class NumeroNFFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { banco_ = new tabledata::BancoTeste({"CadEmpresas", "NumeroNF", "TabOpSistema"}); }
  static void TearDownTestSuite() {
    delete banco_;
    banco_ = nullptr;
  }
  void SetUp() override {
    banco_->Executa("DELETE FROM NumeroNF");
    banco_->Executa("DELETE FROM TabOpSistema");
    // Company 7 in use, as the start-up takes it from its stored row.
    company_testing::GravaECarregaEmpresa(banco_->Conexao(), {}, quinvo::test_clock::DiaDosTestes(), 7);
    // The audit rows are expected to carry this name.
    UsuarioLogado = "ANA";
  }
  void TearDown() override {
    // These globals outlive the fixture. Left as they are, a later test in the same program would
    // run as company 7 with ANA logged in.
    TextoEmpresa.clear();
    CodEmpresaAtual = 0;
    CRTEmpresa = 1;
    UsuarioLogado.clear();
  }
  // Returns the whole result as text, one vector per row in the order of the query, so tests can
  // compare complete tables.
  std::vector<std::vector<std::string>> Linhas(const std::string& sql) {
    auto st = banco_->Conexao().Prepare(sql);
    st->Execute();
    std::vector<std::vector<std::string>> r;
    std::vector<db::Value> row;
    while (st->Fetch(row)) {
      std::vector<std::string> l;
      // "<null>" tells a counter never written from a blank one, and cutting trailing blanks lets
      // padded CHAR columns compare equal.
      for (const db::Value& v : row) l.push_back(v.IsNull() ? "<null>" : std::string(db::TrimRight(v.ToText())));
      r.push_back(l);
    }
    return r;
  }
  static tabledata::BancoTeste* banco_;
};
tabledata::BancoTeste* NumeroNFFormTest::banco_ = nullptr;

TEST_F(NumeroNFFormTest, ACompanyWithoutRowGetsOneAndEveryChangeIsAudited) {
  ScriptedDialogs s;
  // The steps are queued here and run when ShowModal opens the form below; Close at their end lets
  // ShowModal return.
  s.Modal<TNumeroNFForm1>([&](TNumeroNFForm1& f) {
    EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet1);
    // The company has no row yet, so the labels are blank. Once a row exists, a counter that is
    // NULL in it reads "0", as the second show checks.
    for (TLabel* l : {f.Label1, f.Label2, f.Label4, f.Label3}) EXPECT_EQ(l->Caption(), "");
    Click(f.SpeedButton1);  // empty: nothing written, no audit
    EXPECT_TRUE(Linhas("SELECT * FROM TabOpSistema").empty());
    Type(f.Edit1, "15a00");  // digits only
    EXPECT_EQ(f.Edit1->Text(), "1500");
    Click(f.SpeedButton1);
    EXPECT_EQ(f.Label1->Caption(), "1500");
    EXPECT_EQ(f.Edit1->Text(), "");
    // The row already exists when this second counter is saved, so this click takes the update
    // path while the first one took the insert path.
    f.PageControl1->SetActivePage(f.TabSheet4);
    Type(f.Edit4, "12");
    Click(f.SpeedButton4);
    EXPECT_EQ(f.Label4->Caption(), "12");
    // The timer is fired by hand, so the blink is checked without waiting.
    EXPECT_TRUE(ui::testing::Fire(f.Timer1));
    EXPECT_FALSE(f.LabelAviso->Visible());  // blinking
    ui::testing::Fire(f.Timer1);
    EXPECT_TRUE(ui::testing::Grab(&f, Tela("NumeroNFForm1")));
    f.Close();
  });
  // One form object is shown twice, which proves that each show reads the stored row again.
  auto* f = new TNumeroNFForm1(nullptr, &banco_->Conexao());
  f->ShowModal();
  // A single row shows that the second save didn't insert another, and the counters nobody saved
  // stay NULL.
  EXPECT_EQ(Linhas("SELECT CodEmpresa, NumeroNF, NumeroNFSe, NumeroNFSeNacional, NumeroRec FROM NumeroNF"),
            (std::vector<std::vector<std::string>>{{"7", "1500", "<null>", "12", "<null>"}}));
  // In this ordering the capital S of NFSe comes before the small e of NFe.
  EXPECT_EQ(Linhas("SELECT Modulo, Operacao, Usuario FROM TabOpSistema ORDER BY Modulo"),
            (std::vector<std::vector<std::string>>{
                {"Número NFSe Nacional", "Alteração do número", "ANA"},
                {"Número NFe", "Alteração do número", "ANA"}}));

  // The next show: the empty counters read "0"; a lower number is accepted.
  s.Modal<TNumeroNFForm1>([&](TNumeroNFForm1& f) {
    EXPECT_EQ(f.Label1->Caption(), "1500");
    EXPECT_EQ(f.Label2->Caption(), "0");
    EXPECT_EQ(f.Label3->Caption(), "0");
    Type(f.Edit1, "1499");
    Click(f.SpeedButton1);
    f.Close();
  });
  f->ShowModal();
  delete f;
  // Deleting the form must also clear its global pointer, or it would point at freed memory.
  EXPECT_EQ(NumeroNFForm1, nullptr);
  EXPECT_EQ(Linhas("SELECT NumeroNF FROM NumeroNF"), (std::vector<std::vector<std::string>>{{"1499"}}));
  // One row for 1500 and one for 1499: saving the same counter again adds to the audit and
  // replaces nothing.
  EXPECT_EQ(Linhas("SELECT Operacao FROM TabOpSistema WHERE Modulo = 'Número NFe'"),
            (std::vector<std::vector<std::string>>{{"Alteração do número"}, {"Alteração do número"}}));
  s.ExpectAllUsed();
  EXPECT_TRUE(core::ModuloRegistrado("TNumeroNFForm1"));  // the main menu opens it
}

// A pasted text that is not a whole number is refused, naming the box;
// nothing is written.
TEST_F(NumeroNFFormTest, APastedTextThatIsNoWholeNumberIsRefused) {
  ScriptedDialogs s;
  TNumeroNFForm1 f(nullptr, &banco_->Conexao());
  f.Show();
  // A letter, a decimal comma, an inner blank and a number of twenty digits, too large for a
  // 64-bit integer.
  for (const char* ruim : {"15a00", "1,5", "1 500", "99999999999999999999"}) {
    SCOPED_TRACE(ruim);
    // SetText puts the text in whole, as a paste does; typed with Type, the "a" of "15a00" would
    // be dropped and the refusal never reached.
    f.Edit1->SetText(ruim);
    // The log is emptied on each pass, so the comparison below sees the message of this text
    // alone.
    s.ClearLog();
    Click(f.SpeedButton1);
    EXPECT_EQ(s.Texts("error"), (std::vector<std::string>{convert::InvalidValueMessage(
                                    ruim, convert::Expected::Integer, "\"NÚMERO DESEJADO\"")}));
    EXPECT_EQ(f.Label1->Caption(), "");
  }
  EXPECT_TRUE(Linhas("SELECT * FROM NumeroNF").empty());
  EXPECT_TRUE(Linhas("SELECT * FROM TabOpSistema").empty());
}

// The sales entry's label print and item reuse open the prompt by its name.
TEST(VendasNumeroNFFormTest, AlwaysOpensEmpty) {
  ScriptedDialogs s;
  // Going through the registry rather than the constructor makes the test fail if the name is no
  // longer registered or creates another class.
  const core::FabricaModulo fabrica = core::FabricaDoModulo("TVendasNumeroNFForm1");
  ASSERT_TRUE(fabrica);
  std::unique_ptr<ui::TForm> criado(fabrica(nullptr));
  auto* prompt = dynamic_cast<TVendasNumeroNFForm1*>(criado.get());
  ASSERT_NE(prompt, nullptr);
  TVendasNumeroNFForm1& f = *prompt;
  // The second pass finds the answers of the first still in the object, so it fails if showing the
  // prompt doesn't clear them.
  for (int vez = 0; vez < 2; ++vez) {
    s.Modal<TVendasNumeroNFForm1>([&](TVendasNumeroNFForm1& d) {
      EXPECT_FALSE(d.RadioButton1->Checked());
      EXPECT_FALSE(d.RadioButton2->Checked());
      EXPECT_EQ(d.Edit1->Text(), "");
      Click(d.RadioButton2);
      Type(d.Edit1, "abc12");
      if (vez == 0) EXPECT_TRUE(ui::testing::Grab(&d, Tela("VendasNumeroNFForm1")));
      Click(d.BitBtn1);
    });
    f.ShowModal();
    // The answers must survive the closing, since they are read from the form after ShowModal
    // returns. Typed letters come out in capitals.
    EXPECT_TRUE(f.RadioButton2->Checked());
    EXPECT_EQ(f.Edit1->Text(), "ABC12");
  }
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::sales

namespace quinvo::sales {
namespace {

// The three flags stand for the first three tabs in order. With only the third set, the active
// page must be that tab and not a hidden one.
TEST_F(NumeroNFFormTest, TheWizardsNumberMenuShowsTheTabsOfTheSale) {
  ScriptedDialogs s;
  s.Modal<TNumeroNFForm1>([](TNumeroNFForm1& f) {
    EXPECT_FALSE(f.TabSheet1->TabVisible());
    EXPECT_FALSE(f.TabSheet2->TabVisible());
    EXPECT_TRUE(f.TabSheet3->TabVisible());
    EXPECT_TRUE(f.TabSheet4->TabVisible());  // the national NFS-e keeps its own
    EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet3);
    f.Close();
  });
  ASSERT_TRUE(vendas::Slots().MostrarContadoresNF);
  vendas::Slots().MostrarContadoresNF(false, false, true);
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::sales
