#pragma once
// DIFAL of the CST 00 items sold to a non-contributor: the difference between
// the item's rate and the internal rate of the client's state, on a base
// grossed up by that internal rate.
#include <string>
#include <vector>

#include "platform/base/decimal_number.h"

namespace quinvo::sales {

struct DifalItem {
  int NumeroLanc = 0;
  std::string CodGrupo;
  std::string CodProduto;
  std::string CodSitTrib;
  DecimalNumber AliquotaICMSVenda;
  DecimalNumber ValorTotalItem;
};

// One row of the work table VendasDIFALCST00.
struct DifalRow {
  int NumeroLanc = 0;
  std::string CodGrupo;
  std::string CodProduto;
  DecimalNumber AliquotaICMS;   // the rate difference
  DecimalNumber BaseCalcICMS;   // the grossed-up base, unrounded
  DecimalNumber ValorICMS;      // the DIFAL value, unrounded
};

struct DifalResult {
  std::vector<DifalRow> rows;
  std::string Edit7 = "0,00";
  std::string Edit8 = "0,00";
  DecimalNumber TotalBaseICMSVenda;
  DecimalNumber TotalICMSVenda;
};

// `aliquota_interna_destino` is the internal rate of the client's state (0
// when the state is unknown). A rate of 100 divides by zero at the first
// CST 00 item: DecimalError, which the caller's error box shows.
DifalResult CalcularDifalCST00(const std::vector<DifalItem>& items, const DecimalNumber& aliquota_interna_destino);

}  // namespace quinvo::sales
