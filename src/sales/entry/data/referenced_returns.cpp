/*
 * Clears the receivables and current-account entries of the sales behind referenced access keys.
 * It first collects the distinct keys from the local database, then the distinct sales from the
 * main one, and opens the transaction only when there is something to delete.
 */
#include "sales/entry/data/referenced_returns.h"

#include <set>
#include <string>

#include "platform/base/text.h"
#include "registries/common/sql_rows.h"

namespace quinvo::sales::entry {

namespace sql = registries::sql;

int AfastaCobrancasReferenciadas(db::Connection& principal, db::Connection& local,
                                 const std::function<void()>& entre_linhas) {
  std::set<std::string> chaves;
  for (const sql::Row& r : sql::All(local, "SELECT ChaveAcesso FROM NFRef")) {
    const std::string chave = text::Trim(sql::Text(r[0]));
    if (!chave.empty()) chaves.insert(chave);
  }
  if (chaves.empty()) return 0;
  std::set<int> vendas;
  for (const std::string& chave : chaves) {
    for (const sql::Row& r : sql::All(principal, "SELECT NumeroVenda FROM VendasChaveProtNFe WHERE ChaveAcesso = ?",
                                      {db::Value(chave)}))
      if (const int n = sql::Int(r[0]); n > 0) vendas.insert(n);
    if (entre_linhas) entre_linhas();
  }
  if (vendas.empty()) return 0;
  sql::Transaction tx(principal);
  for (const int n : vendas) {
    sql::Run(principal, "DELETE FROM CtrlFaturamento WHERE NumeroVenda = ?", {db::Value(n)});
    sql::Run(principal, "DELETE FROM ContaCorrente WHERE NumeroVenda = ?", {db::Value(n)});
  }
  tx.Commit();
  return static_cast<int>(vendas.size());
}

}  // namespace quinvo::sales::entry
