#include "nfse/providers/own_layout_batch_dates.h"

#include <algorithm>

#include "dfe/text/date_time_text.h"

namespace quinvo::nfse {

std::string DataIso(dfe::TDateTime d) { return dfe::texto::FormatarDataHora(d, "yyyy-mm-dd"); }

TPeriodoDoLote PeriodoDoLote(TNotasFiscais& notas) {
  TPeriodoDoLote p;
  for (int i = 0; i < notas.Count(); ++i) {
    const dfe::TDateTime d = notas.Items(i).NFSe().DataEmissao;
    p.inicio = i == 0 ? d : std::min(p.inicio, d);
    p.fim = i == 0 ? d : std::max(p.fim, d);
  }
  return p;
}

double SomaDoLote(TNotasFiscais& notas, double (*valor)(const TValores& v)) {
  double soma = 0;
  for (int i = 0; i < notas.Count(); ++i) soma += valor(notas.Items(i).NFSe().Servico.Valores);
  return soma;
}

}  // namespace quinvo::nfse
