/*
 * Checks the register's printed reports by rendering them to plain text and comparing single rows,
 * and checks the listing through its page object and a PDF written to disk. The PIS/COFINS test
 * first sums items through a local SQLite work database and then prints those sums, so it covers
 * both the grouping and the layout. Printed lines count from 1 while the split rows count from 0,
 * so line n of a page is row n - 1 in the expectations.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/sqlite/md_sqlite.h"
#include "invoicing/register/data/export_rows.h"
#include "invoicing/register/listing_report.h"
#include "invoicing/register/text_reports.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/base/text.h"
#include "platform/report/sinks.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::registro {
namespace {

namespace fs = std::filesystem;

// The text and PDF outputs of these tests go here; the work database uses a temporary folder
// instead.
fs::path Saida() { return quinvo::test_output::Folder("register"); }

// Cuts the rendered text at each form feed and returns the rows of one page, counted from 0. The
// vector starts with one empty page, so text without a form feed is page 0. A page that was not
// printed makes `at` throw, which fails the test.
std::vector<std::string> LinhasDaPagina(const std::string& texto, std::size_t pagina) {
  std::vector<std::string> paginas(1);
  for (char c : texto) {
    if (c == '\f')
      paginas.emplace_back();
    else
      paginas.back() += c;
  }
  std::vector<std::string> linhas;
  std::istringstream in(paginas.at(pagina));
  for (std::string l; std::getline(in, l);) linhas.push_back(l);
  return linhas;
}

TEST(RegisterReports, TheHistoryBlockGoesOnOverThePageAndNamesTheInvoiceOnInvoiceLines) {
  report::TRDprint rd;
  rd.Acentuacao = report::TAcentuacao::Transliterate;  // the plain pages keep the accents
  PreparaRelatorioTexto(rd, 84);
  int linha = 0;
  CabecalhoHistorico(rd, "ACME LTDA | ACME", linha);
  EXPECT_EQ(linha, 4);
  ImprimirHistoricoVenda(rd, linha, "CLIENTE A", 7, "120",
                         {{{2024, 3, 1}, "OS"}, {{2024, 3, 2}, "PD"}, {{2024, 3, 3}, "NF"}});
  // Steps past the separator; without it the next heading would be printed on the separator's own
  // line.
  ++linha;
  ImprimirHistoricoVenda(rd, linha, "SEM HISTORICO", 8, "121", {});
  ++linha;
  // A heading on line 70: the first history line opens page 2.
  linha = 70;
  ImprimirHistoricoVenda(rd, linha, "CLIENTE C", 9, "122", {{{2024, 3, 4}, "C"}});
  // A last history line on line 70: the separator opens page 3; a heading
  // on line 70 of a sale without history gets no separator.
  linha = 68;
  ImprimirHistoricoVenda(rd, linha, "CLIENTE D", 10, "123", {{{2024, 3, 5}, "OS"}, {{2024, 3, 6}, "NF"}});
  EXPECT_EQ(linha, 1);
  ++linha;
  linha = 70;
  ImprimirHistoricoVenda(rd, linha, "SEM HISTORICO 2", 11, "124", {});
  // With no history line nothing wraps the counter, so it is left one past the page; the next
  // block would open the page itself.
  EXPECT_EQ(linha, 71);
  const std::string texto = rd.TextoPlano();
  const auto p1 = LinhasDaPagina(texto, 0);
  EXPECT_EQ(p1[0], "Empresa: ACME LTDA | ACME");
  EXPECT_EQ(p1[3], "Cliente: CLIENTE A - N° Venda: 7");
  EXPECT_EQ(p1[4], "Data: 01/03/2024 - Situação: OS");
  EXPECT_EQ(p1[6], "Data: 03/03/2024 - Situação: NF - N° NF: 120");
  EXPECT_EQ(p1[7], std::string(83, '-'));
  EXPECT_EQ(p1[8], "Cliente: SEM HISTORICO - N° Venda: 8");
  EXPECT_EQ(p1[9], std::string(83, '-'));
  EXPECT_EQ(p1[69], "Cliente: CLIENTE C - N° Venda: 9");
  const auto p2 = LinhasDaPagina(texto, 1);
  EXPECT_EQ(p2[0], "Data: 04/03/2024 - Situação: C - N° NF: 122");
  EXPECT_EQ(p2[1], std::string(83, '-'));
  EXPECT_EQ(p2[67], "Cliente: CLIENTE D - N° Venda: 10");
  EXPECT_EQ(p2[69], "Data: 06/03/2024 - Situação: NF - N° NF: 123");
  const auto p3 = LinhasDaPagina(texto, 2);
  EXPECT_EQ(p3[0], std::string(83, '-'));
  EXPECT_EQ(p3[69], "Cliente: SEM HISTORICO 2 - N° Venda: 11");
  for (std::size_t i = 1; i < 69 && i < p3.size(); ++i) EXPECT_EQ(text::Trim(p3[i]), "") << i;
  rd.gerarTXT((Saida() / "Historico.txt").string());
}

TEST(RegisterReports, PISCOFINSPerOutgoingCFOPAndProductsOfAGroup) {
  // After the three codes come PIS, COFINS, the two ST amounts, the unit value and the item total;
  // `{}` is an amount that is absent, not zero.
  const std::vector<ItemCFOP> itens = {{"5102", "G", "P1", 1, 2, {}, {}, 10, 100},
                                       {"5102", "G", "P1", 1, 2, {}, {}, 10, 50},
                                       {"1102", "G", "P2", 9, 9, {}, {}, 1, 1},  // an entry CFOP: not counted
                                       {"6102", "G", "P3", 0, 0, {}, {}, 0, 0}};
  // The sums live in the local work tables.
  db::testing::TempFolder pasta("quinvo-register-sums");
  // Declared after `pasta`, so the database object is destroyed before the folder object. `c`
  // refers to a connection held by `local` and must not outlive it.
  TMD_SQLite local(nullptr, (pasta.Path() / "trabalho.db3").string());
  db::Connection& c = *local.FDConnection1;
  // The seeding pumps the window messages once per operation nature, the
  // repeated CFOP included.
  int mensagens = 0;
  // 5102 is listed twice but must give one row with its items counted once: PIS 1 + 1 = 2 and
  // total 100 + 50 = 150.
  const auto t = SomaPorCFOP(c, {"5102", "6102", "5102", "5405"}, itens, [&] { ++mensagens; });
  EXPECT_EQ(mensagens, 4);
  ASSERT_EQ(t.size(), 2u);  // 5405 received nothing; 6102 summed to 0 stays
  EXPECT_EQ(t[0].CFOP, "5102");
  EXPECT_DOUBLE_EQ(*t[0].ValorPIS, 2);
  EXPECT_DOUBLE_EQ(*t[0].ValorTotal, 150);
  EXPECT_EQ(t[1].CFOP, "6102");
  report::TRDprint rd;
  rd.Acentuacao = report::TAcentuacao::Transliterate;  // the plain pages keep the accents
  PreparaRelatorioTexto(rd, 84);
  ImprimirTotalPISCOFINS(rd, "ACME", "01/03/2024 à 31/03/2024", t);
  const auto l = LinhasDaPagina(rd.TextoPlano(), 0);
  EXPECT_EQ(l[1], "Relatório de Total PIS/COFINS por CFOP - Período de: 01/03/2024 à 31/03/2024");
  EXPECT_EQ(l[3], "CFOP: 5102");
  EXPECT_EQ(l[8], "Total GERAL: R$ 150,000");

  const auto produtos = SomaPorProduto(c, {itens[0], itens[1]});
  ASSERT_EQ(produtos.size(), 1u);
  EXPECT_DOUBLE_EQ(produtos[0].ValorTotal, 150);
  // Each report starts its table anew.
  EXPECT_EQ(SomaPorProduto(c, {itens[0]}).at(0).ValorTotal, 100);
  // Rows left from the earlier calls would give 250 for the product above and 200 here, instead of
  // 100 and 50.
  EXPECT_EQ(SomaPorCFOP(c, {"5102"}, {itens[1]}).at(0).ValorTotal, 50);
  report::TRDprint g;
  PreparaRelatorioTexto(g, 83);
  ImprimirTotalGrupos(g, "ACME", "01/03/2024 à 31/03/2024", "G", "5102", produtos);
  const auto lg = LinhasDaPagina(g.TextoPlano(), 0);
  EXPECT_EQ(lg[6], "Cod. Produto: P1");
  // This report prints two decimals, where the PIS/COFINS one prints three.
  EXPECT_EQ(lg[7], "Valor Total 150,00");
}

TEST(RegisterReports, TheListingIsALandscapePageWithThreeDecimalTotals) {
  TRelatListagemNFSaidaForm1 r;
  r.QRLabel1 = "Relatório NF Saída     -     Período de: 01/03/2024 à 31/03/2024";
  r.QRLabel16 = TresCasas(1234.56L);
  r.QRLabel13 = "Total Recebido 10,00";
  LinhaNFSaida a;
  a.NumeroVenda = 1;
  a.DataEmissao = {2024, 3, 5};
  a.NumeroNF = 120;
  a.Nome = "CLIENTE";
  a.TipoNF = "CANCELADA";
  a.ValorTotal = 1234.56;
  // Two rows must still fit on the single page expected below.
  r.Linhas = {a, a};
  EXPECT_EQ(r.QRLabel16, "1.234,560");
  const report::Document d = r.Prepara();
  ASSERT_EQ(d.pages.size(), 1u);
  EXPECT_GT(d.pages[0].width, d.pages[0].height);
  // The red 0xFF0000 needs both the CANCELADA type and a false second argument; the other two
  // cases give 0.
  EXPECT_EQ(CorListagem("CANCELADA", false), 0xFF0000u);
  EXPECT_EQ(CorListagem("CANCELADA", true), 0u);
  EXPECT_EQ(CorListagem("VENDAS", false), 0u);
  report::WritePdfFile(d, (Saida() / "Listagem.pdf").string());
  // Only proves that a non-empty file was written; its content is not compared.
  EXPECT_TRUE(fs::file_size(Saida() / "Listagem.pdf") > 0);
}

}  // namespace
}  // namespace quinvo::invoicing::registro
