/*
 * Checks the rule for stock below its minimum and the two product reports built on the stock
 * table. The rule is tested on plain structs, while the reports read CadProdutos from a Firebird
 * test database and pass a finished document to a callback. The minimum report also needs a second
 * connection, to an SQLite work database in a temporary folder. The tests copy the document out of
 * the callback and search its text lines.
 */
#include <gtest/gtest.h>

#include "core/schema/create_tables.h"
#include "core/sqlite/md_sqlite.h"
#include "platform/base/text.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/report/sinks.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "system_tools/stock_lists.h"

namespace quinvo::system_tools {
namespace {

namespace t = quinvo::ui::testing;

// Flattens the document in page and drawing order, skipping operations that are not text. Each
// line of a multi-line text becomes an entry of its own.
std::vector<std::string> Texts(const report::Document& d) {
  std::vector<std::string> out;
  for (const auto& p : d.pages)
    for (const auto& op : p.ops)
      if (auto* x = std::get_if<report::TextOp>(&op))
        for (const auto& l : x->lines) out.push_back(l);
  return out;
}
// Compares whole lines, not parts of them: "Parafuso" is not found in a document that only has
// "Parafuso repetido". The check on the repeated product relies on this.
bool Has(const report::Document& d, const std::string& s) {
  auto v = Texts(d);
  return std::find(v.begin(), v.end(), s) != v.end();
}

// The comparison is strict: 5 of 5 is not below, 4.999 of 5 is. If either quantity is empty the
// answer is false, so a missing value never counts as zero.
TEST(StockLists, BelowTheMinimumOnlyWhenBothQuantitiesAreThere) {
  struct Caso {
    LinhaEstoque p;
    bool abaixo;
  } casos[] = {
      {{"G", "1", "igual", 5.0, 5.0}, false},      // at the minimum
      {{"G", "2", "abaixo", 4.999, 5.0}, true},
      {{"G", "3", "sem minimo", 1.0, {}}, false},  // no minimum
      {{"G", "4", "sem atual", {}, 3.0}, false},   // no current quantity
  };
  // The description is streamed so that a failure names the case it came from.
  for (const Caso& c : casos) EXPECT_EQ(AbaixoDoMinimo(c.p), c.abaixo) << c.p.descricao;
}

class StockListsDb : public db::testing::FbTest {
 protected:
  void SetUp() override {
    FbTest::SetUp();
    if (IsSkipped()) return;
    for (const schema::TableDef& d : schema::AllTables())
      if (SameText(d.name, "CadProdutos")) model_.push_back(d);
    schema::OpcoesCriacao op;
    op.tabelas = &model_;
    schema::CriaTabelas(Conn(), op);
  }
  schema::TableList model_;
};

TEST_P(StockListsDb, PendingAndMinimumListsOnTheStockReport) {
  // Has to exist before the reports run, as it records the messages they show, to be read back
  // below.
  t::ScriptedDialogs s;
  // Declared before the work database, so it is destroyed after it and the folder outlasts the
  // connection to the file inside.
  db::testing::TempFolder pasta("quinvo-estoque-trabalho");
  TMD_SQLite md_trabalho(nullptr, (pasta.Path() / "QuinvArqTMP.db3").string());
  db::Connection& trabalho = *md_trabalho.FDConnection1;
  int shown = 0;
  auto none = [&](const report::Document&) { ++shown; };
  RelatorioProdutosPendentes(Conn(), "X", none);
  RelatorioProdutosQtdeMinima(Conn(), trabalho, "X", none);
  EXPECT_EQ(shown, 0);
  // With no products, each report shows its own message in place of calling the callback, in the
  // order of the two calls.
  EXPECT_EQ(s.Texts("message"), (std::vector<std::string>{kSemPendentes, kSemQtdeMinima}));

  Conn().ExecuteDirect("insert into CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual, QtdeMinima) values "
                       "('G1', 'P1', 'Parafuso', 0, 10)");
  // Sits exactly at its minimum with stock in hand, so it must stay out of both lists.
  Conn().ExecuteDirect("insert into CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual, QtdeMinima) values "
                       "('G1', 'P2', 'Porca', 5, 5)");
  report::Document doc;
  RelatorioProdutosPendentes(Conn(), "Quinvo Ltda | Quinvo", [&](const report::Document& d) { doc = d; });
  EXPECT_TRUE(Has(doc, "Relatório de Estoque"));
  EXPECT_TRUE(Has(doc, "Relatório de Produtos Pendente"));
  EXPECT_TRUE(Has(doc, "Empresa: Quinvo Ltda | Quinvo"));
  EXPECT_TRUE(Has(doc, "Parafuso"));
  EXPECT_FALSE(Has(doc, "Porca"));
  const auto dir = report::testing::TestOutput("reports");
  report::WritePdfFile(doc, (dir / "ProdutosPendente.pdf").string());
  report::RenderPage(doc.pages[0], 96).save(
      QString::fromStdString((report::testing::TestOutput("screens") / "RelatEstoqueForm1.png").string()));

  // Below the minimum: through the work table, once per group and code; the
  // table holds the rows while the report is shown and is emptied after.
  Conn().ExecuteDirect("insert into CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual, QtdeMinima) values "
                       "('G1', 'P1', 'Parafuso repetido', 1, 10)");
  Conn().ExecuteDirect("insert into CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual, QtdeMinima) values "
                       "('G1', 'P3', 'Arruela', 4.999, 5)");
  // Plants a leftover row that no product matches, to prove that the report clears the work table
  // before filling it.
  trabalho.ExecuteDirect("insert into ProdutosQtdeMin (CodGrupo, CodProduto, Descricao) values ('X', 'Y', 'Sobra')");
  auto contagem = [&] {
    auto st = trabalho.Prepare("select count(*) from ProdutosQtdeMin");
    st->Execute();
    std::vector<db::Value> r;
    st->Fetch(r);
    return static_cast<int>(r[0].ToDouble());
  };
  // Starts at -1, a value no count can give, so a callback that is never called cannot pass for a
  // count.
  int linhas_mostradas = -1;
  RelatorioProdutosQtdeMinima(Conn(), trabalho, "Quinvo Ltda | Quinvo", [&](const report::Document& d) {
    doc = d;
    // Counted inside the callback because the rows are gone once the report call returns.
    linhas_mostradas = contagem();
  });
  EXPECT_TRUE(Has(doc, "Relatório de Produtos em Qtde. Mínima"));
  // Unequal booleans mean exactly one of the two descriptions is present; which one is left open.
  EXPECT_NE(Has(doc, "Parafuso"), Has(doc, "Parafuso repetido"));  // one of the two rows of G1/P1
  EXPECT_TRUE(Has(doc, "Arruela"));
  EXPECT_TRUE(Has(doc, "4,999"));
  EXPECT_FALSE(Has(doc, "Porca"));  // 5 of a minimum of 5
  EXPECT_FALSE(Has(doc, "Sobra"));  // the work table starts empty
  // The two rows are G1/P1, stored once despite its two products, and G1/P3 with 4.999 of 5.
  EXPECT_EQ(linhas_mostradas, 2);
  EXPECT_EQ(contagem(), 0);
  report::WritePdfFile(doc, (dir / "ProdutosQtdeMinima.pdf").string());
}

QUINVO_FB_TEST_SUITE(StockListsDb);

}  // namespace
}  // namespace quinvo::system_tools
