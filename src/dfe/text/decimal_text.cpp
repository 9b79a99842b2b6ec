#include "dfe/text/decimal_text.h"

#include <charconv>
#include <cmath>

#include "dfe/text/fiscal_text.h"
#include "platform/base/number.h"

namespace quinvo::dfe::texto {

std::string NumeroCurto(double valor) { return number::ShortestNumber(valor); }

std::string FormatarDecimal(double valor, int casas, char separador) {
  return number::FixedDecimal(valor, casas, separador);
}

std::string FormatarDecimalContando(double valor, int casas, char separador, int& casasOrigem) {
  number::FixedDecimalText t = number::FixedDecimalWithCount(valor, casas, separador);
  casasOrigem = t.source_decimals;
  return std::move(t.text);
}

bool LerNumero(std::string_view texto, double& valor) {
  std::string s = TrimFisc(texto);
  std::string_view v = s;
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty()) return false;
  double d = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), d, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !std::isfinite(d)) return false;
  valor = d;
  return true;
}

bool LerNumeroFlexivel(std::string_view texto, double& valor) {
  std::string s = TrimFisc(texto);
  for (auto& c : s)
    if (c == ',') c = '.';
  std::size_t n = 0;
  for (char c : s)
    if (c == '.') ++n;
  while (n > 1) {
    s.erase(s.find('.'), 1);
    --n;
  }
  return LerNumero(s, valor);
}

bool LerInteiro(std::string_view texto, long long& valor) {
  std::string s = TrimFisc(texto);
  std::string_view v = s;
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty()) return false;
  long long x = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), x);
  if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return false;
  valor = x;
  return true;
}

}  // namespace quinvo::dfe::texto
