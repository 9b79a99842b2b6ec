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

// The time as the session's long time format writes it (the time format of
// the same locale): "14:30:05" under the Brazilian locale, "02:30:05 PM"
// under the American one.
std::string FormatSessionLongTime(const Time& t);

// The separators those formats put between the day, month and year ("/"
// when the date format has none) and between the hours, minutes and seconds
// (":" when the time format has none): "-" and ":" under the Swedish locale.
std::string SessionDateSeparator();
std::string SessionTimeSeparator();

// The session's morning and afternoon marks (the locale's own texts:
// "AM"/"PM" under the C and American locales, what the Brazilian one gives).
std::string SessionMorningText();
std::string SessionAfternoonText();

// The session's short date, a blank and its long time: the program's own
// form of "now" in the texts it records.
std::string FormatSessionDateTime(DateTime dt);

}  // namespace quinvo::convert
