/*
 * Runs a statement with its values bound by position from index 0, and collects the rows when it
 * is a query. Linhas goes through Roda, so both follow the same binding order.
 */
#pragma once
// Statements of the ledger's data functions with a list of values.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "registries/common/sql_rows.h"

namespace quinvo::finance::sqlx {

using Valores = std::vector<db::Value>;

inline std::unique_ptr<db::Statement> Roda(db::Connection& c, std::string_view texto, const Valores& v) {
  auto st = c.Prepare(texto);
  for (size_t i = 0; i < v.size(); ++i) st->Bind(static_cast<int>(i), v[i]);
  st->Execute();
  return st;
}

inline std::vector<registries::sql::Row> Linhas(db::Connection& c, std::string_view texto, const Valores& v) {
  auto st = Roda(c, texto, v);
  std::vector<registries::sql::Row> out;
  registries::sql::Row r;
  while (st->Fetch(r)) out.push_back(r);
  return out;
}

// An absent optional becomes an empty db::Value, the same form an unpaid entry's DataPagto takes.
inline db::Value Opcional(const std::optional<int>& v) { return v ? db::Value(*v) : db::Value(); }

}  // namespace quinvo::finance::sqlx
