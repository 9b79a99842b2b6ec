/*
 * Converts between the calendar fields and a single count of milliseconds on a zoneless local
 * clock. Encoding adds the time of day to a day count, and decoding peels off days, hours, minutes
 * and seconds in turn, leaving the milliseconds. Nothing here applies a UTC offset.
 */
#include "dfe/states/date_time.h"

#include "platform/base/datetime.h"

namespace quinvo::dfe {

using namespace std::chrono;

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int msec) {
  local_days d{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
               std::chrono::day{static_cast<unsigned>(day)}};
  return TDateTime{d} + hours{hour} + minutes{minute} + seconds{second} + milliseconds{msec};
}

TDateTimeParts DecodeDateTime(TDateTime value) {
  // floor rounds towards the past, so rest is never negative: one hour before 1970-01-01 gives
  // 1969-12-31 with 23 hours left.
  auto days = floor<std::chrono::days>(value);
  year_month_day ymd{days};
  auto rest = value - days;
  TDateTimeParts p;
  p.year = static_cast<int>(ymd.year());
  p.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  p.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  auto h = duration_cast<hours>(rest);
  rest -= h;
  auto m = duration_cast<minutes>(rest);
  rest -= m;
  auto s = duration_cast<seconds>(rest);
  rest -= s;
  p.hour = static_cast<int>(h.count());
  p.minute = static_cast<int>(m.count());
  p.second = static_cast<int>(s.count());
  p.msec = static_cast<int>(rest.count());
  return p;
}

TDateTime DateOf(TDateTime value) { return TDateTime{floor<days>(value)}; }

// Sunday is 0 and Saturday is 6.
int DayOfWeek(TDateTime value) {
  return static_cast<int>(weekday{floor<days>(value)}.c_encoding());
}

TDateTime NowLocal() {
  const quinvo::DateTime now = quinvo::DateTime::Now();
  return EncodeDateTime(now.date.year, now.date.month, now.date.day, now.time.hour,
                        now.time.minute, now.time.second, now.time.msec);
}

}  // namespace quinvo::dfe
