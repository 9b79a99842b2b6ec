#pragma once
// Wall-clock date-time of the fiscal layer: a local date and time without a
// zone, to the millisecond, as the documents carry it before the state's
// UTC offset is appended.
#include <chrono>

namespace quinvo::dfe {

using TDateTime = std::chrono::local_time<std::chrono::milliseconds>;

struct TDateTimeParts {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int msec = 0;
};

TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                         int second = 0, int msec = 0);
TDateTimeParts DecodeDateTime(TDateTime value);
// Midnight of the same day.
TDateTime DateOf(TDateTime value);
// 0 = Sunday ... 6 = Saturday.
int DayOfWeek(TDateTime value);
// The machine's local wall clock now.
TDateTime NowLocal();

}  // namespace quinvo::dfe
