#include <gtest/gtest.h>

#include "core/schema/create_tables.h"
#include "platform/base/text.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/report/sinks.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "system_tools/stock_lists.h"

namespace quinvo::system_tools {
namespace {

namespace t = quinvo::ui::testing;

std::vector<std::string> Texts(const report::Document& d) {
  std::vector<std::string> out;
  for (const auto& p : d.pages)
    for (const auto& op : p.ops)
      if (auto* x = std::get_if<report::TextOp>(&op))
        for (const auto& l : x->lines) out.push_back(l);
  return out;
}
bool Has(const report::Document& d, const std::string& s) {
  auto v = Texts(d);
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(StockLists, BelowTheMinimumOnlyWhenBothQuantitiesAreThere) {
  std::vector<LinhaEstoque> p = {
      {"G", "1", "igual", 5.0, 5.0},         // at the minimum: not listed
      {"G", "2", "abaixo", 4.999, 5.0},      // listed
      {"G", "3", "sem minimo", 1.0, {}},     // no minimum
      {"G", "4", "sem atual", {}, 3.0},      // no current quantity
      {"G", "2", "repetido", 1.0, 5.0},      // same group and code: once
      {"H", "2", "outro grupo", 0.0, 1.0},   // another group, same code
  };
  auto r = AbaixoDoMinimo(p);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].descricao, "abaixo");
  EXPECT_EQ(r[1].descricao, "outro grupo");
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
  t::ScriptedDialogs s;
  int shown = 0;
  auto none = [&](const report::Document&) { ++shown; };
  RelatorioProdutosPendentes(Conn(), "X", none);
  RelatorioProdutosQtdeMinima(Conn(), "X", none);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(s.Texts("message"), (std::vector<std::string>{kSemPendentes, kSemQtdeMinima}));

  Conn().ExecuteDirect("insert into CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual, QtdeMinima) values "
                       "('G1', 'P1', 'Parafuso', 0, 10)");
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

  RelatorioProdutosQtdeMinima(Conn(), "Quinvo Ltda | Quinvo", [&](const report::Document& d) { doc = d; });
  EXPECT_TRUE(Has(doc, "Relatório de Produtos em Qtde. Mínima"));
  EXPECT_TRUE(Has(doc, "Parafuso"));
  EXPECT_FALSE(Has(doc, "Porca"));  // 5 of a minimum of 5
  report::WritePdfFile(doc, (dir / "ProdutosQtdeMinima.pdf").string());
}

QUINVO_FB_TEST_SUITE(StockListsDb);

}  // namespace
}  // namespace quinvo::system_tools
