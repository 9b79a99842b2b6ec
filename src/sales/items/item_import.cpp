#include "sales/items/item_import.h"

#include "platform/base/text.h"

namespace quinvo::sales {

using N = DecimalNumber;

std::optional<ICMSImportacaoItem> CalculaICMSImportacaoItem(const ImpostosImportacaoItem& i, Prompter& prompter) {
  // The index picks its rate by its text as typed ("0,88", "0,82").
  const std::string& indice = i.Indice;
  auto k = N::TryParse(text::Trim(indice));
  // Zero or unreadable would divide by zero; a negative index would give the
  // item a negative ICMS base and amount, which no NF-e can carry.
  if (!k || *k <= N()) {
    prompter.Tell(kIndiceImportacaoZero);
    return std::nullopt;
  }
  ICMSImportacaoItem r;
  r.Indice_Imp = *k;
  r.BaseCalcICMS_Imp = N::Divide(i.ValorIPIVenda + i.ValorTotalItem + i.ValorPIS_Imp + i.ValorCofins_Imp +
                                     i.ValorSiscomex_Imp + i.ValorII_Imp + i.ValorTransporte_Imp,
                                 *k);
  N aliquota;
  if (indice == "0,88") {
    aliquota = 12;
  } else if (indice == "0,82") {
    aliquota = 18;
  } else {
    auto a = N::TryParse(prompter.Ask({"Informe a alíquota de ICMS para o índice " + indice, "Alíquota: ", ""}));
    aliquota = a ? *a : N();
  }
  r.ValorICMS_Imp = N::Divide(r.BaseCalcICMS_Imp * aliquota, 100);
  return r;
}

std::string ValorImpostoImportacao(const std::string& aliquota, const DecimalNumber& total) {
  auto a = N::TryParse(text::Trim(aliquota));
  return N::Divide((a ? *a : N(1)) * total, 100).Format(3);
}

}  // namespace quinvo::sales
