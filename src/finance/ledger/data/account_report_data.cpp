#include "finance/ledger/data/account_report_data.h"

#include "finance/ledger/data/ledger_sql.h"
#include "finance/ledger/ledger_rules.h"

namespace quinvo::finance {

namespace sql = registries::sql;

namespace {

double Numero(const db::Value& v) { return v.IsNull() ? 0.0 : v.ToDouble(); }

}  // namespace

std::vector<LinhaRelatorio> SelecionaLancamentos(db::Connection& c, const SelecaoConta& s) {
  std::string onde = "CodEmpresa = ? AND DataVencto BETWEEN ? AND ?";
  sqlx::Valores v = {s.empresa, s.de, s.ate};
  if (s.num_banco) {
    onde += " AND NumBanco = ?";
    v.emplace_back(*s.num_banco);
  }
  if (s.documento) {
    onde += " AND NumDocumento = ?";
    v.emplace_back(*s.documento);
  }
  if (s.fornecedor) {
    onde += " AND CodFornecedor = ?";
    v.emplace_back(*s.fornecedor);
  }
  if (s.cliente) {
    onde += " AND NumeroCli = ?";
    v.emplace_back(*s.cliente);
  }
  if (s.lado == LadoRelatorio::Debitos) onde += " AND Debito > 0";
  if (s.lado == LadoRelatorio::Creditos) onde += " AND Credito > 0";
  if (s.pago == EstadoPago::Pagos) onde += " AND Pago = 'S'";
  if (s.pago == EstadoPago::NaoPagos) onde += " AND Pago = 'N'";
  std::vector<LinhaRelatorio> out;
  for (const auto& r : sqlx::Linhas(c,
                                    "SELECT DataLanc, DataVencto, DataPagto, NumDocumento, Descricao, Debito, Credito, "
                                    "Saldo, ValorPagto, Acrescimos FROM ContaCorrente WHERE " +
                                        onde + " ORDER BY " + std::string(ColunaOrdem(s.ordem)) + ", NumLancamento",
                                    v)) {
    LinhaRelatorio l;
    l.DataLanc = r[0].IsNull() ? r[1].ToDate() : r[0].ToDate();
    l.DataVencto = r[1].ToDate();
    if (!r[2].IsNull()) l.DataPagto = r[2].ToDate();
    l.NumDocumento = sql::Text(r[3]);
    l.Descricao = sql::Text(r[4]);
    l.Debito = Numero(r[5]);
    l.Credito = Numero(r[6]);
    l.Saldo = Numero(r[7]);
    l.ValorPagto = Numero(r[8]);
    l.Acrescimos = Numero(r[9]);
    out.push_back(std::move(l));
  }
  return out;
}

std::vector<LinhaRelatorio> FuturosDoPeriodo(db::Connection& c, int empresa, std::optional<int> num_banco,
                                             const Date& de, const Date& ate, bool por_lancamento) {
  std::string onde = std::string("CodEmpresa = ? AND ") + (por_lancamento ? "DataLanc" : "DataVencto") +
                     " BETWEEN ? AND ?";
  sqlx::Valores v = {empresa, de, ate};
  if (num_banco) {
    onde += " AND NumBanco = ?";
    v.emplace_back(*num_banco);
  }
  std::vector<LinhaRelatorio> out;
  for (const auto& r : sqlx::Linhas(c,
                                    "SELECT DataLanc, DataVencto, NumDocumento, Descricao, Debito, Credito, Saldo FROM "
                                    "ContaCorrenteFut WHERE " +
                                        onde + " ORDER BY DataVencto, NumLancamento",
                                    v)) {
    LinhaRelatorio l;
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
