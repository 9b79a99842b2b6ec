/*
 * Keeps a dataset whose rows exist only in memory. Definitions are collected in defs_ while it is
 * closed, and opening copies them to the base class with no rows.
 */
#include "platform/db/memtable.h"

namespace quinvo::db {

MemTable::MemTable(TComponent* owner, std::string_view name) : Dataset(owner, name) {}

void MemTable::AddFieldDef(std::string_view name, FieldType type, int size, int scale) {
  CheckInactive();
  FieldDef d;
  d.name = std::string(name);
  d.type = type;
  d.size = size;
  d.scale = scale;
  defs_.push_back(std::move(d));
}

void MemTable::CopyStructure(const Dataset& other) {
  CheckInactive();
  defs_.clear();
  for (const auto& f : other.FieldList()) {
    FieldDef d = f->Def();
    // Cutting the link to the source table and clearing computed and required makes the copied
    // columns plain ones: Field derives ReadOnly and Required from these flags.
    d.relation.clear();
    d.column.clear();
    d.computed = false;
    d.required = false;
    defs_.push_back(std::move(d));
  }
}

void MemTable::CreateDataSet() {
  // Closing first makes this work on an open table too; its rows are discarded.
  Close();
  Open();
}

void MemTable::EmptyDataSet() { ClearRows(); }

void MemTable::CopyRecordsFrom(Dataset& other) {
  CheckActive();
  std::vector<std::pair<int, Field*>> map;
  // Columns are paired by name once, before the loop; those without a counterpart in other are not
  // assigned.
  for (const auto& f : FieldList())
    if (Field* src = other.FindField(f->FieldName())) map.emplace_back(f->Index(), src);
  Bookmark b = other.GetBookmark();
  other.DisableControls();
  try {
    for (other.First(); !other.Eof(); other.Next()) {
      Append();
      for (auto& [i, src] : map) Fields(i)->SetValue(src->AsVariant());
      Post();
    }
  } catch (...) {
    other.EnableControls();
    throw;
  }
  // Position is restored before controls are enabled again.
  if (other.BookmarkValid(b)) other.GotoBookmark(b);
  other.EnableControls();
}

void MemTable::DoOpen(std::vector<FieldDef>& defs, std::vector<std::vector<Value>>& rows) {
  defs = defs_;
  rows.clear();
}

}  // namespace quinvo::db
