#pragma once
// Datasets over a connection: Query (SQL text with :name params) and Table
// (one table by name). Posting writes back to the table the fields come
// from: INSERT ... RETURNING (trigger-filled keys show at once), UPDATE of
// the changed fields by primary key (or by the whole original row when the
// table has none, requiring exactly one row), DELETE by key.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/strings.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/params.h"

namespace quinvo::db {

class SqlDataset;

// SQL lines; changing them closes the dataset.
class SqlStrings : public TStrings {
 public:
  explicit SqlStrings(SqlDataset* owner) : owner_(owner) {}
  SqlStrings& operator=(std::string_view text) { SetText(text); return *this; }
 protected:
  void Changed() override;
 private:
  SqlDataset* owner_;
};

// Common base: a connection and the write-back of posted rows.
class SqlDataset : public Dataset {
 public:
  explicit SqlDataset(TComponent* owner = nullptr, std::string_view name = {});
  ~SqlDataset() override;

  Connection* GetConnection() const { return conn_; }
  void SetConnection(Connection* c);

  // Table posted rows are written to: the Table's name, else the origin
  // relation of the first field that has one.
  virtual std::string UpdateTable() const;
  // Overrides the key used for updates and deletes ("A;B"); empty: the
  // table's primary key from the catalogue.
  std::string KeyFields;

  // Called by the connection when it goes away.
  void ConnectionGone();

  // Rows fetched on demand: > 0 makes Open read only this many rows and
  // keep the cursor open for the rest, fetched in blocks of this size as
  // they are asked for (see Dataset::CanFetchMore). 0 (the default): every
  // row at Open. Read at Open; a Refresh keeps the mode of its Open.
  int FetchOnDemand = 0;

 protected:
  void DoPost(bool inserting, std::vector<Value>& row, const std::vector<Value>& orig,
              const std::vector<bool>& changed) override;
  void DoDelete(const std::vector<Value>& row) override;
  std::vector<int> KeyFieldIndexes() override;
  // Reads every row, or the first block only when the dataset fetches on
  // demand (the rest stays in an open cursor).
  void RunSelect(std::string_view sql_with_placeholders, const std::vector<Value>& args,
                 const std::vector<std::string>& arg_names, std::vector<FieldDef>& defs,
                 std::vector<std::vector<Value>>& rows);
  bool RowsPending() const override { return cursor_open_; }
  bool DoFetchMore(std::vector<std::vector<Value>>& rows, bool all) override;
  void AbandonFetch() override;
  void CheckConnection() const;
  // Fields of the update table; empty when nothing is writable.
  std::vector<int> WritableFields(const std::string& table) const;
  Statement* CachedStatement(const std::string& sql);
  void InvalidateStatements() override;
  // WHERE text and args identifying `orig`: rowid, key, or the whole row.
  void BuildWhere(const std::vector<Value>& orig, std::string& where, std::vector<Value>& args,
                  bool& by_whole_row);
  // Runs a write; `exactly_one` checks one row changed (inside its own
  // transaction or savepoint). `returned` gets the RETURNING row.
  void RunWrite(const std::string& sql, const std::vector<Value>& args, bool exactly_one,
                std::vector<Value>* returned, const std::vector<std::string>& names = {});

  Connection* conn_ = nullptr;
  bool has_rowid_ = false;  // rows carry a hidden trailing rowid (SQLite tables)

 private:
  friend class SqlStrings;
  virtual void SqlChangedNotice() {}
  void EndCursor();
  std::map<std::string, std::unique_ptr<Statement>> stmt_cache_;
  // the select of a dataset fetching on demand: its own statement, never
  // dropped from the cache while its cursor is open
  std::unique_ptr<Statement> cursor_;
  bool cursor_open_ = false;
  int cursor_block_ = 0;  // block size of the current Open
  // INSERT text per set of assigned fields (built once)
  struct InsertPlan {
    std::string sql;
    std::vector<int> args;             // field of each placeholder
    std::vector<std::string> names;    // "o campo X" of each placeholder
    std::vector<int> returned;         // field of each RETURNING column
    bool returning = false;
  };
  std::map<std::vector<bool>, InsertPlan> insert_plans_;
  InsertPlan BuildInsertPlan(const std::vector<bool>& changed);
};

class Query : public SqlDataset {
 public:
  explicit Query(TComponent* owner = nullptr, std::string_view name = {});

  SqlStrings SQL{this};
  Params& GetParams() { SyncParams(); return params_; }
  Param* ParamByName(std::string_view name) { SyncParams(); return params_.ParamByName(name); }
  int ParamCount() { SyncParams(); return params_.Count(); }

  // Runs a statement that returns no rows (or ignores them).
  void ExecSQL();
  int64_t RowsAffected() const { return rows_affected_; }
  // Prepares now (errors show early); done implicitly by Open/ExecSQL.
  void Prepare();
  void Unprepare();
  // false: ":name" is left in the text as is (no params).
  bool ParamCheck = true;

 protected:
  void DoOpen(std::vector<FieldDef>& defs, std::vector<std::vector<Value>>& rows) override;
  void DoClose() override;
  void InvalidateStatements() override;

 private:
  void SqlChangedNotice() override;
  void SyncParams();
  std::vector<Value> ArgValues() const;
  std::string parsed_for_;   // SQL text the params were parsed from
  std::string parsed_sql_;   // with "?" placeholders
  std::vector<std::string> placeholder_names_;
  Params params_;
  int64_t rows_affected_ = -1;
  std::unique_ptr<Statement> exec_stmt_;
  std::string exec_sql_;
};

// All rows of one table. TableName and IndexFieldNames ("A;B", sort order)
// may change at run time: a new TableName closes the table, a new
// IndexFieldNames re-sorts an open one in place.
class Table : public SqlDataset {
 public:
  explicit Table(TComponent* owner = nullptr, std::string_view name = {});

  const std::string& TableName() const { return table_; }
  // Must be a plain identifier; throws DbError otherwise.
  void SetTableName(std::string_view name);
  const std::string& IndexFieldNames() const { return index_fields_; }
  void SetIndexFieldNames(std::string_view names);
  std::string UpdateTable() const override;
  // Deletes every row of the table (DELETE FROM) and refreshes.
  void EmptyTable();

 protected:
  void DoOpen(std::vector<FieldDef>& defs, std::vector<std::vector<Value>>& rows) override;
  void DoClose() override { InvalidateStatements(); }
  void AfterFetch() override;

 private:
  std::string table_;
  std::string index_fields_;
};

// Identifier check for names that reach SQL text (table, column and
// generator names, order lists): letters, digits, "_" and "$", starting
// with a letter. Throws DbError otherwise.
const std::string& CheckIdent(const std::string& name);
bool IsIdent(std::string_view name);

}  // namespace quinvo::db
