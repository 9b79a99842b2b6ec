#pragma once
// The printed contract listing of the Obrelta edition on the text grid: the
// contracts with their service invoices and the year's three totals. A line
// past the page's 50th starts a new page under the header again.
#include <string>
#include <vector>

#include "editions/obrelta/data/contracts_data.h"
#include "platform/report/text_grid.h"

namespace quinvo::editions::obrelta {

struct ContratoListado {
  Contrato contrato;
  std::string razao_social, cliente, cpf_cnpj;
  std::vector<Detalhe> detalhes;
};

struct TotaisListagem {
  double liquido = 0, total = 0, retencao = 0;
};
TotaisListagem Totaliza(const std::vector<ContratoListado>& contratos);
// The three label texts: "Total Líquido NFSe: ", "Valor Total NFSe: ",
// "Total Retenções: " followed by the sum as "###,##0.00".
std::vector<std::string> TextosTotais(const TotaisListagem& t);

// The contracts of a year (or only the contract `id`, whatever its year)
// with their lines in order of issue.
std::vector<ContratoListado> LeContratosListados(db::Connection& conn, int ano, int id = 0);

// All contracts (those without lines leave one empty line), or the selected
// one with whatever lines it has; the totals' texts right-aligned to column
// 115 at the end.
void ImprimeListagemContratos(report::TRDprint& rd, const std::vector<ContratoListado>& contratos,
                              const std::vector<std::string>& totais, bool somente_selecionado);

}  // namespace quinvo::editions::obrelta
