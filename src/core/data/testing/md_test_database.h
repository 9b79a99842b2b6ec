#pragma once
// Test support: one embedded database with the whole schema behind the main
// data module, for a suite of feature tests, and plain statements on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/data/md.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"

namespace quinvo::md_testing {

// The folder of the files for outside checks (screenshots go to its
// "screens" sub-folder).
inline std::string TestOutput() {
  const char* env = std::getenv("QUINVO_TEST_OUTPUT");
  return env ? env : QUINVO_BINARY_DIR "/test-output";
}

class BancoDoModulo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pasta_ = new db::testing::TempFolder("quinvo-modulo");
    paths::SetRoot(pasta_->Path());
    new TMD(nullptr);
  }
  static void TearDownTestSuite() {
    delete MD;
    paths::ResetRoot();
    delete pasta_;
    pasta_ = nullptr;
  }
  static void Executa(const std::string& sql) {
    db::Query q(nullptr);
    q.SetConnection(MD->ZConnection1);
    q.SQL = sql;
    q.ExecSQL();
  }
  static std::unique_ptr<db::Query> Le(const std::string& sql) {
    auto q = std::make_unique<db::Query>(nullptr);
    q->SetConnection(MD->ZConnection1);
    q->SQL = sql;
    q->Open();
    return q;
  }
  // Rows of a table (or "table WHERE ...").
  static int Conta(const std::string& tabela) { return Le("SELECT COUNT(*) FROM " + tabela)->Fields(0)->AsInteger(); }

 private:
  static inline db::testing::TempFolder* pasta_ = nullptr;
};

}  // namespace quinvo::md_testing
