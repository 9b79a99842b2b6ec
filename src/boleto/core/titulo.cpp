#include "boleto/core/titulo.h"

#include <chrono>

#include "platform/base/datetime.h"

namespace quinvo::boleto {

TFiscData DataBoleto(int ano, int mes, int dia) {
  using namespace std::chrono;
  const sys_days d{year{ano} / month{static_cast<unsigned>(mes)} / day{static_cast<unsigned>(dia)}};
  const sys_days origem{year{1899} / December / 30};
  return static_cast<TFiscData>((d - origem).count());
}

std::string FormatarDataBoleto(TFiscData data, std::string_view padrao) {
  using namespace std::chrono;
  const local_days origem{year{1899} / December / 30};
  const DateTime dia = origem + days{static_cast<int64_t>(data)};
  return FormatDateTimePattern(dia, padrao);
}

std::string TFiscTitulo::Identificacao() const {
  if (!NumeroDocumento.empty()) return "Título " + NumeroDocumento;
  if (!NossoNumero.empty()) return "Título de nosso número " + NossoNumero;
  return "Título sem número";
}

}  // namespace quinvo::boleto
