#pragma once
// What the phone catalogue and the inactive-clients report read and keep.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "reports/contact_lists.h"

namespace quinvo::reports {

// The clients that are not suppliers' rows (RefereFornec false; a null is
// not listed), ordered by Nome.
void ProgramaClientesCatalogo(db::Query& q);
// Every supplier, ordered by Nome.
void ProgramaFornecedoresCatalogo(db::Query& q);
LinhaCatalogo LeLinhaCatalogo(const db::Dataset& q, bool fornecedor);

// The clients without a sale of the kind for the company from `de` to `ate`
// (clients of every company), in name order; `passo` runs once per client.
std::vector<ClienteInativo> BuscaInativos(db::Connection& c, int cod_empresa, TipoInativos tipo, const Date& de,
                                          const Date& ate, const std::function<void()>& passo = {});
// Replaces the rows of CliInativos, in one transaction.
void GravaInativos(db::Connection& local, const std::vector<ClienteInativo>& linhas);
void LimpaInativos(db::Connection& local);
// Sets `q` on CliInativos ordered by the choice of "Ordenar busca por"
// ("NOME", "DT. ÚLT. COMPRA", ...; anything else: unsorted).
void ProgramaInativosOrdenados(db::Query& q, const std::string& ordem);
ClienteInativo LeInativo(const db::Dataset& q);

}  // namespace quinvo::reports
