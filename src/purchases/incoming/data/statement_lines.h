#pragma once
// A statement of the downloaded documents written as its lines, with the
// parameters ":Par0", ":Par1", ... bound from the values in their order.
#include <cctype>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/exception.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/params.h"

namespace quinvo::purchases::linhas {

inline std::unique_ptr<db::Statement> Executa(db::Connection& c, std::initializer_list<std::string_view> linhas,
                                              std::initializer_list<db::Value> valores = {}) {
  std::string texto;
  for (std::string_view l : linhas) {
    if (!texto.empty()) texto += '\n';
    texto += l;
  }
  std::vector<std::string> nomes;
  const std::string sql = db::ParseSqlParams(texto, nomes);
  const std::vector<db::Value> v(valores);
  auto st = c.Prepare(sql);
  for (size_t i = 0; i < nomes.size(); ++i) {
    const std::string_view n = nomes[i];
    size_t k = v.size();
    if (n.size() > 3 && (n.substr(0, 3) == "Par" || n.substr(0, 3) == "par")) k = std::stoul(std::string(n.substr(3)));
    if (k >= v.size()) throw Exception("Parameter " + nomes[i] + " not found");
    st->Bind(static_cast<int>(i), v[k], nomes[i]);
  }
  st->Execute();
  return st;
}

// A row of a select with its column labels.
struct Registro {
  std::vector<std::string> colunas;
  std::vector<db::Value> valores;
  // The value of a column by its label, in any case.
  const db::Value& operator[](std::string_view nome) const {
    for (size_t i = 0; i < colunas.size(); ++i) {
      const std::string& c = colunas[i];
      if (c.size() != nome.size()) continue;
      bool igual = true;
      for (size_t k = 0; k < c.size() && igual; ++k)
        igual = std::toupper(static_cast<unsigned char>(c[k])) == std::toupper(static_cast<unsigned char>(nome[k]));
      if (igual) return valores[i];
    }
    throw Exception("Field " + std::string(nome) + " not found");
  }
};

// The first row of a select, or nothing.
inline std::optional<Registro> Primeira(db::Connection& c, std::initializer_list<std::string_view> linhas,
                                        std::initializer_list<db::Value> valores = {}) {
  auto st = Executa(c, linhas, valores);
  Registro r;
  if (!st->Fetch(r.valores)) return std::nullopt;
  for (int i = 0; i < st->ColumnCount(); ++i) r.colunas.push_back(st->Column(i).name);
  std::vector<db::Value> resto;
  while (st->Fetch(resto)) {
  }
  return r;
}

// Every row of a select.
inline std::vector<Registro> Todas(db::Connection& c, std::initializer_list<std::string_view> linhas,
                                   std::initializer_list<db::Value> valores = {}) {
  auto st = Executa(c, linhas, valores);
  std::vector<std::string> colunas;
  for (int i = 0; i < st->ColumnCount(); ++i) colunas.push_back(st->Column(i).name);
  std::vector<Registro> out;
  Registro r;
  while (st->Fetch(r.valores)) {
    r.colunas = colunas;
    out.push_back(r);
  }
  return out;
}

}  // namespace quinvo::purchases::linhas
