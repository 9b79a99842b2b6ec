// The reconnection manager on a loopback Firebird server of its own, stopped
// and started again by the test.
#include "core/session/resilience_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <thread>

#include <QDir>
#include <QWidget>

#include "core/session/session_tracker.h"
#include "platform/db/datamodule.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::core {
namespace {

using namespace quinvo::ui;

// Records whether the overlay was up when each box was shown.
class Dialogos : public ui::testing::ScriptedDialogs {
 public:
  // The state is recorded before the box is passed on, so entry i of overlay_visivel belongs to
  // the i-th box. With no manager or no overlay form yet, it records false.
  int MessageBox(const std::string& text, const std::string& caption, int flags) override {
    TZeosResilienceManager* m = TZeosResilienceManager::Instance();
    overlay_visivel.push_back(m && m->OverlayForm() && m->OverlayForm()->Visible());
    return ScriptedDialogs::MessageBox(text, caption, flags);
  }
  std::vector<bool> overlay_visivel;
};

// Drives the server script on one state folder; `state` has to be set before the first Run.
struct Servidor {
  std::string state, port, password;
  bool Run(const std::string& cmd, std::string* out = nullptr) const {
    // Standard error is merged into the output, so a failed assertion can print what the script
    // complained about.
    std::string line = "QUINVO_FB_SERVER_STATE='" + state + "' '" QUINVO_SOURCE_DIR "/scripts/firebird-server.sh' " +
                       cmd + " 2>&1";
    FILE* p = ::popen(line.c_str(), "r");
    if (!p) return false;
    char buf[512];
    // The output is read to its end even when the caller does not want it; closing the pipe early
    // could kill the script with SIGPIPE while it still writes.
    std::string text;
    while (std::fgets(buf, sizeof buf, p)) text += buf;
    if (out) *out = text;
    // pclose gives the script's exit status, so any non-zero exit counts as failure.
    return ::pclose(p) == 0;
  }
};

// Each test gets its own server, because it kills and resumes it; a server shared with other tests
// could not be treated so.
class Resiliencia : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server named by the environment only decides whether these tests run; the connection
    // below goes to the one started here.
    if (!db::testing::ServerFromEnv()) {
      if (db::testing::ServerRequired()) FAIL() << "QUINVO_TEST_FB_REQUIRED=1 but no server";
      GTEST_SKIP() << "no Firebird server (QUINVO_TEST_FB_HOST unset)";
    }
    pasta_ = std::make_unique<db::testing::TempFolder>("quinvo-resiliencia");
    srv_.state = (pasta_->Path() / "server").string();
    std::string out;
    ASSERT_TRUE(srv_.Run("start", &out)) << out;
    std::smatch m;
    // Port and password are known only from the output of "start", as NAME=value lines.
    ASSERT_TRUE(std::regex_search(out, m, std::regex("QUINVO_TEST_FB_PORT=(\\d+)"))) << out;
    srv_.port = m[1];
    ASSERT_TRUE(std::regex_search(out, m, std::regex("QUINVO_TEST_FB_PASSWORD=(\\S+)"))) << out;
    srv_.password = m[1];
    dm_ = std::make_unique<db::TDataModule>(nullptr, "MD");
    conn_ = new db::FbConnection(dm_.get(), "ZConnection1");
    conn_->HostName = "127.0.0.1";
    conn_->Port = std::atoi(srv_.port.c_str());
    conn_->Password = srv_.password;
    conn_->Database = srv_.state + "/data/resiliencia.fdb";
    conn_->Properties.SetValue("isc_dpb_connect_timeout", "10");
    conn_->CreateDatabase();
    conn_->ExecuteDirect("create table CadClientes (CODCLIENTE integer not null primary key, NOME varchar(30))");
    // Five rows, so that the rows the tests locate differ from the first one, where a plain
    // reopening would land.
    for (int i = 1; i <= 5; ++i)
      conn_->ExecuteDirect("insert into CadClientes values (" + std::to_string(i) + ", 'C" + std::to_string(i) + "')");
    Application->OnException = nullptr;
    m_ = TZeosResilienceManager::Init(conn_)->SetMaxRetries(5)->SetBackoffMS(1000);
    TDBSessionTracker::Init(conn_);
  }
  void TearDown() override {
    // The manager and the tracker go while conn_ still exists; dm_ then takes conn_ with it, and
    // the server stops last.
    TZeosResilienceManager::ResetForTests();
    TDBSessionTracker::ResetForTests();
    Application->OnException = nullptr;
    dm_.reset();
    // TearDown also runs after a skipped SetUp, where no state folder was set and there is nothing
    // to stop.
    if (!srv_.state.empty()) srv_.Run("stop");
  }
  db::Query* Q(const std::string& nome) {
    auto* q = new db::Query(dm_.get(), nome);
    q->SetConnection(conn_);
    q->SQL.SetText("select * from CadClientes order by CODCLIENTE");
    return q;
  }
  // Lets the GUI thread serve the sequence until it ends (bounded).
  void AguardaFim() {
    auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The sequence advances through messages handled on this thread, so sleeping alone would not
    // let it end. The 60 s limit turns a stuck sequence into a failure.
    while (m_->InRecovery() && std::chrono::steady_clock::now() < fim) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(m_->InRecovery());
  }
  std::unique_ptr<db::testing::TempFolder> pasta_;
  Servidor srv_;
  std::unique_ptr<db::TDataModule> dm_;
  db::FbConnection* conn_ = nullptr;
  TZeosResilienceManager* m_ = nullptr;
};

TEST_F(Resiliencia, LostConnectionReconnectsBehindTheOverlayAndRestoresRows) {
  db::Query* a = Q("ZQyCadClientes");
  db::Query* b = Q("ZQyCadClientes2");
  // The scan comes before the datasets open, so the tracker follows their moves from the first row
  // on.
  TDBSessionTracker::Instance()->Scan();
  a->Open();
  b->Open();
  a->Locate("CODCLIENTE", db::Value(4));
  b->Locate("CODCLIENTE", db::Value(2));
  b->Edit();
  Dialogos s;
  std::string out;
  ASSERT_TRUE(srv_.Run("kill", &out)) << out;
  // The error of a dead link reaches the application's handler.
  db::DbError perdida("Unable to complete network request to host \"127.0.0.1\".");
  // Returns with the recovery still running, which lets the test bring the server back in the
  // middle of it. The connection keeps its port, so "resume" must serve the same one.
  Application->HandleException(perdida);
  EXPECT_TRUE(m_->InRecovery());
  Application->HandleException(db::DbError("ERROR READING DATA FROM THE CONNECTION"));  // dropped meanwhile
  ASSERT_TRUE(srv_.Run("resume", &out)) << out;
  AguardaFim();
  EXPECT_TRUE(s.Log().empty()) << s.LastText();
  ASSERT_NE(m_->OverlayForm(), nullptr);
  EXPECT_FALSE(m_->OverlayForm()->Visible());
  EXPECT_TRUE(m_->OverlayForm()->Handle()->windowFlags().testFlag(Qt::Tool)) << "no task-bar button";
  EXPECT_TRUE(conn_->Ping());
  // Reopening alone would stand on code 1; 4 shows that the tracker put the row back.
  EXPECT_EQ(a->FieldByName("CODCLIENTE")->AsInteger(), 4);
  // The dead link closed every dataset; the one that was in edit is not
  // reopened behind the user's back.
  EXPECT_FALSE(b->Active()) << "a dataset in edit is left alone";
  auto* label = m_->OverlayForm()->Find<TLabel>("Label1");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption(), kTextoOverlayConexao);
  m_->OverlayForm()->Show();
  EXPECT_TRUE(
      ui::testing::Grab(m_->OverlayForm(), (quinvo::test_output::Folder("screens") / "ReconexaoForm1.png").string()));
  m_->OverlayForm()->Hide();

  // Other errors keep their box.
  Application->HandleException(db::DbError("violation of PRIMARY or UNIQUE KEY constraint \"PK\""));
  // An error that is not about the link gets its usual box, the only one of this test.
  EXPECT_EQ(s.Texts("error").size(), 1u);
}

TEST_F(Resiliencia, AFailedSequenceWarnsOnceAfterTheOverlayIsHidden) {
  m_->SetMaxRetries(0)->SetBackoffMS(50);  // one attempt, 100 ms
  EXPECT_EQ(m_->MaxRetries(), 1);
  EXPECT_EQ(m_->BackoffMS(), 100u);
  // Raised from the clamped 1, so that the count below shows two failed attempts ending in a
  // single box.
  m_->SetMaxRetries(2);
  Dialogos s;
  std::string out;
  ASSERT_TRUE(srv_.Run("kill", &out)) << out;
  // Here the sequence starts from the periodic ping, with no exception passed to the application.
  m_->TimerTick();  // the ping fails
  AguardaFim();
  EXPECT_EQ(m_->LastAttempts(), 2);
  EXPECT_EQ(s.Texts(), std::vector<std::string>{kMsgConexaoInstavel});
  // One entry, false: the overlay was already hidden when the warning came up, so it could not
  // cover it.
  EXPECT_EQ(s.overlay_visivel, std::vector<bool>{false});

  // Back again, a connection merely closed by code: the next ping connects it.
  ASSERT_TRUE(srv_.Run("resume", &out)) << out;
  // Closing a link whose server was killed may throw; the test needs only that the connection ends
  // up closed.
  try {
    conn_->Disconnect();
  } catch (...) {
  }
  m_->TimerTick();
  AguardaFim();
  EXPECT_TRUE(conn_->Connected());
  // The server is back, so the first attempt succeeds. The box counted below is still the one of
  // the earlier failure.
  EXPECT_EQ(m_->LastAttempts(), 1);
  EXPECT_EQ(s.Texts().size(), 1u);
}

}  // namespace
}  // namespace quinvo::core
