#pragma once
// The register's statements as the screens write them: lines with the named
// parameters ":Par0", ":Par1", …, whose values are given in the order of
// their numbers; the rows read by column name.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::purchases {

class Comando {
 public:
  // Prepares and runs the lines (joined by line breaks); `par[n]` is :ParN.
  Comando(db::Connection& c, std::initializer_list<std::string_view> linhas, std::vector<db::Value> par = {});
  Comando(db::Connection& c, const std::vector<std::string>& linhas, std::vector<db::Value> par = {});

  // The next row of a select; false after the last.
  bool Proxima();
  // A column of the current row by its label, the case not minded; null
  // when the result has no such column.
  db::Value Campo(std::string_view nome) const;
  // Its text without the blanks of a CHAR column ("" for null).
  std::string Texto(std::string_view nome) const;
  int Inteiro(std::string_view nome) const;  // 0 for null
  double Numero(std::string_view nome) const;  // 0 for null
  int64_t Afetadas() const;

 private:
  void Executa(db::Connection& c, const std::string& texto, const std::vector<db::Value>& par);
  std::unique_ptr<db::Statement> st_;
  std::vector<db::Value> linha_;
};

using ColunasComando = std::vector<std::pair<std::string, db::Value>>;

// "INSERT INTO T (A, B, …)" "VALUES" "(:Par0, :Par1, …)" with the values in
// column order; `retorno` adds "RETURNING <column>", read with Proxima.
Comando Insere(db::Connection& c, std::string_view tabela, const ColunasComando& colunas,
               std::string_view retorno = {});

}  // namespace quinvo::purchases
