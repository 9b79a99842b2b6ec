#pragma once
// The register's listing on the databases: the sales of the filters read
// from Firebird, their receivables, CFOP, payment form and items, the rows
// written into the SQLite work table NFSaida, and the one write to the
// sales (the repair of an NF-e's TotalICMS from its items).
#include <functional>
#include <string>
#include <vector>

#include "invoicing/register/listing_rules.h"
#include "platform/db/connection.h"

namespace quinvo::invoicing::registro {

// The sales of the filters, in the query's order.
std::vector<VendaListada> LeVendas(db::Connection& fb, const FiltrosListagem& f);

// The settings of the rules: ExibirModulos, ExibirTotTodasNFs of
// Customizacao and the tax regime (company settings field 41).
ContextoListagem ContextoDe(db::Connection& fb, TipoListagem tipo, int cod_empresa, const Date& ate,
                            const std::string& regime);

// Empties NFSaida.
void LimparNFSaida(db::Connection& local);

// What the fill calls for each sale before its row: the cancellation work
// of a cancelled NF-e (never raises), and the pump of window messages.
struct GanchosListagem {
  std::function<void(const VendaListada&)> cancelada;
  std::function<void()> mensagens;
};

// Walks the sales, classifies them, writes their rows into NFSaida (one
// transaction; rows written before an error stay) and adds to `t` (its
// per-kind totals zeroed first). A number already in NFSaida counts as
// listed. Returns the rows written.
int CarregarNFSaida(db::Connection& fb, db::Connection& local, const ContextoListagem& c,
                    const std::vector<VendaListada>& vendas, TotaisNFSaida& t, const GanchosListagem& ganchos = {});

// One row of NFSaida as the functions keys read it.
std::vector<LinhaNFSaida> LeNFSaida(db::Connection& local);

}  // namespace quinvo::invoicing::registro
