#pragma once
// The stored copy of a sale's items (work table VendasItensTMP_Copia of the
// local work file): storing the items of the sale in progress, one line per
// product, and taking them back into a sale.
#include <vector>

#include "platform/db/connection.h"
#include "sales/common/work_item.h"

namespace quinvo::sales::entry {

// Replaces the stored copy by the work lines that have a group, a code and a
// description, the first line of each product only; one transaction.
// Returns the lines stored.
int SalvarItensCopia(db::Connection& local);

// The stored lines to take back: those with a group, a code and a
// description whose product `itens` does not hold yet, as they were stored.
std::vector<vendas::ItemVendaTMP> ItensCopiaResgatar(db::Connection& local,
                                                     const std::vector<vendas::ItemVendaTMP>& itens);

// Takes the stock of a line that lowers stock (BaixarEstoque "S") from the
// product and its extra components (QtdeBaixar x quantity), by QtdeAtual =
// QtdeAtual - q, when the product's stock row has Baixar "S"; in the
// caller's transaction.
void TomaEstoqueItem(db::Connection& principal, const vendas::ItemVendaTMP& item);

}  // namespace quinvo::sales::entry
