/*
 * Forwards to the platform's converter; ParseNumero turns its optional result into a flag and
 * leaves out untouched when the text is no number.
 */
#include "core/text/number_text.h"

#include "platform/base/convert.h"

namespace quinvo::text {

bool ParseNumero(std::string_view texto, double& out) {
  std::optional<double> v = convert::TryParseFloat(texto);
  if (!v) return false;
  out = *v;
  return true;
}

double NumeroDeTexto(std::string_view texto) { return convert::ParseFloat(texto); }

std::string NumeroCurto(double valor) { return convert::FormatFloat(valor); }

}  // namespace quinvo::text
