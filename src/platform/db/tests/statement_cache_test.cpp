// Statements prepared once and run again: each run sees its own values, in
// and out of explicit transactions, after a select left unread and after a
// failed run; a run never reuses a value of the run before.
#include "platform/db/statement_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/testing/fb_test_db.h"

namespace quinvo::db {
namespace {

using testing::FbTest;

class StatementCacheTest : public FbTest {
 protected:
  void SetUp() override {
    FbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Exec({"CREATE TABLE Fatura (Numero CHAR(10) NOT NULL PRIMARY KEY, Valor NUMERIC(15,2))"});
  }
  std::string ValorDe(StatementCache& k, const std::string& numero) {
    std::vector<Value> row;
    if (!k.First("SELECT Valor FROM Fatura WHERE Numero = ?", {numero}, row)) return "-";
    return row[0].IsNull() ? "null" : std::to_string(row[0].ToDouble());
  }
};

TEST_P(StatementCacheTest, EachRunSeesItsOwnValues) {
  StatementCache k(Conn());
  constexpr const char* kInsere = "INSERT INTO Fatura (Numero, Valor) VALUES (?, ?)";
  k.Run(kInsere, {"1A", 10.0});
  k.Run(kInsere, {"1B", 20.0});
  EXPECT_EQ(ValorDe(k, "1A"), std::to_string(10.0));
  EXPECT_EQ(ValorDe(k, "1B"), std::to_string(20.0));
  EXPECT_EQ(ValorDe(k, "9Z"), "-");

  // A select whose rows were not all read runs again from its start.
  k.Run("SELECT Numero FROM Fatura ORDER BY Numero");
  std::vector<Value> row;
  Statement& st = k.Run("SELECT Numero FROM Fatura ORDER BY Numero");
  ASSERT_TRUE(st.Fetch(row));
  EXPECT_EQ(std::string(TrimRight(row[0].ToText())), "1A");

  // Inside a transaction, and undone with it.
  Conn().StartTransaction();
  k.Run("UPDATE Fatura SET Valor = ? WHERE Numero = ?", {99.0, "1A"});
  EXPECT_EQ(ValorDe(k, "1A"), std::to_string(99.0));
  Conn().Rollback();
  EXPECT_EQ(ValorDe(k, "1A"), std::to_string(10.0));

  // A run the database refuses leaves the statement fit for the next one.
  EXPECT_THROW(k.Run(kInsere, {"1A", 30.0}), std::exception);
  k.Run(kInsere, {"1C", 30.0});
  EXPECT_EQ(ValorDe(k, "1C"), std::to_string(30.0));

  // Fewer values than placeholders: refused, not run with the value the
  // last run left bound.
  EXPECT_THROW(k.Run("UPDATE Fatura SET Valor = ? WHERE Numero = ?", {5.0}), DbError);
  EXPECT_THROW(k.Run(kInsere, {"1D", 40.0, 1}), DbError);
  EXPECT_EQ(ValorDe(k, "1A"), std::to_string(10.0));
  EXPECT_EQ(ValorDe(k, "1D"), "-");
}

QUINVO_FB_TEST_SUITE(StatementCacheTest);

}  // namespace
}  // namespace quinvo::db
