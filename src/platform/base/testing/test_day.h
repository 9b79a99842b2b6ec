#pragma once
// The day the tests' data is loaded on. The rules that switch on a date
// (the tax reform from 01/01/2027 and the like) must not change a test with
// the machine's calendar: a test that sets the clock runs on its day, any
// other on one fixed working day.
#include "platform/base/clock.h"
#include "platform/base/datetime.h"

namespace quinvo::test_clock {

inline Date DiaDosTestes() { return ClockIsSet() ? Date::Today() : Date{2026, 3, 10}; }

}  // namespace quinvo::test_clock
