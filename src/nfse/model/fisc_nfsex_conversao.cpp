#include "nfse/model/fisc_nfsex_conversao.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/os/reference_table.h"

namespace quinvo::nfse::FiscNFSeXConversao {

namespace {

constexpr int kMaiorTOM = 9997;

struct TPar {
  int32_t ibge;
  int16_t tom;
};

// Rows the municipal layouts are known to rely on. They answer without the
// reference table and win over it where it differs (the table carries
// 5101837 as 1182, 3102704 as 4053 and 2903276 as 1110).
constexpr TPar kFixos[] = {
    {1100015, 33},   {1100106, 1},    {1101807, 979},  {1302603, 255},  {1501402, 427},  {2201919, 2287},
    {2201988, 284},  {2202251, 2247}, {2304400, 1389}, {2611533, 2637}, {2611606, 2531}, {2903276, 3077},
    {2927408, 3849}, {3102704, 4196}, {3106200, 4123}, {3117836, 590},  {3149408, 4987}, {3149952, 684},
    {3152131, 692},  {3304557, 6001}, {3509502, 6291}, {3550308, 7107}, {4106902, 7535}, {4220000, 1192},
    {4305871, 6055}, {4314902, 8801}, {5003157, 9997}, {5101837, 0},    {5203939, 63},   {5203962, 61},
    {5204557, 31},   {5300108, 9701},
};

struct TTabela {
  std::vector<TPar> porIbge;                  // sorted by IBGE code
  std::array<int32_t, kMaiorTOM + 1> porTom{};  // 0: empty slot
  bool completa = false;
};

TPar LinhaMunicipio(const std::vector<std::string>& f) {
  int ibge = 0, tom = -1;
  std::from_chars(f[0].data(), f[0].data() + f[0].size(), ibge);
  if (f[3].size() == 4) std::from_chars(f[3].data(), f[3].data() + 4, tom);
  return {ibge, static_cast<int16_t>(tom)};
}

os::CachedReferenceTable<TPar>& Referencia() {
  static os::CachedReferenceTable<TPar> t("municipios-ibge.tsv", 4, &LinhaMunicipio);
  return t;
}

std::shared_ptr<const TTabela> Montar(const std::vector<TPar>& linhas) {
  auto t = std::make_shared<TTabela>();
  std::vector<TPar> pares;
  for (const TPar& l : linhas)
    if (l.ibge >= 1000000 && l.ibge <= 9999999 && l.tom >= 0 && l.tom <= kMaiorTOM) pares.push_back(l);
  t->completa = !pares.empty();
  // The built-in rows replace the table's pair of the same IBGE code and
  // free any slot they take from another row.
  for (const TPar& f : kFixos) {
    pares.erase(std::remove_if(pares.begin(), pares.end(),
                               [&](const TPar& p) { return p.ibge == f.ibge || p.tom == f.tom; }),
                pares.end());
    pares.push_back(f);
  }
  std::sort(pares.begin(), pares.end(), [](const TPar& a, const TPar& b) { return a.ibge < b.ibge; });
  pares.erase(std::unique(pares.begin(), pares.end(), [](const TPar& a, const TPar& b) { return a.ibge == b.ibge; }),
              pares.end());
  for (const TPar& p : pares) {
    if (t->porTom[p.tom] == 0) t->porTom[p.tom] = p.ibge;
    t->porIbge.push_back(p);
  }
  return t;
}

std::shared_ptr<const TTabela> Tabela() {
  static std::mutex m;
  static std::shared_ptr<const std::vector<TPar>> de;
  static std::shared_ptr<const TTabela> tabela;
  std::shared_ptr<const std::vector<TPar>> linhas;
  try {
    linhas = Referencia().Rows();
  } catch (const std::exception&) {
    linhas = std::make_shared<const std::vector<TPar>>();  // an unreadable table: the built-in rows
  }
  std::lock_guard<std::mutex> g(m);
  if (tabela && linhas->empty() && !tabela->completa) return tabela;
  if (!tabela || linhas != de) {
    tabela = Montar(*linhas);
    de = linhas;
  }
  return tabela;
}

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
  const auto t = Tabela();
  auto it = std::lower_bound(t->porIbge.begin(), t->porIbge.end(), code,
                             [](const TPar& p, int32_t c) { return p.ibge < c; });
  if (it != t->porIbge.end() && it->ibge == code) {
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
  const int32_t ibge = Tabela()->porTom[static_cast<size_t>(v)];
  return ibge == 0 ? "-1" : std::to_string(ibge);
}

std::size_t QuantidadeMunicipios() { return Tabela()->porIbge.size(); }
bool TabelaCompleta() { return Tabela()->completa; }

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
