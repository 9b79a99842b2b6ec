#pragma once
// A data module: a component that owns connections and datasets by name
// (MD->ZConnection1, MD_Tb_Cad->ZTbCadGrupos). Modules list themselves so
// managers can walk every data module and every component of each.
#include <string_view>
#include <vector>

#include "platform/base/component.h"

namespace quinvo::db {

class TDataModule : public TComponent {
 public:
  explicit TDataModule(TComponent* owner = nullptr, std::string_view name = {});
  ~TDataModule() override;

  // Live data modules in creation order.
  static const std::vector<TDataModule*>& All();
};

}  // namespace quinvo::db
