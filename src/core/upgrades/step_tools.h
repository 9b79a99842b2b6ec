#pragma once
// What every upgrade step does to its table: read the column list once, add
// missing columns with the data model's type, write starting values, retype,
// drop, and close and reopen the main connection.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/schema/table_def.h"
#include "core/schema/upgrade.h"
#include "platform/db/query.h"
#include "platform/db/value.h"

namespace quinvo::upgrades {

// Entry of the data model by name (case-insensitive); throws when absent.
const schema::TableDef& TabelaModelo(std::string_view tabela);
// Declared type of a column of the model ("Char(54)"); throws when absent.
std::string TipoModelo(std::string_view tabela, std::string_view coluna);

// Runs one statement on the scratch query ZQuery1 (lines as given).
void Executa(schema::ContextoAtualizacao& c, const std::vector<std::string>& linhas);
void Executa(schema::ContextoAtualizacao& c, const std::string& sql);
// Runs one statement with "?" values straight on the connection.
void ExecutaComValores(schema::ContextoAtualizacao& c, const std::string& sql,
                       const std::vector<db::Value>& valores);
// Closes and opens the main connection so that new objects are seen.
void Reabre(schema::ContextoAtualizacao& c);
void ProcessaMensagens(schema::ContextoAtualizacao& c);
db::Connection& Conexao(schema::ContextoAtualizacao& c);

class Passo {
 public:
  // A test on the current row of the step's query.
  using Linha = std::function<bool(db::Query&)>;

  Passo(schema::ContextoAtualizacao& c, std::string_view tabela);

  const std::string& Tabela() const { return tabela_; }
  // As the list was read at the start of the step.
  bool Tem(std::string_view coluna) const;
  bool TabelaExiste() const { return !colunas_.empty(); }

  // ALTER TABLE ... ADD with the model's type when the column was absent
  // (the column only: none of the model's indexes on it); true when it was
  // added.
  bool Acrescenta(std::string_view coluna);
  // Adds each absent column, no values.
  void Acrescenta(std::initializer_list<std::string_view> colunas);
  // Adds the change-stamp columns of a row a registry form stores whole
  // (counter, who, when); rows stored before them count as never stamped.
  void AcrescentaCarimbo();
  // Adds the column and, when added, reopens and writes `valor` into every
  // row (GravaTodas) or into the first row only.
  bool AcrescentaComValor(std::string_view coluna, const db::Value& valor, const Linha& escolhe = {},
                          bool processa = false);
  bool AcrescentaNaPrimeiraLinha(std::string_view coluna, const db::Value& valor);
  // Adds the column and, when added, reopens and sets it to `valor` in the
  // rows where it is null, with one UPDATE.
  bool AcrescentaEmNulos(std::string_view coluna, const db::Value& valor);

  // Every row, one at a time (edit, set, post) in the order the query on all
  // columns gives them; `escolhe` passes over the rows it refuses;
  // `processa`: the GUI handles its pending messages once per row.
  void GravaTodas(std::string_view coluna, const db::Value& valor, const Linha& escolhe = {},
                  bool processa = false);
  void GravaPrimeira(std::string_view coluna, const db::Value& valor);
  // One UPDATE of the rows where the column is null.
  void GravaNulos(std::string_view coluna, const db::Value& valor);

  // Declared length now (read afresh); -1 when the column is absent.
  int Tamanho(std::string_view coluna) const;
  void Retipa(std::string_view coluna, std::string_view tipo);
  // ALTER TABLE ... DROP when the column was present.
  bool Remove(std::string_view coluna);

  schema::ContextoAtualizacao& Contexto() { return c_; }

 private:
  schema::ContextoAtualizacao& c_;
  std::string tabela_;
  std::vector<std::string> colunas_;
};

}  // namespace quinvo::upgrades
