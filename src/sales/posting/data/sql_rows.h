#pragma once
// Small statements on a connection with positional values: run, read rows,
// and the find-or-insert of a detail row by its key columns.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace quinvo::vendas::sql {

using Linha = std::vector<db::Value>;
using Campos = std::vector<std::pair<std::string_view, db::Value>>;

int64_t Executa(db::Connection& c, std::string_view sql, const Linha& valores = {});
std::vector<Linha> Consulta(db::Connection& c, std::string_view sql, const Linha& valores = {});
std::optional<Linha> Primeira(db::Connection& c, std::string_view sql, const Linha& valores = {});

// Updates the rows of `tabela` whose key columns hold `chave` with `campos`;
// when there is none, inserts one with the key and the fields. True when it
// inserted. Names are identifiers of the program, checked all the same.
bool GravaLinha(db::Connection& c, std::string_view tabela, const Campos& chave, const Campos& campos);

// Inserts one row of `tabela` with the key columns and the fields.
void InsereLinha(db::Connection& c, std::string_view tabela, const Campos& chave, const Campos& campos);

// Deletes the rows of `tabela` whose key columns hold `chave`.
int64_t ApagaLinhas(db::Connection& c, std::string_view tabela, const Campos& chave);

// True when the database has the table (names compared without regard to case).
bool ExisteTabela(db::Connection& c, std::string_view nome);

// An empty text as null (for optional text columns).
db::Value TextoOuNulo(std::string_view s);
// The first n characters (UTF-8 characters, not bytes).
std::string Primeiros(std::string_view s, size_t n);

}  // namespace quinvo::vendas::sql
