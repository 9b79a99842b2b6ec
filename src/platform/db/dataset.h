#pragma once
// The dataset: rows of a result held in memory, a cursor, the edit states,
// fields, events and the data links of data-aware controls. Query, Table and
// MemTable derive from it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/component.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/db/value.h"

namespace quinvo::db {

class DataLink;
class DataSource;

enum class DataSetState { Inactive, Browse, Edit, Insert, SetKey };
const char* DataSetStateName(DataSetState s);

struct LocateOptions {
  bool case_insensitive = false;
  bool partial_key = false;  // text fields: prefix match
};

// Marks a record; stays valid while the record exists (also after sorting).
struct Bookmark {
  uint64_t id = 0;
  bool Valid() const { return id != 0; }
  bool operator==(const Bookmark&) const = default;
};

// What data links are told.
// RowsFetched: rows of a dataset fetching on demand were added at the end
// (the current record stays).
enum class DataEvent { ActiveChanged, DataSetChanged, RecordChanged, FieldChanged, Scrolled, StateChanged, UpdateData, LayoutChanged, RowsFetched };

class Dataset : public TComponent {
 public:
  using Event = std::function<void(Dataset*)>;

  explicit Dataset(TComponent* owner = nullptr, std::string_view name = {});
  ~Dataset() override;

  // ---- events: one replaceable handler each. To chain, capture the old one:
  //   auto old = ds->AfterPost; ds->AfterPost = [old](Dataset* d){ if (old) old(d); mine(d); };
  // quinvo::Abort() thrown from a Before* handler cancels the operation and
  // leaves the dataset as it was; other exceptions propagate likewise.
  Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  Event BeforeScroll, AfterScroll;
  Event BeforeInsert, AfterInsert, OnNewRecord;
  Event BeforeEdit, AfterEdit;
  Event BeforePost, AfterPost;
  Event BeforeCancel, AfterCancel;
  Event BeforeDelete, AfterDelete;
  Event BeforeRefresh, AfterRefresh;

  // ---- open / close
  void Open();
  void Close();
  bool Active() const { return state_ != DataSetState::Inactive; }
  void SetActive(bool on) { on ? Open() : Close(); }
  DataSetState State() const { return state_; }

  // ---- navigation
  void First();
  void Next();
  void Prior();
  void Last();
  int MoveBy(int distance);  // returns the distance moved
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  // Rows of the result (a new row not yet posted is not counted); a
  // dataset fetching on demand fetches the rest first.
  int RecordCount() const;
  // 1-based number of the current record, 0 when none.
  int RecNo() const;
  void SetRecNo(int recno);
  bool IsEmpty() const;

  // ---- fields
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  Field* Fields(int i) const { return fields_.at(static_cast<size_t>(i)).get(); }
  const std::vector<std::unique_ptr<Field>>& FieldList() const { return fields_; }
  // Case-insensitive; FieldByName raises DbError "Field 'X' not found".
  Field* FindField(std::string_view name) const;
  Field* FieldByName(std::string_view name) const;
  std::vector<std::string> FieldNames() const;
  // Shortcut for FieldByName(name)->AsVariant().
  const Value& FieldValue(std::string_view name) const { return FieldByName(name)->AsVariant(); }

  // ---- search. Keys "A;B" with one value per key field. Exact,
  // case-sensitive, trailing blanks ignored on both sides unless options say
  // otherwise. Locate moves to the first match (true) or stays (false).
  bool Locate(std::string_view key_fields, const std::vector<Value>& values, LocateOptions opt = {});
  bool Locate(std::string_view key_fields, const Value& value, LocateOptions opt = {});
  // Value of `result_field` in the first matching record, without moving;
  // null when none matches. Several result fields ("A;B") give their values
  // through LookupValues.
  Value Lookup(std::string_view key_fields, const std::vector<Value>& values, std::string_view result_field);
  Value Lookup(std::string_view key_fields, const Value& value, std::string_view result_field);
  std::vector<Value> LookupValues(std::string_view key_fields, const std::vector<Value>& values,
                                  std::string_view result_fields);

  // ---- editing
  void Edit();
  void Insert();  // new row before the current one
  void Append();  // new row at the end
  void Post();
  void Cancel();
  void Delete();
  // Fetches again from the source, staying on the same record (by key, else
  // by position).
  void Refresh();
  // Leaves Edit/Insert: posts when modified, cancels otherwise.
  void CheckBrowseMode();
  bool Modified() const { return modified_; }
  bool CanModify() const { return !read_only_; }
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool ro) { read_only_ = ro; }
  // Field `i` was assigned since Edit/Insert.
  bool FieldModified(int i) const;

  // ---- bookmarks
  Bookmark GetBookmark() const;
  void GotoBookmark(const Bookmark& b);
  bool BookmarkValid(const Bookmark& b) const;
  void FreeBookmark(const Bookmark&) {}

  // ---- data-aware controls
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disable_count_ > 0; }

  // ---- fetching on demand. A dataset that leaves its cursor open after
  // Open holds the first block of rows; moving past them, Last,
  // RecordCount, Locate, Lookup, sorting and editing fetch what they need
  // (every row for a count, a sort or an edit), so each gets the whole
  // answer. Others hold every row from Open and never fetch more.
  bool CanFetchMore() const { return fetch_pending_; }
  // The next block; returns the rows added (0 at the end).
  int FetchMore();
  void FetchAll();
  // Rows held now, without fetching.
  int FetchedCount() const { return static_cast<int>(rows_.size()); }

  // ---- random access for grid models: value of record `index` (0-based,
  // fetch/sort order, among the rows held) without moving the cursor. The record being edited
  // shows its edit buffer; while inserting, the new row sits at
  // InsertIndex() and the records from there on shift down by one.
  const Value& ValueAt(int index, int field_index) const;
  int RowCountWithInsert() const;  // FetchedCount() + 1 while inserting
  int InsertIndex() const { return state_ == DataSetState::Insert ? insert_at_ : -1; }
  int CurrentIndex() const;        // 0-based row of the cursor (the new row while inserting), -1 none

  // ---- used by fields and data sources
  const Value& CurrentValue(int field_index) const;
  void SetCurrentValue(int field_index, Value v);
  void AttachDataSource(DataSource* ds);
  void DetachDataSource(DataSource* ds);
  // Sorts the held rows by fields "A;B" ("" keeps fetch order), keeping the
  // current record.
  void SortRows(std::string_view field_names);

 protected:
  // ---- what subclasses provide
  // Fills defs and rows (fetching everything). Called by Open and Refresh.
  virtual void DoOpen(std::vector<FieldDef>& defs, std::vector<std::vector<Value>>& rows) = 0;
  virtual void DoClose() {}
  // After DoOpen: rows are left in an open cursor.
  virtual bool RowsPending() const { return false; }
  // Appends the next rows of that cursor (one block, or every row when
  // `all`); returns false once the cursor is at its end and closed.
  virtual bool DoFetchMore(std::vector<std::vector<Value>>& rows, bool all) { return false; }
  // A fetch failed: the cursor is dropped (the rows held stay).
  virtual void AbandonFetch() {}
  // Writes a row. `orig` is the record before editing (empty on insert);
  // `changed` marks assigned fields. May update `row` with server values
  // (RETURNING). Throws to refuse; the dataset then stays in Edit/Insert.
  virtual void DoPost(bool inserting, std::vector<Value>& row, const std::vector<Value>& orig,
                      const std::vector<bool>& changed) {}
  virtual void DoDelete(const std::vector<Value>& row) {}
  // Fields to keep the current record by after a Refresh ("" = position).
  virtual std::vector<int> KeyFieldIndexes() { return {}; }
  // Called after Open filled the rows (e.g. to sort).
  virtual void AfterFetch() {}
  // False: Refresh keeps the held rows (memory tables).
  virtual bool RefetchOnRefresh() const { return true; }

  void CheckActive() const;
  void CheckInactive() const;
  // Drops every held row (memory tables); stays open.
  void ClearRows();
  // Statements prepared on a connection that is going away.
  virtual void InvalidateStatements() {}
  friend class Connection;
  void Notify(DataEvent ev, Field* field = nullptr, int distance = 0);
  std::vector<int> ParseFieldList(std::string_view names) const;
  // Rebuilds the fields when the layout of the result changes.
  void SetFieldDefs(std::vector<FieldDef> defs);

 private:
  struct Row {
    uint64_t id;
    std::vector<Value> values;
  };
  int FindRow(const std::vector<int>& keys, const std::vector<Value>& values, LocateOptions opt) const;
  int FetchRows(bool all);
  // Fetches until row `index` is held or the cursor ends.
  void FetchThrough(int index);
  void SetCurrent(int index);
  void DoScroll(int target);
  void StartEditing(bool inserting, int at);
  void LeaveEditing();
  int IndexOfId(uint64_t id) const;
  std::vector<Value> CoerceKeys(const std::vector<int>& keys, const std::vector<Value>& values) const;

  DataSetState state_ = DataSetState::Inactive;
  std::vector<std::unique_ptr<Field>> fields_;
  std::unordered_map<std::string, int> field_index_;  // upper-case name
  std::vector<Row> rows_;
  uint64_t next_id_ = 1;
  int cur_ = -1;  // index in rows_, -1 none
  bool eof_ = true, bof_ = true;
  // editing
  std::vector<Value> buffer_;
  std::vector<bool> changed_;
  bool modified_ = false;
  int insert_at_ = -1;  // where a new row goes
  int saved_cur_ = -1;  // current row before Insert
  bool read_only_ = false;
  int disable_count_ = 0;
  bool pending_change_ = false;
  std::vector<DataSource*> sources_;
  std::string sort_fields_;
  bool fetch_pending_ = false;
};

}  // namespace quinvo::db
