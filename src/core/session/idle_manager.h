#pragma once
// The idle and resume manager: after the workstation was left alone for long
// or woke from sleep it closes the module windows and the datasets, makes
// sure the database answers, logs the user out and runs the start-up routine
// again (soft reset) or restarts the program (hard restart). Beside that a
// database watchdog pings the main connection, reconnects it and reopens the
// datasets, and guards make dataset writes wait for the database.
//
// Times are milliseconds of a tick counter, compared by unsigned difference.
// The clock, the machine's idle time and the pause of the guards can be
// replaced (tests; the platform's sources plug in the same way).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/vcl.h"

namespace quinvo::core {

enum class TAppResetBehavior { arSoftReset, arHardRestart };

class TAppIdleResetManager {
 public:
  using Proc = std::function<void(TObject* Sender)>;
  enum class Power { Suspend, ResumeSuspend, ResumeAutomatic };

  static TAppIdleResetManager* Init();
  static TAppIdleResetManager* Instance();
  TAppIdleResetManager* Start();
  TAppIdleResetManager* Stop();
  TAppIdleResetManager* SetIdleAppMS(uint32_t ms);
  TAppIdleResetManager* SetIdleSystemMS(uint32_t ms);
  TAppIdleResetManager* SetBehavior(TAppResetBehavior b);
  TAppIdleResetManager* SetSilent(bool on);
  TAppIdleResetManager* SetStartupGraceMS(uint32_t ms);
  TAppIdleResetManager* SetRecoveryMuteWindowMS(uint32_t ms);
  TAppIdleResetManager* SetResumeDelayMS(uint32_t ms);
  TAppIdleResetManager* SetReinitRetry(int MaxAttempts, uint32_t DelayMS);
  TAppIdleResetManager* AttachPrimaryConnection(db::Connection* conn);
  TAppIdleResetManager* SetDBWatchdog(bool Enabled, uint32_t PingMS, int MaxRetries, uint32_t RetryDelayMS);
  TAppIdleResetManager* EnableWriteGuards(bool Enabled, uint32_t TimeoutMS, bool GuardOpens);
  TAppIdleResetManager* SetGuardScanIntervalMS(uint32_t ms);
  TAppIdleResetManager* ConfigureForHighLatency();
  TAppIdleResetManager* SetLogoutProc(Proc p);
  TAppIdleResetManager* SetReinitializeProc(Proc p);

  static bool ShouldMuteConnectivityWarnings();
  static bool IsOnlineFast();
  static bool AwaitOnline(uint32_t TimeoutMS, uint32_t PollMS);
  static bool EnsureOpen(db::Dataset* ds);
  static bool EnsureEdit(db::Dataset* ds);
  static bool SafePost(db::Dataset* ds, int Retries);
  static bool IsDBRecovering();
  static bool ShowExistingFormByName(const std::string& AName, bool BringToFront);

  // The platform's events: input anywhere in the program, power broadcasts.
  void NoteAppInput();
  void PowerBroadcast(Power p);
  // The replaceable sources.
  std::function<uint32_t()> Clock;
  std::function<uint32_t()> SystemIdleMS;  // 0 when the system cannot tell
  std::function<void(uint32_t ms)> Sleep;

  // The timers (tests tick them).
  ui::TTimer* IdleTimer() const { return timer_.get(); }
  ui::TTimer* ResumeTimer() const { return resume_timer_.get(); }
  ui::TTimer* ReinitTimer() const { return reinit_timer_.get(); }
  ui::TTimer* WatchTimer() const { return watch_timer_.get(); }
  bool ResetInProgress() const { return reset_in_progress_; }
  bool WasIdle() const { return was_idle_; }
  bool Resuming() const { return is_resuming_; }
  int Resets() const { return resets_; }
  bool Guarded(db::Dataset* ds) const { return guard_map_.count(ds) > 0; }

  // Tests: undoes everything and forgets the instance.
  static void ResetForTests();

 private:
  struct TDSHandlers {
    db::Dataset::Event BO, BE, BI, BD, BP;
  };
  TAppIdleResetManager();
  ~TAppIdleResetManager();
  uint32_t Now() const { return Clock(); }
  void IdleTick();
  void ResumeTick();
  void DoReset();
  void CloseAllWindowsAndDatasets();
  void ReinitTick();
  void WatchTick();
  bool Ping() const;
  bool Reconnect();
  void ReopenDatasets();
  void WireGuards();
  void UnwireGuards();
  bool WaitForDB();
  void MuteErrors();
  void UnmuteErrors();

  std::unique_ptr<ui::TTimer> timer_, resume_timer_, reinit_timer_, watch_timer_;
  std::recursive_mutex lock_;
  uint32_t idle_app_ms_ = 600000, idle_system_ms_ = 1200000;
  TAppResetBehavior behavior_ = TAppResetBehavior::arSoftReset;
  bool silent_ = true;
  uint32_t resume_delay_ms_ = 3000;
  int reinit_max_attempts_ = 3;
  uint32_t reinit_delay_ms_ = 1500;
  uint32_t last_reset_tick_ = 0;
  bool any_reset_ = false;
  uint32_t recovery_mute_window_ms_ = 15000;
  bool db_watch_enabled_ = false;
  uint32_t db_ping_ms_ = 10000;
  int db_max_retries_ = 3;
  uint32_t db_retry_delay_ms_ = 1500;
  bool db_recovering_ = false;
  int db_retry_count_ = 0;
  uint32_t db_next_interval_ms_ = 10000;
  bool guards_enabled_ = false;
  uint32_t guard_timeout_ms_ = 8000;
  bool guard_opens_ = true;
  std::map<db::Dataset*, TDSHandlers> guard_map_;
  uint32_t wire_scan_interval_ms_ = 5000;
  uint32_t last_wire_scan_tick_ = 0;
  uint32_t start_tick_ = 0;
  uint32_t startup_grace_ms_ = 0;
  Proc logout_, reinit_;
  uint32_t last_app_input_tick_ = 0;
  bool was_idle_ = false, is_resuming_ = false, reset_in_progress_ = false;
  int reinit_attempts_ = 0;
  bool hooked_ = false;
  std::function<void()> prev_on_message_;
  std::function<void(TObject*, const std::exception&)> prev_on_exception_;
  int exception_mute_depth_ = 0;
  db::Connection* conn_ = nullptr;
  int free_notice_ = 0;
  int resets_ = 0;
};

// The program's configuration of the manager (set up, not yet started).
TAppIdleResetManager* ConfiguraGerenciadorInatividade(db::Connection* conn, TAppIdleResetManager::Proc logout,
                                                      TAppIdleResetManager::Proc reinicializa);

}  // namespace quinvo::core
