#include "nfse/model/fisc_nfsex_conversao.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

namespace quinvo::nfse::FiscNFSeXConversao {

namespace {

constexpr int kMaiorTOM = 9997;

struct TPar {
  int32_t ibge;
  int16_t tom;
};

// The table is part of the program: nothing is read or set up before the
// first lookup, and no lookup takes a lock.
constexpr TPar kMunicipios[] = {
#include "nfse/model/municipios_tom.inc"
};

// The TOM side by direct index: the IBGE code of each TOM key, 0 for an
// empty slot.
constexpr std::array<int32_t, kMaiorTOM + 1> MontarPorTom() {
  std::array<int32_t, kMaiorTOM + 1> t{};
  for (const TPar& p : kMunicipios)
    if (t[static_cast<size_t>(p.tom)] == 0) t[static_cast<size_t>(p.tom)] = p.ibge;
  return t;
}
constexpr auto kPorTom = MontarPorTom();

// The whole text as a signed 64-bit number: leading spaces, an optional
// sign, decimal digits or hexadecimal ones behind "$", "x", "X", "0x" or
// "0X", nothing after the digits. false when it does not read.
bool LerInteiro(std::string_view s, int64_t& valor) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negativo = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativo = s[i++] == '-';
  bool hexa = false;
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    hexa = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hexa = true;
    i += 2;
  }
  const std::string_view dig = s.substr(i);
  if (dig.empty()) return false;
  if (hexa) {
    uint64_t v = 0;
    int significativos = 0;
    for (char c : dig) {
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      if (significativos > 0 || d != 0) ++significativos;
      if (significativos > 16) return false;
      v = (v << 4) | static_cast<uint64_t>(d);
    }
    valor = static_cast<int64_t>(negativo ? ~v + 1 : v);
    return true;
  }
  uint64_t v = 0;
  const uint64_t limite = negativo ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (char c : dig) {
    if (c < '0' || c > '9') return false;
    const uint64_t d = static_cast<uint64_t>(c - '0');
    if (v > (limite - d) / 10) return false;
    v = v * 10 + d;
  }
  valor = negativo ? static_cast<int64_t>(~v + 1) : static_cast<int64_t>(v);
  return true;
}

}  // namespace

std::string IBGEToTOM(int32_t code) {
  const auto* it = std::lower_bound(std::begin(kMunicipios), std::end(kMunicipios), code,
                                    [](const TPar& p, int32_t c) { return p.ibge < c; });
  if (it != std::end(kMunicipios) && it->ibge == code) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", static_cast<int>(it->tom));
    return buf;
  }
  if (code >= 1 && code <= 9999) return std::to_string(code);
  return {};
}

std::string TOMToIBGE(std::string_view tom) {
  int64_t v = 0;
  if (!LerInteiro(tom, v)) v = 0;
  if (v < 0 || v > kMaiorTOM) return "-1";
  const int32_t ibge = kPorTom[static_cast<size_t>(v)];
  return ibge == 0 ? "-1" : std::to_string(ibge);
}


namespace {
// A number in decimal padded on the left to its width, or its first
// `largura` characters when longer.
std::string NaLargura(int64_t n, std::size_t largura) {
  std::string s = std::to_string(n);
  if (s.size() >= largura) return s.substr(0, largura);
  return std::string(largura - s.size(), '0') + s;
}
}  // namespace

std::string GerarNomeLongoNFSe(int uf, DateTime emissao, const std::string& cnpj, int modelo, int64_t numero) {
  const auto d = DecodeDateTime(emissao);
  return NaLargura(uf, 2) + NaLargura(d.year % 100, 2) + NaLargura(d.month, 2) + cnpj + NaLargura(modelo, 2) +
         NaLargura(numero, 15);
}

}  // namespace quinvo::nfse::FiscNFSeXConversao
