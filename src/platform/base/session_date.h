#pragma once
// Dates as the user's session writes them.
#include <string>

#include "platform/base/datetime.h"

namespace quinvo::convert {

// The date as the session's short date format writes it: the date format of
// the locale the environment names for dates (LC_ALL, LC_TIME, LANG), or of
// the C locale when it names none that is installed. "20/12/2026" under the
// Brazilian locale, "2026-12-20" under the Swedish one.
std::string FormatSessionShortDate(const Date& d);

}  // namespace quinvo::convert
