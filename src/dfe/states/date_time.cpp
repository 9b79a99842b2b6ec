#include "dfe/states/date_time.h"

#include <ctime>

namespace quinvo::dfe {

using namespace std::chrono;

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int msec) {
  local_days d{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
               std::chrono::day{static_cast<unsigned>(day)}};
  return TDateTime{d} + hours{hour} + minutes{minute} + seconds{second} + milliseconds{msec};
}

TDateTimeParts DecodeDateTime(TDateTime value) {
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

int DayOfWeek(TDateTime value) {
  return static_cast<int>(weekday{floor<days>(value)}.c_encoding());
}

TDateTime NowLocal() {
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
  return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                        tm.tm_sec, static_cast<int>(ms.count()));
}

}  // namespace quinvo::dfe
