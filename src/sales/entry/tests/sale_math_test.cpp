/*
 * Checks the sale arithmetic with hand-worked figures and no database or form: withheld ICMS,
 * installment splitting, installment letters and the ST estimate. The ST tests fill a row and its
 * parameters, then change a few fields between calls, so each expectation depends on the
 * assignments above it and reordering the blocks changes the results.
 */
#include "sales/entry/sale_math.h"

#include <gtest/gtest.h>

namespace quinvo::sales::entry {
namespace {

TEST(IcmsRetido, InsideAndOutsideTheState) {
  const IcmsRetido dentro = CalculaIcmsRetido(100, 18, 10, 40, true);
  // IPI is 10 % of 100, the base (100 + 10) x 1.40 = 154, and inside the state 154 x 18 % = 27.72
  // less the sale's own 18 leaves 9.72.
  EXPECT_NEAR(dentro.ipi, 10, 1e-9);
  EXPECT_NEAR(dentro.base, 154, 1e-9);
  EXPECT_NEAR(dentro.retido, 9.72, 1e-9);
  EXPECT_NEAR(CalculaIcmsRetido(100, 18, 10, 40, false).retido, 47.52, 1e-9);
}

TEST(Parcelas, RoundingRestGoesToTheLastInstallment) {
  struct Caso {
    double valor, entrada;
    int n;
    double desconto;
    std::vector<double> esperado;
  };
  // The last installment absorbs the rounding either way: 200 in 3 rounds up to 66.67, so it drops
  // to 66.66.
  const Caso casos[] = {
      {100, 0, 3, 0, {33.33, 33.33, 33.34}},  {100, 20, 2, 0, {40, 40}}, {200, 0, 3, 0, {66.67, 66.67, 66.66}},
      {110, 0, 3, 10, {33.33, 33.33, 33.34}}, {50, 0, 1, 0, {50}},       {50, 0, 0, 0, {}},
  };
  for (const auto& c : casos) {
    const Parcelas p = CalculaParcelas(c.valor, c.entrada, c.n, c.desconto);
    ASSERT_EQ(p.valores.size(), c.esperado.size()) << c.valor << "/" << c.n;
    double soma = 0;
    for (std::size_t i = 0; i < c.esperado.size(); ++i) {
      EXPECT_NEAR(p.valores[i], c.esperado[i], 1e-9) << c.valor << "/" << c.n << " #" << i;
      soma += p.valores[i];
    }
    // Zero installments give an empty list, whose sum of 0 could not match the 50 due.
    if (c.n > 0) EXPECT_NEAR(soma, c.valor - c.entrada - c.desconto, 1e-9);
  }
}

TEST(Parcelas, LettersSkipW) {
  EXPECT_EQ(LetraParcela(1), "A");
  EXPECT_EQ(LetraParcela(22), "V");
  EXPECT_EQ(LetraParcela(23), "X");
  EXPECT_EQ(LetraParcela(25), "Z");
  EXPECT_EQ(LetraParcela(26), "26");
}

TEST(EstimativaST, SituationLists) {
  for (const char* c : {"010", "070", "770", "201", "0201", "7203", "500", "0500", "900", "7900"})
    EXPECT_TRUE(SituacaoLinhaST(c)) << c;
  // The two lists differ: "090" counts for an item but not a row, "500" the reverse.
  for (const char* c : {"090", "000", "8201", "60", "0060", "102"}) EXPECT_FALSE(SituacaoLinhaST(c)) << c;
  for (const char* c : {"090", "790", "010", "0900", "202"}) EXPECT_TRUE(SituacaoItemST(c)) << c;
  for (const char* c : {"500", "0500"}) EXPECT_FALSE(SituacaoItemST(c)) << c;
}

TEST(EstimativaST, RowWithoutReductionAndRateDifferenceModes) {
  LinhaST l;
  l.total_produtos = 1000;
  l.aliquota_venda = 12;
  l.aliquota_origem = 18;
  l.iva = 40;
  ResultadoLinhaST r = CalculaLinhaST(l, {});
  EXPECT_NEAR(r.total_icms, 120, 1e-9);
  EXPECT_NEAR(r.base, 1400, 1e-9);
  EXPECT_NEAR(r.valor, 132, 1e-9);

  // A negative ST value leaves the row at 0.
  l.iva = 0;
  // 1000 x 10 % = 100 is less than the sale's ICMS of 120.
  l.aliquota_origem = 10;
  r = CalculaLinhaST(l, {});
  EXPECT_EQ(r.base, 0);
  EXPECT_EQ(r.valor, 0);

  ParametrosST dif;
  dif.diferencial = true;
  l.aliquota_origem = 18;
  // With the IVA at 0 the rate difference applies directly: 1000 x (18 - 12) % = 60.
  r = CalculaLinhaST(l, dif);
  EXPECT_NEAR(r.base, 1000, 1e-9);
  EXPECT_NEAR(r.valor, 60, 1e-9);
  l.aliquota_origem = 12;
  EXPECT_NEAR(CalculaLinhaST(l, dif).valor, 0, 1e-12);

  l.aliquota_origem = 18;
  // Negative IVAs select modes here; -1 takes the 120 off and grosses up by 1 - 0.18.
  l.iva = -1;
  r = CalculaLinhaST(l, dif);
  EXPECT_NEAR(r.base, 880 / 0.82, 1e-9);
  EXPECT_NEAR(r.valor, 880 / 0.82 * 0.18 - 120, 1e-9);

  // Mode -2 needs a credit rate: 4 % of 1000 replaces the 120 with 40.
  l.iva = -2;
  r = CalculaLinhaST(l, dif);
  EXPECT_TRUE(r.falta_credito_sn);
  dif.credito_sn = 4;
  r = CalculaLinhaST(l, dif);
  EXPECT_FALSE(r.falta_credito_sn);
  EXPECT_NEAR(r.valor, 960 / 0.82 * 0.18 - 40, 1e-9);

  l.iva = -3;
  dif.iva_modo3 = 50;
  r = CalculaLinhaST(l, dif);
  EXPECT_NEAR(r.base, 1500, 1e-9);
  EXPECT_NEAR(r.valor, 270 - 120, 1e-9);
}

TEST(EstimativaST, RowWithReductionAndItems) {
  LinhaST l;
  l.total_produtos = 1000;
  l.ipi = 100;
  l.reducao = 50;
  l.aliquota_origem = 18;
  l.iva = 40;
  ParametrosST p;
  p.icms_total_venda = 30;
  const ResultadoLinhaST r = CalculaLinhaST(l, p);
  EXPECT_FALSE(r.total_icms_calculado);
  // (1000 + 100) x 50 % x 1.40 = 770; the ICMS deducted is the 30 passed in.
  EXPECT_NEAR(r.base, 770, 1e-9);
  EXPECT_NEAR(r.valor, 770 * 0.18 - 30, 1e-9);

  ItemST item{500, 50, 60, 0, 0};
  ResultadoItemST ri = CalculaItemST(item, l);
  EXPECT_NEAR(ri.base, 275 * 1.4, 1e-9);
  EXPECT_NEAR(ri.valor, 385 * 0.18 - 60, 1e-9);
  item.aliquota_red = 10;
  item.icms_red = 20;
  EXPECT_NEAR(CalculaItemST(item, l).valor, 385 * 0.18 - 20, 1e-9);

  l.reducao = 0;
  l.aliquota_venda = 12;
  l.frete = 10;
  item = {500, 50, 60, 0, 0};
  ri = CalculaItemST(item, l);
  // Freight and IPI enter the ST base (500 + 50 + 10), but the deducted ICMS leaves IPI out: 510 x
  // 12 %, not the item's 60.
  EXPECT_NEAR(ri.base, 560 * 1.4, 1e-9);
  EXPECT_NEAR(ri.valor, 784 * 0.18 - 510 * 0.12, 1e-9);
  EXPECT_EQ(ri.aliquota, 18);
}

}  // namespace
}  // namespace quinvo::sales::entry
