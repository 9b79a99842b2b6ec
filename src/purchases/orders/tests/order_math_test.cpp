// The arithmetic of a purchase document: recalculation, free codes, the
// global discount, the header's freight and ST, numbering and file names.
#include <gtest/gtest.h>

#include "purchases/orders/order_math.h"

namespace quinvo::purchases {
namespace {

// Works the purchase arithmetic on small documents whose results can be checked by hand, with no
// database involved. A line gets its quantity, unit value and rates here, and its taxes and total
// come from Recalcula or from the global discount. Soma then adds the lines up, and FechaCabecalho
// closes the header on a total handed to it. The two line calculations leave different totals:
// after Recalcula the IPI is inside ValorTotal, after the discount it is not, so the sums are read
// differently in each test.
LinhaPedido Linha(double q, double u, double ipi, double icms = 0) {
  LinhaPedido l;
  l.Quantidade = q;
  l.ValorUnit = u;
  l.AliquotaIPI = ipi;
  l.AliquotaICMS = icms;
  return l;
}

// Both taxes are taken on 2 x 50 = 100: IPI 10 % is 10 and ICMS 18 % is 18. Only the IPI goes into
// the total, hence 110 and not 128.
TEST(OrderMath, RecalculationTakesTaxesOnQuantityTimesUnitAndAddsTheIpi) {
  LinhaPedido l = Linha(2, 50, 10, 18);
  l.ValorTotal = 999;  // what a discount dialog left
  Recalcula(l);
  EXPECT_DOUBLE_EQ(l.ValorIPI, 10);
  EXPECT_DOUBLE_EQ(l.ValorICMS, 18);
  EXPECT_DOUBLE_EQ(l.ValorTotal, 110);
  const TotaisPedido t = Soma({l});
  // The item sum already holds the IPI, so the value of the products alone is 110 - 10 = 100.
  EXPECT_DOUBLE_EQ(t.itens - t.ipi, 100);  // "R$ Produtos"

  // Negative rates are brought to zero, and the IPI of 7 left from before must be cleared with
  // them. The total is then plain 3 x 10 = 30.
  LinhaPedido negativa = Linha(3, 10, -5, -1);
  negativa.ValorIPI = 7;
  Recalcula(negativa);
  EXPECT_EQ(negativa.AliquotaIPI, 0);
  EXPECT_EQ(negativa.ValorIPI, 0);
  EXPECT_EQ(negativa.AliquotaICMS, 0);
  EXPECT_DOUBLE_EQ(negativa.ValorTotal, 30);

  EXPECT_DOUBLE_EQ(TotalDaLinha(2, 50, 10), 110);
  EXPECT_DOUBLE_EQ(TotalDaLinha(2, 50, 0), 100);
}

TEST(OrderMath, FreeCodesFollowTheHighestFreeCodeSoADeletionRepeatsNone) {
  std::vector<LinhaPedido> linhas;
  EXPECT_EQ(ProximoCodigoLivre(linhas), "1");
  for (const char* cod : {"1", "2"}) {
    LinhaPedido l;
    l.CodGrupo = kGrupoLivre;
    l.CodProduto = cod;
    linhas.push_back(l);
  }
  // A code outside kGrupoLivre does not count, however high: with this 900 in the list the next
  // free code is still 3.
  LinhaPedido produto;
  produto.CodGrupo = "FERRAGENS";
  produto.CodProduto = "900";
  linhas.push_back(produto);
  EXPECT_EQ(ProximoCodigoLivre(linhas), "3");
  linhas.erase(linhas.begin());  // "1" deleted: the row count + 1 would give "3" twice later
  EXPECT_EQ(ProximoCodigoLivre(linhas), "3");
}

// 10 % off 50 gives a unit of 45, so the total is 2 x 45 = 90 and the IPI 9. ValorTotal leaves the
// IPI out here, which is why the sum below adds it: 90 + 9 = 99.
TEST(OrderMath, GlobalDiscountLowersTheUnitAndTakesTaxesOnTheNewTotal) {
  LinhaPedido l = Linha(2, 50, 10);
  Recalcula(l);
  AplicaDescontoGlobal(l, 10);
  EXPECT_DOUBLE_EQ(l.ValorUnit, 45);
  EXPECT_DOUBLE_EQ(l.ValorTotal, 90);
  EXPECT_DOUBLE_EQ(l.ValorIPI, 9);
  const TotaisPedido t = Soma({l});
  EXPECT_DOUBLE_EQ(t.itens + t.ipi, 99);
  // R$ 11 off a total of 110 is 10 %.
  EXPECT_DOUBLE_EQ(PercentualDoDesconto(110, 11), 10);
  // A total of zero has no percentage; the result is 0 instead of a division by zero.
  EXPECT_EQ(PercentualDoDesconto(0, 11), 0);
}

// Each case closes a header whose earlier total is 99. Freight of 30 raises it to 129 only when it
// is to be added, and the standard text appears only when there is freight without details of its
// own.
TEST(OrderMath, HeaderClosingOfFreightAndSt) {
  struct Caso {
    const char* nome;
    double frete;
    const char* detalhes;
    bool somar, st;
    double total_st;
    bool percentual;
    double total;
    const char* texto;
  } casos[] = {
      {"freight without details, added", 30, "", true, false, 0, false, 129, "FRETE INCLUSO"},
      {"freight with details, not added", 30, "CIF", false, false, 0, false, 99, "CIF"},
      {"no freight", 0, "", true, false, 0, false, 99, ""},
      // The group calculation's total already holds the freight: it counts once.
      {"ST total given, freight added", 30, "", true, true, 161, false, 161, "FRETE INCLUSO"},
      // The percentage's total holds none: the freight is added to it.
      {"ST percentage total given, freight added", 30, "", true, true, 131, true, 161, "FRETE INCLUSO"},
      {"ST percentage total given, freight not added", 30, "CIF", false, true, 131, true, 131, "CIF"},
      {"ST without a total keeps the earlier total", 0, "", false, true, 0, false, 99, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    DetalhesPedido d;
    d.ValorFrete = c.frete;
    d.Frete = c.detalhes;
    d.SomarFrete = c.somar;
    d.AplicarST = c.st;
    d.BCICMSST = 1400;
    d.ValorICMSST = 132;
    d.ValorTotalComST = c.total_st;
    d.PercentualST = c.percentual;
    const FechamentoCabecalho f = FechaCabecalho(d, 99);
    EXPECT_DOUBLE_EQ(f.TotalGeral, c.total);
    EXPECT_EQ(f.Frete, c.texto);
    // The document carries an ST value of 132 in each case, but it reaches the header only when ST
    // is applied.
    EXPECT_EQ(f.ValorICMSST, c.st ? 132 : 0);
  }
}

// The candidate starts one past the counter, or at 1 without a counter, and moves past numbers
// already taken. Counter 5 with 1 to 10 in use gives 11; with only 2 and 3 in use and no counter,
// the gap at 1 is used.
TEST(OrderMath, NumberingCandidate) {
  struct Caso {
    std::optional<int> contador;
    std::set<int> existentes;
    int esperado;
  } casos[] = {
      {std::nullopt, {}, 1},
      {std::nullopt, {1, 2, 3}, 4},
      {std::nullopt, {2, 3}, 1},
      {5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11},
      {15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 16},
  };
  for (const Caso& c : casos) EXPECT_EQ(CandidatoNumero(c.contador, c.existentes), c.esperado);
}

// The supplier part loses spaces, dots and both kinds of slash and is cut to ten characters, so a
// name cannot add a folder to the path. A name with nothing left still gives a valid pattern, with
// two underscores side by side.
TEST(OrderMath, PdfNamesHoldOnePathComponent) {
  EXPECT_EQ(NomeArquivoPDF('P', "Comercial São João Ltda", 57), "PD_CMP/PedidoCompra_ComercialS_57.pdf");
  EXPECT_EQ(NomeArquivoPDF('C', "CASA DO PARAFUSO LTDA", 7), "COT_CMP/CotacaoCompra_CASADOPARA_7.pdf");
  EXPECT_EQ(NomeArquivoPDF('P', "../../etc", 3), "PD_CMP/PedidoCompra_etc_3.pdf");
  EXPECT_EQ(NomeArquivoPDF('P', "A&B COMERCIO", 3), "PD_CMP/PedidoCompra_A&BCOMERCI_3.pdf");
  EXPECT_EQ(NomeArquivoPDF('P', "A*?<>|\"", 3), "PD_CMP/PedidoCompra_A*?<>|\"_3.pdf");
  EXPECT_EQ(NomeArquivoPDF('P', "..\\..\\x", 3), "PD_CMP/PedidoCompra_x_3.pdf");
  EXPECT_EQ(NomeArquivoPDF('C', "/", 3), "COT_CMP/CotacaoCompra__3.pdf");
}

TEST(OrderMath, CaptionsAndFormats) {
  EXPECT_EQ(TextoCabecalho(true, "ACME"), "PEDIDO     -     Fornecedor: ACME     -     PEDIDO");
  EXPECT_EQ(TextoCabecalho(false, "ACME"), "COTAÇÃO     -     Fornecedor: ACME     -     COTAÇÃO");
  EXPECT_EQ(FormatoCasas(0), "0");
  EXPECT_EQ(FormatoCasas(-1), "0");
  EXPECT_EQ(FormatoCasas(3), "0.000");
  // The cut counts characters, not bytes: Ç takes two bytes in UTF-8, and a cut after two bytes
  // would split it.
  EXPECT_EQ(Corta("AÇÃO", 2), "AÇ");
}

}  // namespace
}  // namespace quinvo::purchases

namespace quinvo::purchases {
namespace {

// The two lines at 12 % merge into one group of 600 + 400 = 1000, and the one at 18 % stands
// alone.
TEST(OrderMath, StGroupsByPurchaseRateAndSkipsGroupsWithoutIva) {
  std::vector<LinhaPedido> linhas;
  for (auto [total, icms] : {std::pair{600.0, 12.0}, {400.0, 12.0}, {500.0, 18.0}}) {
    LinhaPedido l;
    l.ValorTotal = total;
    l.AliquotaICMS = icms;
    linhas.push_back(l);
  }
  std::vector<GrupoST> g = GruposST(linhas);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_DOUBLE_EQ(g[0].TotalProdutos, 1000);
  // Only the 12 % group has its IVA.
  g[0].IVA = 40;
  // The call also fills TotalICMS in the groups passed to it. With IVA 40 the base is 1000 x 1.40
  // = 1400, and the ST is 18 % of that, 252, less the 120 of ICMS: 132.
  ResultadoST r = CalculaST(g);
  EXPECT_DOUBLE_EQ(g[0].TotalICMS, 120);
  EXPECT_DOUBLE_EQ(r.base, 1400);
  EXPECT_DOUBLE_EQ(r.valor, 132);
  // Both filled: the sums of both groups (500 at 18 %, IVA 10: base 550, ST 99 - 90).
  g[1].IVA = 10;
  r = CalculaST(g);
  EXPECT_DOUBLE_EQ(r.base, 1950);
  EXPECT_DOUBLE_EQ(r.valor, 132 + 9);
  std::vector<GrupoST> vazios = GruposST(linhas);
  r = CalculaST(vazios);
  EXPECT_EQ(r.base, 0);
  EXPECT_EQ(r.valor, 0);
}

}  // namespace
}  // namespace quinvo::purchases
