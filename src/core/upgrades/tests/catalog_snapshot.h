#pragma once
// The database's catalogue as sets of texts, and the same sets as the data
// model defines them, for comparisons.
#include <set>
#include <string>

#include "core/schema/table_def.h"
#include "platform/db/connection.h"

namespace quinvo::upgrades::testing {

struct Catalogo {
  std::set<std::string> tabelas;     // "CADCLIENTES"
  std::set<std::string> colunas;     // "CADCLIENTES.NOME VARCHAR(54)"
  std::set<std::string> geradores;   // "GEN_CADCLIENTES_ID"
  std::set<std::string> triggers;    // "CADCLIENTES_BI CADCLIENTES 1 0 active"
  std::set<std::string> indices;     // "CADCLIENTES_IDX2 CADCLIENTES NOME"
  std::set<std::string> chaves;      // "CADCLIENTES IDPK"
};

Catalogo LeCatalogo(db::Connection& c);
// What CriaTabelas must give for `tabelas`.
Catalogo CatalogoDoModelo(const schema::TableList& tabelas);
// Normalised type text of a model type ("Char(54)" -> "CHAR(54)").
std::string TipoNormalizado(std::string_view tipo_modelo);

// Lines of `a` missing from `b`, for failure messages.
std::string Diferenca(const std::set<std::string>& a, const std::set<std::string>& b);

}  // namespace quinvo::upgrades::testing
