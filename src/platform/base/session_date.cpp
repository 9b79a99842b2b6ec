#include "platform/base/session_date.h"

#include <langinfo.h>
#include <locale.h>

#include <ctime>

#include "platform/base/convert.h"

namespace quinvo::convert {

std::string FormatSessionShortDate(const Date& d) {
  locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (!loc) loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  if (!loc) return FormatDate(d);
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_wday = DayOfWeek(MakeDateTime(d));
  char buf[128];
  const size_t n = strftime_l(buf, sizeof buf, nl_langinfo_l(D_FMT, loc), &tm, loc);
  freelocale(loc);
  return std::string(buf, n);
}

}  // namespace quinvo::convert
