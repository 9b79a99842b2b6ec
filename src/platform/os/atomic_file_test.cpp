#include "platform/os/atomic_file.h"

#include <gtest/gtest.h>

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
