#pragma once
// SQLite connection (the local work file) behind the same dataset
// interface. Untyped params bind as given (text stays text); dates and
// times are stored as ISO text ("yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss").
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace quinvo::db {

class SqliteConnection : public Connection {
 public:
  explicit SqliteConnection(TComponent* owner = nullptr, std::string_view name = {});
  ~SqliteConnection() override;

  std::string Database;  // file path; created when missing

  void Connect() override;
  void Disconnect() override;
  bool Connected() const override;
  bool Ping() override;

  void StartTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() const override;
  int TransactionDepth() const override;

  std::vector<std::string> GetTableNames(std::string_view pattern = {}) override;
  // Name and declared type of each column ("CHAR(500)").
  std::vector<ColumnInfo> GetColumns(std::string_view table) override;
  std::unique_ptr<Statement> Prepare(std::string_view sql) override;
  bool UsesRowId() const override { return true; }

  struct Impl;

 protected:
  std::vector<std::string> LoadPrimaryKey(std::string_view table) override;

 private:
  std::shared_ptr<Impl> impl_;
};

// Field type for a declared SQLite column type ("CHAR(16)" -> FixedChar
// size 16, "FLOAT" -> Float, "DATE" -> Date, "DATETIME" -> DateTime, ...).
FieldDef SqliteDeclaredType(std::string_view declared);

}  // namespace quinvo::db
