#pragma once
// The consumption reports of the Obrelta edition on the 50 × 117 text grid:
// the entries of one kind for a period with the kind's total; the fuel
// report also shows each fill's kilometres per litre.
#include <string>
#include <vector>

#include "editions/obrelta/consumption.h"
#include "platform/report/text_grid.h"

namespace quinvo::editions::obrelta {

struct RelatorioConsumo {
  Consumo tipo = Consumo::Refeicoes;
  std::string de, ate;  // the period as typed
  std::vector<Lancamento> linhas;
  // Fuel: the reading before the period and the lowest and highest reading
  // of the period's fills that are not "OUTROS".
  double km_referencia = 0, km_menor = 0, km_maior = 0;
};

// "REFEICOES", "COMBUSTIVEL", "TELEFONES", "MANUTENCAO", "DESPESAS".
const char* TipoConsumoTexto(Consumo tipo);

// The fuel fills' averages, in the order of the rows ("OUTROS": 0).
std::vector<double> MediasCombustivel(const RelatorioConsumo& r);

// Opens the job and composes every page; ImprimeConsumo then closes it,
// which shows the preview.
void ComponheConsumo(report::TRDprint& rd, const RelatorioConsumo& r);
void ImprimeConsumo(report::TRDprint& rd, const RelatorioConsumo& r);

}  // namespace quinvo::editions::obrelta
