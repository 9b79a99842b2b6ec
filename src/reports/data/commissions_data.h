#pragma once
// What the commission report reads and writes: the commission rows of a
// search with their sale's details, the recalculated commissions (stored in
// one transaction), the work table, the salesperson's clients.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "reports/commissions.h"

namespace quinvo::reports {

struct FiltroComissoes {
  std::string tipo;       // "OS", "PD", "NF"; anything else selects nothing
  int vendedor = 0;
  std::optional<int> empresa;  // nullopt: every company
  Date de, ate;
  std::string pagamento;  // "PAGAS", "NÃO PAGAS", else every row (NF only)
};
// The rows, one per sale (the first row of a sale), by DataVenda, with the
// sale's NF-e number, first item and gross weight; values in two decimals.
std::vector<LinhaComissao> SelecionaComissoes(db::Connection& c, const FiltroComissoes& f);
// Comissao of the client's first CadClientesVendedores row.
std::optional<double> PercentualCliente(db::Connection& c, int cod_cliente);
// Recomputes the rows (a fixed percentage, or the client's link when
// `percentual` is empty) and stores each in the sale's first ComissaoVend
// row, all in one transaction. `passo` runs before each row (the window
// messages of a long search).
void RecalculaComissoes(db::Connection& c, std::vector<LinhaComissao>& linhas, std::optional<double> percentual,
                        const std::function<void()>& passo = {});
// Deletes every ComissaoVend row of the sale (one transaction).
void ExcluiComissao(db::Connection& c, int numero_venda);
// The work table ComissaoVend replaced by the rows (one transaction); `passo`
// runs before each row.
void GravaComissoesTrabalho(db::Connection& local, const std::vector<LinhaComissao>& linhas,
                            const std::function<void()>& passo = {});
void LimpaComissoesTrabalho(db::Connection& local);
// The names of the salesperson's clients by client code; empty when the
// salesperson has no link.
std::vector<std::string> ClientesDoVendedor(db::Connection& c, int vendedor);

}  // namespace quinvo::reports
