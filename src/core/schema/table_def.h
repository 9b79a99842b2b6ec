#pragma once
// The data model as data: one TableDef per table, written once, feeding the
// CREATE TABLE, the generator, the before-insert trigger, the indexes, the
// initial rows and the catalogue comparisons of the schema tests.
#include <string>
#include <string_view>
#include <vector>

namespace quinvo::schema {

// The width of every column that holds a folder or file name ("Char(1024)"
// or "Varchar(1024)"): the paths of a Linux installation, whose root lies
// below the user's home, fit in it.
inline constexpr int kLarguraCaminho = 1024;
// The message that refuses a longer one, naming the setting `campo`; empty
// when it fits.
inline std::string CaminhoLongoDemais(std::string_view caminho, std::string_view campo) {
  if (caminho.size() <= static_cast<size_t>(kLarguraCaminho)) return {};
  return "O caminho informado em \"" + std::string(campo) + "\" tem " + std::to_string(caminho.size()) +
         " caracteres; o limite é de " + std::to_string(kLarguraCaminho) + " caracteres.";
}

struct ColumnDef {
  std::string_view name;  // as the creation statement spells it
  std::string_view type;  // Firebird type with constraints: "Char(54)", "Integer primary key"
};

struct IndexDef {
  std::string_view name;    // "CadEmpresasLogo_IDX1"
  std::string_view column;  // the column it is on (or a list, "A, B")
  bool unique = false;
};

// The columns of an index, one entry each ("A, B" gives "A" and "B").
std::vector<std::string> IndexColumns(const IndexDef& i);

// A row written once, right after its table and trigger are created: an
// insert with one named parameter, and the value it takes.
struct InitialRow {
  std::string_view statement;  // "Insert Into T (C) Values (:C)"
  std::string_view value;
};

struct TableDef {
  std::string_view name;
  std::vector<ColumnDef> columns;
  // Primary-key column. When it is not among `columns` it is the surrogate
  // "IDPK Integer Not Null" added after them, with a named constraint.
  std::string_view pk = "IDPK";
  // Column the "_bi" trigger fills from the generator when null; empty: pk.
  std::string_view trigger_column = {};
  // Names when the table's entry gives other names than the rules
  // ("gen_" + lower name + "_id", name + "_bi").
  std::string_view generator = {};
  std::string_view trigger = {};
  // A table whose module writes the statements of its indexes, generator
  // and trigger its own way: set to the table's name as that trigger's
  // header spells it, the keywords of the index and generator statements
  // are in capitals and those of the trigger header in small letters.
  // Empty: the creator's usual spelling.
  std::string_view trigger_table = {};
  std::vector<IndexDef> indexes = {};
  // Rows written once, right after the table and its trigger are created.
  std::vector<InitialRow> initial_rows = {};
  // Tables created only for some installations: "PedidoWeb" for the
  // web-order tables (CNPJ listed in CNPJsTabelasPedidoWeb), "Obrelta" or
  // "JX" for a customer edition (ExibirModulos); empty: always.
  std::string_view edition = {};
};

using TableList = std::vector<TableDef>;

// One function per area, each in its own file of tables/.
void CompanyTables(TableList& out);      // companies, settings, users, audit, mail
void PartnerTables(TableList& out);      // clients, suppliers, carriers, salespeople, MDF-e registries
void ProductTables(TableList& out);      // products, stock, marketplace, web orders
void SalesTables(TableList& out);        // sales, sale items, pre-sales, order numbering
void FiscalTables(TableList& out);       // fiscal documents, invoice numbering, tax-reform item groups
void LedgerTables(TableList& out);       // current account, receivables, cheques, bank slips
void PurchaseTables(TableList& out);     // purchase orders, incoming documents
void TaxTables(TableList& out);          // tax tables and version lists
void PrintLayoutTables(TableList& out);  // duplicate, pre-printed slip and label layouts
void EmployeeTables(TableList& out);     // employees and time sheets
void EditionTables(TableList& out);      // customer editions ("Obrelta", "JX")

// The tables of one customer edition, in model order (empty for another name).
const TableList& EditionTablesOf(std::string_view edition);

// Every table of the data model, in area order.
const TableList& AllTables();

}  // namespace quinvo::schema
