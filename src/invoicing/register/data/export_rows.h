#pragma once
// What the register's exports read besides the work table: the items of a
// listed sale.
#include <functional>
#include <vector>

#include "invoicing/register/spreadsheet_export.h"
#include "invoicing/register/text_exports.h"
#include "invoicing/register/text_reports.h"
#include "platform/db/connection.h"

namespace quinvo::invoicing::registro {

// The sale's VendasItens in the table's order (NumeroLanc).
std::vector<ItemExportado> ItensDaVenda(db::Connection& fb, int numero_venda);


// The items of a sale with their PIS/COFINS values; with a group and a CFOP
// only those items (the CFOP compared as typed).
std::vector<ItemCFOP> ItensCFOP(db::Connection& fb, int numero_venda, const std::string& grupo = {},
                                const std::string& cfop = {});
// The sums of the text reports in the local work tables (each emptied
// first), read back in table order:
// NFSaidaCFOP: seeded with the outgoing CFOPs (each once; `mensagens`
// pumps the window messages once per operation nature read), the items'
// PIS, COFINS and totals added to the row of their CFOP (an item of another
// CFOP skipped), the rows that received nothing deleted;
std::vector<TotalCFOP> SomaPorCFOP(db::Connection& local, const std::vector<std::string>& cfops_saida,
                                   const std::vector<ItemCFOP>& itens, const std::function<void()>& mensagens = {});
// NFGrupoCFOP: one row per group, product and CFOP with the sums of its items.
std::vector<TotalProduto> SomaPorProduto(db::Connection& local, const std::vector<ItemCFOP>& itens);
// AcumulaCFOP: the items' quantities per invoice number, CFOP and unit (both
// without surrounding blanks), read in ascending NumeroNF.
void LimpaAcumulaCFOP(db::Connection& local);
void AcumulaCFOP(db::Connection& local, long long numero_nf, const std::vector<ItemTexto>& itens);
std::vector<AcumuladoCFOP> LeAcumulaCFOP(db::Connection& local);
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

// The company caption of the main form: the legal and the trade name of the
// company settings (fields 2 and 3) joined by " | ".
std::string LegendaEmpresa();

}  // namespace quinvo::invoicing::registro
