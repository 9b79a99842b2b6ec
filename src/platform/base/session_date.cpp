#include "platform/base/session_date.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <ctime>

#include "platform/base/convert.h"

namespace quinvo::convert {

namespace {

// The tm written with the session's format `item` (D_FMT, T_FMT); empty when
// no locale can be opened.
std::string SessionFormat(const std::tm& tm, nl_item item, bool& ok) {
  locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (!loc) loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  ok = loc != static_cast<locale_t>(0);
  if (!ok) return {};
  char buf[128];
  const size_t n = strftime_l(buf, sizeof buf, nl_langinfo_l(item, loc), &tm, loc);
  freelocale(loc);
  return std::string(buf, n);
}

// What a formatted date or time holds between its first two runs of digits.
std::string BetweenFirstNumbers(const std::string& text, const char* otherwise) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0;
  while (i < text.size() && !digit(text[i])) ++i;
  while (i < text.size() && digit(text[i])) ++i;
  size_t j = i;
  while (j < text.size() && !digit(text[j])) ++j;
  if (i == text.size() || j == text.size() || j == i) return otherwise;
  return text.substr(i, j - i);
}

// A text item of the session's time locale (AM_STR, PM_STR); `otherwise`
// when no locale can be opened.
std::string SessionText(nl_item item, const char* otherwise) {
  locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (!loc) loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  if (!loc) return otherwise;
  std::string r = nl_langinfo_l(item, loc);
  freelocale(loc);
  return r;
}

}  // namespace

std::string SessionMorningText() { return SessionText(AM_STR, "AM"); }

std::string SessionAfternoonText() { return SessionText(PM_STR, "PM"); }

std::string SessionDateSeparator() { return BetweenFirstNumbers(FormatSessionShortDate(Date{2001, 2, 3}), "/"); }

std::string SessionTimeSeparator() { return BetweenFirstNumbers(FormatSessionLongTime(Time{4, 5, 6}), ":"); }

std::string FormatSessionShortDate(const Date& d) {
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_wday = DayOfWeek(MakeDateTime(d));
  bool ok = false;
  std::string r = SessionFormat(tm, D_FMT, ok);
  return ok ? r : FormatDate(d);
}

std::string FormatSessionLongTime(const Time& t) {
  std::tm tm{};
  tm.tm_year = 70;
  tm.tm_mday = 1;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  bool ok = false;
  std::string r = SessionFormat(tm, T_FMT, ok);
  if (ok) return r;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

std::string FormatSessionDateTime(DateTime dt) {
  return FormatSessionShortDate(DatePart(dt)) + " " + FormatSessionLongTime(TimePart(dt));
}

}  // namespace quinvo::convert
