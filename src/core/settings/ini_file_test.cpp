/*
 * Runs TIniFile against real files in a temporary folder and compares raw bytes, permission bits
 * and folder contents as well as the values read back. The fixture makes a new folder for each
 * test and removes it with its contents afterwards, so the tests do not see each other's files.
 * The last test also writes a sample settings file to the test output folder, which TearDown
 * leaves in place.
 */
#include "core/settings/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/exception.h"
#include "platform/base/testing/test_output.h"

namespace quinvo {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/quinvo-ini-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(IniFileTest, LineBreaksInAValueCannotAddSectionsOrKeys) {
  TIniFile ini(dir_ / "Conexao.ini");
  const std::string injected = "x\r\n[WebService]\r\nAmbiente=1";
  ini.WriteString("Zeos", "HostName", injected);
  ini.WriteString("Zeos", "Database", "C:\\Quinvo\\DB\\");
  EXPECT_EQ(ini.ReadString("Zeos", "HostName"), injected);
  EXPECT_FALSE(ini.SectionExists("WebService"));
  EXPECT_FALSE(ini.ValueExists("WebService", "Ambiente"));
  EXPECT_EQ(ini.ReadString("zeos", "DATABASE"), "C:\\Quinvo\\DB\\");
  // The value with line breaks is quoted and escaped onto one line, while the backslashes of the
  // ordinary path stay single and unquoted.
  EXPECT_EQ(Read(ini.FileName()),
            "[Zeos]\r\nHostName=\"x\\r\\n[WebService]\\r\\nAmbiente=1\"\r\nDatabase=C:\\Quinvo\\DB\\\r\n");

  std::string before = Read(ini.FileName());
  EXPECT_THROW(ini.WriteString("Zeos\r\n[X]", "k", "v"), Exception);
  EXPECT_THROW(ini.WriteString("Zeos", "k\n[X]", "v"), Exception);
  EXPECT_EQ(Read(ini.FileName()), before);
}

TEST_F(IniFileTest, WritesKeepPermissionsAndReplaceALinkInsteadOfFollowingIt) {
  fs::path f = dir_ / "Conexao.ini";
  TIniFile ini(f);
  ini.WriteString("A", "k", "1");
  ::chmod(f.c_str(), 0600);
  ini.WriteString("A", "k", "2");
  struct stat st{};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // A new file is its owner's alone; an existing file keeps what it had.
  fs::path nova = dir_ / "nova.ini";
  TIniFile(nova).WriteString("A", "k", "1");
  ASSERT_EQ(::stat(nova.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ::chmod(nova.c_str(), 0644);
  TIniFile(nova).WriteString("A", "k", "2");
  ASSERT_EQ(::stat(nova.c_str(), &st), 0);
  // 0644 differs from the 0600 of a new file, so this can only pass when the bits of the replaced
  // file are carried over.
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  fs::remove(nova);

  fs::path elsewhere = dir_ / "elsewhere.txt";
  std::ofstream(elsewhere) << "untouched";
  fs::path link = dir_ / "link.ini";
  fs::create_symlink(elsewhere, link);
  TIniFile(link).WriteString("A", "k", "1");
  // The link itself gives way to a regular file, and the file it pointed to keeps its text.
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(Read(elsewhere), "untouched");
  EXPECT_EQ(TIniFile(link).ReadString("A", "k"), "1");
  // nova.ini was removed above, which leaves Conexao.ini, elsewhere.txt and link.ini.
  size_t entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 3u);  // no temporary left
}

// A file above the cap is refused with its name, for reads and writes, and
// stays as it was.
TEST_F(IniFileTest, AFileAboveTheCapIsRefusedAndKept) {
  const fs::path f = dir_ / "Grande.ini";
  {
    std::ofstream o(f, std::ios::binary);
    o << "[Zeos]\r\nHostName=servidor\r\n";
    // Seeking past the end and writing two bytes there makes the file exactly kMaxIniBytes + 2
    // long without filling the gap by hand. The start is a valid section and key, so the size
    // alone causes the refusal.
    o.seekp(static_cast<std::streamoff>(kMaxIniBytes));
    o << "\r\n";
  }
  TIniFile ini(f);
  try {
    (void)ini.ReadString("Zeos", "HostName");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "O arquivo " + f.string() + " excede o limite de 4 MB.");
  }
  EXPECT_THROW(ini.WriteString("Zeos", "HostName", "outro"), Exception);
  EXPECT_EQ(fs::file_size(f), kMaxIniBytes + 2);

  // A settings file of the usual size, left for the reader's fuzz harness.
  {
    const fs::path seed = quinvo::test_output::Folder("settings") / "ConfiguracoesQuinvo.ini";
    // WriteString keeps the lines it finds, so the sample of an earlier run has to go first.
    fs::remove(seed);
    TIniFile cfg(seed);
    cfg.WriteString("Zeos", "HostName", "localhost");
    cfg.WriteString("Zeos", "Database", "C:\\Quinvo\\DB\\QUINVO.FDB");
    cfg.WriteInteger("WebService", "Ambiente", 2);
    cfg.WriteString("Geral", "Observacao", "linha 1\r\nlinha 2");
    EXPECT_EQ(cfg.ReadInteger("WebService", "Ambiente"), 2);
  }
}

}  // namespace
}  // namespace quinvo
