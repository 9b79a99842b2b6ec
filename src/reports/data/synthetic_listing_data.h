#pragma once
// What the synthetic product listing reads: the period's outgoing invoices
// with their operation's CFOP, client CPF/CNPJ and items, and the sale
// totals of each registered product.
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "reports/synthetic_listing.h"

namespace quinvo::reports {

// Vendas of the company, Situacao "NF" and TipoNF "S", issued from `de` to
// `ate`, by NumeroNFe.
std::vector<NotaSintetica> NotasSinteticas(db::Connection& c, int cod_empresa, const Date& de, const Date& ate);
// Per CadProdutos row (registry order): the items issued in the period on
// the company's outgoing invoices whose own CFOP counts as a sale.
std::vector<ProdutoSintetico> ProdutosSinteticos(db::Connection& c, int cod_empresa, const Date& de, const Date& ate);

}  // namespace quinvo::reports
