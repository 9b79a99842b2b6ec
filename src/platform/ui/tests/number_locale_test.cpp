// Numbers keep the point on a desktop whose locale writes them with a comma.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/testing/built_locale.h"
#include "platform/ui/application.h"

namespace {

std::string TwoDecimals(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

TEST(NumberLocale, TheUsersCommaLocaleLeavesNumbersWithThePoint) {
  quinvo::test_locale::BuiltLocales locales;
  struct Cleanup {
    std::string before;
    ~Cleanup() { std::setlocale(LC_ALL, before.c_str()); }
  } cleanup{std::setlocale(LC_ALL, nullptr)};
  if (!locales.Build("pt_BR")) GTEST_SKIP() << "localedef cannot build pt_BR.UTF-8 on this machine";

  // What Qt does when the application starts on a Brazilian desktop.
  ASSERT_NE(std::setlocale(LC_ALL, "pt_BR.UTF-8"), nullptr);
  ASSERT_EQ(TwoDecimals(4), "4,00");  // the fault this guards against

  quinvo::ui::KeepNumbersInCForm();
  EXPECT_EQ(TwoDecimals(4), "4.00");
  EXPECT_EQ(std::to_string(1.5).substr(0, 3), "1.5");
  EXPECT_DOUBLE_EQ(std::strtod("1234.56", nullptr), 1234.56);
  // The rest of the user's locale stays: its characters are UTF-8.
  EXPECT_NE(std::string(std::setlocale(LC_CTYPE, nullptr)).find("pt_BR"), std::string::npos);
}

}  // namespace
