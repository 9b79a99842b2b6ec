#pragma once
// What the invoice calculation page keeps in the work database: the tax
// substitution rows (VendasCalcSBTrib) and the DIFAL rows of the CST 00
// items (VendasDIFALCST00); and the IVA remembered for an NCM and a state.
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "sales/taxes/difal.h"
#include "sales/taxes/st_rows.h"

namespace quinvo::sales {

std::vector<LinhaSTTabela> LeLinhasST(db::Connection& work);
// Replaces every row, in one transaction.
void GravaLinhasST(db::Connection& work, const std::vector<LinhaSTTabela>& linhas);
void LimpaLinhasST(db::Connection& work);

// Replaces every DIFAL row, in one transaction.
void GravaLinhasDifal(db::Connection& work, const std::vector<DifalRow>& linhas);

// AliquotaIVA of TabelaIVAUF for the NCM and the state; empty when none.
std::string IVAMemorizado(db::Connection& banco, const std::string& ncm, const std::string& uf);

}  // namespace quinvo::sales
