#pragma once
// The ledger's test database: the tables of the cash book and its
// neighbours, made once for the suite and emptied before each test, bank 5
// ("001", "BANCO DO BRASIL") registered, company 1 chosen; readers that
// join a row's columns with "|" (values as the program shows them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/report/text_grid.h"
#include "finance/ledger/data/ledger_store.h"
#include "registries/common/sql_rows.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::finance::testing {

inline const std::initializer_list<std::string_view> kTabelas = {
    "ContaCorrente", "ContaCorrenteFut", "ContaCorrenteDoc", "ContaCorrenteDocFut", "ContaCorrenteObs",
    "Saldo",         "CtrlFaturamento",  "CadBancos",        "TabOpSistema",        "CadCodPlanoContas",
    "CadClientes",   "CadFornecedores",  "Customizacao",     "CadDespesas",         "CadReceitas",
    "Permissoes",    "ContaCorrenteMovDia", "ContaCorrenteMovSem"};

class LedgerDb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db_ = new tabledata::BancoTeste(kTabelas); }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override {
    for (auto t : kTabelas) db_->Executa("DELETE FROM " + std::string(t));
    db_->Executa("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (5, '001', 'BANCO DO BRASIL')");
    CodEmpresaAtual = 1;
  }
  // The shared text-report engines outlive the test: their output goes back to the preview.
  void TearDown() override {
    if (!MD_Comum) return;
    MD_Comum->RDprint1->Saida = nullptr;
    MD_Comum->RDprint2->Saida = nullptr;
  }

  static tabledata::BancoTeste& Db() { return *db_; }
  static db::Connection& Conn() { return db_->Conexao(); }
  static void Exec(const std::string& s) { db_->Executa(s); }
  static Razao Banco5() { return {5, "001", "BANCO DO BRASIL"}; }

  static std::string Join(const registries::sql::Row& r) {
    std::string s;
    for (size_t i = 0; i < r.size(); ++i) s += (i ? "|" : "") + registries::sql::Text(r[i]);
    return s;
  }
  static std::string Value(const std::string& q) {
    auto r = registries::sql::First(Conn(), q);
    return r ? Join(*r) : "<no row>";
  }
  static std::vector<std::string> Column(const std::string& q) {
    std::vector<std::string> out;
    for (const auto& r : registries::sql::All(Conn(), q)) out.push_back(Join(r));
    return out;
  }
  static double Number(const std::string& q) {
    auto r = registries::sql::First(Conn(), q);
    return r && !(*r)[0].IsNull() ? (*r)[0].ToDouble() : -999999;
  }
  static int Count(const std::string& t, const std::string& where = "") {
    return static_cast<int>(Number("SELECT count(*) FROM " + t + (where.empty() ? "" : " WHERE " + where)));
  }
  static std::filesystem::path Output(const std::string& area = "ledger") { return quinvo::test_output::Folder(area); }

  static inline tabledata::BancoTeste* db_ = nullptr;
};

}  // namespace quinvo::finance::testing
