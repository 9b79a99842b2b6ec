#pragma once
// A database connection (Firebird or SQLite) and its prepared statements.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/component.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/db/value.h"

namespace quinvo::db {

// One prepared statement with "?" placeholders. Created by
// Connection::Prepare; runs in the connection's current transaction
// (auto-commit mode: selects in the long-lived read-only one, everything else
// in a short one committed at once).
class Statement {
 public:
  virtual ~Statement() = default;
  virtual int ParamCount() const = 0;
  // Type the server expects at placeholder i (Unknown when untyped).
  virtual FieldDef ParamDef(int i) const = 0;
  // Values are converted to the described type; `what` names the param in
  // errors.
  virtual void Bind(int i, const Value& v, std::string_view what = {}) = 0;
  // Runs the statement; a select leaves a cursor to Fetch from.
  virtual void Execute() = 0;
  virtual bool IsSelect() const = 0;
  virtual int ColumnCount() const = 0;
  virtual const FieldDef& Column(int i) const = 0;
  // Next row into `row` (resized to ColumnCount). False at the end.
  virtual bool Fetch(std::vector<Value>& row) = 0;
  virtual int64_t RowsAffected() const = 0;
  virtual const std::string& Sql() const = 0;
};

struct ColumnInfo {
  std::string name;           // trimmed
  FieldType type = FieldType::Unknown;
  int size = 0;
  int scale = 0;
  bool nullable = true;
  std::string declared_type;  // "CHAR(500)", "INTEGER", ...
};

class Connection : public TComponent {
 public:
  using TComponent::TComponent;
  ~Connection() override;

  virtual void Connect() = 0;
  virtual void Disconnect() = 0;
  virtual bool Connected() const = 0;
  void SetConnected(bool on) { on ? Connect() : Disconnect(); }
  // True when the server answers; never throws.
  virtual bool Ping() = 0;

  // Explicit transactions; a nested start is a savepoint.
  virtual void StartTransaction() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() const = 0;
  virtual int TransactionDepth() const = 0;

  // Catalogue, names trimmed (upper-case for Firebird). Pattern: SQL LIKE on
  // the name, empty for all.
  virtual std::vector<std::string> GetTableNames(std::string_view pattern = {}) = 0;
  virtual std::vector<ColumnInfo> GetColumns(std::string_view table) = 0;
  std::vector<std::string> GetColumnNames(std::string_view table);
  // Primary key columns in key order, cached per table ("" key: none).
  std::vector<std::string> PrimaryKey(std::string_view table);
  void ClearMetadataCache();

  virtual std::unique_ptr<Statement> Prepare(std::string_view sql) = 0;
  // Runs one statement (":name" params not supported; use a Query). Returns
  // rows affected.
  int64_t ExecuteDirect(std::string_view sql);

  // Identifier as the SQL of this database spells it in generated
  // statements (plain for valid unquoted names).
  virtual std::string QuoteIdent(std::string_view name) const;
  // RETURNING on INSERT is available.
  virtual bool SupportsReturning() const { return true; }
  virtual bool UsesRowId() const { return false; }

  std::function<void(Connection*)> BeforeConnect;
  std::function<void(Connection*)> AfterConnect;
  std::function<void(Connection*)> BeforeDisconnect;
  std::function<void(Connection*)> AfterDisconnect;

  // Datasets register so a disconnect closes them and a destroyed connection
  // detaches them.
  void RegisterDataset(class Dataset* ds);
  void UnregisterDataset(class Dataset* ds);

  // Datasets fetching on demand keep a cursor open between fetches. They
  // note it here, and the engine has them fetch the rest of their rows
  // before the transaction the cursor runs in ends (a commit or rollback of
  // the explicit transaction, the end of the reading one), so no row is lost.
  void CursorOpened(class Dataset* ds, bool in_transaction);
  void CursorEnded(class Dataset* ds);
  enum class CursorScope { Explicit, Reading, All };
  // `quiet`: a failed fetch is dropped (rollbacks, disconnects); otherwise
  // the first failure propagates after the other cursors were read.
  void FetchOpenCursors(CursorScope scope, bool quiet = false);
  bool HasOpenCursors() const { return !cursors_.empty(); }

 protected:
  virtual std::vector<std::string> LoadPrimaryKey(std::string_view table) = 0;
  void CloseDatasets();

 private:
  std::map<std::string, std::vector<std::string>> pk_cache_;
  std::vector<class Dataset*> datasets_;
  struct OpenCursor {
    class Dataset* ds;
    bool in_transaction;
  };
  std::vector<OpenCursor> cursors_;
};

}  // namespace quinvo::db
