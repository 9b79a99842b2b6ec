#pragma once
// The printed contract listing of the Obrelta edition on the text grid: the
// contracts with their service invoices and the year's three totals. A line
// past the page's 50th starts a new page under the header again.
#include <string>
#include <vector>

#include "editions/obrelta/data/contracts_data.h"
#include "platform/report/text_grid.h"

namespace quinvo::editions::obrelta {

struct TotaisListagem {
  double liquido = 0, total = 0, retencao = 0;
};
// The three label texts: "Total Líquido NFSe: ", "Valor Total NFSe: ",
// "Total Retenções: " followed by the sum as "###,##0.00".
std::vector<std::string> TextosTotais(const TotaisListagem& t);

// The report of the listing form's contracts on its RDprint2: all of them
// (those without lines leave one empty line) or the selected one, as the
// print menu's radio buttons say, then the form's three total labels
// right-aligned to column 115.
void ImprimeListagemContratos();
// The contract list's current contract at the report line, then the detail
// list's rows from its current one to its end.
void ImprimeContrato();

}  // namespace quinvo::editions::obrelta
