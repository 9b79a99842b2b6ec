#include "boleto/core/cnab_fields.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/base/text.h"

namespace quinvo::boleto::cnab {

std::string_view Campo(std::string_view linha, size_t inicio, size_t tamanho) {
  if (inicio == 0 || inicio - 1 >= linha.size()) return {};
  return linha.substr(inicio - 1, tamanho);
}

namespace {

// Eight characters (the first in the lowest byte) as their number, when all
// are digits: the whole word at once, as the amounts and numbers of every
// line of a return are read.
bool OitoDigitos(uint64_t x, uint64_t& v) {
  // Every byte 0x30 to 0x39: its high half 3, and still 3 with 6 added.
  if (((x & 0xF0F0F0F0F0F0F0F0ull) | (((x + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) !=
      0x3333333333333333ull)
    return false;
  // Pairs, then fours, then the eight.
  x -= 0x3030303030303030ull;
  x = x * 10 + (x >> 8);
  constexpr uint64_t kPar = 0x000000FF000000FFull;
  x = ((x & kPar) * (100 + (1000000ull << 32)) + ((x >> 16) & kPar) * (1 + (10000ull << 32))) >> 32;
  v = static_cast<uint32_t>(x);
  return true;
}

uint64_t Palavra(const char* p) {
  uint64_t x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

constexpr uint64_t kPotencias[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The digits of s as a number, when s is one to `maximo` digits and nothing
// else; read in place, without a copy.
bool Digitos(std::string_view s, size_t maximo, int64_t& n) {
  const size_t tamanho = s.size();
  if (tamanho == 0 || tamanho > maximo) return false;
  uint64_t v = 0;
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (tamanho >= 8 && tamanho < 16) {
      // The first eight, then the last eight with the characters the first
      // already took read as zeros.
      uint64_t resto = 0;
      const size_t depois = tamanho - 8;
      const uint64_t jaLidos = depois == 0 ? ~0ull : (1ull << (8 * (8 - depois))) - 1;
      if (!OitoDigitos(Palavra(s.data()), v) ||
          !OitoDigitos((Palavra(s.data() + depois) & ~jaLidos) | (0x3030303030303030ull & jaLidos), resto))
        return false;
      n = static_cast<int64_t>(v * kPotencias[depois] + resto);
      return true;
    }
    for (uint64_t oito = 0; tamanho - i >= 8; i += 8) {
      if (!OitoDigitos(Palavra(s.data() + i), oito)) return false;
      v = v * 100000000u + oito;
    }
  }
  for (; i < tamanho; ++i) {
    if (!text::IsDigit(s[i])) return false;
    v = v * 10 + static_cast<uint64_t>(s[i] - '0');
  }
  n = static_cast<int64_t>(v);
  return true;
}

// Whole units as cents.
TFiscMoeda Centavos(int64_t n) { return static_cast<TFiscMoeda>(static_cast<uint64_t>(n) * 100u); }

}  // namespace

int64_t InteiroOuZero(std::string_view s) {
  int64_t n = 0;
  return Digitos(text::TrimView(s), 17, n) ? n : 0;
}

TFiscData LerData(std::string_view dia, std::string_view mes, std::string_view ano) {
  int64_t d = 0, m = 0, a = 0;
  if (dia.size() != 2 || mes.size() != 2 || (ano.size() != 2 && ano.size() != 4) || !Digitos(dia, 2, d) ||
      !Digitos(mes, 2, m) || !Digitos(ano, 4, a))
    return 0;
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
  const std::string_view v = text::TrimView(Campo(linha, inicio, tamanho));
  if (v.empty()) return 0;
  int64_t n = 0;
  if (!Digitos(v, 17, n))
    throw EFiscBoleto("Valor inválido na linha " + std::to_string(numeroLinha) + ", posição " +
                      std::to_string(inicio) + ": \"" + std::string(v) + "\"");
  return Centavos(n);
}

TFiscMoeda ValorOuZero(std::string_view linha, size_t inicio, size_t tamanho) {
  int64_t n = 0;
  return Digitos(text::TrimView(Campo(linha, inicio, tamanho)), 17, n) ? Centavos(n) : 0;
}

std::string NormalizarCarteira(std::string_view carteira, int tamanho) {
  const std::string t = text::Trim(carteira);
  if (t.empty() || !text::AllDigits(t) || t.size() > 18 || std::stoll(t) <= 0) return std::string(carteira);
  return text::FitLeft(std::to_string(std::stoll(t)), static_cast<size_t>(tamanho < 0 ? 0 : tamanho), '0');
}

}  // namespace quinvo::boleto::cnab
