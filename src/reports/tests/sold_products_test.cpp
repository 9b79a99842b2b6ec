// The sold-products listings on the page grid and the exports' cells, without
// a database: page edges, the totals rule, the month totals, file names.
#include "reports/sold_products.h"

#include <gtest/gtest.h>

#include "reports/tests/grid_lines.h"

#include <filesystem>
#include <fstream>

#include "platform/report/testing/pdf_tools.h"

namespace quinvo::reports {
namespace {

namespace fs = std::filesystem;
using testing::Linha;

// Where a text starts: {page, line}, or {-1, -1}.
std::pair<int, int> Onde(const report::TRDprint& r, const std::string& texto) {
  for (int p = 0; p < r.PaginaAtual(); ++p)
    for (int l = 1; l <= r.TamanhoQteLinhas; ++l)
      if (Linha(r, p, l).find(texto) != std::string::npos) return {p, l};
  return {-1, -1};
}

// Whether `t` ends just before column `coluna` of `s` (a right-aligned print).
::testing::AssertionResult AteColuna(const std::string& s, int coluna, const std::string& t) {
  const size_t fim = static_cast<size_t>(coluna - 1);
  if (fim >= t.size() && s.size() >= fim && s.compare(fim - t.size(), t.size(), t) == 0)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << t << "\" does not end before column " << coluna << " of \"" << s
                                       << "\"";
}

void GravaGrade(const report::TRDprint& r, const std::string& nome) {
  const fs::path p = report::testing::TestOutput("management-reports") / "grids" / (nome + ".txt");
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << r.TextoPlano();
}

ItemVendido Item(const std::string& cod, double qtde, double unit, double total = 0) {
  ItemVendido i;
  i.CodGrupo = "G1";
  i.CodProduto = cod;
  i.Descricao = "PRODUTO " + cod;
  i.Quantidade = qtde;
  i.ValorUnitItem = unit;
  i.ValorTotalItem = total ? total : qtde * unit;
  return i;
}

VendaVendida Venda(const std::string& nome, const std::string& nfe, int itens) {
  VendaVendida v;
  v.Nome = nome;
  v.NumeroNFe = nfe;
  v.DataEmissao = {2024, 3, 5};
  for (int i = 0; i < itens; ++i) v.itens.push_back(Item("P" + std::to_string(i + 1), 1, 2));
  return v;
}

CabecalhoVendidos Cab() {
  CabecalhoVendidos c;
  c.empresa = "QUINVO LTDA | QUINVO";
  c.de = c.ate = "  /  /    ";
  c.mes = 3;
  c.ano = 2024;
  return c;
}

// A first sale of 50 items leaves the next sale at line 59: with n items it
// would reach line n + 59 + 9; at 70 or more it starts a page at line 1.
TEST(ListagemGeral, ASaleThatWouldReachLine70StartsANewPage) {
  struct Caso {
    int itens;
    std::pair<int, int> onde;
  };
  for (const Caso& c : {Caso{1, {0, 59}}, Caso{2, {1, 1}}}) {
    report::TRDprint r;
    ListagemGeral(r, Cab(), {Venda("PRIMEIRO", "1", 50), Venda("SEGUNDO", "2", c.itens)}, VisaoValores::Valores);
    EXPECT_EQ(Onde(r, "CLIENTE: SEGUNDO"), c.onde) << c.itens;
    if (c.itens == 2) GravaGrade(r, "listagem-geral");
  }
}

TEST(ListagemGeral, HeadingItemsAndTotalsByTheValuesRule) {
  VendaVendida v = Venda("ACME", "123", 0);
  v.itens = {Item("ABCDEFGHIJKLMNOP", 2, 12.34567, 24.6913), Item("B", 1.5, 10, 15)};
  VendaVendida vazia = Venda("SEM ITENS", "124", 0);
  struct Caso {
    VisaoValores visao;
    std::string item, total;
  };
  for (const Caso& c : {Caso{VisaoValores::Valores, "12,3457", "3,5"}, Caso{VisaoValores::Zeros, "0,0000", "0,00"},
                        Caso{VisaoValores::Nada, "", ""}}) {
    report::TRDprint r;
    ListagemGeral(r, Cab(), {v, vazia}, c.visao);
    EXPECT_EQ(r.TamanhoQteLinhas, 70);
    EXPECT_EQ(r.TamanhoQteColunas, 84);
    EXPECT_EQ(Linha(r, 0, 1), "Empresa: QUINVO LTDA | QUINVO");
    EXPECT_EQ(Linha(r, 0, 2), "Total Prod. Vendidos - Mes: 3/2024");
    EXPECT_EQ(Linha(r, 0, 4), "CLIENTE: ACME");
    EXPECT_EQ(Linha(r, 0, 5), "Nº NFe: 123 - DT EMISSAO: 05/03/2024");
    // The code is cut at 12 characters; the unit value ends in column 82.
    const std::string item = Linha(r, 0, 8);
    EXPECT_EQ(item.substr(0, 13), "ABCDEFGHIJKL|");
    EXPECT_TRUE(AteColuna(item, 73, "|2,0000"));
    if (c.item.empty()) EXPECT_EQ(item.size(), 73u) << item;
    else EXPECT_TRUE(AteColuna(item, 83, c.item));
    // A sale without items prints nothing; one line is left empty.
    EXPECT_EQ(Onde(r, "SEM ITENS").first, -1);
    const std::string total = Linha(r, 0, 12);
    ASSERT_GE(total.size(), 73u) << total;
    EXPECT_EQ(total.substr(65, 1), "|");
    if (c.visao == VisaoValores::Valores) {
      EXPECT_TRUE(AteColuna(total, 74, "3,5|"));
      EXPECT_TRUE(AteColuna(total, 83, "39,69"));
    } else if (c.visao == VisaoValores::Zeros) {
      EXPECT_TRUE(AteColuna(total, 74, "0,00|"));
      EXPECT_TRUE(AteColuna(total, 83, "0,00"));
    } else {
      EXPECT_EQ(total.size(), 73u);
    }
  }
}

// On the drawn page a compressed quantity of 12 and a unit value of
// 1000,5000 end before their columns with the separators at 66 and 73 kept.
TEST(ListagemGeral, WideValuesKeepTheSeparatorsOnThePage) {
  VendaVendida v = Venda("ACME", "123", 0);
  v.itens = {Item("A", 12, 1000.5)};
  report::TRDprint r;
  ListagemGeral(r, Cab(), {v}, VisaoValores::Valores);
  EXPECT_EQ(testing::DesenhoEm(r, 0, 8, 66), "|");
  EXPECT_EQ(testing::DesenhoAte(r, 0, 8, 73), "12,0000");
  EXPECT_EQ(testing::DesenhoEm(r, 0, 8, 73), "|");
  EXPECT_EQ(testing::DesenhoAte(r, 0, 8, 83), "1000,5000");
}

// Items 1 to 44 take lines 7 to 50; the 45th opens page 2 at line 7 under
// the continuation heading.
TEST(ListagemIndividual, The45thItemGoesToLine7OfTheNextPage) {
  VendaVendida v = Venda("ACME", "77", 45);
  v.itens[44].Descricao = "O QUADRAGESIMO QUINTO";
  v.itens[0].ValorIPI = 1;
  v.itens[0].Desconto = 0.5;
  v.TotalGeral = 1234.5;
  report::TRDprint r;
  CabecalhoVendidos c = Cab();
  ListagemIndividual(r, c, v, VisaoValores::Valores, {});
  EXPECT_EQ(r.TamanhoQteLinhas, 50);
  EXPECT_EQ(r.TamanhoQteColunas, 117);
  EXPECT_EQ(Linha(r, 0, 2), "Venda Fatura - Emissao:   /  /     a   /  /     | Nº NF: 77");
  EXPECT_EQ(Onde(r, "O QUADRAGESIMO QUINTO"), std::make_pair(1, 7));
  EXPECT_EQ(Linha(r, 1, 2), "Venda Fatura - Mes: 3/2024");
  EXPECT_EQ(Linha(r, 1, 3), "Cliente: ACME");
  // Unit "###,##0.0000" for a non-administrator; total + IPI - discount.
  const std::string primeiro = Linha(r, 0, 7);
  EXPECT_TRUE(AteColuna(primeiro, 72, "2,0000"));
  EXPECT_TRUE(AteColuna(primeiro, 116, "2,50"));
  // IPI, ICMS and discount each end one column before their bar.
  EXPECT_TRUE(AteColuna(primeiro, 84, "1,00 |")) << primeiro;
  EXPECT_TRUE(AteColuna(primeiro, 95, "0,00 |")) << primeiro;
  EXPECT_TRUE(AteColuna(primeiro, 106, "0,50 |")) << primeiro;
  EXPECT_NE(Linha(r, 1, 9).find("1.234,50"), std::string::npos) << Linha(r, 1, 9);
  GravaGrade(r, "listagem-individual");

  c.administrador = true;
  c.periodo = true;
  c.de = "01/03/2024";
  c.ate = "31/03/2024";
  ListagemIndividual(r, c, v, VisaoValores::Zeros, {});
  EXPECT_EQ(Linha(r, 1, 2), "Venda Fatura - Periodo de: 01/03/2024 a 31/03/2024");
  EXPECT_TRUE(AteColuna(Linha(r, 0, 7), 116, "0,00"));
  EXPECT_TRUE(AteColuna(Linha(r, 0, 7), 72, " 0,0000"));
}

TEST(TotalProdutos, TwoPricesGiveTwoRowsAndAnInvoiceNumberIsListedOnce) {
  auto item = [](int dia, const char* nfe, const char* cod, double unit, double qtde) {
    ItemPeriodo p;
    p.DataEmissao = {2024, dia > 31 ? 2 : 1, dia > 31 ? dia - 31 : dia};
    p.NumeroNFe = nfe;
    p.item = Item(cod, qtde, unit);
    return p;
  };
  const std::vector<TotalProduto> t = AgregaTotalProdutos({
      item(2, "10", "P1", 5, 1), item(2, "10", "P1", 5, 2), item(3, "11", "P1", 6, 1), item(4, "12", "P1", 5, 3),
      item(5, "10", "P1", 5, 1), item(33, "20", "P1", 5, 1),
  });
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].NumeroNFe, "10|12");
  EXPECT_DOUBLE_EQ(t[0].quantidade, 7);
  EXPECT_DOUBLE_EQ(t[0].valortotalitem, 35);
  EXPECT_EQ(t[1].NumeroNFe, "11");
  EXPECT_DOUBLE_EQ(t[1].valorunititem, 6);
  EXPECT_EQ(t[2].Mes, 2);
}

// Month 1 starts at line 8. Rows without an NF-e list take one line each.
TEST(ListagemProdVendidos, RowsAndTotalsPastLine50StartANewPage) {
  auto totais = [](int n) {
    std::vector<TotalProduto> out;
    for (int i = 0; i < n; ++i)
      out.push_back({1, "", "G1", "P" + std::string(i < 10 ? "0" : "") + std::to_string(i),
                     "ROW " + std::to_string(i), 1, 2, 2, 0, 0, 0});
    return out;
  };
  struct Caso {
    int linhas;
    std::pair<int, int> ultima, total;
  };
  // 40 rows: total on 49; 41 rows: the total would fall on 50, so a new
  // page; 43 rows: the 43rd would start on 50, so page 2 at line 3.
  for (const Caso& c : {Caso{40, {0, 47}, {0, 49}}, Caso{41, {0, 48}, {1, 3}}, Caso{43, {1, 3}, {1, 5}}}) {
    report::TRDprint r;
    ListagemProdVendidos(r, Cab(), totais(c.linhas), VisaoValores::Valores);
    EXPECT_EQ(Onde(r, "Ref. Mes: 1"), std::make_pair(0, 7));
    EXPECT_EQ(Onde(r, "ROW " + std::to_string(c.linhas - 1) + " "), c.ultima) << c.linhas;
    EXPECT_EQ(Onde(r, "Qtde Total:"), c.total) << c.linhas;
    if (c.linhas == 43) GravaGrade(r, "listagem-prod-vendidos");
  }
  // The NF-e list takes the next line and one empty line.
  std::vector<TotalProduto> t = totais(2);
  t[0].NumeroNFe = "10|12";
  report::TRDprint r;
  ListagemProdVendidos(r, Cab(), t, VisaoValores::Zeros);
  EXPECT_EQ(Onde(r, "NFe: 10|12"), std::make_pair(0, 9));
  EXPECT_EQ(Onde(r, "ROW 1 "), std::make_pair(0, 11));
  EXPECT_TRUE(AteColuna(Linha(r, 0, 8), 116, "0,00"));
}

// A month heading after a total whose rule ended on the last line goes to
// the next page instead of below it.
TEST(ListagemProdVendidos, AMonthHeadingPastTheLastLineStartsAPage) {
  std::vector<TotalProduto> t;
  for (int i = 0; i < 40; ++i) t.push_back({1, "", "G", "P" + std::to_string(100 + i), "X", 1, 1, 1, 0, 0, 0});
  t.push_back({2, "", "G", "Q", "FEVEREIRO", 1, 1, 1, 0, 0, 0});
  report::TRDprint r;
  ListagemProdVendidos(r, Cab(), t, VisaoValores::Valores);
  EXPECT_EQ(Onde(r, "Ref. Mes: 2"), std::make_pair(1, 3));
  EXPECT_EQ(Onde(r, "FEVEREIRO"), std::make_pair(1, 4));
}

TEST(SoldProductFiles, NamesByOptionAndPeriod) {
  CabecalhoVendidos semPeriodo = Cab();
  CabecalhoVendidos periodo = Cab();
  periodo.periodo = true;
  periodo.de = "01/03/2024";
  periodo.ate = "31/03/2024";
  const std::string nome = "A.C.M.E / Filial_1 - SP";
  EXPECT_EQ(ArquivoListagemGeral(semPeriodo, false, nome), "C:\\Quinvo\\TXT\\TotalProdVendidos.TXT");
  EXPECT_EQ(ArquivoListagemGeral(periodo, false, nome), "C:\\Quinvo\\TXT\\TotalProdVendidos_01032024_31032024.TXT");
  EXPECT_EQ(ArquivoListagemGeral(semPeriodo, true, nome), "C:\\Quinvo\\TXT\\TotalProdVendidos_ACMEFilial1SP_.TXT");
  EXPECT_EQ(ArquivoListagemGeral(periodo, true, nome),
            "C:\\Quinvo\\TXT\\TotalProdVendidos_ACMEFilial1SP_01032024_31032024.TXT");
  // Without a period the empty boxes' blanks stand, their slashes removed.
  const std::string mascaras =
      "C:\\Quinvo\\TXT\\RelatProdVendidos_" + std::string(8, ' ') + "_" + std::string(8, ' ') + ".TXT";
  EXPECT_EQ(ArquivoListagemIndividual(semPeriodo, false, nome), mascaras);
  EXPECT_EQ(ArquivoListagemIndividual(semPeriodo, true, nome), mascaras);
  EXPECT_EQ(ArquivoListagemIndividual(periodo, true, nome),
            "C:\\Quinvo\\TXT\\RelatProdVendidos_ACMEFilial1SP_01032024_31032024.TXT");
  // A client name never adds a folder or leaves the TXT folder; the other
  // characters of a name stay.
  EXPECT_EQ(PalavraCliente("..\\..\\X:Y"), "X:Y");
  EXPECT_EQ(PalavraCliente("A*B?"), "A*B?");
}

std::string Celula(const std::vector<CelulaPlanilha>& cs, int l, int c) {
  for (const CelulaPlanilha& x : cs)
    if (x.linha == l && x.coluna == c) return x.texto;
  return "<vazia>";
}

TEST(SoldProductsExport, ThreeItemsAndFiveInstalmentsThenAnEmptyRow) {
  VendaVendida a = Venda("ACME", "5", 3);
  a.NumeroVenda = 40;
  a.TotalGeral = 1234.567;
  for (int i = 1; i <= 5; ++i) a.parcelas.push_back({std::to_string(i), "10/04/2024", "12,5"});
  a.itens[0].CFOP = "5.102";
  VendaVendida vazia = Venda("VAZIA", "6", 0);
  vazia.NumeroVenda = 41;
  VendaVendida b = Venda("BETA", "7", 1);
  b.NumeroVenda = 42;
  const auto cs = ExportacaoCompleta({a, vazia, b});
  EXPECT_EQ(Celula(cs, 1, 1), "NumeroVenda");
  EXPECT_EQ(Celula(cs, 1, 23), "ValorTotalItem");
  EXPECT_EQ(Celula(cs, 2, 8), "1234,57");
  EXPECT_EQ(Celula(cs, 2, 7), "05/03/2024");
  EXPECT_EQ(Celula(cs, 2, 16), "5102");
  EXPECT_EQ(Celula(cs, 4, 10), "P3");
  EXPECT_EQ(Celula(cs, 5, 10), "<vazia>");
  EXPECT_EQ(Celula(cs, 6, 5), "5 - 10/04/2024 - 12,5");
  EXPECT_EQ(Celula(cs, 7, 1), "<vazia>");
  // The sale with neither items nor instalments takes one row, no gap.
  EXPECT_EQ(Celula(cs, 8, 1), "41");
  EXPECT_EQ(Celula(cs, 9, 1), "42");
  EXPECT_EQ(ArquivoExportacao({a, b}, false), "C:\\Quinvo\\XLS\\ListaProdVendidos_05032024_05032024.xlsx");
  EXPECT_EQ(ArquivoExportacao({a, b}, true), "C:\\Quinvo\\XLS\\ListaProdVendidos_Agrupado_05032024_05032024.xlsx");
}

TEST(SoldProductsExport, GroupedRowsSumByProductAndDescription) {
  VendaVendida a = Venda("A", "1", 0), b = Venda("B", "2", 0);
  a.itens = {Item("P1", 2, 5, 10), Item("P2", 1, 3, 3)};
  b.itens = {Item("P1", 3, 6, 18), Item("P2", -1, 3, 3)};
  a.itens[0].Desconto = 1;
  b.itens[0].Desconto = 0.5;
  b.itens[0].AliquotaIPI = 5;
  ItemVendido outra = Item("P1", 1, 1, 1);
  outra.Descricao = "A OUTRA DESCRICAO";
  b.itens.push_back(outra);
  const auto cs = ExportacaoAgrupada({a, b});
  EXPECT_EQ(Celula(cs, 1, 13), "ValorUnitItem");
  EXPECT_EQ(Celula(cs, 2, 3), "A OUTRA DESCRICAO");
  EXPECT_EQ(Celula(cs, 3, 2), "P1");
  EXPECT_EQ(Celula(cs, 3, 12), "5,00");
  EXPECT_EQ(Celula(cs, 3, 13), "5,60");
  EXPECT_EQ(Celula(cs, 3, 14), "1,50");
  EXPECT_EQ(Celula(cs, 3, 15), "28,00");
  EXPECT_EQ(Celula(cs, 3, 9), "5,00");
  // Quantity summed to 0: unit 0.
  EXPECT_EQ(Celula(cs, 4, 12), "0,00");
  EXPECT_EQ(Celula(cs, 4, 13), "0,00");
  EXPECT_EQ(Celula(cs, 5, 1), "<vazia>");
}

}  // namespace
}  // namespace quinvo::reports
