/*
 * Checks how Windows paths map to native ones and back, where the root comes from, and which mode
 * new private folders get. The mapping tests pin the root through a guard that lifts the override
 * afterwards, while the environment test clears any override first so that QUINVO_ROOT decides.
 * The folder test works on real directories under the temp folder and removes them at the end.
 */
#include "platform/os/paths.h"
#include "platform/os/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace quinvo::paths {
namespace {

// Holds the process-wide root override for one test; the destructor drops it even when a failed
// assertion returns early, so later tests do not inherit "/data/q".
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
  // A path outside the root has no Windows spelling here and comes back unchanged.
  EXPECT_EQ(ToWindows("/elsewhere/a.xml"), "/elsewhere/a.xml");
}

TEST(Paths, RootFromEnvironment) {
  ResetRoot();
  // The test environment gives every test a root of its own: put it back.
  const char* antes = std::getenv("QUINVO_ROOT");
  // Copied into a string because the setenv below may invalidate the pointer getenv returned.
  const std::string anterior = antes ? antes : "";
  setenv("QUINVO_ROOT", "/tmp/quinvo-env-root", 1);
  EXPECT_EQ(Root(), fs::path("/tmp/quinvo-env-root"));
  EXPECT_EQ(Sub("Schemas\\NFe"), fs::path("/tmp/quinvo-env-root/Schemas/NFe"));
  if (antes) setenv("QUINVO_ROOT", anterior.c_str(), 1);
  else unsetenv("QUINVO_ROOT");
}

TEST(Paths, PrivateFoldersAreTheUsersOnly) {
  const fs::path base = fs::temp_directory_path() / ("quinvo-private-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base);
  fs::permissions(base, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  // Under umask 022 a plain mkdir with 0777 would give 0755, so finding 0700 below shows that the
  // mode does not depend on the umask.
  const mode_t antes = ::umask(022);
  EnsurePrivate(base / "Docs" / "NFe");
  ::umask(antes);
  for (const fs::path& p : {base / "Docs", base / "Docs" / "NFe"}) {
    ASSERT_TRUE(fs::is_directory(p)) << p;
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_all) << p;
  }
  // A folder already there keeps its mode.
  EXPECT_NE(fs::status(base).permissions() & fs::perms::others_read, fs::perms::none);
  // A file where a folder should be is an error, not a silent success.
  { std::ofstream(base / "arquivo") << "x"; }
  EXPECT_THROW(EnsurePrivate(base / "arquivo" / "sub"), fs::filesystem_error);
  fs::remove_all(base);
}

}  // namespace
}  // namespace quinvo::paths
