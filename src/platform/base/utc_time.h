#pragma once
// A wall time of this machine as a point of universal time, for the texts a
// peer reads in UTC (token times, expiry instants).
#include <cstdint>

#include "platform/base/datetime.h"

namespace quinvo {

// Seconds since 1970-01-01 00:00 UTC of `local` read in the machine's time
// zone, with the zone's offset at that date (summer time included).
int64_t UtcSecondsOf(DateTime local);

}  // namespace quinvo
