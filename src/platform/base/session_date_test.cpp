#include "platform/base/session_date.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/testing/built_locale.h"

namespace quinvo::convert {
namespace {

// The session's short date: the date format of the locale the environment
// names, whatever separators it uses; the C locale's when none is named.
TEST(SessionDate, ShortDateFollowsTheSessionsLocale) {
  test_locale::BuiltLocales locales;
  if (!locales.Build("pt_BR") || !locales.Build("sv_SE")) GTEST_SKIP() << "localedef cannot build the locales here";
  const Date d{2026, 12, 20};
  struct Case {
    const char *locale, *text;
  };
  for (const Case& c : {Case{"pt_BR.UTF-8", "20/12/2026"}, Case{"sv_SE.UTF-8", "2026-12-20"}, Case{"C", "12/20/26"},
                        Case{"xx_NONE.UTF-8", "12/20/26"}}) {
    test_locale::BuiltLocales::Use(c.locale);
    EXPECT_EQ(FormatSessionShortDate(d), c.text) << c.locale;
  }
  // LC_TIME alone names the dates' locale under another language.
  unsetenv("LC_ALL");
  setenv("LANG", "C", 1);
  setenv("LC_TIME", "pt_BR.UTF-8", 1);
  EXPECT_EQ(FormatSessionShortDate(d), "20/12/2026");
}

// The session's long time: the time format of the same locale.
TEST(SessionDate, LongTimeFollowsTheSessionsLocale) {
  test_locale::BuiltLocales locales;
  if (!locales.Build("pt_BR") || !locales.Build("en_US")) GTEST_SKIP() << "localedef cannot build the locales here";
  const DateTime dt = EncodeDateTime(2026, 12, 20, 14, 30, 5);
  struct Case {
    const char *locale, *hora, *data_hora;
  };
  for (const Case& c : {Case{"pt_BR.UTF-8", "14:30:05", "20/12/2026 14:30:05"},
                        Case{"en_US.UTF-8", "02:30:05 PM", "12/20/2026 02:30:05 PM"},
                        Case{"C", "14:30:05", "12/20/26 14:30:05"}}) {
    test_locale::BuiltLocales::Use(c.locale);
    EXPECT_EQ(FormatSessionLongTime(TimePart(dt)), c.hora) << c.locale;
    EXPECT_EQ(FormatSessionDateTime(dt), c.data_hora) << c.locale;
  }
}

// The morning and afternoon marks: the texts of the session's locale (the
// Brazilian one has none).
TEST(SessionDate, MorningAndAfternoonMarksFollowTheSessionsLocale) {
  test_locale::BuiltLocales locales;
  if (!locales.Build("pt_BR") || !locales.Build("en_US")) GTEST_SKIP() << "localedef cannot build the locales here";
  struct Case {
    const char *locale, *manha, *tarde;
  };
  for (const Case& c : {Case{"pt_BR.UTF-8", "", ""}, Case{"en_US.UTF-8", "AM", "PM"}, Case{"C", "AM", "PM"}}) {
    test_locale::BuiltLocales::Use(c.locale);
    EXPECT_EQ(SessionMorningText(), c.manha) << c.locale;
    EXPECT_EQ(SessionAfternoonText(), c.tarde) << c.locale;
  }
}

}  // namespace
}  // namespace quinvo::convert
