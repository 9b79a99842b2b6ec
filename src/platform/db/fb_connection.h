#pragma once
// Firebird 3 connection through libfbclient. Empty HostName: the embedded
// engine opens the database file in this process (no server); otherwise the
// server at inet://HostName:Port/Database, or HostName:Database ("host/port").
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/strings.h"
#include "platform/codec/codec.h"
#include "platform/db/connection.h"

namespace quinvo::db {

class FbConnection : public Connection {
 public:
  explicit FbConnection(TComponent* owner = nullptr, std::string_view name = {});
  ~FbConnection() override;

  std::string HostName;   // empty: embedded
  int Port = 3050;
  std::string Database;   // file path (on the server for remote)
  std::string User = "SYSDBA";
  std::string Password;
  std::string Role;
  // Kept for the settings file; the system libfbclient is always used.
  std::string LibraryLocation;
  // "WIN1254" (default), "WIN1252", "UTF8".
  std::string ClientCodepage = "WIN1254";
  // Connection properties "name=value": isc_dpb_* names go into the DPB
  // (isc_dpb_dummy_packet_interval, isc_dpb_connect_timeout, ...);
  // "codepage=X" sets ClientCodepage; other names are ignored.
  TStrings Properties;
  // Read committed is the only isolation used; kept as a setting.
  bool ReadCommitted = true;
  // Seconds an explicit (business) transaction waits for a row another
  // attachment holds before the server reports a lock conflict; 0 fails at
  // once. The property "isc_tpb_lock_timeout=N" overrides it.
  int LockTimeout = 5;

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
  std::vector<ColumnInfo> GetColumns(std::string_view table) override;
  std::unique_ptr<Statement> Prepare(std::string_view sql) override;
  // Names as the server reports them: plain when upper case, else quoted
  // (a column created as "Nota" keeps its case).
  std::string QuoteIdent(std::string_view name) const override;

  // Creates the database file named by HostName/Port/Database (default
  // character set WIN1254, page size 16384) and leaves it connected.
  void CreateDatabase(int page_size = 16384, std::string_view charset = "WIN1254");
  // Drops the connected database (tests).
  void DropDatabase();

  // "inet://host:port/path", "host/port:path" or the plain path.
  std::string ConnectionString() const;
  codec::CodePage CodePage() const;
  // Engine version text ("3.0.11"), from the server.
  std::string ServerVersion();

  struct Impl;

 protected:
  std::vector<std::string> LoadPrimaryKey(std::string_view table) override;

 private:
  void Attach(bool create, int page_size, std::string_view charset);
  int ExplicitLockTimeout() const;
  std::shared_ptr<Impl> impl_;
};

// Points the embedded engine's lock and temp folders at `folder` (sets
// FIREBIRD_LOCK and FIREBIRD_TMP when they are unset, creating the folder).
// Called by the client library's set-up with a folder below the system
// temp folder.
void SetEmbeddedWorkFolder(const std::string& folder);
// Sets the client library up now, as the first connection would, keeping
// the process's handling of SIGINT and SIGTERM (the library takes them on
// its first call, to shut its engine down). A program that handles those
// signals calls it early; every connection calls it first.
void LoadClientLibrary();

}  // namespace quinvo::db
