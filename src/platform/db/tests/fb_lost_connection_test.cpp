// A dead link is reported as lost, and the connection works again after a
// disconnect and connect once the server is back.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <regex>

#include "platform/db/fb_connection.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::db {
namespace {

using testing::FbTest;

int64_t AttachmentId(Connection& c) {
  auto st = c.Prepare("select current_connection from rdb$database");
  st->Execute();
  std::vector<Value> row;
  st->Fetch(row);
  return row[0].ToInt64();
}

DbError ErrorOf(Query& q) {
  try {
    q.Close();
    q.Open();
  } catch (const DbError& e) {
    return e;
  }
  ADD_FAILURE() << "the query ran on a dead link";
  return DbError("none");
}

class FbLostConnectionTest : public FbTest {};

// The attachment is killed from a second one (as an administrator would).
TEST_P(FbLostConnectionTest, KilledAttachmentIsLostAndReconnects) {
  Conn().ExecuteDirect("create table T (ID integer)");
  Conn().ExecuteDirect("insert into T values (1)");
  Query q(nullptr, "ZQuery1");
  q.SetConnection(&Conn());
  q.SQL.SetText("select count(*) from T");
  q.Open();
  int64_t id = AttachmentId(Conn());
  auto admin = Db().Attach();
  auto kill = admin->Prepare("delete from mon$attachments where mon$attachment_id = ?");
  kill->Bind(0, Value(static_cast<long long>(id)));
  kill->Execute();

  DbError e = ErrorOf(q);
  EXPECT_TRUE(e.isConnectionLost()) << e.what();
  EXPECT_TRUE(IsConnectionLostText(e.what()) || !e.GdsCodes().empty());
  EXPECT_FALSE(Conn().Ping());
  EXPECT_TRUE(Conn().Connected());  // still "connected" until the reconnection closes it

  Conn().Disconnect();
  EXPECT_FALSE(q.Active());
  Conn().Connect();
  EXPECT_TRUE(Conn().Ping());
  q.Open();
  EXPECT_EQ(q.Fields(0)->AsInteger(), 1);
  q.Close();
}

QUINVO_FB_TEST_SUITE(FbLostConnectionTest);

// A server of its own (so the other server tests keep theirs), stopped
// and started again through the script.
struct OwnServer {
  std::string state, port, password;
  std::string Script(const std::string& cmd) const {
    return "QUINVO_FB_SERVER_STATE='" + state + "' '" QUINVO_SOURCE_DIR "/scripts/firebird-server.sh' " + cmd;
  }
  bool Run(const std::string& cmd, std::string* out = nullptr) const {
    FILE* p = ::popen((Script(cmd) + " 2>&1").c_str(), "r");
    if (!p) return false;
    char buf[512];
    std::string text;
    while (std::fgets(buf, sizeof buf, p)) text += buf;
    int rc = ::pclose(p);
    if (out) *out = text;
    return rc == 0;
  }
};

TEST(FbServerRestartTest, StoppedServerIsLostAndReconnectsWhenBack) {
  if (!testing::ServerFromEnv()) {
    if (testing::ServerRequired()) FAIL() << "QUINVO_TEST_FB_REQUIRED=1 but QUINVO_TEST_FB_HOST is not set";
    GTEST_SKIP() << "no Firebird server (QUINVO_TEST_FB_HOST unset)";
  }
  testing::TempFolder folder("quinvo-fbrestart");
  OwnServer s;
  s.state = (folder.Path() / "server").string();
  struct StopAtEnd {
    const OwnServer& s;
    ~StopAtEnd() { s.Run("stop"); }
  } stop_at_end{s};
  std::string out;
  ASSERT_TRUE(s.Run("start", &out)) << out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, std::regex("QUINVO_TEST_FB_PORT=(\\d+)"))) << out;
  s.port = m[1];
  ASSERT_TRUE(std::regex_search(out, m, std::regex("QUINVO_TEST_FB_PASSWORD=(\\S+)"))) << out;
  s.password = m[1];

  FbConnection c(nullptr, "ZConnection1");
  c.HostName = "127.0.0.1";
  c.Port = std::atoi(s.port.c_str());
  c.Password = s.password;
  c.Database = s.state + "/data/restart.fdb";
  c.Properties.SetValue("isc_dpb_connect_timeout", "10");
  {
    c.CreateDatabase();
    Query q(nullptr, "q");
    q.SetConnection(&c);
    q.SQL.SetText("select 1 from rdb$database");
    q.Open();

    ASSERT_TRUE(s.Run("kill", &out)) << out;
    EXPECT_FALSE(c.Ping());
    DbError e = ErrorOf(q);
    EXPECT_TRUE(e.isConnectionLost()) << e.what();
    // while the server is down a connect fails, also as lost
    c.Disconnect();
    try {
      c.Connect();
      ADD_FAILURE() << "connected to a stopped server";
    } catch (const DbError& down) {
      EXPECT_TRUE(down.isConnectionLost()) << down.what();
    }

    ASSERT_TRUE(s.Run("resume", &out)) << out;
    c.Connect();
    EXPECT_TRUE(c.Ping());
    q.Open();
    EXPECT_EQ(q.Fields(0)->AsInteger(), 1);
    q.Close();
    c.DropDatabase();
  }
}

}  // namespace
}  // namespace quinvo::db

namespace quinvo::db {
namespace {
TEST(FbTemplateTest, CopiesStartFromTheTemplateAndStayApart) {
  testing::TempFolder keep("quinvo-template");
  std::filesystem::path file = keep.Path() / "template.fdb";
  {
    testing::FbTestDatabase t;
    t.Connection().ExecuteDirect("create table Modelo (ID integer)");
    t.Connection().ExecuteDirect("insert into Modelo values (1)");
    t.CopyTo(file);
    EXPECT_TRUE(t.Connection().Connected());
  }
  auto a = testing::FbTestDatabase::CopyOf(file);
  auto b = testing::FbTestDatabase::CopyOf(file);
  a->Connection().ExecuteDirect("insert into Modelo values (2)");
  for (auto* db : {a.get(), b.get()}) {
    auto st = db->Connection().Prepare("select count(*) from Modelo");
    st->Execute();
    std::vector<Value> row;
    st->Fetch(row);
    EXPECT_EQ(row[0].ToInt64(), db == a.get() ? 2 : 1);
  }
}
// The client library's first connection in a process takes SIGINT and
// SIGTERM to shut its engine down, and the process would keep running
// without it; the process's own handling and the default stay instead.
void Marked(int) {}

TEST(FbSignals, TheFirstConnectionLeavesTheProcessSignalsAsTheyWere) {
  struct sigaction mine {};
  mine.sa_handler = Marked;
  sigemptyset(&mine.sa_mask);
  struct sigaction before {}, term {};
  ::sigaction(SIGINT, &mine, &before);
  ::sigaction(SIGTERM, nullptr, &term);
  {
    // This process's first connection (each test runs in a process of its own).
    testing::FbTestDatabase t;
    auto second = t.Attach();
    EXPECT_TRUE(second->Connected());
  }
  struct sigaction now {};
  ::sigaction(SIGINT, &before, &now);
  EXPECT_EQ(now.sa_handler, &Marked);
  ::sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, term.sa_handler);
}
}  // namespace
}  // namespace quinvo::db
