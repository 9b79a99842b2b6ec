#pragma once
// What the status lists read from the database and write to the work file.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "sales/prints/status_lists.h"

namespace quinvo::sales::prints {

// The list's documents of the company in the period (both days included),
// of one client when `cliente` is above 0, ordered by `ordem` (a column
// name of Vendas; empty: unordered). Parameters Par0.. as the list names them.
void ProgramaVendas(db::Query& q, TipoPosicao tipo, int cod_empresa, const Date& de, const Date& ate, int cliente,
                    const std::string& ordem);
// The current row of a query over Vendas.
DocumentoPosicao LeDocumento(const db::Dataset& q);
// The items of a sale ordered by Emissao.
std::vector<ItemPosicao> LeItens(db::Connection& c, int numero_venda);
// Every document of a situation of the company, of the client `cliente`
// when given (every client when nullopt), whatever its date, with its items.
std::vector<DocumentoPosicao> DocumentosDoCliente(db::Connection& c, const std::string& situacao, int cod_empresa,
                                                  std::optional<int> cliente);

// What the user sees of values: Administrador of the user's Permissoes row
// and ExibirTotReceitas of Customizacao.
VisaoValores VisaoDoUsuario(db::Connection& c, const std::string& usuario);
// ValorFatura of the client's CadClientesVale row (0 when empty); nullopt
// without a row.
std::optional<double> ValorFatura(db::Connection& c, int cod_cliente);

// Replaces the rows of the work table with the summary, in one transaction.
void GravaResumo(db::Connection& local, const std::string& tabela, const ResumoPosicao& r);
// Empties the work table.
void LimpaResumo(db::Connection& local, const std::string& tabela);

// The stock side of a quoted item (CadProdutosComp, CadProdutos).
EstoqueItem EstoqueDoItem(db::Connection& c, const ItemPosicao& i);
// The service-order rows of a sale of the electroplating edition ordered by
// NumeroLanc.
std::vector<LinhaOSJX> LinhasOSJX(db::Connection& c, int numero_venda);

}  // namespace quinvo::sales::prints
