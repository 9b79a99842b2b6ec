/*
 * Does the calendar arithmetic: validity checks, day counts, splitting a local time point into
 * parts and joining it again, and writing it by a pattern. DecodeDateTime and EncodeDateTime are
 * the two ends most helpers pass through. The current time comes from NowLocal, which asks a
 * replaceable clock shared by the whole process and falls back to the machine's local time when
 * none is set. Date::Today follows that same clock.
 */
#include "platform/base/datetime.h"

#include "platform/base/clock.h"
#include "platform/base/utc_time.h"

#include <chrono>
#include <ctime>

namespace quinvo {

bool IsLeapYear(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Keeps a bad month from indexing outside the table; zero days also means that no day can be
  // valid in it.
  if (m < 1 || m > 12) return 0;
  return days[m - 1] + (m == 2 && IsLeapYear(y) ? 1 : 0);
}

bool Date::Valid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

bool Time::Valid() const {
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
         msec >= 0 && msec < 1000;
}

namespace {
// Days from 1970-01-01 (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so January and February belong to the year before and the leap day
  // falls at the end. 1970-01-01 is handled as month 10 of 1969: era 4, year 369 of the era and
  // day 306 of the year add up to 719468, and the final subtraction gives 0.
  y -= m <= 2;
  // Integer division truncates toward zero; the shift by 399 makes it round down for negative
  // years, so `yoe` stays within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
Date CivilFromDays(int64_t z) {
  z += 719468;
  // Rounds down for days before the shifted origin, as the inverse function does, so `doe` is
  // never negative.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365; without these corrections the last days of
  // leap cycles would land in the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp + (mp < 10 ? 3 : -9);
  // January and February were counted with the previous March-based year, so one is added back for
  // them.
  return Date{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}
constexpr int64_t kSerialEpoch = -25569;  // 1899-12-30 in days from 1970-01-01
}  // namespace

// Subtracting the negative epoch adds 25569: 1970-01-01 has serial 25569 and 1899-12-30 has serial
// 0.
int64_t Date::Serial() const { return DaysFromCivil(year, month, day) - kSerialEpoch; }
Date Date::FromSerial(int64_t days) { return CivilFromDays(days + kSerialEpoch); }

Date Date::Today() { return DatePart(NowLocal()); }

// Joins the parts without checking them; run Valid() first on values from outside, as the text
// readers do. A day past the month's end is not refused but rolls into the next month.
DateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  using namespace std::chrono;
  const local_days d{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                     std::chrono::day{static_cast<unsigned>(day)}};
  return DateTime{d} + hours{hour} + minutes{minute} + seconds{second} + milliseconds{msec};
}

DateTimeParts DecodeDateTime(DateTime value) {
  using namespace std::chrono;
  // floor rounds down even before 1970, where a plain cast would round toward zero and make the
  // time of day negative.
  const auto d = floor<days>(value);
  const year_month_day ymd{d};
  const int64_t ms = (value - d).count();
  DateTimeParts p;
  p.year = static_cast<int>(ymd.year());
  p.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  p.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  // The remainder is in milliseconds since midnight: 08:05:09 is 29109000, which gives hour 8,
  // then 485 % 60 = 5 minutes and 29109 % 60 = 9 seconds.
  p.hour = static_cast<int>(ms / 3600000);
  p.minute = static_cast<int>(ms / 60000 % 60);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.msec = static_cast<int>(ms % 1000);
  return p;
}

DateTime DateOf(DateTime value) { return DateTime{std::chrono::floor<std::chrono::days>(value)}; }

int DayOfWeek(DateTime value) {
  using namespace std::chrono;
  // 0 is Sunday and 6 is Saturday; FormatLongDate indexes its day names with this.
  return static_cast<int>(weekday{floor<days>(value)}.c_encoding());
}

DateTime MakeDateTime(const Date& d, const Time& t) {
  return EncodeDateTime(d.year, d.month, d.day, t.hour, t.minute, t.second, t.msec);
}

Date DatePart(DateTime value) {
  const DateTimeParts p = DecodeDateTime(value);
  return Date{p.year, p.month, p.day};
}

Time TimePart(DateTime value) {
  const DateTimeParts p = DecodeDateTime(value);
  return Time{p.hour, p.minute, p.second, p.msec};
}

namespace {
// The one slot for the replacement clock, created on first use. An empty function means the
// machine clock.
std::function<DateTime()>& Clock() {
  static std::function<DateTime()> clock;
  return clock;
}
DateTime MachineNow();
}  // namespace

DateTime NowLocal() {
  const auto& clock = Clock();
  return clock ? clock() : MachineNow();
}

void SetClock(std::function<DateTime()> clock) { Clock() = std::move(clock); }
bool ClockIsSet() { return static_cast<bool>(Clock()); }

ScopedClock::ScopedClock(DateTime fixed) { SetClock([fixed] { return fixed; }); }
ScopedClock::ScopedClock(std::function<DateTime()> clock) { SetClock(std::move(clock)); }
// Leaves the slot empty, so NowLocal reads the machine clock again after the scope ends.
ScopedClock::~ScopedClock() { SetClock({}); }

namespace {
DateTime MachineNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Taken from the same `now` as the seconds, so both describe one reading of the clock.
  int ms = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
}
}  // namespace

namespace {
// `v` zero-filled to `width`; a negative value or one wider than the token
// keeps all its characters ("-5" stays "-5").
void PutNumber(std::string& out, int v, int width) {
  static constexpr int kLimit[] = {1, 10, 100, 1000, 10000};
  // Short path for values that fit the token, written from the last digit back: 5 at width 2
  // stores '5', then '0'. The width limit guards both kLimit and the four-character buffer.
  if (v >= 0 && width <= 4 && v < kLimit[width]) {
    char buf[4];
    for (int i = width - 1; i >= 0; --i, v /= 10) buf[i] = static_cast<char>('0' + v % 10);
    out.append(buf, static_cast<size_t>(width));
    return;
  }
  std::string s = std::to_string(v);
  if (s.size() < static_cast<size_t>(width)) out.append(static_cast<size_t>(width) - s.size(), '0');
  out += s;
}

// Longer tokens first, so that "yyyy" wins over "yy".
struct PatternToken {
  std::string_view text;
  // Pointer to the member the token prints, so the table alone decides which part is read.
  int DateTimeParts::*field;
  int width;
  int modulo;  // 0: the whole value
};
constexpr PatternToken kTokens[] = {
    {"yyyy", &DateTimeParts::year, 4, 0},  {"yy", &DateTimeParts::year, 2, 100},
    {"mm", &DateTimeParts::month, 2, 0},   {"dd", &DateTimeParts::day, 2, 0},
    {"hh", &DateTimeParts::hour, 2, 0},    {"nn", &DateTimeParts::minute, 2, 0},
    {"ss", &DateTimeParts::second, 2, 0},  {"zzz", &DateTimeParts::msec, 3, 0},
};
}  // namespace

// At each position the first matching token wins, and a character that starts none is copied as it
// stands. "dd/mm/yyyy" gives "05/03/2025". Tokens are lower case, and minutes are "nn" because
// "mm" is the month.
std::string FormatDateTimePattern(const DateTimeParts& p, std::string_view f) {
  std::string out;
  out.reserve(f.size() + 4);
  for (size_t i = 0; i < f.size();) {
    const std::string_view rest = f.substr(i);
    const PatternToken* token = nullptr;
    for (const PatternToken& t : kTokens)
      if (rest.starts_with(t.text)) {
        token = &t;
        break;
      }
    if (!token) {
      out += f[i++];
      continue;
    }
    const int v = p.*(token->field);
    PutNumber(out, token->modulo ? v % token->modulo : v, token->width);
    i += token->text.size();
  }
  return out;
}

std::string FormatDateTimePattern(DateTime value, std::string_view pattern) {
  return FormatDateTimePattern(DecodeDateTime(value), pattern);
}

// Reads `local` in the machine's time zone and returns whole seconds since 1970 in UTC; the
// milliseconds are dropped.
int64_t UtcSecondsOf(DateTime local) {
  const DateTimeParts p = DecodeDateTime(local);
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, hence the two offsets.
  tm.tm_year = p.year - 1900;
  tm.tm_mon = p.month - 1;
  tm.tm_mday = p.day;
  tm.tm_hour = p.hour;
  tm.tm_min = p.minute;
  tm.tm_sec = p.second;
  tm.tm_isdst = -1;  // the zone decides whether summer time applies
  return static_cast<int64_t>(std::mktime(&tm));
}

}  // namespace quinvo
