#pragma once
// Catalogue facts the upgrade steps test: columns, tables, column types and
// lengths, indexes, triggers, generators and tables without a primary key.
// Names are compared in upper case and without trailing blanks.
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::upgrades {

// Column names of a table (catalogue spelling); empty when it is missing.
std::vector<std::string> ColunasTabela(db::Connection& c, std::string_view tabela);
bool ContemNome(const std::vector<std::string>& nomes, std::string_view nome);
bool TabelaExiste(db::Connection& c, std::string_view tabela);

// Name of RDB$FIELD_TYPE ("CHAR", "VARCHAR", "FLOAT", "DOUBLE", ...;
// "UNKNOWN" for any other code).
std::string NomeTipoCampo(int codigo);

struct TipoColunaInfo {
  std::string nome;       // RDB$FIELD_NAME, trimmed
  std::string descricao;  // RDB$DESCRIPTION
  int tamanho = 0;        // RDB$FIELD_LENGTH (bytes)
  std::string tipo;       // NomeTipoCampo(RDB$FIELD_TYPE)
};
// One row per column of the relation, in position order.
std::vector<TipoColunaInfo> TiposColunas(db::Connection& c, std::string_view tabela);
// Type name of one column found by exact (upper-case) name; "" when absent.
std::string TipoColuna(db::Connection& c, std::string_view tabela, std::string_view coluna);

// Declared length in characters of a text column; -1 when absent.
int TamanhoDeclarado(db::Connection& c, std::string_view tabela, std::string_view coluna);

// Index of that name (on that relation, when given).
bool IndiceExiste(db::Connection& c, std::string_view indice, std::string_view tabela = {});
bool TriggerExiste(db::Connection& c, std::string_view trigger);
bool GeradorExiste(db::Connection& c, std::string_view gerador);

// User tables without a primary key, in name order.
std::vector<std::string> TabelasSemChavePrimaria(db::Connection& c);

}  // namespace quinvo::upgrades
