/*
 * Checks two menu reports, the cancelled invoices of a period and the voided number ranges, first
 * as layouts and then through the database. The layout tests hand ready rows to the print
 * functions, close the report and compare single lines of its plain text. The database tests queue
 * answers for the period form, count how often a report is shown and compare the messages given
 * when there is nothing to print.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/forms/periodo_form.h"
#include "core/schema/create_tables.h"
#include "platform/base/text.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "system_tools/menu_reports.h"

namespace quinvo::system_tools {
namespace {

using report::TRDprint;
namespace t = quinvo::ui::testing;

// The lines of one page of the plain grid (pages split by form feeds).
std::vector<std::string> PageLines(const TRDprint& r, int page) {
  std::string all = r.TextoPlano();
  std::vector<std::string> pages;
  std::string cur;
  for (char c : all) {
    if (c == '\f') {
      pages.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  pages.push_back(cur);
  std::vector<std::string> lines;
  // A page number past the end throws from at(), so a missing page fails the test instead of
  // reading beyond the list.
  std::istringstream in(pages.at(static_cast<size_t>(page)));
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

void Keep(TRDprint& r, const std::string& name) {
  // The name is captured by value because the handler is called after Keep has returned.
  r.Saida = [name](const TRDprint& e) {
    auto dir = report::testing::TestOutput("reports");
    e.gerarTXT((dir / (name + ".txt")).string());
    e.gerarPDF((dir / (name + ".pdf")).string());
  };
}

TEST(MenuReports, CancelledInvoicesBreakAfterLine50AndRepeatTheHeader) {
  std::vector<NotaCancelada> notas;
  // The days run from 1 to 28 and start over, so each one is a valid date in February 2026.
  // Invoice 1001 gets day 2.
  for (int i = 1; i <= 46; ++i) notas.push_back({std::to_string(1000 + i), Date{2026, 2, 1 + i % 28}});
  TRDprint r;
  Keep(r, "NFCanceladas");
  ImprimeNFCanceladas(r, "Quinvo Ltda | Quinvo", Date{2026, 2, 1}, Date{2026, 2, 28}, notas);
  r.Fechar();
  ASSERT_EQ(r.PaginaAtual(), 2);
  EXPECT_EQ(r.TamanhoQteColunas, 117);
  EXPECT_EQ(r.FonteTamanhoPadrao, report::TTamanhoFonte::S12cpp);
  EXPECT_TRUE(r.OpcoesPreview.Preview);
  auto p1 = PageLines(r, 0), p2 = PageLines(r, 1);
  // Five heading lines and 45 invoices fill the 50 lines. Invoice 1046 goes to page 2, below a
  // repeated heading.
  ASSERT_EQ(p1.size(), 50u);
  EXPECT_EQ(p1[0], "Empresa: Quinvo Ltda | Quinvo");
  EXPECT_EQ(p1[1], "Relatorio de Notas Fiscais Canceladas do periodo de: 01/02/2026 ate 28/02/2026");
  EXPECT_EQ(p1[2], std::string(117, '-'));
  EXPECT_EQ(p1[3], "N° Nota Fiscal|Dt Emissao");
  EXPECT_EQ(p1[5], "1001          |02/02/2026");
  EXPECT_EQ(p1[49].substr(0, 4), "1045");
  ASSERT_EQ(p2.size(), 6u);  // the 46th invoice on line 6 of page 2
  EXPECT_EQ(p2[0], p1[0]);
  EXPECT_EQ(p2[3], p1[3]);
  EXPECT_EQ(p2[5].substr(0, 4), "1046");
}

TEST(MenuReports, VoidedRangesInTheirColumns) {
  TRDprint r;
  Keep(r, "NumerosInutilizados");
  ImprimeNumerosInutilizados(r, "Quinvo Ltda | Quinvo", {{"10", "12", "135260000012345", "05/01/2026"}});
  // The report is closed before its text is read.
  r.Fechar();
  auto p = PageLines(r, 0);
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[3], "N° Inutilizado De|N° Inutilizado Ate|Numero do Protocolo|Data Inutilizacao");
  // The values are padded to the width of their headings, as with 10 followed by 15 spaces under
  // the 17-character first heading.
  EXPECT_EQ(p[5], "10               |12                |135260000012345    |05/01/2026");
}

class MenuReportsDb : public db::testing::FbTest {
 protected:
  void SetUp() override {
    FbTest::SetUp();
    // The base SetUp can skip the test, and there is then no connection to create tables on.
    if (IsSkipped()) return;
    // NumeroInutil is created but stays empty, which is what the last report of the database test
    // needs.
    for (const schema::TableDef& d : schema::AllTables())
      if (SameText(d.name, "Vendas") || SameText(d.name, "NumeroInutil")) model_.push_back(d);
    schema::OpcoesCriacao op;
    op.tabelas = &model_;
    schema::CriaTabelas(Conn(), op);
  }
  schema::TableList model_;
};

TEST_P(MenuReportsDb, CancelledInvoicesOfTheCompanyAndPeriodOnly) {
  // Only 501 meets all the conditions: 502 is not cancelled, 503 belongs to company 2 and 504
  // falls one day after the period.
  for (const char* v : {"(1, 1, '2026-02-10', 'C', 501)", "(2, 1, '2026-02-11', 'NF', 502)",
                        "(3, 2, '2026-02-12', 'C', 503)", "(4, 1, '2026-03-01', 'C', 504)"})
    Conn().ExecuteDirect(std::string("insert into Vendas (NumeroVenda, CodEmpresa, DataEmissao, Situacao, NumeroNFe) "
                                     "values ") + v);
  t::ScriptedDialogs s;
  // Queues one answer to the period form, so it has to be called before each cancelled-invoices
  // run. The voided-numbers report asks for no period.
  auto period = [&](const char* de, const char* ate) {
    s.Modal<core::TPeriodoForm1>([de, ate](core::TPeriodoForm1& f) {
      f.MaskEdit1->SetEditText(de);
      f.MaskEdit2->SetEditText(ate);
      f.SetModalResult(ui::mrOk);
    });
  };
  TRDprint r;
  int shown = 0;
  // Replacing the output with a counter tells a report that was shown from a run that ended early.
  r.Saida = [&](const TRDprint&) { ++shown; };
  period("01/02/2026", "28/02/2026");
  RelatorioNFCanceladas(Conn(), 1, "Empresa 1", r);
  ASSERT_EQ(shown, 1);
  auto p = PageLines(r, 0);
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[5], "501           |10/02/2026");

  period("__/__/____", "28/02/2026");  // a blank date: nothing, no message
  RelatorioNFCanceladas(Conn(), 1, "Empresa 1", r);
  period("01/01/2020", "31/01/2020");
  RelatorioNFCanceladas(Conn(), 1, "Empresa 1", r);
  RelatorioNumerosInutilizados(Conn(), "Empresa 1", r);
  // The count is still 1 after the blank date, the period without invoices and the empty table.
  // Only the last two leave a message.
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(s.Texts("message"), (std::vector<std::string>{kSemNFCanceladas, kSemInutilizados}));
}

QUINVO_FB_TEST_SUITE(MenuReportsDb);

}  // namespace
}  // namespace quinvo::system_tools
