/*
 * Turns long inactivity, a wake from sleep or a lost database connection into recovery work,
 * driven by four timers on one shared instance. IdleTick and ResumeTick lead to DoReset, which
 * closes windows and datasets and leaves the rest to ReinitTick; that one reconnects, runs the
 * stored procedures and ends the reset. WatchTick runs beside them, pinging, reconnecting and
 * guarding datasets that have appeared since its last scan. FResetInProgress holds back IdleTick
 * and WatchTick; while it or FDBRecovering is set, guarded writes may have to wait and
 * connectivity warnings are to be muted.
 */
#include "core/session/idle_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <chrono>
#include <thread>

#include "platform/db/datamodule.h"
#include "platform/db/error.h"

namespace quinvo::core {

using namespace quinvo::ui;

namespace {

// Null until the first Init. The static queries that need the instance answer false until then and
// do not create it.
TAppIdleResetManager* g_idle = nullptr;

// Counts from its own first call, so the first value is about 0. The 32-bit result wraps after
// some 49.7 days; the unsigned differences used throughout stay right across one wrap.
uint32_t TickReal() {
  static QElapsedTimer t = [] {
    QElapsedTimer e;
    e.start();
    return e;
  }();
  return static_cast<uint32_t>(t.elapsed());
}

// SetKey counts as pending too, so a search key being typed is protected like an unsaved row.
bool Pendente(const db::Dataset* ds) {
  const db::DataSetState s = ds->State();
  return s == db::DataSetState::Edit || s == db::DataSetState::Insert || s == db::DataSetState::SetKey;
}

// Swallows everything, so that one failing form or dataset does not stop the loop that is handling
// the others.
void Silencioso(const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
  }
}

// The name between "named " and " already" of a component error.
std::string NomeDoComponente(const std::string& msg) {
  size_t a = msg.find("named ");
  size_t b = msg.find(" already");
  // For "A component named Form1 already exists", a is 12 and b is 23, so 5 characters from 18 are
  // taken: "Form1". A missing marker or nothing between them gives an empty name.
  if (a == std::string::npos || b == std::string::npos || b <= a + 6) return {};
  return msg.substr(a + 6, b - a - 6);
}

}  // namespace

TAppIdleResetManager::TAppIdleResetManager() {
  // Must be set before the first Now(), which calls it.
  Clock = TickReal;
  SystemIdleMS = [] { return 0u; };
  Sleep = [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  FStartTick = Now();
  FLastAppInputTick = FStartTick;
  auto timer = [](int ms, std::function<void()> fn) {
    auto t = std::make_unique<TTimer>(nullptr);
    // Timers are created switched off; Start, a setter or a reset turns them on later.
    t->SetEnabled(false);
    t->SetInterval(ms);
    t->OnTimer = [fn](TObject*) { fn(); };
    return t;
  };
  FTimer = timer(2000, [this] { IdleTick(); });
  FResumeTimer = timer(3000, [this] { ResumeTick(); });
  FReinitTimer = timer(1500, [this] { ReinitTick(); });
  FDBWatchTimer = timer(10000, [this] { WatchTick(); });
  // Called from the base destructor: the dataset is matched by address.
  free_notice_ = TComponent::AddFreeNotification([this](TComponent* c) {
    for (auto it = FGuardMap.begin(); it != FGuardMap.end(); ++it)
      if (static_cast<TComponent*>(it->first) == c) {
        FGuardMap.erase(it);
        break;
      }
  });
}

TAppIdleResetManager::~TAppIdleResetManager() {
  // Guards are taken off while the free notification is still registered, so the map holds no dead
  // dataset at that point.
  DoStop();
  TComponent::RemoveFreeNotification(free_notice_);
}

TAppIdleResetManager* TAppIdleResetManager::Init() {
  if (!g_idle) g_idle = new TAppIdleResetManager();
  return g_idle;
}

TAppIdleResetManager* TAppIdleResetManager::Instance() { return g_idle; }

// The destructor runs DoStop, which gives Application its earlier handlers back.
void TAppIdleResetManager::ResetForTests() {
  delete g_idle;
  g_idle = nullptr;
}

TAppIdleResetManager* TAppIdleResetManager::Start() {
  return Com([](TAppIdleResetManager& m) { m.DoStart(); });
}

void TAppIdleResetManager::DoStart() {
  // Hooking twice would save this manager's own handler as the previous one, and it would then
  // call itself without end.
  if (!FHooked) {
    FPrevOnMessage = Application->OnMessage;
    Application->OnMessage = [this] {
      NoteAppInput();
      if (FPrevOnMessage) FPrevOnMessage();
    };
    FHooked = true;
  }
  FTimer->SetEnabled(true);
  if (FDBWatchEnabled && FConn) {
    FDBWatchTimer->SetInterval(static_cast<int>(std::max<uint32_t>(FDBPingMS, 500)));
    FDBWatchTimer->SetEnabled(true);
  }
  if (FGuardsEnabled) WireGuards();
}

TAppIdleResetManager* TAppIdleResetManager::Stop() {
  return Com([](TAppIdleResetManager& m) { m.DoStop(); });
}

// Also drops the logout and start-up procedures, so they must be set again before another Start if
// they are wanted.
void TAppIdleResetManager::DoStop() {
  for (TTimer* t : {FTimer.get(), FResumeTimer.get(), FReinitTimer.get(), FDBWatchTimer.get()}) t->SetEnabled(false);
  UnwireGuards();
  // The events hold plain pointers into the thunks, so they are cleared before the thunks are
  // freed.
  FLogoutEvt = nullptr;
  FReinitEvt = nullptr;
  FLogoutThunk.reset();
  FReinitThunk.reset();
  while (FExceptionMuteDepth > 0) UnmuteErrors();
  if (FHooked) {
    // Puts back the handler saved at Start, replacing whatever has been assigned since.
    Application->OnMessage = FPrevOnMessage;
    FHooked = false;
  }
}

TAppIdleResetManager* TAppIdleResetManager::SetIdleAppMS(uint32_t ms) {
  return Com([ms](TAppIdleResetManager& m) { m.FIdleAppMS = ms; });
}
TAppIdleResetManager* TAppIdleResetManager::SetIdleSystemMS(uint32_t ms) {
  return Com([ms](TAppIdleResetManager& m) { m.FIdleSystemMS = ms; });
}
TAppIdleResetManager* TAppIdleResetManager::SetBehavior(TAppResetBehavior b) {
  return Com([b](TAppIdleResetManager& m) { m.FBehavior = b; });
}
// Stored only: no behaviour depends on it.
TAppIdleResetManager* TAppIdleResetManager::SetSilent(bool on) {
  return Com([on](TAppIdleResetManager& m) { m.FSilent = on; });
}
TAppIdleResetManager* TAppIdleResetManager::SetStartupGraceMS(uint32_t ms) {
  return Com([ms](TAppIdleResetManager& m) { m.FStartupGraceMS = ms; });
}
TAppIdleResetManager* TAppIdleResetManager::SetRecoveryMuteWindowMS(uint32_t ms) {
  return Com([ms](TAppIdleResetManager& m) { m.FRecoveryMuteWindowMS = ms; });
}
TAppIdleResetManager* TAppIdleResetManager::SetResumeDelayMS(uint32_t ms) {
  return Com([ms](TAppIdleResetManager& m) {
    m.FResumeDelayMS = ms;
    m.FResumeTimer->SetInterval(static_cast<int>(ms));
  });
}
// At least one attempt is kept: 0 or a negative count becomes 1.
TAppIdleResetManager* TAppIdleResetManager::SetReinitRetry(int MaxAttempts, uint32_t DelayMS) {
  return Com([=](TAppIdleResetManager& m) {
    m.FReinitMaxAttempts = MaxAttempts < 1 ? 1 : MaxAttempts;
    m.FReinitDelayMS = DelayMS;
    m.FReinitTimer->SetInterval(static_cast<int>(DelayMS));
  });
}
TAppIdleResetManager* TAppIdleResetManager::AttachPrimaryConnection(db::Connection* conn) {
  return Com([conn](TAppIdleResetManager& m) { m.FConn = conn; });
}

TAppIdleResetManager* TAppIdleResetManager::SetDBWatchdog(bool Enabled, uint32_t PingMS, int MaxRetries,
                                                          uint32_t RetryDelayMS) {
  return Com([=](TAppIdleResetManager& m) {
    m.FDBWatchEnabled = Enabled;
    m.FDBPingMS = PingMS;
    m.FDBMaxRetries = MaxRetries < 1 ? 1 : MaxRetries;
    m.FDBRetryDelayMS = RetryDelayMS < 250 ? 250 : RetryDelayMS;
    m.FDBNextIntervalMS = std::max<uint32_t>(PingMS, 500);
    m.FDBWatchTimer->SetInterval(static_cast<int>(m.FDBNextIntervalMS));
    // Switches the watchdog on at once, but only when a connection is already attached. Attached
    // later, it waits for DoStart to do so.
    m.FDBWatchTimer->SetEnabled(Enabled && m.FConn);
  });
}

// Takes effect at once on the datasets that exist now; later ones are picked up by the scan in
// WatchTick.
TAppIdleResetManager* TAppIdleResetManager::EnableWriteGuards(bool Enabled, uint32_t TimeoutMS, bool GuardOpens) {
  return Com([=](TAppIdleResetManager& m) {
    m.FGuardsEnabled = Enabled;
    m.FGuardTimeoutMS = TimeoutMS < 500 ? 500 : TimeoutMS;
    m.FGuardOpens = GuardOpens;
    if (Enabled) m.WireGuards();
    else m.UnwireGuards();
  });
}

TAppIdleResetManager* TAppIdleResetManager::SetGuardScanIntervalMS(uint32_t ms) {
  return Com([ms](TAppIdleResetManager& m) { m.FWireScanIntervalMS = ms < 1000 ? 1000 : ms; });
}

// Against the field defaults, pings come every 30 s instead of 10 s and a blocked write gives up
// after 3 s instead of 8 s. Opens are left unguarded.
TAppIdleResetManager* TAppIdleResetManager::ConfigureForHighLatency() {
  SetStartupGraceMS(20000);
  EnableWriteGuards(true, 3000, false);
  SetGuardScanIntervalMS(15000);
  return SetDBWatchdog(true, 30000, 2, 3000);
}

void TAppIdleResetManager::Guarda(Proc p, Proc& evento, std::unique_ptr<TProcThunk>& holder) {
  auto novo = std::make_unique<TProcThunk>(std::move(p));
  TProcThunk* h = novo.get();
  // Captures the raw address, which stays valid when the unique_ptr is moved because the thunk
  // itself does not move. The event is redirected before the old holder is freed.
  evento = [h](TObject* Sender) { h->DoIt(Sender); };
  holder = std::move(novo);  // the previous holder is freed
}

TAppIdleResetManager* TAppIdleResetManager::SetLogoutProc(Proc p) {
  // Capturing p by reference is enough: Com runs the body before this function returns.
  return Com([&p](TAppIdleResetManager& m) { Guarda(std::move(p), m.FLogoutEvt, m.FLogoutThunk); });
}

TAppIdleResetManager* TAppIdleResetManager::SetReinitializeProc(Proc p) {
  return Com([&p](TAppIdleResetManager& m) { Guarda(std::move(p), m.FReinitEvt, m.FReinitThunk); });
}

// ------------------------------------------------------------- idle logic

void TAppIdleResetManager::NoteAppInput() { FLastAppInputTick = Now(); }

void TAppIdleResetManager::PowerBroadcast(Power p) {
  if (p == Power::Suspend) {
    FIsResuming = false;
    return;
  }
  // Keeps IdleTick from starting a reset before the resume delay has run out; ResumeTick does it
  // instead.
  FIsResuming = true;
  FResumeTimer->SetEnabled(false);
  FResumeTimer->SetInterval(static_cast<int>(FResumeDelayMS));
  FResumeTimer->SetEnabled(true);
}

void TAppIdleResetManager::IdleTick() {
  // A reset pumps messages, so a tick can arrive in the middle of one.
  if (FResetInProgress) return;
  std::lock_guard<std::recursive_mutex> g(FLock);
  // The tick is itself a message the program's loop took.
  NoteAppInput();
  const uint32_t agora = Now();
  const uint32_t ocioso_app = agora - FLastAppInputTick;
  // Without a source for the system's idle time the value is 0, which reaches no threshold.
  const uint32_t ocioso_sis = SystemIdleMS ? SystemIdleMS() : 0;
  // A threshold of 0 switches its source off. FWasIdle stays set until DoReset clears it.
  if (!FWasIdle && ((FIdleAppMS != 0 && ocioso_app >= FIdleAppMS) ||
                     (FIdleSystemMS != 0 && ocioso_sis >= FIdleSystemMS)))
    FWasIdle = true;
  if (FWasIdle && !FIsResuming && (ocioso_app < 800 || ocioso_sis < 800)) DoReset();
}

void TAppIdleResetManager::ResumeTick() {
  // Makes the timer fire once per resume.
  FResumeTimer->SetEnabled(false);
  if (FWasIdle || FIsResuming) DoReset();
}

// Ends only the first half of a soft reset: FResetInProgress stays true until ReinitTick succeeds
// or gives up, and FTimer stays off as long.
void TAppIdleResetManager::DoReset() {
  if (FResetInProgress) return;
  FWasIdle = false;
  FIsResuming = false;
  FLastResetTick = Now();
  ++resets_;
  FTimer->SetEnabled(false);
  FResumeTimer->SetEnabled(false);
  // Set before windows are closed, because closing them pumps messages and other timers may fire
  // meanwhile.
  FResetInProgress = true;
  if (FBehavior == TAppResetBehavior::arHardRestart) {
    QStringList args = QCoreApplication::arguments();
    // The first argument is the program's own path, which startDetached receives separately.
    if (!args.isEmpty()) args.removeFirst();
    const QString exe = QCoreApplication::applicationFilePath();
    QProcess::startDetached(exe, args, QFileInfo(exe).absolutePath());
    Application->Terminate();
    // The flag is left set, so no second restart can begin while the program is ending.
    return;
  }
  MuteErrors();
  Silencioso([this] { CloseAllWindowsAndDatasets(); });
  UnmuteErrors();
  FReinitAttempts = 0;
  FReinitTimer->SetInterval(static_cast<int>(FReinitDelayMS));
  FReinitTimer->SetEnabled(true);
}

void TAppIdleResetManager::CloseAllWindowsAndDatasets() {
  TForm* main = Application->MainForm();
  // A copy, since closing forms changes the screen's own list. It is walked from the back, and
  // each form is looked up again before use.
  std::vector<TForm*> forms = Screen->FormList();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    TForm* f = *it;
    if (f == main) continue;
    const auto& lista = Screen->FormList();
    if (std::find(lista.begin(), lista.end(), f) == lista.end()) continue;  // gone meanwhile
    Silencioso([&] {
      // A modal form is not closed directly: its result is set to cancel so that its modal loop
      // can end by itself.
      if (f->Modal()) {
        f->SetModalResult(mrCancel);
        f->Hide();
        return;
      }
      auto antes = f->OnCloseQuery;
      TCloseQueryBypass bypass;
      // The form's own question, such as one about unsaved changes, would otherwise wait for a
      // user who may be away.
      f->OnCloseQuery = [&bypass](TObject* s, bool& pode) { bypass.AlwaysTrue(s, pode); };
      try {
        f->Close();
      } catch (...) {
        f->Hide();
      }
      f->OnCloseQuery = antes;
    });
  }
  // Lets work queued by the closes run before the datasets are taken away.
  for (int i = 0; i < 2; ++i) Application->ProcessMessages();
  for (db::TDataModule* dm : db::TDataModule::All())
    for (TComponent* c : dm->ComponentList())
      if (auto* ds = dynamic_cast<db::Dataset*>(c))
        Silencioso([ds] {
          if (ds->Active()) ds->Close();
        });
  for (int i = 0; i < 2; ++i) Application->ProcessMessages();
  // Catches forms that survived the first pass or appeared during the message pumping.
  for (TForm* f : Screen->FormList())
    if (f != main && f->Visible()) Silencioso([f] { f->Hide(); });
  if (main) {
    main->SetWindowState(wsNormal);
    main->BringToFront();
  }
}

// One attempt at the second half of a reset. Success ends the reset; failure schedules another
// attempt until the limit is reached, after which the idle timer is simply started again.
void TAppIdleResetManager::ReinitTick() {
  FReinitTimer->SetEnabled(false);
  int limite = FReinitMaxAttempts;
  try {
    Reconnect();
    MuteErrors();
    // Releases the mute level on every exit, including a throw from the logout or start-up
    // procedure.
    struct Desmuta {
      TAppIdleResetManager* m;
      ~Desmuta() { m->UnmuteErrors(); }
    } desmuta{this};
    TForm* main = Application->MainForm();
    if (FLogoutEvt) FLogoutEvt(main);
    if (FReinitEvt) FReinitEvt(main);
    FResetInProgress = false;
    FTimer->SetEnabled(true);
    return;
  } catch (const EComponentError& e) {
    const std::string msg = e.what();
    // The start-up routine tried to create a form that is still there. Showing that one counts as
    // success, so no retry follows.
    if (msg.find("already exists") != std::string::npos) {
      ShowExistingFormByName(NomeDoComponente(msg), true);
      FResetInProgress = false;
      FTimer->SetEnabled(true);
      return;
    }
  } catch (const db::DbError&) {
  } catch (const std::exception&) {
    // Database errors get the full number of attempts, other failures at most two. With a maximum
    // of 5, a DbError allows five runs in total and another exception two.
    limite = std::min(FReinitMaxAttempts, 2);
  } catch (...) {
    limite = std::min(FReinitMaxAttempts, 2);
  }
  ++FReinitAttempts;
  if (FReinitAttempts < limite) {
    FReinitTimer->SetInterval(static_cast<int>(FReinitDelayMS));
    FReinitTimer->SetEnabled(true);
  } else {
    FResetInProgress = false;
    FTimer->SetEnabled(true);
  }
}

// --------------------------------------------------------------- database

bool TAppIdleResetManager::Ping() const {
  if (!FConn) return false;
  try {
    return FConn->Connected() && FConn->Ping();
  } catch (...) {
    return false;
  }
}

// Goes from cheap to costly: a ping, then a plain connect if the link is down, then a full
// disconnect and connect. A link that claims to be connected but doesn't answer goes straight to
// the last. The final ping decides the result.
bool TAppIdleResetManager::Reconnect() {
  if (Ping()) return true;
  if (FConn && !FConn->Connected()) {
    Silencioso([this] { FConn->Connect(); });
    if (Ping()) return true;
  }
  if (!FConn) return false;
  Silencioso([this] { FConn->Disconnect(); });
  Silencioso([this] { FConn->Connect(); });
  return Ping();
}

void TAppIdleResetManager::ReopenDatasets() {
  for (db::TDataModule* dm : db::TDataModule::All())
    for (TComponent* c : dm->ComponentList()) {
      auto* ds = dynamic_cast<db::Dataset*>(c);
      // Closing a dataset with a pending edit would discard the user's input, so it is left alone.
      if (!ds || !ds->Active() || Pendente(ds)) continue;
      Silencioso([ds] {
        // An empty dataset has no row to return to, so no bookmark is taken.
        if (ds->IsEmpty()) {
          ds->Close();
          ds->Open();
          return;
        }
        db::Bookmark b = ds->GetBookmark();
        ds->DisableControls();
        try {
          ds->Close();
          ds->Open();
          // The row may have been deleted by the time the dataset is open again.
          if (ds->BookmarkValid(b)) ds->GotoBookmark(b);
        } catch (...) {
        }
        // Reached after a failed reopen too, because the catch above swallows the error; otherwise
        // the controls would stay disabled.
        ds->EnableControls();
        ds->FreeBookmark(b);
      });
    }
}

// Enters recovery on the first failed ping and leaves it on the first good one. With 2 retries, a
// 2500 ms delay and 20000 ms pings, a dead server gets reconnect attempts on two ticks 2.5 s
// apart; from the third tick on it is only pinged, every 20 s.
void TAppIdleResetManager::WatchTick() {
  if (!FConn || FResetInProgress) return;
  // Off during the tick, since reconnecting and reopening may take longer than the interval. It is
  // switched on again at the end with the next interval.
  FDBWatchTimer->SetEnabled(false);
  uint32_t proximo = std::max<uint32_t>(FDBPingMS, 500);
  const bool ok = Ping();
  // Scans happen only on watchdog ticks, so the real spacing is never shorter than the ping
  // interval in quiet operation: a 12 s scan setting with 20 s pings scans every 20 s.
  if (FGuardsEnabled && Now() - FLastWireScanTick >= FWireScanIntervalMS) {
    WireGuards();
    FLastWireScanTick = Now();
  }
  if (ok) {
    if (FDBRecovering) {
      FDBRecovering = false;
      FDBRetryCount = 0;
      // Done before unmuting, so errors while reopening stay silent.
      ReopenDatasets();
      UnmuteErrors();
    }
  } else {
    if (!FDBRecovering) {
      FDBRecovering = true;
      FDBRetryCount = 0;
      // Taken once per recovery, matching the single release when the ping succeeds again.
      MuteErrors();
    }
    if (FDBRetryCount < FDBMaxRetries) {
      ++FDBRetryCount;
      // After a successful reconnect the next tick comes in 50 ms and closes the recovery through
      // the branch above.
      proximo = Reconnect() ? 50 : std::max<uint32_t>(FDBRetryDelayMS, 250);
    }
  }
  FDBNextIntervalMS = proximo;
  FDBWatchTimer->SetInterval(static_cast<int>(proximo));
  FDBWatchTimer->SetEnabled(true);
}

// ----------------------------------------------------------------- guards

bool TAppIdleResetManager::WaitForDB() {
  // During the grace period writes pass without a ping, even if the database is down.
  if (Now() - FStartTick < FStartupGraceMS) return true;
  if (!FResetInProgress && !FDBRecovering && Ping()) return true;
  const uint32_t inicio = Now();
  while (Now() - inicio < FGuardTimeoutMS) {
    // Keeps the timers running while the write waits, which lets WatchTick finish a recovery. With
    // a 6000 ms timeout this makes about 30 rounds of 200 ms at most.
    Application->ProcessMessages();
    Sleep(200);
    if (Ping() && !FDBRecovering) return true;
  }
  return false;
}

// Can be called repeatedly: a dataset already in the map is skipped, so a guard never wraps
// another guard.
void TAppIdleResetManager::WireGuards() {
  for (db::TDataModule* dm : db::TDataModule::All())
    for (TComponent* c : dm->ComponentList()) {
      auto* ds = dynamic_cast<db::Dataset*>(c);
      if (!ds || FGuardMap.count(ds)) continue;
      TDSHandlers h{ds->BeforeOpen, ds->BeforeEdit, ds->BeforeInsert, ds->BeforeDelete, ds->BeforePost};
      FGuardMap[ds] = h;
      auto guarda = [this](db::Dataset::Event anterior) {
        // The earlier handler is captured by value and runs only once the database has answered.
        return [this, anterior](db::Dataset* d) {
          // Cancelled silently: the operation simply does not happen.
          if (!WaitForDB()) Abort();
          if (anterior) anterior(d);
        };
      };
      if (FGuardOpens) ds->BeforeOpen = guarda(h.BO);
      ds->BeforeEdit = guarda(h.BE);
      ds->BeforeInsert = guarda(h.BI);
      ds->BeforeDelete = guarda(h.BD);
      ds->BeforePost = guarda(h.BP);
    }
}

// Writes back the handlers saved at wiring time, so one assigned to a guarded dataset afterwards
// is replaced.
void TAppIdleResetManager::UnwireGuards() {
  for (auto& [ds, h] : FGuardMap) {
    ds->BeforeOpen = h.BO;
    ds->BeforeEdit = h.BE;
    ds->BeforeInsert = h.BI;
    ds->BeforeDelete = h.BD;
    ds->BeforePost = h.BP;
  }
  FGuardMap.clear();
}

// ----------------------------------------------------------------- muting

void TAppIdleResetManager::MuteErrors() {
  // Levels nest. If a reset starts during a database recovery, the depth goes 1, 2, 1 and the real
  // handler returns only at 0. Saving it at any level but the first would store the silent one.
  if (FExceptionMuteDepth++ == 0) {
    FPrevOnException = Application->OnException;
    Application->OnException = [](TObject*, const std::exception&) {};
  }
}

void TAppIdleResetManager::UnmuteErrors() {
  // DoStop may already have released a level that a recovery would release later; the extra call
  // then does nothing.
  if (FExceptionMuteDepth == 0) return;
  if (--FExceptionMuteDepth == 0) Application->OnException = FPrevOnException;
}

// ---------------------------------------------------------------- helpers

bool TAppIdleResetManager::ShouldMuteConnectivityWarnings() {
  TAppIdleResetManager* m = g_idle;
  if (!m) return false;
  // A zero FLastResetTick means no reset has happened yet, so the window after a reset does not
  // apply.
  return m->FResetInProgress || m->FDBRecovering ||
         (m->FLastResetTick != 0 && m->Now() - m->FLastResetTick < m->FRecoveryMuteWindowMS);
}

bool TAppIdleResetManager::IsOnlineFast() { return g_idle && g_idle->Ping(); }

// Pings at least once, even with a timeout of 0, and keeps the program responsive between tries.
bool TAppIdleResetManager::AwaitOnline(uint32_t TimeoutMS, uint32_t PollMS) {
  TAppIdleResetManager* m = g_idle;
  if (!m) return false;
  const uint32_t inicio = m->Now();
  for (;;) {
    if (m->Ping()) return true;
    if (m->Now() - inicio >= TimeoutMS) return false;
    Application->ProcessMessages();
    m->Sleep(PollMS);
  }
}

bool TAppIdleResetManager::EnsureOpen(db::Dataset* ds) {
  if (!ds) return false;
  try {
    if (!ds->Active()) ds->Open();
    return ds->Active();
  } catch (...) {
    return false;
  }
}

bool TAppIdleResetManager::EnsureEdit(db::Dataset* ds) {
  if (!EnsureOpen(ds)) return false;
  try {
    // A dataset already in edit, insert or key state is left as it is.
    if (!Pendente(ds)) ds->Edit();
    return Pendente(ds);
  } catch (...) {
    return false;
  }
}

// Retries counts the extra tries: 2 means up to three posts with 150 ms between them, and a
// negative value tries nothing. Only database errors are repeated; any other exception returns
// false at once.
bool TAppIdleResetManager::SafePost(db::Dataset* ds, int Retries) {
  if (!ds) return false;
  for (int i = 0; i <= Retries; ++i) {
    try {
      if (!Pendente(ds)) ds->Edit();
      ds->Post();
      return true;
    } catch (const db::DbError&) {
      if (i < Retries) {
        if (g_idle) g_idle->Sleep(150);
        else std::this_thread::sleep_for(std::chrono::milliseconds(150));
      }
    } catch (...) {
      return false;
    }
  }
  return false;
}

bool TAppIdleResetManager::IsDBRecovering() { return g_idle && g_idle->FDBRecovering; }

// The first form whose name matches, ignoring case, is restored if minimised and shown. A failure
// on the way is reported as false.
bool TAppIdleResetManager::ShowExistingFormByName(const std::string& AName, bool BringToFront) {
  try {
    for (TForm* f : Screen->FormList())
      if (SameText(f->Name(), AName)) {
        if (f->WindowState() == wsMinimized) f->SetWindowState(wsNormal);
        f->Show();
        if (BringToFront) f->BringToFront();
        return true;
      }
  } catch (...) {
  }
  return false;
}

// Attaching the connection comes before SetDBWatchdog, which turns its timer on only when a
// connection is known. The idle limits are 10 minutes for the program and 20 for the system, and
// the idle timer itself still needs Start.
TAppIdleResetManager* ConfiguraGerenciadorInatividade(db::Connection* conn, TAppIdleResetManager::Proc logout,
                                                      TAppIdleResetManager::Proc reinicializa) {
  return TAppIdleResetManager::Init()
      ->SetRecoveryMuteWindowMS(20000)
      ->SetIdleAppMS(600000)
      ->SetIdleSystemMS(1200000)
      ->SetBehavior(TAppResetBehavior::arSoftReset)
      ->SetSilent(true)
      ->SetResumeDelayMS(5000)
      ->SetReinitRetry(5, 2000)
      ->SetStartupGraceMS(20000)
      ->EnableWriteGuards(true, 6000, false)
      ->SetGuardScanIntervalMS(12000)
      ->AttachPrimaryConnection(conn)
      ->SetDBWatchdog(true, 20000, 2, 2500)
      ->SetLogoutProc(std::move(logout))
      ->SetReinitializeProc(std::move(reinicializa));
}

}  // namespace quinvo::core
