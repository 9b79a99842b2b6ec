#pragma once
// The program's one wall clock: a local date and time without a zone, to the
// millisecond, as a point on a clock for arithmetic (the fiscal layer's
// TDateTime). It is the same calendar as DateTime (Date + Time), the
// broken-down form the database, the forms and the pt-BR converter exchange;
// ToWallClock and ToDateTime convert between the two without loss.
#include <chrono>
#include <string>
#include <string_view>

#include "platform/base/datetime.h"

namespace quinvo {

// A local date and time without a zone, to the millisecond.
using WallClock = std::chrono::local_time<std::chrono::milliseconds>;

// The fields of a WallClock, flat.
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
WallClock EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int msec = 0);
DateTimeParts DecodeDateTime(WallClock value);
// Midnight of the same day.
WallClock DateOf(WallClock value);
// 0 = Sunday ... 6 = Saturday.
int DayOfWeek(WallClock value);
// The machine's local wall clock now (the same reading as DateTime::Now).
WallClock NowLocal();
WallClock ToWallClock(const DateTime& value);
DateTime ToDateTime(WallClock value);

// Pattern tokens yyyy, yy, mm, dd, hh, nn, ss, zzz (milliseconds); every
// other character is copied. Numbers are zero-filled to the token's width.
std::string FormatDateTimePattern(const DateTimeParts& parts, std::string_view pattern);
std::string FormatDateTimePattern(WallClock value, std::string_view pattern);
std::string FormatDateTimePattern(const DateTime& value, std::string_view pattern);

}  // namespace quinvo
