// The Quelvix edition's data module: its tables in both databases, the
// columns older files lack, and the local work table emptied.
#include <gtest/gtest.h>

#include "core/quelvix/md_qw.h"
#include "core/sqlite/md_sqlite.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/component.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"

namespace quinvo {
namespace {

// Each test gets a Firebird test database from the base class and a fresh SQLite file standing for
// the local work database.
class QuelvixTest : public db::testing::FbTest {
 protected:
  void SetUp() override {
    FbTest::SetUp();
    if (IsSkipped()) return;
    local_.Database = (folder_.Path() / "work.db3").string();
    local_.Connect();
  }
  // Gives the first column of the first row as a number, or -1 when the query returns no row, so a
  // missing row cannot pass for a count of 0.
  int Count(db::Connection& c, const std::string& sql) {
    auto st = c.Prepare(sql);
    st->Execute();
    std::vector<db::Value> row;
    return st->Fetch(row) ? static_cast<int>(row[0].ToInt64()) : -1;
  }
  bool HasColumn(db::Connection& c, const char* t, const char* col) {
    for (const auto& n : c.GetColumnNames(t))
      if (SameText(n, col)) return true;
    return false;
  }
  // Declared before local_ so that it is destroyed after it: the SQLite file is closed before its
  // folder goes.
  db::testing::TempFolder folder_{"quinvo-qw"};
  db::SqliteConnection local_;
};

TEST_P(QuelvixTest, CreatesItsTablesOnceAndEmptiesTheWorkTable) {
  {
    // The inner block destroys the module before the checks, which shows that the created objects
    // outlast it.
    TMD_QW qw(nullptr, &Conn(), &local_);
    EXPECT_TRUE(qw.SQLite_Table1->Active());
  }
  // The catalogue holds unquoted names in capitals, hence the capitals in these three queries.
  EXPECT_EQ(Count(Conn(), "select count(*) from rdb$generators where rdb$generator_name in "
                          "('GEN_VENDASITENSCERT_QW_ID', 'GEN_CADPRODUTOSCERT_QW_ID')"),
            2);
  EXPECT_EQ(Count(Conn(), "select count(*) from rdb$triggers where rdb$trigger_name in "
                          "('VENDASITENSCERT_QW_BI', 'CADPRODUTOSCERT_QW_BI')"),
            2);
  EXPECT_EQ(Count(Conn(), "select count(*) from rdb$indices where rdb$index_name in ('VENDASITENSCERT_QW_IDX1', "
                          "'CADPRODUTOSCERT_QW_IDX1', 'CADPRODUTOSCERT_QW_IDX2')"),
            3);
  // IDPK is left out on purpose: the trigger must fill it, and a new generator starting at 0 gives
  // 1.
  Exec({"insert into VendasItensCert_QW (NumeroVenda, NumLote) values (10, 'L1')"});
  EXPECT_EQ(Count(Conn(), "select IDPK from VendasItensCert_QW"), 1);
  for (const char* t : {"VendasItensCert_QW", "VendasItensCert_QW_Copia"}) {
    EXPECT_TRUE(HasColumn(local_, t, "Validade"));
    EXPECT_TRUE(HasColumn(local_, t, "DtFabricacao"));
  }

  local_.ExecuteDirect("insert into VendasItensCert_QW (NumeroLanc) values (1)");
  local_.ExecuteDirect("insert into VendasItensCert_QW_Copia (NumeroLanc) values (1)");
  // A second module on the same databases must not fail on objects already there. It empties the
  // local work table, while the copy table and the Firebird row inserted above stay.
  TMD_QW again(nullptr, &Conn(), &local_);
  EXPECT_EQ(Count(local_, "select count(*) from VendasItensCert_QW"), 0);
  EXPECT_EQ(Count(local_, "select count(*) from VendasItensCert_QW_Copia"), 1);
  EXPECT_EQ(Count(Conn(), "select count(*) from VendasItensCert_QW"), 1);
}

TEST_P(QuelvixTest, OlderTablesGetTheTwoNewColumns) {
  // This older local table already has DtFabricacao, so only Validade may be added; adding both
  // blindly would fail on a duplicate column.
  local_.ExecuteDirect("create table VendasItensCert_QW (NumeroLanc Integer, CodGrupo Char(16), DtFabricacao Date)");
  local_.ExecuteDirect("insert into VendasItensCert_QW (NumeroLanc) values (3)");
  // On the Firebird side both columns are missing, so both Alter Table statements run.
  Exec({"create table CadProdutosCert_QW (IDPK integer not null primary key, CodGrupo char(16))"});
  TMD_QW qw(nullptr, &Conn(), &local_);
  EXPECT_TRUE(HasColumn(local_, "VendasItensCert_QW", "Validade"));
  EXPECT_EQ(Count(local_, "select count(*) from VendasItensCert_QW"), 0);
  EXPECT_TRUE(HasColumn(Conn(), "CadProdutosCert_QW", "Validade"));
  EXPECT_TRUE(HasColumn(Conn(), "CadProdutosCert_QW", "DtFabricacao"));
}

QUINVO_FB_TEST_SUITE(QuelvixTest);

// As the edition's screens create it: on the main data module and the local
// work database, its Firebird statements run through MD's scratch query.
TEST(QuelvixProgram, MadeOnTheMainModulesItWorksThroughTheirScratchQuery) {
  db::testing::TempFolder root{"quinvo-qw-root"};
  // The root must be set before the main modules are made and is reset only after the block below
  // has destroyed them.
  paths::SetRoot(root.Path());
  {
    tabledata::BancoTeste banco({"CadProdutos"});
    TMD_SQLite local(nullptr, (root.Path() / "work.db3").string());
    ASSERT_EQ(MD, &banco.Md());
    ASSERT_EQ(MD_SQLite, &local);
    {
      // Made without arguments, it takes its connections from MD and MD_SQLite, and its block ends
      // before those two are destroyed.
      TMD_QW qw;
      EXPECT_EQ(MD_QW, &qw);
      EXPECT_TRUE(qw.SQLite_Table1->Active());
      EXPECT_TRUE(qw.ZQuery1->SQL.Text().empty());
      // The scratch query keeps the text of the last statement run. CadProdutosCert_QW is last in
      // the table list and its trigger is the last object made, so changing that order changes
      // what is found here.
      EXPECT_NE(banco.Md().ZQuery1->SQL.Text().find("cadprodutoscert_qw_bi"), std::string::npos)
          << banco.Md().ZQuery1->SQL.Text();
      int tabelas = 0;
      for (const std::string& t : banco.Conexao().GetTableNames())
        tabelas += SameText(t, "VendasItensCert_QW") || SameText(t, "CadProdutosCert_QW");
      EXPECT_EQ(tabelas, 2);
    }
    // The destructor clears the global pointer, so nothing can reach the destroyed module through
    // it.
    EXPECT_EQ(MD_QW, nullptr);
  }
  paths::ResetRoot();
}

}  // namespace
}  // namespace quinvo
