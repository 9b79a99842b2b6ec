/*
 * Builds the installment rows of a sale by walking a running due date from one installment to the
 * next. Each row is made from the current date, adjusted for the billing weekday or the weekend
 * rule, and stored before the interval is added. When the installments do not add up, the last row
 * is rewritten at the end to absorb the difference.
 */
#include "sales/posting/installments.h"

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "sales/posting/item_recalculation.h"

namespace quinvo::vendas {

namespace {

constexpr std::string_view kLetras = "ABCDEFGHIJKLMNOPQRSTUVX";
// The billing day words, Sunday first.
constexpr std::string_view kDias[] = {"DOMINGO", "SEGUNDA", "TERÇA", "QUARTA", "QUINTA", "SEXTA", "SÁBADO"};

int IndiceDia(std::string_view palavra) {
  for (int i = 0; i < 7; ++i)
    if (kDias[i] == palavra) return i;
  return -1;
}

// "QUARTA-FEIRA" becomes "QUARTA"; without a hyphen the whole text is kept.
std::string PalavraDia(std::string_view dia_faturamento) {
  return std::string(dia_faturamento.substr(0, dia_faturamento.find('-')));
}

ParcelaGrade Linha(const EntradaGradeParcelas& e, int r, const Date& venc, double valor) {
  return {e.numero_documento + LetraParcela(r), convert::FormatDate(venc), number::FixedDecimal(valor, 2, ','),
          NomeDiaSemana(venc)};
}

}  // namespace

Date SomaDias(const Date& d, int dias) { return Date::FromSerial(d.Serial() + dias); }

int DiaDaSemana(const Date& d) {
  // Serial 0 (30/12/1899) was a Saturday.
  const int64_t s = d.Serial();
  // Serial 0 gives 6 and serial 1 gives 0, a Sunday. Adding 7 keeps the result in range for
  // negative serials.
  return static_cast<int>(((s % 7) + 7 + 6) % 7);
}

std::string LetraParcela(int r) {
  std::string s;
  const int base = static_cast<int>(kLetras.size());
  // There is no zero digit, hence the n - 1: 23 gives "X" and 24 gives "AA".
  for (int n = r; n > 0; n = (n - 1) / base) s.insert(s.begin(), kLetras[(n - 1) % base]);
  return s;
}

int DiasAteDiaFaturamento(const Date& data, std::string_view dia_faturamento) {
  const int t = IndiceDia(PalavraDia(dia_faturamento));
  if (t < 0) return 0;
  // From a Friday (5) to SEGUNDA (1) the difference of -4 wraps to 3 days.
  const int dias = ((t - DiaDaSemana(data)) % 7 + 7) % 7;
  return dias;
}

GradeParcelas MontarGradeParcelas(const EntradaGradeParcelas& e) {
  GradeParcelas g;
  // A count that is not a number is taken as 0 and yields an empty grid.
  const int n = static_cast<int>(convert::TryParseInteger(e.qtde_parcelas).value_or(0));
  g.qtde_parcelas = n < 0 ? 0 : n;
  g.linha_parcela = 1;
  g.vencimento = e.vencimento;
  g.diferenca = e.diferenca;
  const std::string palavra = PalavraDia(e.dia_faturamento);
  const bool dia_util = e.dia_faturamento == "SEGUNDA-FEIRA" || e.dia_faturamento == "TERÇA-FEIRA" ||
                        e.dia_faturamento == "QUARTA-FEIRA" || e.dia_faturamento == "QUINTA-FEIRA" ||
                        e.dia_faturamento == "SEXTA-FEIRA";
  const bool qualquer = e.dia_faturamento.empty() || e.dia_faturamento == "QUALQUER DIA";
  for (int r = 1; r <= g.qtde_parcelas; ++r) {
    ParcelaGrade linha = Linha(e, r, g.vencimento, e.valor_parcela);
    if (dia_util) {
      if (linha.DiaSemana != palavra) {
        // Only the row is moved. The running date stays where it was, so the next interval counts
        // from the unmoved date.
        const Date movida = SomaDias(g.vencimento, DiasAteDiaFaturamento(g.vencimento, e.dia_faturamento));
        linha.Vencimento = convert::FormatDate(movida);
        linha.DiaSemana = NomeDiaSemana(movida);
      }
    } else if (qualquer && e.vencto_faturas == "Nunca cair no final de semana") {
      const Date antes = g.vencimento;
      // Here the running date itself moves to Monday, so later installments count from the moved
      // date.
      if (DiaDaSemana(g.vencimento) == 0) g.vencimento = SomaDias(g.vencimento, 1);
      if (DiaDaSemana(g.vencimento) == 6) g.vencimento = SomaDias(g.vencimento, 2);
      if (g.vencimento != antes) {
        linha.Vencimento = convert::FormatDate(g.vencimento);
        linha.DiaSemana = NomeDiaSemana(g.vencimento);
      }
    }
    g.parcelas.push_back(std::move(linha));
    int intervalo = e.intervalo_carregado;
    if (!e.intervalo_dias.empty()) {
      const auto i = convert::TryParseInteger(e.intervalo_dias);
      // The interval is checked inside the loop, so a bad text does not throw when there are no
      // installments.
      if (!i) throw Exception(convert::InvalidValueMessage(e.intervalo_dias, convert::Expected::Integer));
      intervalo = static_cast<int>(*i);
    }
    g.vencimento = SomaDias(g.vencimento, intervalo);
    ++g.linha_parcela;
  }
  if (e.diferenca > 0 && g.qtde_parcelas > 0) {
    --g.linha_parcela;
    // A total of 100 in 3 installments of 33.33 leaves 33.34 for the last. Discounts, except for
    // service invoices, and the down payment are then taken from this row alone.
    double ultimo = e.valor_faturar - (g.qtde_parcelas - 1) * e.valor_parcela;
    if (!e.movimento_nfse) ultimo -= NumeroTexto(e.descontos);
    ultimo -= NumeroTexto(e.entrada);
    g.diferenca = ultimo;
    g.parcelas.back().Valor = number::FixedDecimal(ultimo, 2, ',');
  }
  return g;
}

}  // namespace quinvo::vendas
