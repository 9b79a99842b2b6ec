#pragma once
// The two databases of a posting commit one after the other: the sale goes
// into the main database, and the work lines it came from are emptied in
// the local work database afterwards. So that a stop between the two (the
// program killed, the machine off) never offers a stored sale again, the
// posting writes a mark into the work database before the main commit: the
// sale's number and the main transaction's number. The mark goes when the
// work lines are emptied; one still there at the next start is settled by
// the main database: when the sale's header carries a record version of
// that transaction (or a later one) the sale was stored and its work lines
// are emptied; otherwise nothing was stored and the work lines stay for the
// user to conclude again.
#include <cstdint>

#include "platform/db/connection.h"

namespace quinvo::vendas {

// The main transaction's number (Firebird); 0 when the connection gives none.
int64_t TransacaoAtual(db::Connection& principal);

// The mark of one posting: the sale, the main transaction, and what of the
// work database goes once the sale is stored.
struct MarcaGravacao {
  int NumeroVenda = 0;
  int64_t Transacao = 0;
  bool itens = false;        // the work lines, voucher lines and tax-reform rows
  bool antecipacao = false;  // the advance-payment keys of the invoice
};

// Writes the mark inside the local connection's open transaction (it
// replaces an earlier one).
void MarcarGravacao(db::Connection& local, const MarcaGravacao& m);

// Removes every mark (the work lines were emptied).
void RemoverMarcasGravacao(db::Connection& local);

// Whether the main database holds what transaction `transacao` wrote into
// sale `numero_venda`'s header.
bool GravacaoConfirmada(db::Connection& principal, int numero_venda, int64_t transacao);

// The start-up step: every mark left settled as above. Returns how many
// stored sales had their work lines emptied.
int ConcluirGravacoesPendentes(db::Connection& principal, db::Connection& local);

// Empties the work lines and the voucher lines.
void LimparItensTMP(db::Connection& local);

// Empties what the mark names of a stored sale's work, and the marks; in
// the local connection's transaction when one is open.
void LimparTrabalhoDaVendaGravada(db::Connection& local, bool itens, bool antecipacao);

}  // namespace quinvo::vendas
