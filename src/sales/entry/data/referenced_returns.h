#pragma once
// An entry invoice that references issued NF-e (a return): before it is
// stored, the receivables and the current-account entries of the stored
// sales of those NF-e are removed.
#include <functional>

#include "platform/db/connection.h"

namespace quinvo::sales::entry {

// For every access key of the local work table NFRef that a stored sale
// holds (VendasChaveProtNFe), deletes that sale's CtrlFaturamento and
// ContaCorrente rows, all in one transaction of `principal`. Returns the
// number of sales whose rows were removed. `entre_linhas` runs after each
// access key (the window repaints).
int AfastaCobrancasReferenciadas(db::Connection& principal, db::Connection& local,
                                 const std::function<void()>& entre_linhas = {});

}  // namespace quinvo::sales::entry
