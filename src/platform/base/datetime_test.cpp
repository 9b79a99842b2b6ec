#include "platform/base/datetime.h"

#include <gtest/gtest.h>

#include "platform/base/clock.h"
#include "platform/base/convert.h"

namespace quinvo {
namespace {

struct Halves {
  Date date;
  Time time;
};

TEST(DateTime, HalvesAndFieldsConvertWithoutLoss) {
  const Halves cases[] = {
      {{1899, 12, 30}, {0, 0, 0, 0}},    {{1900, 2, 28}, {23, 59, 59, 999}}, {{2000, 2, 29}, {12, 0, 0, 1}},
      {{2024, 12, 31}, {8, 5, 0, 250}},  {{1, 1, 1}, {0, 0, 0, 0}},          {{9999, 12, 31}, {23, 59, 59, 999}},
  };
  for (const auto& c : cases) {
    const DateTime w = MakeDateTime(c.date, c.time);
    EXPECT_EQ(DatePart(w), c.date) << c.date.year;
    EXPECT_EQ(TimePart(w), c.time) << c.date.year;
    const DateTimeParts p = DecodeDateTime(w);
    EXPECT_EQ(EncodeDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second, p.msec), w);
    // The clock counts the same days from 30/12/1899 as the stored serial.
    constexpr std::chrono::local_days kZero{std::chrono::year{1899} / 12 / 30};
    EXPECT_EQ((std::chrono::floor<std::chrono::days>(w) - kZero).count(), c.date.Serial());
    EXPECT_EQ(DateOf(w), EncodeDateTime(c.date.year, c.date.month, c.date.day));
  }
  EXPECT_EQ(DayOfWeek(EncodeDateTime(2024, 3, 31, 23, 59)), 0);  // a Sunday
  EXPECT_EQ(DayOfWeek(EncodeDateTime(2026, 12, 26)), 6);          // a Saturday
  // Fields beyond their range carry over, as clock arithmetic does.
  EXPECT_EQ(EncodeDateTime(2025, 1, 31, 24, 0, 0), EncodeDateTime(2025, 2, 1));
}

// Encoding, decoding, the pt-BR and ISO texts and the pattern formatting all
// agree on one value, across leap days and the last millisecond of a day.
TEST(DateTime, RoundTripsThroughEveryForm) {
  struct Case {
    Date date;
    Time time;
    std::string_view br, iso, pattern;  // pattern: "dd/mm/yyyy hh:nn:ss.zzz"
  } cases[] = {
      {{2024, 2, 29}, {0, 0, 0, 0}, "29/02/2024", "2024-02-29 00:00:00", "29/02/2024 00:00:00.000"},
      {{2000, 2, 29}, {23, 59, 59, 0}, "29/02/2000 23:59:59", "2000-02-29 23:59:59", "29/02/2000 23:59:59.000"},
      {{2023, 12, 31}, {23, 59, 59, 999}, "31/12/2023 23:59:59", "2023-12-31 23:59:59",
       "31/12/2023 23:59:59.999"},
      {{1899, 12, 30}, {0, 0, 0, 1}, "30/12/1899 00:00:00", "1899-12-30 00:00:00", "30/12/1899 00:00:00.001"},
  };
  for (const auto& c : cases) {
    const DateTime v = MakeDateTime(c.date, c.time);
    EXPECT_EQ(convert::FormatDateTime(v), c.br) << c.iso;
    EXPECT_EQ(convert::IsoDateTime(v), c.iso);
    EXPECT_EQ(FormatDateTimePattern(v, "dd/mm/yyyy hh:nn:ss.zzz"), c.pattern);
    // The texts carry whole seconds: reading them back drops the milliseconds only.
    const DateTime whole = std::chrono::floor<std::chrono::seconds>(v);
    EXPECT_EQ(convert::TryParseIsoDateTime(c.iso), whole) << c.iso;
    EXPECT_EQ(convert::TryParseDateTime(c.br), whole) << c.br;
  }
  // One millisecond before midnight is still the same day; one more is the next.
  const DateTime last = EncodeDateTime(2024, 2, 28, 23, 59, 59, 999);
  EXPECT_EQ(DatePart(last), (Date{2024, 2, 28}));
  EXPECT_EQ(DatePart(last + std::chrono::milliseconds{1}), (Date{2024, 2, 29}));
  EXPECT_EQ(DatePart(EncodeDateTime(2023, 2, 28, 23, 59, 59, 999) + std::chrono::milliseconds{1}),
            (Date{2023, 3, 1}));
  EXPECT_EQ(DateOf(last), EncodeDateTime(2024, 2, 28));
  // A day that does not exist is refused by the readers.
  EXPECT_FALSE(convert::TryParseIsoDateTime("2023-02-29 10:00:00"));
  EXPECT_FALSE(convert::TryParseDateTime("29/02/1900"));
}

TEST(DateTime, PatternFormatting) {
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
    EXPECT_EQ(FormatDateTimePattern(p, c.pattern), c.text) << c.pattern;
    EXPECT_EQ(FormatDateTimePattern(EncodeDateTime(2025, 3, 7, 8, 5, 9, 42), c.pattern), c.text) << c.pattern;
    EXPECT_EQ(FormatDateTimePattern(MakeDateTime({2025, 3, 7}, {8, 5, 9, 42}), c.pattern), c.text) << c.pattern;
  }
  // Values wider than the token or negative keep all their characters.
  EXPECT_EQ(FormatDateTimePattern(DateTimeParts{12345, 1, 1, 0, 0, 0, 0}, "yyyy"), "12345");
  EXPECT_EQ(FormatDateTimePattern(DateTimeParts{-5, 1, 1, 0, 0, 0, 0}, "yy|yyyy"), "-5|00-5");
  EXPECT_EQ(FormatDateTimePattern(DateTimeParts{1, 1, 1, 0, 0, 0, 7}, "yyyy zzz"), "0001 007");
}

TEST(DateTime, NowIsTheCalendarClock) {
  auto ms = [](const Date& d) { return d.Serial() * 86400000LL; };
  const long long before = ms(Date::Today());
  const DateTime now = NowLocal();
  const long long at = ms(DatePart(now)) + TimePart(now).Msecs();
  const long long after = ms(Date::Today()) + 86400000LL;
  EXPECT_LE(before, at);
  EXPECT_LT(at, after);
}

TEST(DateTime, ASetClockRulesTodayUntilItsScopeEnds) {
  const Date real = Date::Today();
  {
    ScopedClock relogio(EncodeDateTime(2026, 12, 31, 23, 59, 59));
    EXPECT_EQ(Date::Today(), (Date{2026, 12, 31}));
    EXPECT_EQ(TimePart(NowLocal()), (Time{23, 59, 59, 0}));
  }
  const Date depois = Date::Today();
  EXPECT_TRUE(depois == real || depois.Serial() == real.Serial() + 1);  // midnight may pass
}

}  // namespace
}  // namespace quinvo
