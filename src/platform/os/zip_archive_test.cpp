/*
 * Exercises the ZIP reader and writer against real files in a per-process scratch folder. Each
 * test makes its archives either through ZipWriter or, when it needs names or modes given raw,
 * through a helper that calls libzip directly. The refusal tests look at three things: that
 * ZipError is thrown, that its text holds the expected Portuguese fragment, and that the disk is
 * as it was. Rewording a message in the reader therefore breaks tests here.
 */
#include "platform/os/zip_archive.h"
#include "platform/base/testing/test_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using namespace quinvo::os;

namespace {

// The process id in the path keeps two runs at the same time apart. Within one run the name must
// differ per test, since an existing folder of that name is emptied first.
fs::path Dir(const std::string& name) {
  fs::path d = quinvo::test_output::Folder() / ("zip-" + std::to_string(getpid())) / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// An archive written with libzip itself, names and modes as given, so that
// the reader's refusals can be shown on entries the writer would refuse.
struct RawEntry {
  std::string name;
  std::string data;
  mode_t mode = S_IFREG | 0644;
};
// The ASSERT lines return from this helper only, so after a failure the calling test goes on with
// a missing or incomplete archive.
void WriteRaw(const fs::path& file, const std::vector<RawEntry>& entries) {
  int err = 0;
  zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(za, nullptr);
  for (const auto& e : entries) {
    // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
    // `entries` has to outlive that call, which the reference parameter ensures.
    zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
    zip_int64_t i = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(i, 0) << e.name;
    // The Unix mode lives in the upper 16 bits of the external attributes, hence the shift:
    // S_IFREG | 0755 is 0x81ED and is stored as 0x81ED0000. The link and execute-bit cases depend
    // on it.
    zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(e.mode) << 16);
  }
  ASSERT_EQ(zip_close(za), 0);
}

TEST(Zip, WrittenEntriesComeBackByteForByte) {
  fs::path d = Dir("roundtrip");
  std::string bin;
  // Multiplying by 7 runs through all 256 byte values before repeating, so zero bytes and line
  // ends are in the data and a text-mode read or a stop at NUL would show.
  for (int i = 0; i < 70000; ++i) bin += static_cast<char>(i * 7);
  { std::ofstream(d / "banco.fdb", std::ios::binary) << bin; }
  {
    ZipWriter w(d / "a.zip", 1);
    w.AddFile("DADOS_Quinvo.FDB", d / "banco.fdb");
    w.AddData("Schemas/nfe_v4.00.xsd", "<xs:schema/>");
    w.AddData("vazio.txt", "");
    w.Close();
  }
  ZipReader r(d / "a.zip");
  ASSERT_EQ(r.Entries().size(), 3u);
  EXPECT_EQ(r.Entries()[0].size, bin.size());
  EXPECT_EQ(r.Read("DADOS_Quinvo.FDB"), bin);
  EXPECT_TRUE(r.Has("Schemas/nfe_v4.00.xsd"));
  auto files = r.ExtractAll(d / "out");
  EXPECT_EQ(files.size(), 3u);
  EXPECT_EQ(Read(d / "out" / "Schemas" / "nfe_v4.00.xsd"), "<xs:schema/>");
  EXPECT_EQ(Read(d / "out" / "DADOS_Quinvo.FDB"), bin);
  // The entry holds 70000 bytes, so a cap of 100 must throw rather than return a shortened string.
  EXPECT_THROW(r.Read("DADOS_Quinvo.FDB", 100), ZipError);
  EXPECT_THROW(r.Read("nao-existe"), ZipError);

  // From memory, the same; an executable entry keeps its execute bit.
  WriteRaw(d / "x.zip", {{"bin/programa", "ELF", S_IFREG | 0755}, {"leia.txt", "oi"}});
  ZipReader m = ZipReader::FromMemory(Read(d / "x.zip"));
  m.ExtractAll(d / "x");
  EXPECT_TRUE((fs::status(d / "x" / "bin" / "programa").permissions() & fs::perms::owner_exec) != fs::perms::none);
  EXPECT_TRUE((fs::status(d / "x" / "leia.txt").permissions() & fs::perms::owner_exec) == fs::perms::none);
}

TEST(Zip, ArchivesWithUnsafeEntriesAreRefusedWhole) {
  fs::path d = Dir("unsafe");
  struct Case {
    std::vector<RawEntry> entries;
    std::string reason;
  };
  // The repeated names are spelled differently on purpose: libzip refuses to add the very same
  // name twice, while the reader has to see that "pasta/x.txt", "pasta\x.txt" and "pasta/./x.txt"
  // are one file.
  std::vector<Case> cases = {
      {{{"ok.txt", "a"}, {"../x", "b"}}, "\"..\""},
      {{{"pasta/../../x", "b"}}, "\"..\""},
      {{{"pasta\\..\\..\\x", "b"}}, "\"..\""},
      {{{"/etc/cron.d/x", "b"}}, "absoluto"},
      {{{"\\Windows\\x", "b"}}, "absoluto"},
      {{{"C:x.exe", "b"}}, "absoluto"},
      {{{"ok.txt", "a"}, {"link", "/etc/passwd", S_IFLNK | 0777}}, "link"},
      {{{"pasta/x.txt", "a"}, {"pasta\\x.txt", "bb"}}, "repetida"},
      {{{"pasta/x.txt", "a"}, {"pasta/./x.txt", "bb"}}, "repetida"},
      // A file that is also the folder of another entry, in either order.
      {{{"x", "a"}, {"x/evil.txt", "b"}}, "\"x\" é um arquivo do próprio pacote"},
      {{{"a/x/evil.txt", "b"}, {"a//x", "a"}}, "\"a/x\" é um arquivo do próprio pacote"},
      {{{"x", "a"}, {"x/", ""}}, "\"x\" é um arquivo do próprio pacote"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].entries.back().name);
    fs::path z = d / ("c" + std::to_string(i) + ".zip");
    WriteRaw(z, cases[i].entries);
    try {
      ZipReader r(z);
      r.ExtractAll(d / "out");
      ADD_FAILURE() << "opened";
    } catch (const ZipError& e) {
      // Matching the reason shows that the entry was refused by the intended check and not by some
      // other one that happens to throw as well.
      EXPECT_NE(std::string(e.what()).find(cases[i].reason), std::string::npos) << e.what();
    }
    // No extraction is asked for here, so opening from memory must already refuse the archive.
    EXPECT_THROW(ZipReader::FromMemory(Read(z)), ZipError);
  }
  // One look after the loop covers all cases, since they share the same destination and none may
  // even create it.
  EXPECT_FALSE(fs::exists(d / "out"));
  EXPECT_FALSE(fs::exists(d.parent_path() / "x"));
  // The writer refuses the climbing name when the entry is added, with no need to reach Close().
  EXPECT_THROW(ZipWriter(d / "w.zip").AddData("../fora.txt", "x"), ZipError);
}

// A destination that already holds a link (to a folder or in place of a
// file) is never written through: the archive is refused before any entry
// lands, and what the link points at stays as it was.
TEST(Zip, LinksPlantedInTheDestinationAreNeverFollowed) {
  fs::path d = Dir("planted");
  fs::path fora = d / "fora";
  fs::create_directories(fora);
  { std::ofstream(fora / "alvo.txt") << "original"; }
  // `plant` puts the link into a fresh destination before extraction; `entries` then holds a
  // harmless first file followed by one whose way crosses that link.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
    std::vector<RawEntry> entries;
  };
  const std::vector<Case> cases = {
      {"folder link", [&](const fs::path& dest) { fs::create_directory_symlink(fora, dest / "Schemas"); },
       {{"primeiro.txt", "a"}, {"Schemas/alvo.txt", "trocado"}}},
      {"deeper folder link",
       [&](const fs::path& dest) {
         fs::create_directories(dest / "a");
         fs::create_directory_symlink(fora, dest / "a" / "b");
       },
       {{"primeiro.txt", "a"}, {"a/b/c/novo.txt", "x"}}},
      {"folder entry through a link", [&](const fs::path& dest) { fs::create_directory_symlink(fora, dest / "p"); },
       {{"primeiro.txt", "a"}, {"p/", ""}}},
      {"file link", [&](const fs::path& dest) { fs::create_symlink(fora / "alvo.txt", dest / "alvo.txt"); },
       {{"primeiro.txt", "a"}, {"alvo.txt", "trocado"}}},
      {"backslash names", [&](const fs::path& dest) { fs::create_directory_symlink(fora, dest / "Schemas"); },
       {{"primeiro.txt", "a"}, {"Schemas\\alvo.txt", "trocado"}}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    fs::path dest = d / ("dest" + std::to_string(i));
    fs::create_directories(dest);
    cases[i].plant(dest);
    fs::path z = d / ("p" + std::to_string(i) + ".zip");
    WriteRaw(z, cases[i].entries);
    // Opened outside the try block because the archive itself is valid: only the destination is at
    // fault, so the refusal has to come from ExtractAll.
    ZipReader r(z);
    try {
      r.ExtractAll(dest);
      ADD_FAILURE() << "extracted";
    } catch (const ZipError& e) {
      EXPECT_NE(std::string(e.what()).find("link"), std::string::npos) << e.what();
    }
    // "primeiro.txt" is the first entry and crosses no link. Checking entry by entry while writing
    // would have left it behind, so its absence shows that all ways are checked first.
    EXPECT_FALSE(fs::exists(dest / "primeiro.txt"));  // nothing unpacked
    EXPECT_EQ(Read(fora / "alvo.txt"), "original");
    size_t em_fora = 0;
    // Counts whatever else appeared behind the link. Following "a/b" for "a/b/c/novo.txt", for
    // example, would leave both "c" and "novo.txt" here.
    for (const auto& e : fs::recursive_directory_iterator(fora)) em_fora += e.path().filename() != "alvo.txt";
    EXPECT_EQ(em_fora, 0u);
  }
  // A destination without links takes the same archive; a real file there is replaced.
  fs::path limpo = d / "limpo";
  fs::create_directories(limpo / "Schemas");
  { std::ofstream(limpo / "Schemas" / "alvo.txt") << "velho"; }
  // Uses the archive of the first case, so that case must stay first in the list and keep its
  // "Schemas/alvo.txt" entry.
  ZipReader(d / "p0.zip").ExtractAll(limpo);
  EXPECT_EQ(Read(limpo / "Schemas" / "alvo.txt"), "trocado");
  EXPECT_EQ(Read(limpo / "primeiro.txt"), "a");
  size_t restos = 0;
  // Any other name in the folder would be a temporary file left over from the replacement.
  for (const auto& e : fs::directory_iterator(limpo / "Schemas")) restos += e.path().filename() != "alvo.txt";
  EXPECT_EQ(restos, 0u);
}

TEST(Zip, LimitsAndBadFilesFailCleanly) {
  fs::path d = Dir("limits");
  WriteRaw(d / "big.zip", {{"a", std::string(5000, 'a')}, {"b", std::string(5000, 'b')}});
  ZipLimits small;
  // Each entry is 5000 bytes and passes alone; only the sum of 10000 exceeds 6000.
  small.max_total_bytes = 6000;
  EXPECT_THROW(ZipReader(d / "big.zip", small), ZipError);
  // Back to the defaults, so that the entry count (2 against 1) is the only limit that can refuse
  // the archive next.
  small = {};
  small.max_entries = 1;
  EXPECT_THROW(ZipReader(d / "big.zip", small), ZipError);
  { std::ofstream(d / "nao.zip") << "isto nao e zip"; }
  EXPECT_THROW(ZipReader(d / "nao.zip"), ZipError);
  // Begins with the signature of a ZIP entry but lacks the directory that ends an archive.
  EXPECT_THROW(ZipReader::FromMemory("PK\x03\x04 truncado"), ZipError);

  // A writer that fails or is not closed leaves the old archive.
  {
    // The writer targets an archive that exists. One add fails, a later one works, and the scope
    // ends without Close(), so the old entries must still be there.
    ZipWriter w(d / "big.zip");
    EXPECT_THROW(w.AddFile("x", d / "nao-existe"), ZipError);
    w.AddData("novo", "n");
  }
  ZipReader old(d / "big.zip");
  EXPECT_TRUE(old.Has("a"));
  EXPECT_FALSE(old.Has("novo"));
}

// An entry that packs a great deal of nothing (a ZIP bomb) is refused before
// anything is written, alone or spread over many small entries; ordinary
// text and files that do not pack pass.
TEST(Zip, EntriesThatUnpackFarBeyondTheirPackedSizeAreRefused) {
  fs::path d = Dir("ratio");
  // At 3 MiB the noise is above the 1 MiB free of the ratio check, so it passes because it hardly
  // packs and not because it is small.
  std::string noise(3u << 20, '\0');
  std::uint32_t x = 2463534242u;
  for (char& c : noise) {
    // A xorshift generator: the fixed start gives the same bytes on every run. The start must not
    // be 0, as the state would then stay 0 and the noise would become zeros.
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x);
  }
  std::string schema;
  for (int i = 0; schema.size() < (2u << 20); ++i)
    schema += "<xs:element name=\"campo" + std::to_string(i) + "\" type=\"TString\" minOccurs=\"0\"/>\n";
  struct Case {
    const char* name;
    std::vector<RawEntry> entries;
    bool refused;
  };
  // With the default ratio of 200, the 16 MiB of zeros would need about 84 KB packed to pass, far
  // more than deflate leaves. The three 900 KiB entries are each below the free 1 MiB, but their
  // 2700 KiB together are not, so the rule for the whole archive catches them. The 100 KiB file
  // stays below both.
  const std::vector<Case> cases = {
      {"one entry of zeros", {{"bomba.xml", std::string(16u << 20, '\0')}}, true},
      {"many small entries of zeros",
       {{"a", std::string(900u << 10, 'a')}, {"b", std::string(900u << 10, 'b')}, {"c", std::string(900u << 10, 'c')}},
       true},
      {"a small file of one letter", {{"vazio.txt", std::string(100u << 10, ' ')}}, false},
      {"a schema", {{"schema.xsd", schema}}, false},
      {"noise", {{"ruido.bin", noise}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRaw(d / "a.zip", c.entries);
    const fs::path dest = d / "dest";
    fs::remove_all(dest);
    if (c.refused) {
      try {
        ZipReader r(d / "a.zip");
        ADD_FAILURE() << "accepted";
      } catch (const ZipError& e) {
        // The number in the text is the default max_ratio, so changing that default changes what
        // this must look for.
        EXPECT_NE(std::string(e.what()).find("200 vezes maior"), std::string::npos) << e.what();
      }
      EXPECT_FALSE(fs::exists(dest));
    } else {
      EXPECT_EQ(ZipReader(d / "a.zip").ExtractAll(dest).size(), c.entries.size());
    }
  }
}

}  // namespace
