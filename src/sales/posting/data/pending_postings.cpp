/*
 * Leaves a mark of the sale being posted in the local database and settles it later against the
 * main one. MarcarGravacao stores the sale, the main transaction's number and two cleaning flags;
 * LimparTrabalhoDaVendaGravada empties the flagged tables and the mark together.
 * ConcluirGravacoesPendentes puts a leftover mark to GravacaoConfirmada and cleans only what a
 * stored sale flagged.
 */
#include "sales/posting/data/pending_postings.h"

#include "sales/posting/data/sql_rows.h"
#include "sales/posting/data/tax_reform_rows.h"

namespace quinvo::vendas {

namespace {

void GaranteTabela(db::Connection& local) {
  sql::Executa(local, "CREATE TABLE IF NOT EXISTS VendasGravacaoPendente (NumeroVenda INTEGER NOT NULL, "
                      "Transacao INTEGER NOT NULL, LimpaItens INTEGER NOT NULL, LimpaAntecipacao INTEGER NOT NULL)");
}

}  // namespace

int64_t TransacaoAtual(db::Connection& principal) {
  const auto l = sql::Primeira(principal, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE");
  return l && !(*l)[0].IsNull() ? (*l)[0].ToInt64() : 0;
}

void MarcarGravacao(db::Connection& local, const MarcaGravacao& m) {
  GaranteTabela(local);
  sql::Executa(local, "DELETE FROM VendasGravacaoPendente");
  sql::Executa(local, "INSERT INTO VendasGravacaoPendente (NumeroVenda, Transacao, LimpaItens, LimpaAntecipacao) "
                      "VALUES (?, ?, ?, ?)",
               {m.NumeroVenda, m.Transacao, m.itens ? 1 : 0, m.antecipacao ? 1 : 0});
}

void RemoverMarcasGravacao(db::Connection& local) {
  GaranteTabela(local);
  sql::Executa(local, "DELETE FROM VendasGravacaoPendente");
}

bool GravacaoConfirmada(db::Connection& principal, int numero_venda, int64_t transacao) {
  const auto l =
      sql::Primeira(principal, "SELECT RDB$RECORD_VERSION FROM Vendas WHERE NumeroVenda = ?", {numero_venda});
  // RDB$RECORD_VERSION is the number of the transaction that wrote the current row version. With a
  // mark of 500, a header at 500 or 512 counts as stored and one at 480 does not; a sale without a
  // header gives false.
  return l && !(*l)[0].IsNull() && (*l)[0].ToInt64() >= transacao;
}

void LimparItensTMP(db::Connection& local) {
  sql::Executa(local, "DELETE FROM VendasItensTMP");
  sql::Executa(local, "DELETE FROM VendasItensVLCupom");
}

void LimparTrabalhoDaVendaGravada(db::Connection& local, bool itens, bool antecipacao) {
  // Joins a transaction already open and leaves its commit or rollback to the caller; otherwise
  // opens its own, so that the work rows and the mark go together or not at all.
  const bool propria = !local.InTransaction();
  if (propria) local.StartTransaction();
  try {
    if (itens) {
      LimparItensTMP(local);
      LimparTributosRTTMP(local);
    }
    if (antecipacao) sql::Executa(local, "DELETE FROM VendasNFAntecPagto");
    RemoverMarcasGravacao(local);
    if (propria) local.Commit();
  } catch (...) {
    if (propria && local.InTransaction()) local.Rollback();
    throw;
  }
}

int ConcluirGravacoesPendentes(db::Connection& principal, db::Connection& local) {
  GaranteTabela(local);
  const auto marcas = sql::Consulta(local, "SELECT NumeroVenda, Transacao, LimpaItens, LimpaAntecipacao FROM "
                                           "VendasGravacaoPendente");
  if (marcas.empty()) return 0;
  bool itens = false, antecipacao = false;
  int gravadas = 0;
  for (const sql::Linha& m : marcas) {
    if (!GravacaoConfirmada(principal, static_cast<int>(m[0].ToInt64()), m[1].ToInt64())) continue;
    ++gravadas;
    itens |= m[2].ToInt64() != 0;
    antecipacao |= m[3].ToInt64() != 0;
  }
  // Runs even when no mark was confirmed: both flags are then false, so the work lines stay and
  // just the marks are deleted.
  LimparTrabalhoDaVendaGravada(local, itens, antecipacao);
  return gravadas;
}

}  // namespace quinvo::vendas
