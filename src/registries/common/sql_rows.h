#pragma once
// Small helpers for the registry routines: one statement with its values,
// one row back, texts without the blanks of CHAR columns, and a transaction
// that rolls back unless committed.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/params.h"

namespace quinvo::registries::sql {

using Row = std::vector<db::Value>;

// A text with ":name" parameters in the positional form the helpers below
// bind, the values given in the order the names appear.
inline std::string Named(std::string_view text) {
  std::vector<std::string> names;
  return db::ParseSqlParams(text, names);
}

inline std::unique_ptr<db::Statement> Run(db::Connection& conn, std::string_view text,
                                          std::initializer_list<db::Value> values = {}) {
  auto st = conn.Prepare(text);
  int i = 0;
  for (const auto& v : values) st->Bind(i++, v);
  st->Execute();
  return st;
}

inline std::optional<Row> First(db::Connection& conn, std::string_view text,
                                std::initializer_list<db::Value> values = {}) {
  auto st = Run(conn, text, values);
  Row row;
  if (!st->Fetch(row)) return std::nullopt;
  Row rest;
  while (st->Fetch(rest)) {
  }
  return row;
}

inline std::vector<Row> All(db::Connection& conn, std::string_view text,
                            std::initializer_list<db::Value> values = {}) {
  auto st = Run(conn, text, values);
  std::vector<Row> rows;
  Row row;
  while (st->Fetch(row)) rows.push_back(row);
  return rows;
}

inline std::string Text(const db::Value& v) {
  if (v.IsNull()) return "";
  return std::string(db::TrimRight(v.ToText()));
}

inline int Int(const db::Value& v) { return v.IsNull() ? 0 : static_cast<int>(v.ToInt64()); }

// Empty text stored as null.
inline db::Value OrNull(const std::string& s) { return s.empty() ? db::Value() : db::Value(s); }

using Columns = std::vector<std::pair<std::string, db::Value>>;

// "INSERT INTO table (columns) VALUES (...)" with the values bound and run;
// with a key, "RETURNING key" and the key the insert gave the row (0 when
// none came back).
inline int Insert(db::Connection& conn, const std::string& table, const Columns& columns,
                  const std::string& key = {}) {
  std::string names, marks;
  for (const auto& [name, value] : columns) {
    names += (names.empty() ? "" : ", ") + name;
    marks += marks.empty() ? "?" : ", ?";
  }
  std::string text = "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
  if (!key.empty()) text += " RETURNING " + key;
  auto st = conn.Prepare(text);
  int i = 0;
  for (const auto& [name, value] : columns) st->Bind(i++, value);
  st->Execute();
  Row back;
  return !key.empty() && st->Fetch(back) ? Int(back[0]) : 0;
}

// "UPDATE table SET columns WHERE key = value": the rows changed.
inline int64_t UpdateWhere(db::Connection& conn, const std::string& table, const Columns& columns,
                           const std::string& key, const db::Value& value) {
  std::string sets;
  for (const auto& [name, v] : columns) sets += (sets.empty() ? "" : ", ") + name + " = ?";
  auto st = conn.Prepare("UPDATE " + table + " SET " + sets + " WHERE " + key + " = ?");
  int i = 0;
  for (const auto& [name, v] : columns) st->Bind(i++, v);
  st->Bind(i, value);
  st->Execute();
  return st->RowsAffected();
}

class Transaction {
 public:
  explicit Transaction(db::Connection& conn) : conn_(conn) { conn_.StartTransaction(); }
  ~Transaction() {
    if (!done_) {
      try {
        conn_.Rollback();
      } catch (...) {
      }
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    conn_.Commit();
    done_ = true;
  }

 private:
  db::Connection& conn_;
  bool done_ = false;
};

}  // namespace quinvo::registries::sql
