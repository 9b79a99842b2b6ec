/*
 * Holds the arithmetic of a sale: retained ICMS, the split into installments and the tax
 * substitution of a line or an item. The functions keep no state between calls; they take plain
 * numbers and return a result structure. SituacaoLinhaST and SituacaoItemST tell whether a tax
 * code belongs to the line or the item list, and the matching calculations do not repeat that
 * test. Only the installments are rounded here; the tax results come back unrounded.
 */
#include "sales/entry/sale_math.h"

#include <cmath>
#include <set>

#include "platform/base/number.h"
#include "platform/base/text.h"

namespace quinvo::sales::entry {

namespace {

double R2(double v) { return number::RoundHalfAway(v, 2); }

// Origin digits 0 to 7 before each code, and the code alone when asked.
std::set<std::string, std::less<>> ComOrigem(std::initializer_list<const char*> codigos, bool tambem_sozinho) {
  std::set<std::string, std::less<>> s;
  for (const char* c : codigos) {
    if (tambem_sozinho) s.insert(c);
    for (char o = '0'; o <= '7'; ++o) s.insert(std::string(1, o) + c);
  }
  return s;
}

// Differs from the item list below: this one has 500 and lacks 90, the other has 90 and lacks 500.
const std::set<std::string, std::less<>>& ListaLinhas() {
  static const auto s = [] {
    auto r = ComOrigem({"10", "30", "70"}, false);
    r.merge(ComOrigem({"201", "202", "203", "500", "900"}, true));
    return r;
  }();
  return s;
}

const std::set<std::string, std::less<>>& ListaItens() {
  static const auto s = [] {
    auto r = ComOrigem({"10", "30", "70", "90"}, false);
    r.merge(ComOrigem({"201", "202", "203", "900"}, true));
    return r;
  }();
  return s;
}

}  // namespace

// The rates are percentages. Inside the state, price 100, icms 18, ipi 10 and iva 40 give ipi 10,
// base 110 + 44 = 154 and retained 27.72 - 18 = 9.72.
IcmsRetido CalculaIcmsRetido(double preco, double icms, double ipi, double iva, bool dentro_do_estado) {
  IcmsRetido r;
  r.ipi = preco * ipi / 100;
  r.base = preco + r.ipi + (preco + r.ipi) * iva / 100;
  r.retido = dentro_do_estado ? r.base * icms / 100 - preco * icms / 100 : icms * (r.base + preco + r.ipi) / 100;
  return r;
}

// The last installment absorbs the rounding: 100 in 3 gives 33.33 each, a difference of 0.01 and a
// last value of 100 - 66.66 = 33.34. A count of zero or less returns no values.
Parcelas CalculaParcelas(double valor_faturar, double entrada, int quantidade, double desconto) {
  Parcelas p;
  if (quantidade <= 0) return p;
  const double a = valor_faturar - entrada - desconto;
  p.valor_parcela = R2(a / quantidade);
  p.diferenca = std::fabs(R2(a) - R2(p.valor_parcela * quantidade));
  p.valores.assign(static_cast<std::size_t>(quantidade), p.valor_parcela);
  if (p.diferenca > 0) p.valores.back() = R2(valor_faturar - desconto - (quantidade - 1) * p.valor_parcela - entrada);
  return p;
}

std::string PrimeirosCaracteres(const std::string& s, std::size_t n) { return std::string(text::FirstChars(s, n)); }

std::string LetraParcela(int parcela) {
  // The list has 25 letters, without W: installment 23 is "X" and 25 is "Z". Numbers outside 1 to
  // 25 come back as digits.
  static constexpr std::string_view kLetras = "ABCDEFGHIJKLMNOPQRSTUVXYZ";
  if (parcela >= 1 && parcela <= static_cast<int>(kLetras.size())) return std::string(1, kLetras[parcela - 1]);
  return std::to_string(parcela);
}

bool SituacaoLinhaST(std::string_view cod) { return ListaLinhas().count(cod) > 0; }
bool SituacaoItemST(std::string_view cod) { return ListaItens().count(cod) > 0; }

ResultadoLinhaST CalculaLinhaST(const LinhaST& l, const ParametrosST& p) {
  ResultadoLinhaST r;
  const double tp = l.total_produtos;
  // A reduced base ends here: freight does not enter it, total_icms is not calculated and the
  // differential modes below are not reached.
  if (l.reducao > 0) {
    const double b0 = (tp - l.desconto + l.ipi) * l.reducao / 100;
    const double b = b0 + l.iva * b0 / 100;
    const double s = b * l.aliquota_origem / 100 - p.icms_total_venda;
    if (s > 0) {
      r.base = b;
      r.valor = s;
    }
    return r;
  }
  r.total_icms = (tp + l.frete - l.desconto) * l.aliquota_venda / 100;
  r.total_icms_calculado = true;
  const double b1 = tp + l.frete - l.desconto + l.ipi;
  const double b = b1 + l.iva * b1 / 100;
  const double s = b * l.aliquota_origem / 100 - r.total_icms;
  // Base and value are set together and only for a positive tax. With products 1000, sale rate 12,
  // origin rate 18 and iva 40, the value is 1400 * 18% - 120 = 132.
  if (s > 0) {
    r.base = b;
    r.valor = s;
  }
  if (!p.diferencial) return r;
  const double o = l.aliquota_origem, v = l.aliquota_venda;
  // With the differential on, an iva of 0, -1, -2 or -3 selects a formula that replaces base and
  // value; other values keep the result above. For -1 with 1000, v 12 and o 18, the base is 880 /
  // 0.82 = 1073.17 and the value 73.17.
  if (l.iva == 0) {
    r.base = tp + l.frete - l.desconto;
    r.valor = r.base * std::fabs(o - v) / 100;
  } else if (l.iva == -1) {
    r.base = (tp - tp * v / 100) / (1 - o / 100);
    r.valor = r.base * o / 100 - tp * v / 100;
  } else if (l.iva == -2) {
    // Without a positive credit rate this mode has no result of its own, so the flag has to be
    // read before base and value.
    if (!(p.credito_sn > 0)) {
      r.falta_credito_sn = true;
      return r;
    }
    r.base = (tp - tp * p.credito_sn / 100) / (1 - o / 100);
    r.valor = r.base * o / 100 - tp * p.credito_sn / 100;
  } else if (l.iva == -3) {
    r.base = b1 + p.iva_modo3 * b1 / 100;
    r.valor = r.base * o / 100 - tp * v / 100;
  }
  return r;
}

ResultadoItemST CalculaItemST(const ItemST& item, const LinhaST& l) {
  ResultadoItemST r;
  r.aliquota = l.aliquota_origem;
  // A reduction on either the item or the line leads here. Freight stays out of the base, and the
  // ICMS deducted is the reduced one when the item has its own reduction.
  if (item.aliquota_red > 0 || l.reducao > 0) {
    const double b0 = (item.total + item.ipi) * l.reducao / 100;
    r.base = b0 + l.iva * b0 / 100;
    r.valor = r.base * l.aliquota_origem / 100 - (item.aliquota_red > 0 ? item.icms_red : item.icms);
    return r;
  }
  const double b1 = item.total + l.frete + item.ipi;
  r.base = b1 + l.iva * b1 / 100;
  // Unlike the line calculation, the result is not tested for sign, so a negative value is
  // returned as it is.
  r.valor = r.base * l.aliquota_origem / 100 - (item.total + l.frete) * l.aliquota_venda / 100;
  return r;
}

}  // namespace quinvo::sales::entry
