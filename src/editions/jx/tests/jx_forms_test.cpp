// The JX screens on a database: processes, bath reinforcements against
// stock, their consultation and print, the menu, and the sale dialogs on
// the staged items.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <variant>

#include "core/data/md.h"
#include "core/settings/installation_settings.h"
#include "core/sqlite/md_sqlite.h"
#include "core/tabledata/testing/test_database.h"
#include "editions/jx/data/jx_data.h"
#include "editions/jx/forms/jx_forms.h"
#include "editions/jx/md_jx.h"
#include "platform/os/paths.h"
#include "platform/report/document.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/ui/db/testing/db_helpers.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"
#include "platform/report/testing/machine_locale.h"

namespace quinvo::editions::jx {
namespace {

// The edition's users run it on Brazilian machines.
auto* const kMaquina = ::testing::AddGlobalTestEnvironment(new report::testing::NumaMaquinaBrasileira);

namespace fs = std::filesystem;
using ui::testing::Click;
using ui::testing::ScriptedDialogs;

fs::path Saida(const std::string& pasta) { return quinvo::test_output::Folder(pasta); }

// Saves the form as screens/<nome>.png in the test output. The check is an EXPECT, so a failed
// grab marks the test as failed and still lets the remaining steps run.
void Tela(ui::TForm* f, const char* nome) {
  EXPECT_TRUE(ui::testing::Grab(f, (Saida("screens") / (std::string(nome) + ".png")).string()));
}

// The figures set here are what the tests count on: product 1 starts with 5 in stock, product 2
// with 20, and the one process, inserted without a number, takes number 1 from the generator.
class JXFormsTest : public ::testing::Test {
 protected:
  // The order matters: the database first, then the module on its connection, then the rows.
  // CadProcessosJX exists only once the module's constructor has run, so its insert cannot come
  // earlier.
  void SetUp() override {
    // The edition's registries and service orders are the database's; the module makes its own two.
    db_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{
        "CadProdutos", "CadCalibracao", "CadMetrologista", "NumeroOSJX", "CadClientesSepMOIns", "VendasItensOSJX"});
    // The constructor also sets the global MD_JX, through which the forms and several checks below
    // reach the module's queries.
    jx_ = std::make_unique<TMD_JX>(nullptr, &Conn());
    for (const char* sql :
         {"insert into CadProdutos (IDProduto, CodGrupo, CodProduto, Descricao, Unidade, QtdeAtual) values (1, 'Q', "
          "'NIQUEL-SAL', 'SULFATO DE NIQUEL', 'KG', 5)",
          "insert into CadProdutos (IDProduto, CodGrupo, CodProduto, Descricao, Unidade, QtdeAtual) values (2, 'Q', "
          "'ACIDO', 'ACIDO BORICO', 'KG', 20)",
          "insert into CadProcessosJX (Descricao) values ('NIQUELACAO')"})
      db_->Executa(sql);
  }
  // The module goes before the database because it works on a connection the database owns.
  void TearDown() override {
    jx_.reset();
    db_.reset();
  }
  db::Connection& Conn() { return db_->Conexao(); }
  // First column of the first row as a number. No row, or a null in it, gives -1, so a missing
  // record cannot pass for a stock or a count of 0.
  double Num(const std::string& sql) {
    auto st = Conn().Prepare(sql);
    st->Execute();
    std::vector<db::Value> r;
    return st->Fetch(r) && !r[0].IsNull() ? r[0].ToDouble() : -1;
  }
  std::unique_ptr<tabledata::BancoTeste> db_;
  std::unique_ptr<TMD_JX> jx_;
};

// Walks the query itself and so moves its cursor: it stays on the product when found and stands at
// the end when not. A caller that needs a certain row must go to it again afterwards.
bool NaLista(db::Query* q, int id) {
  for (q->First(); !q->Eof(); q->Next())
    if (q->FieldByName("IDProduto")->AsInteger() == id) return true;
  return false;
}

// Runs on one open form from the refused launches to the accepted ones and then to the removal, so
// each stock figure builds on the steps before it.
TEST_F(JXFormsTest, AReinforcementOfTheWholeStockPassesAndItsRemovalGivesTheStockBack) {
  ScriptedDialogs dialogs;
  auto* f = new TReforcoBanho_JXForm1(nullptr);
  f->Show();
  // Fills the form and launches. The log is emptied first, so what a check finds there afterwards
  // belongs to this launch alone.
  auto lanca = [&](const db::Value& processo, const db::Value& produto, const std::string& q) {
    dialogs.ClearLog();
    f->DBLookupComboBox1->SetKeyValue(processo);
    f->DBLookupComboBox2->SetKeyValue(produto);
    f->Edit1->SetText(q);
    Click(f->SpeedButton1);
  };
  // A null Value in processo or produto stands for a lookup box with nothing chosen.
  struct Caso {
    db::Value processo, produto;
    std::string quantidade, mensagem;
  };
  // Each case breaks one condition. An empty, a zero and an unreadable quantity share one message.
  // The last case asks for 5,5 of a stock of 5, and its message also names the product's code.
  const Caso recusas[] = {
      {db::Value(), 1, "1", kSelecioneProcesso},
      {1, db::Value(), "1", kSelecioneMateriaPrima},
      {1, 1, "", kDigiteQuantidade},
      {1, 1, "0", kDigiteQuantidade},
      {1, 1, "abc", kDigiteQuantidade},
      {1, 1, "5,5", std::string(kEstoqueInsuficiente) + "\r\rCód. Produto: NIQUEL-SAL"},
  };
  for (const Caso& c : recusas) {
    lanca(c.processo, c.produto, c.quantidade);
    EXPECT_TRUE(dialogs.Shown(c.mensagem)) << c.quantidade;
  }
  // After six refusals there is no record and the stock is still 5: the conditions are tested
  // before anything is written.
  EXPECT_EQ(Num("select count(*) from ReforcoBanhoJX"), 0);
  EXPECT_EQ(Num("select QtdeAtual from CadProdutos where IDProduto = 1"), 5);
  // The limit is inclusive: 5 out of 5 is accepted without a message and leaves exactly 0.
  lanca(1, 1, "5");
  EXPECT_TRUE(dialogs.Log().empty());
  // The lists are the edition module's, and the record went through its
  // general query.
  EXPECT_EQ(f->ZQyCadProdutos, MD_JX->ZQyCadProdutos);
  EXPECT_EQ(f->ZQyReforcoBanhoJX, MD_JX->ZQyReforcoBanhoJX);
  EXPECT_NE(MD_JX->ZQyGeral->SQL.Text().find("INSERT INTO ReforcoBanhoJX"), std::string::npos);
  EXPECT_EQ(Num("select QtdeAtual from CadProdutos where IDProduto = 1"), 0);
  EXPECT_EQ(Num("select Quantidade from ReforcoBanhoJX where IDProduto = 1 and IDProcesso = 1"), 5);
  // With its stock at 0, product 1 leaves the raw-material list, while product 2, still at 20,
  // stays on it.
  EXPECT_FALSE(NaLista(f->ZQyCadProdutos, 1));
  EXPECT_TRUE(NaLista(f->ZQyCadProdutos, 2));
  // The comma is the decimal separator here: 20 - 2,5 = 17,5.
  lanca(1, 2, "2,5");
  EXPECT_EQ(Num("select QtdeAtual from CadProdutos where IDProduto = 2"), 17.5);
  {
    // On a machine whose decimal separator is a point, the quantity is read
    // with the point.
    report::testing::LocalDaMaquina americana(report::testing::MaquinaAmericana());
    // 17.5 - 1.5 = 16. If the point were taken for a thousands separator, the quantity would be 15
    // and the stock would fall to 2.5.
    lanca(1, 2, "1.5");
    EXPECT_TRUE(dialogs.Log().empty());
    EXPECT_EQ(Num("select QtdeAtual from CadProdutos where IDProduto = 2"), 16);
  }
  // The three accepted launches, of 5, 2,5 and 1.5; the refused ones left no row.
  EXPECT_EQ(f->ZQyReforcoBanhoJX->RecordCount(), 3);
  Tela(f, "ReforcoBanho_JXForm1");
  // Deleting the first one brings the product back to the list.
  f->ZQyReforcoBanhoJX->First();
  // Answers are scripted before the click that raises the question, as the dialog is modal and the
  // click does not return until it is answered. This one is cancelled, so all three records must
  // remain.
  dialogs.Question("Confirma a Exclusão do Registro?").Cancel();
  Click(f->SpeedButton2);
  EXPECT_EQ(Num("select count(*) from ReforcoBanhoJX"), 3);
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->SpeedButton2);
  // The removed record held 5, so the stock goes from 0 back to 5, which also puts the product on
  // the list again.
  EXPECT_EQ(Num("select QtdeAtual from CadProdutos where IDProduto = 1"), 5);
  EXPECT_EQ(Num("select count(*) from ReforcoBanhoJX"), 2);
  EXPECT_NE(MD_JX->ZQyGeral->SQL.Text().find("DELETE FROM ReforcoBanhoJX"), std::string::npos);
  EXPECT_TRUE(NaLista(f->ZQyCadProdutos, 1));
  f->Close();
  delete f;
}

// Covers the undoing of a launch that fails halfway, first with the stock lowered directly and
// then through an open list's row.
TEST_F(JXFormsTest, AFailedReinforcementLeavesTheStockAsItWas) {
  // The record is refused by the database after the stock was lowered.
  db_->Executa("alter table ReforcoBanhoJX add constraint ReforcoMenor check (Quantidade < 3)");
  // A quantity of 4 fits the stock of 20 but breaks the constraint of less than 3, so the failure
  // comes from the insert. The exception must reach the caller and the stock must not stay at 16.
  EXPECT_THROW(LancaReforco(Conn(), {1, 2, "4", Date{2026, 3, 1}}, MD_JX->ZQyGeral), std::exception);
  EXPECT_EQ(Num("select QtdeAtual from CadProdutos where IDProduto = 2"), 20);
  EXPECT_EQ(Num("select count(*) from ReforcoBanhoJX"), 0);
  // Also when the stock goes down on the raw-material list's row.
  db::Query lista(nullptr, "Lista");
  lista.SetConnection(&Conn());
  lista.SQL.Add("SELECT * FROM CadProdutos");
  lista.Open();
  // Same launch with the list passed in. Its edit of the row has to be undone together with the
  // refused record, or the stock would read 16.
  EXPECT_THROW(LancaReforco(Conn(), {1, 2, "4", Date{2026, 3, 1}}, MD_JX->ZQyGeral, &lista), std::exception);
  EXPECT_EQ(Num("select QtdeAtual from CadProdutos where IDProduto = 2"), 20);
  EXPECT_EQ(Num("select count(*) from ReforcoBanhoJX"), 0);
  lista.Close();
  // A shortage is reported in the returned text, not thrown; an empty text means success.
  // "1.000,5" reads as 1000,5, far above 20. Only the start is compared because the full message
  // goes on with the product's code.
  EXPECT_EQ(LancaReforco(Conn(), {1, 2, "1.000,5", Date{2026, 3, 1}}).substr(0, 20),
            std::string(kEstoqueInsuficiente).substr(0, 20));
}

TEST_F(JXFormsTest, TheProcessRegistryStoresAndDeletesOnConfirmation) {
  ScriptedDialogs dialogs;
  auto* f = new TCadProcessos_JXForm1(nullptr);
  f->Show();
  Click(f->SpeedButton1);  // empty: nothing
  EXPECT_EQ(Num("select count(*) from CadProcessosJX"), 1);
  // Typed in small letters and stored in capitals, which is why the query looks for 'ZINCAGEM'.
  ui::testing::Type(f->Edit1, "zincagem");
  Click(f->SpeedButton1);
  EXPECT_EQ(Num("select count(*) from CadProcessosJX where Descricao = 'ZINCAGEM'"), 1);
  EXPECT_TRUE(f->Edit1->Text().empty());
  // The list is refreshed by the insert: the process from SetUp plus the new one.
  EXPECT_EQ(f->ZQyCadProcessos->RecordCount(), 2);
  Tela(f, "CadProcessos_JXForm1");
  // The new process is the last row of the list. The deletion acts on the current row, so the
  // cursor is placed there first.
  f->ZQyCadProcessos->Last();
  dialogs.Question("Confirma a Exclusão do Processo?");
  Click(f->SpeedButton2);
  EXPECT_EQ(Num("select count(*) from CadProcessosJX where Descricao = 'ZINCAGEM'"), 0);
  f->Close();
  delete f;
}

TEST_F(JXFormsTest, TheConsultationFiltersByProductAndPrintsItsHeadsOnEveryPage) {
  ScriptedDialogs dialogs;
  // 70 reinforcements this month, more than one page of 65 rows.
  const Date hoje = Date::Today();
  // One in seven goes to product 1: i = 0, 7, ... 63 makes 10 records, and the other 60 go to
  // product 2. At 0,1 each they use 1 of 5 and 6 of 20, so none is refused for lack of stock.
  for (int i = 0; i < 70; ++i)
    ASSERT_EQ(LancaReforco(Conn(), {1, i % 7 == 0 ? 1 : 2, "0,1", hoje}), "");
  ASSERT_EQ(LancaReforco(Conn(), {1, 2, "1", Date{2001, 1, 1}}), "");  // outside the period
  auto* f = new TReforcoBanhoCons_JXForm1(nullptr);
  f->Show();
  // The period opens on the first day of the current month, so the search below finds the 70
  // records of today and leaves out the one from 2001.
  EXPECT_EQ(f->DateTimePicker1->Text().substr(0, 2), "01");
  Click(f->BitBtn1);
  EXPECT_EQ(f->ZQyReforcoBanhoJX->RecordCount(), 70);
  // Ticked, the search closed without a choice: every product of the period.
  ui::testing::Tick(f->CheckBox1);
  // The handler runs when the click below opens the search dialog, so it has to be registered
  // before that click.
  dialogs.Modal<TLocalizarProdutos_JXForm1>([](TLocalizarProdutos_JXForm1& d) { Click(d.BitBtn1); });
  Click(f->BitBtn1);
  EXPECT_EQ(f->ZQyReforcoBanhoJX->RecordCount(), 70);
  dialogs.Modal<TLocalizarProdutos_JXForm1>([](TLocalizarProdutos_JXForm1& d) {
    ui::testing::Type(d.Edit1, "niq");
    EXPECT_EQ(d.ZQyCadProdutos->RecordCount(), 1);
    ui::testing::Type(d.Edit2, "acido");
    // Typing in the second box empties the first, so the two searches do not combine. If "niq"
    // still applied, "acido" would find no product instead of one.
    EXPECT_TRUE(d.Edit1->Text().empty());
    EXPECT_EQ(d.ZQyCadProdutos->RecordCount(), 1);
    Tela(&d, "LocalizarProdutos_JXForm1");
    Click(d.BitBtn1);
  });
  Click(f->BitBtn1);
  // The product found last, ACIDO, is the filter: 70 records less the 10 of product 1.
  EXPECT_EQ(f->ZQyReforcoBanhoJX->RecordCount(), 60);
  // The filter is taken off and the search repeated so that the print has all 70 rows and runs
  // onto a second page.
  ui::testing::Tick(f->CheckBox1, false);
  Click(f->BitBtn1);
  // Replaces the output step with one that does nothing. The finished report stays in RDprint1,
  // where its text and pages are read below.
  f->RDprint1->Saida = [](const report::TRDprint&) {};
  Click(f->SpeedButton3);
  const report::TRDprint& rd = *f->RDprint1;
  // 70 rows at 65 a page fill one page and leave 5 for the second.
  ASSERT_EQ(rd.PaginaAtual(), 2);
  rd.gerarTXT((Saida("editions") / "reforco-banho.txt").string());
  const std::string texto = rd.TextoPlano();
  // The title belongs to the first page only, while the column heads are repeated, so two pages
  // hold one title and two rows of heads.
  size_t titulos = 0, cabecalhos = 0;
  for (size_t p = texto.find("de Banhos"); p != std::string::npos; p = texto.find("de Banhos", p + 1))
    ++titulos;
  for (size_t p = texto.find("Cod.Produto"); p != std::string::npos; p = texto.find("Cod.Produto", p + 1)) ++cabecalhos;
  EXPECT_EQ(titulos, 1u);
  EXPECT_EQ(cabecalhos, 2u);
  EXPECT_NE(texto.find("SULFATO DE NIQUEL"), std::string::npos);
  // The values print at 15 characters per inch, the title at the page's 10.
  double titulo = 0, valor = 0;
  // Plain text carries no font sizes, so the sizes are taken from the text operations of the first
  // page.
  const report::Document doc = rd.Documento();
  for (const auto& op : doc.pages[0].ops)
    if (const auto* t = std::get_if<report::TextOp>(&op); t && !t->lines.empty()) {
      if (t->lines[0].find("de Banhos") != std::string::npos) titulo = t->font.points;
      if (t->lines[0].find("SULFATO DE NIQUEL") != std::string::npos) valor = t->font.points;
    }
  // Both sizes start at 0, so a title that was not found stops the test here, before the division.
  ASSERT_GT(titulo, 0);
  // More characters per inch mean a smaller font in inverse proportion: 10 against 15 gives a
  // ratio of about 0.667.
  EXPECT_NEAR(valor / titulo, 10.0 / 15, 1e-9);
  {
    // On an American machine the period, the entry dates and the quantities
    // print the way that machine writes them.
    report::testing::LocalDaMaquina americana(report::testing::MaquinaAmericana());
    Click(f->SpeedButton3);
    const std::string americano = f->RDprint1->TextoPlano();
    const QLocale local = report::testing::MaquinaAmericana();
    // The expected dates are built with the same locale's short format instead of being written
    // out, because the test runs on whatever day it is.
    const std::string dia =
        local.toString(QDate(hoje.year, hoje.month, hoje.day), QLocale::ShortFormat).toStdString();
    const std::string primeiro = local.toString(QDate(hoje.year, hoje.month, 1), QLocale::ShortFormat).toStdString();
    EXPECT_NE(americano.find("Periodo de: " + primeiro + " ate "), std::string::npos) << americano.substr(0, 200);
    EXPECT_NE(americano.find(dia), std::string::npos);
    EXPECT_NE(americano.find("0.1"), std::string::npos);
    // Looking for the comma form as well catches a print in which only some of the quantities
    // follow the machine.
    EXPECT_EQ(americano.find("0,1"), std::string::npos);
  }
  Tela(f, "ReforcoBanhoCons_JXForm1");
  f->Close();
  delete f;
}

// Each form has a global pointer that is set while it is open and null once it is closed; the test
// follows those pointers from button to button.
TEST_F(JXFormsTest, TheMenuHostsOneFormAtATime) {
  ScriptedDialogs dialogs;
  auto* m = new TOrdemProducaoMenu_JXForm1(nullptr);
  m->Show();
  Click(m->SpeedButton1);
  EXPECT_NE(CadProcessos_JXForm1, nullptr);
  Click(m->SpeedButton2);
  EXPECT_EQ(CadProcessos_JXForm1, nullptr);
  ASSERT_NE(ReforcoBanho_JXForm1, nullptr);
  EXPECT_EQ(m->Embutido(), ReforcoBanho_JXForm1);
  Tela(m, "OrdemProducaoMenu_JXForm1");
  Click(m->SpeedButton3);
  EXPECT_EQ(ReforcoBanho_JXForm1, nullptr);
  EXPECT_NE(ReforcoBanhoCons_JXForm1, nullptr);
  m->Close();
  // Closing the menu closes the form it hosts too.
  EXPECT_EQ(ReforcoBanhoCons_JXForm1, nullptr);
  delete m;
}

// The sale dialogs on a work file of their own.
class JXSaleDialogsTest : public JXFormsTest {
 protected:
  // The base comes first because the dialogs need both the database and MD_JX. The staged items
  // live in a separate SQLite file inside the test's own folder.
  void SetUp() override {
    JXFormsTest::SetUp();
    local_ = std::make_unique<TMD_SQLite>(nullptr, (trabalho_.Path() / "QuinvArqTMP.db3").string());
    Itens().Open();
  }
  void TearDown() override {
    local_.reset();
    JXFormsTest::TearDown();
  }
  db::Table& Itens() { return *local_->TbVendasItensTMP; }
  // The launch writes the day it ran; `emissao` stands for an earlier day.
  void Item(int lanc, const char* produto, const char* cfop, Date emissao = Date{2026, 3, 10}) {
    // After Post the new item is the current row. Campo reads that row and the dialogs work on it,
    // so a test acts on the item it added last unless it moves the cursor.
    Itens().Append();
    Itens().FieldByName("NumeroLanc")->SetAsInteger(lanc);
    Itens().FieldByName("DataEmissao")->SetAsDate(emissao);
    Itens().FieldByName("CodGrupo")->SetAsString("G");
    Itens().FieldByName("CodProduto")->SetAsString(produto);
    Itens().FieldByName("Descricao")->SetAsString("PECA");
    Itens().FieldByName("CFOP")->SetAsString(cfop);
    Itens().Post();
  }
  std::string Campo(const char* c) { return Itens().FieldByName(c)->AsString(); }
  // Declared before local_, since members are destroyed in reverse order and the folder has to
  // outlive the module whose file is in it.
  db::testing::TempFolder trabalho_{"quinvo-jx"};
  std::unique_ptr<TMD_SQLite> local_;
};

TEST_F(JXSaleDialogsTest, PrintingOneItemsOrderTwiceRaisesTheCounterOnce) {
  ScriptedDialogs dialogs;
  Item(1, "P1", "5.902");
  int impressos = 0;
  dialogs.Modal<TVendasOSJXForm1>([&](TVendasOSJXForm1& d) {
    // The boxes open empty because no earlier order of this product is in VendasItensOSJX.
    for (ui::TEdit* e : {d.Edit1, d.Edit2, d.Edit3, d.Edit4, d.Edit5, d.Edit6}) EXPECT_TRUE(e->Text().empty());
    d.RDprint1->Saida = [&](const report::TRDprint& rd) {
      ++impressos;
      EXPECT_NE(rd.TextoPlano().find("RECEBIMENTO"), std::string::npos);
      // The item was launched on an earlier day: its date, not today's.
      std::istringstream linhas(rd.TextoPlano());
      std::string linha;
      // Five reads leave the sheet's fifth line in linha, the one that carries the issue date.
      for (int i = 0; i < 5; ++i) std::getline(linhas, linha);
      EXPECT_NE(linha.find("10/03/2026"), std::string::npos) << linha;
    };
    Click(d.SpeedButton1);  // no treatment: nothing
    ui::testing::Type(d.Edit1, "zinco");
    ui::testing::Type(d.Edit5, "123");
    Click(d.SpeedButton1);
    Click(d.SpeedButton1);
    Tela(&d, "VendasOSJXForm1");
    d.PanelClose->Click();
  });
  EXPECT_FALSE(DetalhesOS(Itens(), Conn()));  // closed by "X"
  EXPECT_EQ(impressos, 2);
  // The first print takes number 1 and gives it to the item; the second finds the item already
  // numbered and reuses it. Without that reuse the counter would stand at 2.
  EXPECT_EQ(Num("select NumeroOS from NumeroOSJX"), 1);
  // Printing had already stored the number and the texts in the item, so they stay even though the
  // dialog was closed by "X" and returned false.
  EXPECT_EQ(Campo("NumeroOS_JX"), "1");
  EXPECT_EQ(Campo("Tratamento_JX"), "ZINCO");
  EXPECT_EQ(SelecaoConfirmada, 0);
  // The item entry's path: a new item gets the next number.
  Item(2, "P1", "5101");
  dialogs.Modal<TVendasOSJXForm1>([](TVendasOSJXForm1& d) {
    ui::testing::Type(d.Edit1, " cromo");
    ui::testing::Type(d.Edit2, " ");
    Click(d.BitBtn1);
  });
  // On this path confirming is enough to number the item, with no print. The counter goes from 1
  // to 2.
  OSDoItemLancado(Itens(), Conn());
  EXPECT_EQ(Campo("NumeroOS_JX"), "2");
  // The texts as typed: the leading blank stays.
  EXPECT_EQ(Campo("Tratamento_JX").substr(0, 6), " CROMO");
  EXPECT_EQ(Campo("Camada_JX").substr(0, 1), " ");
  // A treatment of blanks is a treatment: "Imprimir" prints and numbers it.
  Item(3, "P1", "5101");
  int impressos_brancos = 0;
  dialogs.Modal<TVendasOSJXForm1>([&](TVendasOSJXForm1& d) {
    d.RDprint1->Saida = [&](const report::TRDprint&) { ++impressos_brancos; };
    ui::testing::Type(d.Edit1, "  ");
    // Two blanks count as a text, unlike the empty box in the first dialog of this test, where the
    // same button did nothing.
    Click(d.SpeedButton1);
    d.PanelClose->Click();
  });
  DetalhesOS(Itens(), Conn());
  EXPECT_EQ(impressos_brancos, 1);
  EXPECT_EQ(Campo("NumeroOS_JX"), "3");
}

// The process sheet's quantity and issue date as the machine writes numbers
// and short dates.
TEST_F(JXSaleDialogsTest, TheSheetsQuantityAndDateFollowTheMachine) {
  ScriptedDialogs dialogs;
  Item(1, "P1", "5.902");
  Itens().Edit();
  Itens().FieldByName("Quantidade")->SetAsFloat(2.5);
  Itens().Post();
  // The blank after the number is part of the check: "2,50" or "2.50" would not match.
  const std::pair<QLocale, std::pair<std::string, std::string>> casos[] = {
      {report::testing::MaquinaBrasileira(), {"Quantidade: 2,5 ", "10/03/2026"}},
      {report::testing::MaquinaAmericana(),
       {"Quantidade: 2.5 ",
        report::testing::MaquinaAmericana().toString(QDate(2026, 3, 10), QLocale::ShortFormat).toStdString()}}};
  for (const auto& [local, esperado] : casos) {
    SCOPED_TRACE(local.name().toStdString());
    // Set before the dialog opens, so that everything the sheet formats is done under the case's
    // locale.
    report::testing::LocalDaMaquina maquina(local);
    std::string linha5;
    dialogs.Modal<TVendasOSJXForm1>([&](TVendasOSJXForm1& d) {
      d.RDprint1->Saida = [&](const report::TRDprint& rd) {
        std::istringstream linhas(rd.TextoPlano());
        for (int i = 0; i < 5; ++i) std::getline(linhas, linha5);
      };
      ui::testing::Type(d.Edit1, "zinco");
      Click(d.SpeedButton1);
      d.PanelClose->Click();
    });
    DetalhesOS(Itens(), Conn());
    EXPECT_NE(linha5.find(esperado.first), std::string::npos) << linha5;
    EXPECT_NE(linha5.find(esperado.second), std::string::npos) << linha5;
  }
}

TEST_F(JXSaleDialogsTest, TwoStationsWithTheDialogOpenTakeTwoNumbers) {
  ScriptedDialogs dialogs;
  db_->Executa("insert into NumeroOSJX (NumeroOS) values (7)");
  Item(1, "P1", "5101");
  // Another station opens its dialog after this one and prints first.
  std::unique_ptr<db::FbConnection> outra = db_->Banco().Attach();
  dialogs.Modal<TVendasOSJXForm1>([&](TVendasOSJXForm1& d) {
    EXPECT_TRUE(MD_JX->ZTbNumeroOSJX->Active());  // the counter opened at show
    d.RDprint1->Saida = [](const report::TRDprint&) {};
    db::Table contador(nullptr, "Contador");
    contador.SetConnection(outra.get());
    contador.SetTableName("NUMEROOSJX");
    contador.Open();
    // The counter holds 7, so the other station gets 8 while this dialog is already open with the
    // counter table read at 7.
    EXPECT_EQ(ProximoNumeroOS(*outra, contador), 8);
    contador.Close();
    ui::testing::Type(d.Edit1, "zinco");
    // Printing has to read the counter afresh. From the 7 seen when the dialog opened it would
    // give 8 again; from the present 8 it gives 9.
    Click(d.SpeedButton1);
    d.PanelClose->Click();
  });
  EXPECT_FALSE(DetalhesOS(Itens(), Conn()));
  // This station's order gets the next number, not the other one's again.
  EXPECT_EQ(Campo("NumeroOS_JX"), "9");
  EXPECT_EQ(Num("select NumeroOS from NumeroOSJX"), 9);
}

TEST_F(JXSaleDialogsTest, ALaterOrderProposesTheProductsLastTreatment) {
  ScriptedDialogs dialogs;
  // Two earlier orders of the same group and product, with different texts in each field, so the
  // boxes show which of them was taken.
  db_->Executa("insert into VendasItensOSJX (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Tratamento, Camada, "
               "Processo, TempoAproximado, NumeroNFCli) values (1, 1, 'G', 'P1', 'ZINCO', '8UM', 'ROTATIVO', '2H', '77')");
  db_->Executa("insert into VendasItensOSJX (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Tratamento, Camada, "
               "Processo, TempoAproximado) values (2, 2, 'G', 'P1', 'CROMO', '10UM', 'PARADO', '3H')");
  Item(1, "P1", "5101");
  dialogs.Modal<TVendasOSJXForm1>([](TVendasOSJXForm1& d) {
    // The proposal is the order with the higher sale and launch numbers: CROMO and 3H, not ZINCO
    // and 2H. The 77 of the first order is not brought along either.
    EXPECT_EQ(d.Edit1->Text(), "CROMO");
    EXPECT_EQ(d.Edit4->Text(), "3H");
    EXPECT_TRUE(d.Edit5->Text().empty());
    Click(d.BitBtn1);
  });
  EXPECT_TRUE(DetalhesOS(Itens(), Conn()));
  EXPECT_EQ(Campo("Processo_JX"), "PARADO");
  EXPECT_EQ(Campo("NumeroOS_JX"), "");  // "Detalhes da OS" gives no number
}

TEST_F(JXSaleDialogsTest, TheCalibrationIsWrittenOnlyWhenChosenAndToEveryItemWhenAsked) {
  ScriptedDialogs dialogs;
  // The root is shared by the whole program, so it points to this test's folder only until
  // ResetRoot on the last line.
  paths::SetRoot(trabalho_.Path());
  db_->Executa("insert into CadCalibracao (NumCalibracao, InstrMedicao, Validade) values ('C-1', 'MICROMETRO', "
               "'2027-01-01')");
  Item(1, "P1", "5.902");
  Item(2, "P2", "5101");
  Item(3, "P3", "6902");
  dialogs.Modal<TVendasCertificadoJXForm1>([](TVendasCertificadoJXForm1& d) {
    ui::testing::Type(d.Edit1, "lote 9");
    Click(d.BitBtn1);
  });
  // Without a calibration chosen, confirming returns false and writes nothing, not even the lot
  // that was typed.
  EXPECT_FALSE(DetalhesCalibracao(Itens(), Conn()));
  EXPECT_EQ(Campo("LotePedido_JX"), "");
  dialogs.Modal<TVendasCertificadoJXForm1>([](TVendasCertificadoJXForm1& d) {
    ui::testing::Type(d.Edit1, "lote 9");
    d.DBLookupComboBox1->SetKeyValue(std::string("C-1"));
    // CheckBox1 extends the data to every item, and CheckBox2 sets UmCertificadoPorProduto.
    ui::testing::Tick(d.CheckBox1);
    ui::testing::Tick(d.CheckBox2);
    Tela(&d, "VendasCertificadoJXForm1");
    Click(d.BitBtn1);
  });
  EXPECT_TRUE(DetalhesCalibracao(Itens(), Conn()));
  EXPECT_TRUE(UmCertificadoPorProduto);
  // The choice is the program run's, not a setting kept for the next run.
  EXPECT_EQ(core::LeConfiguracao("JXUmCertificadoPorProduto"), "");
  int comLote = 0;
  // Adds 1 for each row that has both the lot and the calibration. All three must count, including
  // item 2, whose CFOP is not one of the return codes.
  for (Itens().First(); !Itens().Eof(); Itens().Next())
    comLote += Campo("LotePedido_JX") == "LOTE 9" && Campo("NumeroCalibracao_JX") == "C-1";
  EXPECT_EQ(comLote, 3);
  paths::ResetRoot();
}

TEST_F(JXSaleDialogsTest, TheStepOutOfItemsAsksOnlyForReturnItemsWithoutACalibration) {
  ScriptedDialogs dialogs;
  // The return items are 1, 3 and 4, their CFOP being 5902 or 6902 with or without the point; 5101
  // is not one. Item 1 is given a calibration below and so drops out as well.
  Item(1, "P1", "5.902");
  Item(2, "P2", "5101");
  Item(3, "P3", "6902");
  Item(4, "P4", "5902");
  Itens().First();
  Itens().Edit();
  Itens().FieldByName("NumeroCalibracao_JX")->SetAsString("C-0");
  Itens().Post();
  // Items 3 and 4 are asked; "Utilizar em todos os itens" spares item 4 the dialog.
  dialogs.Modal<TVendasCertificadoJXForm1>([](TVendasCertificadoJXForm1& d) {
    ui::testing::Type(d.Edit2, "12um");
    ui::testing::Tick(d.CheckBox1);
    Click(d.BitBtn1);
  });
  CalibracaoDosItensDeRetorno(Itens(), Conn());
  // Makes sure the dialog did open. Only one is scripted, so item 4 has to be filled without a
  // second one.
  dialogs.ExpectAllUsed();
  std::vector<std::string> camadas;
  for (Itens().First(); !Itens().Eof(); Itens().Next()) camadas.push_back(Campo("CamadaEncontrada_JX"));
  // In item order: already calibrated, not a return, asked, and filled from item 3's answer. The
  // layer is stored here although no calibration was chosen.
  EXPECT_EQ(camadas, (std::vector<std::string>{"", "", "12UM", "12UM"}));
}

TEST_F(JXFormsTest, TheRegistriesRefuseABadDateAndDeleteWithoutAsking) {
  ScriptedDialogs dialogs;
  auto* c = new TCadCalibracaoForm1(nullptr);
  c->Show();
  ui::testing::Type(c->Edit1, "C-7");
  ui::testing::Type(c->Edit2, "paquimetro");
  Click(c->BitBtn1);  // no date: nothing
  EXPECT_TRUE(dialogs.Log().empty());
  // A complete date that does not exist gets the message, whereas a missing one was passed over in
  // silence.
  c->MaskEdit1->SetText("31/02/2027");
  Click(c->BitBtn1);
  EXPECT_TRUE(dialogs.Shown("Data inválida! Verifique e tente novamente."));
  EXPECT_EQ(Num("select count(*) from CadCalibracao"), 0);
  c->MaskEdit1->SetText("28/02/2027");
  Click(c->BitBtn1);
  EXPECT_EQ(Num("select count(*) from CadCalibracao where InstrMedicao = 'PAQUIMETRO' and Validade = '2027-02-28'"), 1);
  EXPECT_TRUE(c->Edit1->Text().empty());
  // The registry works on the edition module's table, the one the
  // certificate dialog lists.
  ASSERT_EQ(c->ZTbCadCalibracao, MD_JX->ZTbCadCalibracao);
  EXPECT_EQ(MD_JX->ZTbCadCalibracao->RecordCount(), 1);
  Tela(c, "CadCalibracaoForm1");
  // No question is scripted: the row goes at the first click.
  Click(c->SpeedButton1);
  EXPECT_EQ(Num("select count(*) from CadCalibracao"), 0);
  // A long number keeps its first 32 letters, an accented one whole.
  ui::testing::Type(c->Edit1, std::string(31, 'N') + "ÇA");
  ui::testing::Type(c->Edit2, "trena");
  c->MaskEdit1->SetText("28/02/2027");
  Click(c->BitBtn1);
  EXPECT_EQ(Num("select count(*) from CadCalibracao where NumCalibracao = '" + std::string(31, 'N') + "Ç'"), 1);
  // A field of blanks is filled; the texts are stored as typed.
  ui::testing::Type(c->Edit1, " C-8");
  ui::testing::Type(c->Edit2, " ");
  c->MaskEdit1->SetText("28/02/2027");
  Click(c->BitBtn1);
  EXPECT_EQ(Num("select count(*) from CadCalibracao where NumCalibracao = ' C-8'"), 1);
  c->Close();
  delete c;

  auto* m = new TCadMetrologistaForm1(nullptr);
  m->Show();
  Click(m->BitBtn1);
  ui::testing::Type(m->Edit1, "joao silva");
  Click(m->BitBtn1);
  EXPECT_EQ(Num("select count(*) from CadMetrologista where Metrologista = 'JOAO SILVA'"), 1);
  Tela(m, "CadMetrologistaForm1");
  // The box takes a name of any length; one longer than the column is
  // refused with the database layer's message, nothing stored and the name
  // kept in the box, and the shortened name is then stored.
  const std::string longo = std::string(53, 'A') + "ÇO";
  ui::testing::Type(m->Edit1, longo);
  EXPECT_EQ(m->Edit1->Text(), longo);
  dialogs.ClearLog();
  Click(m->BitBtn1);
  EXPECT_EQ(dialogs.Texts("error"),
            std::vector<std::string>{
                "o texto informado tem 55 caracteres; o limite para o campo METROLOGISTA é de 54 caracteres."});
  EXPECT_EQ(Num("select count(*) from CadMetrologista"), 1);
  EXPECT_EQ(m->Edit1->Text(), longo);
  // A backspace removes the final O, leaving 54 characters, which is exactly the column's limit.
  ui::testing::Type(m->Edit1, "\b");
  Click(m->BitBtn1);
  EXPECT_EQ(Num("select count(*) from CadMetrologista where Metrologista = '" + std::string(53, 'A') + "Ç'"), 1);
  // The name just stored is the current row, so it is the one deleted and JOAO SILVA stays.
  Click(m->SpeedButton1);
  EXPECT_EQ(Num("select count(*) from CadMetrologista"), 1);
  EXPECT_EQ(Num("select count(*) from CadMetrologista where Metrologista = 'JOAO SILVA'"), 1);
  // A name edited in the grid is typed in capitals and stored when the row is left.
  ui::testing::Type(m->Edit1, "maria souza");
  Click(m->BitBtn1);
  QTableView* v = m->DBGrid1->View();
  ASSERT_EQ(m->DBGrid1->RowCount(), 2);
  // The row is looked up, so the test does not depend on the order of the grid's two names.
  const int linha = m->DBGrid1->CellText(0, 0) == "JOAO SILVA" ? 0 : 1;
  const QModelIndex celula = v->model()->index(linha, 0);
  v->setCurrentIndex(celula);
  v->edit(celula);
  auto* editor = v->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->clear();
  for (char ch : std::string("joao p")) {
    // The key code is counted from the letter, j being Key_A + 9, while the event's text stays in
    // small letters. The capitals checked below therefore come from the editor itself.
    QKeyEvent ev(QEvent::KeyPress, ch == ' ' ? Qt::Key_Space : Qt::Key_A + (ch - 'a'), Qt::NoModifier, QString(QChar(ch)));
    QApplication::sendEvent(editor, &ev);
  }
  EXPECT_EQ(editor->text().toStdString(), "JOAO P");
  // Hands the editor's text to the model by hand. The record reaches the database only when the
  // next line moves to the other row, 1 - linha turning 0 into 1 and 1 into 0.
  v->itemDelegate()->setModelData(editor, v->model(), celula);
  ASSERT_TRUE(ui::testing::SelectRow(m->DBGrid1, 1 - linha));
  EXPECT_EQ(Num("select count(*) from CadMetrologista where Metrologista = 'JOAO P'"), 1);
  // Two clicks for two names: after the first deletion the cursor is on the remaining row.
  Click(m->SpeedButton1);
  Click(m->SpeedButton1);
  EXPECT_EQ(Num("select count(*) from CadMetrologista"), 0);
  m->Close();
  delete m;
}

}  // namespace
}  // namespace quinvo::editions::jx
