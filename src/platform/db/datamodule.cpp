/*
 * Keeps a process-wide list of live data modules: the constructor appends the module and the
 * destructor removes it, so the order is that of creation.
 */
#include "platform/db/datamodule.h"

#include <algorithm>

namespace quinvo::db {

namespace {
std::vector<TDataModule*>& Registry() {
  static std::vector<TDataModule*> r;
  return r;
}
}  // namespace

TDataModule::TDataModule(TComponent* owner, std::string_view name) : TComponent(owner, name) {
  Registry().push_back(this);
}

TDataModule::~TDataModule() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<TDataModule*>& TDataModule::All() { return Registry(); }

}  // namespace quinvo::db
