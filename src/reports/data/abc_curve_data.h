#pragma once
// What the ABC curve reads (the period's outgoing documents and their items)
// and keeps (the work tables CurvaABC and CurvaABC_1).
#include <functional>
#include <vector>

#include "platform/db/connection.h"
#include "reports/abc_curve.h"

namespace quinvo::reports {

// The company's sales from `de` to `ate` with Status >= 1 and TipoNF "S", by
// TotalGeral; with their items (by ValorTotalItem) when `com_itens`.
// `passo` runs for each sale and each item read.
std::vector<VendaABC> VendasCurvaABC(db::Connection& c, int cod_empresa, const Date& de, const Date& ate,
                                     bool com_itens, const std::function<void()>& passo = {});
// Replaces both work tables, in one transaction.
void GravaCurvaABC(db::Connection& local, const CurvaABC& curva);
void LimpaCurvaABC(db::Connection& local);

}  // namespace quinvo::reports
