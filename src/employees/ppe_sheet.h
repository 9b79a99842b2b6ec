#pragma once
// The "FICHA DE CONTROLE DE ENTREGA DE EPIs" an employee signs: the
// employee's header, the items and training months of the control sheet,
// the declaration and the material handed out, on a 70 x 84 text grid.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/report/text_grid.h"

namespace quinvo::employees {

struct EntregaEPI {
  std::string codigo;
  std::optional<Date> liberacao;
  std::string ca;
  std::optional<Date> devolucao;
};

struct DadosFichaEPI {
  std::string nome, funcao, admissao, setor;
  std::string empresa;  // the company's legal name
  std::vector<std::pair<std::string, std::string>> itens;     // code, description
  std::vector<std::pair<std::string, std::string>> treinos;   // month, year
  std::vector<EntregaEPI> entregas;
};

// Sets the grid up (70 lines, 84 columns, 12 cpi, preview on), writes the
// sheet and closes the job (which shows the preview or hands the grid to
// `rd.Saida`).
void ImprimeFichaEPI(report::TRDprint& rd, const DadosFichaEPI& d);

}  // namespace quinvo::employees
