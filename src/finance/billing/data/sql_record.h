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
#include "platform/db/statement_cache.h"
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

// The rows of a statement that was run.
inline std::vector<Registro> LerRegistros(db::Statement& st) {
  std::vector<std::string> nomes;
  for (int i = 0; i < st.ColumnCount(); ++i) nomes.push_back(text::UpperAscii(st.Column(i).name));
  std::vector<Registro> out;
  std::vector<db::Value> linha;
  while (st.Fetch(linha)) {
    Registro r;
    for (size_t i = 0; i < nomes.size(); ++i) r.campos[nomes[i]] = linha[i];
    out.push_back(std::move(r));
  }
  return out;
}

inline std::optional<Registro> Primeiro(std::vector<Registro> rs) {
  if (rs.empty()) return std::nullopt;
  return std::move(rs.front());
}

inline std::vector<Registro> Registros(db::Connection& c, std::string_view sql,
                                       std::initializer_list<db::Value> valores = {}) {
  return LerRegistros(*Executa(c, sql, valores));
}

inline std::optional<Registro> PrimeiroRegistro(db::Connection& c, std::string_view sql,
                                                std::initializer_list<db::Value> valores = {}) {
  return Primeiro(Registros(c, sql, valores));
}

// The rows of statements prepared once and run again with new values (see
// db::StatementCache), for a routine that runs the same few statements for
// every title of a file.
class Comandos {
 public:
  explicit Comandos(db::Connection& c) : cache_(c) {}
  db::Connection& Conexao() { return cache_.connection(); }
  db::Statement& Executa(std::string_view sql, std::initializer_list<db::Value> valores = {}) {
    return cache_.Run(sql, valores);
  }
  std::vector<Registro> Registros(std::string_view sql, std::initializer_list<db::Value> valores = {}) {
    return LerRegistros(Executa(sql, valores));
  }
  std::optional<Registro> PrimeiroRegistro(std::string_view sql, std::initializer_list<db::Value> valores = {}) {
    return Primeiro(Registros(sql, valores));
  }

 private:
  db::StatementCache cache_;
};

using Transacao = registries::sql::Transaction;

}  // namespace quinvo::billing
