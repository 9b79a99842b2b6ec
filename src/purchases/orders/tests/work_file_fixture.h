#pragma once
// The module's database with the local work file beside it, for the suites
// of the forms that keep work tables.
#include <filesystem>

#include "core/data/testing/md_test_database.h"
#include "core/sqlite/md_sqlite.h"
#include "platform/os/paths.h"

namespace quinvo::purchases {

class BancoComTrabalho : public md_testing::BancoDoModulo {
 protected:
  static void SetUpTestSuite() {
    md_testing::BancoDoModulo::SetUpTestSuite();
    std::filesystem::create_directories(paths::Root() / "TMP");
    local_ = new TMD_SQLite;
  }
  static void TearDownTestSuite() {
    delete local_;
    local_ = nullptr;
    md_testing::BancoDoModulo::TearDownTestSuite();
  }

 private:
  static inline TMD_SQLite* local_ = nullptr;
};

}  // namespace quinvo::purchases
