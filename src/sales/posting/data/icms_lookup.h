#pragma once
// The ICMS rate lookups of the sale in progress in the table TABELAICMS (one
// row per state of origin, one rate column per state of destination).
#include <string>
#include <string_view>

#include "platform/db/connection.h"
#include "sales/common/sale_state.h"
#include "sales/posting/data/sale_storing.h"

namespace quinvo::vendas {

// The cell (row of state `uf_linha`, column of state `uf_coluna`) rounded to
// 2 decimals; the table's first row when no row has that state; 0 for a
// column state outside the 27 or a null cell.
double AliquotaTabelaICMS(db::Connection& c, std::string_view uf_linha, std::string_view uf_coluna);

// The issuer's state to the client's (item entry).
double AliquotaICMSPorUFCliente(db::Connection& c, const ClienteVenda& cliente, std::string_view uf_empresa);
// The client state's internal rate (DIFAL rows of the NF-e calculation).
double AliquotaICMSInternaUFCliente(db::Connection& c, const ClienteVenda& cliente);
// The destination rate of the NF-e group for the destination state, by sales setting 21.
double AliquotaICMSUFDestino(db::Connection& c, const ClienteVenda& cliente, std::string_view uf_empresa,
                             std::string_view aliq_icms_orig_fcp_dest);

// When the rate the NF-e takes as the client state's internal rate (the one
// above) is not in the table: what the taxes page says, naming the state,
// the row and column read and where to register it; "" when the rate is
// there or the client's state is none of the 27. The rate itself stays 0.
std::string AvisoAliquotaUFDestino(db::Connection& c, const ClienteVenda& cliente, std::string_view uf_empresa,
                                   std::string_view aliq_icms_orig_fcp_dest);

// The DIFAL rates of the current NF-e item (its ICMS situation in
// `a.CodSitTribItem`) into `a`. Throws when the situation does not begin with a digit.
void CalcularAliquotaICMSInterestadual(db::Connection& c, const ClienteVenda& cliente, std::string_view uf_empresa,
                                       std::string_view aliq_icms_orig_fcp_dest, AliquotasICMSVenda& a);

}  // namespace quinvo::vendas
