/*
 * Converts between a point on the local clock, its calendar fields and DateTime, and writes any of
 * them through a text pattern. EncodeDateTime and DecodeDateTime do the calendar work, and the
 * DateTime conversions go through them. The pattern overloads reduce their value to DateTimeParts
 * and share one scanner, which reads its tokens from kTokens and writes numbers with PutNumber.
 */
#include "platform/base/wall_clock.h"

namespace quinvo {

WallClock EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  using namespace std::chrono;
  // The date becomes a day count first and the time is added as durations, so hour 24 on
  // 31/01/2025 lands on midnight of 01/02/2025.
  const local_days d{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                     std::chrono::day{static_cast<unsigned>(day)}};
  return WallClock{d} + hours{hour} + minutes{minute} + seconds{second} + milliseconds{msec};
}

DateTimeParts DecodeDateTime(WallClock value) {
  using namespace std::chrono;
  // floor rounds towards the past, also before 1970, where the count is negative. One millisecond
  // before 1970 is -1: floor gives 31/12/1969 and leaves 86399999 ms, which reads 23:59:59.999.
  // Truncation would give the wrong day and a negative time.
  const auto d = floor<days>(value);
  const year_month_day ymd{d};
  const int64_t ms = (value - d).count();
  DateTimeParts p;
  p.year = static_cast<int>(ymd.year());
  p.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  p.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  p.hour = static_cast<int>(ms / 3600000);
  p.minute = static_cast<int>(ms / 60000 % 60);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.msec = static_cast<int>(ms % 1000);
  return p;
}

WallClock DateOf(WallClock value) { return WallClock{std::chrono::floor<std::chrono::days>(value)}; }

int DayOfWeek(WallClock value) {
  using namespace std::chrono;
  return static_cast<int>(weekday{floor<days>(value)}.c_encoding());
}

WallClock ToWallClock(const DateTime& v) {
  return EncodeDateTime(v.date.year, v.date.month, v.date.day, v.time.hour, v.time.minute, v.time.second,
                        v.time.msec);
}

DateTime ToDateTime(WallClock value) {
  const DateTimeParts p = DecodeDateTime(value);
  return DateTime{Date{p.year, p.month, p.day}, Time{p.hour, p.minute, p.second, p.msec}};
}

// Goes through DateTime::Now instead of reading a clock of its own, so both forms follow the same
// source.
WallClock NowLocal() { return ToWallClock(DateTime::Now()); }

namespace {
// `v` zero-filled to `width`; a negative value or one wider than the token
// keeps all its characters ("-5" stays "-5").
void PutNumber(std::string& out, int v, int width) {
  static constexpr int kLimit[] = {1, 10, 100, 1000, 10000};
  // The fast path covers values that fit the token; the width test runs before kLimit is indexed
  // and also keeps the digits within buf.
  if (v >= 0 && width <= 4 && v < kLimit[width]) {
    char buf[4];
    // Digits are filled from the right, so missing ones become zeros: 42 at width 3 gives "042".
    for (int i = width - 1; i >= 0; --i, v /= 10) buf[i] = static_cast<char>('0' + v % 10);
    out.append(buf, static_cast<size_t>(width));
    return;
  }
  std::string s = std::to_string(v);
  // Zeros go before the whole text, sign included: -5 at width 4 becomes "00-5".
  if (s.size() < static_cast<size_t>(width)) out.append(static_cast<size_t>(width) - s.size(), '0');
  out += s;
}

// Longer tokens first, so that "yyyy" wins over "yy".
struct PatternToken {
  std::string_view text;
  int DateTimeParts::*field;
  int width;
  int modulo;  // 0: the whole value
};
// Order matters just for tokens sharing a start: with "yy" first, "yyyy" would print the two-digit
// year twice.
constexpr PatternToken kTokens[] = {
    {"yyyy", &DateTimeParts::year, 4, 0},  {"yy", &DateTimeParts::year, 2, 100},
    {"mm", &DateTimeParts::month, 2, 0},   {"dd", &DateTimeParts::day, 2, 0},
    {"hh", &DateTimeParts::hour, 2, 0},    {"nn", &DateTimeParts::minute, 2, 0},
    {"ss", &DateTimeParts::second, 2, 0},  {"zzz", &DateTimeParts::msec, 3, 0},
};
}  // namespace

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
    // No token starts here, so one character is copied and the scan resumes at the next. "yyy" for
    // 2025 therefore gives "25y".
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

std::string FormatDateTimePattern(WallClock value, std::string_view pattern) {
  return FormatDateTimePattern(DecodeDateTime(value), pattern);
}

std::string FormatDateTimePattern(const DateTime& v, std::string_view pattern) {
  return FormatDateTimePattern(DateTimeParts{v.date.year, v.date.month, v.date.day, v.time.hour, v.time.minute,
                                             v.time.second, v.time.msec},
                               pattern);
}

}  // namespace quinvo
