#pragma once
// The import ICMS of one item of an import sale: the customs value and the
// import taxes of the item divided by the index ("0,88": 12 %, "0,82": 18 %,
// any other index: the rate asked).
#include <optional>
#include <string>

#include "platform/base/decimal_number.h"
#include "sales/taxes/prompter.h"

namespace quinvo::sales {

struct ImpostosImportacaoItem {
  DecimalNumber ValorTotalItem, ValorIPIVenda, ValorPIS_Imp, ValorCofins_Imp, ValorSiscomex_Imp, ValorII_Imp,
      ValorTransporte_Imp;
  std::string Indice;  // the index as typed
};

struct ICMSImportacaoItem {
  DecimalNumber Indice_Imp, BaseCalcICMS_Imp, ValorICMS_Imp;
};

inline constexpr const char* kIndiceImportacaoZero = "Informe o índice da alíquota (maior que zero)!";

// nullopt: the index is not a number above zero (the user is told, nothing
// is written): zero would divide the base by zero, a negative index would
// make the base and the ICMS negative.
std::optional<ICMSImportacaoItem> CalculaICMSImportacaoItem(const ImpostosImportacaoItem& i, Prompter& prompter);

// The PIS or COFINS amount of the rate button: rate × total / 100 with three
// decimals; a rate that is not a number counts as 1.
std::string ValorImpostoImportacao(const std::string& aliquota, const DecimalNumber& valor_total_item);

}  // namespace quinvo::sales
