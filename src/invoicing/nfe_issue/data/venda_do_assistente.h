#pragma once
// The sale of the wizard as the NF-e build reads it: the pages the wizard
// reports (sale slot LerTelaVenda), the sale in progress, the client row of
// the main data module, the staged items and their tax-reform rows of the
// work database, and the lookups on the company database.
#include "invoicing/nfe_issue/venda_nfe.h"

namespace quinvo::invoicing {

VendaNFe VendaDoAssistente();

}  // namespace quinvo::invoicing
