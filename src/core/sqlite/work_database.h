#pragma once
// The local SQLite work database: creation of its work tables and the
// migration of files of older layouts, run after every connect.
#include <functional>
#include <string>
#include <vector>

#include "core/sqlite/tables/work_table_def.h"
#include "platform/db/connection.h"

namespace quinvo::sqlite {

struct ResultadoTabelasTrabalho {
  int statements = 0;                // statements executed
  std::vector<std::string> created;  // tables created
  std::vector<std::string> dropped;  // tables dropped (old layouts, obsolete)
};

// Thrown for a failure of the first step (the old sale-item layout), which
// the connect reports as a connection error.
class EFalhaPrimeiraEtapa : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Creates the missing work tables and indexes and migrates older layouts.
// A failing statement after the first step ends the procedure: `mostra_erro`
// gets the statement's lines (each followed by a line break), two line
// breaks, the error message and two line breaks; nothing is thrown.
ResultadoTabelasTrabalho CriaTabelasTrabalho(db::Connection& conn,
                                             const std::function<void(const std::string&)>& mostra_erro,
                                             const WorkTableList& tabelas = AllWorkTables());

// The create statement of a work table (without the columns added by the
// migration) and of one of its indexes.
std::string CreateWorkTableStatement(const WorkTableDef& t);
std::string CreateWorkIndexStatement(const WorkTableDef& t, const WorkIndexDef& i);

}  // namespace quinvo::sqlite
