#include "invoicing/register/correction_rules.h"

#include <cctype>

#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::invoicing::registro {

ValorDigitado ValorCorrecao(std::string_view texto) {
  const std::string t = text::Trim(std::string(texto));
  if (t.empty()) return {true, std::nullopt};
  const std::size_t virgula = t.find(',');
  const std::string inteira = t.substr(0, virgula);
  // Every dot of the integer part starts a group of exactly three digits.
  for (std::size_t p = inteira.find('.'); p != std::string::npos; p = inteira.find('.', p + 1)) {
    const std::size_t fim = inteira.find('.', p + 1);
    const std::size_t grupo = (fim == std::string::npos ? inteira.size() : fim) - p - 1;
    if (grupo != 3 || p == 0) return {false, std::nullopt};
  }
  if (virgula != std::string::npos && t.find('.', virgula) != std::string::npos) return {false, std::nullopt};
  std::string sem_pontos;
  for (char c : t)
    if (c != '.') sem_pontos += c;
  const auto v = convert::TryParseFloat(sem_pontos);
  if (!v) return {false, std::nullopt};
  return {true, *v};
}

std::optional<Date> DataCorrecao(std::string_view texto) {
  const std::string t = text::Trim(std::string(texto));
  if (t.size() != 10 || t[2] != '/' || t[5] != '/') return std::nullopt;
  const auto d = convert::TryParseDate(t);
  if (!d || !d->Valid()) return std::nullopt;
  return d;
}

NumeroCorrigido NumeroDoTipo(std::string_view tipo) {
  if (tipo.empty() || tipo == "ENTRADA" || tipo == "SAÍDA") return NumeroCorrigido::NFe;
  if (tipo == "SERVIÇO") return NumeroCorrigido::NFSe;
  return NumeroCorrigido::Nenhum;
}

}  // namespace quinvo::invoicing::registro
