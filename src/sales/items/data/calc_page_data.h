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
// What an ST run remembers for later sales, one row at a time (an error
// leaves the rows written so far): the IVA of each NCM towards the client's
// state (TabelaIVAUF, appended or updated; rows with an empty IVA skipped)
// and the IPI rate of each item's NCM (TabelaTIPI, appended when missing).
void MemorizaIVA(db::Connection& banco, const std::vector<std::pair<std::string, std::string>>& ncm_iva,
                 const std::string& uf);
void MemorizaIPI(db::Connection& banco, const std::vector<std::pair<std::string, double>>& ncm_ipi);

std::string IVAMemorizado(db::Connection& banco, const std::string& ncm, const std::string& uf);

}  // namespace quinvo::sales
