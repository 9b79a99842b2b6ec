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

TAppIdleResetManager* g_idle = nullptr;

uint32_t TickReal() {
  static QElapsedTimer t = [] {
    QElapsedTimer e;
    e.start();
    return e;
  }();
  return static_cast<uint32_t>(t.elapsed());
}

bool Pendente(const db::Dataset* ds) {
  const db::DataSetState s = ds->State();
  return s == db::DataSetState::Edit || s == db::DataSetState::Insert || s == db::DataSetState::SetKey;
}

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
  if (a == std::string::npos || b == std::string::npos || b <= a + 6) return {};
  return msg.substr(a + 6, b - a - 6);
}

}  // namespace

TAppIdleResetManager::TAppIdleResetManager() {
  Clock = TickReal;
  SystemIdleMS = [] { return 0u; };
  Sleep = [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  start_tick_ = Now();
  last_app_input_tick_ = start_tick_;
  auto timer = [](int ms, std::function<void()> fn) {
    auto t = std::make_unique<TTimer>(nullptr);
    t->SetEnabled(false);
    t->SetInterval(ms);
    t->OnTimer = [fn](TObject*) { fn(); };
    return t;
  };
  timer_ = timer(2000, [this] { IdleTick(); });
  resume_timer_ = timer(3000, [this] { ResumeTick(); });
  reinit_timer_ = timer(1500, [this] { ReinitTick(); });
  watch_timer_ = timer(10000, [this] { WatchTick(); });
  // Called from the base destructor: the dataset is matched by address.
  free_notice_ = TComponent::AddFreeNotification([this](TComponent* c) {
    for (auto it = guard_map_.begin(); it != guard_map_.end(); ++it)
      if (static_cast<TComponent*>(it->first) == c) {
        guard_map_.erase(it);
        break;
      }
  });
}

TAppIdleResetManager::~TAppIdleResetManager() {
  Stop();
  TComponent::RemoveFreeNotification(free_notice_);
}

TAppIdleResetManager* TAppIdleResetManager::Init() {
  if (!g_idle) g_idle = new TAppIdleResetManager();
  return g_idle;
}

TAppIdleResetManager* TAppIdleResetManager::Instance() { return g_idle; }

void TAppIdleResetManager::ResetForTests() {
  delete g_idle;
  g_idle = nullptr;
}

TAppIdleResetManager* TAppIdleResetManager::Start() {
  if (!hooked_) {
    prev_on_message_ = Application->OnMessage;
    Application->OnMessage = [this] {
      NoteAppInput();
      if (prev_on_message_) prev_on_message_();
    };
    hooked_ = true;
  }
  timer_->SetEnabled(true);
  if (db_watch_enabled_ && conn_) {
    watch_timer_->SetInterval(static_cast<int>(std::max<uint32_t>(db_ping_ms_, 500)));
    watch_timer_->SetEnabled(true);
  }
  if (guards_enabled_) WireGuards();
  return this;
}

TAppIdleResetManager* TAppIdleResetManager::Stop() {
  for (TTimer* t : {timer_.get(), resume_timer_.get(), reinit_timer_.get(), watch_timer_.get()}) t->SetEnabled(false);
  UnwireGuards();
  logout_ = nullptr;
  reinit_ = nullptr;
  while (exception_mute_depth_ > 0) UnmuteErrors();
  if (hooked_) {
    Application->OnMessage = prev_on_message_;
    hooked_ = false;
  }
  return this;
}

TAppIdleResetManager* TAppIdleResetManager::SetIdleAppMS(uint32_t ms) { idle_app_ms_ = ms; return this; }
TAppIdleResetManager* TAppIdleResetManager::SetIdleSystemMS(uint32_t ms) { idle_system_ms_ = ms; return this; }
TAppIdleResetManager* TAppIdleResetManager::SetBehavior(TAppResetBehavior b) { behavior_ = b; return this; }
TAppIdleResetManager* TAppIdleResetManager::SetSilent(bool on) { silent_ = on; return this; }
TAppIdleResetManager* TAppIdleResetManager::SetStartupGraceMS(uint32_t ms) { startup_grace_ms_ = ms; return this; }
TAppIdleResetManager* TAppIdleResetManager::SetRecoveryMuteWindowMS(uint32_t ms) {
  recovery_mute_window_ms_ = ms;
  return this;
}
TAppIdleResetManager* TAppIdleResetManager::SetResumeDelayMS(uint32_t ms) {
  resume_delay_ms_ = ms;
  resume_timer_->SetInterval(static_cast<int>(ms));
  return this;
}
TAppIdleResetManager* TAppIdleResetManager::SetReinitRetry(int MaxAttempts, uint32_t DelayMS) {
  reinit_max_attempts_ = MaxAttempts < 1 ? 1 : MaxAttempts;
  reinit_delay_ms_ = DelayMS;
  reinit_timer_->SetInterval(static_cast<int>(DelayMS));
  return this;
}
TAppIdleResetManager* TAppIdleResetManager::AttachPrimaryConnection(db::Connection* conn) { conn_ = conn; return this; }

TAppIdleResetManager* TAppIdleResetManager::SetDBWatchdog(bool Enabled, uint32_t PingMS, int MaxRetries,
                                                          uint32_t RetryDelayMS) {
  db_watch_enabled_ = Enabled;
  db_ping_ms_ = PingMS;
  db_max_retries_ = MaxRetries < 1 ? 1 : MaxRetries;
  db_retry_delay_ms_ = RetryDelayMS < 250 ? 250 : RetryDelayMS;
  db_next_interval_ms_ = std::max<uint32_t>(PingMS, 500);
  watch_timer_->SetInterval(static_cast<int>(db_next_interval_ms_));
  watch_timer_->SetEnabled(Enabled && conn_);
  return this;
}

TAppIdleResetManager* TAppIdleResetManager::EnableWriteGuards(bool Enabled, uint32_t TimeoutMS, bool GuardOpens) {
  guards_enabled_ = Enabled;
  guard_timeout_ms_ = TimeoutMS < 500 ? 500 : TimeoutMS;
  guard_opens_ = GuardOpens;
  if (Enabled) WireGuards();
  else UnwireGuards();
  return this;
}

TAppIdleResetManager* TAppIdleResetManager::SetGuardScanIntervalMS(uint32_t ms) {
  wire_scan_interval_ms_ = ms < 1000 ? 1000 : ms;
  return this;
}

TAppIdleResetManager* TAppIdleResetManager::ConfigureForHighLatency() {
  SetStartupGraceMS(20000);
  EnableWriteGuards(true, 3000, false);
  SetGuardScanIntervalMS(15000);
  return SetDBWatchdog(true, 30000, 2, 3000);
}

TAppIdleResetManager* TAppIdleResetManager::SetLogoutProc(Proc p) { logout_ = std::move(p); return this; }
TAppIdleResetManager* TAppIdleResetManager::SetReinitializeProc(Proc p) { reinit_ = std::move(p); return this; }

// ------------------------------------------------------------- idle logic

void TAppIdleResetManager::NoteAppInput() { last_app_input_tick_ = Now(); }

void TAppIdleResetManager::PowerBroadcast(Power p) {
  if (p == Power::Suspend) {
    is_resuming_ = false;
    return;
  }
  is_resuming_ = true;
  resume_timer_->SetEnabled(false);
  resume_timer_->SetInterval(static_cast<int>(resume_delay_ms_));
  resume_timer_->SetEnabled(true);
}

void TAppIdleResetManager::IdleTick() {
  if (reset_in_progress_) return;
  std::lock_guard<std::recursive_mutex> g(lock_);
  // The tick is itself a message the program's loop took.
  NoteAppInput();
  const uint32_t agora = Now();
  const uint32_t ocioso_app = agora - last_app_input_tick_;
  const uint32_t ocioso_sis = SystemIdleMS ? SystemIdleMS() : 0;
  if (!was_idle_ && ((idle_app_ms_ != 0 && ocioso_app >= idle_app_ms_) ||
                     (idle_system_ms_ != 0 && ocioso_sis >= idle_system_ms_)))
    was_idle_ = true;
  if (was_idle_ && !is_resuming_ && (ocioso_app < 800 || ocioso_sis < 800)) DoReset();
}

void TAppIdleResetManager::ResumeTick() {
  resume_timer_->SetEnabled(false);
  if (was_idle_ || is_resuming_) DoReset();
}

void TAppIdleResetManager::DoReset() {
  if (reset_in_progress_) return;
  was_idle_ = false;
  is_resuming_ = false;
  last_reset_tick_ = Now();
  any_reset_ = true;
  ++resets_;
  timer_->SetEnabled(false);
  resume_timer_->SetEnabled(false);
  reset_in_progress_ = true;
  if (behavior_ == TAppResetBehavior::arHardRestart) {
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty()) args.removeFirst();
    const QString exe = QCoreApplication::applicationFilePath();
    QProcess::startDetached(exe, args, QFileInfo(exe).absolutePath());
    Application->Terminate();
    return;
  }
  MuteErrors();
  Silencioso([this] { CloseAllWindowsAndDatasets(); });
  UnmuteErrors();
  reinit_attempts_ = 0;
  reinit_timer_->SetInterval(static_cast<int>(reinit_delay_ms_));
  reinit_timer_->SetEnabled(true);
}

void TAppIdleResetManager::CloseAllWindowsAndDatasets() {
  TForm* main = Application->MainForm();
  std::vector<TForm*> forms = Screen->FormList();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    TForm* f = *it;
    if (f == main) continue;
    const auto& lista = Screen->FormList();
    if (std::find(lista.begin(), lista.end(), f) == lista.end()) continue;  // gone meanwhile
    Silencioso([&] {
      if (f->Modal()) {
        f->SetModalResult(mrCancel);
        f->Hide();
        return;
      }
      auto antes = f->OnCloseQuery;
      f->OnCloseQuery = [](TObject*, bool& pode) { pode = true; };
      try {
        f->Close();
      } catch (...) {
        f->Hide();
      }
      f->OnCloseQuery = antes;
    });
  }
  for (int i = 0; i < 2; ++i) Application->ProcessMessages();
  for (db::TDataModule* dm : db::TDataModule::All())
    for (TComponent* c : dm->ComponentList())
      if (auto* ds = dynamic_cast<db::Dataset*>(c))
        Silencioso([ds] {
          if (ds->Active()) ds->Close();
        });
  for (int i = 0; i < 2; ++i) Application->ProcessMessages();
  for (TForm* f : Screen->FormList())
    if (f != main && f->Visible()) Silencioso([f] { f->Hide(); });
  if (main) {
    main->SetWindowState(wsNormal);
    main->BringToFront();
  }
}

void TAppIdleResetManager::ReinitTick() {
  reinit_timer_->SetEnabled(false);
  int limite = reinit_max_attempts_;
  try {
    Reconnect();
    MuteErrors();
    struct Desmuta {
      TAppIdleResetManager* m;
      ~Desmuta() { m->UnmuteErrors(); }
    } desmuta{this};
    TForm* main = Application->MainForm();
    if (logout_) logout_(main);
    if (reinit_) reinit_(main);
    reset_in_progress_ = false;
    timer_->SetEnabled(true);
    return;
  } catch (const EComponentError& e) {
    const std::string msg = e.what();
    if (msg.find("already exists") != std::string::npos) {
      ShowExistingFormByName(NomeDoComponente(msg), true);
      reset_in_progress_ = false;
      timer_->SetEnabled(true);
      return;
    }
  } catch (const db::DbError&) {
  } catch (const std::exception&) {
    limite = std::min(reinit_max_attempts_, 2);
  } catch (...) {
    limite = std::min(reinit_max_attempts_, 2);
  }
  ++reinit_attempts_;
  if (reinit_attempts_ < limite) {
    reinit_timer_->SetInterval(static_cast<int>(reinit_delay_ms_));
    reinit_timer_->SetEnabled(true);
  } else {
    reset_in_progress_ = false;
    timer_->SetEnabled(true);
  }
}

// --------------------------------------------------------------- database

bool TAppIdleResetManager::Ping() const {
  if (!conn_) return false;
  try {
    return conn_->Connected() && conn_->Ping();
  } catch (...) {
    return false;
  }
}

bool TAppIdleResetManager::Reconnect() {
  if (Ping()) return true;
  if (conn_ && !conn_->Connected()) {
    Silencioso([this] { conn_->Connect(); });
    if (Ping()) return true;
  }
  if (!conn_) return false;
  Silencioso([this] { conn_->Disconnect(); });
  Silencioso([this] { conn_->Connect(); });
  return Ping();
}

void TAppIdleResetManager::ReopenDatasets() {
  for (db::TDataModule* dm : db::TDataModule::All())
    for (TComponent* c : dm->ComponentList()) {
      auto* ds = dynamic_cast<db::Dataset*>(c);
      if (!ds || !ds->Active() || Pendente(ds)) continue;
      Silencioso([ds] {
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
          if (ds->BookmarkValid(b)) ds->GotoBookmark(b);
        } catch (...) {
        }
        ds->EnableControls();
        ds->FreeBookmark(b);
      });
    }
}

void TAppIdleResetManager::WatchTick() {
  if (!conn_ || reset_in_progress_) return;
  watch_timer_->SetEnabled(false);
  uint32_t proximo = std::max<uint32_t>(db_ping_ms_, 500);
  const bool ok = Ping();
  if (guards_enabled_ && Now() - last_wire_scan_tick_ >= wire_scan_interval_ms_) {
    WireGuards();
    last_wire_scan_tick_ = Now();
  }
  if (ok) {
    if (db_recovering_) {
      db_recovering_ = false;
      db_retry_count_ = 0;
      ReopenDatasets();
      UnmuteErrors();
    }
  } else {
    if (!db_recovering_) {
      db_recovering_ = true;
      db_retry_count_ = 0;
      MuteErrors();
    }
    if (db_retry_count_ < db_max_retries_) {
      ++db_retry_count_;
      proximo = Reconnect() ? 50 : std::max<uint32_t>(db_retry_delay_ms_, 250);
    }
  }
  db_next_interval_ms_ = proximo;
  watch_timer_->SetInterval(static_cast<int>(proximo));
  watch_timer_->SetEnabled(true);
}

// ----------------------------------------------------------------- guards

bool TAppIdleResetManager::WaitForDB() {
  if (Now() - start_tick_ < startup_grace_ms_) return true;
  if (!reset_in_progress_ && !db_recovering_ && Ping()) return true;
  const uint32_t inicio = Now();
  while (Now() - inicio < guard_timeout_ms_) {
    Application->ProcessMessages();
    Sleep(200);
    if (Ping() && !db_recovering_) return true;
  }
  return false;
}

void TAppIdleResetManager::WireGuards() {
  for (db::TDataModule* dm : db::TDataModule::All())
    for (TComponent* c : dm->ComponentList()) {
      auto* ds = dynamic_cast<db::Dataset*>(c);
      if (!ds || guard_map_.count(ds)) continue;
      TDSHandlers h{ds->BeforeOpen, ds->BeforeEdit, ds->BeforeInsert, ds->BeforeDelete, ds->BeforePost};
      guard_map_[ds] = h;
      auto guarda = [this](db::Dataset::Event anterior) {
        return [this, anterior](db::Dataset* d) {
          // Cancelled silently: the operation simply does not happen.
          if (!WaitForDB()) Abort();
          if (anterior) anterior(d);
        };
      };
      if (guard_opens_) ds->BeforeOpen = guarda(h.BO);
      ds->BeforeEdit = guarda(h.BE);
      ds->BeforeInsert = guarda(h.BI);
      ds->BeforeDelete = guarda(h.BD);
      ds->BeforePost = guarda(h.BP);
    }
}

void TAppIdleResetManager::UnwireGuards() {
  for (auto& [ds, h] : guard_map_) {
    ds->BeforeOpen = h.BO;
    ds->BeforeEdit = h.BE;
    ds->BeforeInsert = h.BI;
    ds->BeforeDelete = h.BD;
    ds->BeforePost = h.BP;
  }
  guard_map_.clear();
}

// ----------------------------------------------------------------- muting

void TAppIdleResetManager::MuteErrors() {
  if (exception_mute_depth_++ == 0) {
    prev_on_exception_ = Application->OnException;
    Application->OnException = [](TObject*, const std::exception&) {};
  }
}

void TAppIdleResetManager::UnmuteErrors() {
  if (exception_mute_depth_ == 0) return;
  if (--exception_mute_depth_ == 0) Application->OnException = prev_on_exception_;
}

// ---------------------------------------------------------------- helpers

bool TAppIdleResetManager::ShouldMuteConnectivityWarnings() {
  TAppIdleResetManager* m = g_idle;
  if (!m) return false;
  return m->reset_in_progress_ || m->db_recovering_ ||
         (m->any_reset_ && m->Now() - m->last_reset_tick_ < m->recovery_mute_window_ms_);
}

bool TAppIdleResetManager::IsOnlineFast() { return g_idle && g_idle->Ping(); }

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
    if (!Pendente(ds)) ds->Edit();
    return Pendente(ds);
  } catch (...) {
    return false;
  }
}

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

bool TAppIdleResetManager::IsDBRecovering() { return g_idle && g_idle->db_recovering_; }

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
