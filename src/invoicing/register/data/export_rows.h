#pragma once
// What the register's exports read besides the work table: the items of a
// listed sale.
#include <vector>

#include "invoicing/register/spreadsheet_export.h"
#include "platform/db/connection.h"

namespace quinvo::invoicing::registro {

// The sale's VendasItens in the table's order (NumeroLanc).
std::vector<ItemExportado> ItensDaVenda(db::Connection& fb, int numero_venda);

// The listed rows with their items.
std::vector<LinhaExportada> LinhasComItens(db::Connection& fb, const std::vector<LinhaNFSaida>& linhas);

}  // namespace quinvo::invoicing::registro
