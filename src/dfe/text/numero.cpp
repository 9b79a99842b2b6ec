/*
 * Turns doubles into plain decimal text and reads numbers back, with no locale involved because
 * std::to_chars and std::from_chars do the conversion. The readers share one contract: trim the
 * text, skip one leading plus sign, demand that the whole remainder is consumed, and write the
 * output argument only on success. The flexible reader first reduces the separators to a single
 * point, then hands the text to the strict one.
 */
#include "dfe/text/numero.h"

#include <charconv>
#include <cmath>

#include "dfe/text/texto_fiscal.h"

namespace quinvo::dfe::texto {

std::string NumeroCurto(double valor) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, valor);
  return std::string(buf, r.ptr);
}

std::string FormatarDecimal(double valor, int casas, char separador) {
  if (!std::isfinite(valor)) valor = 0;
  char buf[400];
  // The shortest digits that round-trip are rounded as text, so 2.675 gives 2.68 although the
  // stored double lies just below it.
  auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed);
  std::string s(buf, r.ptr);
  bool negativo = !s.empty() && s[0] == '-';
  if (negativo) s.erase(0, 1);
  std::string inteiro = s, fracao;
  if (auto p = s.find('.'); p != std::string::npos) {
    inteiro = s.substr(0, p);
    fracao = s.substr(p + 1);
  }
  bool arredondarAcima = fracao.size() > static_cast<std::size_t>(casas) &&
                         fracao[static_cast<std::size_t>(casas)] >= '5';
  fracao.resize(static_cast<std::size_t>(casas), '0');
  std::string digitos = inteiro + fracao;
  if (arredondarAcima) {
    int i = static_cast<int>(digitos.size()) - 1;
    for (; i >= 0; --i) {
      if (digitos[static_cast<std::size_t>(i)] == '9') {
        digitos[static_cast<std::size_t>(i)] = '0';
      } else {
        ++digitos[static_cast<std::size_t>(i)];
        break;
      }
    }
    // The carry ran through every digit: 9.999 with two places goes from 999 to 000 to 1000,
    // written 10.00.
    if (i < 0) digitos = "1" + digitos;
  }
  std::size_t nInteiro = digitos.size() - static_cast<std::size_t>(casas);
  std::string out = nInteiro > 0 ? digitos.substr(0, nInteiro) : std::string(1, '0');
  if (casas > 0) {
    out += separador;
    out += digitos.substr(nInteiro);
  }
  // A value rounded to nothing loses its minus: -0.001 gives 0.00.
  bool zero = true;
  for (char c : digitos)
    if (c != '0') zero = false;
  if (negativo && !zero) return "-" + out;
  return out;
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
  // Only the last separator survives as the decimal point: 1.234,56 becomes 1.234.56 and then
  // 1234.56.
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
