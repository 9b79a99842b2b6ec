/*
 * Checks the converter through tables of texts with their expected results, then single cases for
 * rounding, widening and day counts. Numbers are tested by their exact units and scale, refusals
 * both by the empty result of the Try forms and by the wording of the thrown error. The date cases
 * also exercise the datetime helpers that the converter builds on. Each table row passes its text
 * to the assertion in most loops, so a failure shows which input caused it.
 */
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quinvo::convert {
namespace {

// Compares units and scale, not a double, so a lost digit or a wrong scale cannot hide behind
// rounding. The rows cover grouping, a missing integer part, an explicit plus, outer blanks and
// leading zeros.
TEST(ConvertTest, DecimalTextsAccepted) {
  struct Case {
    const char* text;
    int64_t units;
    int scale;
  } cases[] = {
      {"1.234,56", 123456, 2}, {"0,5", 5, 1},       {"-12", -12, 0},       {"+3", 3, 0},
      {" 42 ", 42, 0},         {"1.000.000", 1000000, 0}, {",25", 25, 2}, {"007", 7, 0},
      {"123.456,789", 123456789, 3},
  };
  for (const auto& c : cases) {
    auto d = TryParseDecimal(c.text);
    ASSERT_TRUE(d.has_value()) << c.text;
    EXPECT_EQ(d->units, c.units) << c.text;
    EXPECT_EQ(d->scale, c.scale) << c.text;
  }
}

// Each text breaks one rule of the grammar: "1.5" has a dot without three digits after it,
// "1234.567" starts with a group of four, "1," has no decimals and "-" has no digits. Both readers
// must refuse them alike, since they share SplitNumber.
TEST(ConvertTest, MalformedNumbersRejectedNamingTheField) {
  for (const char* text : {"1.5", "12,3,4", "1.23", "1.2345", "1234.567", "abc", "1,", "-", "1 2",
                           "1.234.56", ".123", "1e5", "12a"}) {
    EXPECT_FALSE(TryParseDecimal(text).has_value()) << text;
    EXPECT_FALSE(TryParseFloat(text).has_value()) << text;
    try {
      ParseFloat(text, "o campo PRECO");
      // Reached only if ParseFloat returned; without it an accepted text would pass the test
      // silently.
      ADD_FAILURE() << text << " was accepted";
    } catch (const ConversionError& e) {
      EXPECT_NE(std::string(e.what()).find("PRECO"), std::string::npos) << e.what();
      // The message must quote the refused text as well as name the field.
      EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
    }
  }
}

// The one wording of a refused value, whatever reads it: the text, what it
// should have been and the box it came from; an empty box says so.
TEST(ConvertTest, RefusedValuesSpeakPortuguese) {
  struct Caso {
    std::string texto;
    Expected tipo;
    std::string campo, mensagem;
  } casos[] = {
      {"abc", Expected::Number, "\"Preço Varejo\"", "\"abc\" não é um número válido para \"Preço Varejo\""},
      {"", Expected::Integer, "\"Gateway\"", "É necessário informar um número inteiro em \"Gateway\""},
      {"  ", Expected::Integer, "", "É necessário informar um número inteiro"},
      {"31/02/2025", Expected::Date, "", "\"31/02/2025\" não é uma data (dd/mm/aaaa) válida"},
      {"25:00", Expected::Time, "", "\"25:00\" não é uma hora (hh:mm:ss) válida"},
  };
  for (const Caso& c : casos) {
    // Checks the built message first, then that the thrown error carries the same one.
    EXPECT_EQ(InvalidValueMessage(c.texto, c.tipo, c.campo), c.mensagem);
    try {
      FailInvalid(c.texto, c.tipo, c.campo);
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem);
    }
  }
  // Blank gives zero, a good number is parsed, and a bad one still throws.
  EXPECT_EQ(ParseFloatOrZero("  "), 0);
  EXPECT_EQ(ParseFloatOrZero("1.234,5"), 1234.5);
  EXPECT_THROW(ParseFloatOrZero("dez reais"), ConversionError);
}

// Blanks alone count as empty, for dates as well as numbers.
TEST(ConvertTest, EmptyTextIsNoValue) {
  EXPECT_FALSE(TryParseDecimal("").has_value());
  EXPECT_FALSE(TryParseDate("  ").has_value());
}

TEST(ConvertTest, FloatAndInteger) {
  EXPECT_DOUBLE_EQ(*TryParseFloat("1.234,56"), 1234.56);
  EXPECT_DOUBLE_EQ(*TryParseFloat("-0,001"), -0.001);
  EXPECT_EQ(*TryParseInteger("1.234"), 1234);
  EXPECT_EQ(*TryParseInteger("12,00"), 12);  // an integral value with zero decimals
  EXPECT_FALSE(TryParseInteger("12,5").has_value());
  // Twenty significant digits exceed the eighteen TryParseDecimal takes, so the result is empty
  // instead of an overflowed number.
  EXPECT_FALSE(TryParseInteger("99999999999999999999").has_value());
}

// The refused rows separate dates that do not exist, such as 29/02/2023, from texts of the wrong
// shape, such as a two-digit year or ISO order.
TEST(ConvertTest, DatesAndTimes) {
  struct Case {
    const char* text;
    bool ok;
    Date d;
  } cases[] = {
      {"15/03/2025", true, {2025, 3, 15}}, {"1/3/2025", true, {2025, 3, 1}},
      {"29/02/2024", true, {2024, 2, 29}}, {"29/02/2023", false, {}},
      {"31/02/2025", false, {}},           {"31/04/2025", false, {}},
      {"15/13/2025", false, {}},           {"2025-03-15", false, {}},
      {"15/03/25", false, {}},             {"15.03.2025", false, {}},
      {"00/03/2025", false, {}},
  };
  for (const auto& c : cases) {
    auto d = TryParseDate(c.text);
    EXPECT_EQ(d.has_value(), c.ok) << c.text;
    // The date is compared only when one was expected and found, so the refused rows can leave
    // theirs blank.
    if (c.ok && d) EXPECT_EQ(*d, c.d) << c.text;
  }
  auto dt = TryParseDateTime("15/03/2025 08:05");
  ASSERT_TRUE(dt);
  EXPECT_EQ(TimePart(*dt), (Time{8, 5, 0, 0}));
  dt = TryParseDateTime("15/03/2025 23:59:58");
  ASSERT_TRUE(dt);
  EXPECT_EQ(TimePart(*dt), (Time{23, 59, 58, 0}));
  // 24:00 and minute 61 have the right shape and fail only in Time::Valid().
  EXPECT_FALSE(TryParseDateTime("15/03/2025 24:00").has_value());
  EXPECT_FALSE(TryParseDateTime("15/03/2025 10:61").has_value());
  EXPECT_EQ(*TryParseTime("7:30"), (Time{7, 30, 0, 0}));
  EXPECT_THROW(ParseDate("31/02/2025", "o campo DATA"), ConversionError);
}

TEST(ConvertTest, Formatting) {
  EXPECT_EQ(FormatFloat(10.5), "10,5");
  EXPECT_EQ(FormatFloat(3.0), "3");
  // The sum is slightly above 0.3 in binary; fifteen significant digits round that excess away.
  EXPECT_EQ(FormatFloat(0.1 + 0.2), "0,3");
  EXPECT_EQ(FormatFloat(-1234.5), "-1234,5");
  EXPECT_EQ(FormatDecimal({123450, 2}), "1234,50");
  EXPECT_EQ(FormatDecimal({-5, 2}), "-0,05");
  EXPECT_EQ(FormatMoney(1234.5, 2), "1.234,50");
  EXPECT_EQ(FormatMoney(-1234567.891, 2), "-1.234.567,89");
  // A value that rounds to zero must not keep its minus sign.
  EXPECT_EQ(FormatMoney(-0.001, 2), "0,00");
  EXPECT_EQ(FormatDate({2025, 3, 5}), "05/03/2025");
  EXPECT_EQ(FormatLongDate({2025, 3, 5}), "quarta-feira, 5 de março de 2025");
  EXPECT_EQ(FormatLongDate({2026, 12, 31}), "quinta-feira, 31 de dezembro de 2026");
  EXPECT_EQ(FormatDateTime(EncodeDateTime(2025, 3, 5, 8, 5, 9)), "05/03/2025 08:05:09");
  EXPECT_EQ(FormatDateTime(EncodeDateTime(2025, 3, 5)), "05/03/2025");
  EXPECT_EQ(IsoDateTime(EncodeDateTime(2025, 3, 5, 8, 5, 9)), "2025-03-05 08:05:09");
  EXPECT_EQ(*TryParseIsoDateTime("2025-03-05T08:05:09"), EncodeDateTime(2025, 3, 5, 8, 5, 9));
  EXPECT_EQ(TryParseIsoDate("2025-03-05")->day, 5);
}

TEST(ConvertTest, DecimalRescaleRoundsHalfAwayFromZero) {
  // The dropped digit is exactly 5, the halfway case: 12.345 goes to 12.35, and the negative below
  // goes to -12.35, away from zero in both directions.
  EXPECT_EQ((Decimal{12345, 3}.Rescaled(2).units), 1235);
  EXPECT_EQ((Decimal{-12345, 3}.Rescaled(2).units), -1235);
  EXPECT_EQ((Decimal{15, 1}.Rescaled(3).units), 1500);
  EXPECT_TRUE((Decimal{150, 2} == Decimal{15, 1}));
}

TEST(ConvertTest, SinglePrecisionWidening) {
  // A plain cast of 1.1f would not equal the double 1.1, so exact equality here proves the trip
  // through decimal text.
  EXPECT_EQ(WidenFloat(1.1f), 1.1);
  EXPECT_EQ(WidenFloat(12.3456f), 12.3456);
  EXPECT_EQ(WidenFloat(0.0f), 0.0);
  EXPECT_EQ(WidenFloat(1234567.0f), 1234567.0);
}

TEST(ConvertTest, SerialDaysMatchTheOldDayCount) {
  // Pins the zero day of the serial count; a shift of one day in the epoch would break this and
  // the two lines below.
  EXPECT_EQ((Date{1899, 12, 30}.Serial()), 0);
  EXPECT_EQ((Date{2025, 3, 15}.Serial()), 45731);
  EXPECT_EQ(Date::FromSerial(45731), (Date{2025, 3, 15}));
  // 1900 is divisible by 100 but not by 400, so it is no leap year; 2000 is one.
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
}

}  // namespace
}  // namespace quinvo::convert
