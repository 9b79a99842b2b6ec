// Queries fetching on demand, on both engines: the first block at Open, the
// rest as it is asked for, and no row lost when the transaction of the
// cursor ends or the query closes half-read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/fb_connection.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_connection.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::db {
namespace {

constexpr int kRows = 25;

enum class Engine { Firebird, Sqlite };

std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::Firebird ? "Firebird" : "Sqlite";
}

class FetchOnDemandTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    if (GetParam() == Engine::Firebird) {
      fb_ = std::make_unique<testing::FbTestDatabase>();
      conn_ = &fb_->Connection();
    } else {
      auto* c = new SqliteConnection(nullptr, "work");
      c->Database = (folder_.Path() / "work.db3").string();
      sqlite_.reset(c);
      c->Connect();
      conn_ = c;
    }
    conn_->ExecuteDirect("CREATE TABLE Itens (Id INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(20))");
    conn_->StartTransaction();
    auto st = conn_->Prepare("INSERT INTO Itens (Id, Nome) VALUES (?, ?)");
    for (int i = 1; i <= kRows; ++i) {
      st->Bind(0, Value(i));
      st->Bind(1, Value("ITEM " + std::to_string(i)));
      st->Execute();
    }
    conn_->Commit();
  }
  void TearDown() override {
    q_.reset();
    sqlite_.reset();
    fb_.reset();
  }
  // A second attachment, as another workstation.
  std::unique_ptr<Connection> Other() {
    if (fb_) return fb_->Attach();
    auto c = std::make_unique<SqliteConnection>(nullptr, "other");
    c->Database = static_cast<SqliteConnection*>(conn_)->Database;
    c->Connect();
    return c;
  }
  static int64_t Count(Connection& c) {
    auto st = c.Prepare("SELECT COUNT(*) FROM Itens");
    st->Execute();
    std::vector<Value> row;
    st->Fetch(row);
    return row[0].ToInt64();
  }
  Query& Lazy(int block, const char* sql = "SELECT * FROM Itens ORDER BY Id") {
    q_ = std::make_unique<Query>(nullptr, "lista");
    q_->SetConnection(conn_);
    q_->SQL.SetText(sql);
    q_->FetchOnDemand = block;
    q_->Open();
    return *q_;
  }
  static std::vector<int> IdsByNext(Query& q) {
    std::vector<int> ids;
    for (q.First(); !q.Eof(); q.Next()) ids.push_back(q.FieldByName("Id")->AsInteger());
    return ids;
  }
  static int Id(Query& q) { return q.FieldByName("Id")->AsInteger(); }

  testing::TempFolder folder_{"quinvo-fetch"};
  std::unique_ptr<testing::FbTestDatabase> fb_;
  std::unique_ptr<Connection> sqlite_;
  Connection* conn_ = nullptr;
  std::unique_ptr<Query> q_;
};

TEST_P(FetchOnDemandTest, OpenHoldsTheFirstBlockAndNextReadsOnWithTheSameRows) {
  std::vector<int> all;
  for (int i = 1; i <= kRows; ++i) all.push_back(i);
  struct Case {
    int block;
    int held_at_open;
    bool pending;
  };
  // 0: every row at Open, as by default; a block of exactly the row count
  // leaves a cursor whose next fetch finds the end
  for (const Case& c : {Case{0, kRows, false}, Case{1, 1, true}, Case{10, 10, true}, Case{kRows, kRows, true},
                        Case{kRows + 1, kRows, false}}) {
    SCOPED_TRACE("block " + std::to_string(c.block));
    Query& q = Lazy(c.block);
    EXPECT_EQ(q.FetchedCount(), c.held_at_open);
    EXPECT_EQ(q.CanFetchMore(), c.pending);
    EXPECT_EQ(conn_->HasOpenCursors(), c.pending);
    EXPECT_EQ(Id(q), 1);
    EXPECT_EQ(IdsByNext(q), all);
    EXPECT_FALSE(q.CanFetchMore());
    EXPECT_FALSE(conn_->HasOpenCursors());
    EXPECT_EQ(q.RecordCount(), kRows);
  }
  // an empty answer leaves nothing open
  Query& vazio = Lazy(10, "SELECT * FROM Itens WHERE Id > 1000");
  EXPECT_TRUE(vazio.IsEmpty());
  EXPECT_TRUE(vazio.Eof());
  EXPECT_FALSE(vazio.CanFetchMore());
}

TEST_P(FetchOnDemandTest, CountsSearchesAndEditsFetchWhatTheyNeed) {
  struct Case {
    const char* what;
    std::function<void(Query&)> ask;
    int held_after;
    int current_id;
  };
  const std::vector<Case> cases = {
      {"MoveBy past the block", [](Query& q) { EXPECT_EQ(q.MoveBy(12), 12); }, 20, 13},
      {"Last", [](Query& q) { q.Last(); EXPECT_TRUE(q.Eof()); }, kRows, kRows},
      {"RecordCount", [](Query& q) { EXPECT_EQ(q.RecordCount(), kRows); }, kRows, 1},
      {"SetRecNo", [](Query& q) { q.SetRecNo(23); }, kRows, 23},
      {"Locate found in the second block", [](Query& q) { EXPECT_TRUE(q.Locate("Id", Value(17))); }, 20, 17},
      {"Locate of a partial text", [](Query& q) {
         EXPECT_TRUE(q.Locate("Nome", Value("item 2"), {.case_insensitive = true, .partial_key = true}));
       }, 10, 2},
      {"Locate missing", [](Query& q) { EXPECT_FALSE(q.Locate("Id", Value(99))); }, kRows, 1},
      {"Lookup", [](Query& q) { EXPECT_EQ(q.Lookup("Id", Value(24), "Nome").ToText(), "ITEM 24"); }, kRows, 1},
      {"SortRows", [](Query& q) { q.SortRows("Nome"); }, kRows, 1},
      {"Edit", [](Query& q) { q.Edit(); q.Cancel(); }, kRows, 1},
      {"Append", [](Query& q) { q.Append(); q.Cancel(); }, kRows, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Query& q = Lazy(10);
    c.ask(q);
    EXPECT_EQ(q.FetchedCount(), c.held_after);
    EXPECT_EQ(Id(q), c.current_id);
    EXPECT_EQ(q.RecordCount(), kRows);  // the whole answer, whatever was held
  }
  // a sort puts the fetched rows in order among all of them
  Query& q = Lazy(10);
  q.SortRows("Nome");
  q.Last();
  EXPECT_EQ(Id(q), 9);  // "ITEM 9" sorts last
}

TEST_P(FetchOnDemandTest, EditsOfAHalfReadListWriteAndKeepEveryRow) {
  Query& q = Lazy(10);
  q.MoveBy(4);
  q.Edit();
  q.FieldByName("Nome")->SetAsString("MUDADO");
  q.Post();
  q.Delete();
  EXPECT_EQ(q.RecordCount(), kRows - 1);
  auto other = Other();
  EXPECT_EQ(Count(*other), kRows - 1);
}

TEST_P(FetchOnDemandTest, TheEndOfTheCursorsTransactionFetchesTheRestFirst) {
  // opened inside an explicit transaction: its commit ends the cursor
  conn_->StartTransaction();
  Query& q = Lazy(10);
  conn_->Commit();
  EXPECT_FALSE(q.CanFetchMore());
  EXPECT_EQ(q.FetchedCount(), kRows);
  EXPECT_EQ(IdsByNext(q).size(), static_cast<size_t>(kRows));

  conn_->StartTransaction();
  Query& r = Lazy(10);
  conn_->ExecuteDirect("DELETE FROM Itens WHERE Id = 1");
  conn_->Rollback();
  EXPECT_EQ(r.FetchedCount(), kRows);
  EXPECT_EQ(Count(*conn_), kRows);

  // opened outside: a business transaction and its commit
  Query& s = Lazy(10);
  conn_->StartTransaction();
  conn_->ExecuteDirect("UPDATE Itens SET Nome = 'X' WHERE Id = 1");
  conn_->Commit();
  if (GetParam() == Engine::Firebird) {
    // the reading transaction outlives it: the cursor reads on
    EXPECT_TRUE(s.CanFetchMore());
    EXPECT_EQ(s.FetchedCount(), 10);
  } else {
    EXPECT_FALSE(s.CanFetchMore());
  }
  EXPECT_EQ(s.RecordCount(), kRows);
  EXPECT_EQ(IdsByNext(s).size(), static_cast<size_t>(kRows));
}

TEST_P(FetchOnDemandTest, AWriteOutsideATransactionWhileAListIsHalfRead) {
  Query& q = Lazy(10);
  conn_->ExecuteDirect("INSERT INTO Itens (Id, Nome) VALUES (100, 'NOVO')");
  // another workstation sees the write at once
  auto other = Other();
  EXPECT_EQ(Count(*other), kRows + 1);
  if (GetParam() == Engine::Sqlite) {
    // the list was read to its end before the write: the rows of its Open
    EXPECT_EQ(q.RecordCount(), kRows);
  } else {
    // a reading cursor sees what was committed when it reaches it
    EXPECT_EQ(q.RecordCount(), kRows + 1);
    // the end of the reading transaction (a change of the schema) reads
    // the open cursor to its end first
    Query& r = Lazy(10);
    conn_->ExecuteDirect("CREATE TABLE Outra (A INTEGER)");
    EXPECT_FALSE(r.CanFetchMore());
    EXPECT_EQ(r.FetchedCount(), kRows + 1);
  }
}

TEST_P(FetchOnDemandTest, CloseRefreshAndDisconnectInTheMiddleOfAFetch) {
  Query& q = Lazy(10);
  q.MoveBy(14);
  q.Refresh();  // fetches on demand again and finds the record by its key
  EXPECT_EQ(Id(q), 15);
  EXPECT_EQ(q.FetchedCount(), 20);
  q.Close();
  EXPECT_FALSE(q.CanFetchMore());
  EXPECT_FALSE(conn_->HasOpenCursors());
  conn_->StartTransaction();
  conn_->Commit();  // nothing left to fetch for it
  q.FetchOnDemand = 0;
  q.Open();
  EXPECT_EQ(q.FetchedCount(), kRows);
  // a query destroyed half-read leaves nothing behind
  Lazy(10);
  q_.reset();
  EXPECT_FALSE(conn_->HasOpenCursors());
  conn_->StartTransaction();
  conn_->Commit();
  // a disconnect closes it
  Query& d = Lazy(10);
  conn_->Disconnect();
  EXPECT_FALSE(d.Active());
  EXPECT_FALSE(conn_->HasOpenCursors());
}

INSTANTIATE_TEST_SUITE_P(Engines, FetchOnDemandTest, ::testing::Values(Engine::Firebird, Engine::Sqlite),
                         EngineName);

}  // namespace
}  // namespace quinvo::db
