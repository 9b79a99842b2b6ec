#pragma once
// Calendar values as the database and the text routines exchange them.
#include <compare>
#include <cstdint>

namespace quinvo {

struct Date {
  int year = 0, month = 0, day = 0;
  auto operator<=>(const Date&) const = default;
  bool Valid() const;
  // Days since 1899-12-30 (the day-count the old program stored as a number).
  int64_t Serial() const;
  static Date FromSerial(int64_t days);
  static Date Today();
};

struct Time {
  int hour = 0, minute = 0, second = 0, msec = 0;
  auto operator<=>(const Time&) const = default;
  bool Valid() const;
  int64_t Msecs() const { return ((hour * 60LL + minute) * 60 + second) * 1000 + msec; }
};

struct DateTime {
  Date date;
  Time time;
  auto operator<=>(const DateTime&) const = default;
  bool Valid() const { return date.Valid() && time.Valid(); }
  static DateTime Now();
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

}  // namespace quinvo
