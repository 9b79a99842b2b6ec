/*
 * Implements the in-memory dataset on top of the subclass hooks that open, fetch, post and delete.
 * Open loads rows into rows_, and cur_ points at the current one; more rows are appended while
 * fetch_pending_ is set. Edit, Insert and Append work on a separate buffer_, which Post hands to
 * DoPost and copies into rows_ only after that succeeds, while Cancel drops it. Moves, searches
 * and refreshes first settle a running edit through CheckBrowseMode. Changes are reported to the
 * attached data sources through Notify, which holds most events back while controls are disabled.
 */
#include "platform/db/dataset.h"

#include <algorithm>
#include <limits>

#include "platform/base/text.h"
#include "platform/db/datasource.h"

namespace quinvo::db {

namespace {

std::string Upper(std::string_view s) { return text::UpperAscii(s); }

// Splits at ';' or ',' and trims blanks; empty pieces are dropped, so " A ;;B C" gives "A" and "B
// C".
std::vector<std::string> SplitNames(std::string_view names) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    size_t a = cur.find_first_not_of(' '), b = cur.find_last_not_of(' ');
    if (a != std::string::npos) out.push_back(cur.substr(a, b - a + 1));
    cur.clear();
  };
  for (char c : names) {
    if (c == ';' || c == ',') flush();
    else cur += c;
  }
  flush();
  return out;
}

// Lets the accessors that return a reference answer null when there is no row or field to refer
// to.
const Value kNull;

}  // namespace

const char* DataSetStateName(DataSetState s) {
  switch (s) {
    case DataSetState::Inactive: return "Inactive";
    case DataSetState::Browse: return "Browse";
    case DataSetState::Edit: return "Edit";
    case DataSetState::Insert: return "Insert";
    case DataSetState::SetKey: return "SetKey";
  }
  return "";
}

Dataset::Dataset(TComponent* owner, std::string_view name) : TComponent(owner, name) {}

Dataset::~Dataset() {
  // Works on a copy, so a source that detaches itself during the call does not disturb the loop.
  for (DataSource* s : std::vector<DataSource*>(sources_)) s->DatasetDestroyed();
  sources_.clear();
}

void Dataset::CheckActive() const {
  if (!Active()) throw DbError(Name() + ": Cannot perform this operation on a closed dataset");
}

void Dataset::CheckInactive() const {
  if (Active()) throw DbError(Name() + ": Cannot perform this operation on an open dataset");
}

// ---------------------------------------------------------------- open/close

void Dataset::SetFieldDefs(std::vector<FieldDef> defs) {
  // When names and types match in the same order, the Field objects are kept and just their
  // definitions replaced, so Field pointers and settings such as ReadOnly survive a reopen or
  // refresh. Otherwise the old fields are destroyed and pointers to them become invalid.
  bool same = defs.size() == fields_.size();
  for (size_t i = 0; same && i < defs.size(); ++i)
    same = SameText(defs[i].name, fields_[i]->def_.name) && defs[i].type == fields_[i]->def_.type;
  if (same) {
    for (size_t i = 0; i < defs.size(); ++i) fields_[i]->def_ = std::move(defs[i]);
    return;
  }
  fields_.clear();
  field_index_.clear();
  for (size_t i = 0; i < defs.size(); ++i) {
    // The key is taken before the definition is moved into the Field on the next line.
    std::string key = Upper(defs[i].name);
    fields_.push_back(std::make_unique<Field>(this, static_cast<int>(i), std::move(defs[i])));
    field_index_.emplace(key, static_cast<int>(i));  // the first of equal names wins
  }
  Notify(DataEvent::LayoutChanged);
}

void Dataset::Open() {
  if (Active()) return;
  if (BeforeOpen) BeforeOpen(this);
  // DoOpen fills local containers, so if it throws, the dataset stays Inactive with its members
  // untouched.
  std::vector<FieldDef> defs;
  std::vector<std::vector<Value>> rows;
  DoOpen(defs, rows);
  SetFieldDefs(std::move(defs));
  rows_.clear();
  rows_.reserve(rows.size());
  for (auto& r : rows) rows_.push_back(Row{next_id_++, std::move(r)});
  fetch_pending_ = RowsPending();
  state_ = DataSetState::Browse;
  cur_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
  modified_ = false;
  // Runs with the state already Browse and the rows in place, so a subclass can sort here.
  AfterFetch();
  Notify(DataEvent::ActiveChanged);
  if (AfterOpen) AfterOpen(this);
  // Active() is tested again because an AfterOpen handler may have closed the dataset.
  if (Active() && !rows_.empty() && AfterScroll) AfterScroll(this);
}

void Dataset::Close() {
  if (!Active()) return;
  if (BeforeClose) BeforeClose(this);
  // A running edit is discarded here, not posted; a caller who wants it saved must post before
  // closing.
  buffer_.clear();
  changed_.clear();
  modified_ = false;
  fetch_pending_ = false;
  DoClose();
  rows_.clear();
  cur_ = -1;
  eof_ = bof_ = true;
  state_ = DataSetState::Inactive;
  Notify(DataEvent::ActiveChanged);
  if (AfterClose) AfterClose(this);
}

// ---------------------------------------------------------------- navigation

int Dataset::RecordCount() const {
  // the rows still in the cursor are part of the answer
  if (fetch_pending_) const_cast<Dataset*>(this)->FetchAll();
  return static_cast<int>(rows_.size());
}

// Shared by the fetching methods: takes one block, or the rest when `all`, appends it with fresh
// ids and returns the number of rows added. The current record stays where it is.
int Dataset::FetchRows(bool all) {
  if (!fetch_pending_) return 0;
  std::vector<std::vector<Value>> rows;
  bool more = false;
  auto keep = [&] {
    for (auto& r : rows) rows_.push_back(Row{next_id_++, std::move(r)});
    if (!rows.empty()) {
      // Rows arriving in a dataset that had no current record make the first one current.
      if (cur_ < 0) cur_ = 0;
      Notify(DataEvent::RowsFetched);
    }
  };
  try {
    more = DoFetchMore(rows, all);
  } catch (...) {
    // The flag is cleared first, so nothing tries to read the dropped cursor again. Rows delivered
    // before the failure are still kept and announced, then the error goes on to the caller.
    fetch_pending_ = false;
    AbandonFetch();
    keep();
    throw;
  }
  // Set before keep() sends RowsFetched, so a listener asking CanFetchMore gets the new answer.
  fetch_pending_ = more;
  keep();
  // keep() moved the contents out of the elements but left the vector's length, so this is still
  // the number added.
  return static_cast<int>(rows.size());
}

int Dataset::FetchMore() {
  CheckActive();
  return FetchRows(false);
}

void Dataset::FetchAll() {
  if (fetch_pending_) FetchRows(true);
}

void Dataset::FetchThrough(int index) {
  while (fetch_pending_ && index >= static_cast<int>(rows_.size())) FetchRows(false);
}

int Dataset::RecNo() const {
  // A new row counts at its future place: inserting before the third record (index 2) gives 3.
  if (state_ == DataSetState::Insert) return insert_at_ + 1;
  return cur_ + 1;
}

bool Dataset::IsEmpty() const { return rows_.empty() && state_ != DataSetState::Insert; }

void Dataset::SetCurrent(int index) {
  if (rows_.empty()) {
    cur_ = -1;
    bof_ = eof_ = true;
    return;
  }
  // An index past either end lands on the nearest row held; with 4 rows, 4 becomes 3.
  cur_ = std::clamp(index, 0, static_cast<int>(rows_.size()) - 1);
}

void Dataset::DoScroll(int target) {
  if (BeforeScroll) BeforeScroll(this);
  int old = cur_;
  SetCurrent(target);
  // bof_ is set just for a move to the first row or before it. Callers that jump to a specific
  // record clear both flags afterwards.
  bof_ = cur_ <= 0 && target <= 0;
  eof_ = rows_.empty();
  Notify(DataEvent::Scrolled, nullptr, cur_ - old);
  if (AfterScroll) AfterScroll(this);
}

void Dataset::First() {
  CheckActive();
  CheckBrowseMode();
  DoScroll(0);
  bof_ = true;
}

void Dataset::Last() {
  CheckActive();
  CheckBrowseMode();
  // The last row is known only once the cursor has been read to its end.
  FetchAll();
  if (BeforeScroll) BeforeScroll(this);
  int old = cur_;
  SetCurrent(static_cast<int>(rows_.size()) - 1);
  // Set before Scrolled and AfterScroll go out, so listeners already see the end of the data.
  eof_ = true;
  bof_ = rows_.empty();
  Notify(DataEvent::Scrolled, nullptr, cur_ - old);
  if (AfterScroll) AfterScroll(this);
}

int Dataset::MoveBy(int distance) {
  CheckActive();
  CheckBrowseMode();
  if (distance == 0) return 0;
  // Rows up to the target are fetched first, so running past rows_ below means the real end of the
  // result and not just the end of a block.
  if (distance > 0) FetchThrough(distance >= std::numeric_limits<int>::max() - cur_ ? std::numeric_limits<int>::max() : cur_ + distance);
  if (BeforeScroll) BeforeScroll(this);
  int old = cur_;
  int n = static_cast<int>(rows_.size());
  // Moving past an end stops at the edge row and sets its flag. With 10 rows and cur_ 8, a
  // distance of 5 gives target 13, so cur_ becomes 9, eof_ is set and 1 is returned. Next on the
  // last row moves 0 but sets eof_, which is what ends a loop on Eof().
  int target = cur_ + distance;
  if (n == 0) {
    eof_ = bof_ = true;
  } else if (target >= n) {
    cur_ = n - 1;
    eof_ = true;
    bof_ = false;
  } else if (target < 0) {
    cur_ = 0;
    bof_ = true;
    eof_ = false;
  } else {
    cur_ = target;
    eof_ = bof_ = false;
  }
  Notify(DataEvent::Scrolled, nullptr, cur_ - old);
  if (AfterScroll) AfterScroll(this);
  return cur_ - old;
}

void Dataset::Next() { MoveBy(1); }
void Dataset::Prior() { MoveBy(-1); }

void Dataset::SetRecNo(int recno) {
  CheckActive();
  CheckBrowseMode();
  if (recno >= 1) FetchThrough(recno - 1);
  // A number outside the result is ignored without an error, though a running edit has been
  // settled by then.
  if (recno < 1 || recno > static_cast<int>(rows_.size())) return;
  DoScroll(recno - 1);
  bof_ = eof_ = false;
}

// ---------------------------------------------------------------- fields

Field* Dataset::FindField(std::string_view name) const {
  auto it = field_index_.find(Upper(name));
  // The index by upper-cased name is tried first; the scan over origins runs only when it has no
  // entry.
  if (it != field_index_.end()) return fields_[static_cast<size_t>(it->second)].get();
  // "TABLE.COLUMN" style names
  for (const auto& f : fields_)
    if (SameText(f->Origin(), name)) return f.get();
  return nullptr;
}

Field* Dataset::FieldByName(std::string_view name) const {
  Field* f = FindField(name);
  if (!f) throw DbError(Name() + ": Field '" + std::string(name) + "' not found");
  return f;
}

std::vector<std::string> Dataset::FieldNames() const {
  std::vector<std::string> out;
  for (const auto& f : fields_) out.push_back(f->FieldName());
  return out;
}

std::vector<int> Dataset::ParseFieldList(std::string_view names) const {
  std::vector<int> out;
  // An unknown name throws through FieldByName, so the indexes returned are valid for fields_.
  for (const auto& n : SplitNames(names)) out.push_back(FieldByName(n)->Index());
  return out;
}

const Value& Dataset::CurrentValue(int i) const {
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
    return buffer_.at(static_cast<size_t>(i));
  // With no current row the answer is null whatever the index; with a row, an index out of range
  // throws from at().
  if (cur_ < 0 || cur_ >= static_cast<int>(rows_.size())) return kNull;
  return rows_[static_cast<size_t>(cur_)].values.at(static_cast<size_t>(i));
}

void Dataset::SetCurrentValue(int i, Value v) {
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
    throw DbError(Name() + ": Dataset not in edit or insert mode");
  // at() checks the index here, which covers the unchecked accesses to buffer_ and changed_ below:
  // StartEditing sizes both to match fields_.
  Field* f = fields_.at(static_cast<size_t>(i)).get();
  if (f->ReadOnly) throw DbError(Name() + ": Field '" + f->FieldName() + "' cannot be modified");
  buffer_[static_cast<size_t>(i)] = std::move(v);
  changed_[static_cast<size_t>(i)] = true;
  modified_ = true;
  Notify(DataEvent::FieldChanged, f);
}

bool Dataset::FieldModified(int i) const {
  // changed_ is empty outside Edit and Insert, so the answer is then false.
  return i >= 0 && static_cast<size_t>(i) < changed_.size() && changed_[static_cast<size_t>(i)];
}

// ---------------------------------------------------------------- search

std::vector<Value> Dataset::CoerceKeys(const std::vector<int>& keys,
                                       const std::vector<Value>& values) const {
  if (keys.size() != values.size())
    throw DbError(Name() + ": " + std::to_string(keys.size()) + " key fields and " +
                  std::to_string(values.size()) + " values");
  std::vector<Value> out;
  out.reserve(values.size());
  // Search values are brought to the field's type once, before the rows are compared. For a text
  // or untyped field, 42 becomes "42" while text and null stay as they are; other types go through
  // the field's own conversion.
  for (size_t k = 0; k < keys.size(); ++k) {
    const Field& f = *fields_[static_cast<size_t>(keys[k])];
    if (IsTextType(f.DataType()) || f.DataType() == FieldType::Unknown) out.push_back(values[k].IsText() || values[k].IsNull() ? values[k] : Value(values[k].ToText()));
    else out.push_back(f.Coerce(values[k]));
  }
  return out;
}

// Scans in row order and returns an index into rows_, or -1. It moves nothing, but may append rows
// by fetching, which can reallocate rows_; references to rows taken before the call must not be
// used after it.
int Dataset::FindRow(const std::vector<int>& keys, const std::vector<Value>& values,
                     LocateOptions opt) const {
  std::vector<Value> want;
  try {
    want = CoerceKeys(keys, values);
  } catch (const ConversionError&) {
    return -1;  // a value the field cannot hold matches nothing
  }
  // rows still in the cursor are fetched block by block until one matches:
  // the first match in fetch order, as when every row is held
  for (size_t r = 0;; ++r) {
    if (r >= rows_.size()) {
      if (!fetch_pending_) break;
      const_cast<Dataset*>(this)->FetchRows(false);
      // A fetch that brought no row ends the search, also if the cursor is still marked as
      // pending.
      if (r >= rows_.size()) break;
    }
    const auto& row = rows_[r].values;
    bool match = true;
    for (size_t k = 0; match && k < keys.size(); ++k) {
      const Value& have = row[static_cast<size_t>(keys[k])];
      const Value& w = want[k];
      if (opt.partial_key && have.IsText() && w.IsText()) {
        // Trailing blanks of the wanted prefix do not count: "SM  " is cut to "SM" and matches
        // "SMITH". An empty prefix matches any text value, but not null, which takes the full
        // comparison below.
        std::string_view h = have.Str(), p = TrimRight(w.Str());
        if (h.size() < p.size()) {
          match = false;
        } else {
          match = CompareValues(Value(h.substr(0, p.size())), Value(p), opt.case_insensitive) == 0;
        }
      } else {
        match = CompareValues(have, w, opt.case_insensitive) == 0;
      }
    }
    if (match) return static_cast<int>(r);
  }
  return -1;
}

bool Dataset::Locate(std::string_view key_fields, const std::vector<Value>& values, LocateOptions opt) {
  CheckActive();
  CheckBrowseMode();
  int r = FindRow(ParseFieldList(key_fields), values, opt);
  // The record stays the same on a miss, but a running edit has already been posted or cancelled.
  if (r < 0) return false;
  DoScroll(r);
  bof_ = eof_ = false;
  return true;
}

bool Dataset::Locate(std::string_view key_fields, const Value& value, LocateOptions opt) {
  return Locate(key_fields, std::vector<Value>{value}, opt);
}

std::vector<Value> Dataset::LookupValues(std::string_view key_fields, const std::vector<Value>& values,
                                         std::string_view result_fields) {
  // A running edit is left alone here, and the search reads rows_, so values still in the edit
  // buffer are not seen.
  CheckActive();
  std::vector<int> res = ParseFieldList(result_fields);
  int r = FindRow(ParseFieldList(key_fields), values, {});
  // Starts as one null per result field, which is also the answer when no record matches.
  std::vector<Value> out(res.size());
  if (r < 0) return out;
  for (size_t i = 0; i < res.size(); ++i)
    out[i] = rows_[static_cast<size_t>(r)].values[static_cast<size_t>(res[i])];
  return out;
}

Value Dataset::Lookup(std::string_view key_fields, const std::vector<Value>& values,
                      std::string_view result_field) {
  auto v = LookupValues(key_fields, values, result_field);
  // With several result fields just the first value is returned.
  return v.empty() ? Value() : v[0];
}

Value Dataset::Lookup(std::string_view key_fields, const Value& value, std::string_view result_field) {
  return Lookup(key_fields, std::vector<Value>{value}, result_field);
}

// ---------------------------------------------------------------- editing

void Dataset::CheckBrowseMode() {
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
    // Sent before modified_ is read, so that a control can still write its pending text into the
    // buffer; otherwise that input could be taken for no change and cancelled. If Post throws, the
    // exception stops the calling move or search as well.
    Notify(DataEvent::UpdateData);
    if (modified_) Post();
    else Cancel();
  }
}

// Loads the buffer with nulls for a new row or with a copy of the current one; for an edit, cur_
// must therefore be a valid index. rows_ stays unchanged until Post.
void Dataset::StartEditing(bool inserting, int at) {
  size_t n = fields_.size();
  if (inserting) {
    buffer_.assign(n, Value());
  } else {
    buffer_ = rows_[static_cast<size_t>(cur_)].values;
  }
  changed_.assign(n, false);
  modified_ = false;
  insert_at_ = at;
  state_ = inserting ? DataSetState::Insert : DataSetState::Edit;
}

void Dataset::LeaveEditing() {
  buffer_.clear();
  changed_.clear();
  modified_ = false;
  insert_at_ = -1;
  state_ = DataSetState::Browse;
}

void Dataset::Edit() {
  CheckActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
  // a write must not share the connection with a half-read cursor
  FetchAll();
  // Editing an empty dataset starts a new record, with the insert events in place of the edit
  // ones.
  if (rows_.empty()) {
    Insert();
    return;
  }
  if (read_only_) throw DbError(Name() + ": Cannot modify a read-only dataset");
  // Called while still in Browse, so an exception from the handler leaves nothing to undo.
  if (BeforeEdit) BeforeEdit(this);
  StartEditing(false, -1);
  Notify(DataEvent::StateChanged);
  if (AfterEdit) AfterEdit(this);
}

void Dataset::Insert() {
  CheckActive();
  CheckBrowseMode();
  FetchAll();
  if (read_only_) throw DbError(Name() + ": Cannot modify a read-only dataset");
  if (BeforeInsert) BeforeInsert(this);
  if (BeforeScroll) BeforeScroll(this);
  // Cancel goes back to this row.
  saved_cur_ = cur_;
  // cur_ keeps its value while inserting; the place of the new row is held in insert_at_, 0 for an
  // empty dataset.
  StartEditing(true, cur_ < 0 ? 0 : cur_);
  if (OnNewRecord) {
    try {
      // Runs in Insert state so the handler can assign defaults. Those assignments set modified_,
      // so a row with nothing but defaults is posted, not cancelled, by CheckBrowseMode.
      OnNewRecord(this);
    } catch (...) {
      LeaveEditing();
      cur_ = saved_cur_;
      throw;
    }
  }
  Notify(DataEvent::StateChanged);
  Notify(DataEvent::DataSetChanged);
  if (AfterInsert) AfterInsert(this);
  if (AfterScroll) AfterScroll(this);
}

void Dataset::Append() {
  CheckActive();
  CheckBrowseMode();
  FetchAll();
  if (read_only_) throw DbError(Name() + ": Cannot modify a read-only dataset");
  if (BeforeInsert) BeforeInsert(this);
  if (BeforeScroll) BeforeScroll(this);
  saved_cur_ = cur_;
  // One past the last row: with 5 records the new one gets index 5 and RecNo 6. The rest had to be
  // fetched first for this to be the true end.
  StartEditing(true, static_cast<int>(rows_.size()));
  if (OnNewRecord) {
    try {
      OnNewRecord(this);
    } catch (...) {
      LeaveEditing();
      throw;
    }
  }
  eof_ = true;
  Notify(DataEvent::StateChanged);
  Notify(DataEvent::DataSetChanged);
  if (AfterInsert) AfterInsert(this);
  if (AfterScroll) AfterScroll(this);
}

void Dataset::Post() {
  CheckActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  Notify(DataEvent::UpdateData);
  if (BeforePost) BeforePost(this);
  bool inserting = state_ == DataSetState::Insert;
  static const std::vector<Value> kNoRow;
  // Refers straight into rows_, which is valid because rows_ is not changed until DoPost has
  // returned. If DoPost throws, state and buffer remain and the user can correct the row or
  // cancel.
  const std::vector<Value>& orig = inserting ? kNoRow : rows_[static_cast<size_t>(cur_)].values;
  // the writer changes the buffer only once the write succeeded
  DoPost(inserting, buffer_, orig, changed_);
  std::vector<Value> row = std::move(buffer_);
  if (inserting) {
    // The new row takes the place it was shown at, and the rows from there on move down by one.
    int at = std::clamp(insert_at_, 0, static_cast<int>(rows_.size()));
    rows_.insert(rows_.begin() + at, Row{next_id_++, std::move(row)});
    cur_ = at;
  } else {
    rows_[static_cast<size_t>(cur_)].values = std::move(row);
  }
  LeaveEditing();
  bof_ = false;
  eof_ = false;
  // A changed key can move the row, so the last sort is applied again. SortRows finds the current
  // record by id, so the cursor follows it.
  if (!sort_fields_.empty()) SortRows(sort_fields_);
  Notify(DataEvent::StateChanged);
  Notify(DataEvent::DataSetChanged);
  if (AfterPost) AfterPost(this);
}

void Dataset::Cancel() {
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  if (BeforeCancel) BeforeCancel(this);
  // Read before LeaveEditing, which resets the state to Browse.
  bool inserting = state_ == DataSetState::Insert;
  LeaveEditing();
  if (inserting) SetCurrent(saved_cur_);
  eof_ = rows_.empty();
  bof_ = rows_.empty();
  Notify(DataEvent::StateChanged);
  Notify(DataEvent::DataSetChanged);
  if (AfterCancel) AfterCancel(this);
}

void Dataset::Delete() {
  CheckActive();
  // A row not yet posted exists just in the buffer, so cancelling it is enough and the delete
  // events do not fire.
  if (state_ == DataSetState::Insert) {
    Cancel();
    return;
  }
  if (rows_.empty()) throw DbError(Name() + ": Cannot perform this operation on an empty dataset");
  if (read_only_) throw DbError(Name() + ": Cannot modify a read-only dataset");
  FetchAll();
  if (BeforeDelete) BeforeDelete(this);
  if (BeforeScroll) BeforeScroll(this);
  // The source is written first; if this throws, the row and any running edit stay as they were.
  DoDelete(rows_[static_cast<size_t>(cur_)].values);
  if (state_ == DataSetState::Edit) LeaveEditing();
  rows_.erase(rows_.begin() + cur_);
  // The index stays, so the next row becomes current. Deleting index 1 of 5 shows the former index
  // 2; deleting index 4 leaves 4 rows and is clamped to 3.
  SetCurrent(cur_);
  eof_ = bof_ = rows_.empty();
  Notify(DataEvent::DataSetChanged);
  if (AfterDelete) AfterDelete(this);
  if (AfterScroll) AfterScroll(this);
}

void Dataset::Refresh() {
  CheckActive();
  CheckBrowseMode();
  if (BeforeRefresh) BeforeRefresh(this);
  if (RefetchOnRefresh()) {
    // The key values are copied before the rows are replaced; they are what identifies the record
    // in the new result.
    std::vector<int> keys = KeyFieldIndexes();
    std::vector<Value> key_values;
    if (cur_ >= 0)
      for (int k : keys) key_values.push_back(rows_[static_cast<size_t>(cur_)].values[static_cast<size_t>(k)]);
    int old = cur_;
    std::vector<FieldDef> defs;
    std::vector<std::vector<Value>> rows;
    DoOpen(defs, rows);
    SetFieldDefs(std::move(defs));
    rows_.clear();
    // Refetched rows get new ids, so bookmarks taken before the refresh no longer match.
    for (auto& r : rows) rows_.push_back(Row{next_id_++, std::move(r)});
    fetch_pending_ = RowsPending();
    // Comes before the search, because a sort here changes the index at which the record is found.
    AfterFetch();
    int found = -1;
    if (!keys.empty() && !key_values.empty()) found = FindRow(keys, key_values, {});
    // Without a key, or when the record is gone, the old position is used, limited to the rows
    // held: old index 9 with 6 rows gives 5.
    SetCurrent(found >= 0 ? found : old);
    eof_ = rows_.empty();
    bof_ = rows_.empty();
  }
  Notify(DataEvent::DataSetChanged);
  if (AfterRefresh) AfterRefresh(this);
}

// ---------------------------------------------------------------- bookmarks

int Dataset::IndexOfId(uint64_t id) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].id == id) return static_cast<int>(i);
  return -1;
}

Bookmark Dataset::GetBookmark() const {
  if (cur_ < 0 || cur_ >= static_cast<int>(rows_.size())) return {};
  // While inserting, this marks the record that was current before, as the new row has no id until
  // it is posted.
  return Bookmark{rows_[static_cast<size_t>(cur_)].id};
}

bool Dataset::BookmarkValid(const Bookmark& b) const { return b.Valid() && IndexOfId(b.id) >= 0; }

void Dataset::GotoBookmark(const Bookmark& b) {
  CheckActive();
  CheckBrowseMode();
  // Ids come from a counter that is not reset, so the bookmark of a deleted record does not match
  // a later one and ends in the error below.
  int i = b.Valid() ? IndexOfId(b.id) : -1;
  if (i < 0) throw DbError(Name() + ": Record not found");
  DoScroll(i);
  bof_ = eof_ = false;
}

void Dataset::SortRows(std::string_view field_names) {
  // Remembered even if there are no rows yet, since Post sorts by it again. An empty string ends
  // that, but does not put the held rows back in fetch order.
  sort_fields_ = std::string(field_names);
  if (sort_fields_.empty() || rows_.empty()) return;
  std::vector<int> keys = ParseFieldList(field_names);
  FetchAll();
  // Row ids start at 1, so 0 can stand for no current record.
  uint64_t cur_id = cur_ >= 0 ? rows_[static_cast<size_t>(cur_)].id : 0;
  // Compares by the first key and goes on to the next one on a tie. The sort is stable, so rows
  // equal in all keys keep their order.
  std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
    for (int k : keys) {
      int c = CompareValues(a.values[static_cast<size_t>(k)], b.values[static_cast<size_t>(k)]);
      if (c != 0) return c < 0;
    }
    return false;
  });
  if (cur_id) cur_ = IndexOfId(cur_id);
  Notify(DataEvent::DataSetChanged);
}

// ---------------------------------------------------------------- controls

void Dataset::DisableControls() { ++disable_count_; }

void Dataset::EnableControls() {
  if (disable_count_ == 0) return;
  // Calls nest, so only the outermost one reports. Whatever was held back arrives as one
  // StateChanged and one DataSetChanged.
  if (--disable_count_ == 0 && pending_change_) {
    pending_change_ = false;
    Notify(DataEvent::StateChanged);
    Notify(DataEvent::DataSetChanged);
  }
}

void Dataset::AttachDataSource(DataSource* ds) {
  if (std::find(sources_.begin(), sources_.end(), ds) == sources_.end()) sources_.push_back(ds);
}

void Dataset::DetachDataSource(DataSource* ds) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), ds), sources_.end());
}

void Dataset::Notify(DataEvent ev, Field* field, int distance) {
  if (sources_.empty()) return;
  if (disable_count_ > 0) {
    // While controls are disabled, UpdateData still goes through, because Post and CheckBrowseMode
    // need the pending input. ActiveChanged goes through too but is also remembered; other events
    // are just remembered.
    if (ev != DataEvent::UpdateData) pending_change_ = true;
    if (ev != DataEvent::UpdateData && ev != DataEvent::ActiveChanged) return;
  }
  for (DataSource* s : std::vector<DataSource*>(sources_)) s->DataEventFromDataset(ev, field, distance);
}

}  // namespace quinvo::db

namespace quinvo::db {
void Dataset::ClearRows() {
  CheckActive();
  // A running edit is dropped without the cancel events, and DoDelete is not called for the rows.
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) LeaveEditing();
  if (fetch_pending_) {
    fetch_pending_ = false;
    AbandonFetch();
  }
  rows_.clear();
  cur_ = -1;
  eof_ = bof_ = true;
  Notify(DataEvent::DataSetChanged);
}
}  // namespace quinvo::db

namespace quinvo::db {
int Dataset::RowCountWithInsert() const {
  return static_cast<int>(rows_.size()) + (state_ == DataSetState::Insert ? 1 : 0);
}

int Dataset::CurrentIndex() const {
  if (state_ == DataSetState::Insert) return insert_at_;
  return cur_;
}

const Value& Dataset::ValueAt(int index, int field_index) const {
  if (field_index < 0 || field_index >= FieldCount()) return kNull;
  size_t f = static_cast<size_t>(field_index);
  if (state_ == DataSetState::Insert) {
    // With 5 rows and insert_at_ 2, index 2 reads the buffer, indexes 0 and 1 read their own rows,
    // and index 3 is shifted back to rows_[2].
    if (index == insert_at_) return buffer_[f];
    if (index > insert_at_) --index;
  } else if (state_ == DataSetState::Edit && index == cur_) {
    return buffer_[f];
  }
  // Out-of-range indexes give null instead of throwing, so a grid may ask for a row that has just
  // gone.
  if (index < 0 || index >= static_cast<int>(rows_.size())) return kNull;
  return rows_[static_cast<size_t>(index)].values[f];
}
}  // namespace quinvo::db
