/*
 * Reads the ledger rows and the future entries that the account reports print. The ledger side
 * turns the chosen filters into a statement with numbered parameters, binds them by the same
 * numbers on a query, and can then copy the rows out while leaving that query open at its start.
 * Future entries come from their own table through a single statement with positional parameters.
 */
#include "finance/ledger/data/account_report_data.h"

#include "finance/ledger/data/ledger_sql.h"
#include "finance/ledger/ledger_rules.h"

namespace quinvo::finance {

namespace sql = registries::sql;

namespace {

// Null amounts count as zero.
double Numero(const db::Value& v) { return v.IsNull() ? 0.0 : v.ToDouble(); }

}  // namespace

ConsultaSql SqlSelecaoLancamentos(const SelecaoConta& s) {
  ConsultaSql q;
  std::vector<std::string> condicoes;
  // The number is taken before the value is added, so :ParN always names valores[N], and
  // AbreSelecao binds by that index. With no bank or document, the company is :Par0, the period
  // :Par1 and :Par2, and a debit filter becomes "Debito > :Par3".
  auto condicao = [&](const std::string& texto, db::Value valor) {
    condicoes.push_back(texto + " :Par" + std::to_string(q.valores.size()));
    q.valores.push_back(std::move(valor));
  };
  condicao("CodEmpresa =", s.empresa);
  if (s.num_banco) condicao("NumBanco =", *s.num_banco);
  if (s.documento) condicao("NumDocumento =", *s.documento);
  condicao("DataVencto >=", s.de);
  condicao("DataVencto <=", s.ate);
  if (s.fornecedor) condicao("CodFornecedor =", *s.fornecedor);
  if (s.cliente) condicao("NumeroCli =", *s.cliente);
  if (s.lado == LadoRelatorio::Debitos) condicao("Debito >", 0);
  if (s.lado == LadoRelatorio::Creditos) condicao("Credito >", 0);
  if (s.pago == EstadoPago::Pagos) condicao("Pago =", std::string("S"));
  if (s.pago == EstadoPago::NaoPagos) condicao("Pago =", std::string("N"));
  q.sql = "SELECT *\nFROM ContaCorrente\nWHERE\n";
  // The company and both dates are always present, so WHERE is never left without a condition.
  for (size_t i = 0; i < condicoes.size(); ++i) q.sql += (i ? "and " : "") + condicoes[i] + "\n";
  // Entries of equal order keep the order they were made in.
  q.sql += "Order By " + std::string(ColunaOrdem(s.ordem)) + ", NumLancamento";
  return q;
}

void AbreSelecao(db::Query& q, const SelecaoConta& s) {
  const ConsultaSql consulta = SqlSelecaoLancamentos(s);
  // The query may still be open on an earlier block, so it is closed before its text changes.
  q.Close();
  q.SQL = consulta.sql;
  for (size_t i = 0; i < consulta.valores.size(); ++i)
    q.ParamByName("Par" + std::to_string(i))->SetValue(consulta.valores[i]);
  q.Open();
  q.First();
}

std::vector<LinhaRelatorio> SelecionaLancamentos(db::Query& q, const SelecaoConta& s) {
  AbreSelecao(q, s);
  std::vector<LinhaRelatorio> out;
  for (q.First(); !q.Eof(); q.Next()) out.push_back(LinhaDe(q));
  // Reading ran the query to its end; the row printers expect it on the first row.
  q.First();
  return out;
}

// The query lives only for this call, so the rows are returned as copies.
std::vector<LinhaRelatorio> SelecionaLancamentos(db::Connection& c, const SelecaoConta& s) {
  db::Query q(nullptr, "SelecaoLancamentos");
  q.SetConnection(&c);
  return SelecionaLancamentos(q, s);
}

std::vector<LinhaRelatorio> FuturosDoPeriodo(db::Connection& c, int empresa, std::optional<int> num_banco,
                                             const Date& de, const Date& ate, bool por_lancamento) {
  std::string onde = std::string("CodEmpresa = ? AND ") + (por_lancamento ? "DataLanc" : "DataVencto") +
                     " BETWEEN ? AND ?";
  sqlx::Valores v = {empresa, de, ate};
  if (num_banco) {
    onde += " AND NumBanco = ?";
    // The bank's placeholder is the last in the text, so its value must also be the last in the
    // list.
    v.emplace_back(*num_banco);
  }
  std::vector<LinhaRelatorio> out;
  for (const auto& r : sqlx::Linhas(c,
                                    "SELECT DataLanc, DataVencto, NumDocumento, Descricao, Debito, Credito, Saldo FROM "
                                    "ContaCorrenteFut WHERE " +
                                        onde + " ORDER BY DataVencto, NumLancamento",
                                    v)) {
    LinhaRelatorio l;
    // An entry without a launch date shows its due date instead. This arises only when selecting
    // by due date, since BETWEEN never matches a null.
    l.DataLanc = r[0].IsNull() ? r[1].ToDate() : r[0].ToDate();
    l.DataVencto = r[1].ToDate();
    l.NumDocumento = sql::Text(r[2]);
    l.Descricao = sql::Text(r[3]);
    l.Debito = Numero(r[4]);
    l.Credito = Numero(r[5]);
    l.Saldo = Numero(r[6]);
    out.push_back(std::move(l));
  }
  return out;
}

}  // namespace quinvo::finance
