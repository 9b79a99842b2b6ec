/*
 * Checks the standard payment instructions that AdicionarMensagensPadroes appends for a title,
 * comparing whole lists so that order, wording and number format all count. Each test sets only
 * the title fields it needs, and fields left alone add no line. Money and discount values are
 * integers with four implied decimals, while interest and fine are plain numbers.
 */
#include <gtest/gtest.h>

#include "boleto/core/boleto.h"

namespace quinvo::boleto {
namespace {

TEST(StandardMessages, LinesInOrder) {
  TFiscBoleto boleto;
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.Vencimento = DataBoleto(2025, 4, 10);
  // Four implied decimals: 12345670000 / 10000 = 1.234.567,00.
  t.ValorDocumento = 12345670000;  // R$ 1.234.567,00
  // Ten days after the due date of 10 April, which is the count the protest line prints.
  t.DataProtesto = DataBoleto(2025, 4, 20);
  t.DataNegativacao = DataBoleto(2025, 4, 30);
  t.TipoDiasNegativacao = TFiscTipoDiasIntrucao::diUteis;
  // The text takes its count from this field: the date above is 20 days after the due date, yet
  // the line says first working day.
  t.DiasDeNegativacao = 1;
  t.ValorAbatimento = 100000;
  t.DataAbatimento = DataBoleto(2025, 4, 5);
  t.TipoDesconto = TFiscTipoDesconto::tdPercentualAteDataInformada;
  t.DataDesconto = DataBoleto(2025, 4, 1);
  // 10000 is 1,0000%, and 1% of 1.234.567,00 gives the 12.345,67 in the text.
  t.ValorDesconto = 10000;  // 1%
  t.TipoDesconto2 = TFiscTipoDesconto::tdValorAntecipacaoDiaUtil;
  t.ValorDesconto2 = 5000;
  t.ValorMoraJuros = 2;
  t.CodigoMora = "C";  // a monthly rate
  t.DataMoraJuros = t.Vencimento;
  t.PercentualMulta = 2;
  // From 10 April to 10 May is 30 days, the figure in the last line.
  t.DataLimitePagto = DataBoleto(2025, 5, 10);

  std::vector<std::string> linhas{"MINHA LINHA"};
  boleto.AdicionarMensagensPadroes(t, linhas);
  const std::vector<std::string> esperadas{
      "MINHA LINHA",
      "Protestar em 10 dias corridos após o vencimento",
      "Negativar no 1º dia útil após o vencimento",
      "Conceder abatimento de R$ 10,00 para pagamento ate 05/04/2025",
      "Conceder desconto de R$ 12.345,67 para pagamento até 01/04/2025",
      "Conceder desconto de R$ 0,50 por dia de antecipaçao útil.",
      "Cobrar juros de  2,00% ao mês de atraso para pagamento após o vencimento.",
      "Cobrar multa de 2,00%  para pagamento após o vencimento.",
      "Não Receber após 30 dias do vencimento."};
  EXPECT_EQ(linhas, esperadas);
  // The call also changes the title: the letter code "C" has been turned into the enumerated
  // interest kind.
  EXPECT_EQ(t.CodigoMoraJuros, TFiscCodigoJuros::cjTaxaMensal);

  boleto.ImprimirMensagemPadrao = false;
  std::vector<std::string> nenhuma;
  boleto.AdicionarMensagensPadroes(t, nenhuma);
  EXPECT_TRUE(nenhuma.empty());
}

TEST(StandardMessages, DiscountKindsAndFixedFine) {
  TFiscBoleto boleto;
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.Vencimento = DataBoleto(2025, 4, 10);
  t.ValorDesconto = 10000;
  t.TipoDesconto = TFiscTipoDesconto::tdCancelamentoDesconto;  // no text: an empty line
  t.PercentualMulta = 15.5;
  // This flag makes 15.5 an amount, R$ 15,50, instead of a percentage.
  t.MultaValorFixo = true;
  t.DataMulta = DataBoleto(2025, 4, 12);
  // A limit equal to the due date gets its own wording instead of "0 dias".
  t.DataLimitePagto = t.Vencimento;
  std::vector<std::string> linhas;
  boleto.AdicionarMensagensPadroes(t, linhas);
  EXPECT_EQ(linhas, (std::vector<std::string>{"", "Cobrar multa de R$ 15,50 para pagamento a partir de 12/04/2025.",
                                              "Não Receber após o Vencimento."}));
}

// A percentage discount is money rounded to the cent, a half cent to the
// even one: 5% of 0,90 is 0,045 and prints 0,04; 5% of 0,70 prints 0,04 too.
TEST(StandardMessages, PercentageDiscountRoundsHalfCentToEven) {
  struct Caso {
    TFiscMoeda documento;
    const char* esperada;
  };
  // 0,90 gives 0,045 and tells this rule from rounding half up, which would print 0,05. 0,70 gives
  // 0,035 and 1,10 gives 0,055, which go up to the even cents 0,04 and 0,06. 0,92 gives 0,046, no
  // tie, and rounds to 0,05.
  for (const Caso& c : {Caso{9000, "Conceder desconto de R$ 0,04 por dia de antecipaçao corrido."},
                        Caso{7000, "Conceder desconto de R$ 0,04 por dia de antecipaçao corrido."},
                        Caso{11000, "Conceder desconto de R$ 0,06 por dia de antecipaçao corrido."},
                        Caso{9200, "Conceder desconto de R$ 0,05 por dia de antecipaçao corrido."}}) {
    TFiscBoleto boleto;
    TFiscTitulo& t = boleto.CriarTituloNaLista();
    t.Vencimento = DataBoleto(2025, 4, 10);
    t.ValorDocumento = c.documento;
    t.TipoDesconto = TFiscTipoDesconto::tdPercentualSobreValorNominalDiaCorrido;
    t.ValorDesconto = 50000;  // 5%
    std::vector<std::string> linhas;
    boleto.AdicionarMensagensPadroes(t, linhas);
    EXPECT_EQ(linhas, std::vector<std::string>{c.esperada}) << c.documento;
  }
}

}  // namespace
}  // namespace quinvo::boleto
