#include "boleto/core/titulo.h"

#include <chrono>

namespace quinvo::boleto {

TFiscData DataBoleto(int ano, int mes, int dia) {
  using namespace std::chrono;
  const sys_days d{year{ano} / month{static_cast<unsigned>(mes)} / day{static_cast<unsigned>(dia)}};
  const sys_days origem{year{1899} / December / 30};
  return static_cast<TFiscData>((d - origem).count());
}

std::string TFiscTitulo::Identificacao() const {
  if (!NumeroDocumento.empty()) return "Título " + NumeroDocumento;
  if (!NossoNumero.empty()) return "Título de nosso número " + NossoNumero;
  return "Título sem número";
}

}  // namespace quinvo::boleto
