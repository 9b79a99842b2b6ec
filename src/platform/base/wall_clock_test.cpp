/*
 * Checks that the clock point, its fields and DateTime agree with one another, that patterns print
 * the same from all three, and that NowLocal follows DateTime::Now.
 */
#include "platform/base/wall_clock.h"

#include <gtest/gtest.h>

namespace quinvo {
namespace {

TEST(WallClock, BothFormsConvertWithoutLoss) {
  // The dates sit on edges: the serial's day zero, the end of February in 1900 (no leap year) and
  // in 2000 (a leap year), and years 1 and 9999. Those before 1970 are negative counts on the
  // clock.
  const DateTime cases[] = {
      {{1899, 12, 30}, {0, 0, 0, 0}},    {{1900, 2, 28}, {23, 59, 59, 999}}, {{2000, 2, 29}, {12, 0, 0, 1}},
      {{2024, 12, 31}, {8, 5, 0, 250}},  {{1, 1, 1}, {0, 0, 0, 0}},          {{9999, 12, 31}, {23, 59, 59, 999}},
  };
  for (const auto& c : cases) {
    const WallClock w = ToWallClock(c);
    EXPECT_EQ(ToDateTime(w), c) << c.date.year;
    const DateTimeParts p = DecodeDateTime(w);
    EXPECT_EQ(EncodeDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second, p.msec), w);
    // The clock counts the same days from 30/12/1899 as the stored serial.
    constexpr std::chrono::local_days kZero{std::chrono::year{1899} / 12 / 30};
    EXPECT_EQ((std::chrono::floor<std::chrono::days>(w) - kZero).count(), c.date.Serial());
    // Leaving out the time arguments gives midnight, which is what DateOf must return.
    EXPECT_EQ(DateOf(w), EncodeDateTime(c.date.year, c.date.month, c.date.day));
  }
  // The late hour shows that the time of day does not push the weekday forward.
  EXPECT_EQ(DayOfWeek(EncodeDateTime(2024, 3, 31, 23, 59)), 0);  // a Sunday
  EXPECT_EQ(DayOfWeek(EncodeDateTime(2026, 12, 26)), 6);          // a Saturday
  // Fields beyond their range carry over, as clock arithmetic does.
  EXPECT_EQ(EncodeDateTime(2025, 1, 31, 24, 0, 0), EncodeDateTime(2025, 2, 1));
}

TEST(WallClock, PatternFormatting) {
  const DateTimeParts p{2025, 3, 7, 8, 5, 9, 42};
  struct Case {
    std::string_view pattern, text;
  } cases[] = {
      {"yyyy-mm-ddThh:nn:ss", "2025-03-07T08:05:09"},
      {"yyyymmddhhnnss", "20250307080509"},
      {"dd/mm/yyyy", "07/03/2025"},
      {"dd/mm/yy", "07/03/25"},
      {"hh:nn:ss.zzz", "08:05:09.042"},
      {"", ""},
      {"Emitida em dd", "Emitida em 07"},  // letters outside the tokens are copied
      {"yyy", "25y"},                       // "yy" then a lone "y"
      {"d/m", "d/m"},
  };
  for (const auto& c : cases) {
    // The same moment goes in as fields, as a WallClock and as a DateTime, so a slip in field
    // order in one overload shows up.
    EXPECT_EQ(FormatDateTimePattern(p, c.pattern), c.text) << c.pattern;
    EXPECT_EQ(FormatDateTimePattern(EncodeDateTime(2025, 3, 7, 8, 5, 9, 42), c.pattern), c.text) << c.pattern;
    EXPECT_EQ(FormatDateTimePattern(DateTime{{2025, 3, 7}, {8, 5, 9, 42}}, c.pattern), c.text) << c.pattern;
  }
  // Values wider than the token or negative keep all their characters.
  EXPECT_EQ(FormatDateTimePattern(DateTimeParts{12345, 1, 1, 0, 0, 0, 0}, "yyyy"), "12345");
  // The remainder of -5 by 100 is still -5 in C++, so "yy" prints it unpadded, while "yyyy" puts
  // two zeros before the sign.
  EXPECT_EQ(FormatDateTimePattern(DateTimeParts{-5, 1, 1, 0, 0, 0, 0}, "yy|yyyy"), "-5|00-5");
  EXPECT_EQ(FormatDateTimePattern(DateTimeParts{1, 1, 1, 0, 0, 0, 7}, "yyyy zzz"), "0001 007");
}

TEST(WallClock, NowIsTheCalendarClock) {
  // Days and time are joined into one millisecond count, so the comparison holds across midnight;
  // the LL factor makes the product 64-bit, as present dates exceed 32 bits.
  auto ms = [](const DateTime& t) { return t.date.Serial() * 86400000LL + t.time.Msecs(); };
  // The tested reading is taken between two others. Equality is allowed, since readings can share
  // a millisecond.
  const long long before = ms(DateTime::Now());
  const long long now = ms(ToDateTime(NowLocal()));
  const long long after = ms(DateTime::Now());
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

}  // namespace
}  // namespace quinvo
