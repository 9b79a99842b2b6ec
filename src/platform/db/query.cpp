/*
 * Connects the generic dataset to SQL: it runs selects to fill rows and turns posted or deleted
 * records into INSERT, UPDATE and DELETE statements. SqlDataset holds the shared machinery, while
 * Query supplies SQL text with parameters and Table builds a select from a table name. Rows arrive
 * through RunSelect, either all at once or in blocks from an open cursor that DoFetchMore
 * continues. Writes find their target through UpdateTable, WritableFields and BuildWhere, then run
 * in RunWrite. Prepared statements are kept between calls and must be dropped when the connection
 * changes.
 */
#include "platform/db/query.h"

#include <algorithm>

#include "platform/base/text.h"

namespace quinvo::db {

namespace {

// Table::DoOpen selects rowid under this alias, and RunSelect recognises it by the same name to
// keep it out of the visible fields.
constexpr const char* kRowIdColumn = "__rowid__";

bool StartsWithWord(std::string_view sql, std::initializer_list<const char*> words) {
  size_t i = 0;
  for (const char* w : words) {
    while (i < sql.size() && (sql[i] == ' ' || sql[i] == '\t' || sql[i] == '\r' || sql[i] == '\n')) ++i;
    size_t n = std::char_traits<char>::length(w);
    if (i + n > sql.size() || !SameText(sql.substr(i, n), w)) return false;
    i += n;
    // The match must end at a word boundary, so "CREATED" does not pass for "CREATE".
    if (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_')) return false;
  }
  return true;
}

// PSQL bodies use ":name" for their own variables: no params there.
bool IsPsql(std::string_view sql) {
  for (const char* verb : {"CREATE", "ALTER", "RECREATE"}) {
    for (const char* obj : {"TRIGGER", "PROCEDURE", "FUNCTION", "PACKAGE"}) {
      if (StartsWithWord(sql, {verb, obj})) return true;
      if (StartsWithWord(sql, {verb, "OR", "ALTER", obj})) return true;
    }
  }
  return StartsWithWord(sql, {"EXECUTE", "BLOCK"});
}

}  // namespace

// Accepts 1 to 63 characters, starting with a letter and going on with letters, digits, "_" or
// "$", as in "rdb$database". The casts matter: isalpha and isalnum are undefined for negative char
// values.
bool IsIdent(std::string_view n) {
  if (n.empty() || n.size() > 63) return false;
  if (!std::isalpha(static_cast<unsigned char>(n[0]))) return false;
  for (char c : n)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$') return false;
  return true;
}

// For names that go into SQL text, where no placeholder can stand. It returns its argument, so the
// reference lives only as long as the caller's string.
const std::string& CheckIdent(const std::string& name) {
  if (!IsIdent(name)) throw DbError("Nome inválido para a base de dados: \"" + name + "\"");
  return name;
}

void SqlStrings::Changed() { owner_->SqlChangedNotice(); }

// ---------------------------------------------------------------- SqlDataset

SqlDataset::SqlDataset(TComponent* owner, std::string_view name) : Dataset(owner, name) {}

SqlDataset::~SqlDataset() {
  // Statements are released before the dataset leaves the connection that prepared them.
  stmt_cache_.clear();
  cursor_.reset();
  if (conn_) conn_->UnregisterDataset(this);
}

void SqlDataset::SetConnection(Connection* c) {
  if (c == conn_) return;
  // Closing and invalidating happen while conn_ is still the old connection, because EndCursor has
  // to report to it.
  Close();
  InvalidateStatements();
  if (conn_) conn_->UnregisterDataset(this);
  conn_ = c;
  if (conn_) conn_->RegisterDataset(this);
}

// The connection is going away, so nothing here calls it, neither to report the cursor nor to
// unregister. With conn_ null, later use stops in CheckConnection.
void SqlDataset::ConnectionGone() {
  stmt_cache_.clear();
  cursor_.reset();
  cursor_open_ = false;
  conn_ = nullptr;
}

void SqlDataset::InvalidateStatements() {
  // Must precede the reset of cursor_, so the connection hears that the cursor ended. Insert plans
  // go too, as they hold field indexes and column names of the current result.
  EndCursor();
  cursor_.reset();
  stmt_cache_.clear();
  insert_plans_.clear();
}

void SqlDataset::EndCursor() {
  if (!cursor_open_) return;
  // The flag is cleared before the notice, so a second call, even from within CursorEnded, does
  // nothing. The prepared cursor_ stays for RunSelect to reuse.
  cursor_open_ = false;
  if (conn_) conn_->CursorEnded(this);
}

// Returns true while the cursor is still open, which does not promise another row. With blocks of
// 50 and 100 rows in all, RunSelect reads 50, the next call reads 50 and returns true, and the one
// after adds none and returns false.
bool SqlDataset::DoFetchMore(std::vector<std::vector<Value>>& rows, bool all) {
  if (!cursor_open_ || !cursor_) return false;
  std::vector<Value> row;
  for (int n = 0; all || n < cursor_block_; ++n) {
    if (!cursor_->Fetch(row)) {
      EndCursor();
      return false;
    }
    rows.push_back(row);
  }
  return true;
}

// Unlike EndCursor, this also drops the statement, so the next on-demand open prepares it again.
void SqlDataset::AbandonFetch() {
  EndCursor();
  cursor_.reset();
}

void SqlDataset::CheckConnection() const {
  if (!conn_) throw DbError(Name() + ": Database connection is not assigned");
  if (!conn_->Connected()) throw DbError(Name() + ": Not connected to the database");
}

// The first field that comes from a table decides where writes go. In a join, that makes the order
// of the selected columns matter; WritableFields then skips the columns of other tables.
std::string SqlDataset::UpdateTable() const {
  for (const auto& f : FieldList())
    if (!f->Def().relation.empty() && !f->Def().computed) return f->Def().relation;
  return {};
}

// The cache owns the statement. A later call may flush the whole cache, which happens when a new
// SQL text finds more than 32 entries, so the pointer must not be kept across calls.
Statement* SqlDataset::CachedStatement(const std::string& sql) {
  auto it = stmt_cache_.find(sql);
  if (it != stmt_cache_.end()) return it->second.get();
  if (stmt_cache_.size() > 32) stmt_cache_.clear();
  auto st = conn_->Prepare(sql);
  Statement* p = st.get();
  stmt_cache_.emplace(sql, std::move(st));
  return p;
}

std::vector<int> SqlDataset::WritableFields(const std::string& table) const {
  std::vector<int> out;
  for (const auto& f : FieldList()) {
    const FieldDef& d = f->Def();
    if (d.computed || d.relation.empty() || !SameText(d.relation, table)) continue;
    out.push_back(f->Index());
  }
  return out;
}

// A cursor_block_ of 0 reads every row from a cached statement. Above 0, it reads one block from a
// dedicated cursor_, kept apart from the cache so that a flush cannot destroy a statement still
// being fetched.
void SqlDataset::RunSelect(std::string_view sql, const std::vector<Value>& args,
                           const std::vector<std::string>& arg_names, std::vector<FieldDef>& defs,
                           std::vector<std::vector<Value>>& rows) {
  CheckConnection();
  // Open takes the mode of the moment; a Refresh (already open) keeps it
  if (!Active()) cursor_block_ = std::max(0, FetchOnDemand);
  EndCursor();
  Statement* st = nullptr;
  if (cursor_block_ > 0) {
    // The same SQL reuses the prepared cursor with fresh arguments.
    if (!cursor_ || cursor_->Sql() != sql) {
      cursor_.reset();
      cursor_ = conn_->Prepare(sql);
    }
    st = cursor_.get();
  } else {
    st = CachedStatement(std::string(sql));
  }
  if (!st->IsSelect() && st->ColumnCount() == 0) throw DbError(Name() + ": Can not open a Resultset");
  // args and arg_names run in parallel, one entry per placeholder; the name goes into the bind as
  // the label of the value.
  for (int i = 0; i < st->ParamCount() && i < static_cast<int>(args.size()); ++i)
    st->Bind(i, args[static_cast<size_t>(i)], "o parâmetro " + arg_names[static_cast<size_t>(i)]);
  st->Execute();
  int n = st->ColumnCount();
  // The rowid counts only as the last column. It gets no FieldDef, yet its value stays in each
  // row, so such rows hold one value more than there are fields; BuildWhere and DoPost rely on
  // that extra last value.
  bool rowid = n > 0 && SameText(st->Column(n - 1).name, kRowIdColumn);
  defs.clear();
  for (int i = 0; i < (rowid ? n - 1 : n); ++i) defs.push_back(st->Column(i));
  has_rowid_ = rowid;
  std::vector<Value> row;
  if (cursor_block_ > 0) {
    for (int k = 0; k < cursor_block_; ++k) {
      if (!st->Fetch(row)) return;  // every row read: nothing left open
      rows.push_back(row);
    }
    // A full block leaves the cursor open even if no rows remain; the next DoFetchMore finds that
    // out.
    cursor_open_ = true;
    conn_->CursorOpened(this, conn_->InTransaction());
    return;
  }
  while (st->Fetch(row)) rows.push_back(row);
}

// KeyFields set by the program wins over the primary key asked from the connection. An empty
// result means no usable key, and BuildWhere then compares the whole row.
std::vector<int> SqlDataset::KeyFieldIndexes() {
  std::string table = UpdateTable();
  std::vector<int> out;
  if (!KeyFields.empty()) {
    for (int i : ParseFieldList(KeyFields)) out.push_back(i);
    return out;
  }
  if (table.empty() || !conn_ || !conn_->Connected()) return out;
  std::vector<std::string> pk;
  try {
    pk = conn_->PrimaryKey(table);
  } catch (const DbError&) {
    // A failed key lookup counts as having no key, so the write can still go on by whole row.
    return out;
  }
  std::vector<int> writable = WritableFields(table);
  for (const auto& col : pk) {
    int found = -1;
    for (int i : writable) {
      const FieldDef& d = Fields(i)->Def();
      if (SameText(d.column.empty() ? d.name : d.column, col)) {
        found = i;
        break;
      }
    }
    // Part of a key could match several records, so one missing column discards it all: with the
    // key (ID, ITEM) and only ID selected, the result is empty.
    if (found < 0) return {};
    out.push_back(found);
  }
  return out;
}

namespace {
std::string ColumnOf(const Field& f) {
  return f.Def().column.empty() ? f.Def().name : f.Def().column;
}
}  // namespace

// Finds the record by the first means available: rowid, then key, then all comparable columns.
// Values come from the row as it was read, so a record whose key was edited is still found.
// Arguments are appended to args, which in an UPDATE already holds the SET values, matching the
// order of the "?" marks.
void SqlDataset::BuildWhere(const std::vector<Value>& orig, std::string& where,
                            std::vector<Value>& args, bool& by_whole_row) {
  std::string table = UpdateTable();
  std::vector<int> key = KeyFieldIndexes();
  by_whole_row = false;
  where.clear();
  auto add = [&](int i) {
    const Field& f = *Fields(i);
    if (!where.empty()) where += " AND ";
    const Value& v = orig[static_cast<size_t>(i)];
    // In SQL "= NULL" is never true, so a null needs IS NULL and takes no argument.
    if (v.IsNull()) {
      where += conn_->QuoteIdent(ColumnOf(f)) + " IS NULL";
    } else {
      where += conn_->QuoteIdent(ColumnOf(f)) + " = ?";
      args.push_back(v);
    }
  };
  // An extra value beyond the fields is the rowid; a row without one falls through to the key.
  if (has_rowid_ && orig.size() > static_cast<size_t>(FieldCount())) {
    where = "rowid = ?";
    args.push_back(orig.back());
    return;
  }
  if (!key.empty()) {
    for (int i : key) add(i);
    return;
  }
  by_whole_row = true;
  std::string cond;
  // Blob columns are left out of the comparison.
  for (int i : WritableFields(table))
    if (!Fields(i)->IsBlob()) add(i);
  if (where.empty()) throw DbError(Name() + ": no columns to identify the record");
  if (conn_->UsesRowId()) {
    // identical rows are interchangeable: take one of them
    where = "rowid = (SELECT rowid FROM " + conn_->QuoteIdent(table) + " WHERE " + where + " LIMIT 1)";
  }
}

// With exactly_one, the write runs between StartTransaction and Commit, and any row count but 1
// raises an error that leads to Rollback. names may be shorter than args: an UPDATE names its SET
// values, and the WHERE values after them get an empty label.
void SqlDataset::RunWrite(const std::string& sql, const std::vector<Value>& args, bool exactly_one,
                          std::vector<Value>* returned, const std::vector<std::string>& names) {
  Statement* st = CachedStatement(sql);
  auto run = [&] {
    for (int i = 0; i < st->ParamCount() && i < static_cast<int>(args.size()); ++i)
      st->Bind(i, args[static_cast<size_t>(i)],
               static_cast<size_t>(i) < names.size() ? std::string_view(names[static_cast<size_t>(i)]) : std::string_view());
    st->Execute();
    if (exactly_one && st->RowsAffected() != 1)
      throw DbError(Name() + ": " + std::to_string(st->RowsAffected()) +
                    " records found for the update; the record may have been changed or deleted "
                    "by another user");
    // An empty vector tells the caller that no row came back.
    if (returned && !st->Fetch(*returned)) returned->clear();
  };
  if (!exactly_one) {
    run();
    return;
  }
  conn_->StartTransaction();
  try {
    run();
  } catch (...) {
    // A failing rollback is swallowed so that the caller sees the error that caused it.
    try {
      conn_->Rollback();
    } catch (...) {
    }
    throw;
  }
  conn_->Commit();
}

// changed is indexed by field and selects the columns to insert. For fields ID (key), NAME and
// CREATED with only NAME assigned, the plan inserts NAME and returns ID and CREATED, so returned
// holds 0 and 2.
SqlDataset::InsertPlan SqlDataset::BuildInsertPlan(const std::vector<bool>& changed) {
  std::string table = UpdateTable();
  if (table.empty()) throw DbError(Name() + ": no table to write the record to");
  std::vector<int> writable = WritableFields(table);
  std::vector<int> key = KeyFieldIndexes();
  InsertPlan plan;
  std::string cols, marks, ret;
  for (int i : writable) {
    if (!changed[static_cast<size_t>(i)]) continue;
    if (!cols.empty()) {
      cols += ", ";
      marks += ", ";
    }
    cols += conn_->QuoteIdent(ColumnOf(*Fields(i)));
    marks += "?";
    plan.args.push_back(i);
    plan.names.push_back("o campo " + Fields(i)->FieldName());
  }
  // what the server may fill: the columns left unassigned (defaults,
  // trigger keys) and the key itself
  for (int i : writable) {
    if (Fields(i)->IsBlob()) continue;
    bool is_key = std::find(key.begin(), key.end(), i) != key.end();
    // The key is read back even when assigned, since a trigger may replace it.
    if (changed[static_cast<size_t>(i)] && !is_key) continue;
    ret += (ret.empty() ? "" : ", ") + conn_->QuoteIdent(ColumnOf(*Fields(i)));
    plan.returned.push_back(i);
  }
  // The rowid goes last, after the columns in plan.returned; DoPost picks it up from there.
  if (has_rowid_) ret += (ret.empty() ? "rowid" : ", rowid");
  plan.sql = "INSERT INTO " + conn_->QuoteIdent(table) +
             (cols.empty() ? std::string(" DEFAULT VALUES") : " (" + cols + ") VALUES (" + marks + ")");
  plan.returning = conn_->SupportsReturning() && !ret.empty();
  if (plan.returning) plan.sql += " RETURNING " + ret;
  return plan;
}

void SqlDataset::DoPost(bool inserting, std::vector<Value>& row, const std::vector<Value>& orig,
                        const std::vector<bool>& changed) {
  CheckConnection();
  if (inserting) {
    // plans are per set of assigned fields; built once
    auto it = insert_plans_.find(changed);
    if (it == insert_plans_.end()) it = insert_plans_.emplace(changed, BuildInsertPlan(changed)).first;
    const InsertPlan& plan = it->second;
    std::vector<Value> args;
    args.reserve(plan.args.size());
    for (int i : plan.args) args.push_back(row[static_cast<size_t>(i)]);
    std::vector<Value> back;
    RunWrite(plan.sql, args, false, plan.returning ? &back : nullptr, plan.names);
    // back is empty when nothing was returned, and the row then keeps its own values.
    for (size_t k = 0; k < plan.returned.size() && k < back.size(); ++k)
      row[static_cast<size_t>(plan.returned[k])] = std::move(back[k]);
    if (has_rowid_ && back.size() > plan.returned.size()) {
      // Cutting the row to the field count puts the rowid directly after the last field, where
      // BuildWhere expects it.
      row.resize(static_cast<size_t>(FieldCount()));
      row.push_back(back.back());
    }
    return;
  }
  std::string table = UpdateTable();
  if (table.empty()) throw DbError(Name() + ": no table to write the record to");
  std::vector<int> writable = WritableFields(table);
  std::string tq = conn_->QuoteIdent(table);
  std::string set;
  std::vector<Value> args;
  std::vector<std::string> names;
  for (int i : writable) {
    if (!changed[static_cast<size_t>(i)]) continue;
    if (!set.empty()) set += ", ";
    set += conn_->QuoteIdent(ColumnOf(*Fields(i))) + " = ?";
    args.push_back(row[static_cast<size_t>(i)]);
    names.push_back("o campo " + Fields(i)->FieldName());
  }
  if (set.empty()) return;  // nothing of the table changed
  std::string where;
  bool whole = false;
  BuildWhere(orig, where, args, whole);
  // The edited row inherits the rowid of the original, so a later edit or delete can still find
  // the record.
  if (has_rowid_ && orig.size() > static_cast<size_t>(FieldCount()) && row.size() < orig.size())
    row.push_back(orig.back());
  RunWrite("UPDATE " + tq + " SET " + set + " WHERE " + where, args, true, nullptr, names);
  (void)whole;
}

void SqlDataset::DoDelete(const std::vector<Value>& row) {
  CheckConnection();
  std::string table = UpdateTable();
  if (table.empty()) throw DbError(Name() + ": no table to delete the record from");
  std::string where;
  std::vector<Value> args;
  bool whole = false;
  // Unlike an update, a delete has no separate original: the row itself identifies the record.
  BuildWhere(row, where, args, whole);
  RunWrite("DELETE FROM " + conn_->QuoteIdent(table) + " WHERE " + where, args, true, nullptr);
}

// ---------------------------------------------------------------- Query

Query::Query(TComponent* owner, std::string_view name) : SqlDataset(owner, name) {}

void Query::SqlChangedNotice() {
  // An open result no longer belongs to the new text. Parsing waits for SyncParams.
  if (Active()) Close();
}

// Parses only when the text differs from the last one parsed. Params whose names survive keep
// their values, while the prepared statement belongs to the old text and is dropped.
void Query::SyncParams() {
  std::string text = SQL.Text();
  if (text == parsed_for_) return;
  parsed_for_ = text;
  if (!ParamCheck || IsPsql(text)) {
    placeholder_names_.clear();
    parsed_sql_ = text;
  } else {
    parsed_sql_ = ParseSqlParams(text, placeholder_names_);
  }
  params_.Assign(placeholder_names_);
  exec_stmt_.reset();
}

// One value per placeholder, so a name used twice in the SQL supplies its value twice.
std::vector<Value> Query::ArgValues() const {
  std::vector<Value> out;
  for (const auto& n : placeholder_names_) out.push_back(params_.ParamByName(n)->GetValue());
  return out;
}

void Query::Prepare() {
  SyncParams();
  CheckConnection();
  if (!exec_stmt_) exec_stmt_ = conn_->Prepare(parsed_sql_);
}

void Query::Unprepare() { exec_stmt_.reset(); }

void Query::InvalidateStatements() {
  SqlDataset::InvalidateStatements();
  exec_stmt_.reset();
}

void Query::DoOpen(std::vector<FieldDef>& defs, std::vector<std::vector<Value>>& rows) {
  SyncParams();
  if (parsed_sql_.find_first_not_of(" \t\r\n") == std::string::npos)
    throw DbError(Name() + ": SQL text is empty");
  RunSelect(parsed_sql_, ArgValues(), placeholder_names_, defs, rows);
}

// Closing also drops the prepared statements, so a reopened query prepares its SQL again.
void Query::DoClose() { InvalidateStatements(); }

void Query::ExecSQL() {
  SyncParams();
  CheckConnection();
  if (parsed_sql_.find_first_not_of(" \t\r\n") == std::string::npos)
    throw DbError(Name() + ": SQL text is empty");
  if (!exec_stmt_) exec_stmt_ = conn_->Prepare(parsed_sql_);
  std::vector<Value> args = ArgValues();
  for (int i = 0; i < exec_stmt_->ParamCount() && i < static_cast<int>(args.size()); ++i)
    exec_stmt_->Bind(i, args[static_cast<size_t>(i)], "o parâmetro " + placeholder_names_[static_cast<size_t>(i)]);
  // Set before executing, so a failed statement does not leave the count of an earlier one.
  rows_affected_ = -1;
  exec_stmt_->Execute();
  rows_affected_ = exec_stmt_->RowsAffected();
}

// ---------------------------------------------------------------- Table

Table::Table(TComponent* owner, std::string_view name) : SqlDataset(owner, name) {}

void Table::SetTableName(std::string_view name) {
  std::string n(name);
  while (!n.empty() && n.back() == ' ') n.pop_back();
  if (!n.empty()) CheckIdent(n);
  // A change of letter case alone names the same table and leaves an open dataset open.
  if (SameText(n, table_)) {
    table_ = n;
    return;
  }
  Close();
  InvalidateStatements();
  table_ = n;
}

void Table::SetIndexFieldNames(std::string_view names) {
  std::string n(names);
  if (Active()) {
    ParseFieldList(n);  // unknown names raise before anything changes
    index_fields_ = n;
    SortRows(n);
  } else {
    // While closed there are no fields to check against, so a wrong name shows up only when
    // AfterFetch sorts.
    index_fields_ = n;
  }
}

std::string Table::UpdateTable() const {
  // the server's spelling once the fields are known
  for (const auto& f : FieldList())
    if (!f->Def().relation.empty() && SameText(f->Def().relation, table_)) return f->Def().relation;
  return table_;
}

void Table::DoOpen(std::vector<FieldDef>& defs, std::vector<std::vector<Value>>& rows) {
  if (table_.empty()) throw DbError(Name() + ": Table name is empty");
  CheckConnection();
  // an unquoted name as the program spells it: upper case is the server's
  const std::string name = text::UpperAscii(table_);
  std::string sql = "SELECT * FROM " + conn_->QuoteIdent(name);
  // The rowid is selected after "*" because RunSelect looks for it in the last column.
  if (conn_->UsesRowId()) sql = "SELECT *, rowid AS " + std::string(kRowIdColumn) + " FROM " + conn_->QuoteIdent(name);
  RunSelect(sql, {}, {}, defs, rows);
  // a table's columns are all its own, also those the server leaves
  // without origin
  for (auto& d : defs)
    if (d.relation.empty() && !d.computed) {
      // Without a relation, WritableFields would skip the column and its edits would not be
      // written.
      d.relation = table_;
      if (d.column.empty()) d.column = d.name;
    }
}

// Ordering is done on the fetched rows; the SELECT has no ORDER BY.
void Table::AfterFetch() {
  if (!index_fields_.empty()) SortRows(index_fields_);
}

void Table::EmptyTable() {
  CheckConnection();
  // An empty table name is rejected here too, before any SQL is built.
  CheckIdent(table_);
  conn_->ExecuteDirect("DELETE FROM " + conn_->QuoteIdent(table_));
  // The DELETE bypasses the row buffer, so an open dataset has to be read again.
  if (Active()) Refresh();
}

}  // namespace quinvo::db
