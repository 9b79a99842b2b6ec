/*
 * Connects to a Firebird database through the client's C API and reads its catalog. Attach turns
 * the public settings and the Properties lines into a parameter block, opens the database and
 * resets the state in impl_, which holds the handles, the nesting depth and the attachment's
 * generation. Explicit transactions need an attachment; the outermost is a real one and deeper
 * levels are savepoints. The catalog methods run ordinary prepared statements through Rows. Failed
 * API calls that are reported go through ThrowStatus, which turns the status vector into a
 * DbError.
 */
#include "platform/db/fb_connection.h"

#include <ibase.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <mutex>

#include "platform/base/text.h"
#include "platform/db/fb_connection_internal.h"
#include "platform/db/query.h"

namespace quinvo::db {

using namespace fb_internal;

namespace {

namespace cv = quinvo::convert;

std::string Upper(std::string_view s) { return text::UpperAscii(s); }

// Builds the parameter block: a version byte, then entries of tag, length and value. Str with
// "abc" adds the tag, the byte 3 and the three letters.
struct Dpb {
  std::string b{static_cast<char>(isc_dpb_version1)};
  void Str(char tag, std::string_view v) {
    // The length has one byte in the block, so 255 is the longest value it can describe.
    if (v.size() > 255) throw DbError("connection parameter too long");
    b += tag;
    b += static_cast<char>(v.size());
    b.append(v);
  }
  void Int(char tag, int32_t v) {
    b += tag;
    b += static_cast<char>(4);
    // The lowest byte goes first whatever the machine's own order: 8192 (0x2000) becomes 00 20 00
    // 00. The cast to unsigned keeps the shifts well defined for negative values.
    for (int i = 0; i < 4; ++i) b += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  }
};

struct DpbName {
  const char* name;
  char tag;
  bool is_int;
};
// The isc_dpb_ names accepted in Properties; is_int decides whether the text is parsed and written
// by Int or passed to Str. Attach rejects isc_dpb_ names that are not listed here.
constexpr DpbName kDpbNames[] = {
    {"isc_dpb_dummy_packet_interval", isc_dpb_dummy_packet_interval, true},
    {"isc_dpb_connect_timeout", isc_dpb_connect_timeout, true},
    {"isc_dpb_num_buffers", isc_dpb_num_buffers, true},
    {"isc_dpb_force_write", isc_dpb_force_write, true},
    {"isc_dpb_no_garbage_collect", isc_dpb_no_garbage_collect, true},
    {"isc_dpb_sql_dialect", isc_dpb_sql_dialect, true},
    {"isc_dpb_no_db_triggers", isc_dpb_no_db_triggers, true},
    {"isc_dpb_sql_role_name", isc_dpb_sql_role_name, false},
    {"isc_dpb_lc_ctype", isc_dpb_lc_ctype, false},
    {"isc_dpb_process_name", isc_dpb_process_name, false},
    {"isc_dpb_config", isc_dpb_config, false},
};

// Set by SetEmbeddedWorkFolder, so a folder the program chose earlier is not replaced by the
// default one.
bool g_work_folder_set = false;

void EnsureEmbeddedFolders() {
  if (g_work_folder_set) return;
  std::string base = (std::filesystem::temp_directory_path() /
                      ("quinvo-firebird-" + std::to_string(::getuid())))
                         .string();
  SetEmbeddedWorkFolder(base);
}

}  // namespace

namespace fb_internal {

// Walks the status vector twice, once for the numeric codes and once for the text, and does not
// return. The page is the one used to decode text that is not valid UTF-8.
[[noreturn]] void ThrowStatus(const ISC_STATUS* status, codec::CodePage cp,
                              const std::string& context) {
  std::vector<long> gds;
  for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
    ISC_STATUS kind = *p++;
    switch (kind) {
      case isc_arg_gds: gds.push_back(static_cast<long>(*p++)); break;
      // This kind is followed by two slots, a length and a pointer, where the others have one.
      // Skipping just one would read the pointer as the next kind.
      case isc_arg_cstring: p += 2; break;
      case isc_arg_warning: p++; break;
      default: p++; break;
    }
  }
  int sqlcode = static_cast<int>(isc_sqlcode(status));
  char state[8] = {0};
  fb_sqlstate(state, status);
  std::string msg;
  char buf[1024];
  // fb_interpret moves this pointer on by one message per call and returns 0 at the end, so a copy
  // is used and status stays at the start.
  const ISC_STATUS* pv = status;
  while (fb_interpret(buf, sizeof buf, &pv)) {
    if (!msg.empty()) msg += "\n";
    msg += buf;
  }
  if (!codec::IsValidUtf8(msg)) msg = codec::Decode(msg, cp);
  if (!context.empty()) msg = context + ": " + msg;
  // After a network failure the client drops the attachment: later calls
  // on it only say the handle is invalid. Our handles are never stale
  // otherwise, so that means the link is gone.
  bool bad_handle = false;
  for (long g : gds) bad_handle |= g == isc_bad_db_handle;
  if (bad_handle) {
    msg = "Connection lost to database\n" + msg;
    // DbError::isConnectionLost looks for this code, so callers see a lost link rather than a bad
    // handle.
    gds.push_back(isc_lost_db_connection);
  }
  throw DbError(msg, sqlcode, std::move(gds), state);
}

}  // namespace fb_internal

// Variables already in the environment win over the folder given here. A failure to create the
// folder is not reported at this point.
void SetEmbeddedWorkFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::getenv("FIREBIRD_LOCK")) ::setenv("FIREBIRD_LOCK", folder.c_str(), 1);
  if (!std::getenv("FIREBIRD_TMP")) ::setenv("FIREBIRD_TMP", folder.c_str(), 1);
  g_work_folder_set = true;
}

// ------------------------------------------------------------ connection

FbConnection::FbConnection(TComponent* owner, std::string_view name)
    : Connection(owner, name), impl_(std::make_shared<Impl>()) {}

FbConnection::~FbConnection() {
  try {
    // Disconnect runs user callbacks and closes datasets, which may throw, and an exception
    // leaving a destructor would end the process.
    Disconnect();
  } catch (...) {
  }
}

std::string FbConnection::ConnectionString() const {
  if (HostName.empty()) return Database;
  // A host that names its own port ("server/3051") is handed to the client
  // as it is, in the client's "host/port:path" form, which reads it.
  if (HostName.find('/') != std::string::npos) return HostName + ":" + Database;
  return "inet://" + HostName + ":" + std::to_string(Port) + "/" + Database;
}

codec::CodePage FbConnection::CodePage() const {
  auto cp = codec::CodePageByName(ClientCodepage);
  if (!cp) throw DbError("unsupported client character set " + ClientCodepage);
  return *cp;
}

bool FbConnection::Connected() const { return impl_->db != 0; }

// Keeps the wait within 0 to 3600 seconds, the range Attach accepts for the property: 5000 becomes
// 3600 and -1 becomes 0.
int FbConnection::ExplicitLockTimeout() const { return std::clamp(LockTimeout, 0, 3600); }

namespace {

// The dispositions of the termination signals, put back when it goes.
class KeepTerminationSignals {
 public:
  KeepTerminationSignals() {
    // A null new action makes sigaction report the current disposition without changing it.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], nullptr, &saved_[i]);
  }
  ~KeepTerminationSignals() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
  }
  KeepTerminationSignals(const KeepTerminationSignals&) = delete;
  KeepTerminationSignals& operator=(const KeepTerminationSignals&) = delete;

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM};
  struct sigaction saved_[std::size(kSignals)] {};
};

}  // namespace

void LoadClientLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The library takes SIGINT and SIGTERM on its first call, to shut its
    // engine down and nothing else: the process would keep running without
    // it. That first call is this one, which fails at once (no file), so
    // that what the process had set stays, and a long first connection
    // (a database made) is no time when the signals are the library's.
    EnsureEmbeddedFolders();
    // Declared before the library call, so its destructor puts the signals back after that call
    // has returned.
    KeepTerminationSignals keep;
    ISC_STATUS_ARRAY st;
    isc_db_handle db = 0;
    if (isc_attach_database(st, 0, "", &db, 0, nullptr) == 0) isc_detach_database(st, &db);
  });
}

// Shared by Connect and CreateDatabase. Settings are checked while the block is built, so a bad
// property throws before the server is contacted. On an open connection it returns without doing
// anything.
void FbConnection::Attach(bool create, int page_size, std::string_view charset) {
  if (Connected()) return;
  if (BeforeConnect) BeforeConnect(this);
  std::string lc = ClientCodepage;
  Dpb dpb;
  dpb.Str(isc_dpb_user_name, User);
  if (!Password.empty()) dpb.Str(isc_dpb_password, Password);
  if (!Role.empty()) dpb.Str(isc_dpb_sql_role_name, Role);
  for (const auto& line : Properties) {
    size_t eq = line.find('=');
    // A line without "=" has eq at npos, so the whole line is the name and the value is empty.
    std::string name = TrimBlanks(line.substr(0, eq));
    std::string value = eq == std::string::npos ? "" : TrimBlanks(line.substr(eq + 1));
    if (name.empty()) continue;
    if (SameText(name, "codepage") || SameText(name, "lc_ctype")) {
      lc = value;
      continue;
    }
    // The lock wait belongs to transactions, not to the attachment, so it is kept in LockTimeout
    // for StartTransaction and not written to the block.
    if (SameText(name, "isc_tpb_lock_timeout")) {
      auto n = cv::TryParseInteger(value);
      if (!n || *n < 0 || *n > 3600) throw DbError("connection property " + name + " needs seconds (0 to 3600): " + value);
      LockTimeout = static_cast<int>(*n);
      continue;
    }
    // Names without the isc_dpb_ prefix are skipped silently, while an unknown name that has it is
    // an error below.
    if (name.size() < 8 || !SameText(name.substr(0, 8), "isc_dpb_")) continue;
    const DpbName* known = nullptr;
    for (const auto& d : kDpbNames)
      if (SameText(d.name, name)) known = &d;
    if (!known) throw DbError("unknown connection property " + name);
    if (known->tag == isc_dpb_lc_ctype) {
      // Held back until the loop ends, so the block gets one character set entry, taken from the
      // last line that names one.
      lc = value;
    } else if (known->is_int) {
      auto n = cv::TryParseInteger(value);
      if (!n) throw DbError("connection property " + name + " needs a number: " + value);
      dpb.Int(known->tag, static_cast<int32_t>(*n));
    } else {
      dpb.Str(known->tag, value);
    }
  }
  auto cp = codec::CodePageByName(lc);
  if (!cp) throw DbError("unsupported client character set " + lc);
  ClientCodepage = lc;
  dpb.Str(isc_dpb_lc_ctype, codec::CodePageName(*cp));
  if (HostName.empty()) {
    EnsureEmbeddedFolders();
    // An empty host means the embedded engine, so the client is limited to that provider.
    dpb.Str(isc_dpb_config, "Providers=Engine12");
  }
  if (create) {
    dpb.Int(isc_dpb_page_size, page_size);
    dpb.Str(isc_dpb_set_db_charset, charset);
    dpb.Int(isc_dpb_sql_dialect, 3);
  }
  impl_->cp = *cp;
  impl_->bytes_per_char = *cp == codec::CodePage::Utf8 ? 4 : 1;
  std::string path = ConnectionString();
  ISC_STATUS_ARRAY st;
  isc_db_handle db = 0;
  // Must come before the real attach or create, so that the library takes the signals inside the
  // guarded first call.
  LoadClientLibrary();
  ISC_STATUS r = create ? isc_create_database(st, 0, path.c_str(), &db, static_cast<short>(dpb.b.size()), dpb.b.data(), 0)
                        : isc_attach_database(st, 0, path.c_str(), &db, static_cast<short>(dpb.b.size()), dpb.b.data());
  // Throws before impl_->db is set, so Connected() stays false after a failure.
  if (r) ThrowStatus(st, *cp);
  impl_->db = db;
  // Goes up on attach, disconnect and drop, so a number noted under one attachment does not match
  // the next.
  impl_->generation++;
  impl_->depth = 0;
  impl_->tr = impl_->read_tr = 0;
  impl_->savepoints.clear();  // none kept: a new attachment prepares its own
  ClearMetadataCache();
  if (AfterConnect) AfterConnect(this);
}

void FbConnection::Connect() { Attach(false, 0, {}); }

void FbConnection::CreateDatabase(int page_size, std::string_view charset) {
  if (Connected()) throw DbError("CreateDatabase: already connected");
  Attach(true, page_size, charset);
}

// The order matters: datasets and savepoint statements go first, then the transactions, as the
// server refuses to detach while one is open. Uncommitted explicit work is rolled back.
void FbConnection::Disconnect() {
  if (!Connected()) return;
  if (BeforeDisconnect) BeforeDisconnect(this);
  CloseDatasets();
  impl_->DropSavepoints();
  ISC_STATUS_ARRAY st;
  if (impl_->tr) isc_rollback_transaction(st, &impl_->tr);
  if (impl_->read_tr) {
    // A failed commit leaves the handle in place, so rollback is tried to end the transaction.
    if (isc_commit_transaction(st, &impl_->read_tr)) isc_rollback_transaction(st, &impl_->read_tr);
  }
  impl_->tr = impl_->read_tr = 0;
  impl_->depth = 0;
  isc_db_handle db = impl_->db;
  // Cleared before the detach, so the object counts as disconnected even when the link is dead and
  // the call fails.
  impl_->db = 0;
  impl_->generation++;
  if (isc_detach_database(st, &db)) {
    // the link is dead; the client drops the handle
  }
  if (AfterDisconnect) AfterDisconnect(this);
}

// Ends the transactions as Disconnect does, but fires no connection events and reports a failure.
// By then the object already counts as disconnected.
void FbConnection::DropDatabase() {
  if (!Connected()) throw DbError("DropDatabase: not connected");
  CloseDatasets();
  impl_->DropSavepoints();
  ISC_STATUS_ARRAY st;
  if (impl_->tr) isc_rollback_transaction(st, &impl_->tr);
  if (impl_->read_tr) isc_commit_transaction(st, &impl_->read_tr);
  impl_->tr = impl_->read_tr = 0;
  impl_->depth = 0;
  isc_db_handle db = impl_->db;
  impl_->generation++;
  impl_->db = 0;
  if (isc_drop_database(st, &db)) ThrowStatus(st, impl_->cp);
}

// Makes a round trip to the server, whereas Connected() just tests the local handle.
bool FbConnection::Ping() {
  if (!Connected()) return false;
  ISC_STATUS_ARRAY st;
  return fb_ping(st, &impl_->db) == 0;
}

void FbConnection::StartTransaction() {
  if (!Connected()) throw DbError("Not connected to the database");
  if (impl_->depth == 0) {
    impl_->tr = impl_->StartTr(false, ExplicitLockTimeout());
  } else {
    // At depth 1 this sets QSP1, at depth 2 QSP2. The depth rises after the call, so a failure
    // leaves the level unchanged.
    impl_->ExecSavepoint("SAVEPOINT QSP" + std::to_string(impl_->depth));
  }
  impl_->depth++;
}

void FbConnection::Commit() {
  if (impl_->depth == 0) throw DbError("Commit: no transaction started");
  ISC_STATUS_ARRAY st;
  if (impl_->depth > 1) {
    // The innermost savepoint is numbered one below the depth: at depth 3, Commit releases QSP2
    // and leaves depth 2. Nothing is final until the outermost commit.
    impl_->ExecSavepoint("RELEASE SAVEPOINT QSP" + std::to_string(impl_->depth - 1));
    impl_->depth--;
    return;
  }
  // cursors opened in this transaction end with it: their rows first
  FetchOpenCursors(CursorScope::Explicit);
  // The rollback after a failed commit reports into its own vector, so the error thrown is the
  // commit's. The depth is then 0, and a further Rollback call would throw.
  if (isc_commit_transaction(st, &impl_->tr)) {
    ISC_STATUS_ARRAY copy;
    std::memcpy(copy, st, sizeof st);
    ISC_STATUS_ARRAY s2;
    isc_rollback_transaction(s2, &impl_->tr);
    impl_->tr = 0;
    impl_->depth = 0;
    ThrowStatus(copy, impl_->cp);
  }
  impl_->tr = 0;
  impl_->depth = 0;
}

void FbConnection::Rollback() {
  if (impl_->depth == 0) throw DbError("Rollback: no transaction started");
  ISC_STATUS_ARRAY st;
  if (impl_->depth > 1) {
    std::string sp = "QSP" + std::to_string(impl_->depth - 1);
    // Lowered before the statements run, so the level is left even if one of them fails.
    impl_->depth--;
    impl_->ExecOn(&impl_->tr, "ROLLBACK TO SAVEPOINT " + sp);
    // Rolling back to a savepoint undoes the work but keeps the savepoint, so it is released as
    // well.
    impl_->ExecOn(&impl_->tr, "RELEASE SAVEPOINT " + sp);
    return;
  }
  FetchOpenCursors(CursorScope::Explicit, true);
  ISC_STATUS r = isc_rollback_transaction(st, &impl_->tr);
  impl_->tr = 0;
  impl_->depth = 0;
  if (r) ThrowStatus(st, impl_->cp);
}

bool FbConnection::InTransaction() const { return impl_->depth > 0; }
int FbConnection::TransactionDepth() const { return impl_->depth; }


namespace {
// Copies the whole result into memory and lets the statement go on return, so callers hold no open
// cursor while they work through the rows.
std::vector<std::vector<Value>> Rows(Connection& c, const std::string& sql, const std::vector<Value>& args) {
  auto st = c.Prepare(sql);
  for (size_t i = 0; i < args.size(); ++i) st->Bind(static_cast<int>(i), args[i]);
  st->Execute();
  std::vector<std::vector<Value>> out;
  std::vector<Value> row;
  while (st->Fetch(row)) out.push_back(row);
  return out;
}
}  // namespace

// Lists user tables without views. The pattern is a LIKE pattern in upper case, so "cli%" finds
// CLIENTES; an empty one lists them all.
std::vector<std::string> FbConnection::GetTableNames(std::string_view pattern) {
  std::string sql =
      "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
      "AND RDB$VIEW_BLR IS NULL";
  std::vector<Value> args;
  if (!pattern.empty()) {
    sql += " AND TRIM(RDB$RELATION_NAME) LIKE ?";
    args.emplace_back(Upper(pattern));
  }
  sql += " ORDER BY 1";
  std::vector<std::string> out;
  for (auto& r : Rows(*this, sql, args)) out.push_back(TrimBlanks(r[0].ToText()));
  return out;
}

std::vector<ColumnInfo> FbConnection::GetColumns(std::string_view table) {
  std::string sql =
      "SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$FIELD_SCALE, "
      "f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_PRECISION, COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) "
      "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
      "WHERE rf.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION";
  std::vector<ColumnInfo> out;
  for (auto& r : Rows(*this, sql, {Value(Upper(TrimBlanks(table)))})) {
    ColumnInfo c;
    c.name = TrimBlanks(r[0].ToText());
    // The catalog stores scale as a negative power of ten, so -2 is turned into 2 decimal places.
    int64_t type = r[1].ToInt64(), sub = r[2].ToInt64(), scale = -r[3].ToInt64();
    int64_t len = r[4].ToInt64(), prec = r[5].ToInt64();
    c.nullable = r[6].ToInt64() == 0;
    c.scale = static_cast<int>(scale);
    c.size = static_cast<int>(len);
    // Exact decimals are stored as scaled integers, so the storage type alone is not enough.
    // BIGINT storage with subtype 1, precision 15 and scale 2 becomes NUMERIC(15,2). NUMERIC(9,0)
    // has no decimals but still counts as BCD through its subtype.
    auto num = [&](const char* base, FieldType t) {
      if (scale > 0 || sub == 1 || sub == 2) {
        c.type = FieldType::BCD;
        c.declared_type = std::string(sub == 2 ? "DECIMAL(" : "NUMERIC(") + std::to_string(prec) + "," +
                          std::to_string(scale) + ")";
      } else {
        c.type = t;
        c.declared_type = base;
      }
    };
    switch (type) {
      case 7: num("SMALLINT", FieldType::Smallint); break;
      case 8: num("INTEGER", FieldType::Integer); break;
      case 16: num("BIGINT", FieldType::Largeint); break;
      case 10: c.type = FieldType::Single; c.declared_type = "FLOAT"; break;
      case 27: c.type = FieldType::Float; c.declared_type = "DOUBLE PRECISION"; break;
      case 12: c.type = FieldType::Date; c.declared_type = "DATE"; break;
      case 13: c.type = FieldType::Time; c.declared_type = "TIME"; break;
      case 35: c.type = FieldType::DateTime; c.declared_type = "TIMESTAMP"; break;
      case 23: c.type = FieldType::Boolean; c.declared_type = "BOOLEAN"; break;
      case 14: c.type = FieldType::FixedChar; c.declared_type = "CHAR(" + std::to_string(len) + ")"; break;
      case 37: c.type = FieldType::String; c.declared_type = "VARCHAR(" + std::to_string(len) + ")"; break;
      case 261:
        c.type = sub == 1 ? FieldType::Memo : FieldType::Blob;
        c.declared_type = sub == 1 ? "BLOB SUB_TYPE TEXT" : "BLOB SUB_TYPE BINARY";
        break;
      default: c.type = FieldType::Unknown; c.declared_type = "UNKNOWN"; break;
    }
    out.push_back(std::move(c));
  }
  return out;
}

// Returns the key columns in key order, which matters for a key of several columns, or an empty
// list when the table has none.
std::vector<std::string> FbConnection::LoadPrimaryKey(std::string_view table) {
  std::string sql =
      "SELECT sg.RDB$FIELD_NAME, sg.RDB$FIELD_POSITION FROM RDB$RELATION_CONSTRAINTS rc JOIN "
      "RDB$INDEX_SEGMENTS sg ON sg.RDB$INDEX_NAME = rc.RDB$INDEX_NAME WHERE rc.RDB$CONSTRAINT_TYPE = "
      "'PRIMARY KEY' AND rc.RDB$RELATION_NAME = ? ORDER BY sg.RDB$FIELD_POSITION";
  std::vector<std::string> out;
  for (auto& r : Rows(*this, sql, {Value(Upper(TrimBlanks(table)))})) out.push_back(TrimBlanks(r[0].ToText()));
  return out;
}

// The server folds unquoted names to upper case, so a name with lower-case letters must be quoted
// to keep its spelling. BENCH stays as it is, Bench gains quotes, and a quote inside a name is
// doubled.
std::string FbConnection::QuoteIdent(std::string_view name) const {
  bool plain = IsIdent(name);
  for (char c : name)
    if (c >= 'a' && c <= 'z') plain = false;
  if (plain) return std::string(name);
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string FbConnection::ServerVersion() {
  auto r = Rows(*this, "SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION') FROM rdb$database", {});
  return r.empty() ? std::string() : r[0][0].ToText();
}

}  // namespace quinvo::db
