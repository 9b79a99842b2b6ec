#pragma once
// Test support: one embedded database with the whole schema behind the main
// data module, for a suite of feature tests, and plain statements on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/data/md.h"
#include "platform/db/fb_connection.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::md_testing {

// The folder of the files for outside checks (screenshots go to its
// "screens" sub-folder).
inline std::string TestOutput() { return quinvo::test_output::Folder().string(); }

// Plain statements on the main data module's connection.
inline void Executa(const std::string& sql) {
  db::Query q(nullptr);
  q.SetConnection(MD->ZConnection1);
  q.SQL = sql;
  q.ExecSQL();
}
inline std::unique_ptr<db::Query> Le(const std::string& sql) {
  auto q = std::make_unique<db::Query>(nullptr);
  q->SetConnection(MD->ZConnection1);
  q->SQL = sql;
  q->Open();
  return q;
}
// A second attachment to the main data module's database, as another
// workstation would open.
inline std::unique_ptr<db::FbConnection> OutraConexao() {
  auto c = std::make_unique<db::FbConnection>(nullptr);
  const db::FbConnection& minha = *MD->ZConnection1;
  c->HostName = minha.HostName;
  c->Port = minha.Port;
  c->Database = minha.Database;
  c->User = minha.User;
  c->Password = minha.Password;
  c->Connect();
  return c;
}

// The embedded database of a suite: a temporary root with the main data
// module on it, gone with the object.
class BancoTemporario {
 public:
  BancoTemporario() : pasta_("quinvo-modulo") {
    paths::SetRoot(pasta_.Path());
    new TMD(nullptr);
  }
  ~BancoTemporario() {
    delete MD;
    paths::ResetRoot();
  }

 private:
  db::testing::TempFolder pasta_;
};

class BancoDoModulo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { banco_ = new BancoTemporario; }
  static void TearDownTestSuite() {
    delete banco_;
    banco_ = nullptr;
  }
  static void Executa(const std::string& sql) { md_testing::Executa(sql); }
  static std::unique_ptr<db::Query> Le(const std::string& sql) { return md_testing::Le(sql); }
  // Rows of a table (or "table WHERE ...").
  static int Conta(const std::string& tabela) { return Le("SELECT COUNT(*) FROM " + tabela)->Fields(0)->AsInteger(); }

 private:
  static inline BancoTemporario* banco_ = nullptr;
};

}  // namespace quinvo::md_testing
