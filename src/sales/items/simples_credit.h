#pragma once
// The Simples Nacional ICMS credit statements of the NF-e's additional
// information: one line per CSOSN family (101, 201) and CFOP of the sale's
// items, with the credit rate the issuing company registered for that CFOP.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/decimal_number.h"
#include "platform/db/connection.h"

namespace quinvo::sales {

struct ItemCreditoSN {
  std::string CodSitTrib;
  std::string CFOP;
  DecimalNumber ValorTotalItem;
};

// "101" for 101, 0101, 1101, 2101; "201" for 201, 0201, 1201, 2201; else "".
std::string FamiliaCSOSNCredito(std::string_view cod_sit_trib);

// The lines, in the order of family and CFOP. `aliquota_cfop` gives the
// company's credit rate of a CFOP (0 when none); a family and CFOP with no
// rate above zero writes no line. `com_valor` is false for an ICMS/IPI
// complement: the 201 line then carries no amount.
std::vector<std::string> LinhasCreditoSN(const std::vector<ItemCreditoSN>& itens,
                                         const std::function<DecimalNumber(const std::string&)>& aliquota_cfop,
                                         bool com_valor);

// AliquotaCredSN of the company's CadEmpresasCredSNCFOP row of the CFOP; 0
// when there is none.
DecimalNumber AliquotaCredSNCFOP(db::Connection& conn, int cod_empresa, const std::string& cfop);

// The items of the work table VendasItensTMP, in table order.
std::vector<ItemCreditoSN> ItensCreditoSN(db::Connection& work);

// Appends to `memo` the credit lines of the items of the work table `itens`
// (VendasItensTMP), with the rates company `cod_empresa` registered on
// `conn` by CFOP; `com_valor` false for an ICMS/IPI complement.
void GerarTextoCredSN(db::Connection& conn, db::Connection& itens, int cod_empresa, bool com_valor,
                      std::vector<std::string>& memo);

}  // namespace quinvo::sales
