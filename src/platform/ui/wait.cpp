/*
 * Pumps the application's messages in slices of at most 20 ms until a steady-clock deadline, so
 * changing the system time neither stretches nor cuts the wait.
 */
#include "platform/ui/wait.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/ui/application.h"

namespace quinvo::ui {

void WaitProcessingMessages(int ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point fim = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (Application) Application->ProcessMessages();
    const auto agora = Clock::now();
    // Tested after the messages, so a wait of 0 ms still processes them once.
    if (agora >= fim) return;
    std::this_thread::sleep_for(std::min<Clock::duration>(fim - agora, std::chrono::milliseconds(20)));
  }
}

}  // namespace quinvo::ui
