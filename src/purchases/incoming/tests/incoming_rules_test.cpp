/*
 * Checks the calculations behind the incoming invoices on plain values, without a database:
 * installments, billing, the amount key filter, sort clauses, consolidation and captions. The
 * installment functions take the boxes as typed and answer with rows plus two separate texts: erro
 * for a refusal and falha for a value that did not convert. Rows made before a failed conversion
 * stay in the result, so a caller has to look at both texts.
 */
#include "purchases/incoming/incoming_rules.h"

#include <gtest/gtest.h>

namespace quinvo::purchases {
namespace {

// Flattens each row to one text, so that a whole grid is compared at once and a mismatch prints
// readably.
std::vector<std::string> Linhas(const ResultadoParcelas& r) {
  std::vector<std::string> out;
  for (const auto& l : r.linhas) out.push_back(l.parcela + " " + l.numero + " " + l.vencimento + " " + l.valor);
  return out;
}

TEST(IncomingInstallments, LettersSkipW) {
  // The letters A to V serve 1 to 22 and X serves 23. There is no letter for 24, which is why
  // CalculaParcelas refuses more than 23 installments.
  EXPECT_EQ(NumeroParcela("123", 1), "123A");
  EXPECT_EQ(NumeroParcela("123", 22), "123V");
  EXPECT_EQ(NumeroParcela("123", 23), "123X");
  EXPECT_EQ(NumeroParcela("123", 24), "");
}

TEST(IncomingInstallments, Cases) {
  struct Caso {
    const char *valor, *entrada, *qtde, *segundo, *intervalo, *primeiro;
    std::vector<std::string> linhas;
  };
  // The second due date is the first plus the days to the second, and later ones add the interval:
  // 10/01 + 30 = 09/02, then + 30 = 11/03. The down payment comes off before the division: (100 -
  // 10) / 2 = 45.
  const Caso casos[] = {
      // The last row takes the rounding difference.
      {"100,00", "0", "3", "30", "30", "10/01/2025",
       {"1 123A 10/01/2025 33,33", "2 123B 09/02/2025 33,33", "3 123C 11/03/2025 33,34"}},
      // The down payment gets no row; no adjustment.
      {"100,00", "10,00", "2", "30", "30", "10/01/2025", {"1 123A 10/01/2025 45,00", "2 123B 09/02/2025 45,00"}},
      // No interval: every later installment falls on F + D.
      {"40,00", "0", "4", "15", "", "10/01/2025",
       {"1 123A 10/01/2025 10,00", "2 123B 25/01/2025 10,00", "3 123C 25/01/2025 10,00", "4 123D 25/01/2025 10,00"}},
      // No quantity: only the header row remains.
      {"100,00", "0", "", "30", "30", "10/01/2025", {}},
      // Thousands in the amount.
      {"1.234,56", "0", "1", "30", "", "10/01/2025", {"1 123A 10/01/2025 1.234,56"}},
  };
  for (const auto& c : casos) {
    EntradaParcelas e{"123", c.valor, c.entrada, c.qtde, c.segundo, c.intervalo, c.primeiro};
    const auto r = CalculaParcelas(e);
    // The case without a quantity passes here too: it gives no rows but is not a refusal.
    EXPECT_EQ(r.erro, "") << c.valor << " " << c.qtde;
    EXPECT_EQ(Linhas(r), c.linhas) << c.valor << " " << c.qtde;
  }
}

TEST(IncomingInstallments, RefusalsAndConversionStops) {
  // An untouched date mask is refused through erro, while a date typed in part, further down, is
  // reported through falha.
  EXPECT_EQ(CalculaParcelas({"1", "100", "0", "2", "30", "30", "  /  /    "}).erro,
            "É necessário digitar a data do 1º vencimento na tela anterior!");
  EXPECT_EQ(CalculaParcelas({"1", "100", "0", "24", "30", "30", "10/01/2025"}).erro,
            "A quantidade máxima de parcelas é 23!");
  // An interval that is no number stops after the second row is written;
  // with one installment it is never read.
  const auto r = CalculaParcelas({"1", "100", "0", "3", "30", "x", "10/01/2025"});
  EXPECT_EQ(r.erro, "");
  // The quantity asked for is kept although only two rows exist, so parcelas must not be taken as
  // the number of rows. The third row, which would have taken the rounding difference, is not
  // there.
  EXPECT_EQ(r.parcelas, 3);
  EXPECT_EQ(Linhas(r), (std::vector<std::string>{"1 1A 10/01/2025 33,33", "2 1B 09/02/2025 33,33"}));
  EXPECT_EQ(r.falha, "\"x\" não é um número inteiro válido");
  EXPECT_EQ(CalculaParcelas({"1", "100", "0", "1", "30", "x", "10/01/2025"}).falha, "");
  // A first due date typed in part stops before any row.
  const auto parte = CalculaParcelas({"1", "100", "0", "2", "30", "30", "10/01/    "});
  // Here -1 tells a stop before the first row from a stop midway, where parcelas holds the
  // quantity.
  EXPECT_EQ(parte.parcelas, -1);
  EXPECT_TRUE(parte.linhas.empty());
  EXPECT_EQ(parte.falha, "\"10/01/    \" não é uma data (dd/mm/aaaa) válida");
  // The 23rd installment carries the letter X.
  const auto todas = CalculaParcelas({"9", "23,00", "0", "23", "30", "30", "10/01/2025"});
  // The size is asserted first because back() on an empty vector is undefined.
  ASSERT_EQ(todas.linhas.size(), 23u);
  EXPECT_EQ(todas.linhas.back().numero, "9X");
}

TEST(IncomingBilling, CalculationFromTheBaseDate) {
  struct Caso {
    double total;
    const char *entrada, *qtde, *primeiro, *intervalo;
    std::vector<std::string> linhas;
  };
  // Here the first due date is itself counted from the base date: 10/01 + 30 = 09/02, then 11/03
  // and 10/04. Empty day boxes count as zero, so those rows all fall on the base date. A down
  // payment equal to the total still gives its rows, each of 0,00.
  const Caso casos[] = {
      {100, "", "3", "30", "30",
       {"1 1234A 09/02/2025 33,33", "2 1234B 11/03/2025 33,33", "3 1234C 10/04/2025 33,34"}},
      {10, "0", "3", "", "", {"1 1234A 10/01/2025 3,33", "2 1234B 10/01/2025 3,33", "3 1234C 10/01/2025 3,34"}},
      {100, "100", "2", "15", "0", {"1 1234A 25/01/2025 0,00", "2 1234B 25/01/2025 0,00"}},
  };
  for (const auto& c : casos) {
    const auto r = CalculaFaturamento("1234", {2025, 1, 10}, c.total, c.entrada, c.qtde, c.primeiro, c.intervalo);
    EXPECT_EQ(r.erro, "");
    EXPECT_EQ(Linhas(r), c.linhas) << c.total << " " << c.qtde;
  }
  // An empty quantity is refused here, unlike in CalculaParcelas, and an interval that is no
  // number comes back in erro rather than in falha.
  for (const char* qtde : {"", "0", "x"})
    EXPECT_EQ(CalculaFaturamento("1", {2025, 1, 10}, 100, "", qtde, "30", "30").erro,
              "É necessário informar a quantidade de parcelas!");
  EXPECT_EQ(CalculaFaturamento("1", {2025, 1, 10}, 100, "", "2", "30", "x").erro,
            "O Intervalo de Dias deve ser um número!");
}

TEST(IncomingAmountKeys, FilterTable) {
  // A typed point becomes the decimal comma. An empty optional means that the key is dropped, and
  // backspace has to pass so that the box can be corrected.
  EXPECT_EQ(FiltraTeclaValor(L'.'), std::optional<wchar_t>(L','));
  EXPECT_EQ(FiltraTeclaValor(L','), std::optional<wchar_t>(L','));
  EXPECT_EQ(FiltraTeclaValor(L'7'), std::optional<wchar_t>(L'7'));
  EXPECT_EQ(FiltraTeclaValor(L'\b'), std::optional<wchar_t>(L'\b'));
  for (wchar_t k : {L'\r', L'\x1b'}) EXPECT_EQ(FiltraTeclaValor(k), std::nullopt);  // Enter and Escape too
  EXPECT_EQ(FiltraTeclaValor(L'a'), std::nullopt);
  EXPECT_EQ(FiltraTeclaValor(L' '), std::nullopt);
}

TEST(IncomingRegister, OrderClauses) {
  EXPECT_EQ(OrdemRegistro("NÚMERO NF"), " Order By NumeroNF");
  EXPECT_EQ(OrdemRegistro("DATA VENCIMENTO"), " Order By DataVencto");
  // A caption that is not known gives an empty clause instead of being copied into the SQL.
  // OrdemConsolidada answers with a bare field name, not with a clause.
  EXPECT_EQ(OrdemRegistro("; drop table x"), "");
  EXPECT_EQ(OrdemConsolidada("FORNECEDOR/CLIENTE"), "Fornecedor");
}

NotaRegistro Nota(int fornecedor, int numero, double valor, double icms, double ipi) {
  NotaRegistro n;
  n.CodEmpresa = 1;
  n.CodFornecedor = fornecedor;
  n.NumeroNF = numero;
  n.ValorNF = valor;
  n.ValorICMS = icms;
  n.ValorIPI = ipi;
  return n;
}

// The amounts are the same for every own invoice, so differences in the result come from the
// number, the CFOP or the situation.
NotaPropria Propria(int numero, const char* cfop, const char* situacao = "NF") {
  NotaPropria p;
  p.CodEmpresa = 1;
  p.NumeroCli = 7;
  p.NumeroNFe = numero;
  p.CFOP = cfop;
  p.Situacao = situacao;
  p.TotalGeral = 1000;
  p.TotalICMS = 180;
  p.TotalIPI = 50;
  return p;
}

TEST(IncomingRegister, ConsolidationKeepsTheFirstOfAKeyAndAddsImportICMS) {
  // The same invoice entered twice (two entry dates) is listed and counted once.
  const std::vector<NotaRegistro> registro = {Nota(5, 10, 100, 10, 5), Nota(5, 10, 300, 30, 15),
                                               Nota(6, 10, 50, 0, 0)};
  // Two item rows of one import invoice: the first decides; a row not yet issued is skipped.
  const std::vector<NotaPropria> proprias = {Propria(20, "3102"), Propria(20, "1949"), Propria(21, "1949"),
                                             Propria(22, "3102", "OR")};
  // Invoice 10 counts with its first 100, not the later 300, so the register adds up to 100 + 50 =
  // 150. Invoice 20 keeps its first CFOP, 3102, and becomes 1000 + 180 = 1180, while 21 stays at
  // 1000: together 2180, with IPI 50 + 50. Number 22 is left out.
  const auto c = Consolida(registro, proprias);
  ASSERT_EQ(c.linhas.size(), 4u);
  EXPECT_EQ(c.totais.valor, 150);
  EXPECT_EQ(c.totais.icms, 10);
  // Own invoices come after the registered ones, so indexes 2 and 3 are numbers 20 and 21.
  EXPECT_EQ(c.linhas[2].Tipo, 'P');
  EXPECT_EQ(c.linhas[2].nota.ValorNF, 1180);
  EXPECT_EQ(c.linhas[3].nota.ValorNF, 1000);
  EXPECT_EQ(c.linhas[3].nota.ValorVencto, 0);
  EXPECT_EQ(c.totais.valor_proprio, 2180);
  EXPECT_EQ(c.totais.ipi_proprio, 100);
}

TEST(IncomingRegister, TaxCaptionsByRegimeAndCompanyType) {
  Totais t;
  t.valor = 1234.5;
  t.icms = 10;
  t.ipi = 2;
  t.icms_proprio = 1;
  t.ipi_proprio = 1;
  struct Caso {
    const char *regime, *tipo, *icms, *ipi, *ipi_c;
  };
  // ICMS is a credit under regime 3 only; IPI needs company type 1 as well. The caption ending in
  // _c adds the own invoices: 2 + 1 = 3.
  const Caso casos[] = {
      {"3", "1", "Crédito de ICMS R$: 10,00", "Crédito de IPI R$: 2,00", "Crédito de IPI R$: 3,00"},
      {"3", "2", "Crédito de ICMS R$: 10,00", "Débito de IPI R$: 2,00", "Débito de IPI R$: 3,00"},
      {"1", "1", "Débito de ICMS R$: 10,00", "Débito de IPI R$: 2,00", "Débito de IPI R$: 3,00"},
      {"2", "2", "Débito de ICMS R$: 10,00", "Débito de IPI R$: 2,00", "Débito de IPI R$: 3,00"},
  };
  for (const auto& c : casos) {
    const Rotulos r = RotulosResumo(t, 3, 2025, 4, 5, c.regime, c.tipo);
    EXPECT_EQ(r.icms, c.icms) << c.regime << c.tipo;
    EXPECT_EQ(r.ipi, c.ipi) << c.regime << c.tipo;
    EXPECT_EQ(r.ipi_c, c.ipi_c) << c.regime << c.tipo;
  }
  // The counts 4 and 5 go to the plain and the consolidated caption in that order, and the
  // consolidated ICMS is 10 + 1 = 11.
  const Rotulos r = RotulosResumo(t, 3, 2025, 4, 5, "3", "1");
  EXPECT_EQ(r.mes, "NF DE ENTRADA REFERENTE AO MÊS 3/2025");
  EXPECT_EQ(r.total, "Valor Total de Documentos Fiscais R$: 1.234,50");
  EXPECT_EQ(r.qtde, "Qtde de Notas Escrituradas: 4");
  EXPECT_EQ(r.qtde_c, "Qtde de Notas Escrituradas: 5");
  EXPECT_EQ(r.icms_c, "Crédito de ICMS R$: 11,00");
}

}  // namespace
}  // namespace quinvo::purchases
