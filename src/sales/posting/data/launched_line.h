#pragma once
// Storing a line built from the item entry page: the line goes to the end of
// the work table and, when the tax-substitution calculator changed them, the
// product's purchase price and fiscal purchase data go to its registry.
#include "platform/db/connection.h"
#include "sales/posting/item_launch.h"

namespace quinvo::vendas {

// One transaction on each database; the line's NumeroLanc becomes the lines
// already there + 1, and is returned. A line that failed to build was never
// appended, so nothing half-filled stays behind.
int GravarLinhaLancada(db::Connection& principal, db::Connection& local, LinhaLancada lancada);

}  // namespace quinvo::vendas
