/*
 * Computes the IBS and CBS amounts, reads their typed rates and picks the default rates by date.
 * The three public tax functions share one calculation, which rounds inputs and every result to
 * four decimals, so the order of the roundings affects the last digit.
 */
#include "sales/taxes/tax_reform.h"

#include "platform/base/text.h"

namespace quinvo::sales {
namespace {

constexpr int kCurrencyDecimals = 4;

// Ties go to the even digit: 0,00005 becomes 0 and 0,00015 becomes 0,0002.
DecimalNumber Currency(const DecimalNumber& v) { return v.Rounded(kCurrencyDecimals, Rounding::kHalfEven); }

const DecimalNumber kCem = 100;

DecimalNumber Percent(const DecimalNumber& v, const DecimalNumber& p) {
  return Currency(DecimalNumber::Divide(v * p, kCem));
}

// The two reductions multiply rather than add: 60 and 50 leave 0,4 × 0,5 = 20 % of the rate. A
// base or rate that is zero or negative after rounding gives an empty result.
TValoresTributoRT CalculaValorTributoRT(const DecimalNumber& base_in, const DecimalNumber& aliquota_in,
                                        const DecimalNumber& dif_in, const DecimalNumber& red_in,
                                        const DecimalNumber& red2_in) {
  const DecimalNumber base = Currency(base_in), aliquota = Currency(aliquota_in);
  if (base <= DecimalNumber() || aliquota <= DecimalNumber()) return {};
  const DecimalNumber red = Currency(red_in), red2 = Currency(red2_in), dif = Currency(dif_in);
  // (1 − r/100) is exact at six decimals, so the effective rate is rounded once.
  const DecimalNumber efetiva =
      Currency(aliquota * (DecimalNumber(1) - DecimalNumber::Divide(red, kCem)) *
               (DecimalNumber(1) - DecimalNumber::Divide(red2, kCem)));
  // The deferral is taken on the already rounded Valor and is not subtracted from it: base 1000,
  // rate 10, reduction 60 and deferral 10 give Valor 40 and ValorDiferimento 4.
  TValoresTributoRT r;
  r.Valor = Percent(base, efetiva);
  r.ValorDiferimento = Percent(r.Valor, dif);
  return r;
}

}  // namespace

TValoresTributoRT CalculaValorIBSUF(const DecimalNumber& b, const DecimalNumber& a, const DecimalNumber& d,
                                    const DecimalNumber& r, const DecimalNumber& r2) {
  return CalculaValorTributoRT(b, a, d, r, r2);
}
TValoresTributoRT CalculaValorIBSMun(const DecimalNumber& b, const DecimalNumber& a, const DecimalNumber& d,
                                     const DecimalNumber& r, const DecimalNumber& r2) {
  return CalculaValorTributoRT(b, a, d, r, r2);
}
TValoresTributoRT CalculaValorCBS(const DecimalNumber& b, const DecimalNumber& a, const DecimalNumber& d,
                                  const DecimalNumber& r, const DecimalNumber& r2) {
  return CalculaValorTributoRT(b, a, d, r, r2);
}

// Unlike the calculation above, this leaves the result unrounded. No positive reduction means no
// effective rate, not the full one.
std::optional<DecimalNumber> AliquotaEfetivaGrupo(const DecimalNumber& aliquota, const DecimalNumber& reducao) {
  if (reducao <= DecimalNumber()) return std::nullopt;
  return aliquota * (DecimalNumber(1) - DecimalNumber::Divide(reducao, kCem));
}

std::string TextoNumericoRT(std::string_view text) {
  std::string r = text::Trim(text);
  // Drops one comma left after a digit, so "12," reads as "12"; "," and "12,," stay as they are.
  if (r.size() > 1 && r.back() == ',' && r[r.size() - 2] >= '0' && r[r.size() - 2] <= '9') r.pop_back();
  return r;
}

// Unreadable text, zero and negative numbers all come back as nullopt, so the caller cannot tell
// them apart.
std::optional<DecimalNumber> ValorArmazenadoRT(std::string_view text) {
  auto v = DecimalNumber::TryParse(TextoNumericoRT(text));
  if (!v || *v <= DecimalNumber()) return std::nullopt;
  return v;
}

AliquotasPadraoRT AliquotasPadraoPorData(const Date& hoje) {
  // The first year of the reform is a test year with symbolic rates.
  static const Date kInicioCobranca{2027, 1, 1};
  // The start day itself already takes the later rates.
  if (hoje >= kInicioCobranca) return {"0,05", "0,05", "10,50"};
  return {"0,1", "0,0", "0,9"};
}

AliquotasPadraoRT AliquotasPadrao(const Relogio& hoje) { return AliquotasPadraoPorData(hoje()); }

}  // namespace quinvo::sales
