#pragma once
// The rows of the current-account reports: the ledger entries of a bank (or
// the free ledger, or the whole company) in the period by the menu's paid
// state, side and order, and the period's future entries.
#include <optional>
#include <vector>

#include "finance/ledger/account_reports.h"
#include "finance/ledger/data/ledger_store.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace quinvo::finance {

struct SelecaoConta {
  int empresa = 0;
  std::optional<int> num_banco;  // none: every ledger of the company
  Date de, ate;
  EstadoPago pago = EstadoPago::Todos;
  LadoRelatorio lado = LadoRelatorio::Todos;
  int ordem = -1;
  // The detail filters of the report menu: the document number that holds
  // an expense or revenue code, the supplier, the client.
  std::optional<std::string> documento;
  std::optional<int> fornecedor;
  std::optional<int> cliente;
};
// The statement of a selection built line by line: "SELECT *", "FROM ContaCorrente", "WHERE",
// one condition a line joined by "and", parameters :Par0, :Par1, ... in their order, then the
// order column.
ConsultaSql SqlSelecaoLancamentos(const SelecaoConta& s);
// Opens the selection on `q`, on its first row.
void AbreSelecao(db::Query& q, const SelecaoConta& s);
// Opens the selection on `q` and gives its rows; `q` stays open on it, on its first row.
std::vector<LinhaRelatorio> SelecionaLancamentos(db::Query& q, const SelecaoConta& s);
std::vector<LinhaRelatorio> SelecionaLancamentos(db::Connection& c, const SelecaoConta& s);

// Future entries of the company, of one bank number or of any, whose due
// date (or launch date) lies in the period, by due date.
std::vector<LinhaRelatorio> FuturosDoPeriodo(db::Connection& c, int empresa, std::optional<int> num_banco,
                                             const Date& de, const Date& ate, bool por_lancamento);

}  // namespace quinvo::finance
