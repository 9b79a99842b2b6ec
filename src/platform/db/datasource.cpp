/*
 * Passes a dataset's notices on to the links and handlers that follow it. The pointers held here
 * own nothing, so a link or source unhooks itself from its partner when it is re-pointed or
 * destroyed. A notice enters through DataEventFromDataset and reaches the links first, then the
 * source's own handlers.
 */
#include "platform/db/datasource.h"

#include <algorithm>

namespace quinvo::db {

DataLink::~DataLink() {
  if (source_) source_->RemoveLink(this);
}

void DataLink::SetDataSource(DataSource* ds) {
  if (ds == source_) return;
  if (source_) source_->RemoveLink(this);
  source_ = ds;
  if (source_) source_->AddLink(this);
  // Runs after source_ is switched, so an override that asks Active() or DataSet() sees the new
  // source, or none.
  ActiveChanged();
}

Dataset* DataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

bool DataLink::Active() const {
  Dataset* d = DataSet();
  return d && d->Active();
}

bool DataLink::Editing() const {
  Dataset* d = DataSet();
  return d && (d->State() == DataSetState::Edit || d->State() == DataSetState::Insert);
}

DataSource::DataSource(TComponent* owner, std::string_view name) : TComponent(owner, name) {}

DataSource::~DataSource() {
  if (dataset_) dataset_->DetachDataSource(this);
  // Links may outlive the source: clearing their pointer keeps a later ~DataLink from calling
  // RemoveLink on a dead object.
  for (DataLink* l : links_) l->source_ = nullptr;
  links_.clear();
}

void DataSource::SetDataSet(Dataset* ds) {
  if (ds == dataset_) return;
  if (dataset_) dataset_->DetachDataSource(this);
  dataset_ = ds;
  if (dataset_) dataset_->AttachDataSource(this);
  DataEventFromDataset(DataEvent::ActiveChanged, nullptr);
}

// Unlike SetDataSet this makes no DetachDataSource call, as the dataset is already going away. The
// pointer is cleared before the links are told.
void DataSource::DatasetDestroyed() {
  dataset_ = nullptr;
  DataEventFromDataset(DataEvent::ActiveChanged, nullptr);
}

void DataSource::AddLink(DataLink* l) {
  if (std::find(links_.begin(), links_.end(), l) == links_.end()) links_.push_back(l);
}

void DataSource::RemoveLink(DataLink* l) {
  links_.erase(std::remove(links_.begin(), links_.end(), l), links_.end());
}

void DataSource::DataEventFromDataset(DataEvent ev, Field* field, int distance) {
  if (!Enabled) return;
  // a link may detach itself while notified
  for (DataLink* l : std::vector<DataLink*>(links_)) {
    // The copy may still hold a link that an earlier callback removed or destroyed, so the pointer
    // is looked up in the live list before it is used.
    if (std::find(links_.begin(), links_.end(), l) == links_.end()) continue;
    switch (ev) {
      case DataEvent::ActiveChanged: l->ActiveChanged(); break;
      case DataEvent::DataSetChanged: l->DataSetChanged(); break;
      case DataEvent::RecordChanged: l->RecordChanged(nullptr); break;
      case DataEvent::FieldChanged: l->RecordChanged(field); break;
      case DataEvent::Scrolled: l->DataSetScrolled(distance); break;
      case DataEvent::StateChanged: l->EditingChanged(); break;
      case DataEvent::UpdateData: l->UpdateData(); break;
      case DataEvent::LayoutChanged: l->LayoutChanged(); break;
      case DataEvent::RowsFetched: l->RowsFetched(); break;
    }
  }
  switch (ev) {
    case DataEvent::ActiveChanged:
    case DataEvent::StateChanged:
      if (OnStateChange) OnStateChange(this);
      // Opening or closing changes both state and data, so ActiveChanged fires both handlers,
      // while StateChanged stops at the first.
      if (ev == DataEvent::ActiveChanged && OnDataChange) OnDataChange(this, nullptr);
      break;
    case DataEvent::UpdateData:
      if (OnUpdateData) OnUpdateData(this);
      break;
    case DataEvent::FieldChanged:
      if (OnDataChange) OnDataChange(this, field);
      break;
    case DataEvent::RowsFetched:
      break;  // the current record did not change
    default:
      if (OnDataChange) OnDataChange(this, nullptr);
      break;
  }
}

}  // namespace quinvo::db
