/*
 * Reads the movement types of one side, debit or credit, and the ledger entries of a single type
 * for the chart-of-accounts reports. The same selection drives both steps: the first gives the
 * types in code order, and the second is run with the id of one of them.
 */
#include "finance/ledger/data/chart_report_data.h"

#include "finance/ledger/data/ledger_sql.h"

namespace quinvo::finance {

namespace sql = registries::sql;

std::vector<TipoMovimentoRel> ListaTiposMovimento(db::Connection& c, const SelecaoPlano& s) {
  const std::string tipo = s.debitos ? "D" : "C";
  std::vector<registries::sql::Row> linhas;
  // The id is first resolved to its code, and every type of the side with that code is listed, so
  // one chosen id can give several types. An unknown id, or one whose code has no type on this
  // side, gives an empty list.
  if (s.idpc)
    linhas = sqlx::Linhas(c,
                          "SELECT IdPC, Codigo, Descricao FROM CadCodPlanoContas WHERE Tipo = ? AND Codigo = (SELECT "
                          "Codigo FROM CadCodPlanoContas WHERE IdPC = ?) ORDER BY Codigo, IdPC",
                          {tipo, *s.idpc});
  else
    linhas = sqlx::Linhas(c, "SELECT IdPC, Codigo, Descricao FROM CadCodPlanoContas WHERE Tipo = ? ORDER BY Codigo, IdPC",
                          {tipo});
  std::vector<TipoMovimentoRel> tipos;
  for (const auto& r : linhas) {
    TipoMovimentoRel t;
    t.IdPC = sql::Int(r[0]);
    t.Codigo = sql::Text(r[1]);
    t.Descricao = sql::Text(r[2]);
    tipos.push_back(std::move(t));
  }
  return tipos;
}

std::vector<LancamentoPlano> SelecionaLancamentosTipo(db::Connection& c, const SelecaoPlano& s, int idpc) {
  // One column both filters and sorts. By payment date, entries without one drop out, since
  // BETWEEN never matches a null.
  const std::string data = s.data_pagto ? "DataPagto" : "DataVencto";
  std::string onde = "CodEmpresa = ? AND IdPC = ? AND " + data + " BETWEEN ? AND ?";
  // Paired with the value appended below: both depend on the same flag, and the bank comes last in
  // text and values alike.
  if (!s.todos_lancamentos) onde += " AND NumBanco = ?";
  if (s.pago == EstadoPago::Pagos) onde += " AND Pago = 'S'";
  if (s.pago == EstadoPago::NaoPagos) onde += " AND Pago = 'N'";
  const std::string consulta = "SELECT NumLancamento, DataVencto, DataPagto, NumDocumento, Descricao, Pago, Debito, "
                               "Credito, ValorPagto FROM ContaCorrente WHERE " +
                               onde + " ORDER BY " + data + ", NumLancamento";
  sqlx::Valores v = {s.empresa, idpc, s.de, s.ate};
  if (!s.todos_lancamentos) v.emplace_back(s.num_banco);
  std::vector<LancamentoPlano> out;
  for (const auto& l : sqlx::Linhas(c, consulta, v)) {
    LancamentoPlano p;
    p.NumLancamento = sql::Int(l[0]);
    p.DataVencto = l[1].ToDate();
    // A null payment date stays an empty optional, which the reports treat as no date.
    if (!l[2].IsNull()) p.DataPagto = l[2].ToDate();
    p.NumDocumento = sql::Text(l[3]);
    p.Descricao = sql::Text(l[4]);
    p.Pago = sql::Text(l[5]);
    p.Debito = l[6].IsNull() ? 0 : l[6].ToDouble();
    p.Credito = l[7].IsNull() ? 0 : l[7].ToDouble();
    p.ValorPagto = l[8].IsNull() ? 0 : l[8].ToDouble();
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace quinvo::finance
