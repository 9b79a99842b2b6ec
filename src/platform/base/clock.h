#pragma once
// The program's clock. Every rule that switches on a date (tax-reform
// dates, schedules, deadlines) reads NowLocal or Date::Today, which follow
// the clock set here, so a test can set the day; durations use
// std::chrono::steady_clock instead.
#include <functional>

#include "platform/base/datetime.h"

namespace quinvo {

// Replaces the clock (an empty function restores the machine's).
void SetClock(std::function<DateTime()> clock);

// Whether a clock other than the machine's is set.
bool ClockIsSet();

// Sets the clock for a scope (a test's), then restores the machine's.
class ScopedClock {
 public:
  explicit ScopedClock(DateTime fixed);
  explicit ScopedClock(std::function<DateTime()> clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace quinvo
