/*
 * Checks the in-memory INI store by writing values, saving, reloading into a second object and
 * comparing, and by parsing text directly. The cases cover line breaks in values and names,
 * case-insensitive lookup, duplicates, erasure, a large section, and the permissions and exact
 * bytes of saved files. Tests that touch the disk each take their own emptied folder.
 */
#include "dfe/config/mem_ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/exception.h"
#include "platform/base/testing/test_output.h"

namespace fs = std::filesystem;
using namespace quinvo::dfe;

namespace {

// Emptied first, so a file left by an earlier run with the same process id cannot affect the
// result; the save test relies on its file being new.
fs::path TestDir(const std::string& name) {
  fs::path d = quinvo::test_output::Folder() / ("mem_ini-" + std::to_string(getpid())) / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Binary mode keeps the CRLF pairs as stored, which the exact comparison of saved bytes depends
// on.
std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(MemIniFile, LineBreaksInAValueCannotAddSectionsOrKeys) {
  fs::path f = TestDir("inject") / "DFe.ini";
  // Written raw, this value would reload as UF=x followed by a WebService section holding
  // Ambiente=1.
  const std::string injected = "x\r\n[WebService]\r\nAmbiente=1";
  TMemIniFile ini;
  ini.WriteString("DFe", "UF", injected);
  ini.WriteString("DFe", "Outro", "a\nb");
  ini.SaveToFile(f);

  // A separate object, so what is read back can only have come from the file.
  TMemIniFile back;
  ASSERT_TRUE(back.LoadFromFile(f));
  EXPECT_EQ(back.ReadString("DFe", "UF"), injected);
  EXPECT_EQ(back.ReadString("DFe", "Outro"), "a\nb");
  EXPECT_FALSE(back.SectionExists("WebService"));
  EXPECT_EQ(back.Sections(), std::vector<std::string>{"DFe"});
  EXPECT_EQ(back.ReadSection("DFe"), (std::vector<std::string>{"UF", "Outro"}));

  // Names cannot be escaped: refused, nothing changes.
  EXPECT_THROW(ini.WriteString("DFe\r\n[X]", "k", "v"), quinvo::Exception);
  EXPECT_THROW(ini.WriteString("DFe", "k\nAmbiente", "v"), quinvo::Exception);
  EXPECT_EQ(ini.Sections(), std::vector<std::string>{"DFe"});
  EXPECT_EQ(ini.ReadSection("DFe").size(), 2u);
}

TEST(MemIniFile, NamesIgnoreCaseFirstKeyWinsAndErasedSectionsGo) {
  TMemIniFile ini;
  // Holds a repeated key (UF, uf), a repeated section (DFe, dfe), a value ending in a backslash
  // and a quoted value; the backslash must not join the next line, and the quotes stay part of the
  // value.
  ini.SetText("; comment\r\n[DFe]\r\nUF=SP\r\nuf=RJ\r\npath=C:\\Quinvo\\TMP\\\r\n[dfe]\r\nNovo=1\r\n[B]\r\nk=\"q\"\r\n");
  EXPECT_EQ(ini.ReadString("dfe", "UF"), "SP");
  EXPECT_EQ(ini.ReadString("DFE", "Path"), "C:\\Quinvo\\TMP\\");
  // A repeated section keeps its first body: the later header's lines are skipped.
  EXPECT_FALSE(ini.ValueExists("DFe", "novo"));
  EXPECT_EQ(ini.ReadSection("DFe"), (std::vector<std::string>{"UF", "path"}));
  EXPECT_EQ(ini.ReadString("b", "K"), "\"q\"");
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"DFe", "B"}));
  // Updates the existing key although both names are spelled in another case.
  ini.WriteString("DFE", "uf", "MG");
  EXPECT_EQ(ini.ReadString("DFe", "UF"), "MG");
  // Removes the first section, so B moves from position 0-based 1 to 0 and must still be found by
  // name.
  ini.EraseSection("dfe");
  EXPECT_FALSE(ini.SectionExists("DFe"));
  EXPECT_EQ(ini.ReadString("B", "k"), "\"q\"");  // the index follows the erase
  ini.WriteString("C", "x", "1");
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(ini.ReadString("c", "X"), "1");
}

// How fast a large file loads is measured in mem_ini_bench.cpp.
TEST(MemIniFile, HundredThousandKeysLoadAndAreFoundWithoutRegardToCase) {
  std::string text = "[Big]\r\n";
  for (int i = 0; i < 100000; ++i) text += "Chave" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  TMemIniFile ini;
  ini.SetText(text);
  EXPECT_EQ(ini.ReadSection("Big").size(), 100000u);
  EXPECT_EQ(ini.ReadString("big", "chave99999"), "99999");
}

TEST(MemIniFile, SaveKeepsThePermissionsOfTheFileItReplaces) {
  fs::path f = TestDir("mode") / "secret.ini";
  TMemIniFile ini;
  ini.WriteString("A", "k", "1");
  ini.SaveToFile(f);
  struct stat st{};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permission and special bits.
  EXPECT_EQ(st.st_mode & 07777, 0600u);  // a new file is its owner's alone
  ::chmod(f.c_str(), 0640);
  ini.WriteString("A", "k", "2");
  ini.SaveToFile(f);
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  // 0640 differs from the 0600 of a new file, so this shows the mode was carried over, not set
  // afresh.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Read(f), "[A]\r\nk=2\r\n\r\n");
  // Here f is a regular file, so no folder can exist beneath it and the save has to throw.
  EXPECT_THROW(ini.SaveToFile(f / "not-a-folder" / "x.ini"), quinvo::Exception);
}

}  // namespace
