/*
 * Checks TDateTime against the data layer's Date, Time and clock, so that a value taken from one
 * to the other keeps its day and its millisecond. The first test round-trips dates at the edges of
 * the calendar and compares day numbers and weekdays; the second compares the two clocks.
 */
#include "dfe/states/date_time.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/base/datetime.h"

namespace quinvo::dfe {
namespace {

using namespace std::chrono;

TEST(DateTime, EncodeDecodeAgreeWithTheDataLayerCalendar) {
  struct Caso {
    int y, m, d, h, n, s, ms;
  } casos[] = {{1899, 12, 30, 0, 0, 0, 0}, {1900, 2, 28, 23, 59, 59, 999}, {2000, 2, 29, 12, 0, 0, 1},
               {2024, 12, 31, 8, 5, 0, 250}, {1, 1, 1, 0, 0, 0, 0}, {9999, 12, 31, 23, 59, 59, 999}};
  constexpr local_days kZero{year{1899} / December / 30};
  for (const auto& c : casos) {
    TDateTime v = EncodeDateTime(c.y, c.m, c.d, c.h, c.n, c.s, c.ms);
    TDateTimeParts p = DecodeDateTime(v);
    EXPECT_EQ((std::array{p.year, p.month, p.day, p.hour, p.minute, p.second, p.msec}),
              (std::array{c.y, c.m, c.d, c.h, c.n, c.s, c.ms}))
        << c.y << "-" << c.m << "-" << c.d;
    // Both layers count the same days from 30/12/1899.
    EXPECT_EQ((floor<days>(v) - kZero).count(), (quinvo::Date{c.y, c.m, c.d}.Serial())) << c.y;
    EXPECT_EQ(DateOf(v), EncodeDateTime(c.y, c.m, c.d));
  }
  EXPECT_EQ(DayOfWeek(EncodeDateTime(2024, 3, 31, 23, 59)), 0);  // a Sunday
  EXPECT_EQ(DayOfWeek(EncodeDateTime(1899, 12, 30)), 6);          // a Saturday
}

TEST(DateTime, NowIsTheDataLayerClock) {
  // Milliseconds since 30/12/1899 in local time: the day number times 86400000 plus the
  // milliseconds of the day, the same scale as base below.
  auto serial = [](TDateTime t) {
    TDateTimeParts p = DecodeDateTime(t);
    return quinvo::Date{p.year, p.month, p.day}.Serial() * 86400000LL +
           quinvo::Time{p.hour, p.minute, p.second, p.msec}.Msecs();
  };
  auto base = [] {
    const quinvo::DateTime n = quinvo::NowLocal();
    return quinvo::DatePart(n).Serial() * 86400000LL + quinvo::TimePart(n).Msecs();
  };
  // The clock under test is read between two readings of the other one, so the comparison needs no
  // tolerance.
  long long antes = base();
  long long agora = serial(NowLocal());
  long long depois = base();
  EXPECT_LE(antes, agora);
  EXPECT_LE(agora, depois);
}

}  // namespace
}  // namespace quinvo::dfe
