/*
 * Computes the ICMS, IPI and total of an import invoice from item taxes and rates typed at
 * prompts. The prompts come first; then a loop updates the items and sums their taxes, and the
 * last part turns the sums into box texts and the invoice total. Items are changed in place, and
 * later steps reuse earlier results: the ICMS base reads the IPI just raised, and the invoice
 * total can read two boxes back as rounded text.
 */
#include "sales/taxes/import_taxes.h"

namespace quinvo::sales {
namespace {

DecimalNumber Abnt(const DecimalNumber& v) { return v.Rounded(2, Rounding::kAbnt); }

DecimalNumber Lenient(const std::string& text, const DecimalNumber& fallback) {
  auto v = DecimalNumber::TryParse(text);
  return v ? *v : fallback;
}

}  // namespace

ImportResult CalcularImportacao(std::vector<ImportItem>& items, const ImportOptions& options, Prompter& prompter) {
  const DecimalNumber cem = 100, zero;
  ImportResult r;
  std::string reducao_texto;
  if (options.ReducaoICMS) {
    reducao_texto = prompter.Ask({"Informe % de REDUÇÃO de ICMS", "% de Redução de ICMS: ", ""});
  }
  r.TextoAliquotaICMS = prompter.Ask({"Alíquota de ICMS na Importação", "% ICMS Importação: ", ""});
  // Parsed without a fallback, unlike the CIF value and the reduction, which take a default when
  // the text is not a number.
  const DecimalNumber a = DecimalNumber::Parse(r.TextoAliquotaICMS, "% ICMS Importação");
  // At 18% k is 0.82. A rate of 0 or less, or of 100 or more, leaves k at zero or below, and the
  // loop then writes zero base and ICMS instead of dividing.
  const DecimalNumber k = a > zero ? DecimalNumber::Divide(cem - a, cem) : zero;
  DecimalNumber cif;
  if (options.UsarCIF) cif = Lenient(prompter.Ask({"Valor CIF do Produto", "Valor CIF: ", "0"}), zero);
  const DecimalNumber r_base = Lenient(reducao_texto, DecimalNumber(1));

  DecimalNumber pis, cofins, siscomex, ii, transporte;
  for (ImportItem& item : items) {
    // Must run before the IPI total and the ICMS base, since both read the raised value.
    if (options.UsarCIFMaisIIBaseIPI) {
      item.ValorIPIVenda += DecimalNumber::Divide(item.AliquotaIPIVenda * item.ValorII_Imp, cem);
    }
    r.TotalIPIVenda += item.ValorIPIVenda;
    pis += item.ValorPIS_Imp;
    cofins += item.ValorCofins_Imp;
    siscomex += item.ValorSiscomex_Imp;
    ii += item.ValorII_Imp;
    transporte += item.ValorTransporte_Imp;
    if (k > zero) {
      const DecimalNumber x = options.UsarCIF ? cif : Abnt(item.ValorTotalItem);
      DecimalNumber b = DecimalNumber::Divide(x + Abnt(item.ValorII_Imp) + Abnt(item.ValorIPIVenda) +
                                                  Abnt(item.ValorPIS_Imp) + Abnt(item.ValorCofins_Imp) +
                                                  Abnt(item.ValorSiscomex_Imp) + Abnt(item.ValorTransporte_Imp),
                                              k);
      if (options.ReducaoICMS) b = DecimalNumber::Divide(r_base * b, cem);
      item.BaseCalcICMS_Imp = b;
      item.ValorICMS_Imp = DecimalNumber::Divide(a * b, cem);
    } else {
      item.BaseCalcICMS_Imp = zero;
      item.ValorICMS_Imp = zero;
    }
  }

  // Under suspension the totals stay zero while the items keep their computed base and ICMS.
  if (!options.SuspensaoICMS) {
    for (const ImportItem& item : items) {
      r.TotalBaseICMSVenda += item.BaseCalcICMS_Imp;
      r.TotalICMSVenda += item.ValorICMS_Imp;
    }
  }
  const bool has_icms = r.TotalICMSVenda > zero;
  r.Edit7 = has_icms ? r.TotalBaseICMSVenda.ToString() : "0,00";
  r.Edit8 = has_icms ? r.TotalICMSVenda.ToString() : "0,00";
  r.Edit1 = siscomex.Format(2);
  r.Edit2 = cofins.Format(2);
  r.Edit3 = pis.Format(2);
  r.Edit4 = ii.Format(2);
  r.Edit5 = r.Edit6 = "0,00";
  const DecimalNumber produtos = options.TotalProdutosVenda + ii;
  r.Edit11 = produtos.Format(2);
  DecimalNumber despesas = siscomex + cofins + pis + transporte;
  if (!options.ImportacaoExpressa) despesas += ii;
  r.Edit16 = despesas.Format(2);
  // The totals read the boxes as they were written.
  const DecimalNumber edit11 = DecimalNumber::Parse(r.Edit11), edit16 = DecimalNumber::Parse(r.Edit16);
  const DecimalNumber& s = options.TotalServicosVenda;
  if (options.ReducaoICMS) {
    r.TotalNFVenda = edit11 + s + r.TotalIPIVenda + r.TotalICMSVenda + pis + cofins + siscomex;
  } else if (has_icms && !options.ImportacaoExpressa) {
    // The grossed-up base already holds goods, taxes and ICMS: a sum of 820 at 18% gives 1000, of
    // which 180 is ICMS.
    r.TotalNFVenda = r.TotalBaseICMSVenda + s;
  } else {
    r.TotalNFVenda = edit11 + s + r.TotalIPIVenda + edit16;
  }
  r.ValorBrutoFaturar = zero;
  return r;
}

}  // namespace quinvo::sales
