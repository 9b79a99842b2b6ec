#pragma once
// The stored copy of a sale's items (work table VendasItensTMP_Copia of the
// local work file): storing the items of the sale in progress, one line per
// product, and taking them back into a sale.
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "sales/common/work_item.h"

namespace quinvo::sales::entry {

// The issuing company's rule for copying items between sales (its
// CadEmpresas row): BloquearCopiaItens "Sim" refuses the XML import and the
// stored copy, and leaves the re-use of issued items to the users named in
// UsuariosReutilizarItens (separated by ";" or ","). A company without a
// row, or with the columns empty, copies freely.
struct RegraCopiaItens {
  bool bloqueada = false;
  std::vector<std::string> usuarios;
};
RegraCopiaItens LeRegraCopiaItens(db::Connection& principal, int cod_empresa);
// Whether `usuario` may re-use issued items: always when the copy is not
// blocked; else only a logged user whose name, in capitals, is listed.
bool PodeReutilizarItens(const RegraCopiaItens& regra, const std::string& usuario);

// Replaces the stored copy by the work lines that have a group, a code and a
// description, the first line of each product only; one transaction.
// Returns the lines stored.
int SalvarItensCopia(db::Connection& local);

// The stored lines to take back: those with a group, a code and a
// description whose product `itens` does not hold yet, as they were stored.
std::vector<vendas::ItemVendaTMP> ItensCopiaResgatar(db::Connection& local,
                                                     const std::vector<vendas::ItemVendaTMP>& itens);

// Takes the stock of a line that lowers stock (BaixarEstoque "S") from the
// product and its extra components (QtdeBaixar x quantity), by QtdeAtual =
// QtdeAtual - q, when the product's stock row has Baixar "S"; in the
// caller's transaction.
void TomaEstoqueItem(db::Connection& principal, const vendas::ItemVendaTMP& item);

}  // namespace quinvo::sales::entry
