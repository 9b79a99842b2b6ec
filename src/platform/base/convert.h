#pragma once
// The one converter between pt-BR texts and numbers/dates: decimal comma,
// "." as thousands separator in groups of three, dates dd/mm/yyyy with an
// optional " hh:nn[:ss]". Strict: a text that is not exactly a number or a
// valid date raises ConversionError. Callers that want "0 when empty or not
// a number" test with the Try* forms.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/datetime.h"
#include "platform/base/exception.h"

namespace quinvo {

class ConversionError : public Exception {
 public:
  using Exception::Exception;
};

// Exact fixed-point number: value = units / 10^scale.
struct Decimal {
  int64_t units = 0;
  int scale = 0;
  double ToDouble() const;
  // Same value at another scale, rounded half away from zero.
  Decimal Rescaled(int new_scale) const;
  bool operator==(const Decimal& o) const;  // by value: 1.50 == 1.5
};

namespace convert {

// "1.234,56", "-12", "0,5", "+3". Blanks around are ignored. Empty -> nullopt.
std::optional<Decimal> TryParseDecimal(std::string_view text);
std::optional<double> TryParseFloat(std::string_view text);
std::optional<int64_t> TryParseInteger(std::string_view text);  // no decimals
std::optional<Date> TryParseDate(std::string_view text);        // d/m/yyyy
std::optional<Time> TryParseTime(std::string_view text);        // hh:nn[:ss]
// d/m/yyyy[ hh:nn[:ss]]
std::optional<DateTime> TryParseDateTime(std::string_view text);

// Throwing forms; `what` names the field or parameter in the message.
// They never see empty text: callers map empty to null first.
Decimal ParseDecimal(std::string_view text, std::string_view what = {});
double ParseFloat(std::string_view text, std::string_view what = {});
int64_t ParseInteger(std::string_view text, std::string_view what = {});
Date ParseDate(std::string_view text, std::string_view what = {});
Time ParseTime(std::string_view text, std::string_view what = {});
DateTime ParseDateTime(std::string_view text, std::string_view what = {});
bool ParseBool(std::string_view text, std::string_view what = {});  // True/False/Sim/Não/S/N/1/0

// Shortest text that reads back the same value: 10.5 -> "10,5", 3.0 -> "3".
// No thousands separators (as the regional FloatToStr).
std::string FormatFloat(double value);
// 15 significant digits at most, as the regional default text of a number.
std::string FormatDecimal(const Decimal& value);  // "1234,50" keeps the scale
std::string FormatInteger(int64_t value);
std::string FormatDate(const Date& d);          // "15/03/2025"
std::string FormatLongDate(const Date& d);      // the long date: "sábado, 15 de março de 2025"
std::string FormatTime(const Time& t);          // "08:05:00"
std::string FormatDateTime(const DateTime& dt); // "15/03/2025 08:05:00"; date only when the time is 00:00:00
// Fixed decimals with thousands separators: (1234.5, 2) -> "1.234,50".
std::string FormatMoney(double value, int decimals = 2);

// ISO texts for stores that sort dates as text (the SQLite work file).
std::string IsoDate(const Date& d);              // "2025-03-15"
std::string IsoDateTime(const DateTime& dt);     // "2025-03-15 08:05:00"
std::string IsoTime(const Time& t);              // "08:05:00"
std::optional<Date> TryParseIsoDate(std::string_view text);
std::optional<DateTime> TryParseIsoDateTime(std::string_view text);  // date alone, " " or "T" separator
std::optional<Time> TryParseIsoTime(std::string_view text);

// Single-precision value widened through 7 significant digits, so 1.1f
// reads 1.1 and not 1.10000002384.
double WidenFloat(float value);

}  // namespace convert
}  // namespace quinvo
