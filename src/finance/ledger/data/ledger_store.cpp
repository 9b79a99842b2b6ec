/*
 * Posts, deletes, marks and recomputes ledger entries, and builds the queries that list them. Two
 * balances are kept: the Saldo column of a ContaCorrente row holds the balance after that entry,
 * and the month's row in the Saldo table holds its opening and closing balance. Posting carries
 * the month's closing balance forward one entry at a time, while CarregarLancamentosConta rebuilds
 * both from the previous month's closing balance. The functions that post, delete, mark or
 * recompute open and commit their own transaction; GaranteSaldoMes joins its caller's. The
 * ConsultaSql builders run nothing and only pair text with values.
 */
#include "finance/ledger/data/ledger_store.h"

#include "core/text/utf8.h"
#include "finance/ledger/data/ledger_sql.h"

#include "core/audit/audit_log.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "registries/common/sql_rows.h"

namespace quinvo::finance {

namespace sql = registries::sql;

namespace {

using sqlx::Linhas;
using sqlx::Opcional;

// The month row's key: company, ledger, month and year; a registered bank's
// rows are also matched on its code (an empty code matches a row without
// one), the free ledger's without it.
struct ChaveSaldo {
  // Holds one marker for each element of valores, in the same order. A statement with markers of
  // its own ahead of this text must put their values in front too.
  std::string onde;
  std::vector<db::Value> valores;
};
ChaveSaldo Chave(int empresa, int num_banco, const std::string& cod_banco, MesAno m) {
  ChaveSaldo k{"CodEmpresa = ? AND NumBanco = ? AND Mes = ? AND Ano = ?", {empresa, num_banco, m.mes, m.ano}};
  if (num_banco != BANCO_LANCAMENTO_LIVRE) {
    // In SQL a NULL never equals a parameter, so a plain CodBanco = ? would miss the rows stored
    // without a code.
    k.onde += " AND COALESCE(CodBanco, '') = ?";
    k.valores.emplace_back(cod_banco);
  }
  return k;
}
ChaveSaldo Chave(int empresa, const Razao& r, MesAno m) { return Chave(empresa, r.NumBanco, r.CodBanco, m); }

// The month row's closing balance, nullopt when there is none.
std::optional<double> SaldoDoMes(db::Connection& c, const ChaveSaldo& k) {
  const auto rows = Linhas(c, "SELECT Saldo FROM Saldo WHERE " + k.onde, k.valores);
  if (rows.empty()) return std::nullopt;
  // A row with a NULL balance counts as zero, which differs from no row at all: only the latter
  // makes GaranteSaldoMes create one.
  return rows.front()[0].IsNull() ? 0.0 : rows.front()[0].ToDouble();
}

// Changes the closing balance and leaves SaldoInicial alone. With no matching row the UPDATE does
// nothing and reports nothing, so posting calls GaranteSaldoMes first.
void GravaSaldoDoMes(db::Connection& c, const ChaveSaldo& k, double saldo) {
  std::vector<db::Value> v{saldo};
  v.insert(v.end(), k.valores.begin(), k.valores.end());
  sqlx::Roda(c, "UPDATE Saldo SET Saldo = ? WHERE " + k.onde, v);
}

int InserirLancamentoConta(db::Connection& c, const NovoLancamento& l, const Date& vencimento, const std::string& descricao,
                     double saldo) {
  const Razao& r = l.razao;
  // The debit wins when both amounts are positive: Debito 50 with Credito 80 gives 50, and neither
  // gives 0. The amount is stored for unpaid entries as well; Pago and DataPagto carry the paid
  // state.
  const double valor_pagto = l.Debito > 0 ? l.Debito : (l.Credito > 0 ? l.Credito : 0.0);
  return sql::Insert(c, "ContaCorrente",
                     {{"NumBanco", r.NumBanco},
                      {"CodBanco", r.CodBanco},
                      {"Banco", r.Banco},
                      {"CodEmpresa", l.CodEmpresa},
                      {"DataLanc", l.DataLanc},
                      {"DataVencto", vencimento},
                      {"DataPagto", l.Pago ? db::Value(vencimento) : db::Value()},
                      {"NumDocumento", l.NumDocumento},
                      {"Codigo", l.Codigo},
                      {"Descricao", descricao},
                      {"Historico", l.Historico},
                      {"Debito", l.Debito},
                      {"Credito", l.Credito},
                      {"ValorPagto", valor_pagto},
                      {"Saldo", saldo},
                      {"Transferido", "N"},
                      {"Pago", l.Pago ? "S" : "N"},
                      {"IdPC", Opcional(l.IdPC)},
                      {"NumeroCli", Opcional(l.NumeroCli)},
                      {"CodFornecedor", Opcional(l.CodFornecedor)}},
                     "NumLancamento");
}

// Ignores the ledger in l.razao, since future rows share one fixed number. Their balance is stored
// as zero and no month row is read or written.
int InserirLancamentoFuturo(db::Connection& c, const NovoLancamento& l, const Date& vencimento) {
  return sql::Insert(c, "ContaCorrenteFut",
                     {{"NumBanco", BANCO_LANCAMENTO_FUTURO},
                      {"CodBanco", ""},
                      {"Banco", ""},
                      {"CodEmpresa", l.CodEmpresa},
                      {"DataLanc", l.DataLanc},
                      {"DataVencto", vencimento},
                      {"NumDocumento", l.NumDocumento},
                      {"Codigo", l.Codigo},
                      {"Descricao", l.Descricao},
                      {"Debito", l.Debito},
                      {"Credito", l.Credito},
                      {"Saldo", 0.0},
                      {"Transferido", "N"},
                      {"IdPC", Opcional(l.IdPC)},
                      {"NumeroCli", Opcional(l.NumeroCli)},
                      {"CodFornecedor", Opcional(l.CodFornecedor)}},
                     "NumLancamento");
}

// The text starts with a space and AND, so it can only follow a complete condition. Rows whose
// tested amount is NULL drop out of the two filtered modes.
std::string CondicaoModo(ModoExibicao m) {
  switch (m) {
    case ModoExibicao::Despesas:
      return " AND Debito > 0";
    case ModoExibicao::Receitas:
      return " AND Credito > 0";
    case ModoExibicao::Consolidados:
      break;
  }
  return {};
}


}  // namespace

std::optional<Razao> BancoCadastrado(db::Connection& c, int num_banco) {
  auto row = sql::First(c, "SELECT NumBanco, CodBanco, Banco FROM CadBancos WHERE NumBanco = ?", {num_banco});
  if (!row) return std::nullopt;
  return Razao{sql::Int((*row)[0]), sql::Text((*row)[1]), sql::Text((*row)[2])};
}

// Looks back one month only and does not fill gaps: with a row for January, none for February and
// March asked for, March opens at 0 and February stays without a row.
double GaranteSaldoMes(db::Connection& c, int empresa, const Razao& r, MesAno m) {
  const ChaveSaldo k = Chave(empresa, r, m);
  if (auto s = SaldoDoMes(c, k)) return *s;
  const double anterior = SaldoDoMes(c, Chave(empresa, r, MesAnterior(m))).value_or(0.0);
  try {
    sql::Run(c,
             "INSERT INTO Saldo (CodEmpresa, NumBanco, Mes, Ano, CodBanco, SaldoInicial, Saldo) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {empresa, r.NumBanco, m.mes, m.ano, r.CodBanco, anterior, anterior});
  } catch (const db::DbError&) {
    // Another workstation created the row in the meantime (the unique key
    // refused ours): use its row.
    if (auto s = SaldoDoMes(c, k)) return *s;
    // The insert failed and there is still no row to use, so the cause was something other than a
    // duplicate and the error goes on to the caller.
    throw;
  }
  return anterior;
}

Gravacao GravarLancamentoConta(db::Connection& c, const NovoLancamento& l) {
  Gravacao g;
  // The count text is read only for a repeated entry. A count below 1 skips the loop: numeros
  // stays empty and proximo_vencimento is the first due date.
  const int n = l.Repetir ? QtdeLancamentos(l.QtdeTexto) : 1;
  Date vencimento = l.DataVencto;
  sql::Transaction tr(c);
  for (int parcela = 1; parcela <= n; ++parcela) {
    if (l.Futuro) {
      g.numeros.push_back(InserirLancamentoFuturo(c, l, vencimento));
    } else {
      // Taken anew for each installment, so a series that crosses a month end spreads over the
      // Saldo rows of several months.
      const MesAno m = MesAnoDe(vencimento);
      const double saldo_mes = GaranteSaldoMes(c, l.CodEmpresa, l.razao, m);
      const double saldo = AplicaLancamento(saldo_mes, l.Debito, l.Credito);
      const std::string descricao =
          l.Repetir ? l.Descricao + SufixoParcela(parcela, l.QtdeTexto) : l.Descricao;
      g.numeros.push_back(InserirLancamentoConta(c, l, vencimento, descricao, saldo));
      // Must be written before the next round: an installment due in the same month reads this row
      // again and continues from it.
      GravaSaldoDoMes(c, Chave(l.CodEmpresa, l.razao, m), saldo);
    }
    // Also runs after the last installment, and for an entry that is not repeated, which leaves
    // the date one interval past the last one posted.
    vencimento = ProximoVencimento(vencimento, l.IntervaloTexto);
  }
  tr.Commit();
  g.proximo_vencimento = vencimento;
  return g;
}

bool ExcluirLancamentoConta(db::Connection& c, int empresa, int num_lancamento, const std::string& cod_banco,
                            int num_banco) {
  // The bank code only helps to find the entry; the deletes then go by number and company. The
  // month row is removed rather than adjusted, and the balances on the remaining entries stay as
  // they are until CarregarLancamentosConta rebuilds them.
  sql::Transaction tr(c);
  auto row = sql::First(c,
                        "SELECT NumBanco, DataVencto FROM ContaCorrente WHERE NumLancamento = ? AND CodEmpresa = ? AND "
                        "COALESCE(CodBanco, '') = ?",
                        {num_lancamento, empresa, cod_banco});
  if (row) {
    // The month comes from the stored entry, not from the caller, so it is the month the entry is
    // really due in.
    const Date venc = (*row)[1].ToDate();
    sql::Run(c, "DELETE FROM Saldo WHERE CodEmpresa = ? AND NumBanco = ? AND Mes = ? AND Ano = ?",
             {empresa, num_banco, venc.month, venc.year});
    sql::Run(c, "DELETE FROM ContaCorrente WHERE NumLancamento = ? AND CodEmpresa = ?", {num_lancamento, empresa});
  }
  // Stands outside the test so that a document row left behind by an entry already gone is removed
  // too, even though the result is false.
  sql::Run(c, "DELETE FROM ContaCorrenteDoc WHERE NumLancamento = ? AND CodEmpresa = ?", {num_lancamento, empresa});
  tr.Commit();
  return row.has_value();
}

int AlterarPagamentoLote(db::Connection& c, const OperacaoLote& op) {
  sql::Transaction tr(c);
  const std::string selecao = "SELECT NumLancamento, NumDocumento FROM ContaCorrente WHERE CodEmpresa = ? AND "
                              "NumBanco = ? AND DataVencto BETWEEN ? AND ?" +
                              CondicaoModo(op.modo) + " ORDER BY " + std::string(ColunaOrdem(op.ordem));
  // The whole selection is read before the first update, so the changes made below cannot alter
  // which entries the loop visits.
  const auto linhas = Linhas(c, selecao, {op.empresa, op.num_banco, op.de, op.ate});
  int mudou = 0;
  for (const auto& l : linhas) {
    const int num = sql::Int(l[0]);
    int64_t n = 0;
    if (op.pago) {
      // The payment date becomes the due date, not today. Here the credit is tried first: Credito
      // 0 with Debito 120 gives ValorPagto 120, and if neither exceeds 0.001 the old value stays.
      n = sql::Run(c,
                   "UPDATE ContaCorrente SET Historico = ?, DataPagto = DataVencto, "
                   "ValorPagto = CASE WHEN Credito > 0.001 THEN Credito WHEN Debito > 0.001 THEN Debito "
                   "ELSE ValorPagto END, Acrescimos = 0, Confirmado = 'S', Pago = 'S' "
                   "WHERE NumLancamento = ? AND CodEmpresa = ?",
                   {op.historico, num, op.empresa})
              ->RowsAffected();
    } else {
      // ValorPagto and Acrescimos keep their values, and op.historico is not used in this
      // direction.
      n = sql::Run(c,
                   "UPDATE ContaCorrente SET Historico = 'NÃO PAGO', DataPagto = NULL, Confirmado = 'N', Pago = 'N' "
                   "WHERE NumLancamento = ? AND CodEmpresa = ?",
                   {num, op.empresa})
              ->RowsAffected();
    }
    // An entry deleted since the selection was read matches no row, so it is neither counted nor
    // logged.
    if (n > 0) {
      ++mudou;
      GravaLogOperacao("CONTA CORRENTE - OP. LOTE (F7)",
                       (op.pago ? "MUDOU P/ PAGO " : "MUDOU P/ NÃO PAGO ") + std::to_string(num), op.usuario,
                       text::UpperAscii(op.computador));
    }
    // The receivable of the same document follows the entry.
    auto atual = sql::First(c, "SELECT Historico, ValorPagto, Pago FROM ContaCorrente WHERE NumLancamento = ? AND "
                               "CodEmpresa = ?",
                            {num, op.empresa});
    // Placed before the two continue statements so that it runs for every entry, including those
    // without a receivable.
    if (op.entre_linhas) op.entre_linhas();
    if (!atual) continue;
    // When several receivables carry the same number, only the one with the lowest IDPK is
    // updated.
    auto fat = sql::First(c, "SELECT FIRST 1 IDPK FROM CtrlFaturamento WHERE CodEmpresa = ? AND NumeroFat = ? ORDER BY IDPK",
                          {op.empresa, sql::Text(l[1])});
    if (!fat) continue;
    // The values come from the entry as read back after its update, so the receivable also gets
    // the amount chosen by the CASE above.
    sql::Run(c, "UPDATE CtrlFaturamento SET Historico = ?, ValorPagto = ?, Pago = ? WHERE IDPK = ?",
             {(*atual)[0], (*atual)[1], (*atual)[2], (*fat)[0]});
  }
  tr.Commit();
  return mudou;
}

ConsultaSql SqlListagem(const FiltroListagem& f) {
  ConsultaSql q;
  // A column name cannot be bound as a parameter, so it is picked from two literals. Filtering by
  // DataPagto leaves out unpaid entries, because a NULL date never satisfies BETWEEN.
  const char* coluna = f.data == FiltroData::Pagamento ? "DataPagto" : "DataVencto";
  q.sql = "SELECT * FROM ContaCorrente WHERE CodEmpresa = :Par0 AND NumBanco = :Par1 AND " + std::string(coluna) +
          " BETWEEN :Par2 AND :Par3" + CondicaoModo(f.modo);
  q.valores = {f.empresa, f.num_banco, f.de, f.ate};
  if (f.plano) {
    // :Par4 exists only when a chart entry was chosen; text and value must be added together or
    // the numbering no longer fits valores.
    if (f.idpc) {
      q.sql += " AND IdPC = :Par4";
      q.valores.emplace_back(*f.idpc);
    } else {
      // Keeps the entries linked to some chart entry: a NULL IdPC fails the comparison and drops
      // out.
      q.sql += " AND IdPC > -1";
    }
  }
  // The entry number settles ties, so rows with equal sort values keep a stable order.
  // CarregarLancamentosConta sorts the same way, which lets its running balances read correctly
  // down the listing.
  q.sql += " ORDER BY " + std::string(ColunaOrdem(f.ordem)) + ", NumLancamento";
  return q;
}

ConsultaSql SqlMes(int empresa, int num_banco, MesAno m, int ordem) {
  ConsultaSql q;
  q.sql = "SELECT * FROM ContaCorrente WHERE CodEmpresa = :Par0 AND NumBanco = :Par1 AND DataVencto BETWEEN :Par2 "
          "AND :Par3 ORDER BY " +
          std::string(ColunaOrdem(ordem)) + ", NumLancamento";
  // Both ends are included: February 2024 gives 2024-02-01 to 2024-02-29.
  q.valores = {empresa, num_banco, Date{m.ano, m.mes, 1}, Date{m.ano, m.mes, DaysInMonth(m.ano, m.mes)}};
  return q;
}

ConsultaSql SqlConciliacao(int empresa, const Date& de, const Date& ate) {
  ConsultaSql q;
  q.sql = "SELECT * FROM ContaCorrente WHERE CodEmpresa = :Par0 AND DataVencto BETWEEN :Par1 AND :Par2 "
          "ORDER BY DataVencto, NumLancamento";
  q.valores = {empresa, de, ate};
  return q;
}

std::string AvisoFuturo(db::Connection& c, int empresa, int num_banco) {
  // Only existence matters, so the query stops at the first row and selects a constant.
  auto row = sql::First(c, "SELECT FIRST 1 1 FROM ContaCorrenteFut WHERE CodEmpresa = ? AND NumBanco = ?",
                        {empresa, num_banco});
  return row ? "Existe(m) lançamento(s) futuro(s). Pressione a tecla F4 para consultar!" : "";
}

// Only reads: unlike GaranteSaldoMes, it reports a missing month row instead of creating it.
std::string AvisoSaldo(db::Connection& c, int empresa, const Razao& r, MesAno m) {
  const ChaveSaldo k = Chave(empresa, r, m);
  const auto rows = Linhas(c, "SELECT SaldoInicial FROM Saldo WHERE " + k.onde, k.valores);
  if (rows.empty()) return "Não existe saldo para este banco";
  return "Saldo Inicial = R$ " + FormataValor(rows.front()[0].IsNull() ? 0.0 : rows.front()[0].ToDouble());
}

// Walks the month's entries in listing order and stores on each the balance after it, so a
// different ordem changes the balances on the single rows. Later months are not touched; their
// opening balance follows only when they are recomputed in turn.
Recalculo CarregarLancamentosConta(db::Connection& c, int empresa, const Razao& r, MesAno m, int ordem,
                                    const std::function<void()>& entre_linhas) {
  Recalculo out;
  sql::Transaction tr(c);
  const std::string texto = "SELECT NumLancamento, Debito, Credito, CodBanco FROM ContaCorrente WHERE CodEmpresa = ? "
                            "AND NumBanco = ? AND DataVencto BETWEEN ? AND ? ORDER BY " +
                            std::string(ColunaOrdem(ordem)) + ", NumLancamento";
  const auto linhas =
      Linhas(c, texto, {empresa, r.NumBanco, Date{m.ano, m.mes, 1}, Date{m.ano, m.mes, DaysInMonth(m.ano, m.mes)}});
  if (linhas.empty()) {
    sql::Run(c, "DELETE FROM Saldo WHERE CodEmpresa = ? AND NumBanco = ? AND Mes = ? AND Ano = ?",
             {empresa, r.NumBanco, m.mes, m.ano});
    tr.Commit();
    // The balances in the result stay 0 here, so the caller must look at this flag to tell an
    // empty month from one that closes at zero.
    out.linha_removida = true;
    return out;
  }
  // A bank's month row is the one of its entries' code.
  const std::string cod_banco = sql::Text(linhas.front()[3]);
  const ChaveSaldo k = Chave(empresa, r.NumBanco, cod_banco, m);
  // The opening balance always comes from the previous month's closing, or 0 without one. Whatever
  // SaldoInicial this month's row held is overwritten below.
  out.saldo_inicial =
      ArredondaAbnt2(SaldoDoMes(c, Chave(empresa, r.NumBanco, cod_banco, MesAnterior(m))).value_or(0.0));
  double saldo = out.saldo_inicial;
  // Prepared once and bound again for each entry, which spares a parse per row.
  auto atualiza = c.Prepare("UPDATE ContaCorrente SET Saldo = ? WHERE NumLancamento = ? AND CodEmpresa = ?");
  for (const auto& l : linhas) {
    const double debito = ArredondaAbnt2(l[1].IsNull() ? 0.0 : l[1].ToDouble());
    const double credito = ArredondaAbnt2(l[2].IsNull() ? 0.0 : l[2].ToDouble());
    // Rounding at each step keeps the stored balance equal to the one carried forward, so binary
    // fractions do not pile up over a long month.
    saldo = ArredondaAbnt2(AplicaLancamento(saldo, debito, credito));
    atualiza->Bind(0, saldo);
    atualiza->Bind(1, l[0]);
    atualiza->Bind(2, empresa);
    atualiza->Execute();
    ++out.lancamentos;
    // Runs while the transaction is still open; an exception from it leaves the function before
    // the commit.
    if (entre_linhas) entre_linhas();
  }
  out.saldo_final = saldo;
  std::vector<db::Value> v{out.saldo_inicial, saldo};
  v.insert(v.end(), k.valores.begin(), k.valores.end());
  // The month row may be missing, for instance after ExcluirLancamentoConta removed it. No
  // affected row means just that, and the INSERT then creates it with the same values.
  if (sqlx::Roda(c, "UPDATE Saldo SET SaldoInicial = ?, Saldo = ? WHERE " + k.onde, v)->RowsAffected() == 0) {
    sql::Run(c,
             "INSERT INTO Saldo (CodEmpresa, NumBanco, Mes, Ano, CodBanco, SaldoInicial, Saldo) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {empresa, r.NumBanco, m.mes, m.ano, cod_banco, out.saldo_inicial, saldo});
  }
  tr.Commit();
  return out;
}

}  // namespace quinvo::finance
