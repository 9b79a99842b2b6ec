/*
 * Runs SQL on a SQLite file and turns SQLite's loosely typed storage into typed values. The
 * connection and its statements share one Impl, which holds the handle, the transaction depth and
 * a generation number that tells statements when their handle is out of date. A statement is
 * prepared, bound, executed and then fetched: selects are stepped row by row, while writes run to
 * their end in Execute and buffer the rows they return. Column types are worked out from the
 * declared type at Prepare and steer the conversion of each value read.
 */
#include "platform/db/sqlite_connection.h"

#include <sqlite3.h>

#include <cctype>

#include "platform/base/text.h"
#include "platform/db/query.h"

namespace quinvo::db {

namespace cv = quinvo::convert;

namespace {

std::string Upper(std::string_view s) { return text::UpperAscii(s); }

}  // namespace

// Maps a declared type to a field type by searching for words in it, since SQLite accepts free
// text there. "varchar(40)" becomes String with size 40; a text without a parenthesis gives size
// 0.
FieldDef SqliteDeclaredType(std::string_view declared) {
  FieldDef d;
  d.declared_type = std::string(declared);
  std::string u = Upper(declared);
  auto size = [&] {
    size_t p = u.find('(');
    if (p == std::string::npos) return 0;
    return std::atoi(u.c_str() + p + 1);
  };
  // Order matters, as the first word found wins: DATETIME contains both DATE and TIME, BIGINT
  // contains INT and VARCHAR contains CHAR, so the longer words are tested first.
  auto has = [&](const char* s) { return u.find(s) != std::string::npos; };
  if (u.empty()) d.type = FieldType::Unknown;
  else if (has("DATETIME") || has("TIMESTAMP")) d.type = FieldType::DateTime;
  else if (has("DATE")) d.type = FieldType::Date;
  else if (has("TIME")) d.type = FieldType::Time;
  else if (has("BOOL")) d.type = FieldType::Boolean;
  else if (has("SMALLINT")) d.type = FieldType::Smallint;
  else if (has("BIGINT")) d.type = FieldType::Largeint;
  else if (has("INT")) d.type = FieldType::Integer;
  else if (has("VARCHAR") || has("NVARCHAR") || has("VARYING")) { d.type = FieldType::String; d.size = size(); }
  else if (has("CHAR")) { d.type = FieldType::FixedChar; d.size = size(); }
  else if (has("TEXT") || has("CLOB")) d.type = FieldType::Memo;
  else if (has("BLOB")) d.type = FieldType::Blob;
  else if (has("DOUBLE") || has("FLOAT") || has("REAL")) d.type = FieldType::Float;
  else if (has("NUMERIC") || has("DECIMAL")) d.type = FieldType::Float;
  else d.type = FieldType::Unknown;
  return d;
}

struct SqliteConnection::Impl {
  sqlite3* db = nullptr;
  // Nesting level: 0 is no transaction, 1 is a BEGIN, and each further level is a savepoint.
  int depth = 0;
  // Raised on both connect and disconnect; a statement remembers the value it was prepared under.
  uint64_t generation = 0;
  // What a select left half-read returns once the same connection has
  // changed the tables it reads is left undefined by the engine (rows seen
  // twice or not at all). Cursors fetching on demand are read to their end
  // before this connection writes or a transaction starts or ends, so they
  // hold the rows of their Open.
  Connection* owner = nullptr;
  // The owner is null once the connection object is destroyed, though statements may still hold
  // this Impl.
  void FinishCursors(bool quiet = false) {
    if (owner && owner->HasOpenCursors()) owner->FetchOpenCursors(Connection::CursorScope::All, quiet);
  }

  [[noreturn]] void Throw(const std::string& ctx = {}) const {
    std::string msg = db ? sqlite3_errmsg(db) : "database not open";
    int code = db ? sqlite3_extended_errcode(db) : 0;
    throw DbError(ctx.empty() ? msg : ctx + ": " + msg, code);
  }
  void Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      // The message is copied first because SQLite allocated it and sqlite3_free releases it.
      std::string m = err ? err : "error";
      sqlite3_free(err);
      throw DbError(m, sqlite3_extended_errcode(db));
    }
  }
};

namespace {

class SqliteStatement : public Statement {
 public:
  // Compiles the SQL and fixes the column definitions for the statement's life. Sharing the Impl
  // lets a statement outlive the connection object and still find out that its handle is out of
  // date.
  SqliteStatement(std::shared_ptr<SqliteConnection::Impl> c, std::string_view sql) : c_(std::move(c)), sql_(sql) {
    gen_ = c_->generation;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(c_->db, sql_.c_str(), static_cast<int>(sql_.size()), &h_, &tail) != SQLITE_OK)
      c_->Throw();
    // SQLite reports success with a null handle for text that is blank or only a comment.
    if (!h_) throw DbError("empty SQL statement");
    int n = sqlite3_column_count(h_);
    for (int i = 0; i < n; ++i) {
      // Null for an expression such as COUNT(*), which then gets type Unknown and is read by its
      // stored type.
      const char* decl = sqlite3_column_decltype(h_, i);
      FieldDef d = SqliteDeclaredType(decl ? decl : "");
      d.name = sqlite3_column_name(h_, i);
      const char* tab = sqlite3_column_table_name(h_, i);
      const char* col = sqlite3_column_origin_name(h_, i);
      if (tab) d.relation = tab;
      if (col) d.column = col;
      // No origin table means the value is calculated, not read from a column.
      d.computed = d.relation.empty();
      cols_.push_back(std::move(d));
    }
    // Having columns is not enough: INSERT ... RETURNING has them too, but it is not read-only and
    // must run as a write.
    select_ = n > 0 && sqlite3_stmt_readonly(h_);
  }
  ~SqliteStatement() override {
    if (h_ && c_->db && c_->generation == gen_) sqlite3_finalize(h_);
  }

  int ParamCount() const override { return sqlite3_bind_parameter_count(h_); }
  FieldDef ParamDef(int) const override { return FieldDef{}; }
  bool IsSelect() const override { return select_; }
  int ColumnCount() const override { return static_cast<int>(cols_.size()); }
  const FieldDef& Column(int i) const override { return cols_.at(static_cast<size_t>(i)); }
  int64_t RowsAffected() const override { return rows_affected_; }
  const std::string& Sql() const override { return sql_; }

  void Bind(int i, const Value& v, std::string_view what) override {
    Check();
    // SQLite refuses to bind to a statement that is in the middle of stepping.
    if (state_ != 0) Reset();
    // Callers count parameters from 0, SQLite from 1.
    int p = i + 1, rc = SQLITE_OK;
    switch (v.kind()) {
      case Value::Kind::Null: rc = sqlite3_bind_null(h_, p); break;
      case Value::Kind::Int: rc = sqlite3_bind_int64(h_, p, v.Int()); break;
      case Value::Kind::Double: rc = sqlite3_bind_double(h_, p, v.Dbl()); break;
      case Value::Kind::Decimal: rc = sqlite3_bind_double(h_, p, v.Dec().ToDouble()); break;
      case Value::Kind::Bool: rc = sqlite3_bind_int(h_, p, v.Boolean() ? 1 : 0); break;
      // Dates and times are stored as ISO text, which ReadColumn parses back. The strings are
      // temporaries, so BindText has SQLite take its own copy.
      case Value::Kind::Date: BindText(p, cv::IsoDate(v.GetDate())); return;
      case Value::Kind::DateTime: BindText(p, cv::IsoDateTime(v.GetDateTime())); return;
      case Value::Kind::Time: BindText(p, cv::IsoTime(v.GetTime())); return;
      case Value::Kind::Text: BindText(p, v.Str()); return;
      case Value::Kind::Bytes:
        rc = sqlite3_bind_blob64(h_, p, v.GetBytes().data.data(), v.GetBytes().data.size(), SQLITE_TRANSIENT);
        break;
    }
    if (rc != SQLITE_OK) c_->Throw(std::string(what));
  }

  void Execute() override {
    Check();
    // Resetting rewinds the statement but keeps its bound values, so the arguments set by Bind
    // still apply.
    Reset();
    rows_.clear();
    next_ = 0;
    rows_affected_ = -1;
    if (select_) {
      state_ = 1;  // rows are stepped by Fetch
      return;
    }
    // A write outside a transaction commits by itself, so cursors still being read are completed
    // first.
    if (c_->depth == 0) c_->FinishCursors();
    // writes (RETURNING included) run to the end at once
    for (;;) {
      int rc = sqlite3_step(h_);
      if (rc == SQLITE_ROW) {
        rows_.push_back(ReadRow());
        continue;
      }
      if (rc == SQLITE_DONE) break;
      // Message and code are taken before the reset, since a further SQLite call on this
      // connection can replace them.
      std::string msg = sqlite3_errmsg(c_->db);
      int code = sqlite3_extended_errcode(c_->db);
      sqlite3_reset(h_);
      throw DbError(msg, code);
    }
    rows_affected_ = sqlite3_changes(c_->db);
    sqlite3_reset(h_);
    state_ = 2;
  }

  // Serves buffered rows without touching the handle, or steps the select once. Returns false at
  // the end and on an idle statement.
  bool Fetch(std::vector<Value>& row) override {
    if (state_ == 2) {
      if (next_ >= rows_.size()) return false;
      row = rows_[next_++];
      return true;
    }
    if (state_ != 1) return false;
    Check();
    int rc = sqlite3_step(h_);
    if (rc == SQLITE_ROW) {
      row = ReadRow();
      return true;
    }
    // Left idle on both the end and an error, so another Fetch returns false; stepping again would
    // run the select from the start.
    state_ = 0;
    if (rc == SQLITE_DONE) {
      sqlite3_reset(h_);
      return false;
    }
    std::string msg = sqlite3_errmsg(c_->db);
    int code = sqlite3_extended_errcode(c_->db);
    sqlite3_reset(h_);
    throw DbError(msg, code);
  }

 private:
  void Check() const {
    // Testing for an open handle is not enough after a reconnect. A statement prepared at
    // generation 1 meets generation 3 after one disconnect and connect, and is rejected although
    // db is set again.
    if (!c_->db || c_->generation != gen_) throw DbError("Statement belongs to a closed connection");
  }
  void Reset() {
    sqlite3_reset(h_);
    state_ = 0;
  }
  void BindText(int p, const std::string& s) {
    if (sqlite3_bind_text64(h_, p, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) c_->Throw();
  }
  std::vector<Value> ReadRow() {
    std::vector<Value> row(cols_.size());
    for (size_t i = 0; i < cols_.size(); ++i) row[i] = ReadColumn(static_cast<int>(i));
    return row;
  }
  Value ReadColumn(int i) {
    // Read before any conversion, because SQLite leaves the reported type undefined once a value
    // has been converted.
    int st = sqlite3_column_type(h_, i);
    if (st == SQLITE_NULL) return Value();
    const FieldDef& d = cols_[static_cast<size_t>(i)];
    auto text = [&] {
      // The text is requested before its length, so that the byte count is that of the converted
      // UTF-8 text; passing the length keeps embedded zero bytes.
      const unsigned char* t = sqlite3_column_text(h_, i);
      return std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(h_, i)));
    };
    auto natural = [&]() -> Value {
      switch (st) {
        case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(h_, i)));
        case SQLITE_FLOAT: return Value(sqlite3_column_double(h_, i));
        case SQLITE_BLOB: {
          const char* b = static_cast<const char*>(sqlite3_column_blob(h_, i));
          // SQLite returns a null pointer for a zero-length blob, which must not reach
          // std::string.
          return Value(Bytes{std::string(b ? b : "", static_cast<size_t>(sqlite3_column_bytes(h_, i)))});
        }
        default: return Value(text());
      }
    };
    // Any SQLite column can hold any storage type, so each case takes the stored types that fit
    // and otherwise falls back to the value as stored, or to its text, instead of failing.
    switch (d.type) {
      case FieldType::FixedChar: {
        if (st != SQLITE_TEXT) return Value(natural().ToText());
        // Padding is dropped: "AB  " reads as "AB", and a value of only spaces becomes an empty
        // string.
        std::string s = text();
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return Value(std::move(s));
      }
      case FieldType::String:
      case FieldType::Memo:
        if (st == SQLITE_TEXT) return Value(text());
        return Value(natural().ToText());
      case FieldType::Smallint:
      case FieldType::Integer:
      case FieldType::Largeint:
        if (st == SQLITE_INTEGER) return natural();
        // The fraction is cut towards zero: 2.7 reads as 2 and -2.7 as -2.
        if (st == SQLITE_FLOAT) return Value(static_cast<long long>(sqlite3_column_int64(h_, i)));
        if (auto n = cv::TryParseInteger(text())) return Value(static_cast<long long>(*n));
        return natural();
      case FieldType::Float:
      case FieldType::Single:
      case FieldType::BCD:
        if (st == SQLITE_INTEGER || st == SQLITE_FLOAT) return Value(sqlite3_column_double(h_, i));
        if (auto f = cv::TryParseFloat(text())) return Value(*f);
        return natural();
      case FieldType::Boolean:
        if (st == SQLITE_INTEGER) return Value(sqlite3_column_int64(h_, i) != 0);
        return natural();
      case FieldType::Date: {
        if (st != SQLITE_TEXT) return natural();
        std::string s = text();
        // A time of day stored in a date column is dropped. Text that none of the three parsers
        // accepts is returned unchanged, so the user still sees it.
        if (auto v = cv::TryParseIsoDateTime(s)) return Value(DatePart(*v));
        if (auto v = cv::TryParseDate(s)) return Value(*v);
        if (auto v = cv::TryParseDateTime(s)) return Value(DatePart(*v));
        return Value(std::move(s));
      }
      case FieldType::DateTime: {
        if (st != SQLITE_TEXT) return natural();
        std::string s = text();
        if (auto v = cv::TryParseIsoDateTime(s)) return Value(*v);
        if (auto v = cv::TryParseDateTime(s)) return Value(*v);
        return Value(std::move(s));
      }
      case FieldType::Time: {
        if (st != SQLITE_TEXT) return natural();
        std::string s = text();
        if (auto v = cv::TryParseTime(s)) return Value(*v);
        return Value(std::move(s));
      }
      default: return natural();
    }
  }

  std::shared_ptr<SqliteConnection::Impl> c_;
  uint64_t gen_ = 0;
  std::string sql_;
  sqlite3_stmt* h_ = nullptr;
  std::vector<FieldDef> cols_;
  bool select_ = false;
  // Bind returns it to 0, Execute sets 1 or 2, and Fetch goes from 1 to 0 when the select ends.
  int state_ = 0;  // 0 idle, 1 stepping a select, 2 buffered rows
  std::vector<std::vector<Value>> rows_;
  size_t next_ = 0;
  int64_t rows_affected_ = -1;
};

}  // namespace

SqliteConnection::SqliteConnection(TComponent* owner, std::string_view name)
    : Connection(owner, name), impl_(std::make_shared<Impl>()) {
  impl_->owner = this;
}

// Errors are swallowed because an exception leaving a destructor ends the program. The owner is
// cleared since statements can keep the Impl alive longer than this object.
SqliteConnection::~SqliteConnection() {
  try {
    Disconnect();
  } catch (...) {
  }
  impl_->owner = nullptr;
}

void SqliteConnection::Connect() {
  if (Connected()) return;
  // Runs before the file name is checked, so a handler can still fill in Database.
  if (BeforeConnect) BeforeConnect(this);
  if (Database.empty()) throw DbError("Database file name is empty");
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(Database.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
    // SQLite usually hands back a handle even when opening fails, and it has to be closed; the
    // message is copied before that.
    sqlite3_close(db);
    throw DbError("unable to open database file " + Database + ": " + msg, rc);
  }
  // Waits up to 5000 ms for another connection's lock before a call fails as busy.
  sqlite3_busy_timeout(db, 5000);
  sqlite3_extended_result_codes(db, 1);
  impl_->db = db;
  impl_->generation++;
  impl_->depth = 0;
  // Names and keys cached earlier may belong to a different file.
  ClearMetadataCache();
  if (AfterConnect) AfterConnect(this);
}

void SqliteConnection::Disconnect() {
  if (!Connected()) return;
  if (BeforeDisconnect) BeforeDisconnect(this);
  // Datasets are closed while the handle is still open and their statements still count as
  // current.
  CloseDatasets();
  if (impl_->depth > 0) {
    try {
      // A plain ROLLBACK ends the transaction with all its savepoints at once. A failure is
      // ignored so that the close below still happens.
      impl_->Exec("ROLLBACK");
    } catch (...) {
    }
  }
  impl_->depth = 0;
  impl_->generation++;
  sqlite3_close_v2(impl_->db);
  impl_->db = nullptr;
  if (AfterDisconnect) AfterDisconnect(this);
}

bool SqliteConnection::Connected() const { return impl_->db != nullptr; }

bool SqliteConnection::Ping() {
  if (!Connected()) return false;
  return sqlite3_exec(impl_->db, "SELECT 1", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Opens one more level: the first call issues BEGIN, the second SAVEPOINT qsp1, the third
// SAVEPOINT qsp2. The savepoint number is the depth before the call, so Commit and Rollback use
// depth - 1 to find it.
void SqliteConnection::StartTransaction() {
  if (!Connected()) throw DbError("Not connected to the database");
  if (impl_->depth == 0) impl_->FinishCursors();
  impl_->Exec(impl_->depth == 0 ? "BEGIN" : "SAVEPOINT qsp" + std::to_string(impl_->depth));
  impl_->depth++;
}

void SqliteConnection::Commit() {
  if (impl_->depth == 0) throw DbError("Commit: no transaction started");
  if (impl_->depth > 1) {
    impl_->Exec("RELEASE SAVEPOINT qsp" + std::to_string(impl_->depth - 1));
  } else {
    impl_->FinishCursors();
    impl_->Exec("COMMIT");
  }
  // Lowered only after success: if COMMIT fails, for example because the file is busy, the level
  // stays and the caller can retry or roll back.
  impl_->depth--;
}

void SqliteConnection::Rollback() {
  if (impl_->depth == 0) throw DbError("Rollback: no transaction started");
  // SQLite rolls a transaction back itself on some errors (a full disk, no
  // memory): nothing is left to roll back, and saying so would hide the
  // error that ended it.
  if (impl_->db && sqlite3_get_autocommit(impl_->db)) {
    // All levels end together here, because the savepoints went with the transaction.
    impl_->depth = 0;
    return;
  }
  int d = impl_->depth--;
  if (d > 1) {
    std::string sp = "qsp" + std::to_string(d - 1);
    impl_->Exec("ROLLBACK TO SAVEPOINT " + sp);
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so it has to be released as
    // well.
    impl_->Exec("RELEASE SAVEPOINT " + sp);
  } else {
    impl_->FinishCursors(true);
    impl_->Exec("ROLLBACK");
  }
}

bool SqliteConnection::InTransaction() const { return impl_->depth > 0; }
int SqliteConnection::TransactionDepth() const { return impl_->depth; }

std::unique_ptr<Statement> SqliteConnection::Prepare(std::string_view sql) {
  if (!Connected()) throw DbError("Not connected to the database");
  return std::make_unique<SqliteStatement>(impl_, sql);
}

std::vector<std::string> SqliteConnection::GetTableNames(std::string_view pattern) {
  std::string sql = "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'";
  // The pattern uses LIKE wildcards and is bound as a parameter; when empty, all the tables are
  // listed.
  if (!pattern.empty()) sql += " AND name LIKE ?";
  sql += " ORDER BY name";
  auto st = Prepare(sql);
  if (!pattern.empty()) st->Bind(0, Value(std::string(pattern)));
  st->Execute();
  std::vector<std::string> out;
  std::vector<Value> row;
  while (st->Fetch(row)) out.push_back(row[0].ToText());
  return out;
}

std::vector<ColumnInfo> SqliteConnection::GetColumns(std::string_view table) {
  auto st = Prepare("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid");
  st->Bind(0, Value(std::string(table)));
  st->Execute();
  std::vector<ColumnInfo> out;
  std::vector<Value> row;
  while (st->Fetch(row)) {
    ColumnInfo c;
    c.name = row[0].ToText();
    c.declared_type = row[1].ToText();
    FieldDef d = SqliteDeclaredType(c.declared_type);
    c.type = d.type;
    c.size = d.size;
    c.nullable = row[2].ToInt64() == 0;
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<std::string> SqliteConnection::LoadPrimaryKey(std::string_view table) {
  // pk is the column's place in the key, counted from 1, and 0 outside it. PRIMARY KEY (B, A)
  // therefore gives B, A whatever the column order; a table without a declared key gives an empty
  // list.
  auto st = Prepare("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk");
  st->Bind(0, Value(std::string(table)));
  st->Execute();
  std::vector<std::string> out;
  std::vector<Value> row;
  while (st->Fetch(row)) out.push_back(row[0].ToText());
  return out;
}

}  // namespace quinvo::db
