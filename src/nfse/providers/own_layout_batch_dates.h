#pragma once
// The dates of the own layouts' requests built as text: a day as those
// requests write it, and the days and amounts a batch of RPS covers (its
// header's period, its header's or trailer's totals).
#include <string>

#include "dfe/states/date_time.h"
#include "nfse/core/notas_fiscais.h"

namespace quinvo::nfse {

// A day as an ISO 8601 calendar date ("2024-03-05").
std::string DataIso(dfe::TDateTime d);
// The earliest and the latest emission date of the component's notes (zero
// dates for no note).
struct TPeriodoDoLote {
  dfe::TDateTime inicio{}, fim{};
};
TPeriodoDoLote PeriodoDoLote(TNotasFiscais& notas);
// The sum of one amount of the notes' service values, in the notes' order.
double SomaDoLote(TNotasFiscais& notas, double (*valor)(const TValores& v));

}  // namespace quinvo::nfse
