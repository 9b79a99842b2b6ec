#pragma once
// The tax-reform groups of the sale's lines (IS, IBS/CBS, presumed credits,
// government purchase, credit transfer, ZFM credit): eight work tables of the
// sale in progress and eight stored tables of the same names, and the moves
// between them. None of these routines catches an error or opens a
// transaction: they run in the caller's.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "sales/common/work_item.h"

namespace quinvo::vendas {

// A line of the work tables (or of a stored sale).
struct ChaveItemRT {
  int NumeroLanc = 0;
  std::string CodGrupo;
  std::string CodProduto;
};


// The data columns both forms of each table have, read once for a run of
// several lines.
struct ColunasTributosRT {
  std::map<std::string, std::vector<std::string>, std::less<>> por_tabela;
};

// Writes the line's work rows into the stored tables of sale `numero_venda`
// (the first work row per table; updates the stored row or inserts one).
// A table without a work row keeps its stored rows.
void GravarTributosRTItem(db::Connection& principal, db::Connection& local, int numero_venda, const ChaveItemRT& item,
                          ColunasTributosRT* colunas = nullptr);
// Replaces the work tables' rows by the stored rows of a sale.
void CarregarTributosRTVenda(db::Connection& principal, db::Connection& local, int numero_venda);
// Deletes the work rows with the line's NumeroLanc and the line's stored rows of the sale.
void ExcluirTributosRTItem(db::Connection& principal, db::Connection& local, int numero_venda, const ChaveItemRT& item);
// Recomputes the IS and IBS/CBS amounts of the line's work rows from its total.
void RecalcularTributosRTItem(db::Connection& local, const ChaveItemRT& item, double valor_total);
// Appends the stored rows of item `origem` of sale `numero_venda` to the
// work tables as line `novo_lanc` (a merged line).
void CopiarTributosRTItemParaTMP(db::Connection& principal, db::Connection& local, int numero_venda,
                                 const ChaveItemRT& origem, int novo_lanc);
// The same for the IBS/CBS row alone, without the Simples Nacional amounts (a re-used line).
void CopiarIBSCBSItemParaTMP(db::Connection& principal, db::Connection& local, int numero_venda,
                             const ChaveItemRT& origem, int novo_lanc);

}  // namespace quinvo::vendas
