#pragma once
// An in-memory table (report datasets, staging lists): fields defined in
// code, rows kept only in memory.
#include <string_view>
#include <vector>

#include "platform/db/dataset.h"

namespace quinvo::db {

class MemTable : public Dataset {
 public:
  explicit MemTable(TComponent* owner = nullptr, std::string_view name = {});

  // Field definitions; set before Open (CreateDataSet).
  void AddFieldDef(std::string_view name, FieldType type, int size = 0, int scale = 0);
  void ClearFieldDefs() { defs_.clear(); }
  const std::vector<FieldDef>& Defs() const { return defs_; }
  // Same definitions as another dataset's fields.
  void CopyStructure(const Dataset& other);
  // Opens empty with the definitions.
  void CreateDataSet();
  // Removes every row (stays open).
  void EmptyDataSet();
  // Appends every record of `other` whose field names match ours.
  void CopyRecordsFrom(Dataset& other);

 protected:
  void DoOpen(std::vector<FieldDef>& defs, std::vector<std::vector<Value>>& rows) override;
  bool RefetchOnRefresh() const override { return false; }
  void DoPost(bool, std::vector<Value>&, const std::vector<Value>&, const std::vector<bool>&) override {}

 private:
  std::vector<FieldDef> defs_;
};

}  // namespace quinvo::db
