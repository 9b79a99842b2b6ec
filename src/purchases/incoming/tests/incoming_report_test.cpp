/*
 * Builds report data in memory, prints it and checks the plain text, the page count and the
 * preview options, with no database. Relatorio fills the headings and rows through Nota,
 * ImprimirRelatorioNFEntradas prints them, and Fecha closes the report and returns its text.
 */
#include "purchases/incoming/incoming_report.h"
#include "platform/base/testing/test_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quinvo::purchases {
namespace {

namespace fs = std::filesystem;

LinhaRelatorioEntrada Nota(int fornecedor, int numero, double icms, std::optional<double> vencto = 10) {
  LinhaRelatorioEntrada n;
  n.CodFornecedor = fornecedor;
  n.NumeroNF = numero;
  n.Fornecedor = "FORNECEDOR " + std::to_string(fornecedor);
  n.DataEntrada = Date{2025, 3, 2};
  n.ValorICMS = icms;
  n.ValorIPI = 1;
  n.ValorNF = 100;
  n.ValorVencto = vencto;
  return n;
}

// The invoice numbers run from 100 upwards, so these rows do not repeat one another; a test adds
// its own repeat of number 100.
RelatorioEntradas Relatorio(int linhas) {
  RelatorioEntradas r;
  r.empresa = "Empresa padrão QUINVO LTDA";
  r.de = {2025, 3, 1};
  r.ate = {2025, 3, 31};
  for (int i = 0; i < linhas; ++i) r.notas.push_back(Nota(5, 100 + i, 2));
  r.icms_emitidas = 500;
  r.regime_tributario = "3";
  return r;
}

std::string Fecha(report::TRDprint& rd, const std::string& nome = {}) {
  if (!nome.empty()) {
    rd.gerarTXT((quinvo::test_output::Folder("incoming") / nome).string());
  }
  // The handler that does nothing is set before Fechar, and the text is read after it.
  rd.Saida = [](const report::TRDprint&) {};
  rd.Fechar();
  return rd.TextoPlano();
}

TEST(IncomingReport, CompletePagesOf45RowsAndTheAssessment) {
  // Of the 48 rows 47 remain: 45 on the first page and 2 on the second. The repeat carries 99 of
  // ICMS, so counting it would make the credit 194.
  auto r = Relatorio(46);
  r.notas.push_back(Nota(5, 100, 99));          // the same invoice again: printed once
  r.notas.push_back(Nota(6, 100, 3, std::nullopt));  // another issuer, no amount due
  report::TRDprint rd;
  ImprimirRelatorioNFEntradas(rd, r);
  const std::string txt = Fecha(rd, "RelatNFEntradas.txt");
  EXPECT_EQ(rd.PaginaAtual(), 2);
  EXPECT_TRUE(rd.OpcoesPreview.Preview && !rd.OpcoesPreview.PaginaZebrada && !rd.OpcoesPreview.Remalina);
  EXPECT_NE(txt.find("Empresa: QUINVO LTDA"), std::string::npos) << txt;
  EXPECT_EQ(txt.find("padr"), std::string::npos);
  EXPECT_EQ(LinhasRelatorio(r).size(), 47u);
  // 46 payables of 10 and none for the last.
  EXPECT_NE(txt.find("460,00"), std::string::npos);
  // Credit 46 x 2 + 3 = 95; assessed 500 - 95.
  EXPECT_NE(txt.find("95,00"), std::string::npos);
  EXPECT_NE(txt.find("405,00"), std::string::npos);
  EXPECT_NE(txt.find("ICMS Apurado:"), std::string::npos);
}

TEST(IncomingReport, SimplesShowsOnlyTheDebitLines) {
  auto r = Relatorio(1);
  r.regime_tributario = "1";
  report::TRDprint rd;
  ImprimirRelatorioNFEntradas(rd, r);
  const std::string txt = Fecha(rd);
  EXPECT_NE(txt.find("ICMS:"), std::string::npos);
  EXPECT_EQ(txt.find("ICMS Apurado:"), std::string::npos);
}

TEST(IncomingReport, SupplierPagesOf44RowsAndItsTotals) {
  // One repeat among 46 rows leaves 45, one more than the first page holds. The totals are 45 x
  // 100 = 4.500,00 and 45 x 2 = 90,00; with the repeat they would be 4.600,00 and 92,00.
  auto r = Relatorio(45);
  r.fornecedor = "ACME";
  r.notas.push_back(Nota(5, 100, 2));  // another entry date, same number: once
  report::TRDprint rd;
  ImprimirRelatorioNFEntradas(rd, r);
  const std::string txt = Fecha(rd);
  EXPECT_EQ(rd.PaginaAtual(), 2);
  EXPECT_NE(txt.find("Fornecedor: ACME"), std::string::npos);
  EXPECT_NE(txt.find("4.500,00"), std::string::npos) << txt;
  EXPECT_NE(txt.find("90,00"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::purchases
