// The idle and resume manager with an injected clock and idle source, the
// timers ticked by hand, on an embedded database.
#include "core/session/idle_manager.h"

#include <gtest/gtest.h>

#include "platform/db/datamodule.h"
#include "platform/db/error.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::core {
namespace {

using namespace quinvo::ui;
using ui::testing::Fire;

constexpr uint32_t kMin = 60000;

// Time in these tests moves by hand: Clock and SystemIdleMS read agora_ and ultima_entrada_, and
// Sleep adds to agora_ instead of blocking, so a wait inside the manager costs no real time yet
// can be measured. Firing a timer does not itself pass its interval; a test that depends on
// elapsed time calls Passa first.
class Idle : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = std::make_unique<db::testing::FbTestDatabase>();
    db_->Connection().ExecuteDirect("create table T (ID integer)");
    db_->Connection().ExecuteDirect("insert into T values (1)");
    dm_ = std::make_unique<db::TDataModule>(nullptr, "MD_Tb");
    q_ = new db::Query(dm_.get(), "ZQyT");
    q_->SetConnection(&db_->Connection());
    q_->SQL.SetText("select * from T");
    m_ = TAppIdleResetManager::Init();
    // The hooks are replaced before Start(), so that times taken from the start on come from the
    // fake clock and not from the machine's.
    m_->Clock = [this] { return agora_; };
    // Unsigned subtraction: an ultima_entrada_ later than agora_ would wrap to a huge idle time.
    m_->SystemIdleMS = [this] { return agora_ - ultima_entrada_; };
    m_->Sleep = [this](uint32_t ms) { agora_ += ms; };
    // The program's configuration.
    ConfiguraGerenciadorInatividade(
        &db_->Connection(), [this](TObject*) { eventos_.push_back("logout"); },
        [this](TObject*) { eventos_.push_back("reinit"); })
        ->Start();
  }
  void TearDown() override {
    // The manager goes first, because its hooks capture this fixture and it works on the datasets
    // of dm_ and the connection of db_; dm_ goes before db_, because q_ uses that connection.
    TAppIdleResetManager::ResetForTests();
    dm_.reset();
    db_.reset();
  }
  void Passa(uint32_t ms) { agora_ += ms; }
  // The idle timer's ticks until `ate`, 2 s apart.
  void TicaAte(uint32_t ate) {
    // The clock stops at or before `ate` and does not overshoot it; a remainder under 2 s is left
    // unspent.
    while (agora_ + 2000 <= ate) {
      Passa(2000);
      Fire(m_->IdleTimer());
    }
  }

  uint32_t agora_ = 1000, ultima_entrada_ = 1000;
  std::vector<std::string> eventos_;
  std::unique_ptr<db::testing::FbTestDatabase> db_;
  std::unique_ptr<db::TDataModule> dm_;
  db::Query* q_ = nullptr;
  TAppIdleResetManager* m_ = nullptr;
};

TEST_F(Idle, ResetsAtTheFirstTickAfterTwentyMinutesWithoutInput) {
  EXPECT_FALSE(TAppIdleResetManager::ShouldMuteConnectivityWarnings()) << "no reset yet";
  q_->Open();
  // From 1000 the ticks stop at 1199000, as one more would pass 1200999; the idle time is then
  // 1198000 ms. The 2000 ms added below make it exactly 1200000, so the limit itself already
  // resets.
  TicaAte(1000 + 20 * kMin - 1);
  EXPECT_EQ(m_->Resets(), 0) << "still under 20 minutes";
  Passa(2000);
  Fire(m_->IdleTimer());
  EXPECT_EQ(m_->Resets(), 1);
  EXPECT_TRUE(m_->ResetInProgress());
  EXPECT_FALSE(q_->Active()) << "the datasets are closed";
  EXPECT_FALSE(m_->IdleTimer()->Enabled());
  // The reset is in two halves: this tick closes the datasets and stops the idle timer, and the
  // start-up procedure waits for the reinit timer, which also turns idle watching on again.
  EXPECT_EQ(m_->ReinitTimer()->Interval(), 2000);
  EXPECT_TRUE(TAppIdleResetManager::ShouldMuteConnectivityWarnings());
  Fire(m_->ReinitTimer());
  EXPECT_EQ(eventos_, (std::vector<std::string>{"logout", "reinit"}));
  EXPECT_FALSE(m_->ResetInProgress());
  EXPECT_TRUE(m_->IdleTimer()->Enabled());
  Passa(19999);
  EXPECT_TRUE(TAppIdleResetManager::ShouldMuteConnectivityWarnings()) << "muted 20000 ms after a reset";
  Passa(1);
  EXPECT_FALSE(TAppIdleResetManager::ShouldMuteConnectivityWarnings());
}

TEST_F(Idle, InputKeepsTheSessionAndResumeResetsAfterItsDelay) {
  // Thirty minutes go by in all, but the idle time falls back to 0 after each minute and so stays
  // at 60000 ms or less.
  for (int i = 0; i < 30; ++i) {
    TicaAte(agora_ + kMin);
    ultima_entrada_ = agora_;  // someone types each minute
  }
  EXPECT_EQ(m_->Resets(), 0);

  // A resume: the reset 5000 ms later, even with the user not gone.
  m_->PowerBroadcast(TAppIdleResetManager::Power::ResumeSuspend);
  EXPECT_TRUE(m_->ResumeTimer()->Enabled());
  EXPECT_EQ(m_->ResumeTimer()->Interval(), 5000);
  // The last loop pass set the idle time to 0, so this reset can come from the resume alone.
  Fire(m_->ResumeTimer());
  EXPECT_EQ(m_->Resets(), 1);
  // Completes the reset, so that the second half begins with none in progress.
  Fire(m_->ReinitTimer());

  // A suspend between the resume and its timer cancels the pending reset.
  m_->PowerBroadcast(TAppIdleResetManager::Power::ResumeAutomatic);
  m_->PowerBroadcast(TAppIdleResetManager::Power::Suspend);
  Fire(m_->ResumeTimer());
  EXPECT_EQ(m_->Resets(), 1);
}

// The reset has to run while a modal form is up, so the idle tick is fired from the scripted
// callback, inside ShowModal.
TEST_F(Idle, AResetClosesAModalBoxWithCancelAndFormsThatRefuse) {
  ui::testing::ScriptedDialogs s;
  TForm recusa(nullptr, "RecusaForm1");
  bool perguntou = false;
  recusa.OnCloseQuery = [&](TObject*, bool& pode) {
    perguntou = true;
    pode = false;
  };
  recusa.Show();
  TForm modal(nullptr, "ModalForm1");
  TModalResult r = mrNone;
  s.Modal("ModalForm1", [&](TForm& f) {
    // With agora_ at 1000 this wraps below zero, and the subtraction in SystemIdleMS wraps back:
    // after the 2000 ms below, 3000 - (1000 - 1200000) gives 1202000 ms, over the limit.
    ultima_entrada_ = agora_ - 20 * kMin;
    Passa(2000);
    Fire(m_->IdleTimer());
    r = f.ModalResult();
  });
  modal.ShowModal();
  EXPECT_EQ(r, mrCancel);
  EXPECT_FALSE(recusa.Visible()) << "closed anyway";
  EXPECT_FALSE(perguntou) << "the reset does not ask it";
  // Asserted because the handler is called next. The reset closes the form without consulting it,
  // yet must leave it in place for later closes by the user.
  ASSERT_TRUE(recusa.OnCloseQuery);
  bool pode = true;
  recusa.OnCloseQuery(&recusa, pode);
  EXPECT_FALSE(pode) << "its own close query is back";
}

TEST_F(Idle, GuardsWaitOnlyAfterTheGraceTimeAndCancelWritesSilently) {
  ui::testing::ScriptedDialogs s;
  auto* mem = new db::MemTable(dm_.get(), "Mem");
  mem->AddFieldDef("N", db::FieldType::Integer);
  mem->CreateDataSet();
  // Datasets made after the start are wired by the watchdog's scan.
  Passa(12000);
  // Only 12000 ms since the start, so this scan wires the datasets while the grace time still
  // runs.
  Fire(m_->WatchTimer());
  ASSERT_TRUE(m_->Guarded(mem));
  EXPECT_TRUE(m_->Guarded(q_));
  // In the first 20000 ms nothing waits, not even without a database.
  db_->Connection().Disconnect();
  uint32_t antes = agora_;
  mem->Append();
  mem->Post();
  EXPECT_EQ(agora_, antes) << "no wait in the grace time";

  // Now 32000 ms since the start, beyond the 20000 ms of grace.
  Passa(20000);
  antes = agora_;
  // The guard waits through Sleep, which advances agora_, so the difference measured below is the
  // time it waited. EAbort then stops the edit without a message box.
  EXPECT_THROW(mem->Edit(), EAbort);
  EXPECT_GE(agora_ - antes, 6000u);
  EXPECT_LE(agora_ - antes, 6200u);
  EXPECT_EQ(mem->State(), db::DataSetState::Browse) << "the edit did not happen";
  EXPECT_TRUE(s.Log().empty()) << "cancelled without a message: " << s.LastText();

  // Back: the guard passes at once.
  db_->Connection().Connect();
  antes = agora_;
  mem->Edit();
  EXPECT_EQ(agora_, antes);
  mem->Cancel();
}

// Recovery takes two ticks: the first finds the outage and reconnects but stays in recovery, with
// the interval cut to 50 ms; the second confirms the link, ends the recovery and restores 20000
// ms.
TEST_F(Idle, WatchdogReconnectsAndReopensAfterAnOutage) {
  q_->Open();
  db_->Connection().Disconnect();
  Fire(m_->WatchTimer());  // ping fails: outage, reconnect succeeds
  EXPECT_TRUE(TAppIdleResetManager::IsDBRecovering());
  EXPECT_EQ(m_->WatchTimer()->Interval(), 50);
  q_->Open();
  Fire(m_->WatchTimer());  // confirmed: reopened
  EXPECT_FALSE(TAppIdleResetManager::IsDBRecovering());
  EXPECT_EQ(m_->WatchTimer()->Interval(), 20000);
  EXPECT_TRUE(q_->Active());
  EXPECT_EQ(q_->FieldByName("ID")->AsInteger(), 1);
}

TEST_F(Idle, ReinitialiseRetriesAndAFormThatAlreadyExistsEndsTheReset) {
  // A start-up that fails with a database error is tried up to 5 times.
  int chamadas = 0;
  m_->SetReinitializeProc([&](TObject*) {
    ++chamadas;
    throw db::DbError("lock conflict");
  });
  m_->PowerBroadcast(TAppIdleResetManager::Power::ResumeSuspend);
  Fire(m_->ResumeTimer());
  // Bounded at 10, twice the expected tries, so a manager that did not give up would show a wrong
  // count instead of hanging the test.
  for (int i = 0; i < 10 && m_->ReinitTimer()->Enabled(); ++i) Fire(m_->ReinitTimer());
  EXPECT_EQ(chamadas, 5);
  EXPECT_FALSE(m_->ResetInProgress()) << "given up: idle watching resumes";
  EXPECT_TRUE(m_->IdleTimer()->Enabled());

  // "A component named X already exists": X is brought back, no retry.
  TForm aberto(nullptr, "CadClientesForm1");
  chamadas = 0;
  m_->SetReinitializeProc([&](TObject*) {
    ++chamadas;
    // The form is found through the name inside this message, so its wording matters to the test.
    throw EComponentError("A component named CadClientesForm1 already exists.");
  });
  m_->PowerBroadcast(TAppIdleResetManager::Power::ResumeSuspend);
  Fire(m_->ResumeTimer());
  EXPECT_FALSE(aberto.Visible()) << "the reset hid it";
  Fire(m_->ReinitTimer());
  EXPECT_EQ(chamadas, 1);
  EXPECT_FALSE(m_->ReinitTimer()->Enabled());
  EXPECT_FALSE(m_->ResetInProgress());
  EXPECT_TRUE(aberto.Visible());
}

TEST_F(Idle, SafePostRetriesDatabaseErrorsOnly) {
  auto* mem = new db::MemTable(dm_.get(), "Mem");
  mem->AddFieldDef("N", db::FieldType::Integer);
  mem->CreateDataSet();
  int tentativas = 0, pausas = 0;
  // Replaces the fixture's Sleep: the clock stands still here, and the pauses are counted and
  // checked for length.
  m_->Sleep = [&](uint32_t ms) {
    EXPECT_EQ(ms, 150u);
    ++pausas;
  };
  mem->BeforePost = [&](db::Dataset*) {
    ++tentativas;
    throw db::DbError("deadlock");
  };
  mem->Append();
  // The argument counts retries after the first attempt: 2 gives 3 attempts with 2 pauses between
  // them, and none after the last failure.
  EXPECT_FALSE(TAppIdleResetManager::SafePost(mem, 2));
  EXPECT_EQ(tentativas, 3);
  EXPECT_EQ(pausas, 2);
  tentativas = 0;
  // Throws on the first call only. The failed posts leave the record pending, so the last SafePost
  // can write it without a new Append.
  mem->BeforePost = [&](db::Dataset*) {
    if (++tentativas == 1) throw std::runtime_error("other");
  };
  EXPECT_FALSE(TAppIdleResetManager::SafePost(mem, 2)) << "any other error ends at once";
  EXPECT_EQ(tentativas, 1);
  EXPECT_TRUE(TAppIdleResetManager::SafePost(mem, 2));
  mem->Cancel();
}

// Runs without the fixture and clears the instance first, since a static setter must create it
// when there is none.
TEST(IdleSetters, ASetterCalledBeforeInitMakesTheInstance) {
  TAppIdleResetManager::ResetForTests();
  ASSERT_EQ(TAppIdleResetManager::Instance(), nullptr);
  TAppIdleResetManager* m = TAppIdleResetManager::SetReinitRetry(0, 700);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(TAppIdleResetManager::Instance(), m);
  EXPECT_EQ(m->ReinitTimer()->Interval(), 700);
  EXPECT_EQ(TAppIdleResetManager::SetResumeDelayMS(4000), m);  // the same instance from then on
  EXPECT_EQ(m->ResumeTimer()->Interval(), 4000);
  TAppIdleResetManager::ResetForTests();
}

TEST(IdleSetters, ClampAndHelpers) {
  TAppIdleResetManager* m = TAppIdleResetManager::Init();
  int n = 0;
  m->Sleep = [&](uint32_t) { ++n; };
  EXPECT_FALSE(TAppIdleResetManager::IsOnlineFast()) << "no connection";
  EXPECT_FALSE(TAppIdleResetManager::EnsureOpen(nullptr));
  EXPECT_FALSE(TAppIdleResetManager::ShowExistingFormByName("Nenhum", true));
  TForm f(nullptr, "ExisteForm1");
  // The name is matched without regard to case, and a form not shown before is made visible.
  EXPECT_TRUE(TAppIdleResetManager::ShowExistingFormByName("existeform1", true));
  EXPECT_TRUE(f.Visible());
  TAppIdleResetManager::ResetForTests();
}

}  // namespace
}  // namespace quinvo::core
