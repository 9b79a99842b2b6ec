#pragma once
// ICMS of an import entry invoice, computed "from the inside": the ICMS is
// part of its own base, which gathers the customs value of the goods and the
// import taxes entered per item.
#include <string>
#include <vector>

#include "platform/base/decimal_number.h"
#include "sales/taxes/prompter.h"

namespace quinvo::sales {

struct ImportItem {
  DecimalNumber ValorTotalItem;
  DecimalNumber AliquotaIPIVenda;
  DecimalNumber ValorIPIVenda;  // written back with UsarCIFMaisIIBaseIPI
  DecimalNumber ValorII_Imp;
  DecimalNumber ValorPIS_Imp;
  DecimalNumber ValorCofins_Imp;
  DecimalNumber ValorSiscomex_Imp;
  DecimalNumber ValorTransporte_Imp;
  // results
  DecimalNumber BaseCalcICMS_Imp;
  DecimalNumber ValorICMS_Imp;
};

struct ImportOptions {
  bool ReducaoICMS = false;            // "Redução de ICMS na Importação"
  bool SuspensaoICMS = false;          // "Suspensão de ICMS"
  bool UsarCIF = false;                // "Usar valor do CIF para BC do ICMS na importação"
  bool UsarCIFMaisIIBaseIPI = false;   // "Usar CIF + II na BC do IPI"
  bool ImportacaoExpressa = false;     // "Imp. Expressa (UPS/DHL/FedEx/Correios)"
  DecimalNumber TotalProdutosVenda;    // P
  DecimalNumber TotalServicosVenda;    // S
};

struct ImportResult {
  DecimalNumber TotalBaseICMSVenda;  // B
  DecimalNumber TotalICMSVenda;      // V
  DecimalNumber TotalIPIVenda;       // I
  DecimalNumber TotalNFVenda;        // T
  DecimalNumber ValorBrutoFaturar;   // G
  std::string TextoAliquotaICMS;
  std::string Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit11, Edit16;
};

// Asks the base percentage (with ReducaoICMS), the import ICMS rate and the
// CIF value (with UsarCIF). An import rate that is not a number raises
// ConversionError before any item changes. A rate not between 0 and 100
// (exclusive) computes no base: the items' import base and ICMS are zeroed,
// so no value of an earlier run is summed again.
ImportResult CalcularImportacao(std::vector<ImportItem>& items, const ImportOptions& options, Prompter& prompter);

}  // namespace quinvo::sales
