/*
 * Runs the SQLite connection, Table and Query against a real database file in a temporary folder.
 * The fixture connects before each test, and the connect hook creates the one table the tests
 * share by name. Rows are written through a Table or a parameterised Query and mostly checked
 * through another Query on the same connection, so the checks see what reached the database.
 */
#include "platform/db/sqlite_connection.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::db {
namespace {

class SqliteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conn.Database = (folder.Path() / "sub" / "QuinvArqTMP.db3").string();
    std::filesystem::create_directories(folder.Path() / "sub");
    // Set before Connect, so the first connect already runs it. It runs again on a reconnect to
    // the same file, where the table is still there; hence IF NOT EXISTS.
    conn.AfterConnect = [this](Connection* c) {
      ++connects;
      c->ExecuteDirect(
          "CREATE TABLE IF NOT EXISTS VendasItensTMP (NumeroLanc Integer, DataEmissao Date, "
          "CodGrupo Char(16), CodProduto Char(30), Descricao VarChar(500), Quantidade Float, "
          "Emissao DateTime)");
    };
    conn.Connect();
  }
  // Declared before conn, so it is destroyed after it: the connection goes while the folder object
  // still exists.
  testing::TempFolder folder{"quinvo-sqlite"};
  SqliteConnection conn{nullptr, "FDConnection1"};
  int connects = 0;
};

TEST_F(SqliteTest, CreatesTheFileAndRunsTheAfterConnectHook) {
  EXPECT_TRUE(std::filesystem::exists(conn.Database));
  EXPECT_EQ(connects, 1);
  conn.Disconnect();
  conn.Connect();
  EXPECT_EQ(connects, 2);
  EXPECT_TRUE(conn.Ping());
  auto cols = conn.GetColumns("VendasItensTMP");
  ASSERT_EQ(cols.size(), 7u);
  EXPECT_EQ(cols[2].name, "CodGrupo");
  EXPECT_EQ(cols[2].declared_type, "Char(16)");
  EXPECT_EQ(cols[4].declared_type, "VarChar(500)");
  EXPECT_EQ(conn.GetTableNames(), (std::vector<std::string>{"VendasItensTMP"}));
  SqliteConnection missing(nullptr, "x");
  // Connect does not create missing parent folders, which is also why SetUp makes "sub" itself.
  missing.Database = (folder.Path() / "no" / "such" / "dir.db3").string();
  EXPECT_THROW(missing.Connect(), DbError);
}

TEST_F(SqliteTest, TableAppendEditLocateDelete) {
  Table t(nullptr, "TbVendasItensTMP");
  t.SetConnection(&conn);
  t.SetTableName("VendasItensTMP");
  t.SetIndexFieldNames("NumeroLanc");
  t.Open();
  EXPECT_EQ(t.FieldCount(), 7);  // the row id stays hidden
  // Appended out of order, so that finding 1 after First shows the order of the index field and
  // not that of insertion.
  for (int i : {2, 1, 3}) {
    t.Append();
    t.FieldByName("NumeroLanc")->SetAsInteger(i);
    t.FieldByName("CodGrupo")->SetAsString("01");
    t.FieldByName("CodProduto")->SetAsString(i == 2 ? "P2" : "P");
    t.FieldByName("DataEmissao")->SetAsString("15/03/2025");
    t.FieldByName("Quantidade")->SetAsString("1,5");
    t.FieldByName("Emissao")->SetAsDateTime(EncodeDateTime(2025, 3, 15, 8, 5));
    t.Post();
  }
  t.First();
  EXPECT_EQ(t.FieldByName("NumeroLanc")->AsInteger(), 1);
  // identical rows but for the key: edit by row id touches one row only
  ASSERT_TRUE(t.Locate("CodGrupo;CodProduto", {"01", "P"}));
  t.Edit();
  t.FieldByName("Quantidade")->SetAsFloat(9);
  t.Post();
  Query q(nullptr, "Query1");
  q.SetConnection(&conn);
  q.SQL.SetText("select DataEmissao, Emissao, sum(Quantidade) as Q from VendasItensTMP group by 1, 2");
  q.Open();
  // All three rows share both dates and form one group: 9 + 1.5 + 1.5 = 12. Had the edit reached
  // both "P" rows, the sum would be 19.5.
  EXPECT_EQ(q.FieldByName("Q")->AsFloat(), 12);
  q.Close();
  // dates are ISO text, so they sort
  q.SQL.SetText("select typeof(DataEmissao) as T, DataEmissao as D, Emissao as E from VendasItensTMP limit 1");
  q.Open();
  EXPECT_EQ(q.FieldByName("T")->AsString(), "text");
  q.Close();
  q.SQL.SetText("select DataEmissao, Emissao from VendasItensTMP limit 1");
  q.Open();
  // Selected as plain columns, the stored text reads back as the date and the time that were set.
  EXPECT_EQ(q.FieldByName("DataEmissao")->AsDate(), (Date{2025, 3, 15}));
  EXPECT_EQ(q.FieldByName("Emissao")->AsDateTime(), EncodeDateTime(2025, 3, 15, 8, 5));
  q.Close();
  ASSERT_TRUE(t.Locate("NumeroLanc", Value(2)));
  t.Delete();
  t.Refresh();
  EXPECT_EQ(t.RecordCount(), 2);
  EXPECT_FALSE(t.Locate("CodProduto", Value("P2")));
}

TEST_F(SqliteTest, QueryParamsTransactionsAndWholeRowUpdates) {
  Query ins(nullptr, "Query1");
  ins.SetConnection(&conn);
  // :p stands twice but is set once; the later search on Descricao finds the rows only if both
  // places got the value.
  ins.SQL.SetText("insert into VendasItensTMP (NumeroLanc, CodProduto, Descricao) values (:n, :p, :p)");
  conn.StartTransaction();
  for (int i = 1; i <= 3; ++i) {
    ins.ParamByName("n")->SetAsString(std::to_string(i));  // untyped: sent as text
    ins.ParamByName("p")->SetAsString("X");
    ins.ExecSQL();
    EXPECT_EQ(ins.RowsAffected(), 1);
  }
  conn.StartTransaction();  // nested: a savepoint
  conn.ExecuteDirect("delete from VendasItensTMP");
  // Undoes the delete alone. The three inserts belong to the outer transaction, and the Commit
  // that follows keeps them.
  conn.Rollback();
  conn.Commit();
  EXPECT_FALSE(conn.InTransaction());
  Query q(nullptr, "Query2");
  q.SetConnection(&conn);
  q.SQL.SetText("select * from VendasItensTMP where Descricao = :d order by NumeroLanc");
  q.ParamByName("d")->SetAsString("X");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 3);
  EXPECT_EQ(q.FieldByName("NumeroLanc")->AsInteger(), 1);
  // a query without row ids updates one of the matching rows
  q.Edit();
  q.FieldByName("Descricao")->SetAsString("Y");
  q.Post();
  // The delete of the second row is rolled back, so the count below stays at 3, while the edit
  // posted before this transaction remains.
  conn.StartTransaction();
  q.Next();
  q.Delete();
  conn.Rollback();
  Query c(nullptr, "Query3");
  c.SetConnection(&conn);
  // Counted by a new query, so the numbers come from the database and not from the rows q holds.
  c.SQL.SetText("select count(*) as N, sum(case when Descricao = 'Y' then 1 else 0 end) as Y from VendasItensTMP");
  c.Open();
  EXPECT_EQ(c.FieldByName("N")->AsInteger(), 3);
  EXPECT_EQ(c.FieldByName("Y")->AsInteger(), 1);
  ins.SQL.SetText("insert into Nada values (1)");
  EXPECT_THROW(ins.ExecSQL(), DbError);
}

}  // namespace
}  // namespace quinvo::db
