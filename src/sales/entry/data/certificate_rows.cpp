/*
 * Moves certificate rows between the main database and the local tables by reading the whole
 * result into memory, normalising each row and inserting it through one prepared statement. Every
 * read selects the same column list, so the row builder can tell fields apart by position alone.
 * The public functions differ only in where they read, what they change in the rows and which
 * table they fill. Their local writes go through one wrapper that joins the caller's transaction
 * or opens its own.
 */
#include "sales/entry/data/certificate_rows.h"

#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/query.h"
#include "registries/common/sql_rows.h"

namespace quinvo::sales::entry {

namespace sql = registries::sql;

namespace {

// The order is a contract: Linha takes position 0 as the integer line number and position 9 as the
// manufacturing date, and Insere binds eleven placeholders in this order. Adding or moving a
// column means changing all three.
constexpr const char* kColunas =
    "NumeroLanc, CodGrupo, CodProduto, NumLote, ItemTestado, MetodoTestado, Unidade, Especificacao, Resultado, "
    "DtFabricacao, Validade";

// The row as it is written: texts without their padding, the empty date as null.
std::vector<db::Value> Linha(const sql::Row& r) {
  std::vector<db::Value> v;
  v.reserve(r.size());
  for (size_t k = 0; k < r.size(); ++k) {
    if (k == 0) {
      v.emplace_back(r[k].IsNull() ? db::Value() : db::Value(r[k].ToInt64()));
    } else if (k == 9) {
      // The null and empty-text tests come first so that ToDate is reached only for a value that
      // holds something.
      const bool vazia = r[k].IsNull() || (r[k].IsText() && r[k].ToText().empty()) || r[k].ToDate() == Date{1899, 12, 30};
      v.emplace_back(vazia ? db::Value() : db::Value(r[k].ToDate()));
    } else {
      v.emplace_back(r[k].IsNull() ? db::Value() : db::Value(sql::Text(r[k])));
    }
  }
  return v;
}

int Insere(db::Connection& destino, const std::string& tabela, const std::vector<sql::Row>& linhas,
           const std::function<void()>& entre_linhas = {}) {
  auto st = destino.Prepare(std::string("INSERT INTO ") + tabela + " (" + kColunas +
                            ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (const sql::Row& r : linhas) {
    // Runs inside the transaction, so an exception thrown here leaves before the commit.
    if (entre_linhas) entre_linhas();
    const std::vector<db::Value> v = Linha(r);
    for (size_t k = 0; k < v.size(); ++k) st->Bind(static_cast<int>(k), v[k]);
    st->Execute();
  }
  return static_cast<int>(linhas.size());
}

template <typename F>
int NaTransacao(db::Connection& c, F&& corpo) {
  // With a transaction already open nothing is committed here; the caller decides the fate of
  // these rows together with its own.
  if (c.InTransaction()) return corpo();
  sql::Transaction t(c);
  const int n = corpo();
  t.Commit();
  return n;
}

}  // namespace

int CopiarCertificadosDaVenda(db::Connection& principal, db::Connection& local, int numero_venda,
                              const std::function<void()>& entre_linhas) {
  // The source is read in full before the local transaction starts. Sorting by line and then key
  // fixes the insertion order, which later reads by rowid follow.
  const auto linhas = sql::All(principal,
                               std::string("SELECT ") + kColunas +
                                   " FROM VendasItensCert_QW WHERE NumeroVenda = ? ORDER BY NumeroLanc, IDPK",
                               {numero_venda});
  return NaTransacao(local, [&] { return Insere(local, "VendasItensCert_QW", linhas, entre_linhas); });
}

int CopiarCertificadosDoItem(db::Connection& principal, db::Connection& local, int numero_venda, int numero_lanc,
                             const std::string& grupo, const std::string& produto, int novo_lanc) {
  std::vector<sql::Row> linhas =
      sql::All(principal,
               std::string("SELECT ") + kColunas +
                   " FROM VendasItensCert_QW WHERE NumeroVenda = ? AND NumeroLanc = ? AND CodGrupo = ? AND "
                   "CodProduto = ? ORDER BY IDPK",
               {numero_venda, numero_lanc, grupo, produto});
  for (sql::Row& r : linhas) r[0] = db::Value(novo_lanc);
  return NaTransacao(local, [&] { return Insere(local, "VendasItensCert_QW", linhas); });
}

int SalvarCertificadosCopia(db::Connection& local) {
  return NaTransacao(local, [&] {
    const auto linhas = sql::All(local, std::string("SELECT ") + kColunas + " FROM VendasItensCert_QW ORDER BY rowid");
    return Insere(local, "VendasItensCert_QW_Copia", linhas);
  });
}

int ResgatarCertificadosCopia(db::Connection& local) {
  return NaTransacao(local, [&] {
    const auto linhas =
        sql::All(local, std::string("SELECT ") + kColunas + " FROM VendasItensCert_QW_Copia ORDER BY rowid");
    // The copy is already in memory at this point, and the delete shares the transaction with the
    // inserts. An empty copy therefore leaves the work table empty.
    sql::Run(local, "DELETE FROM VendasItensCert_QW");
    return Insere(local, "VendasItensCert_QW", linhas);
  });
}

}  // namespace quinvo::sales::entry
