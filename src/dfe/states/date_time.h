#pragma once
// Wall-clock date-time of the fiscal layer: a local date and time without a
// zone, to the millisecond, as the documents carry it before the state's
// UTC offset is appended. The type and its routines are the program's one
// date-time (platform/base/datetime.h), under the names the fiscal code uses.
#include "platform/base/datetime.h"

namespace quinvo::dfe {

using TDateTime = quinvo::DateTime;
using TDateTimeParts = quinvo::DateTimeParts;

using quinvo::DateOf;
using quinvo::DayOfWeek;
using quinvo::DecodeDateTime;
using quinvo::EncodeDateTime;
using quinvo::NowLocal;

}  // namespace quinvo::dfe
