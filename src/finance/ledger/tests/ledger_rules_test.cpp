/*
 * Checks the ledger's plain rules without a database: money arithmetic and rounding, months and
 * typed dates, repeated entries, listing order and totals, history texts, the Contimatic line and
 * file names. Each test passes literal values and compares the result, and none depends on
 * another. Most amounts are compared exactly, so a result that is off in its last binary digit
 * fails.
 */
#include "finance/ledger/ledger_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quinvo::finance {
namespace {

// Amounts are turned into whole ten-thousandths, added or subtracted as integers and turned back:
// 1234.56 becomes 12345600, less 100 is 12345500, which is 1234.55.
TEST(LedgerMoney, DifferencesAreTakenInTenThousandths) {
  // The single-precision column reads 1234.56 back through seven digits.
  EXPECT_EQ(AplicaLancamento(1234.56, 0.01, 0), 1234.55);
  EXPECT_EQ(AplicaLancamento(0, 100, 0), -100.0);
  // Adding these as plain doubles gives 0.30000000000000004, so this exact comparison needs the
  // integer step.
  EXPECT_EQ(AplicaLancamento(0.1, 0, 0.2), 0.3);
  // A debit and a credit together move the balance by the credit alone.
  EXPECT_EQ(AplicaLancamento(10, 4, 6), 16.0);
  EXPECT_EQ(AplicaLancamento(10, 0, 0), 10.0);
  EXPECT_EQ(SomaMoeda(12345600, 100), 12345700);
  EXPECT_EQ(SubtraiMoeda(12345600, 100), 12345500);
  EXPECT_EQ(DezMilesimos(1234.56), 12345600);
  EXPECT_EQ(DezMilesimos(-0.01), -100);
}

// An exact tie goes to the even cent (1.025 to 1.02, 1.015 to 1.02) and anything above it goes up
// (1.0251 to 1.03). Literals such as 2.675 are stored slightly below the tie, so rounding must
// work on the decimal value and not on the raw binary one.
TEST(LedgerMoney, AbntRoundingOfTheRecomputation) {
  struct Caso {
    double valor, esperado;
  };
  const Caso casos[] = {
      {1.005, 1.00},  {1.015, 1.02},  {1.025, 1.02},  {1.0251, 1.03}, {1.0249, 1.02},
      {2.675, 2.68},  {-1.005, -1.00}, {-1.015, -1.02}, {0.125, 0.12}, {0.135, 0.14},
  };
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(ArredondaAbnt2(c.valor), c.esperado) << c.valor;
}

TEST(LedgerMoney, AmountsShowThousandPointsAndTwoDecimals) {
  EXPECT_EQ(FormataValor(1000), "1.000,00");
  EXPECT_EQ(FormataValor(-0.01), "-0,01");
  EXPECT_EQ(FormataValor(1234567.5), "1.234.567,50");
}

TEST(LedgerMonths, PreviousMonthAndMonthOfADateText) {
  EXPECT_EQ(MesAnterior({1, 2025}), (MesAno{12, 2024}));
  EXPECT_EQ(MesAnterior({7, 2025}), (MesAno{6, 2025}));
  EXPECT_EQ(MesAnoDeTexto("15/03/2025"), (MesAno{3, 2025}));
  // An unfilled mask or a month outside 1 to 12 gives an empty result, not an exception.
  EXPECT_FALSE(MesAnoDeTexto("__/__/____"));
  EXPECT_FALSE(MesAnoDeTexto("15/13/2025"));
  EXPECT_EQ(PeriodoDoMes({3, 2025}).inicio, "01/03/2025");
  EXPECT_EQ(PeriodoDoMes({2, 2024}).fim, "29/02/2024");
  EXPECT_EQ(PeriodoDoMes({12, 2025}).fim, "31/12/2025");
}

TEST(LedgerMonths, TypedDates) {
  EXPECT_TRUE(DataEmBranco("__/__/____"));
  EXPECT_TRUE(DataEmBranco(""));
  // A day the month lacks is refused; it does not roll over into March.
  EXPECT_FALSE(DataDigitada("31/02/2025"));
  EXPECT_FALSE(DataDigitada("__/__/____"));
  EXPECT_EQ(*DataDigitada("29/02/2024"), (Date{2024, 2, 29}));
}

TEST(LedgerRepeat, DueDatesOfARepeatedEntry) {
  struct Caso {
    Date inicio;
    const char* intervalo;
    std::vector<Date> esperado;
  };
  const Caso casos[] = {
      {{2025, 1, 10}, "15", {{2025, 1, 10}, {2025, 1, 25}, {2025, 2, 9}}},
      {{2025, 1, 31}, "", {{2025, 1, 31}, {2025, 2, 28}, {2025, 3, 28}}},
      {{2024, 11, 15}, "", {{2024, 11, 15}, {2024, 12, 15}, {2025, 1, 15}}},
      {{2025, 1, 1}, "abc", {{2025, 1, 1}, {2025, 1, 31}, {2025, 3, 2}}},
  };
  // Each date is computed from the one before it, not from the start, so 31/01 becomes 28/02 and
  // then 28/03: the day 31 is not recovered. An interval that is no number counts as 30 days,
  // while an empty one means a calendar month.
  for (const auto& c : casos) {
    Date d = c.inicio;
    for (const Date& e : c.esperado) {
      EXPECT_EQ(d, e) << c.intervalo;
      d = ProximoVencimento(d, c.intervalo);
    }
  }
  // Empty, unreadable or too large for an int counts as 1, but a typed 0 is kept, and the posting
  // then writes nothing.
  EXPECT_EQ(QtdeLancamentos(""), 1);
  EXPECT_EQ(QtdeLancamentos("x"), 1);
  EXPECT_EQ(QtdeLancamentos("3"), 3);
  EXPECT_EQ(QtdeLancamentos("0"), 0);
  EXPECT_EQ(QtdeLancamentos("250000"), 250000);
  EXPECT_EQ(QtdeLancamentos("99999999999"), 1);
  EXPECT_EQ(SufixoParcela(2, "3"), " - PARC 2/3");
  EXPECT_EQ(SufixoParcela(1, ""), " - PARC 1/");
}

TEST(LedgerListing, OrderComesFromTheItemPositionOnly) {
  EXPECT_EQ(ColunaOrdem(-1), "DataVencto");
  EXPECT_EQ(ColunaOrdem(0), "NumLancamento");
  EXPECT_EQ(ColunaOrdem(5), "Descricao");
  EXPECT_EQ(ColunaOrdem(6), "DataVencto");
  EXPECT_EQ(kItensOrdem[5], "Descrição");
}

TEST(LedgerListing, TotalsByPaidState) {
  Totais t;
  SomaTotais(t, "S", 10, 0);
  SomaTotais(t, "", 0, 5.5);
  SomaTotais(t, "N", 1.1, 2.2);
  // An unknown state such as "X" enters no total, while an empty one counts as not paid: 5.5 + 2.2
  // = 7.7.
  SomaTotais(t, "X", 100, 100);
  EXPECT_EQ(t.debitos_pagos, 10.0);
  EXPECT_EQ(t.debitos_nao_pagos, 1.1);
  EXPECT_EQ(t.creditos_nao_pagos, 7.7);
  EXPECT_EQ(t.creditos_pagos, 0.0);
}

// The result has three states: true ticks paid, false unticks it, and no value leaves the tick as
// it is.
TEST(LedgerHistory, LeavingTheHistoryTicksOrUnticksPaid) {
  EXPECT_EQ(HistoricoMarcaPago("PAGO À VISTA"), true);
  EXPECT_EQ(HistoricoMarcaPago("PAGO EM CARTÓRIO"), true);
  EXPECT_EQ(HistoricoMarcaPago("PROTESTADO"), false);
  EXPECT_EQ(HistoricoMarcaPago("RISCO SACADO"), std::nullopt);
  EXPECT_EQ(HistoricoMarcaPago("BOLETO"), std::nullopt);
  EXPECT_EQ(HistoricoMarcaPago("QUALQUER"), std::nullopt);
  EXPECT_EQ(HistoricoMarcaPago("PAGO ATRASADO "), std::nullopt);  // as it stands, blanks included
}

TEST(LedgerFiles, ContimaticLineHasTheReducedCodeOnlyWithAChartRow) {
  // Of the two amounts, 150 and 0, the zero is written as an empty field.
  LinhaConciliacao l{{2025, 3, 5}, 45, "001", 150, 0, "ALUGUEL", "123", "2.1.01", true};
  EXPECT_EQ(LinhaContimatic(l), "||05/03|45|001|150,00||ALUGUEL NF 123|2.1.01|");
  // A chart row without a reduced code keeps the field, empty.
  l.cod_reduzido.reset();
  EXPECT_EQ(LinhaContimatic(l), "||05/03||001|150,00||ALUGUEL NF 123|2.1.01|");
  // No chart row: one field fewer than the header.
  l.codigo_plano.clear();
  l.tem_plano = false;
  EXPECT_EQ(LinhaContimatic(l), "||05/03|001|150,00||ALUGUEL NF 123||");
}

TEST(LedgerFiles, BankNameIsOneFileNameComponent) {
  EXPECT_EQ(ComponenteArquivo("BANCO DO BRASIL"), "BANCO DO BRASIL");
  EXPECT_EQ(ComponenteArquivo("../../etc"), ".._.._etc");
  // Separators and the colon become "_" while dots stay, but a bare ".." would name the parent
  // folder, so it is replaced whole.
  EXPECT_EQ(ComponenteArquivo(".."), "_");
  EXPECT_EQ(ComponenteArquivo("A\\B:C"), "A_B_C");
}

}  // namespace
}  // namespace quinvo::finance
