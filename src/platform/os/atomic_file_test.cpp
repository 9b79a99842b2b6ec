#include "platform/os/atomic_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace quinvo::os {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

size_t Entries(const fs::path& d) {
  size_t n = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(d)) ++n;
  return n;
}

TEST(WriteFileAtomic, ReplacesWholeOrLeavesTheOldFile) {
  fs::path dir = fs::temp_directory_path() / ("quinvo-atomic-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path f = dir / "doc.xml";
  ASSERT_TRUE(WriteFileAtomic(f, "old"));
  EXPECT_EQ(Read(f), "old");

  // The hook sees half of the new content in a temporary file; the target keeps the old one.
  std::string seen;
  ASSERT_TRUE(WriteFileAtomic(f, "new content", [&](const std::string& tmp) {
    seen = Read(tmp);
    EXPECT_EQ(Read(f), "old");
  }));
  EXPECT_EQ(seen, "new c");
  EXPECT_EQ(Read(f), "new content");
  EXPECT_EQ(Entries(dir), 1u);

  // A hook that throws leaves the old file and no temporary behind.
  EXPECT_THROW(WriteFileAtomic(f, "third", [](const std::string&) { throw std::runtime_error("stop"); }),
               std::runtime_error);
  EXPECT_EQ(Read(f), "new content");
  EXPECT_EQ(Entries(dir), 1u);

  // A folder that does not exist is a failure, not a crash.
  EXPECT_FALSE(WriteFileAtomic(dir / "missing" / "x.xml", "x"));

  // A failing rename (the target is a folder) removes the temporary file.
  fs::create_directories(dir / "sub" / "inner");
  EXPECT_FALSE(WriteFileAtomic(dir / "sub", "x"));
  EXPECT_EQ(Entries(dir), 2u);
  EXPECT_EQ(Entries(dir / "sub"), 1u);
  fs::remove_all(dir);
}

TEST(WriteFileAtomic, KilledWriterLeavesTheOldFileAndNoTemporary) {
  fs::path dir = fs::temp_directory_path() / ("quinvo-atomic-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path f = dir / "settings.ini";
  ASSERT_TRUE(WriteFileAtomic(f, "old"));
  std::string big(1 << 20, 'n');
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child dies with half of the new content written, before the rename.
    WriteFileAtomic(f, big, [](const std::string&) { ::raise(SIGKILL); });
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not stopped";
  EXPECT_EQ(Read(f), "old");
  EXPECT_EQ(Entries(dir), 1u);
  fs::remove_all(dir);
}

TEST(WriteFileAtomic, ModeOfTheReplacedFileOrTheGivenOne) {
  fs::path dir = fs::temp_directory_path() / ("quinvo-atomic-mode-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto mode = [](const fs::path& p) {
    struct stat st{};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
  };
  fs::path f = dir / "a.ini";
  ASSERT_TRUE(WriteFileAtomic(f, "1"));
  EXPECT_EQ(mode(f), 0644u);  // a new file
  ::chmod(f.c_str(), 0600);
  ASSERT_TRUE(WriteFileAtomic(f, "2"));
  EXPECT_EQ(mode(f), 0600u);  // kept
  ASSERT_TRUE(WriteFileAtomic(f, "3", AtomicWrite{.mode = 0640}));
  EXPECT_EQ(mode(f), 0640u);  // taken
  ASSERT_TRUE(WriteFileAtomic(dir / "key", "k", AtomicWrite{.mode = 0600}));
  EXPECT_EQ(mode(dir / "key"), 0600u);

  // A symbolic link at the target is replaced, not followed.
  fs::path other = dir / "other.txt";
  ASSERT_TRUE(WriteFileAtomic(other, "keep"));
  fs::path link = dir / "link.ini";
  fs::create_symlink(other, link);
  ASSERT_TRUE(WriteFileAtomic(link, "new"));
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(Read(link), "new");
  EXPECT_EQ(Read(other), "keep");
  EXPECT_EQ(mode(link), 0644u);
  fs::remove_all(dir);
}

TEST(WriteFileAtomic, ContentWrittenInPiecesReplacesTheTargetAtTheEnd) {
  fs::path dir = fs::temp_directory_path() / ("quinvo-atomic-pieces-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path f = dir / "efd.txt";
  { std::ofstream(f) << "old"; }
  fs::path tmp = CreateTemporaryBeside(f);
  ASSERT_FALSE(tmp.empty());
  EXPECT_EQ(tmp.parent_path(), dir);
  { std::ofstream(tmp, std::ios::app) << "new "; }
  { std::ofstream(tmp, std::ios::app) << "content"; }
  EXPECT_EQ(Read(f), "old");  // untouched until the replacement
  EXPECT_TRUE(ReplaceWithTemporary(tmp, f));
  EXPECT_EQ(Read(f), "new content");
  EXPECT_EQ(Entries(dir), 1u);

  EXPECT_TRUE(CreateTemporaryBeside(dir / "missing" / "x.txt").empty());
  fs::path gone = CreateTemporaryBeside(f);
  fs::remove(gone);
  EXPECT_FALSE(ReplaceWithTemporary(gone, f));
  EXPECT_EQ(Read(f), "new content");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quinvo::os
