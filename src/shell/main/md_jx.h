#pragma once
// The JX edition's data module. The start-up creates it when the edition
// setting is "JX"; the edition's datasets join it with the edition's modules.
#include "platform/db/datamodule.h"

namespace quinvo {

class TMD_JX : public db::TDataModule {
 public:
  explicit TMD_JX(TComponent* owner = nullptr) : db::TDataModule(owner, "MD_JX") {
    if (!MD_JX_) MD_JX_ = this;
  }
  ~TMD_JX() override {
    if (MD_JX_ == this) MD_JX_ = nullptr;
  }
  static inline TMD_JX* MD_JX_ = nullptr;
};

inline TMD_JX*& MD_JX = TMD_JX::MD_JX_;

}  // namespace quinvo
