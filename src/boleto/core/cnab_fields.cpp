#include "boleto/core/cnab_fields.h"

#include "platform/base/text.h"

namespace quinvo::boleto::cnab {

std::string_view Campo(std::string_view linha, size_t inicio, size_t tamanho) {
  if (inicio == 0 || inicio - 1 >= linha.size()) return {};
  return linha.substr(inicio - 1, tamanho);
}

int64_t InteiroOuZero(std::string_view s) {
  const std::string t = text::Trim(s);
  return !t.empty() && text::AllDigits(t) && t.size() < 18 ? std::stoll(t) : 0;
}

TFiscData LerData(std::string_view dia, std::string_view mes, std::string_view ano) {
  if (dia.size() != 2 || mes.size() != 2 || (ano.size() != 2 && ano.size() != 4) || !text::AllDigits(dia) ||
      !text::AllDigits(mes) || !text::AllDigits(ano))
    return 0;
  const int64_t d = InteiroOuZero(dia), m = InteiroOuZero(mes);
  int64_t a = InteiroOuZero(ano);
  if (ano.size() == 2) a += a < 70 ? 2000 : 1900;
  static constexpr int kDias[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1 || d > kDias[m - 1] || a < 1) return 0;
  const bool bissexto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
  if (m == 2 && d == 29 && !bissexto) return 0;
  return DataBoleto(static_cast<int>(a), static_cast<int>(m), static_cast<int>(d));
}

TFiscData Data6(std::string_view l, size_t p) { return LerData(Campo(l, p, 2), Campo(l, p + 2, 2), Campo(l, p + 4, 2)); }
TFiscData Data8(std::string_view l, size_t p) { return LerData(Campo(l, p, 2), Campo(l, p + 2, 2), Campo(l, p + 4, 4)); }

TFiscMoeda Valor(std::string_view linha, size_t inicio, size_t tamanho, size_t numeroLinha) {
  const std::string v = text::Trim(Campo(linha, inicio, tamanho));
  if (v.empty()) return 0;
  if (!text::AllDigits(v) || v.size() > 17)
    throw EFiscBoleto("Valor inválido na linha " + std::to_string(numeroLinha) + ", posição " +
                      std::to_string(inicio) + ": \"" + v + "\"");
  return std::stoll(v) * 100;
}

TFiscMoeda ValorOuZero(std::string_view linha, size_t inicio, size_t tamanho) {
  const std::string v = text::Trim(Campo(linha, inicio, tamanho));
  if (v.empty() || !text::AllDigits(v) || v.size() > 17) return 0;
  return std::stoll(v) * 100;
}

std::string NormalizarCarteira(std::string_view carteira, int tamanho) {
  const std::string t = text::Trim(carteira);
  if (t.empty() || !text::AllDigits(t) || t.size() > 18 || std::stoll(t) <= 0) return std::string(carteira);
  return text::FitLeft(std::to_string(std::stoll(t)), static_cast<size_t>(tamanho < 0 ? 0 : tamanho), '0');
}

}  // namespace quinvo::boleto::cnab
