#pragma once
// What the ABC curve reads (the period's outgoing documents and their items)
// and keeps (the work tables CurvaABC and CurvaABC_1).
#include <functional>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "reports/abc_curve.h"

namespace quinvo::reports {

// The company's sales from `de` to `ate` with Status >= 1 and TipoNF "S", by
// TotalGeral; with their items (by ValorTotalItem) when `com_itens`.
// `passo` runs for each sale and each item read.
std::vector<VendaABC> VendasCurvaABC(db::Connection& c, int cod_empresa, const Date& de, const Date& ate,
                                     bool com_itens, const std::function<void()>& passo = {});
// Writes a row of the accumulation into the open CurvaABC table: appended
// when new, else the row of its Codigo changed.
void AcumulaCurvaABC(db::Table& curva_abc, const LinhaABC& l, bool nova);
// Appends the ranking to CurvaABC_1 (the caller holds the transaction).
void GravaResultadoCurvaABC(db::Connection& local, const std::vector<LinhaABC>& resultado);
void LimpaCurvaABC(db::Connection& local);

}  // namespace quinvo::reports
