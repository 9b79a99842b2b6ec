#pragma once
// The certificate rows of the Quelvix edition's items (VendasItensCert_QW of
// the database and of the local work file, and its local twin
// VendasItensCert_QW_Copia): taken over from a merged sale, stored with the
// kept items and taken back with them. A manufacturing date of 30/12/1899
// (the empty date of older rows) is written as no date.
#include <functional>
#include <string>

#include "platform/db/connection.h"

namespace quinvo::sales::entry {

// Every certificate row of stored sale `numero_venda` appended to the local
// VendasItensCert_QW (NumeroLanc as the source's); `entre_linhas` runs
// before each row. Returns the rows copied.
int CopiarCertificadosDaVenda(db::Connection& principal, db::Connection& local, int numero_venda,
                              const std::function<void()>& entre_linhas = {});

// The certificate rows of one stored item (sale, line, group and product)
// appended to the local VendasItensCert_QW under the work line `novo_lanc`.
int CopiarCertificadosDoItem(db::Connection& principal, db::Connection& local, int numero_venda, int numero_lanc,
                             const std::string& grupo, const std::string& produto, int novo_lanc);

// The local certificate rows appended to VendasItensCert_QW_Copia.
int SalvarCertificadosCopia(db::Connection& local);

// VendasItensCert_QW replaced by the whole of VendasItensCert_QW_Copia.
int ResgatarCertificadosCopia(db::Connection& local);

// The three run in the caller's transaction when one is open, else in their own.

}  // namespace quinvo::sales::entry
