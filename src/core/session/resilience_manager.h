#pragma once
// The reconnection manager of the main connection: a ping every 15 s on the
// GUI thread and the application's handler of unhandled errors, through
// which an error that says the connection was lost starts a reconnection
// instead of an error box. A worker thread paces the sequence; every use of
// the connection, the overlay and the reopening of the datasets run on the
// GUI thread on its behalf.
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/db/connection.h"
#include "platform/ui/vcl.h"

namespace quinvo::core {

class TZeosResilienceManager {
 public:
  static TZeosResilienceManager* Init(db::Connection* conn);
  static TZeosResilienceManager* Instance();
  TZeosResilienceManager* SetMaxRetries(int n);
  TZeosResilienceManager* SetBackoffMS(unsigned ms);
  TZeosResilienceManager* Start();
  TZeosResilienceManager* Stop();

  static void AppExceptionHandler(TObject* Sender, const std::exception& E);
  // The ping (the timer's tick).
  void TimerTick();

  bool InRecovery() const { return FInRecovery; }
  int MaxRetries() const { return FMaxRetries; }
  unsigned BackoffMS() const { return FBackoffMS; }
  ui::TTimer* Timer() const { return FTimer.get(); }
  ui::TTimer* PulseTimer() const { return FPulseTimer.get(); }
  ui::TForm* OverlayForm() const { return FOverlayForm.get(); }
  // Attempts made by the last sequence (tests).
  int LastAttempts() const { return last_attempts_; }

  // Whether an error text names a lost connection.
  static bool IsConnectionLost(std::string_view message);

  // Tests: puts the previous error handler back and forgets the instance
  // (waits for a running sequence first).
  static void ResetForTests();

 private:
  TZeosResilienceManager();
  ~TZeosResilienceManager();
  bool Alive();
  void StartSequence();
  void DoReconnectSequence();
  void ShowOverlay();
  void HideOverlay();

  db::Connection* FConn = nullptr;
  std::unique_ptr<ui::TTimer> FTimer, FPulseTimer;
  std::unique_ptr<ui::TForm> FOverlayForm;
  ui::TLabel* label_ = nullptr;
  int FMaxRetries = 5;
  unsigned FBackoffMS = 1000;
  std::atomic<bool> FInRecovery{false};
  std::atomic<int> last_attempts_{0};
  int pulse_step_ = -5;
  std::function<void(TObject*, const std::exception&)> FOldAppExcept;
};

inline constexpr const char* kTextoOverlayConexao =
    "🔄 Conexão temporariamente perdida...\r\nO sistema está tentando se reconectar. Aguarde alguns instantes.";
inline constexpr const char* kMsgConexaoInstavel =
    "Conexão instável detectada. O sistema continuará tentando reconectar.";

}  // namespace quinvo::core
