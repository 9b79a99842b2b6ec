#pragma once
// What the sold-products list reads from the database and writes to the
// work file: the invoiced sales of a company, their items, the period's
// items of one group or product, the export's client, carrier and
// instalments, and the month totals of TotalProdutos.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "reports/sold_products.h"

namespace quinvo::reports {

// Sets `q` on the invoiced sales ("NF") of the company issued from `de` to
// `ate` (both included), of one client when `cliente` is above 0, ordered
// by NumeroNFe.
void ProgramaVendasNF(db::Query& q, int cod_empresa, const Date& de, const Date& ate, int cliente);
// The current row of a query over Vendas (no items).
VendaVendida LeVenda(const db::Dataset& q);
// The current row of a query over VendasItens.
ItemVendido LeItem(const db::Dataset& q);
// The items of a sale ordered by `ordem` ("Emissao", "CodGrupo").
std::vector<ItemVendido> ItensDaVenda(db::Connection& c, int numero_venda, const std::string& ordem);
// Sets `q` on the items of a sale ordered by `ordem` ("Emissao", the list's
// items grid; "CodGrupo", the general listing).
void ProgramaItens(db::Query& q, int numero_venda, const std::string& ordem = "Emissao");

// The items of the company's invoiced sales from `de` to `ate` whose group
// (`por_grupo`) or product code is `codigo`, by DataEmissao and NumeroNFe.
std::vector<ItemPeriodo> ItensDoPeriodo(db::Connection& c, int cod_empresa, const Date& de, const Date& ate,
                                        bool por_grupo, const std::string& codigo);

// Fills the client's CPF_CNPJ, the carrier and the instalments of a sale.
void CompletaExportacao(db::Connection& c, VendaVendida& v);

// Replaces the rows of TotalProdutos, in one transaction.
void GravaTotalProdutos(db::Connection& local, const std::vector<TotalProduto>& totais);
void LimpaTotalProdutos(db::Connection& local);

}  // namespace quinvo::reports
