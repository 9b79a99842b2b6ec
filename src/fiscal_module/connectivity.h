#pragma once
// The connectivity rule of the fiscal data module, in plain C++: whether the
// "Sem conexão com a Internet!" notice shows for one failed check.
#include <chrono>
#include <optional>

namespace quinvo::invoicing {

// At most one notice in 10 seconds: a new one only when more than 9999 ms
// passed since the last one was shown (the time it was shown, however long
// the user keeps it open).
class ConnectivityNotices {
 public:
  using Clock = std::chrono::steady_clock;
  // For a failed check at `now`: true when the notice shows (and counts as
  // the last one shown).
  bool ShowsNotice(Clock::time_point now);

 private:
  std::optional<Clock::time_point> last_shown_;
};

}  // namespace quinvo::invoicing
