#pragma once
// DataSource and DataLink: how data-aware controls (grids, edits, lookups)
// follow a dataset. A control owns a DataLink subclass pointed at a
// DataSource; the DataSource points at a Dataset and fans out its notices.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/base/component.h"
#include "platform/db/dataset.h"

namespace quinvo::db {

class DataSource;

class DataLink {
 public:
  DataLink() = default;
  virtual ~DataLink();
  DataLink(const DataLink&) = delete;
  DataLink& operator=(const DataLink&) = delete;

  DataSource* GetDataSource() const { return source_; }
  void SetDataSource(DataSource* ds);
  Dataset* DataSet() const;
  // The data source has an open dataset.
  bool Active() const;
  bool Editing() const;  // dataset in Edit/Insert

 protected:
  friend class DataSource;
  // Opened or closed (also a data source that changed datasets).
  virtual void ActiveChanged() {}
  // Everything may differ: opened, refreshed, rows inserted or deleted,
  // controls enabled again.
  virtual void DataSetChanged() {}
  // The current record moved.
  virtual void DataSetScrolled(int distance) { DataSetChanged(); }
  // A field of the current record changed (field) or the whole record
  // (nullptr: edit cancelled, posted).
  virtual void RecordChanged(Field* field) {}
  // State changed (Browse <-> Edit/Insert).
  virtual void EditingChanged() {}
  // Before a post: write pending control text into the fields.
  virtual void UpdateData() {}
  // Fields added or removed.
  virtual void LayoutChanged() { DataSetChanged(); }
  // Rows fetched on demand were added after the rows held (the current
  // record and every row before stay as they were).
  virtual void RowsFetched() {}

 private:
  DataSource* source_ = nullptr;
};

class DataSource : public TComponent {
 public:
  explicit DataSource(TComponent* owner = nullptr, std::string_view name = {});
  ~DataSource() override;

  Dataset* DataSet() const { return dataset_; }
  void SetDataSet(Dataset* ds);
  DataSetState State() const { return dataset_ ? dataset_->State() : DataSetState::Inactive; }
  bool Enabled = true;
  bool AutoEdit = true;

  // Field is nullptr for scrolls and whole-record changes.
  std::function<void(DataSource*, Field*)> OnDataChange;
  std::function<void(DataSource*)> OnStateChange;
  std::function<void(DataSource*)> OnUpdateData;

  const std::vector<DataLink*>& Links() const { return links_; }

  // Called by the dataset.
  void DataEventFromDataset(DataEvent ev, Field* field, int distance = 0);
  void DatasetDestroyed();

 private:
  friend class DataLink;
  void AddLink(DataLink* l);
  void RemoveLink(DataLink* l);
  Dataset* dataset_ = nullptr;
  std::vector<DataLink*> links_;
};

}  // namespace quinvo::db
