#pragma once
// Creation of the data model: every missing table with its indexes,
// generator, before-insert trigger and initial rows, and the checks that
// bring the columns of existing tables up to date. Every change is guarded by
// a catalogue test, so it runs at every start and resumes after a failure.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/schema/table_def.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace quinvo::schema {

// Names the creation step gives to what the table entries leave open.
std::string GeneratorOf(const TableDef& t);     // generator of the trigger column / key
std::string TriggerOf(const TableDef& t);       // "<Table>_bi"
std::string KeyColumnOf(const TableDef& t);     // column the "_bi" trigger fills
// The surrogate IDPK added after the listed columns (empty when the entry
// lists its key).
bool HasSurrogateKey(const TableDef& t);
std::string SurrogateConstraintOf(const TableDef& t);
// When a code column takes the table's generator, IDPK gets a generator and
// a trigger of its own (empty otherwise).
std::string SurrogateGeneratorOf(const TableDef& t);
std::string SurrogateTriggerOf(const TableDef& t);

// Statements of one table, in the order the step runs them; each is a list
// of lines.
using Statement = std::vector<std::string>;
Statement CreateTableStatement(const TableDef& t);
Statement CreateIndexStatement(const TableDef& t, const IndexDef& i);
Statement CreateGeneratorStatement(std::string_view generator);
Statement CreateTriggerStatement(std::string_view trigger, std::string_view table, std::string_view column,
                                 std::string_view generator, int position);
// The generator and the before-insert trigger of a table's key, in the
// table's own spelling when its entry gives one.
Statement CreateGeneratorStatement(const TableDef& t);
Statement CreateTriggerStatement(const TableDef& t);

// The registry rows a form loads whole and stores whole carry a change stamp
// (VersaoRegistro, AlteradoPor, AlteradoEm). A form's own storing raises it;
// every other writer of such a row (a sale moving the stock, an import, an
// RPS counter) raises it through a before-update trigger, so that a form
// holding the row as it was before refuses to store it over that change.
struct StampedTable {
  std::string_view table;  // as the model spells it
  std::string_view key;    // the column that names one row
};
const std::vector<StampedTable>& StampedTables();
const StampedTable* StampedTableOf(std::string_view table);
std::string StampTriggerOf(const StampedTable& t);  // "<Table>_carimbo"
// The transaction variable a form's storing sets for the row it stamped:
// the trigger leaves the stamp to that storing for the rest of the
// transaction.
std::string StampContextName(std::string_view table, std::string_view key_value);
Statement CreateStampTriggerStatement(const StampedTable& t);

// One table of the existing-table checks.
struct ColumnCheck {
  std::string_view table;
  std::vector<std::string_view> add = {};   // added when missing, in this order
  std::vector<std::string_view> drop = {};  // dropped when present, in this order
  bool drops_first = false;
  std::string_view edition = {};       // "PedidoWeb", "Obrelta", "JX": only with those tables
  // Text columns given the model's (longer) type when stored shorter.
  std::vector<std::string_view> widen = {};
};
const std::vector<ColumnCheck>& ExistingTableChecks();

struct OpcoesCriacao {
  // Runs one statement (its lines) on the main connection; default: the
  // query below, or the connection directly when there is none.
  db::Query* query = nullptr;
  // Closes and opens the main connection so that new objects are seen;
  // default: disconnect and connect.
  std::function<void()> reconecta;
  // The web-order edition tables are in use for the current company.
  bool tabelas_pedido_web = false;
  // The customer edition the setting ExibirModulos names ("Obrelta", "JX"):
  // its tables are made too. Of an existing edition table every index,
  // generator and trigger is checked on its own and made when missing.
  std::string edicao;
  // The data model; default: AllTables().
  const TableList* tabelas = nullptr;
};

struct ResultadoCriacao {
  int statements = 0;                   // statements executed
  std::vector<std::string> created;     // tables created
  std::vector<std::string> changed;     // "Table.Column" added or dropped, "Table.Index" made unique
  // What was left as it was, and why (an index that could not become unique).
  std::vector<std::string> warnings;
};

ResultadoCriacao CriaTabelas(db::Connection& conn, const OpcoesCriacao& opcoes = {});

}  // namespace quinvo::schema
