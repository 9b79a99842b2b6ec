// The fiscal books' screens on a test database: the menus and their pages,
// the company's settings, the accountant, the ICMS/IPI press through its
// form, the assessment; a picture of each screen.
// The NF-e component's headers go before any Qt header.
#include "nfe/component/fisc_nfe.h"
#include "nfe/documents/notas_fiscais.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/company/testing/company_row.h"
#include "platform/base/testing/test_day.h"
#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "fiscal_module/forms/md_comum.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/clock.h"
#include "platform/base/testing/test_output.h"
#include "platform/os/paths.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/text.h"
#include "registries/common/sql_rows.h"
#include "sped/books/data/books_store.h"
#include "sped/books/efd_item.h"
#include "sped/books/forms/apuracoes_form.h"
#include "sped/books/forms/manut_forms.h"
#include "sped/books/forms/sped_fiscal_forms.h"
#include "sped/books/forms/sped_piscofins_forms.h"
#include "sped/books/testing/books_fixture.h"
#include "support/forms/enviar_email_form.h"

namespace quinvo::sped::books {
namespace {

namespace fs = std::filesystem;
namespace sql = registries::sql;
using namespace testing_books;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::ScriptedDialogs;

// The fixture passes this list to BancoTeste and empties the same tables before each test, so a
// table written by a test belongs here; otherwise its rows would still be there for the next one.
// The braces' backing array lives as long as this namespace-scope object, so reading it from the
// static set-up is valid.
const std::initializer_list<std::string_view> kTabelas = {
    "CadEmpresas", "CadEmpresasSped", "CadEmpresasCont", "Vendas",         "VendasItens",     "VendasItensEFDFiscal",
    "VendasItensImport", "VendasDadosAdicionais", "NatOperacao", "NFEntradas", "CadClientes",
    "CadProdutos",     "CadProdutosFiscal", "MovEstoque",   "MovEstoqueItens", "VendasCodFiscalOP",
    "VendasItensEFDPISCOFINS", "VendasFatura", "VendasTransp", "CadEmail", "VendasChaveProtNFe", "CadEmailDig", "CadClientesContatosExt", "CadTransportadora", "CadTransportadorasContatosExt", "VendasItensInfAdProd"};

fs::path Saida(const std::string& area) { return test_output::Folder(area); }

// The tests share one database, built once per suite, while the rows, the folder and the loaded
// company are renewed for each test. No test may count on rows left by another.
class TelasLivros : public ::testing::Test {
 protected:
  // The database is held by a raw static pointer, because the suite hooks run without a fixture
  // object; TearDownTestSuite deletes it and sets it back to null.
  static void SetUpTestSuite() { db_ = new tabledata::BancoTeste(kTabelas); }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override {
    // Rows are deleted before a test and not after it, so a test that stopped halfway at an ASSERT
    // leaves nothing that could disturb the next.
    for (auto t : kTabelas) db_->Executa("DELETE FROM " + std::string(t));
    // The folder carries the running test's name, so the tests keep their files apart. It is
    // removed before it is made, because a run that was killed never reaches TearDown and may have
    // left files that would satisfy an exists() check.
    raiz_ = fs::temp_directory_path() /
            ("books-forms-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(raiz_);
    fs::create_directories(raiz_);
    paths::SetRoot(raiz_);
    // Element 0 of the field list is left out when it is stored, so an index into this vector is a
    // field number counted from 1. A test that changes a field relies on that numbering.
    const std::vector<std::string> f = CamposEmpresaTeste();
    company_testing::MantemReforma(
        [&] { company_testing::GravaECarregaCampos(C(), std::vector<std::string>(f.begin() + 1, f.end())); });
  }
  // The company code and text are globals that outlive the fixture, so they are put back to their
  // empty state along with the path root.
  void TearDown() override {
    paths::ResetRoot();
    fs::remove_all(raiz_);
    CodEmpresaAtual = 0;
    TextoEmpresa.clear();
  }
  static db::Connection& C() { return db_->Conexao(); }
  static void Exec(const std::string& s) { db_->Executa(s); }
  // Gives the first column of the first row as text. A query without rows gives "<nenhuma>", so a
  // missing row cannot pass for an empty column; queries that must tell NULL from an empty text
  // wrap the column in COALESCE. Without an ORDER BY, the query should match a single row or rows
  // that agree.
  static std::string Um(const std::string& q) {
    auto r = sql::First(C(), q);
    return r ? sql::Text((*r)[0]) : "<nenhuma>";
  }
  // A picture that cannot be taken is reported with EXPECT, so the checks that follow it still
  // run.
  static void Foto(ui::TForm* f, const std::string& nome) {
    fs::create_directories(Saida("screens"));
    EXPECT_TRUE(ui::testing::Grab(f, (Saida("screens") / (nome + ".png")).string()));
  }
  // A sale of March 2024 with one item of product P1.
  static void VendaDeMarco(int venda, int nfe, double icms, const std::string& situacao = "NF") {
    // The parameter icms goes to the sale's TotalICMS alone; the item below keeps its own fixed
    // 18. Two sales made with 600 and 400 therefore total 1000 by their headers but 36 by their
    // items, which shows which of the two a result was summed from.
    Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroCli, NumeroNFe, Situacao, TipoNF, DataEmissao, "
         "TotalICMS) VALUES (" + std::to_string(venda) + ", 1, 1, " + std::to_string(nfe) + ", '" + situacao +
         "', 'S', '2024-03-05', " + std::to_string(icms) + ")");
    // The item is 2 x 50 = 100 with 18% = 18. Its CFOP '5.102' and CST '000' form the pair under
    // which the EFD details are looked up, so tests that need a classified item insert details for
    // exactly this pair.
    Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Unidade, ClasFiscal, "
         "CFOP, SitTributaria, AliquotaICMS, Quantidade, ValorUnitItem, ValorTotalItem, ValorICMS, Emissao) VALUES (" +
         std::to_string(venda) +
         ", 1, '1', 'P1', 'PARAFUSO', 'UN', '73181500', '5.102', '000', 18, 2, 50, 100, 18, '2024-03-05')");
  }
  // The company's PIS/COFINS file switched on with its block list.
  static void ConfigContrib(const std::string& blocos) {
    // This is a plain INSERT of company 1's row: call it once per test and change the settings
    // afterwards with UPDATE.
    Exec("INSERT INTO CadEmpresasSped (CodEmpresa, ArqSpedPISCOFINS, BlocoSpedPISCOFINS) VALUES (1, 'S', '" + blocos +
         "')");
  }
  // The callback writes the text into the combo and reports success, in place of choosing an item
  // by its position. It must return a bool, as PreencheSpedFiscal takes the answer from it.
  static void Preenche(TGerarSpedFISCALForm1& f, const OpcoesSpedFiscal& o) {
    PreencheSpedFiscal(f, o, [](ui::TComboBox* c, const std::string& v) {
      c->SetText(v);
      return true;
    });
  }

  static inline tabledata::BancoTeste* db_ = nullptr;
  fs::path raiz_;
};

TEST_F(TelasLivros, TheSettingsFormStoresTheBlockList) {
  // The dialog script is declared before the form in these tests, so it is destroyed after it and
  // still stands while the form goes away.
  ScriptedDialogs s;
  TCadEmpresasSpedFISCALForm1 f(nullptr);
  f.Show();
  EXPECT_EQ(f.LrsBlkLabel1->Caption(), "CNPJ: 11.222.333/0001-81");
  EXPECT_EQ(f.GroupBox3->Color(), core::AjustaCorTema(ui::clWindow));  // the window colour, not the form's
  ASSERT_TRUE(ui::testing::Tick(f.CheckBox1));
  ASSERT_TRUE(ui::testing::Tick(f.CheckBox2));  // "Bloco 0" by the user brings "Bloco C"
  EXPECT_TRUE(f.CheckBox3->Checked());
  // Block C's box is cleared here, yet the list expected after saving still holds C beside 0: the
  // stored C does not follow this box alone.
  ASSERT_TRUE(ui::testing::Tick(f.CheckBox3, false));
  ASSERT_TRUE(Pick(f.ComboBox1, "1 - Sim"));
  ASSERT_TRUE(ui::testing::Tick(f.CheckBox7));
  ASSERT_TRUE(ui::testing::Tick(f.CheckBox8));
  Foto(&f, "CadEmpresasSpedFISCALForm1");
  ASSERT_TRUE(Click(f.SpeedButton1));
  // The list has a fixed place for each block between the bars, and a block that is off leaves its
  // place empty. Here 0 and C fill the first two places, three stay empty, H and K follow, and the
  // last is empty. Dropping an empty place would shift the blocks behind it.
  EXPECT_EQ(Um("SELECT BlocoSpedFiscal FROM CadEmpresasSped WHERE CodEmpresa = 1"), "|0|C||||H|K||");
  EXPECT_EQ(Um("SELECT ArqSpedFiscal FROM CadEmpresasSped WHERE CodEmpresa = 1"), "S");
  EXPECT_EQ(Um("SELECT ContrIPI_BL0 FROM CadEmpresasSped WHERE CodEmpresa = 1"), "1 - Sim");
  // Shown again: what is stored; a second company has none of it.
  f.Close();
  // The second Show has to read the row again: box 7 comes back from the stored H, while box 4
  // stays clear because its place in the list is empty.
  f.Show();
  EXPECT_TRUE(f.CheckBox7->Checked());
  EXPECT_FALSE(f.CheckBox4->Checked());
  EXPECT_EQ(f.ComboBox1->Text(), "1 - Sim");
  // Switched off: the three columns empty, one row per company.
  ASSERT_TRUE(ui::testing::Tick(f.CheckBox1, false));
  ASSERT_TRUE(Click(f.SpeedButton1));
  // COALESCE makes the difference visible: switching the file off must store NULL, and an empty
  // text would fail here.
  EXPECT_EQ(Um("SELECT COALESCE(BlocoSpedFiscal, 'nulo') FROM CadEmpresasSped WHERE CodEmpresa = 1"), "nulo");
  EXPECT_FALSE(f.CheckBox7->Checked());
  // Two saves have been made by now, so a count of 1 shows that the second updated the row the
  // first had inserted.
  EXPECT_EQ(Um("SELECT COUNT(*) FROM CadEmpresasSped"), "1");
  EXPECT_TRUE(s.Log().empty()) << s.LastText();
}

TEST_F(TelasLivros, TheAccountantIsOneRecordForTheInstallation) {
  TSpedContadorForm1 f(nullptr);
  f.Show();
  for (auto* e : f.Edits) EXPECT_EQ(e->Text(), "");
  // The values stand in the order of f.Edits: index 0 is the name, 7 the postal code, 8 the
  // municipality code. The loop below runs to the size of f.Edits, so an edit added to the form
  // needs a value here too, or the loop reads past the array.
  const char* valores[] = {"MARIA CONTADORA", "123.456.789-09", "SP-123456", "11.222.333/0001-81", "RUA A",
                           "10", "SALA 2", "01.001-000", "3550308", "CENTRO", "11", "33334444", "", "maria@ex.com"};
  for (size_t i = 0; i < f.Edits.size(); ++i) f.Edits[i]->SetText(valores[i]);
  Foto(&f, "SpedContadorForm1");
  ASSERT_TRUE(Click(f.SpeedButton1));
  // The postal code loses its punctuation on the way to the table, 01.001-000 becoming 01001000,
  // while the CPF is stored with its dots and dash as typed.
  EXPECT_EQ(Um("SELECT Cep_Cont FROM CadEmpresasCont"), "01001000");
  EXPECT_EQ(Um("SELECT CPF_Cont FROM CadEmpresasCont"), "123.456.789-09");
  EXPECT_EQ(Um("SELECT CodMunicipio_Cont FROM CadEmpresasCont"), "3550308");
  // The record carries no company code. That is what lets company 2 find the same accountant
  // further down.
  EXPECT_EQ(Um("SELECT CodEmpresa FROM CadEmpresasCont"), "");
  // A second "Gravar" edits the same row; an empty municipality stores NULL.
  f.Edits[8]->SetText("");
  f.Edits[0]->SetText("JOAO CONTADOR");
  ASSERT_TRUE(Click(f.SpeedButton1));
  EXPECT_EQ(Um("SELECT COUNT(*) FROM CadEmpresasCont"), "1");
  EXPECT_EQ(Um("SELECT Nome_Cont FROM CadEmpresasCont"), "JOAO CONTADOR");
  // The -1 stands in for NULL: the municipality column is numeric, so an emptied box has to become
  // NULL and not an empty text.
  EXPECT_EQ(Um("SELECT COALESCE(CodMunicipio_Cont, -1) FROM CadEmpresasCont"), "-1");
  // Another company sees the same accountant.
  Exec("UPDATE CadEmpresas SET Padrao = 'N'");
  // The default flag was taken from the first company just above, so loading by "Padrao" now finds
  // company 2. Had both rows kept the flag, the company loaded would depend on row order.
  Exec("INSERT INTO CadEmpresas (CodEmpresa, Padrao) VALUES (2, 'S')");
  company_testing::MantemReforma([] {
    // Loading and adopting are two steps: the company is read first, and CodEmpresaAtual is
    // checked after AdotaEmpresaCarregada has made it the current one.
    CarregaDadosEmpresa("Padrao", quinvo::test_clock::DiaDosTestes());
    AdotaEmpresaCarregada();
  });
  ASSERT_EQ(CodEmpresaAtual, 2);
  f.Close();
  f.Show();
  EXPECT_EQ(f.Edits[0]->Text(), "JOAO CONTADOR");
  // The lookup by company 2 gives the record saved while company 1 was current. The result is
  // dereferenced directly, which needs a stored record; the saves above provide it.
  EXPECT_EQ(ContadorDaEmpresa(C(), 2)->Nome_Cont, "JOAO CONTADOR");
  // A municipality code that is no number stores nothing.
  ContadorSped k = *LeContador(C());
  // The name is changed together with the bad code, so the check after the throw proves that the
  // whole record was refused and not just the one column.
  k.CodMunicipio_Cont = "SAO PAULO";
  k.Nome_Cont = "OUTRO";
  EXPECT_THROW(GravaContador(C(), k), Exception);
  EXPECT_EQ(Um("SELECT Nome_Cont FROM CadEmpresasCont"), "JOAO CONTADOR");
}

TEST_F(TelasLivros, ThePressThroughItsForm) {
  // The clock is pinned to 2 April 2024, just after the month being reported, so the outcome does
  // not depend on the day the test is run.
  ScopedClock relogio(EncodeDateTime(2024, 4, 2, 9, 0, 0));
  ScriptedDialogs s;
  Exec("INSERT INTO CadEmpresasSped (CodEmpresa, ArqSpedFiscal, BlocoSpedFiscal) VALUES (1, 'S', '|0|C||||H|K||')");
  Exec("INSERT INTO CadClientes (CodCliente, Nome, Tipo, CPF_CNPJ, CodMunicipio_NF) VALUES (1, 'CLIENTE', 'J', "
       "'99.888.777/0001-66', '3550308')");
  // These details classify the pair of CFOP and CST that VendaDeMarco gives its items.
  Exec("INSERT INTO VendasItensEFDFiscal (CFOP, CST, TipoItem) VALUES ('5.102', '000', '0')");
  // The purchase's 250 of ICMS is the credit that the assessment record has to take off the sales'
  // debit.
  Exec("INSERT INTO NFEntradas (CodEmpresa, DataEntrada, ValorNF, ValorICMS) VALUES (1, '2024-03-10', 1000, 250)");
  // The TMP folder is made before the SQLite module. The module is in turn declared before the
  // form, so its work tables outlive the form and can be read after each press.
  fs::create_directories(raiz_ / "TMP");
  auto local = std::make_unique<TMD_SQLite>();
  TGerarSpedFISCALForm1 f(nullptr);
  f.Show();
  Foto(&f, "GerarSpedFISCALForm1");
  // A missing input, then no sale: no file either way.
  ASSERT_TRUE(Click(f.SpeedButton1));
  EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
  // The options name a complete period, but no sale exists yet, so the press gets past the
  // empty-field check and stops at the search for records.
  Preenche(f, OpcoesMarco());
  ASSERT_TRUE(Click(f.SpeedButton1));
  EXPECT_EQ(s.LastText(), "Não existe nenhum registro com os dados informados!");
  // The output folder may already exist after a press that found nothing; what must not be there
  // is a file inside it.
  EXPECT_FALSE(fs::exists(PastaSpedFiscal()) && !fs::is_empty(PastaSpedFiscal()));
  VendaDeMarco(1, 101, 600);
  VendaDeMarco(2, 102, 400);
  Preenche(f, OpcoesMarco());
  ASSERT_TRUE(Click(f.SpeedButton1));
  // Searching backwards from position 0 and getting 0 means "starts with". The rest of the message
  // is left open, and the whole text is printed on failure.
  ASSERT_EQ(s.LastText().rfind("Arquivo criado com sucesso em " + paths::Resolve("C:\\Quinvo\\Sped").string(), 0), 0u)
      << s.LastText();
  EXPECT_EQ(f.MaskEdit1->EditText(), "__/__/____");  // the form starts over
  EXPECT_TRUE(f.SpeedButton1->Enabled());
  const fs::path pasta = PastaSpedFiscal();
  for (const char* nome : {"Bloco_H_01032024_31032024.txt", "Bloco_H_Inventario_01032024_31032024.csv",
                           "Bloco_K_01032024_31032024.txt"})
    EXPECT_TRUE(fs::exists(pasta / nome)) << nome;
  const auto k = Linhas(pasta / "Bloco_K_01032024_31032024.txt");
  // E110 joins both sides of the month: the sales' 600 + 400 give the debit of 1000,00 in field 2,
  // and the purchase's 250 leaves 750,00 to pay in field 13.
  const auto e110 = Campos(Primeira(k, "E110"));
  EXPECT_EQ(e110[2], "1000,00");
  EXPECT_EQ(e110[13], "750,00");
  EXPECT_EQ(Todas(k, "0150").size(), 2u);
  // Both sales hold product P1, so the product register has one line for two items.
  EXPECT_EQ(Todas(k, "0200").size(), 1u);
  ExpectBloco9(k);
  // The stock rows and units of the run stay in the work tables.
  {
    // The work table keeps one row per product, not per sale: two sales of 2 units each give one
    // row of 4.
    auto r = sql::First(*local->FDConnection1, "SELECT COUNT(*), SUM(QTD) FROM BlocoK");
    ASSERT_TRUE(r);
    EXPECT_EQ(sql::Int((*r)[0]), 1);
    EXPECT_DOUBLE_EQ((*r)[1].ToDouble(), 4);
    auto u = sql::First(*local->FDConnection1, "SELECT Unidade, Descricao FROM Unidades");
    ASSERT_TRUE(u);
    EXPECT_EQ(sql::Text((*u)[1]), "UNIDADE");
  }
  // A movement of March: the list comes with the press; a month typed half
  // stops the press with the conversion error once the text file is written.
  Exec("INSERT INTO MovEstoque (CodMovimento, CodGrupo, CodProduto, Tipo, Observacao) VALUES (7, '1', 'P1', 'E', "
       "'AJUSTE')");
  // The movement is dated 20 March, inside the month the options name, so the next press also
  // writes the movement list; one movement makes two lines in that file.
  Exec("INSERT INTO MovEstoqueItens (IDMOVESTOQUEITENS, CodMovimento, DataMov, QtdeMov, QtdeAtual) VALUES "
       "(1, 7, '2024-03-20', 3, 3)");
  Preenche(f, OpcoesMarco());
  ASSERT_TRUE(Click(f.SpeedButton1));
  ASSERT_EQ(s.LastText().rfind("Arquivo criado com sucesso", 0), 0u) << s.LastText();
  EXPECT_EQ(LinhasLista(pasta / "Bloco_K_MovEst_032024.csv").size(), 2u);
  // The folder is emptied so that the checks after the failing run can only find what that run
  // wrote.
  fs::remove_all(pasta);
  // A third sale of the product; the run that then fails has already
  // replaced the work tables' rows with its own at its start.
  VendaDeMarco(3, 103, 0);
  auto meio = OpcoesMarco();
  // The month is half typed. The part before the slash, "3_", is what fails to convert and what
  // the error message quotes.
  meio.MesRef = "3_/2024";
  Preenche(f, meio);
  ASSERT_TRUE(Click(f.SpeedButton1));
  EXPECT_EQ(s.LastText(), "'3_' não é um valor inteiro válido");
  {
    auto r = sql::First(*local->FDConnection1, "SELECT COUNT(*), SUM(QTD) FROM BlocoK");
    ASSERT_TRUE(r);
    EXPECT_EQ(sql::Int((*r)[0]), 1);
    // Three sales of 2 units make 6. A 4 here would mean the failed run had stopped before it
    // renewed the work tables.
    EXPECT_DOUBLE_EQ((*r)[1].ToDouble(), 6) << "the failed run's own stock rows";
  }
  // The pair of checks fixes the order of the steps: the block K text is already written when the
  // month is converted, and the movement list, which needs the month, is not.
  EXPECT_TRUE(fs::exists(pasta / "Bloco_K_01032024_31032024.txt"));
  for (const auto& e : fs::directory_iterator(pasta))
    EXPECT_FALSE(e.path().filename().string().starts_with("Bloco_K_MovEst_")) << e.path();
  // The button has to be usable again after a failure too, or the user could not correct the month
  // and press once more.
  EXPECT_TRUE(f.SpeedButton1->Enabled());
  // Settings without H and K: the press says nothing was made. A box of
  // blanks holds text: it is no missing input.
  Exec("UPDATE CadEmpresasSped SET BlocoSpedFiscal = '|0|C|||||||'");
  auto brancos = OpcoesMarco();
  // Three blanks tell "empty" from "has text": if the form trimmed the box, the press would end
  // with the message about unfilled fields and not with the one expected below.
  brancos.CodRFB = "   ";
  Preenche(f, brancos);
  ASSERT_TRUE(Click(f.SpeedButton1));
  EXPECT_EQ(s.LastText().rfind("Nenhum arquivo foi gerado", 0), 0u) << s.LastText();
}

TEST_F(TelasLivros, TheMenusShowTheirPages) {
  ScriptedDialogs s;
  {
    // Each menu lives in its own block, so the first is destroyed before the second is made.
    TGerarSpedFiscalMenuForm1 m(nullptr);
    m.Show();
    // The button column "Panel1" on the left under the title, the work area
    // "Panel2" beside it to the form's right edge.
    EXPECT_EQ(m.FindComponent("Panel1"), m.Panel1);
    EXPECT_EQ(m.FindComponent("Panel2"), m.Panel2);
    for (auto* b : {m.SpeedButton1, m.SpeedButton2, m.SpeedButton3, m.SpeedButton4}) EXPECT_EQ(b->Parent(), m.Panel1);
    EXPECT_EQ(m.Panel1->Left(), 0);
    // The expected places are computed from the neighbouring controls and not written as numbers,
    // so the test holds whatever size the theme or font gives them.
    EXPECT_EQ(m.Panel1->Top(), m.PanelBlue->Top() + m.PanelBlue->Height());
    EXPECT_EQ(m.Panel2->Top(), m.Panel1->Top());
    EXPECT_EQ(m.Panel2->Left(), m.Panel1->Width());
    EXPECT_EQ(m.Panel2->Left() + m.Panel2->Width(), m.ClientWidth());
    EXPECT_EQ(m.Panel1->Height(), m.Panel2->Height());
    EXPECT_GT(m.Panel2->Height(), 0);
    // The buttons are pressed one after another without closing the menu, so each press also has
    // to replace the page left by the one before.
    for (auto* b : {m.SpeedButton1, m.SpeedButton2, m.SpeedButton3, m.SpeedButton4}) {
      ASSERT_TRUE(Click(b));
      ASSERT_NE(m.Pagina(), nullptr);
      EXPECT_EQ(m.Pagina()->Parent(), m.Panel2);
    }
    ASSERT_TRUE(Click(m.SpeedButton3));
    // The page opened by button 3 is also reachable through a global pointer. After Close both
    // that pointer and Pagina() must be null, or later code would use a form that is gone.
    EXPECT_EQ(GerarSpedFISCALForm1, m.Pagina());
    Foto(&m, "GerarSpedFiscalMenuForm1");
    m.Close();
    EXPECT_EQ(m.Pagina(), nullptr);
    EXPECT_EQ(GerarSpedFISCALForm1, nullptr);
  }
  {
    TGerarSpedPISCOFINSMenuForm1 m(nullptr);
    m.Show();
    ASSERT_TRUE(Click(m.SpeedButton2));
    EXPECT_EQ(SpedContadorForm1, m.Pagina());
    Foto(&m, "GerarSpedPISCOFINSMenuForm1");
    m.Close();
  }
  EXPECT_TRUE(s.Log().empty()) << s.LastText();
}

TEST_F(TelasLivros, TheAssessmentOfAYear) {
  // The clock gives 15 June 2024: the year box must start with 2024, and the page shown after the
  // run is that of the current month, not of the month holding the sales.
  ScopedClock relogio(EncodeDateTime(2024, 6, 15, 9, 0, 0));
  ScriptedDialogs s;
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe, Situacao, TipoNF, DataEmissao, TotalICMS, TotalGeral) "
       "VALUES (1, 1, 101, 'NF', 'S', '2024-03-05', 1234.5, 10000)");
  Exec("INSERT INTO VendasCodFiscalOP (NumeroVenda, CodFiscalOP) VALUES (1, '5.102')");
  // This sale is like the first, but its CFOP is 5202. Its 99 must stay out of the sum: March
  // shows 1.234,500, and counting it would give 1.333,500.
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe, Situacao, TipoNF, DataEmissao, TotalICMS, TotalGeral) "
       "VALUES (2, 1, 102, 'NF', 'S', '2024-03-06', 99, 99)");
  Exec("INSERT INTO VendasCodFiscalOP (NumeroVenda, CodFiscalOP) VALUES (2, '5202')");
  // The purchase's ICMS is larger than the sales' on purpose, so that March ends negative: 1234,5
  // - 2000 = -765,5.
  Exec("INSERT INTO NFEntradas (CodEmpresa, DataEntrada, ValorNF, ValorICMS) VALUES (1, '2024-03-10', 1000, 2000)");
  TApuracoesForm1 f(nullptr);
  f.Show();
  EXPECT_EQ(f.Edit1->Text(), "2024");
  f.Edit1->SetText("");
  ASSERT_TRUE(Click(f.BitBtn1));
  EXPECT_EQ(s.LastText(), "É necessário selecionar um ano para a apuração!");
  // The empty year has to stop the click before the memos are filled.
  EXPECT_EQ(f.Memos[2]->Lines().Count(), 0);
  f.Edit1->SetText("2024");
  ASSERT_TRUE(Click(f.BitBtn1));
  ASSERT_TRUE(Click(f.BitBtn1));  // a second run leaves only its own lines
  // Memos are indexed from 0 by month, so 2 is March and 3 is April. April has no records and must
  // still show its lines, with zeros.
  const auto& marco = f.Memos[2]->Lines();
  ASSERT_EQ(marco.Count(), 38);
  EXPECT_EQ(marco[11], "ICMS Saídas: 1.234,500");
  EXPECT_EQ(marco[13], "ICMS Compras: 2.000,000");
  EXPECT_EQ(marco[15], "ICMS: -765,500");
  EXPECT_EQ(f.Memos[3]->Lines()[15], "ICMS: 0,000");
  EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet1);  // June, the month of today
  EXPECT_TRUE(f.BitBtn1->Enabled());
  Foto(&f, "ApuracoesForm1");
  // A year typed that is no whole number: the conversion error, and nothing runs.
  ui::testing::Type(f.Edit1, std::string(4, '\b') + "20x4");
  EXPECT_EQ(f.Edit1->Text(), "20x4");
  ASSERT_TRUE(Click(f.BitBtn1));
  EXPECT_NE(s.LastText().find("\"20x4\""), std::string::npos) << s.LastText();
  EXPECT_EQ(f.Memos[2]->Lines().Count(), 38) << "the memos keep the run before";
  // Blanks are a text: the converter's error, not the empty-year message.
  f.Edit1->SetText("    ");
  // The log is cleared so that the checks below see this click's message and not the error of the
  // click before.
  s.ClearLog();
  ASSERT_TRUE(Click(f.BitBtn1));
  EXPECT_NE(s.LastText(), "É necessário selecionar um ano para a apuração!");
  EXPECT_FALSE(s.LastText().empty());
  EXPECT_EQ(f.Memos[2]->Lines().Count(), 38) << "nothing ran";
  EXPECT_TRUE(f.BitBtn1->Enabled());
}

TEST_F(TelasLivros, ThePisCofinsSettingsStoreTheBlockList) {
  ScriptedDialogs s;
  TCadEmpresasSpedPISCOFINSForm1 f(nullptr);
  f.Show();
  // No settings are stored yet, and the equipment box depends on block C in the stored list, not
  // on what is ticked on screen.
  EXPECT_FALSE(f.CheckBox9->Enabled());
  // Each indicator in its block's group (block F's beside block A's), none overlapping another control.
  const char* grupos[] = {"BLOCO 0 (Zero)", "BLOCO 0 (Zero)", "BLOCO 0 (Zero)", "BLOCO 0 (Zero)", "BLOCO 0 (Zero)",
                          "BLOCO A",        "BLOCO A",        "BLOCO M",        "BLOCO M"};
  // The captions are matched to the indicators by position. The size is asserted first because the
  // loop indexes both.
  ASSERT_EQ(f.Indicadores.size(), std::size(grupos));
  for (size_t i = 0; i < std::size(grupos); ++i) {
    // The cast gives null when the parent is not a group box, so an indicator placed straight on
    // the panel fails here before the caption is read.
    auto* g = dynamic_cast<ui::TGroupBox*>(f.Indicadores[i]->Parent());
    ASSERT_NE(g, nullptr) << i;
    EXPECT_EQ(g->Caption(), grupos[i]) << i;
    EXPECT_EQ(ui::testing::CrowdedChildren(g), std::vector<std::string>{}) << grupos[i];
  }
  EXPECT_EQ(ui::testing::CrowdedChildren(f.Panel1), std::vector<std::string>{});
  for (auto* c : {f.CheckBox3, f.CheckBox1, f.CheckBox4, f.CheckBox8}) ASSERT_TRUE(ui::testing::Tick(c));
  EXPECT_FALSE(f.CheckBox9->Enabled());  // the equipment only once block C is stored
  // Position 2 of this list is stored as code 9, as the query below shows, so the column holds the
  // item's code and not its position. Reading it back has to turn 9 into position 2 again.
  ASSERT_TRUE(Pick(f.Indicadores[4], 2));
  ASSERT_TRUE(Pick(f.Indicadores[0], 1));
  Foto(&f, "CadEmpresasSpedPISCOFINSForm1");
  ASSERT_TRUE(Click(f.SpeedButton1));
  // This list has seven places: 0 in the first, C in the third and 1 in the last, the others
  // empty. The ICMS/IPI list has eight places in another order, so the two cannot share a parser
  // by position.
  EXPECT_EQ(Um("SELECT BlocoSpedPISCOFINS FROM CadEmpresasSped WHERE CodEmpresa = 1"), "|0||C||||1|");
  EXPECT_EQ(Um("SELECT ArqSpedPISCOFINS FROM CadEmpresasSped WHERE CodEmpresa = 1"), "S");
  EXPECT_EQ(Um("SELECT CodIndCritEscrAp_BL0_PICO FROM CadEmpresasSped WHERE CodEmpresa = 1"), "9");
  // Shown again, the equipment can be chosen; its data on its own form.
  f.Close();
  f.Show();
  EXPECT_TRUE(f.CheckBox9->Enabled());
  EXPECT_EQ(f.Indicadores[4]->ItemIndex(), 2);
  // A typed text that is no item keeps the stored code.
  ui::testing::Type(f.Indicadores[0], std::string(9, '\b') + "3");
  EXPECT_EQ(f.Indicadores[0]->Text(), "3");
  ASSERT_TRUE(ui::testing::Tick(f.CheckBox9));
  EXPECT_EQ(f.LabelDica->Caption(), "F2 = Equipamento ECF");
  ASSERT_TRUE(Click(f.SpeedButton1));
  // The equipment has no place of its own in the list: it turns the C of the third place into
  // C_ECF.
  EXPECT_EQ(Um("SELECT BlocoSpedPISCOFINS FROM CadEmpresasSped WHERE CodEmpresa = 1"), "|0||C_ECF||||1|");
  EXPECT_EQ(Um("SELECT IndSitEspecial_BL0_PICO FROM CadEmpresasSped WHERE CodEmpresa = 1"), "1");
  {
    TCadEmpresasSpedPISCOFINS_ECFForm1 e(nullptr);
    e.Show();
    // One box of three is filled first, to show that a partial entry is refused; the same form
    // then saves once the other two are filled.
    e.Edit1->SetText("MP-4200");
    ASSERT_TRUE(Click(e.SpeedButton1));
    EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
    e.Edit2->SetText("BE0123");
    e.Edit3->SetText("001");
    ASSERT_TRUE(Click(e.SpeedButton1));
    Foto(&e, "CadEmpresasSpedPISCOFINS_ECFForm1");
  }
  EXPECT_EQ(Um("SELECT NumSerieECF FROM CadEmpresasSped WHERE CodEmpresa = 1"), "BE0123");
  // "Gerar" off keeps the equipment; unchecking the equipment empties its
  // columns at once, before any "Gravar".
  ASSERT_TRUE(ui::testing::Tick(f.CheckBox3, false));
  ASSERT_TRUE(Click(f.SpeedButton1));
  EXPECT_EQ(Um("SELECT COALESCE(BlocoSpedPISCOFINS, 'nulo') FROM CadEmpresasSped WHERE CodEmpresa = 1"), "nulo");
  // Switching the file off clears the block list but not the equipment's columns, so the user
  // finds the printer's data again when the file is switched back on.
  EXPECT_EQ(Um("SELECT NumSerieECF FROM CadEmpresasSped WHERE CodEmpresa = 1"), "BE0123");
  // The previous save left the list NULL, so the row is set back by SQL, and the form is closed
  // and shown again to read it.
  Exec("UPDATE CadEmpresasSped SET ArqSpedPISCOFINS = 'S', BlocoSpedPISCOFINS = '|0||C_ECF||||1|' WHERE CodEmpresa = 1");
  f.Close();
  f.Show();
  ASSERT_TRUE(f.CheckBox9->Checked());
  ASSERT_TRUE(ui::testing::Tick(f.CheckBox9, false));
  EXPECT_EQ(Um("SELECT COALESCE(NumSerieECF, 'nulo') FROM CadEmpresasSped WHERE CodEmpresa = 1"), "nulo");
  EXPECT_EQ(Um("SELECT COALESCE(ModEquipECF, 'nulo') FROM CadEmpresasSped WHERE CodEmpresa = 1"), "nulo");
  // At this moment the row is between two states: the equipment's columns are already NULL while
  // the list still says C_ECF. The "Gravar" below turns it into C.
  EXPECT_EQ(Um("SELECT BlocoSpedPISCOFINS FROM CadEmpresasSped WHERE CodEmpresa = 1"), "|0||C_ECF||||1|");
  EXPECT_EQ(f.LabelDica->Caption(), "");
  ASSERT_TRUE(Click(f.SpeedButton1));
  EXPECT_EQ(Um("SELECT BlocoSpedPISCOFINS FROM CadEmpresasSped WHERE CodEmpresa = 1"), "|0||C||||1|");
}

TEST_F(TelasLivros, ThePisCofinsPressWritesOneFilePerRunAndOffersEachByMail) {
  ScopedClock relogio(EncodeDateTime(2024, 4, 2, 9, 0, 0));
  ScriptedDialogs s;
  // Four blocks are switched on, but five files come out, because C_ECF makes one for the goods
  // invoices and another for the printer.
  ConfigContrib("|0|A|C_ECF||||1|");
  Exec("INSERT INTO CadClientes (CodCliente, Nome, Tipo, CPF_CNPJ, CodMunicipio_NF) VALUES (1, 'CLIENTE', 'J', "
       "'99.888.777/0001-66', '3550308')");
  // This is the one classification stored: 5.102 with CST 000. An item with another CST under the
  // same CFOP has none, and the test uses that further down.
  Exec("INSERT INTO VendasItensEFDPISCOFINS (CFOP, CST, TipoItem, CSTPIS_BLC) VALUES ('5.102', '000', '0', '01')");
  TGerarSpedPISCOFINSForm1 f(nullptr);
  f.Show();
  Foto(&f, "GerarSpedPISCOFINSForm1");
  // Each block's options sit in a group captioned with the block.
  for (const auto& [nome, titulo] : {std::pair{"GroupBox2", "BLOCO 0 (Zero)"}, std::pair{"GroupBox3", "BLOCO A"},
                                     std::pair{"GroupBox4", "BLOCO C"}, std::pair{"GroupBox5", "BLOCO 1"}}) {
    auto* g = dynamic_cast<ui::TGroupBox*>(f.FindComponent(nome));
    ASSERT_NE(g, nullptr) << nome;
    EXPECT_EQ(g->Caption(), titulo);
  }
  EXPECT_EQ(f.ComboBox5->Parent(), f.FindComponent("GroupBox4"));
  ASSERT_TRUE(Click(f.SpeedButton1));
  EXPECT_EQ(s.LastText(), "É necessário preencher a data base de início e fim!");
  // The file switched off in the settings: the dates are filled, no file.
  Exec("UPDATE CadEmpresasSped SET ArqSpedPISCOFINS = '' WHERE CodEmpresa = 1");
  f.MaskEdit1->SetText("01/03/2024");
  f.MaskEdit2->SetText("31/03/2024");
  ASSERT_TRUE(Click(f.SpeedButton1));
  EXPECT_EQ(s.LastText(), "É necessário configurar o EFD PIS e COFINS antes de gerar o arquivo!");
  EXPECT_TRUE(f.ArquivosGerados().empty());
  Exec("UPDATE CadEmpresasSped SET ArqSpedPISCOFINS = 'S' WHERE CodEmpresa = 1");
  // A press that writes its files clears the form, so the inputs sit in a lambda that can be run
  // again. An ASSERT in here leaves just the lambda, not the test.
  auto preenche = [&] {
    f.MaskEdit1->SetText("01/03/2024");
    f.MaskEdit2->SetText("31/03/2024");
    ASSERT_TRUE(Pick(f.ComboBox1, 3));
    ASSERT_TRUE(Pick(f.ComboBox2, 0));
    ASSERT_TRUE(Pick(f.ComboBox3, 0));
    ASSERT_TRUE(Pick(f.ComboBox4, "1 - Saída"));
    ASSERT_TRUE(Pick(f.ComboBox5, 0));
    ASSERT_TRUE(Pick(f.ComboBox6, 0));
    ASSERT_TRUE(Pick(f.ComboBox7, "1 - Saída"));
    ASSERT_TRUE(Pick(f.ComboBox8, 0));
  };
  // Only sales of CFOP 5929 and 6929: no file and no mail.
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroCli, Nome, NumeroNFe, Situacao, TipoNF, DataEmissao, "
       "TotalGeral) VALUES (9, 1, 1, 'CLIENTE', 9, 'NF', 'S', '2024-03-02', 10)");
  // The sale lies inside the period, so the absence of a file comes from its CFOP and not from its
  // date.
  Exec("INSERT INTO VendasCodFiscalOP (NumeroVenda, CodFiscalOP) VALUES (9, '5.929')");
  preenche();
  ASSERT_TRUE(Click(f.SpeedButton1));
  EXPECT_TRUE(f.ArquivosGerados().empty());
  EXPECT_FALSE(fs::exists(PastaSpedPISCOFINS()) && !fs::is_empty(PastaSpedPISCOFINS()));
  // Regular exits, a service invoice and the fiscal printer's run.
  VendaDeMarco(1, 101, 18);
  Exec("UPDATE VendasItens SET CFOP = '5102' WHERE NumeroVenda = 1");  // stored without its dot
  // A product without its EFD classification, sold twice in the sale.
  for (int lanc : {2, 3})
    Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Unidade, CFOP, "
         "SitTributaria, Quantidade, ValorUnitItem, ValorTotalItem) VALUES (1, " + std::to_string(lanc) +
         ", '1', 'P2', 'PORCA', 'UN', '5.102', '060', 1, 10, 10)");
  Exec("UPDATE Vendas SET Nome = 'CLIENTE', TotalGeral = 100 WHERE NumeroVenda = 1");
  Exec("INSERT INTO VendasCodFiscalOP (NumeroVenda, CodFiscalOP) VALUES (1, '5.102')");
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroCli, Nome, NumeroNFSe, Situacao, TipoNF, DataEmissao, "
       "TotalGeral) VALUES (2, 1, 1, 'CLIENTE', 55, 'NFSEPRF', 'S', '2024-03-06', 80)");
  Exec("INSERT INTO VendasCodFiscalOP (NumeroVenda, CodFiscalOP) VALUES (2, '5.933')");
  std::vector<std::string> anexos;
  // The mail form opens modally inside the click, so the handlers have to be queued before it. One
  // is used per file: ExpectAllUsed fails on fewer mails than five. Each handler notes the
  // attachment's name and closes the form without sending.
  for (int i = 0; i < 5; ++i)
    s.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
      EXPECT_EQ(m.Edit1->Text(), "TXT para EFD PIS e COFINS");
      EXPECT_EQ(m.Memo1->Lines()[0], "Sr(a). Contador(a),");
      anexos.push_back(fs::path(m.Edit2->Text()).filename().string());
      m.Close();
    });
  preenche();
  ASSERT_TRUE(Click(f.SpeedButton1));
  s.ExpectAllUsed();
  // The order matters as well as the names: the mails come in the order the files are made, with
  // the printer's file between block C and block 1.
  EXPECT_EQ(anexos, (std::vector<std::string>{"EFD_PISCOFINS_Bloco0_Saida_01032024_31032024.txt",
                                               "EFD_PISCOFINS_BlocoA_Saida_NFRegular_01032024_31032024.txt",
                                               "EFD_PISCOFINS_BlocoC_Saida_NFRegular_01032024_31032024.txt",
                                               "EFD_PISCOFINS_BlocoC_ECF_Saida_01032024_31032024.txt",
                                               "EFD_PISCOFINS_Bloco1_Saida_NFRegular_01032024_31032024.txt"}));
  const auto c = Linhas(fs::path(PastaSpedPISCOFINS()) / "EFD_PISCOFINS_BlocoC_Saida_NFRegular_01032024_31032024.txt");
  // One C100 stands for sale 1, the service invoice being no part of this block. Three C170 stand
  // for its P1 line and the two P2 lines: an unclassified item is reported but still written.
  EXPECT_EQ(Todas(c, "C100").size(), 1u);
  EXPECT_EQ(Todas(c, "C170").size(), 3u);
  std::vector<std::string> sem_efd;
  for (const auto& l : s.Log())
    if (l.text.starts_with("Registro com problemas na importação:")) sem_efd.push_back(l.text);
  // Block 0 reports the product once, at the moment of the run; block C
  // says nothing of it.
  EXPECT_EQ(sem_efd, (std::vector<std::string>{
                         "Registro com problemas na importação:\r\rNúmero Venda: 1\r\rNúmero NFe: 101\r\rNúmero "
                         "Lançam.: 2"}));
  ExpectBloco9(c);
  EXPECT_EQ(Um("SELECT CFOP FROM VendasItens WHERE NumeroVenda = 1"), "5.102") << "the visited item's CFOP dotted";
  // These globals are set anew for each file, so after the run they describe the last one, block
  // 1.
  EXPECT_EQ(BlocoAtual, "1");
  EXPECT_EQ(ArquivoGerado, "EFD_PISCOFINS_Bloco1_Saida_NFRegular_01032024_31032024.txt");
  EXPECT_EQ(f.MaskEdit1->EditText(), "__/__/____");
}

// A failure of the click (here a filled date that is no date) is the
// application's error box, not a notice of the form; nothing is written and
// the form keeps what was typed.
TEST_F(TelasLivros, APisCofinsClickThatFailsEndsInTheErrorBox) {
  ScopedClock relogio(EncodeDateTime(2024, 4, 2, 9, 0, 0));
  ScriptedDialogs s;
  ConfigContrib("|0||C||||1|");
  VendaDeMarco(1, 101, 18);
  TGerarSpedPISCOFINSForm1 f(nullptr);
  f.Show();
  // The mask is complete, so the check for an empty date lets it through; 31 February fails later,
  // when the text is converted to a date.
  f.MaskEdit1->SetText("31/02/2024");
  f.MaskEdit2->SetText("31/03/2024");
  Click(f.SpeedButton1);
  // The log is asserted to be non-empty first, since back() on an empty container is undefined.
  ASSERT_FALSE(s.Log().empty());
  EXPECT_EQ(s.Log().back().flags & ui::MB_ICONSTOP, ui::MB_ICONSTOP) << s.LastText();
  EXPECT_NE(s.LastText().find("31/02/2024"), std::string::npos) << s.LastText();
  EXPECT_TRUE(f.ArquivosGerados().empty());
  EXPECT_EQ(f.MaskEdit1->EditText(), "31/02/2024");
  EXPECT_TRUE(f.SpeedButton1->Enabled());
}

// A period from the 15th to the 20th goes on as a whole month: the file
// component's own period checks say nothing on this screen.
TEST_F(TelasLivros, APisCofinsPeriodInsideAMonthWritesItsFileWithoutNotices) {
  ScopedClock relogio(EncodeDateTime(2024, 4, 2, 9, 0, 0));
  ScriptedDialogs s;
  // With block 0 alone there is one file, so one mail handler is queued and just the first two
  // combos are filled.
  ConfigContrib("|0|||||||");
  Exec("INSERT INTO VendasItensEFDPISCOFINS (CFOP, CST, TipoItem, CSTPIS_BLC) VALUES ('5.102', '000', '0', '01')");
  VendaDeMarco(1, 101, 18);
  // The sale is moved from the 5th to the 16th, inside the typed period of 15 to 20 March.
  Exec("UPDATE Vendas SET DataEmissao = '2024-03-16' WHERE NumeroVenda = 1");
  std::vector<std::string> anexos;
  s.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
    anexos.push_back(fs::path(m.Edit2->Text()).filename().string());
    m.Close();
  });
  TGerarSpedPISCOFINSForm1 f(nullptr);
  f.Show();
  f.MaskEdit1->SetText("15/03/2024");
  f.MaskEdit2->SetText("20/03/2024");
  ASSERT_TRUE(Pick(f.ComboBox1, 3));
  ASSERT_TRUE(Pick(f.ComboBox2, 0));
  ASSERT_TRUE(Click(f.SpeedButton1));
  s.ExpectAllUsed();
  EXPECT_EQ(anexos, (std::vector<std::string>{"EFD_PISCOFINS_Bloco0_Saida_15032024_20032024.txt"}));
  // The log also records the scripted mail form, as kind "modal". An entry of another kind is a
  // box the user would have had to answer.
  for (const auto& l : s.Log())
    if (l.kind != "modal") ADD_FAILURE() << "a box the screen does not have: " << l.text;
  // at() throws when no mail form was opened, where plain indexing of an empty vector would be
  // undefined. The first date in record 0000 must be the 15th as typed, not the 1st of the month.
  const auto linhas = Linhas(fs::path(PastaSpedPISCOFINS()) / anexos.at(0));
  EXPECT_EQ(Campos(Primeira(linhas, "0000"))[6], "15032024");
  ExpectBloco9(linhas);
}

// A fiscal printer's company: its goods run empties the printer's work rows
// after its last sale, before its file is saved, so a file that cannot take
// its place (a folder holds its name) still leaves them empty.
TEST_F(TelasLivros, TheGoodsRunOfAFiscalPrinterCompanyEmptiesItsWorkRowsBeforeItsFile) {
  ScopedClock relogio(EncodeDateTime(2024, 4, 2, 9, 0, 0));
  ScriptedDialogs s;
  ConfigContrib("|||C_ECF|||||");
  VendaDeMarco(1, 101, 18);
  fs::create_directories(raiz_ / "TMP");
  auto local = std::make_unique<TMD_SQLite>();
  // Making the module also sets the global MD_SQLite, through which the work connection is reached
  // here. The reference holds as long as "local" lives.
  db::Connection& trabalho = *MD_SQLite->FDConnection1;
  // This row stands for what a printer import leaves behind. It must exist before the press,
  // otherwise the count of 0 at the end would prove nothing.
  trabalho.ExecuteDirect("INSERT INTO RegistroC405 (DataLanc, CRO, CRZ) VALUES ('2024-03-05', 1, 7)");
  const fs::path arquivo_c =
      fs::path(PastaSpedPISCOFINS()) / "EFD_PISCOFINS_BlocoC_Saida_NFRegular_01032024_31032024.txt";
  // The inner folder keeps the one with the file's name from being empty, so the finished file
  // cannot simply take its place. The save then fails after the sales have been read, which is the
  // moment this test needs.
  fs::create_directories(arquivo_c / "ocupado");
  TGerarSpedPISCOFINSForm1 f(nullptr);
  f.Show();
  f.MaskEdit1->SetText("01/03/2024");
  f.MaskEdit2->SetText("31/03/2024");
  ASSERT_TRUE(Pick(f.ComboBox4, "1 - Saída"));
  ASSERT_TRUE(Pick(f.ComboBox5, 0));
  ASSERT_TRUE(Pick(f.ComboBox6, 0));
  Click(f.SpeedButton1);
  ASSERT_FALSE(s.Log().empty());
  EXPECT_EQ(s.Log().back().flags & ui::MB_ICONSTOP, ui::MB_ICONSTOP) << s.LastText();
  EXPECT_TRUE(fs::is_directory(arquivo_c));
  auto n = sql::First(trabalho, "SELECT COUNT(*) FROM RegistroC405");
  ASSERT_TRUE(n);
  // The rows are gone although the save failed, so emptying them does not wait for the file and is
  // not undone with it.
  EXPECT_EQ(sql::Int((*n)[0]), 0) << "the goods run empties the printer's rows before its file";
}

TEST(DetalhesEfd, StoredCodesAndListTexts) {
  // Codes 0 to 10 sit at their own position and 99 comes straight after, at 11. The text "11" is
  // therefore no code and gives -1, not the position of 99. An empty code counts as 0.
  const std::pair<const char*, int> tipos[] = {{"99", 11}, {"11", -1}, {"", 0}, {"10", 10}, {"5", 5}};
  for (auto [c, i] : tipos) EXPECT_EQ(IndiceTipoItem(c), i) << c;
  // The IPI list has gaps: 00 to 05 take positions 0 to 5, 49 takes 6, 50 to 55 take 7 to 12 and
  // 99 takes 13. So 53 is 7 + 3 = 10, and 48 falls in a gap.
  const std::pair<const char*, int> ipi[] = {{"0", 0}, {"49", 6}, {"53", 10}, {"99", 13}, {"", 0}, {"48", -1}};
  for (auto [c, i] : ipi) EXPECT_EQ(IndiceCstIpi(c), i) << c;
  // PIS and COFINS treat an empty code differently: PIS falls back to position 6, COFINS gives -1
  // for nothing chosen. One shared function would have to keep that difference.
  EXPECT_EQ(IndiceCstPis(""), 6);  // "07-Operação Isenta da Contribuição"
  EXPECT_EQ(kItensCstPisCofinsEfd[6], "07-Operação Isenta da Contribuição");
  EXPECT_EQ(IndiceCstCofins(""), -1);
  // A code stored with one digit finds the same item as its two-digit form.
  EXPECT_EQ(IndiceCstPis("1"), 0);
  EXPECT_EQ(IndiceCstPis("01"), 0);
  EXPECT_EQ(IndiceCstCofins("98"), 31);
  // The lists use two separators, " - " and a bare "-", and in both cases the code is what stands
  // before it. A text without a separator comes back unchanged.
  const std::pair<const char*, const char*> textos[] = {
      {"0 - Mercadoria para Revenda", "0"}, {"10 - Outros Insumos", "10"}, {"49 - Outras entradas", "49"},
      {"01-Operação Tributável (alíquota zero)", "01"}, {"", ""}, {"7", "7"}};
  for (auto [t, c] : textos) EXPECT_EQ(CodigoDaLista(t), c) << t;
}

TEST_F(TelasLivros, TheMaintenanceListsTheNFeOfThePeriodAndAdjustsAnItem) {
  ScriptedDialogs s;
  Exec("INSERT INTO CadEmpresasSped (CodEmpresa, BlocoSpedFiscal) VALUES (1, '|0|C||||H|K||')");
  // The five sales differ in number and status alone, so the list can leave out NFPD and NFSE for
  // no other reason than their status.
  const char* situacoes[] = {"NF", "C", "NFC", "NFPD", "NFSE"};
  for (int i = 0; i < 5; ++i) {
    VendaDeMarco(i + 1, 100 + i, 10, situacoes[i]);
  }
  TGerarSpedFISCALManutForm1 f(nullptr);
  f.Show();
  ASSERT_TRUE(Click(f.BitBtn1));
  EXPECT_EQ(s.LastText(), "É necessário preencher o período de apuração!");
  f.MaskEdit1->SetText("01/03/2024");
  f.MaskEdit2->SetText("31/03/2024");
  ASSERT_TRUE(Click(f.BitBtn1));
  std::vector<std::string> vistas;
  for (f.ZQuery1->First(); !f.ZQuery1->Eof(); f.ZQuery1->Next()) vistas.push_back(f.ZQuery1->FieldByName("SITUACAO")->AsString());
  // The statuses are trimmed before they are compared, so padding from the column does not matter.
  for (auto& v : vistas) v = text::Trim(v);
  EXPECT_EQ(vistas, (std::vector<std::string>{"NF", "C", "NFC"}));
  // The loop above left the query at its end; the field checks need it back on a row.
  f.ZQuery1->First();
  // The amounts show two decimals, the other numbers as they are.
  EXPECT_EQ(f.ZQuery1->FieldByName("TOTALICMS")->DisplayText(), "10,00");
  EXPECT_EQ(f.ZQuery1->FieldByName("NUMERONFE")->DisplayText(), "100");
  // The row key closes the list, read-only; a corrected amount is written to its sale alone.
  EXPECT_EQ(f.ZQuery1->Fields(f.ZQuery1->FieldCount() - 1)->FieldName(), "IDPK");
  EXPECT_TRUE(f.ZQuery1->FieldByName("IDPK")->ReadOnly);
  // Two sales get the same amount, and the list is read again so that it shows it. A write that
  // found its row by the old values could then hit both: sale 1 must read 123,45 and sale 2 still
  // 0,10.
  Exec("UPDATE Vendas SET TotalProd = 0.1 WHERE NumeroVenda IN (1, 2)");
  ASSERT_TRUE(Click(f.BitBtn1));
  f.ZQuery1->Edit();
  f.ZQuery1->FieldByName("TOTALPROD")->SetAsFloat(123.45);
  f.ZQuery1->Post();
  EXPECT_EQ(Um("SELECT CAST(TotalProd AS NUMERIC(9,2)) FROM Vendas WHERE NumeroVenda = 1"), "123,45");
  EXPECT_EQ(Um("SELECT CAST(TotalProd AS NUMERIC(9,2)) FROM Vendas WHERE NumeroVenda = 2"), "0,10");
  ASSERT_TRUE(f.ZQuery2->Active());
  // The item list follows the sale the cursor is on; sale 1 has one item.
  EXPECT_EQ(f.ZQuery2->RecordCount(), 1);
  Foto(&f, "GerarSpedFISCALManutForm1");
  // The details of the item's pair: chosen, stored, shown again, changed.
  int vez = 0;
  // One handler serves two openings of the dialog, told apart by the counter. It captures the
  // counter by reference, so that has to live until both clicks are done.
  auto escolhe = [&](TVendasEFDFISCALForm1& d) {
    EXPECT_EQ(d.CFOPItem, "5.102");
    EXPECT_EQ(d.CSTItem, "000");
    if (vez++ == 0) {
      // A pair without a stored row shows nothing chosen, -1. That differs from a stored row with
      // an empty code, which IndiceTipoItem puts at position 0.
      EXPECT_EQ(d.ComboBox1->ItemIndex(), -1);
      Pick(d.ComboBox1, "4 - Produto Acabado");
      Pick(d.ComboBox2, "53 - Saída não-tributada");
      Pick(d.ComboBox3, 0);
      ui::testing::Tick(d.CheckBox1);
      Foto(&d, "VendasEFDFISCALForm1");
    } else {
      EXPECT_EQ(d.ComboBox1->ItemIndex(), 4);
      // Code 53 was stored as a code and comes back at position 10, the place IndiceCstIpi gives
      // it.
      EXPECT_EQ(d.ComboBox2->ItemIndex(), 10);
      EXPECT_EQ(d.ComboBox4->ItemIndex(), -1);
      EXPECT_TRUE(d.CheckBox1->Checked());
      Pick(d.ComboBox1, "99 - Outras");
      d.ComboBox4->SetText("1.5");  // typed, not chosen
    }
    Click(d.SpeedButton1);
  };
  s.Modal<TVendasEFDFISCALForm1>(escolhe);
  ASSERT_TRUE(Click(f.SpeedButton1));
  // Each part is the code in front of the chosen text: 4, 53 and the first PIS item's 01. S is the
  // ticked box.
  EXPECT_EQ(Um("SELECT TRIM(TipoItem) || '/' || TRIM(CSTIPI) || '/' || TRIM(CSTPIS) || '/' || MovFisica FROM VendasItensEFDFiscal"),
            "4/53/01/S");
  s.Modal<TVendasEFDFISCALForm1>(escolhe);
  ASSERT_TRUE(Click(f.SpeedButton1));
  // The second save for the same CFOP and CST changes the row found by that pair; a second row
  // would make the lookup ambiguous.
  EXPECT_EQ(Um("SELECT COUNT(*) FROM VendasItensEFDFiscal"), "1");
  EXPECT_EQ(Um("SELECT TipoItem FROM VendasItensEFDFiscal"), "99");
  EXPECT_EQ(Um("SELECT TRIM(CSTCofins) FROM VendasItensEFDFiscal"), "1") << "the typed text's first two characters";
  // Closed with "X": nothing stored.
  s.Modal<TVendasEFDFISCALForm1>([](TVendasEFDFISCALForm1& d) {
    Pick(d.ComboBox1, "1 - Matéria-Prima");
    d.Close();
  });
  ASSERT_TRUE(Click(f.SpeedButton1));
  EXPECT_EQ(Um("SELECT TipoItem FROM VendasItensEFDFiscal"), "99");
  // An item that holds its CFOP without the dot (as a sale rebuilt from its
  // NF-e does) is another pair: it shows nothing stored and gets its own row,
  // leaving the dotted pair's choice as it was.
  Exec("UPDATE VendasItens SET CFOP = '5102' WHERE NumeroVenda = 1");
  // The search is pressed again because the open item list still holds the CFOP read before the
  // update, and the dialog takes its pair from that list.
  ASSERT_TRUE(Click(f.BitBtn1));
  s.Modal<TVendasEFDFISCALForm1>([](TVendasEFDFISCALForm1& d) {
    EXPECT_EQ(d.CFOPItem, "5102");
    EXPECT_EQ(d.ComboBox1->ItemIndex(), -1);
    EXPECT_FALSE(d.CheckBox1->Checked());
    Pick(d.ComboBox1, "1 - Matéria-Prima");
    Click(d.SpeedButton1);
  });
  ASSERT_TRUE(Click(f.SpeedButton1));
  EXPECT_EQ(Um("SELECT COUNT(*) FROM VendasItensEFDFiscal"), "2");
  EXPECT_EQ(Um("SELECT TRIM(TipoItem) FROM VendasItensEFDFiscal WHERE TRIM(CFOP) = '5.102'"), "99");
  EXPECT_EQ(Um("SELECT TRIM(TipoItem) FROM VendasItensEFDFiscal WHERE TRIM(CFOP) = '5102'"), "1");
  s.ExpectAllUsed();
}

// "Localizar" closes the sales list before it reads the dates: a date that
// is none stops the search in the error box and no list stays on screen.
TEST_F(TelasLivros, ASearchWithADateThatIsNoneClosesTheSalesList) {
  ScriptedDialogs s;
  VendaDeMarco(1, 100, 10);
  TGerarSpedFISCALManutForm1 f(nullptr);
  f.Show();
  f.MaskEdit1->SetText("01/03/2024");
  f.MaskEdit2->SetText("31/03/2024");
  ASSERT_TRUE(Click(f.BitBtn1));
  // The list is shown to be open first, so finding it closed at the end is the effect of the
  // failed search.
  ASSERT_TRUE(f.ZQuery1->Active());
  EXPECT_EQ(f.ZQuery1->RecordCount(), 1);
  f.MaskEdit2->SetText("31/02/2024");
  Click(f.BitBtn1);
  ASSERT_FALSE(s.Log().empty());
  EXPECT_EQ(s.Log().back().flags & ui::MB_ICONSTOP, ui::MB_ICONSTOP) << s.LastText();
  EXPECT_NE(s.LastText().find("31/02/2024"), std::string::npos) << s.LastText();
  EXPECT_FALSE(f.ZQuery1->Active());
}

// An authorised NF-e as the issue stores it: one item of origin 1 and CST 60
// with an EX TIPI and two import declarations, a carrier already in the
// registry and three volumes.
const char* kChaveRecomposta = "35240311222333000181550010000001011000001011";
// Builds the document so that each stored field can be traced. The key is written in the Id and in
// the protocol, and GuardaXmlRecomposto uses it for the file name; the three come from
// kChaveRecomposta and so agree. Several texts are in lower case to show which ones are stored in
// capitals.
std::string NFeRecompostaXml() {
  std::string vol;
  // Each volume gets values of its own: 1 with M1, 2 with M2, 3 with M3. The rebuilt sale shows 3
  // and M3, so the last volume is what is kept; a sum would give 1 + 2 + 3 = 6.
  for (int i = 1; i <= 3; ++i)
    vol += "<vol><qVol>" + std::to_string(i) + "</qVol><esp>CAIXA</esp><marca>M" + std::to_string(i) +
           "</marca><pesoL>" + std::to_string(i) + ".500</pesoL><pesoB>" + std::to_string(i * 2) + ".000</pesoB></vol>";
  // The two declarations differ in their number alone, so the stored NumDocImp tells which was
  // used: it is 111, the first.
  auto di = [](const char* n) {
    return std::string("<DI><nDI>") + n +
           "</nDI><dDI>2024-01-10</dDI><xLocDesemb>santos</xLocDesemb><UFDesemb>SP</UFDesemb>"
           "<dDesemb>2024-01-12</dDesemb><tpViaTransp>1</tpViaTransp><tpIntermedio>1</tpIntermedio>"
           "<cExportador>EXP1</cExportador><adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic><cFabricante>F</cFabricante>"
           "</adi></DI>";
  };
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                     "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe") +
         kChaveRecomposta +
         "\" versao=\"4.00\"><ide><cUF>35</cUF><cNF>00000101</cNF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod>"
         "<serie>1</serie><nNF>101</nNF><dhEmi>2024-03-05T10:00:00-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest>"
         "<cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>1</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe>"
         "<indFinal>0</indFinal><indPres>1</indPres><procEmi>0</procEmi><verProc>1</verProc></ide>"
         "<emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA</xNome><enderEmit><xLgr>RUA</xLgr><nro>1</nro>"
         "<xBairro>B</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP></enderEmit>"
         "<IE>111111111111</IE><CRT>3</CRT></emit>"
         "<det nItem=\"1\"><prod><cProd>p-a</cProd><cEAN>SEM GTIN</cEAN><xProd>peça importada</xProd>"
         "<NCM>73181500</NCM><EXTIPI>01</EXTIPI><CFOP>5102</CFOP><uCom>un</uCom><qCom>2.0000</qCom>"
         "<vUnCom>50.0000000000</vUnCom><vProd>100.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>un</uTrib>"
         "<qTrib>2.0000</qTrib><vUnTrib>50.0000000000</vUnTrib><indTot>1</indTot>" +
         di("111") + di("222") +
         "<xPed>ped9</xPed><nItemPed>3</nItemPed></prod><imposto><ICMS><ICMS60><orig>1</orig><CST>60</CST>"
         "<vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST><vICMSSTRet>7.50</vICMSSTRet></ICMS60></ICMS>"
         "<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS></imposto>"
         "<infAdProd>lote a</infAdProd></det>"
         "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
         "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>100.00</vProd>"
         "<vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI>"
         "<vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro>"
         "<vNF>100.00</vNF></ICMSTot></total>"
         "<transp><modFrete>1</modFrete><transporta><CNPJ>44555666000199</CNPJ><xNome>Transportes Ágil</xNome>"
         "<IE>222222222222</IE><xEnder>rua b</xEnder><xMun>campinas</xMun><UF>SP</UF></transporta>"
         "<veicTransp><placa>ABC1D23</placa><UF>SP</UF><RNTC>RN1</RNTC></veicTransp>" +
         vol +
         "</transp><infAdic><infCpl>pedido 9</infCpl></infAdic></infNFe></NFe><protNFe versao=\"4.00\"><infProt>"
         "<tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>" +
         kChaveRecomposta +
         "</chNFe><dhRecbto>2024-03-05T10:01:00-03:00</dhRecbto><nProt>135240000000001</nProt>"
         "<digVal>AAAA</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>"
         "</nfeProc>";
}

// The stored NF-e where the issue keeps it.
void GuardaXmlRecomposto(const std::string& xml) {
  // The name must be the key followed by "-NFe.XML" in this folder, since the sale stores the key
  // and not a path. Binary mode writes the UTF-8 bytes unchanged, and the stream closes at the end
  // of the function, so the file is complete before the next click.
  const fs::path pasta = paths::Resolve(PastaXMLNFe) / "1_XML_PDF_NFe";
  fs::create_directories(pasta);
  std::ofstream o(pasta / (std::string(kChaveRecomposta) + "-NFe.XML"), std::ios::binary);
  o << xml;
}

// The maintenance form showing the sales of March 2024.
void ListaMarco2024(TGerarSpedFISCALManutForm1& f) {
  // An ASSERT that fails in here returns to the caller, which goes on; the caller's own checks on
  // the list then show the failure.
  f.Show();
  f.MaskEdit1->SetText("01/03/2024");
  f.MaskEdit2->SetText("31/03/2024");
  ASSERT_TRUE(Click(f.BitBtn1));
}

TEST_F(TelasLivros, CarregarProdutosRebuildsTheMissingRecordsFromTheStoredNFe) {
  ScriptedDialogs s;
  // The sale is inserted without items, unlike VendaDeMarco's, because the rebuild adds what is
  // missing and would leave an existing item alone.
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroCli, NumeroNFe, Situacao, TipoNF, DataEmissao) "
       "VALUES (1, 1, 1, 101, 'NF', 'S', '2024-03-05')");
  Exec("INSERT INTO CadTransportadora (CodTransportadora, Nome, CNPJ) VALUES (7, 'AGIL', '44.555.666/0001-99')");
  // A leftover import row of the item: changed, not doubled.
  Exec("INSERT INTO VendasItensImport (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, EXTIPI) "
       "VALUES (1, 1, 'LANCLIVRE', 'P-A', '99')");
  TGerarSpedFISCALManutForm1 f(nullptr);
  ListaMarco2024(f);
  // No key stored: nothing happens and nothing is said.
  ASSERT_TRUE(Click(f.SpeedButton2));
  EXPECT_TRUE(s.Log().empty()) << s.LastText();
  EXPECT_EQ(Um("SELECT COUNT(*) FROM VendasCodFiscalOP"), "0");
  // With the key stored but no file yet, the press gets one step further and ends in the message
  // about the XML. The three presses thus cover no key, no file and both present.
  Exec(std::string("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (1, '") +
       kChaveRecomposta + "', '135240000000001')");
  ASSERT_TRUE(Click(f.SpeedButton2));
  EXPECT_EQ(s.LastText(), "XML não encontrado!");
  GuardaXmlRecomposto(NFeRecompostaXml());
  // The earlier message is cleared so that the empty log below speaks for the successful press.
  s.ClearLog();
  ASSERT_TRUE(Click(f.SpeedButton2));
  EXPECT_TRUE(s.Log().empty()) << s.LastText();
  EXPECT_EQ(Um("SELECT NatOperacao FROM VendasCodFiscalOP WHERE NumeroVenda = 1"), "VENDA DE MERCADORIA");
  EXPECT_EQ(Um("SELECT CodFiscalOP FROM VendasCodFiscalOP WHERE NumeroVenda = 1"), "5102");
  // The carrier is recognised by its CNPJ although the registry has it with punctuation and under
  // another name. No second carrier is added, and the sale points to number 7.
  EXPECT_EQ(Um("SELECT COUNT(*) FROM CadTransportadora"), "1");
  EXPECT_EQ(Um("SELECT Transporte FROM VendasTransp WHERE NumeroVenda = 1"), "7");
  EXPECT_EQ(Um("SELECT FreteConta FROM VendasTransp WHERE NumeroVenda = 1"), "D");
  EXPECT_EQ(Um("SELECT QuantidadeTransp FROM VendasTransp WHERE NumeroVenda = 1"), "3");
  EXPECT_EQ(Um("SELECT MarcaTransp FROM VendasTransp WHERE NumeroVenda = 1"), "M3");
  EXPECT_EQ(Um("SELECT DadosAdicionais FROM VendasDadosAdicionais WHERE NumeroVenda = 1"), "pedido 9");
  EXPECT_EQ(Um("SELECT CodProduto FROM VendasItens WHERE NumeroVenda = 1"), "P-A");
  EXPECT_EQ(Um("SELECT Descricao FROM VendasItens WHERE NumeroVenda = 1"), "PEÇA IMPORTADA");
  // The origin digit goes in front of the CST: origin 1 and CST 60 make 160.
  EXPECT_EQ(Um("SELECT SitTributaria FROM VendasItens WHERE NumeroVenda = 1"), "160");
  EXPECT_EQ(Um("SELECT CodGrupo FROM VendasItens WHERE NumeroVenda = 1"), "LANCLIVRE");
  EXPECT_EQ(Um("SELECT COUNT(*) FROM VendasItensImport"), "1");
  // The leftover row held '99'; the '01' of the XML has replaced it in the same row.
  EXPECT_EQ(Um("SELECT EXTIPI FROM VendasItensImport"), "01");
  EXPECT_EQ(Um("SELECT NumDocImp FROM VendasItensImport"), "111");
  EXPECT_EQ(Um("SELECT InfAdProd FROM VendasItensInfAdProd WHERE NumeroVenda = 1"), "LOTE A");
  EXPECT_EQ(Um("SELECT xPed FROM VendasItensInfAdProd WHERE NumeroVenda = 1"), "PED9");
  EXPECT_EQ(f.ZQuery2->RecordCount(), 1);  // the item list is selected again
  // The file went through the program's NF-e component, which keeps the
  // document and stores its files and events in the XML folder.
  ASSERT_TRUE(MD_Comum);
  nfe::TFiscNFe& componente = *MD_Comum->FiscNFe1;
  ASSERT_EQ(componente.NotasFiscais().Count(), 1);
  EXPECT_EQ(componente.NotasFiscais().Items(0).NFe().Ide.nNF, 101);
  const fs::path pasta = paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe");
  EXPECT_EQ(fs::path(componente.NotasFiscais().Items(0).NomeArq).parent_path(), pasta);
  EXPECT_TRUE(componente.Configuracoes().Arquivos().Salvar);
  // The two folders are kept in different forms: the save path ends in a separator, hence the
  // empty part appended to the expected path, while the event path has none. Paths compare unequal
  // when only one has it.
  EXPECT_EQ(fs::path(componente.Configuracoes().Arquivos().PathSalvar()).lexically_normal(),
            (pasta / "").lexically_normal());
  EXPECT_EQ(fs::path(componente.Configuracoes().Arquivos().PathEvento), pasta);
  // A second press leaves the records as they are: the items exist, the
  // CFOP row takes its nature again and the first item's CFOP.
  Exec("UPDATE VendasItens SET CFOP = '5405' WHERE NumeroVenda = 1");
  ASSERT_TRUE(Click(f.SpeedButton2));
  EXPECT_EQ(Um("SELECT COUNT(*) FROM VendasItens"), "1");
  EXPECT_EQ(Um("SELECT COUNT(*) FROM VendasTransp"), "1");
  EXPECT_EQ(Um("SELECT COUNT(*) FROM VendasCodFiscalOP"), "1");
  // The item was changed to 5405 while the XML still says 5102, so this value shows that the CFOP
  // row is taken from the stored item and not from the file.
  EXPECT_EQ(Um("SELECT CodFiscalOP FROM VendasCodFiscalOP WHERE NumeroVenda = 1"), "5405");
}

// A company with monthly folders gets the sale's year and month folders at
// every press; a sale without its key or without its XML stops there, the
// item list left where the user had it.
TEST_F(TelasLivros, CarregarProdutosStopsWithoutKeyOrFileAndLeavesTheItemList) {
  ScriptedDialogs s;
  std::vector<std::string> campos = CamposEmpresaTeste();
  // Field 91 turns the monthly folders on. The whole list is stored and loaded again, replacing
  // what SetUp loaded, before the form is made.
  campos[91] = "SIM";
  company_testing::MantemReforma(
      [&] { company_testing::GravaECarregaCampos(C(), std::vector<std::string>(campos.begin() + 1, campos.end())); });
  VendaDeMarco(1, 101, 18);
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Unidade, CFOP, Emissao) "
       "VALUES (1, 2, '1', 'P2', 'PORCA', 'UN', '5.102', '2024-03-05')");
  TGerarSpedFISCALManutForm1 f(nullptr);
  ListaMarco2024(f);
  ASSERT_EQ(f.ZQuery2->RecordCount(), 2);
  f.ZQuery2->Next();
  ASSERT_EQ(f.ZQuery2->FieldByName("NumeroLanc")->AsInteger(), 2);
  const fs::path mes = paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\2024\\3");
  // The folder must not exist yet, or its presence after the press would prove nothing. The
  // month's name has no leading zero, 3 and not 03.
  ASSERT_FALSE(fs::exists(mes));
  ASSERT_TRUE(Click(f.SpeedButton2));
  EXPECT_TRUE(s.Log().empty()) << s.LastText();
  EXPECT_TRUE(fs::is_directory(mes)) << "the folders come before the key is looked at";
  EXPECT_EQ(f.ZQuery2->FieldByName("NumeroLanc")->AsInteger(), 2) << "no key: the list is not selected again";
  Exec(std::string("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (1, '") +
       kChaveRecomposta + "', '135240000000001')");
  ASSERT_TRUE(Click(f.SpeedButton2));
  EXPECT_EQ(s.LastText(), "XML não encontrado!");
  EXPECT_EQ(f.ZQuery2->FieldByName("NumeroLanc")->AsInteger(), 2) << "no file: the list is not selected again";
}

// The texts of the XML are written whole: one longer than its column stops
// the rebuild with the database's error, and nothing of the sale is written.
TEST_F(TelasLivros, ATextLongerThanItsColumnStopsTheRebuildAndWritesNothing) {
  ScriptedDialogs s;
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroCli, NumeroNFe, Situacao, TipoNF, DataEmissao) "
       "VALUES (1, 1, 1, 101, 'NF', 'S', '2024-03-05')");
  Exec(std::string("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (1, '") +
       kChaveRecomposta + "', '135240000000001')");
  std::string xml = NFeRecompostaXml();
  const std::string un = "<uCom>un</uCom>";
  // The commercial unit alone is lengthened, from "un" to "UNIDADE"; the rest of the document
  // stays valid. If the searched text were ever changed in the builder, replace would throw on the
  // position not found and the test could not pass by accident.
  xml.replace(xml.find(un), un.size(), "<uCom>UNIDADE</uCom>");
  GuardaXmlRecomposto(xml);
  TGerarSpedFISCALManutForm1 f(nullptr);
  ListaMarco2024(f);
  ASSERT_TRUE(Click(f.SpeedButton2));
  EXPECT_FALSE(s.Log().empty());
  // The failing text belongs to the item, yet the CFOP and transport tables are checked as well: a
  // rebuild that had kept part of its records would leave the sale half filled.
  EXPECT_EQ(Um("SELECT COUNT(*) FROM VendasItens"), "0");
  EXPECT_EQ(Um("SELECT COUNT(*) FROM VendasCodFiscalOP"), "0");
  EXPECT_EQ(Um("SELECT COUNT(*) FROM VendasTransp"), "0");
}

}  // namespace
}  // namespace quinvo::sped::books
