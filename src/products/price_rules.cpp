/*
 * Computes purchase and sale prices and retained ICMS, and decides which base modalities a tax
 * situation offers. The price functions are plain arithmetic on percentages given as whole numbers
 * (18 for 18 %) and do no rounding. Both ICMS functions start from BaseDaSubstituicao.
 * ModalidadesDaSituacao picks a rule table by tax regime and lets Aplica fill in the result,
 * whereas SituacaoComModalidade judges the code alone, without the regime.
 */
#include "products/price_rules.h"

#include <algorithm>
#include <array>

namespace quinvo::products {

const char* const kItensModBC[4] = {"0-MARGEM DE VALOR AGREGADO (%)", "1-PAUTA (VALOR)",
                                    "2-PREÇO TABELADO MÁXIMO (VALOR)", "3-VALOR DA OPERAÇÃO"};
const char* const kItensModBCST[6] = {"0-PREÇO TABELADO OU MÁXIMO SUGERIDO", "1-LISTA NEGATIVA (VALOR)",
                                      "2-LISTA POSITIVA (VALOR)",            "3-LISTA NEUTRA (VALOR)",
                                      "4-MARGEM DE VALOR AGREGADO (%)",      "5-PAUTA (VALOR)"};

// Gross 100 with 10 % discount, 5 % IPI and 2 % others goes 90, 94.5, 96.39.
double PrecoCompraDoBruto(double bruto, double desconto, double ipi, double outros) {
  double p = bruto - bruto * desconto / 100;
  p = p + p * ipi / 100;
  return p + p * outros / 100;
}

// The match is exact, accents and case included; other text, the empty one too, gives kOutro, for
// which PrecoVendaDoMarkup returns the purchase price unchanged.
UsoIVA UsoIVADaConfiguracao(std::string_view valor) {
  if (valor == "Não") return UsoIVA::kNao;
  if (valor == "Sim" || valor == "Sim - Markup") return UsoIVA::kSobreMarkup;
  if (valor == "Sim - Preço Compra") return UsoIVA::kSobrePrecoCompra;
  return UsoIVA::kOutro;
}

double PrecoVendaDoMarkup(UsoIVA uso, double c, double m, double a) {
  switch (uso) {
    case UsoIVA::kNao:
      return m == 0 ? c : c + c * m / 100;
    case UsoIVA::kSobreMarkup:
      if (m > 0) return c + a * (c * m / 100) / 100;
      return m == 0 ? c + c * a / 100 : c;
    case UsoIVA::kSobrePrecoCompra:
      // The rates compound: purchase 100, markup 50 and IVA 10 give 100 x 1.5 x 1.1 = 165. A
      // negative markup returns the purchase price, unlike kNao, where it lowers the price.
      if (m > 0) return c * (1 + m / 100) * (1 + a / 100);
      return m == 0 ? c * (1 + a / 100) : c;
    case UsoIVA::kOutro:
      break;
  }
  return c;
}

namespace {

struct BaseST {
  double ipi, base;
};

// IVA applies to price plus IPI: 100 with IPI 10 % and IVA 40 % gives IPI 10, addition 44 and base
// 154.
BaseST BaseDaSubstituicao(double p, double ipi_rate, double iva) {
  const double ipi = p * ipi_rate / 100;
  const double adicionado = (p + ipi) * iva / 100;
  return {ipi, p + adicionado + ipi};
}

}  // namespace

double ICMSRetidoDentro(double p, double ipi, double iva, double icms) {
  const BaseST b = BaseDaSubstituicao(p, ipi, iva);
  // With that base of 154 and ICMS 18 %, 27.72 less the own 18 leaves 9.72.
  return icms * b.base / 100 - p * icms / 100;
}

double ICMSRetidoFora(double p, double ipi, double iva, double icms) {
  const BaseST b = BaseDaSubstituicao(p, ipi, iva);
  return icms * (b.base + p + b.ipi) / 100;
}

bool SituacaoSubstituida(std::string_view s) { return s == "060" || s == "500" || s == "900"; }

namespace {

// One modality rule: the codes it covers and what they offer.
struct Regra {
  // Rules with fewer than three codes fill the spare slots with "", which is why Aplica refuses an
  // empty code.
  std::array<std::string_view, 3> codigos;
  bool bc, st;
};

constexpr Regra kRegrasCST[] = {
    {{"00", "20", "51"}, true, false},
    {{"10", "70", "90"}, true, true},
    {{"30", "", ""}, false, true},
};
constexpr Regra kRegrasCSOSN[] = {
    {{"900", "", ""}, true, true},
    {{"201", "202", "203"}, false, true},
};

// The first rule holding the code wins; without a match `m` keeps its values, so both lists stay
// disabled.
template <size_t N>
void Aplica(const Regra (&regras)[N], std::string_view codigo, ModalidadesBC& m) {
  for (const Regra& r : regras)
    if (std::find(r.codigos.begin(), r.codigos.end(), codigo) != r.codigos.end() && !codigo.empty()) {
      m.lista_bc = r.bc;
      m.lista_st = r.st;
      return;
    }
}

}  // namespace

ModalidadesBC ModalidadesDaSituacao(std::string_view crt, std::string_view s) {
  ModalidadesBC m;
  // `muda` false tells the caller that nothing was decided; a known regime with an unlisted
  // situation returns `muda` true and both lists off.
  if (s.empty() || (crt != "1" && crt != "2" && crt != "3")) {
    m.muda = false;
    return m;
  }
  m.grupo_st = SituacaoSubstituida(s);
  if (crt == "3") {
    // The origin digit is skipped, so "010" looks up "10" and enables both lists; a code under
    // three characters has no full CST and matches nothing.
    if (s.size() >= 3) Aplica(kRegrasCST, s.substr(1, 2), m);
  } else {
    Aplica(kRegrasCSOSN, s, m);
  }
  return m;
}

bool SituacaoComModalidade(std::string_view s) {
  auto digito = [](char c) { return c >= '0' && c <= '7'; };
  if (s.size() == 3) {
    if (digito(s[0]))
      for (std::string_view cst : {"00", "20", "51", "10", "70", "90", "30"})
        if (s.substr(1) == cst) return true;
  }
  // Three-character codes that failed as origin plus CST are still tried here as CSOSN: "201"
  // passes although "01" is no listed CST, and "1201" is reduced to "201".
  std::string_view csosn = s.size() == 4 && digito(s[0]) ? s.substr(1) : s;
  for (std::string_view c : {"201", "202", "203", "900"})
    if (csosn == c) return true;
  return false;
}

}  // namespace quinvo::products
