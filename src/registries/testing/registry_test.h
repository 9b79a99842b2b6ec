#pragma once
// Test support for the registries: one database with the tables a suite
// names, made once for the suite and emptied before each test, with small
// readers for the checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/tabledata/testing/test_database.h"
#include "registries/common/sql_rows.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::registries::testing {

// A suite names its tables twice over, as the database's creation list and
// as the list emptied before each test:
//   struct X : RegistryTest<X> {
//     static tabledata::BancoTeste* Create() { return new tabledata::BancoTeste({"A", "B"}); }
//     static std::vector<std::string> Tables() { return {"A", "B"}; }
//   };
template <typename Suite>
class RegistryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db_ = Suite::Create(); }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override {
    for (const auto& t : Suite::Tables()) db_->Executa("DELETE FROM " + t);
  }

  db::Connection& Conn() { return db_->Conexao(); }
  void Exec(const std::string& sql) { db_->Executa(sql); }
  int Count(const std::string& table, const std::string& where = "") {
    auto row = sql::First(Conn(), "SELECT count(*) FROM " + table + (where.empty() ? "" : " WHERE " + where));
    return sql::Int((*row)[0]);
  }
  std::string Value(const std::string& query) {
    auto row = sql::First(Conn(), query);
    return row ? sql::Text((*row)[0]) : std::string("<no row>");
  }
  static std::filesystem::path Output() { return quinvo::test_output::Folder("registries"); }

  static inline tabledata::BancoTeste* db_ = nullptr;
};

}  // namespace quinvo::registries::testing
