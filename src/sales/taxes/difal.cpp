/*
 * Works in one pass over the items, skipping those not fully taxed by their CST, and rounds the
 * sums rather than the rows, so the cents of the totals come from unrounded row values.
 */
#include "sales/taxes/difal.h"

#include "sales/taxes/tax_codes.h"

namespace quinvo::sales {

DifalResult CalcularDifalCST00(const std::vector<DifalItem>& items, const DecimalNumber& aliquota_interna_destino) {
  DifalResult result;
  const DecimalNumber cem = 100;
  const DecimalNumber r = aliquota_interna_destino.Rounded(2, Rounding::kAbnt);
  // The rate enters here unrounded, while the difference below uses it at two decimals. At 18 the
  // divisor is 0.82, so 1000 becomes 1219.51.
  const DecimalNumber divisor = DecimalNumber(1) - DecimalNumber::Divide(aliquota_interna_destino, cem);
  DecimalNumber soma_base, soma_valor;
  for (const DifalItem& item : items) {
    if (!TributadaIntegralmente(item.CodSitTrib)) continue;
    const DecimalNumber a = item.AliquotaICMSVenda.Rounded(2, Rounding::kAbnt);
    const DecimalNumber d = (a - r).Abs();
    const DecimalNumber b = DecimalNumber::Divide(item.ValorTotalItem, divisor);
    const DecimalNumber v = DecimalNumber::Divide(b * d, cem);
    result.rows.push_back({item.NumeroLanc, item.CodGrupo, item.CodProduto, d, b, v});
    soma_base += b;
    soma_valor += v;
  }
  result.Edit7 = soma_base.Format(2);
  result.Edit8 = soma_valor.Format(2);
  result.TotalBaseICMSVenda = soma_base.Rounded(2, Rounding::kAbnt);
  result.TotalICMSVenda = soma_valor.Rounded(2, Rounding::kAbnt);
  return result;
}

}  // namespace quinvo::sales
