// The JX edition's data module: its tables made at the first creation, none
// at the next, and the database kept for outside checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "editions/jx/md_jx.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/base/testing/test_output.h"

namespace quinvo {
namespace {

class JXTest : public db::testing::FbTest {
 protected:
  int Count(const std::string& sql) {
    auto st = Conn().Prepare(sql);
    st->Execute();
    std::vector<db::Value> row;
    return st->Fetch(row) ? static_cast<int>(row[0].ToInt64()) : -1;
  }
};

TEST_P(JXTest, TheFirstCreationMakesTheEditionsTablesAndTheNextOneNothing) {
  {
    TMD_JX jx(nullptr, &Conn());
    EXPECT_EQ(MD_JX, &jx);
  }
  EXPECT_EQ(MD_JX, nullptr);
  EXPECT_EQ(Count("select count(*) from rdb$relations where rdb$relation_name in ('CADPROCESSOSJX', "
                  "'REFORCOBANHOJX')"),
            2);
  // The registries and service orders the edition reads are the start-up's, not the module's.
  EXPECT_EQ(Count("select count(*) from rdb$relations where rdb$relation_name in ('CADCALIBRACAO', "
                  "'CADMETROLOGISTA', 'NUMEROOSJX', 'CADCLIENTESSEPMOINS', 'VENDASITENSOSJX')"),
            0);
  // The two tables carry their own columns only: no further key, generator or trigger.
  EXPECT_EQ(Count("select count(*) from rdb$relation_fields where rdb$relation_name = 'CADPROCESSOSJX'"), 2);
  EXPECT_EQ(Count("select count(*) from rdb$relation_fields where rdb$relation_name = 'REFORCOBANHOJX'"), 5);
  EXPECT_EQ(Count("select count(*) from rdb$generators where coalesce(rdb$system_flag, 0) = 0"), 2);
  EXPECT_EQ(Count("select count(*) from rdb$triggers where coalesce(rdb$system_flag, 0) = 0"), 2);
  EXPECT_EQ(Count("select count(*) from rdb$triggers where rdb$trigger_name in ('CADPROCESSOSJX_BI', "
                  "'REFORCOBANHOJX_BI')"),
            2);
  const int objects = Count("select count(*) from rdb$indices where coalesce(rdb$system_flag, 0) = 0") +
                      Count("select count(*) from rdb$generators where coalesce(rdb$system_flag, 0) = 0");
  // A process inserted without a number takes the generator's next one.
  Conn().ExecuteDirect("insert into CadProcessosJX (Descricao) values ('NIQUEL')");
  Conn().ExecuteDirect("insert into CadProcessosJX (ID, Descricao) values (30, 'CROMO')");
  EXPECT_EQ(Count("select min(ID) from CadProcessosJX"), 1);
  EXPECT_EQ(Count("select max(ID) from CadProcessosJX"), 30);
  {
    TMD_JX again(nullptr, &Conn());
    EXPECT_TRUE(again.ZQyCadProcessos->SQL.Text().find("cadprocessosjx") != std::string::npos);
  }
  EXPECT_EQ(Count("select count(*) from rdb$indices where coalesce(rdb$system_flag, 0) = 0") +
                Count("select count(*) from rdb$generators where coalesce(rdb$system_flag, 0) = 0"),
            objects);
  if (GetParam() == db::testing::FbMode::Embedded) {
    Db().CopyTo(quinvo::test_output::Folder("editions") / "jx.fdb");
  }
}

// A table left by a creation that stopped after its generator: without its
// trigger every new process would be stored with no number, and no
// reinforcement could name it. The module makes what the table lacks.
TEST_P(JXTest, AProcessTableLeftWithoutItsTriggerGetsItAndNumbersTheNextProcess) {
  Conn().ExecuteDirect("create table CadProcessosJX (ID Integer, Descricao Char(40))");
  Conn().ExecuteDirect("create generator gen_cadprocessosjx_id");
  Conn().ClearMetadataCache();
  { TMD_JX jx(nullptr, &Conn()); }
  EXPECT_EQ(Count("select count(*) from rdb$triggers where rdb$trigger_name = 'CADPROCESSOSJX_BI'"), 1);
  EXPECT_EQ(Count("select count(*) from rdb$indices where rdb$index_name = 'CADPROCESSOSJX_IDX1'"), 1);
  Conn().ExecuteDirect("insert into CadProcessosJX (Descricao) values ('ZINCO')");
  EXPECT_EQ(Count("select count(*) from CadProcessosJX where ID is null"), 0);
  EXPECT_EQ(Count("select max(ID) from CadProcessosJX"), 1);
  // The second table was missing: made whole.
  EXPECT_EQ(Count("select count(*) from rdb$indices where rdb$index_name starting with 'REFORCOBANHOJX_IDX'"), 3);
}

QUINVO_FB_TEST_SUITE(JXTest);

}  // namespace
}  // namespace quinvo
