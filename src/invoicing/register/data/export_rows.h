#pragma once
// What the register's exports read besides the work table: the items of a
// listed sale.
#include <vector>

#include "invoicing/register/spreadsheet_export.h"
#include "invoicing/register/text_exports.h"
#include "invoicing/register/text_reports.h"
#include "platform/db/connection.h"

namespace quinvo::invoicing::registro {

// The sale's VendasItens in the table's order (NumeroLanc).
std::vector<ItemExportado> ItensDaVenda(db::Connection& fb, int numero_venda);

// The listed rows with their items.
std::vector<LinhaExportada> LinhasComItens(db::Connection& fb, const std::vector<LinhaNFSaida>& linhas);

// The items of a sale with their PIS/COFINS values; with a group and a CFOP
// only those items (the CFOP compared as typed).
std::vector<ItemCFOP> ItensCFOP(db::Connection& fb, int numero_venda, const std::string& grupo = {},
                                const std::string& cfop = {});
// CodFiscalOP of the operation natures of type "SDE" or "SFE", in table order.
std::vector<std::string> CFOPsDeSaida(db::Connection& fb);
// The sale's VendasHistorico by date.
std::vector<HistoricoVenda> HistoricoDaVenda(db::Connection& fb, int numero_venda);
// The items of the text exports: of the company's sale with that NF-e
// number (the first one; all of them with `todas_as_vendas`), optionally
// only those of one NCM as stored; or of one sale by its number.
std::vector<ItemTexto> ItensDaNFe(db::Connection& fb, int cod_empresa, long long numero_nfe, const std::string& ncm,
                                  bool todas_as_vendas);
std::vector<ItemTexto> ItensTextoDaVenda(db::Connection& fb, int numero_venda);
// Fills the unit and group of the registered product of each item.
void ProdutosDosItens(db::Connection& fb, std::vector<ItemTexto>& itens);

// "RazaoSocial | NomeFantasia" of the company.
std::string LegendaEmpresa(db::Connection& fb, int cod_empresa);

}  // namespace quinvo::invoicing::registro
