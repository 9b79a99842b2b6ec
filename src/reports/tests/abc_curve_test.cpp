// The ABC curve: the class bands and their gaps, the ranking and its totals per
// kind, the text export and the form on an embedded database.
#include "reports/abc_curve.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/forms/overlay.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/convert.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "platform/report/testing/machine_locale.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "reports/forms/curva_abc_form.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {
namespace {

namespace fs = std::filesystem;
namespace t = ui::testing;

// The tests read the texts of a Brazilian machine unless they take another.
auto* const kMaquina = ::testing::AddGlobalTestEnvironment(new report::testing::NumaMaquinaBrasileira);

// Each band is tested at its edge and just past it: 71 is still A, 71.005 falls in the gap and has
// no class, 71.01 opens B. The last case adds up shares the way a ranking does and must reach D,
// which 99.9995 does not.
TEST(CurvaABC, ClassesFollowTheBandsAndTheirGaps) {
  struct Caso {
    double p;
    const char* classe;
  };
  for (const Caso& c : {Caso{60, "A"}, Caso{71, "A"}, Caso{71.005, ""}, Caso{71.01, "B"}, Caso{85, "B"},
                        Caso{91, "B"}, Caso{91.005, ""}, Caso{91.01, "C"}, Caso{99.999, "C"}, Caso{99.9995, ""},
                        Caso{100, "D"}, Caso{60.0 + 25 + 10 + 5, "D"}})
    EXPECT_EQ(ClasseABC(c.p), c.classe) << c.p;
}

// Builds a sale in memory. The defaults describe one that the ranking counts, so a test names just
// what it changes; the client's name follows from the code.
VendaABC Venda(int cli, double total, const char* sit = "NF", int status = 1, std::vector<ItemABC> itens = {}) {
  return {std::to_string(cli), "CLIENTE " + std::to_string(cli), sit, status, total, std::move(itens)};
}

// Client 1 has two sales, 250 and 350, which merge into 600 of 1000, or 60 %. Clients 2, 3 and 4
// add 25, 10 and 5 %, giving 85, 95 and 100. The sales come in mixed order, so the descending
// ranking has to come from MontaCurvaABC.
TEST(CurvaABC, SharesAccumulateIntoClassesAndATotalRow) {
  // The three sales of 999 have situations that must not count; a single one let through would
  // change the total of 1000 and every share.
  const CurvaABC c = MontaCurvaABC(
      TipoCurva::Clientes, {Venda(4, 50), Venda(3, 100), Venda(2, 250), Venda(1, 250), Venda(1, 350), Venda(9, 999, "C"),
                            Venda(9, 999, "NFC"), Venda(9, 999, "CNFSEPRF")});
  // Four clients and the total row. It is an assertion because the lines below index up to row 4.
  ASSERT_EQ(c.resultado.size(), 5u);
  const double acumulado[] = {60, 85, 95, 100};
  const char* classes[] = {"A", "B", "C", "D"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(*c.resultado[i].PercAcumulado, acumulado[i], 1e-9);
    EXPECT_EQ(c.resultado[i].Classificacao, classes[i]);
  }
  EXPECT_EQ(c.resultado[0].Codigo, "1");
  // For clients the quantity is the number of sales, here the two of client 1.
  EXPECT_DOUBLE_EQ(*c.resultado[0].QtdeConsumida, 2);
  EXPECT_DOUBLE_EQ(c.resultado[0].CustoTotal, 600);
  EXPECT_EQ(c.resultado[4].Referencia, "TOTAL");
  EXPECT_DOUBLE_EQ(c.resultado[4].CustoTotal, 1000);
  EXPECT_NEAR(*c.resultado[4].Percentual, 100, 1e-9);
  // When no sale counts, the result is empty: not even a total row is added.
  EXPECT_TRUE(MontaCurvaABC(TipoCurva::Clientes, {Venda(1, 10, "C")}).resultado.empty());
}

// P1 adds up to 2 + 3 + 5 = 10 units and 20 + 30 + 50 = 100 in value. The sales total 120 + 30 +
// 50 + 100 = 300, so P1 has a third of it.
TEST(CurvaABC, ProductsSumTheirItemsAndShareTheWholeTotal) {
  const ItemABC a1{"G", "P1", "PARAFUSO", 2, 10, 20}, a2{"G", "P1", "PARAFUSO X", 3, 10, 30},
      a3{"G", "P1", "PARAFUSO", 5, 10, 50}, b{"G", "P2", "PORCA", 1, 100, 100};
  // A service sale adds to the total but not to the products.
  const CurvaABC c = MontaCurvaABC(TipoCurva::Produtos, {Venda(1, 120, "NF", 1, {a1, b}), Venda(2, 30, "NF", 1, {a2}),
                                                         Venda(3, 50, "NF", 1, {a3}), Venda(4, 100, "NFSE", 2, {b})});
  ASSERT_EQ(c.resultado.size(), 3u);
  EXPECT_EQ(c.resultado[0].Codigo, "G-P1");
  // The second sale calls the same product "PARAFUSO X"; group and code identify it, so the
  // differing description makes no second row.
  EXPECT_EQ(c.resultado[0].Referencia, "PARAFUSO");
  EXPECT_DOUBLE_EQ(*c.resultado[0].QtdeConsumida, 10);
  EXPECT_DOUBLE_EQ(c.resultado[0].CustoTotal, 100);
  // P2 also has 100, from the first sale alone, so the two products reach 200 of 300.
  EXPECT_NEAR(*c.resultado[1].PercAcumulado, 66.6666666, 1e-6);
  // The last product does not close at 100 %, because the service sale is part of the base but has
  // no product row. D is therefore not reached.
  EXPECT_NE(c.resultado[1].Classificacao, "D");
  // The total row shows the share the products really have, 66.67 %, and not a forced 100.
  EXPECT_NEAR(*c.resultado[2].Percentual, 200.0 / 300 * 100, 1e-9);
  // Services: one count and the sale's total per item, by client.
  const CurvaABC s = MontaCurvaABC(TipoCurva::Servicos, {Venda(4, 100, "NFSE", 2, {b, b}), Venda(1, 120, "NF", 1, {a1})});
  // The sale has two items, so it counts twice: 2 in quantity and 2 x 100 in value.
  EXPECT_DOUBLE_EQ(*s.resultado[0].QtdeConsumida, 2);
  EXPECT_DOUBLE_EQ(s.resultado[0].CustoTotal, 200);
}

// The printed rows take their class's colour; a row without a class keeps
// the colour of the row printed before it; the total row is black.
TEST(CurvaABC, PrintedRowsTakeTheColourOfTheirClass) {
  // The row without a class stands between an A and a B, so an inherited colour can be told from a
  // default one.
  std::vector<LinhaABC> linhas(5);
  const char* const nomes[] = {"PRIMEIRO", "SEM CLASSE", "SEGUNDO", "TERCEIRO", "TOTAL"};
  const char* const classes[] = {"A", "", "B", "D", ""};
  for (size_t i = 0; i < linhas.size(); ++i) {
    linhas[i].Referencia = nomes[i];
    linhas[i].Classificacao = classes[i];
  }
  const report::Document d = RelatorioCurvaABC("Resultado da curva A B C | Clientes", linhas);
  // Colour by the first line of each text drawn. A text drawn twice would keep its last colour, so
  // the row names are all different.
  std::map<std::string, report::Rgb> cor;
  for (const report::Page& p : d.pages)
    for (const report::DrawOp& op : p.ops)
      if (const auto* t = std::get_if<report::TextOp>(&op); t && !t->lines.empty()) cor[t->lines[0]] = t->color;
  EXPECT_EQ(cor.at("PRIMEIRO"), 0x0000FFu);
  // Has the A colour of the row above it.
  EXPECT_EQ(cor.at("SEM CLASSE"), 0x0000FFu);
  EXPECT_EQ(cor.at("SEGUNDO"), 0x008000u);
  EXPECT_EQ(cor.at("TERCEIRO"), 0xFF0000u);
  // The total has an empty class too and follows a D row, so black shows that it does not inherit
  // the colour as "SEM CLASSE" does.
  EXPECT_EQ(cor.at("TOTAL"), report::kBlack);
}

// The column headings print once, under the title, however many pages the
// rows take.
TEST(CurvaABC, TheHeadingsPrintOnceOverSeveralPages) {
  std::vector<LinhaABC> linhas(120);
  for (size_t i = 0; i < linhas.size(); ++i) linhas[i].Referencia = "CLIENTE " + std::to_string(i);
  const report::Document d = RelatorioCurvaABC("Resultado da curva A B C | Clientes", linhas);
  // With a single page, finding one heading would prove nothing, so the test stops here if the
  // rows fit on one.
  ASSERT_GT(d.pages.size(), 1u);
  int titulos = 0, ultimo = 0;
  for (size_t n = 0; n < d.pages.size(); ++n)
    for (const report::DrawOp& op : d.pages[n].ops)
      if (const auto* t = std::get_if<report::TextOp>(&op); t && !t->lines.empty()) {
        if (t->lines[0] == "Referência") ++titulos;
        // Pages count from zero, so a value above 0 means that the last row was printed after the
        // first page.
        if (t->lines[0] == "CLIENTE 119") ultimo = static_cast<int>(n);
      }
  EXPECT_EQ(titulos, 1);
  EXPECT_GT(ultimo, 0);
}

TEST(CurvaABC, TextExportAndFileName) {
  // The two sales make 2000, so the first has 1234.5 / 2000 = 61.725 %.
  const CurvaABC c = MontaCurvaABC(TipoCurva::Clientes, {Venda(1, 1234.5), Venda(2, 765.5)});
  const std::string texto = TextoCurvaABC(c.resultado);
  std::istringstream in(texto);
  std::string l1, l2, l3, l4;
  std::getline(in, l1);
  std::getline(in, l2);
  // Read just to reach the total in the fourth line; the second client's row is not compared.
  std::getline(in, l3);
  std::getline(in, l4);
  EXPECT_EQ(l1, "Codigo|Referencia|QtdeConsumida|CustoUnitario|CustoTotal|Percentual|PercAcumulado|Classificacao");
  // Decimals take the comma of the Brazilian environment, without a thousands separator. Rows end
  // with a bar, the heading does not.
  EXPECT_EQ(l2, "1|CLIENTE 1|1|1234,5|1234,5|61,725|61,725|A|");
  // The total leaves code, quantity, unit cost, accumulated share and class empty, but their bars
  // stay so the columns still line up.
  EXPECT_EQ(l4, "|TOTAL|||2000|100|||");
  // The name joins both dates as ddmmyyyy and the kind, so another period or kind gives another
  // file.
  EXPECT_EQ(ArquivoCurvaABC(Date{2024, 1, 1}, Date{2024, 12, 31}, TipoCurva::Produtos),
            "C:\\Quinvo\\TXT\\CurvaABC_01012024_31122024_Produtos.csv");
  EXPECT_EQ(TituloCurvaABC(TipoCurva::Clientes), "Resultado da curva A B C | Clientes");
}

// Runs the form on two databases: banco_ holds the sales it reads, local_ the SQLite work tables
// CurvaABC and CurvaABC_1 it fills. Both are new for each test.
class CurvaABCFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    paths::SetRoot(report::testing::TestOutput("management-reports"));
    local_ = std::make_unique<TMD_SQLite>(nullptr, (trabalho_.Path() / "QuinvArqTMP.db3").string());
    banco_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{"Vendas", "VendasItens"});
    // The same company that Venda writes into every row.
    CodEmpresaAtual = 1;
    // Sales 1 to 4 give 600, 250, 100 and 50, shares of 60, 25, 10 and 5 %. Sales 5 to 7 must stay
    // out of a 2024 search, by their type, their status or their date; at 999 each, one that
    // slipped in would upset the shares.
    Venda(1, 1, "2024-02-01", 1, "S", 600, "NF");
    Venda(2, 2, "2024-03-01", 1, "S", 250, "NF");
    Venda(3, 3, "2024-04-01", 1, "S", 100, "NF");
    Venda(4, 4, "2024-05-01", 1, "S", 50, "NF");
    Venda(5, 5, "2024-05-01", 1, "E", 999, "NF");
    Venda(6, 6, "2024-05-01", 0, "S", 999, "OS");
    Venda(7, 7, "2025-01-01", 1, "S", 999, "NF");
    // Only sale 1 has an item, so a search by product finds one row, worth 600 of the 1000 sold.
    banco_->Executa("INSERT INTO VendasItens (NumeroVenda, CodGrupo, CodProduto, Descricao, Quantidade, "
                    "ValorUnitItem, ValorTotalItem) VALUES (1, 'G', 'P1', 'PARAFUSO', 6, 100, 600)");
  }
  // Undoes SetUp in reverse order; the path root goes last, once both databases are closed.
  void TearDown() override {
    banco_.reset();
    local_.reset();
    paths::ResetRoot();
  }
  // Inserts a row in the database. Inside the fixture's tests this member hides the function of
  // the same name above, which builds a sale in memory.
  void Venda(int n, int cli, const char* data, int status, const char* tipo, double total, const char* sit) {
    banco_->Executa("INSERT INTO Vendas (NumeroVenda, NumeroCli, Nome, CodEmpresa, DataEmissao, Status, TipoNF, "
                    "TotalGeral, Situacao) VALUES (" +
                    std::to_string(n) + ", " + std::to_string(cli) + ", 'CLIENTE " + std::to_string(cli) + "', 1, '" +
                    data + "', " + std::to_string(status) + ", '" + tipo + "', " + std::to_string(total) + ", '" +
                    sit + "')");
  }
  // Declared first so that it is destroyed last: the SQLite file lives in this folder.
  db::testing::TempFolder trabalho_{"quinvo-reports-abc"};
  std::unique_ptr<TMD_SQLite> local_;
  std::unique_ptr<tabledata::BancoTeste> banco_;
};

// The form asked for the clients of 2024.
void ClientesDe2024(TCurvaABCForm1& f) {
  f.RadioButton1->SetChecked(true);
  f.MaskEdit1->SetText("01/01/2024");
  f.MaskEdit2->SetText("31/12/2024");
}

// The dialog service noting whether the wait window was up behind each message.
struct DialogosComEspera : t::ScriptedDialogs {
  int MessageBox(const std::string& text, const std::string& caption, int flags) override {
    espera_aberta.push_back(core::MensagemEsperaForm1 != nullptr);
    return ScriptedDialogs::MessageBox(text, caption, flags);
  }
  std::vector<bool> espera_aberta;
};

TEST_F(CurvaABCFormTest, AnEmptyPeriodIsToldWithoutAWaitWindow) {
  DialogosComEspera s;
  TCurvaABCForm1 f(nullptr);
  f.Show();
  f.RadioButton1->SetChecked(true);
  f.MaskEdit1->SetText("01/01/2030");
  f.MaskEdit2->SetText("31/01/2030");
  f.BitBtn1->Click();
  EXPECT_EQ(s.LastText(), "Não existem dados no período indicado para montar a Curva A B C");
  // One entry, and false: a single message was shown, with no wait window up.
  EXPECT_EQ(s.espera_aberta, std::vector<bool>{false});
  EXPECT_TRUE(f.Resultado().empty());
}

// While the sales are read the grid shows the rows of CurvaABC as they
// accumulate, a client met again changing its row; then the ranking.
TEST_F(CurvaABCFormTest, TheGridShowsTheRowsAsTheyAccumulate) {
  // A second sale for client 4, so five sales make four clients, and client 4 reaches 50 + 30 =
  // 80.
  Venda(8, 4, "2024-06-01", 1, "S", 30, "NF");
  t::ScriptedDialogs s;
  TCurvaABCForm1 f(nullptr);
  f.Show();
  ClientesDe2024(f);
  std::vector<std::string> vistos;  // what the grid showed at each message pass
  QTimer espia;
  // With interval 0 the timer fires whenever the event loop runs, so it sees the grid in the
  // middle of the search if the form lets messages through while it reads.
  espia.setInterval(0);
  QObject::connect(&espia, &QTimer::timeout, [&] {
    // The grid may have no data set, or a closed one, at that moment; such passes are not
    // recorded.
    auto* tb = dynamic_cast<db::Table*>(f.DataSource1->DataSet());
    if (tb && tb->Active()) vistos.push_back(tb->TableName() + ":" + std::to_string(tb->RecordCount()));
  });
  espia.start();
  f.BitBtn1->Click();
  espia.stop();
  // The number of rows must be seen growing one by one. Repeated sightings do no harm, since each
  // state is just looked up.
  for (const char* v : {"CurvaABC:1", "CurvaABC:2", "CurvaABC:3", "CurvaABC:4"})
    EXPECT_NE(std::find(vistos.begin(), vistos.end(), v), vistos.end()) << v;
  auto* fim = dynamic_cast<db::Table*>(f.DataSource1->DataSet());
  ASSERT_NE(fim, nullptr);
  // At the end the grid has moved to the ranking table: four clients and the total.
  EXPECT_EQ(fim->TableName(), "CurvaABC_1");
  EXPECT_EQ(fim->RecordCount(), 5);
  const auto cliente4 = vendas::sql::Consulta(*local_->FDConnection1,
                                              "SELECT QtdeConsumida, CustoTotal FROM CurvaABC WHERE Codigo = '4'");
  // A single row for code 4 shows that the second sale updated the first one's row instead of
  // adding another.
  ASSERT_EQ(cliente4.size(), 1u);
  EXPECT_DOUBLE_EQ(cliente4[0][0].ToDouble(), 2);
  EXPECT_DOUBLE_EQ(cliente4[0][1].ToDouble(), 80);
}

// Walks through the checks in the order the user meets them: exporting before a search, searching
// without a kind, then without a period. After that a client search is printed and a product
// search exported.
TEST_F(CurvaABCFormTest, SearchPrintsAndExports) {
  std::vector<report::Document> docs;
  t::ScriptedDialogs s;
  TCurvaABCForm1 f(nullptr);
  f.Show();
  f.SpeedButton1->Click();
  EXPECT_EQ(s.LastText(), "É necessário pesquisar um período!");
  f.BitBtn1->Click();
  EXPECT_EQ(s.LastText(), "É necessário selecionar se a pesquisa é por CLIENTE, PRODUTO ou SERVIÇO!");
  f.RadioButton1->SetChecked(true);
  f.BitBtn1->Click();
  EXPECT_EQ(s.LastText(), "É necessário digitar um período para a pesquisa!");
  f.MaskEdit1->SetText("01/01/2024");
  f.MaskEdit2->SetText("31/12/2024");
  f.BitBtn1->Click();
  ASSERT_EQ(f.Resultado().size(), 5u);
  // Index 3 is client 4, whose 5 % brings the accumulated share to 100. The total row comes after
  // it.
  EXPECT_EQ(f.Resultado()[3].Classificacao, "D");
  EXPECT_EQ(vendas::sql::Consulta(*local_->FDConnection1, "SELECT * FROM CurvaABC_1").size(), 5u);
  t::Grab(&f, (report::testing::TestOutput("screens") / "TCurvaABCForm1.png").string());
  // "Imprimir" opens the report's preview.
  s.Modal<report::TPreviewForm>([&docs](report::TPreviewForm& p) {
    EXPECT_EQ(p.Caption(), "Relat. Curva A B C");
    docs.push_back(p.Doc());
    p.Close();
  });
  f.SpeedButton3->Click();
  ASSERT_EQ(docs.size(), 1u);
  const fs::path pdf = report::testing::TestOutput("management-reports") / "PDF" / "CurvaABC_Clientes.pdf";
  fs::create_directories(pdf.parent_path());
  report::WritePdfFile(docs[0], pdf.string());
  EXPECT_NE(report::testing::PdfText(pdf.string()).find("Resultado da curva A B C | Clientes"), std::string::npos);

  // The new search replaces the clients' result, so the export below must carry products in both
  // name and contents.
  f.RadioButton2->SetChecked(true);
  f.BitBtn1->Click();
  f.SpeedButton1->Click();
  EXPECT_EQ(s.LastText(), "Arquivo criado em C:\\Quinvo\\TXT");
  // The message names the C: path, but the file lies under the root that SetUp chose.
  const fs::path csv =
      report::testing::TestOutput("management-reports") / "TXT" / "CurvaABC_01012024_31122024_Produtos.csv";
  std::ifstream in(csv);
  std::string cab, linha;
  std::getline(in, cab);
  std::getline(in, linha);
  // The item has 6 units at 100, and its 600 is 60 % of the 1000 in all counted sales, including
  // those without items.
  EXPECT_EQ(linha, "G-P1|PARAFUSO|6|100|600|60|60|A|");
}

// A date the boxes hold that is no date stops the search with the
// converter's own error, nothing added.
TEST_F(CurvaABCFormTest, AnInvalidDateStopsWithTheConversionError) {
  t::ScriptedDialogs s;
  TCurvaABCForm1 f(nullptr);
  f.Show();
  f.RadioButton1->SetChecked(true);
  f.MaskEdit1->SetText("31/02/2024");
  f.MaskEdit2->SetText("31/12/2024");
  // The expected text is taken from the converter itself, so the test does not depend on its
  // wording.
  std::string esperado;
  try {
    convert::ParseDate("31/02/2024");
  } catch (const std::exception& e) {
    esperado = e.what();
  }
  // If ParseDate had accepted the date, the text would be empty and the comparison below would
  // have no meaning.
  ASSERT_FALSE(esperado.empty());
  try {
    f.BitBtn1->Click();
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(e.what(), esperado);
  }
  // The failed search leaves no partial ranking behind.
  EXPECT_TRUE(f.Resultado().empty());
}

// A sale without a client is ranked under the empty code, apart from any
// client of code 0.
TEST_F(CurvaABCFormTest, ASaleWithoutAClientHasTheEmptyCode) {
  // Written as SQL because Venda takes the client as an int and cannot store NULL. The sale's
  // status is 3, which the search accepts as it does 1.
  banco_->Executa("INSERT INTO Vendas (NumeroVenda, NumeroCli, Nome, CodEmpresa, DataEmissao, Status, TipoNF, "
                  "TotalGeral, Situacao) VALUES (8, NULL, 'BALCAO', 1, '2024-06-01', 3, 'S', 40, 'NF')");
  banco_->Executa("INSERT INTO Vendas (NumeroVenda, NumeroCli, Nome, CodEmpresa, DataEmissao, Status, TipoNF, "
                  "TotalGeral, Situacao) VALUES (9, 0, 'ZERO', 1, '2024-06-02', 1, 'S', 45, 'NF')");
  t::ScriptedDialogs s;
  TCurvaABCForm1 f(nullptr);
  f.Show();
  ClientesDe2024(f);
  f.BitBtn1->Click();
  std::map<std::string, std::string> codigo;
  for (const LinhaABC& l : f.Resultado()) codigo[l.Referencia] = l.Codigo;
  EXPECT_EQ(codigo.at("BALCAO"), "");
  EXPECT_EQ(codigo.at("ZERO"), "0");
  // The four clients of SetUp, these two and the total.
  EXPECT_EQ(f.Resultado().size(), 7u);
}

// The file and the report write the numbers the way the machine does; the
// file gives a client's name as stored, its leading blank kept.
TEST_F(CurvaABCFormTest, TheFileAndTheReportFollowTheMachinesNumbers) {
  // With 1234.5 the total rises to 2234.5, so this client has 55.247 % and takes the first row.
  // Venda would name it "CLIENTE 8"; the leading blank needs its own INSERT.
  banco_->Executa("INSERT INTO Vendas (NumeroVenda, NumeroCli, Nome, CodEmpresa, DataEmissao, Status, TipoNF, "
                  "TotalGeral, Situacao) VALUES (8, 8, ' ACME', 1, '2024-06-01', 1, 'S', 1234.5, 'NF')");
  struct Caso {
    const char* maquina;
    QLocale local;
    // Start of the expected line in the file, up to the total cost; the shares after it are not
    // compared.
    const char* linha;
    const char* impresso;
    // The same amount in the other machine's format, which must not appear in the PDF.
    const char* outro;
    std::vector<std::string> grade;  // the grid's first row, Qtde. Consumida to Perc. Acum.
  };
  const Caso casos[] = {
      {"brasileira", report::testing::MaquinaBrasileira(), "8| ACME|1|1234,5|1234,5|", "1.234,50", "1,234.50",
       {"1,00", "1.234,50", "1.234,50", "55,247", "55,247"}},
      {"americana", report::testing::MaquinaAmericana(), "8| ACME|1|1234.5|1234.5|", "1,234.50", "1.234,50",
       {"1.00", "1,234.50", "1,234.50", "55.247", "55.247"}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.maquina);
    // Declared before the form, so the locale is in force from the form's creation until after its
    // destruction.
    report::testing::LocalDaMaquina maquina(k.local);
    std::vector<report::Document> docs;
    t::ScriptedDialogs s;
    TCurvaABCForm1 f(nullptr);
    f.Show();
    ClientesDe2024(f);
    f.BitBtn1->Click();
    ASSERT_EQ(f.Resultado().size(), 6u);
    std::vector<std::string> grade;
    // Row 0 is the first in the ranking; the grid pads to two or three decimals, while the file
    // writes 1234.5 with one.
    for (int col = 1; col <= 5; ++col) grade.push_back(f.DBGrid1->CellText(0, col));
    EXPECT_EQ(grade, k.grade);
    f.SpeedButton1->Click();
    EXPECT_EQ(s.LastText(), "Arquivo criado em C:\\Quinvo\\TXT");
    std::ifstream in(report::testing::TestOutput("management-reports") / "TXT" /
                     "CurvaABC_01012024_31122024_Clientes.csv");
    const std::string arquivo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The line break in front ties the match to the start of a line, so the code must come first
    // and the blank before ACME must be kept.
    EXPECT_NE(arquivo.find(std::string("\n") + k.linha), std::string::npos) << arquivo;
    s.Modal<report::TPreviewForm>([&docs](report::TPreviewForm& p) {
      docs.push_back(p.Doc());
      p.Close();
    });
    f.SpeedButton3->Click();
    ASSERT_EQ(docs.size(), 1u);
    const fs::path pdf = report::testing::TestOutput("management-reports") / "PDF" /
                         (std::string("CurvaABC_") + k.maquina + ".pdf");
    fs::create_directories(pdf.parent_path());
    report::WritePdfFile(docs[0], pdf.string());
    const std::string texto = report::testing::PdfText(pdf.string());
    EXPECT_NE(texto.find(k.impresso), std::string::npos) << texto;
    // Checking that the other format is absent catches a report that mixes the two.
    EXPECT_EQ(texto.find(k.outro), std::string::npos) << texto;
  }
}

}  // namespace
}  // namespace quinvo::reports
