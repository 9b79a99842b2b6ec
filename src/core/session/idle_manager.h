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

// Holds a procedure of the sender and offers it as an event handler.
class TProcThunk {
 public:
  explicit TProcThunk(std::function<void(TObject* Sender)> proc) : FProc(std::move(proc)) {}
  void DoIt(TObject* Sender) {
    if (FProc) FProc(Sender);
  }

 private:
  std::function<void(TObject* Sender)> FProc;
};

// Answers every close query with yes: the form may close.
class TCloseQueryBypass {
 public:
  void AlwaysTrue(TObject* /*Sender*/, bool& CanClose) { CanClose = true; }
};

class TAppIdleResetManager {
 public:
  using Proc = std::function<void(TObject* Sender)>;
  enum class Power { Suspend, ResumeSuspend, ResumeAutomatic };

  // Class-level entry points: each works on the single instance, creating it
  // first when Init has not run yet, and returns it so that calls chain.
  static TAppIdleResetManager* Init();
  static TAppIdleResetManager* Instance();
  static TAppIdleResetManager* Start();
  static TAppIdleResetManager* Stop();
  static TAppIdleResetManager* SetIdleAppMS(uint32_t ms);
  static TAppIdleResetManager* SetIdleSystemMS(uint32_t ms);
  static TAppIdleResetManager* SetBehavior(TAppResetBehavior b);
  static TAppIdleResetManager* SetSilent(bool on);
  static TAppIdleResetManager* SetStartupGraceMS(uint32_t ms);
  static TAppIdleResetManager* SetRecoveryMuteWindowMS(uint32_t ms);
  static TAppIdleResetManager* SetResumeDelayMS(uint32_t ms);
  static TAppIdleResetManager* SetReinitRetry(int MaxAttempts, uint32_t DelayMS);
  static TAppIdleResetManager* AttachPrimaryConnection(db::Connection* conn);
  static TAppIdleResetManager* SetDBWatchdog(bool Enabled, uint32_t PingMS, int MaxRetries, uint32_t RetryDelayMS);
  static TAppIdleResetManager* EnableWriteGuards(bool Enabled, uint32_t TimeoutMS, bool GuardOpens);
  static TAppIdleResetManager* SetGuardScanIntervalMS(uint32_t ms);
  static TAppIdleResetManager* ConfigureForHighLatency();
  // A procedure of the sender, held by a new TProcThunk that the manager
  // owns (the previous holder is freed). An event handler is the same kind
  // of callable here and goes through the same call.
  static TAppIdleResetManager* SetLogoutProc(Proc p);
  static TAppIdleResetManager* SetReinitializeProc(Proc p);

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
  ui::TTimer* IdleTimer() const { return FTimer.get(); }
  ui::TTimer* ResumeTimer() const { return FResumeTimer.get(); }
  ui::TTimer* ReinitTimer() const { return FReinitTimer.get(); }
  ui::TTimer* WatchTimer() const { return FDBWatchTimer.get(); }
  bool ResetInProgress() const { return FResetInProgress; }
  bool WasIdle() const { return FWasIdle; }
  bool Resuming() const { return FIsResuming; }
  int Resets() const { return resets_; }
  bool Guarded(db::Dataset* ds) const { return FGuardMap.count(ds) > 0; }

  // Tests: undoes everything and forgets the instance.
  static void ResetForTests();

 private:
  struct TDSHandlers {
    db::Dataset::Event BO, BE, BI, BD, BP;
  };
  TAppIdleResetManager();
  ~TAppIdleResetManager();
  uint32_t Now() const { return Clock(); }
  // A class-level setter's body: on the single instance (made when
  // missing), which it then returns.
  template <class F>
  static TAppIdleResetManager* Com(F&& ajusta) {
    TAppIdleResetManager* m = Init();
    ajusta(*m);
    return m;
  }
  // The holder of a procedure and the event that calls it.
  static void Guarda(Proc p, Proc& evento, std::unique_ptr<TProcThunk>& holder);
  void DoStart();
  void DoStop();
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

  std::unique_ptr<ui::TTimer> FTimer, FResumeTimer, FReinitTimer, FDBWatchTimer;
  std::recursive_mutex FLock;
  uint32_t FIdleAppMS = 600000, FIdleSystemMS = 1200000;
  TAppResetBehavior FBehavior = TAppResetBehavior::arSoftReset;
  bool FSilent = true;
  uint32_t FResumeDelayMS = 3000;
  int FReinitMaxAttempts = 3;
  uint32_t FReinitDelayMS = 1500;
  uint32_t FLastResetTick = 0;
  uint32_t FRecoveryMuteWindowMS = 15000;
  bool FDBWatchEnabled = false;
  uint32_t FDBPingMS = 10000;
  int FDBMaxRetries = 3;
  uint32_t FDBRetryDelayMS = 1500;
  bool FDBRecovering = false;
  int FDBRetryCount = 0;
  uint32_t FDBNextIntervalMS = 10000;
  bool FGuardsEnabled = false;
  uint32_t FGuardTimeoutMS = 8000;
  bool FGuardOpens = true;
  std::map<db::Dataset*, TDSHandlers> FGuardMap;
  uint32_t FWireScanIntervalMS = 5000;
  uint32_t FLastWireScanTick = 0;
  uint32_t FStartTick = 0;
  uint32_t FStartupGraceMS = 0;
  Proc FLogoutEvt, FReinitEvt;
  std::unique_ptr<TProcThunk> FLogoutThunk, FReinitThunk;
  uint32_t FLastAppInputTick = 0;
  bool FWasIdle = false, FIsResuming = false, FResetInProgress = false;
  int FReinitAttempts = 0;
  bool FHooked = false;
  std::function<void()> FPrevOnMessage;
  std::function<void(TObject*, const std::exception&)> FPrevOnException;
  int FExceptionMuteDepth = 0;
  db::Connection* FConn = nullptr;
  int free_notice_ = 0;
  int resets_ = 0;
};

// The program's configuration of the manager (set up, not yet started).
TAppIdleResetManager* ConfiguraGerenciadorInatividade(db::Connection* conn, TAppIdleResetManager::Proc logout,
                                                      TAppIdleResetManager::Proc reinicializa);

}  // namespace quinvo::core
