/*
 * Sets up the certificate tables of the edition in two databases and keeps the local work table
 * empty between uses. The constructor picks the connections, builds the queries and tables on
 * them, and then DataModuleCreate creates or completes the tables, empties the work table and
 * opens it. The Firebird side goes through the general table creation of the schema layer, fed by
 * the table list below. The destructor empties the work table again, so both connections must
 * outlive the module.
 */
#include "core/quelvix/md_qw.h"

#include "core/data/md.h"
#include "core/schema/create_tables.h"
#include "core/sqlite/md_sqlite.h"
#include "platform/base/component.h"
#include "platform/base/exception.h"

namespace quinvo {

namespace {

// The certificate columns, shared by every table of the edition.
constexpr const char* kLocalTables[] = {"VendasItensCert_QW", "VendasItensCert_QW_Copia"};
// Unlike the Firebird table of the same name, the local ones have neither IDPK nor NumeroVenda.
constexpr const char* kLocalColumns =
    "NumeroLanc Integer, CodGrupo Char(16), CodProduto Char(30), NumLote Char(40), ItemTestado Char(40), "
    "MetodoTestado Char(40), Unidade Char(40), Especificacao Char(40), Resultado Char(40), DtFabricacao Date, "
    "Validade Char(40)";

bool Has(const std::vector<std::string>& names, std::string_view n) {
  for (const auto& x : names)
    if (SameText(x, n)) return true;
  return false;
}

}  // namespace

// Built on the first call and shared afterwards. A column added to this list reaches new tables
// only; for tables that already exist, DataModuleCreate also needs it in its own list of added
// columns.
const schema::TableList& TMD_QW::TabelasFirebird() {
  static const schema::TableList t = {
      {.name = "VendasItensCert_QW",
       .columns = {{"IDPK", "Integer not null primary key"}, {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"},
                   {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"NumLote", "Char(40)"},
                   {"ItemTestado", "Char(40)"}, {"MetodoTestado", "Char(40)"}, {"Unidade", "Char(40)"},
                   {"Especificacao", "Char(40)"}, {"Resultado", "Char(40)"}, {"DtFabricacao", "Date"},
                   {"Validade", "Char(40)"}},
       .generator = "gen_vendasitenscert_qw_id",
       .trigger = "vendasitenscert_qw_bi",
       .indexes = {{"VendasItensCert_QW_IDX1", "NumeroVenda"}}},
      {.name = "CadProdutosCert_QW",
       .columns = {{"IDPK", "Integer not null primary key"}, {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"},
                   {"NumLote", "Char(40)"}, {"ItemTestado", "Char(40)"}, {"MetodoTestado", "Char(40)"},
                   {"Unidade", "Char(40)"}, {"Especificacao", "Char(40)"}, {"Resultado", "Char(40)"},
                   {"DtFabricacao", "Date"}, {"Validade", "Char(40)"}},
       .generator = "gen_cadprodutoscert_qw_id",
       .trigger = "cadprodutoscert_qw_bi",
       .indexes = {{"CadProdutosCert_QW_IDX1", "CodGrupo"}, {"CadProdutosCert_QW_IDX2", "CodProduto"}}},
  };
  return t;
}

TMD_QW::TMD_QW(TComponent* owner, db::Connection* firebird, db::Connection* sqlite)
    : db::TDataModule(owner, "MD_QW"),
      fb_(firebird ? firebird : (MD ? MD->ZConnection1 : nullptr)),
      sqlite_(sqlite ? sqlite : (MD_SQLite ? MD_SQLite->FDConnection1 : nullptr)) {
  // Checked before any query is made, because everything below uses both connections.
  if (!fb_ || !sqlite_) throw Exception("Módulos de dados principais não criados.");
  auto query = [this](const char* name, db::Connection* c) {
    auto* q = new db::Query(this, name);
    q->SetConnection(c);
    return q;
  };
  SQLite_Query1 = query("SQLite_Query1", sqlite_);
  SQLite_Query2 = query("SQLite_Query2", sqlite_);
  SQLite_Query3 = query("SQLite_Query3", sqlite_);
  SQLite_Table1 = new db::Table(this, "SQLite_Table1");
  SQLite_Table1->SetConnection(sqlite_);
  SQLite_Table1->SetTableName("VendasItensCert_QW");
  ZQuery1 = query("ZQuery1", fb_);
  ZQuery2 = query("ZQuery2", fb_);
  ZQuery3 = query("ZQuery3", fb_);
  ZTable1 = new db::Table(this, "ZTable1");
  ZTable1->SetConnection(fb_);
  ZTable1->SetTableName("VendasItensCert_QW");
  // Runs after all the queries and tables exist, since it uses ZQuery1 and SQLite_Table1. If it
  // throws, the global pointer below stays unset.
  DataModuleCreate();
  // The first live module takes the global pointer; a second one works on its own connections
  // without replacing it.
  if (!MD_QW) MD_QW = this;
}

TMD_QW::~TMD_QW() {
  try {
    // The delete may fail, for instance when the work file is no longer usable, and an exception
    // leaving a destructor would end the program.
    EsvaziaTabelaLocal();
  } catch (...) {
  }
  if (MD_QW == this) MD_QW = nullptr;
}

void TMD_QW::EsvaziaTabelaLocal() {
  // The table is closed first so that it does not go on showing deleted rows.
  // VendasItensCert_QW_Copia is left alone and keeps its rows.
  SQLite_Table1->Close();
  sqlite_->ExecuteDirect("DELETE FROM VendasItensCert_QW");
}

void TMD_QW::DataModuleCreate() {
  // Local work tables, and the two columns older files lack.
  for (const char* t : kLocalTables) {
    // An existing table is left as it is by this statement, whatever its columns, which is why the
    // columns are read and tested afterwards.
    sqlite_->ExecuteDirect(std::string("CREATE TABLE IF NOT EXISTS ") + t + " (" + kLocalColumns + ")");
    std::vector<std::string> cols = sqlite_->GetColumnNames(t);
    if (!Has(cols, "DtFabricacao")) sqlite_->ExecuteDirect(std::string("ALTER TABLE ") + t + " ADD COLUMN DtFabricacao Date");
    if (!Has(cols, "Validade")) sqlite_->ExecuteDirect(std::string("ALTER TABLE ") + t + " ADD COLUMN Validade Char(40)");
  }
  // Firebird tables with their indexes, generators and triggers; each
  // statement through the main data module's scratch query when the module
  // works on its connection.
  db::Query* q = MD && fb_ == MD->ZConnection1 ? MD->ZQuery1 : ZQuery1;
  schema::OpcoesCriacao op;
  op.tabelas = &TabelasFirebird();
  op.query = q;
  schema::CriaTabelas(*fb_, op);
  for (const char* t : {"CadProdutosCert_QW", "VendasItensCert_QW"}) {
    // Read after CriaTabelas, so a table created just now already shows both columns and gets no
    // Alter Table.
    std::vector<std::string> cols = fb_->GetColumnNames(t);
    for (const char* add : {"DtFabricacao Date", "Validade Char(40)"}) {
      std::string_view name(add);
      // Cuts the column name off its definition: "DtFabricacao Date" has its first space at
      // position 12, which leaves "DtFabricacao" to look up.
      name = name.substr(0, name.find(' '));
      if (Has(cols, name)) continue;
      q->Close();
      q->SQL.Clear();
      q->SQL.Add(std::string("Alter Table ") + t + " ADD " + add);
      q->ExecSQL();
      q->Close();
    }
  }
  // Rows left by a run that ended without the destructor go away here, before the table is opened
  // for use.
  EsvaziaTabelaLocal();
  SQLite_Table1->Open();
}

}  // namespace quinvo
