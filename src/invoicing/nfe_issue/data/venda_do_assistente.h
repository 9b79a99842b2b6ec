#pragma once
// The sale of the wizard as the NF-e build reads it: the pages the wizard
// reports (sale slot LerTelaVenda), the sale in progress, the client row of
// the main data module, the staged items and their tax-reform rows of the
// work database, and the lookups on the company database.
#include "invoicing/nfe_issue/venda_nfe.h"

namespace quinvo::db {
class Connection;
}

namespace quinvo::invoicing {

VendaNFe VendaDoAssistente();

// The tax lookups of the build on the company database `empresa`: the
// Simples Nacional credit of the company by CFOP (CadEmpresasCredSNCFOP) and
// the destination's internal rate of the DIFAL (TABELAICMS, by the issuer's
// state of company setting 8, the client's state and contribution and sales
// setting 21). Reads the company, settings and client of `v` as they are
// now: call it once they are filled. The connection must outlive `v`.
void LigaConsultasFiscais(VendaNFe& v, db::Connection& empresa);

}  // namespace quinvo::invoicing
