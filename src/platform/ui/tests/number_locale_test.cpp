// Numbers keep the point on a desktop whose locale writes them with a comma.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/application.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Builds the Brazilian locale into `dir` with the C library's own tool, as a
// machine with the locale installed would hold it.
bool BuildBrazilianLocale(const fs::path& dir) {
  const std::string target = (dir / "pt_BR.UTF-8").string();
  const char* argv[] = {"localedef", "-i", "pt_BR", "-f", "UTF-8", target.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return fs::exists(target);
}

std::string TwoDecimals(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

TEST(NumberLocale, TheUsersCommaLocaleLeavesNumbersWithThePoint) {
  char tmpl[] = "/tmp/quinvo-locale-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  struct Cleanup {
    fs::path dir;
    std::string before;
    ~Cleanup() {
      std::setlocale(LC_ALL, before.c_str());
      unsetenv("LOCPATH");
      fs::remove_all(dir);
    }
  } cleanup{dir, std::setlocale(LC_ALL, nullptr)};
  if (!BuildBrazilianLocale(dir)) GTEST_SKIP() << "localedef cannot build pt_BR.UTF-8 on this machine";
  setenv("LOCPATH", dir.c_str(), 1);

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
