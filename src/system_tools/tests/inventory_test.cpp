/*
 * Checks the stock inventory from the figures of one product up to the menu item that asks for a
 * group and a kind of output. The calculation, the file name, the printed report and the workbook
 * run on products built in memory, while the group query and the menu item use a database fixture
 * that creates only the product table. Reports are read back as plain text split into pages, and
 * workbooks are opened again and compared by cell. The menu test queues its dialog answers before
 * a run, because the tested call shows the forms itself.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/system/globals.h"
#include "core/schema/create_tables.h"
#include "platform/base/text.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/paths.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/groups/localizar_grupos_form.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "system_tools/forms/menu_inventario_form.h"
#include "system_tools/inventory.h"

namespace quinvo::system_tools {
namespace {

using report::TRDprint;

// A new page starts where a line begins with a form feed. The feed is erased, so index 0 of a page
// is its first printed line and the column offsets in the checks hold on page 2 as well.
std::vector<std::vector<std::string>> Pages(const TRDprint& r) {
  std::vector<std::vector<std::string>> pages(1);
  std::istringstream in(r.TextoPlano());
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l[0] == '\f') {
      pages.emplace_back();
      l.erase(0, 1);
    }
    pages.back().push_back(l);
  }
  return pages;
}

const CabecalhoInventario kCab{"Quinvo Ltda | Quinvo", "27/12/2026 10:00:00", "G1", "2026"};

TEST(Inventory, FiguresOfAProduct) {
  struct Case {
    std::optional<double> qtde, preco;
    double q, unit, total;
    bool impresso;
  } cases[] = {
      {2.0, 1.5, 2, 1.5, 3, true},
      {1.00005, 10.0, 1.0000, 10, 10, true},  // ABNT at 4 decimals: an exact half on an even digit stays
      {0.0, {}, 0, 0, 0, false},              // no price, no stock: sheet only
      {{}, 5.0, 0, 0, 0, true},               // price without quantity
      {3.0, {}, 3, 0, 0, true},
      {0.4, {}, 0.4, 0, 0, false},            // read as a whole number: 0
      {-2.0, 4.0, -2, 0, -8, true},           // negative total: unit value 0
  };
  for (const Case& c : cases) {
    ProdutoInventario p{"P", "D", "UN", c.qtde, c.preco};
    ValoresInventario v = CalculaInventario(p);
    EXPECT_DOUBLE_EQ(v.qtde, c.q);
    EXPECT_DOUBLE_EQ(v.unitario, c.unit);
    // For the quantity 1.00005 at price 10 the expected total is 10, not 10.0005, in step with the
    // quantity shown as 1.0000.
    EXPECT_DOUBLE_EQ(v.total, c.total);
    EXPECT_EQ(EntraNoRelatorioInventario(p), c.impresso);
  }
}

TEST(Inventory, PrintedLinesLongTextsAndPageCarry) {
  std::vector<ProdutoInventario> ps;
  // The 15-character code breaks after 11 characters and the 100-character text after 42. The
  // product takes two lines, and the last 16 characters of the text are not printed.
  ps.push_back({"ABCDEFGHIJKLMNO", std::string(100, 'x') + "", "UN", 2.0, 1.5});
  ps.push_back({"ZERO", "sem preco", "UN", 0.0, {}});
  // Numbering from 100 keeps the codes at four characters, and a code found on a line tells how
  // many of these products came before it.
  for (int i = 0; i < 60; ++i) ps.push_back({"P" + std::to_string(100 + i), "Peça", "PC", 1.0, 10.0});
  TRDprint r;
  r.Saida = [](const TRDprint& e) {
    auto dir = report::testing::TestOutput("reports");
    e.gerarTXT((dir / "Inventario.txt").string());
    e.gerarPDF((dir / "Inventario.pdf").string());
  };
  ImprimeInventario(r, kCab, ps);
  r.Fechar();
  EXPECT_EQ(r.TamanhoQteLinhas, 70);
  EXPECT_EQ(r.TamanhoQteColunas, 99);
  auto pages = Pages(r);
  ASSERT_EQ(pages.size(), 2u);
  const auto& p1 = pages[0];
  EXPECT_EQ(p1[0].substr(0, 29), "Empresa: Quinvo Ltda | Quinvo");
  // The 19-character time stamp ends at column 82, so it starts at offset 63.
  EXPECT_EQ(p1[0].find("27/12/2026 10:00:00"), 82u - 19u);
  EXPECT_EQ(p1[2], "De Transporte");
  EXPECT_EQ(p1[6].substr(0, 30), "             2|UN|ABCDEFGHIJK|");
  EXPECT_EQ(p1[6].substr(30, 42), std::string(42, 'x'));
  EXPECT_EQ(p1[6].substr(73), "|       1,50|        3,00");
  EXPECT_EQ(p1[7], "                 |LMNO       |" + std::string(42, 'x') + " " + "|");
  EXPECT_EQ(p1[8].substr(18, 4), "P100");  // the product without price and stock is not printed
  // 1 + 1 two-line product + 57 one-line products fill lines 7 to 65, then the carry.
  EXPECT_EQ(p1[68], std::string(99, '-'));
  // The carry is 3,00 for the first product plus 57 x 10,00. Page 2 opens with the same 573,00 and
  // adds P157 to P159, which gives 603,00.
  EXPECT_EQ(p1[69], "A Transportar R$      573,00");  // the default SemAcento drops the accent
  const auto& p2 = pages[1];
  EXPECT_EQ(p2[2], "De Transporte R$      573,00");
  EXPECT_EQ(p2[6].substr(18, 4), "P157");
  EXPECT_EQ(p2[9], std::string(99, '-'));
  EXPECT_EQ(p2[10], "De Transporte R$      603,00");
  EXPECT_EQ(p2[11], std::string(99, '-'));
}

TEST(Inventory, SpreadsheetHasEveryProductAndTheGrandTotal) {
  // P2 has neither stock nor price, the combination the printed report leaves out. The workbook
  // still lists it, with zeros.
  std::vector<ProdutoInventario> ps = {{"P1", "Parafuso", "UN", 2.5, 2.0}, {"P2", "sem preco", "PC", 0.0, {}}};
  auto alvo = ExportaInventario(report::testing::TestOutput("xlsx"), kCab, ps);
  EXPECT_EQ(alvo.filename(), "InvetarioEstoque_GrupoG1.xlsx");
  office::Sheet s = office::ReadSpreadsheet(alvo);
  EXPECT_EQ(s.Cell(1, 3), "Empresa: Quinvo Ltda | Quinvo | 27/12/2026 10:00:00");
  EXPECT_EQ(s.Cell(2, 3), "Relatório de Inventário do grupo G1 do ano de: 2026");
  EXPECT_EQ(s.RowAt(3), (office::Sheet::Row{"Quantidade", "Unidade", "Cod Produto", "Descrição", "Valor Unitário",
                                            "Valor Total"}));
  EXPECT_EQ(s.RowAt(4), (office::Sheet::Row{"2,5", "UN", "P1", "Parafuso", "2", "5"}));
  EXPECT_EQ(s.RowAt(5), (office::Sheet::Row{"0", "PC", "P2", "sem preco", "0", "0"}));
  // Only P1 adds to the total, 2.5 x 2.0 = 5. Three heading rows and two products put the total on
  // row 6.
  EXPECT_EQ(s.Cell(6, 6), "Total Geral: R$ 5");
}

TEST(Inventory, GroupCodeIsOnePlainFileNamePart) {
  EXPECT_EQ(NomeArquivoInventario("A1"), "InvetarioEstoque_GrupoA1.xlsx");
  // Both leading dots and the slash become underscores, one for one, while the single dot inside
  // A.B stays.
  EXPECT_EQ(NomeArquivoInventario("../x"), "InvetarioEstoque_Grupo___x.xlsx");
  EXPECT_EQ(NomeArquivoInventario("a\\b:c"), "InvetarioEstoque_Grupoa_b_c.xlsx");
  EXPECT_EQ(NomeArquivoInventario("A.B"), "InvetarioEstoque_GrupoA.B.xlsx");
}

// Builds a schema of just CadProdutos for each test, picked from the full table list so that its
// columns are the real ones.
class InventoryDb : public db::testing::FbTest {
 protected:
  void SetUp() override {
    FbTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it must be asked for here
    // before the connection is used.
    if (IsSkipped()) return;
    for (const schema::TableDef& d : schema::AllTables())
      if (SameText(d.name, "CadProdutos")) model_.push_back(d);
    schema::OpcoesCriacao op;
    // The options take a pointer to the list, which therefore has to live until CriaTabelas
    // returns.
    op.tabelas = &model_;
    schema::CriaTabelas(Conn(), op);
  }
  schema::TableList model_;
};

TEST_P(InventoryDb, ProductsOfTheGroupInUpperCaseAndOrdered) {
  // P2 goes in before P1, so a result in insertion order would fail. The lower-case g1 in the call
  // must find the rows stored under G1.
  Conn().ExecuteDirect("insert into CadProdutos (CodGrupo, CodProduto, Descricao, Unidade, QtdeAtual, PrecoCompra) "
                       "values ('G1', 'P2', 'Porca', 'UN', 3, null)");
  Conn().ExecuteDirect("insert into CadProdutos (CodGrupo, CodProduto, Descricao, Unidade, QtdeAtual, PrecoCompra) "
                       "values ('G1', 'P1', 'Parafuso', 'PC', 2, 1.5)");
  Conn().ExecuteDirect("insert into CadProdutos (CodGrupo, CodProduto, Descricao) values ('G2', 'P3', 'Outro')");
  auto ps = ProdutosDoGrupo(Conn(), "g1");
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(ps[0].cod_produto, "P1");
  EXPECT_EQ(ps[0].unidade, "PC");
  EXPECT_EQ(ps[0].preco_compra, 1.5);
  EXPECT_EQ(ps[1].descricao, "Porca");
  EXPECT_FALSE(ps[1].preco_compra.has_value());
  // An unknown group gives an empty list, not an error.
  EXPECT_TRUE(ProdutosDoGrupo(Conn(), "G9").empty());
}

// The menu item: lookup, choice, then the report or the workbook; no choice
// produces nothing and an empty group only says so.
TEST_P(InventoryDb, MenuItemChainsLookupChoiceAndOutput) {
  Conn().ExecuteDirect("insert into CadProdutos (CodGrupo, CodProduto, Descricao, Unidade, QtdeAtual, PrecoCompra) "
                       "values ('G1', 'P1', 'Parafuso', 'PC', 2, 1.5)");
  db::testing::TempFolder raiz{"quinvo-inventory"};
  // The export folder is written as a Windows path and goes through paths::Resolve, so the root
  // has to be set before the first run.
  paths::SetRoot(raiz.Path());
  core::RegistraModulo("TLocalizarGruposForm1", [](TComponent* o) { return new products::TLocalizarGruposForm1(o); });
  ui::testing::ScriptedDialogs s;
  // Queues the answers for one run: the group typed in the lookup, then the output chosen by radio
  // button. Origem is cleared first, so finding "I" inside the lookup proves that this run set it.
  auto rodada = [&](const char* grupo, ui::TRadioButton* TMenuInventarioForm1::*escolha) {
    Origem.clear();
    s.Modal<products::TLocalizarGruposForm1>([grupo](products::TLocalizarGruposForm1& f) {
      EXPECT_EQ(Origem, "I");
      f.Edit1->SetText(grupo);
      f.SetModalResult(ui::mrOk);
    });
    // G9 has no products, so the run ends with a message before the choice form and no answer is
    // queued for it.
    if (std::string(grupo) != "G9")
      s.Modal<TMenuInventarioForm1>([escolha](TMenuInventarioForm1& f) {
        // A null member pointer stands for pressing OK with neither button checked.
        if (escolha) (f.*escolha)->SetChecked(true);
        f.SetModalResult(ui::mrOk);
      });
  };
  TRDprint r;
  int impressos = 0;

  // The wait window is gone before the preview.
  bool espera_no_preview = true;
  // The flag starts as true, so the check after the run also fails if this handler is never
  // called.
  r.Saida = [&](const TRDprint&) {
    ++impressos;
    espera_no_preview = core::MensagemEsperaForm1 != nullptr;
  };
  rodada("g1", &TMenuInventarioForm1::RadioButton1);
  RelatorioInventario(Conn(), "Quinvo Ltda | Quinvo", "2031", r);
  EXPECT_EQ(impressos, 1);
  EXPECT_FALSE(espera_no_preview);
  // The group was typed as g1, and the heading shows it in upper case.
  EXPECT_NE(r.TextoPlano().find("Relatorio de Inventario do Grupo: G1 do ano de: 2031"), std::string::npos)
      << r.TextoPlano();

  rodada("G1", &TMenuInventarioForm1::RadioButton2);
  RelatorioInventario(Conn(), "Quinvo Ltda | Quinvo", "2031", r);
  const auto planilha = paths::Resolve("C:\\Quinvo\\XLS") / "InvetarioEstoque_GrupoG1.xlsx";
  ASSERT_TRUE(std::filesystem::exists(planilha));
  EXPECT_EQ(office::ReadSpreadsheet(planilha).RowAt(4), (office::Sheet::Row{"2", "PC", "P1", "Parafuso", "1,5", "3"}));
  EXPECT_EQ(office::ReadSpreadsheet(planilha).Cell(2, 3), "Relatório de Inventário do grupo G1 do ano de: 2031");

  rodada("G1", nullptr);  // no choice: nothing
  RelatorioInventario(Conn(), "Quinvo Ltda | Quinvo", "2031", r);
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  rodada("G9", nullptr);
  RelatorioInventario(Conn(), "Quinvo Ltda | Quinvo", "2031", r);
  // Of the four runs only the first prints. The export and the empty group leave one message each,
  // and the run without a choice leaves none.
  EXPECT_EQ(impressos, 1);
  EXPECT_EQ(s.Texts("message"), (std::vector<std::string>{kInventarioExportado, kSemProdutosInventario}));
  // The form registration and the path root outlive this test's objects, so both are undone for
  // the tests that follow.
  core::RemoveRegistroModulo("TLocalizarGruposForm1");
  paths::ResetRoot();
}

QUINVO_FB_TEST_SUITE(InventoryDb);

}  // namespace
}  // namespace quinvo::system_tools
