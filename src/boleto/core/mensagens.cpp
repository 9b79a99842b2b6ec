// The standard instruction lines of a slip: protest, negativation, rebate,
// discounts, interest, fine and the last payment day.
#include <cmath>

#include "boleto/core/boleto.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

// #,##0.00 with a decimal comma and a thousands point.
std::string Numero2(double v) {
  // Works on whole cents of the absolute value and adds the sign at the end: -1234.5 becomes
  // 123450 cents, then "1.234" and "50", giving "-1.234,50".
  const int64_t centavos = std::llround(std::fabs(v) * 100);
  std::string inteiro = std::to_string(centavos / 100);
  // Goes from right to left so that an inserted point does not shift the places still to come:
  // 1234567 turns into 1234.567, then 1.234.567.
  for (int i = static_cast<int>(inteiro.size()) - 3; i > 0; i -= 3) inteiro.insert(static_cast<size_t>(i), ".");
  const std::string c = text::PadLeft(std::to_string(centavos % 100), 2, '0');
  // A negative value that rounds to zero cents, such as -0.001, prints "0,00" without a sign.
  return (v < 0 && centavos != 0 ? "-" : "") + inteiro + "," + c;
}
// The argument's type picks the overload: TFiscMoeda is scaled and divided here, while a double is
// already in whole units.
std::string Reais(TFiscMoeda v) { return "R$ " + Numero2(static_cast<double>(v) / kMoedaUnidade); }
std::string Reais(double v) { return "R$ " + Numero2(v); }
std::string Data(TFiscData d) { return FormatarDataBoleto(d, "dd/mm/yyyy"); }
int64_t Dias(TFiscData a, TFiscData b) {
  // The time of day is cut off before subtracting, and the result is absolute, so the order of the
  // dates does not matter: 45000.9 and 44995.1 are 5 days apart.
  return std::llabs(static_cast<int64_t>(std::trunc(a)) - static_cast<int64_t>(std::trunc(b)));
}

std::string LinhaDesconto(const TFiscTitulo& t, TFiscTipoDesconto tipo, TFiscData data, TFiscMoeda valor) {
  using D = TFiscTipoDesconto;
  const bool percentual = tipo == D::tdPercentualAteDataInformada || tipo == D::tdPercentualSobreValorNominalDiaCorrido ||
                          tipo == D::tdPercentualSobreValorNominalDiaUtil;
  // For the percentage kinds valor is a rate: 2.5 on a document of 1000.00 prints as R$ 25,00. The
  // text shows the amount, not the rate.
  const double v = percentual ? ArredondarCentavos(static_cast<double>(t.ValorDocumento) / kMoedaUnidade *
                                                  (static_cast<double>(valor) / kMoedaUnidade) / 100)
                              : static_cast<double>(valor) / kMoedaUnidade;
  const std::string ate = "Conceder desconto de " + Reais(v) + " para pagamento até " + Data(data);
  const std::string corrido = "Conceder desconto de " + Reais(v) + " por dia de antecipaçao corrido.";
  switch (tipo) {
    case D::tdValorFixoAteDataInformada:
    // A discount tied to a date gives no text without that date.
    case D::tdPercentualAteDataInformada: return data != 0 ? ate : "";
    case D::tdValorAntecipacaoDiaCorrido:
    case D::tdPercentualSobreValorNominalDiaCorrido: return corrido;
    case D::tdValorAntecipacaoDiaUtil:
    case D::tdPercentualSobreValorNominalDiaUtil:
      return "Conceder desconto de " + Reais(v) + " por dia de antecipaçao útil.";
    // This kind still yields text when a value was given: the date decides between "até" and the
    // per-day wording.
    case D::tdNaoConcederDesconto: return data != 0 ? ate : v > 0 ? corrido : "";
    default: return "";
  }
}

std::string LinhaProtesto(const char* verbo, TFiscData data, TFiscTipoDiasIntrucao tipo, int dias,
                          TFiscData vencimento) {
  // Business days print the stored count, with anything under 2 shown as 1, and ignore the dates.
  // Calendar days ignore the count: due on the 10th with protest on the 15th gives "em 5 dias
  // corridos".
  if (tipo == TFiscTipoDiasIntrucao::diUteis)
    return std::string(verbo) + " no " + std::to_string(dias < 2 ? 1 : dias) + "º dia útil após o vencimento";
  return std::string(verbo) + " em " + std::to_string(Dias(data, vencimento)) + " dias corridos após o vencimento";
}

}  // namespace

// Appends to linhas without clearing it, in the order the lines are to appear. The title is not
// read-only here: the interest block may change its CodigoMoraJuros.
void TFiscBoleto::AdicionarMensagensPadroes(TFiscTitulo& t, std::vector<std::string>& linhas) const {
  if (!ImprimirMensagemPadrao) return;
  if (t.DataProtesto != 0)
    linhas.push_back(LinhaProtesto("Protestar", t.DataProtesto, t.TipoDiasProtesto, t.DiasDeProtesto, t.Vencimento));
  if (t.DataNegativacao != 0)
    linhas.push_back(
        LinhaProtesto("Negativar", t.DataNegativacao, t.TipoDiasNegativacao, t.DiasDeNegativacao, t.Vencimento));
  if (t.ValorAbatimento != 0)
    linhas.push_back("Conceder abatimento de " + Reais(t.ValorAbatimento) +
                     (t.DataAbatimento != 0 ? " para pagamento ate " + Data(t.DataAbatimento) : ""));
  // The second and third discounts are looked at only when the first has a value.
  if (t.ValorDesconto != 0) {
    linhas.push_back(LinhaDesconto(t, t.TipoDesconto, t.DataDesconto, t.ValorDesconto));
    if (t.ValorDesconto2 != 0) linhas.push_back(LinhaDesconto(t, t.TipoDesconto2, t.DataDesconto2, t.ValorDesconto2));
    if (t.ValorDesconto3 != 0) linhas.push_back(LinhaDesconto(t, t.TipoDesconto3, t.DataDesconto3, t.ValorDesconto3));
  }
  if (t.ValorMoraJuros != 0) {
    using J = TFiscCodigoJuros;
    // An exempt kind with a positive value is replaced by the one CodigoMora stands for: "B" with
    // 1.5 becomes cjTaxaDiaria and prints " 1,50% ao dia". The new kind stays in the title after
    // the call; a code not in the table changes nothing.
    if (!t.CodigoMora.empty() && t.CodigoMoraJuros == J::cjIsento && t.ValorMoraJuros > 0) {
      static const std::pair<const char*, J> kCodigos[] = {
          {"1", J::cjValorDia}, {"A", J::cjValorDia}, {"B", J::cjTaxaDiaria}, {"2", J::cjTaxaMensal}, {"C", J::cjTaxaMensal}};
      for (const auto& [c, j] : kCodigos)
        if (t.CodigoMora == c) t.CodigoMoraJuros = j;
    }
    std::string valor;
    switch (t.CodigoMoraJuros) {
      case J::cjValorDia: valor = Reais(t.ValorMoraJuros) + " por dia"; break;
      case J::cjTaxaMensal: valor = " " + Numero2(t.ValorMoraJuros) + "% ao mês"; break;
      case J::cjValorMensal: valor = Reais(t.ValorMoraJuros) + " por mês"; break;
      case J::cjTaxaDiaria: valor = " " + Numero2(t.ValorMoraJuros) + "% ao dia"; break;
      default: break;
    }
    // No date leaves the start out, the due date itself reads "após o vencimento", and another
    // date is written in full.
    const std::string inicio = t.DataMoraJuros == 0                ? ""
                               : t.DataMoraJuros == t.Vencimento ? "após o vencimento"
                                                                 : "a partir de " + Data(t.DataMoraJuros);
    linhas.push_back("Cobrar juros de " + valor + " de atraso para pagamento " + inicio + ".");
  }
  if (t.PercentualMulta != 0) {
    // A fine date that is missing or not later than the due date falls back to "após o
    // vencimento".
    const std::string inicio = t.DataMulta != 0 && t.DataMulta > t.Vencimento ? "a partir de " + Data(t.DataMulta)
                                                                              : "após o vencimento";
    const std::string valor = Numero2(std::round(t.PercentualMulta * 10000) / 10000);
    // MultaValorFixo decides how PercentualMulta is read: 2 prints as "R$ 2,00" when set and as
    // "2,00%" otherwise.
    linhas.push_back(t.MultaValorFixo ? "Cobrar multa de R$ " + valor + " para pagamento " + inicio + "."
                                      : "Cobrar multa de " + valor + "%  para pagamento " + inicio + ".");
  }
  // A limit five days after the due date prints "após 5 dias do vencimento"; one on or before it
  // uses the fixed sentence, because Dias drops the sign.
  if (t.DataLimitePagto != 0)
    linhas.push_back(t.DataLimitePagto > t.Vencimento
                         ? "Não Receber após " + std::to_string(Dias(t.DataLimitePagto, t.Vencimento)) +
                               " dias do vencimento."
                         : std::string("Não Receber após o Vencimento."));
}

}  // namespace quinvo::boleto
