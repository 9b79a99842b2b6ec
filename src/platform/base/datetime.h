#pragma once
// Calendar values: a date, a time of day, and the program's one date-time.
// DateTime is a local date and time without a zone, to the millisecond, as a
// point on a clock (std::chrono arithmetic, comparisons and floor work on it);
// the database, the forms, the text routines and the fiscal layer (as
// TDateTime) all exchange it. Date and Time are its broken-down halves.
#include <chrono>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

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

// A local date and time without a zone, to the millisecond.
using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

// The fields of a DateTime, flat.
struct DateTimeParts {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int msec = 0;
};

// No range checks: out-of-range fields carry over as the chrono arithmetic
// does (callers that need a valid date test Date/Time::Valid first).
DateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int msec = 0);
DateTimeParts DecodeDateTime(DateTime value);
DateTime MakeDateTime(const Date& date, const Time& time = {});
Date DatePart(DateTime value);
Time TimePart(DateTime value);
// Midnight of the same day.
DateTime DateOf(DateTime value);
// 0 = Sunday ... 6 = Saturday.
int DayOfWeek(DateTime value);
// The machine's local wall clock now.
DateTime NowLocal();

// Pattern tokens yyyy, yy, mm, dd, hh, nn, ss, zzz (milliseconds); every
// other character is copied. Numbers are zero-filled to the token's width.
std::string FormatDateTimePattern(const DateTimeParts& parts, std::string_view pattern);
std::string FormatDateTimePattern(DateTime value, std::string_view pattern);

}  // namespace quinvo
