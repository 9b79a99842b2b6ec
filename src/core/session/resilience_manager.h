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

  bool InRecovery() const { return in_recovery_; }
  int MaxRetries() const { return max_retries_; }
  unsigned BackoffMS() const { return backoff_ms_; }
  ui::TTimer* Timer() const { return timer_.get(); }
  ui::TTimer* PulseTimer() const { return pulse_.get(); }
  ui::TForm* OverlayForm() const { return overlay_.get(); }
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

  db::Connection* conn_ = nullptr;
  std::unique_ptr<ui::TTimer> timer_, pulse_;
  std::unique_ptr<ui::TForm> overlay_;
  ui::TLabel* label_ = nullptr;
  int max_retries_ = 5;
  unsigned backoff_ms_ = 1000;
  std::atomic<bool> in_recovery_{false};
  std::atomic<int> last_attempts_{0};
  int pulse_step_ = -5;
  std::function<void(TObject*, const std::exception&)> old_handler_;
};

inline constexpr const char* kTextoOverlayConexao =
    "🔄 Conexão temporariamente perdida...\r\nO sistema está tentando se reconectar. Aguarde alguns instantes.";
inline constexpr const char* kMsgConexaoInstavel =
    "Conexão instável detectada. O sistema continuará tentando reconectar.";

}  // namespace quinvo::core
