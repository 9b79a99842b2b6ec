#pragma once
// One statement with its values and its rows read by column name (the
// upper-case names of the database), texts without the blanks of CHAR
// columns; and a transaction that rolls back unless committed.
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/text.h"
#include "platform/db/connection.h"
#include "registries/common/sql_rows.h"

namespace quinvo::billing {

class Registro {
 public:
  std::map<std::string, db::Value> campos;
  const db::Value& Valor(const std::string& nome) const {
    static const db::Value kNulo;
    auto it = campos.find(nome);
    return it == campos.end() ? kNulo : it->second;
  }
  bool Null(const std::string& n) const { return Valor(n).IsNull(); }
  std::string Text(const std::string& n) const {
    const db::Value& v = Valor(n);
    return v.IsNull() ? std::string() : std::string(db::TrimRight(v.ToText()));
  }
  int Int(const std::string& n) const {
    const db::Value& v = Valor(n);
    return v.IsNull() ? 0 : static_cast<int>(v.ToInt64());
  }
  double Double(const std::string& n) const {
    const db::Value& v = Valor(n);
    return v.IsNull() ? 0.0 : v.ToDouble();
  }
  Date Data(const std::string& n) const {
    const db::Value& v = Valor(n);
    return v.IsNull() ? Date{} : v.ToDate();
  }
};

inline std::unique_ptr<db::Statement> Executa(db::Connection& c, std::string_view sql,
                                              std::initializer_list<db::Value> valores = {}) {
  return registries::sql::Run(c, sql, valores);
}

inline std::vector<Registro> Registros(db::Connection& c, std::string_view sql,
                                       std::initializer_list<db::Value> valores = {}) {
  auto st = Executa(c, sql, valores);
  std::vector<Registro> out;
  std::vector<db::Value> linha;
  while (st->Fetch(linha)) {
    Registro r;
    for (int i = 0; i < st->ColumnCount(); ++i) r.campos[text::UpperAscii(st->Column(i).name)] = linha[static_cast<size_t>(i)];
    out.push_back(std::move(r));
  }
  return out;
}

inline std::optional<Registro> PrimeiroRegistro(db::Connection& c, std::string_view sql,
                                                std::initializer_list<db::Value> valores = {}) {
  auto rs = Registros(c, sql, valores);
  if (rs.empty()) return std::nullopt;
  return rs.front();
}

using Transacao = registries::sql::Transaction;

}  // namespace quinvo::billing
