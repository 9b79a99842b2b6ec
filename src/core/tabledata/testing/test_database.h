#pragma once
// Test support: a fresh embedded database with the main data module attached
// to it, the tables asked for created from the data model's definitions,
// and the three table data modules on it.
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "core/data/md.h"
#include "core/tabledata/table_modules.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::tabledata {

class BancoTeste {
 public:
  // Empty list: the whole data model (slow; share it between tests).
  // Server: on the loopback server of the tests (FbTestDatabase).
  explicit BancoTeste(std::initializer_list<std::string_view> tabelas = {},
                      db::testing::FbMode modo = db::testing::FbMode::Embedded);
  ~BancoTeste();
  BancoTeste(const BancoTeste&) = delete;
  BancoTeste& operator=(const BancoTeste&) = delete;

  TMD& Md() { return *md_; }
  db::FbConnection& Conexao() { return *md_->ZConnection1; }
  // Runs one statement on the main connection.
  void Executa(std::string_view sql);
  const db::testing::FbTestDatabase& Banco() const { return *db_; }
  db::testing::FbTestDatabase& Banco() { return *db_; }
  // Frees the three table modules (as before the start-up creates them).
  void SemModulosTabelas();

 private:
  std::unique_ptr<db::testing::FbTestDatabase> db_;
  std::unique_ptr<TMD> md_;
  std::unique_ptr<TMD_Tb> tb_;
  std::unique_ptr<TMD_Tb_Cad> tb_cad_;
  std::unique_ptr<TMD_Tb_Vend> tb_vend_;
};

}  // namespace quinvo::tabledata
