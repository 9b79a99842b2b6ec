// The tax-reform groups of an item in the work tables: stored values, the
// empty-group rule, and the stored rows of the sale it removes.
#include "sales/items/data/tax_reform_groups.h"

#include <gtest/gtest.h>

#include "core/sqlite/md_sqlite.h"
#include "platform/db/sqlite_connection.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"

namespace quinvo::sales {
namespace {

class TaxReformGroupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    paths::SetRoot(pasta_.Path());
    std::filesystem::create_directories(pasta_.Path() / "TMP");
    md_ = std::make_unique<TMD_SQLite>(nullptr);
    // The stored rows of the sales, as the main database keeps them.
    banco_.Database = (pasta_.Path() / "banco.db3").string();
    banco_.Connect();
    banco_.ExecuteDirect(
        "CREATE TABLE VendasItensTransfCred (NumeroVenda Integer, NumeroLanc Integer, CodGrupo Char(16), "
        "CodProduto Char(30), vIBS Float, vCBS Float)");
    banco_.ExecuteDirect(
        "CREATE TABLE VendasItensCompraGov (NumeroVenda Integer, NumeroLanc Integer, CodGrupo Char(16), "
        "CodProduto Char(30), pIBSUF Float)");
    banco_.ExecuteDirect("INSERT INTO VendasItensTransfCred VALUES (45, 1, '01', 'P1', 3, 4), (46, 1, '01', 'P1', 5, 6)");
    banco_.ExecuteDirect("INSERT INTO VendasItensCompraGov VALUES (45, 1, '01', 'P1', 1), (900, 1, '01', 'P1', 2)");
  }
  void TearDown() override {
    md_.reset();
    paths::ResetRoot();
  }
  db::Connection& Work() { return *md_->FDConnection1; }
  int64_t Conta(db::Connection& c, const std::string& sql) {
    auto st = c.Prepare(sql);
    st->Execute();
    std::vector<db::Value> row;
    st->Fetch(row);
    return static_cast<int64_t>(row[0].ToDouble());
  }
  db::testing::TempFolder pasta_{"quinvo-rt"};
  std::unique_ptr<TMD_SQLite> md_;
  db::SqliteConnection banco_;
};

TEST_F(TaxReformGroupsTest, ValuesAboveZeroAreStoredAndAnEmptyGroupLeavesNoRow) {
  EXPECT_TRUE(NumeroRT("0").IsNull());
  EXPECT_TRUE(NumeroRT("-1").IsNull());
  EXPECT_TRUE(NumeroRT("abc").IsNull());
  EXPECT_DOUBLE_EQ(NumeroRT("1,5").ToDouble(), 1.5);
  EXPECT_TRUE(TextoRT("   ").IsNull());

  const GrupoRT& g = GrupoRTDe("VendasItensTransfCred");
  const ChaveItemRT item{1, "01", "P1", "45|2"};
  EXPECT_EQ(GravaGrupoRT(Work(), &banco_, g, item, {{"vIBS", NumeroRT("10,5")}, {"vCBS", NumeroRT("0")}}),
            GravacaoRT::kGravado);
  CamposRT lido = LeGrupoRT(Work(), g, item);
  ASSERT_FALSE(lido.empty());
  EXPECT_DOUBLE_EQ(lido[3].second.ToDouble(), 10.5);
  EXPECT_TRUE(lido[4].second.IsNull());  // zero is never stored
  // Written again with zero and blank: the group is empty and goes, here
  // and among the stored rows of sale 45 (not of sale 46).
  EXPECT_EQ(GravaGrupoRT(Work(), &banco_, g, item, {{"vIBS", NumeroRT("0,00")}, {"vCBS", NumeroRT("")}}),
            GravacaoRT::kRemovido);
  EXPECT_EQ(Conta(Work(), "SELECT count(*) FROM VendasItensTransfCred"), 0);
  EXPECT_EQ(Conta(banco_, "SELECT count(*) FROM VendasItensTransfCred WHERE NumeroVenda = 45"), 0);
  EXPECT_EQ(Conta(banco_, "SELECT count(*) FROM VendasItensTransfCred WHERE NumeroVenda = 46"), 1);

  // A new item (no stored sale behind it) deletes nothing in the database.
  const ChaveItemRT novo{1, "01", "P1", ""};
  GravaGrupoRT(Work(), &banco_, GrupoRTDe("VendasItensCompraGov"), novo, {{"pIBSUF", NumeroRT("")}});
  EXPECT_EQ(Conta(banco_, "SELECT count(*) FROM VendasItensCompraGov"), 2);
  // The government purchase of a continued sale: that sale's number.
  GravaGrupoRT(Work(), &banco_, GrupoRTDe("VendasItensCompraGov"), novo, {{"pIBSUF", NumeroRT("")}}, 900);
  EXPECT_EQ(Conta(banco_, "SELECT count(*) FROM VendasItensCompraGov WHERE NumeroVenda = 900"), 0);
  EXPECT_EQ(Conta(banco_, "SELECT count(*) FROM VendasItensCompraGov WHERE NumeroVenda = 45"), 1);
}

TEST_F(TaxReformGroupsTest, EmptyTestsOfTheGroupsAndTheirKeys) {
  // A row holding only the suspended value counts as empty.
  const ChaveItemRT item{2, "01", "P2", ""};
  EXPECT_EQ(GravaGrupoRT(Work(), nullptr, GrupoRTDe("VendasItensCredPresIBS"), item,
                         {{"vCredPresCondSus", NumeroRT("5")}}),
            GravacaoRT::kRemovido);
  // The IBS/CBS group has no empty test: it stays with its codes.
  EXPECT_EQ(GravaGrupoRT(Work(), nullptr, GrupoRTDe("VendasItensIBSCBS"), item,
                         {{"CST", TextoRT("000")}, {"gIBSUF_pIBSUF", NumeroRT("0")}}),
            GravacaoRT::kGravado);
  // Another item with the same NumeroLanc but another product is another row.
  const ChaveItemRT outro{2, "01", "P3", ""};
  GravaGrupoRT(Work(), nullptr, GrupoRTDe("VendasItensIBSCBS"), outro, {{"CST", TextoRT("200")}});
  EXPECT_EQ(Conta(Work(), "SELECT count(*) FROM VendasItensIBSCBS"), 2);
  EXPECT_EQ(Conta(Work(), "SELECT count(*) FROM VendasItensIBSCBS WHERE NumeroLanc = 2 AND CodProduto = 'P2'"), 1);
  EXPECT_THROW(GrupoRTDe("CadClientes"), Exception);
  EXPECT_THROW(GravaGrupoRT(Work(), nullptr, GrupoRTDe("VendasItensIS"), item, {{"vIS = 1; --", NumeroRT("1")}}),
               Exception);

  EXPECT_EQ(NumeroVendaDoItem("45|2"), 45);
  EXPECT_EQ(NumeroVendaDoItem(""), 0);
  EXPECT_EQ(NumeroVendaDoItem("X|2"), 0);
}

}  // namespace
}  // namespace quinvo::sales
