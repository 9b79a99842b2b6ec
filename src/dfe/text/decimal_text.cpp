#include "dfe/text/decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dfe/text/fiscal_text.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace quinvo::dfe::texto {

std::string NumeroCurto(double valor) { return number::ShortestNumber(valor); }

int CasasDoValor(double valor) {
  if (!std::isfinite(valor) || valor == 0) return 0;
  char buf[48];
  // d.dddddddddddddde[+-]xx: the fifteen significant digits and the exponent.
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(valor));
  const char* e = std::strchr(buf, 'e');
  if (!e) return 0;
  int significativos = 0;
  for (const char* c = buf; c < e; ++c)
    if (*c >= '0' && *c <= '9') ++significativos;
  for (const char* c = e - 1; c > buf && (*c == '0' || *c == '.'); --c)
    if (*c == '0') --significativos;
  const int casas = significativos - 1 - std::atoi(e + 1);
  return casas > 0 ? casas : 0;
}

std::string FormatarDecimal(double valor, int casas, char separador) {
  return number::FixedDecimal(valor, casas, separador);
}

std::string FormatarDecimalContando(double valor, int casas, char separador, int& casasOrigem) {
  number::FixedDecimalText t = number::FixedDecimalWithCount(valor, casas, separador);
  casasOrigem = t.source_decimals;
  return std::move(t.text);
}

namespace {

// A plain decimal ("-123.45") of at most 15 digits and 22 decimals: its
// digits and its power of ten are both exact doubles, so one division gives
// the correctly rounded value, as the full reading does. False for any other
// text, which the full reading then takes.
bool DecimalCurto(std::string_view v, double& valor) {
  static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::size_t i = 0;
  const bool negativo = !v.empty() && v[0] == '-';
  if (negativo) ++i;
  std::uint64_t m = 0;
  int digitos = 0, casas = 0;
  const std::size_t inicioInteiro = i;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i, ++digitos) m = m * 10 + static_cast<unsigned>(v[i] - '0');
  if (i == inicioInteiro) return false;
  if (i < v.size()) {
    if (v[i] != '.') return false;
    const std::size_t inicioCasas = ++i;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i, ++digitos) m = m * 10 + static_cast<unsigned>(v[i] - '0');
    casas = static_cast<int>(i - inicioCasas);
    if (casas == 0 || i != v.size()) return false;
  }
  if (digitos > 15 || casas > 22) return false;
  const double d = static_cast<double>(m) / kPotencias[casas];
  valor = negativo ? -d : d;
  return true;
}

}  // namespace

bool LerNumero(std::string_view texto, double& valor) {
  std::string_view v = text::TrimView(texto);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty()) return false;
  if (DecimalCurto(v, valor)) return true;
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
