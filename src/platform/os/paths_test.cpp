#include "platform/os/paths.h"

#include <gtest/gtest.h>

namespace quinvo::paths {
namespace {

struct RootGuard {
  explicit RootGuard(const fs::path& r) { SetRoot(r); }
  ~RootGuard() { ResetRoot(); }
};

TEST(Paths, WindowsPathsMapBelowTheRoot) {
  RootGuard g("/data/q");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\Quinvo\\TMP\\QuinvArqTMP.db3", "/data/q/TMP/QuinvArqTMP.db3"},
      {"c:\\quinvo\\XML\\", "/data/q/XML"},
      {"C:\\Quinvo", "/data/q"},
      {"C:/Quinvo/PDF/NFe/a.pdf", "/data/q/PDF/NFe/a.pdf"},
      {"TMP\\x-nfe.xml", "/data/q/TMP/x-nfe.xml"},
      {"C:\\QuinvoOld\\a.txt", "/data/q/_C/QuinvoOld/a.txt"},
      {"D:\\Dados\\DADOS.FDB", "/data/q/_D/Dados/DADOS.FDB"},
      {"/var/lib/x.fdb", "/var/lib/x.fdb"},
  };
  for (const auto& c : cases) EXPECT_EQ(Resolve(c.in), fs::path(c.out)) << c.in;
}

TEST(Paths, BackToWindowsSpelling) {
  RootGuard g("/data/q");
  EXPECT_EQ(ToWindows("/data/q/XML/a.xml"), "C:\\Quinvo\\XML\\a.xml");
  EXPECT_EQ(ToWindows("/elsewhere/a.xml"), "/elsewhere/a.xml");
}

TEST(Paths, RootFromEnvironment) {
  ResetRoot();
  setenv("QUINVO_ROOT", "/tmp/quinvo-env-root", 1);
  EXPECT_EQ(Root(), fs::path("/tmp/quinvo-env-root"));
  EXPECT_EQ(Sub("Schemas\\NFe"), fs::path("/tmp/quinvo-env-root/Schemas/NFe"));
  unsetenv("QUINVO_ROOT");
}

}  // namespace
}  // namespace quinvo::paths
