/*
 * Runs Download against a local mock server and checks both the result and what is left on disk.
 * One good download puts "abc" in the target; the failing cases then aim at that same target, so
 * their order after it matters. The last steps count the leftovers and follow a redirect to a
 * second file.
 */
#include "platform/net/downloader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/net/testing/mock_server.h"
#include "platform/base/testing/test_output.h"

namespace fs = std::filesystem;
using namespace quinvo::net;
using quinvo::net::testing::MockOptions;
using quinvo::net::testing::MockServer;

namespace {

TEST(Download, ReplacesTargetOnlyWhenEverythingChecks) {
  // The process id keeps test processes running side by side out of each other's folder;
  // remove_all clears what an earlier run with the same id left.
  fs::path dir = quinvo::test_output::Folder() / ("download-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "answers");
  std::ofstream(dir / "answers" / "tabela.txt", std::ios::binary) << "abc";
  MockOptions o;
  o.answers_dir = (dir / "answers").string();
  MockServer server(o);
  HttpClient client;
  // "dest" is not made here, so the first Download has to create the parent folder.
  fs::path target = dir / "dest" / "tabela.txt";

  // SHA-256("abc")
  const std::string sha = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
  DownloadOptions opt;
  opt.expected_sha256 = sha;
  DownloadResult r = Download(client, server.Url("/file/tabela.txt?ct=text/plain"), target, opt);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.size, 3u);
  std::ifstream f(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "abc");

  struct Case {
    std::string path, sha, error_start;
  } cases[] = {
      {"/status/404", "", "Falha ao baixar "},
      {"/empty", "", "Arquivo baixado de "},
      {"/file/tabela.txt", std::string(64, '0'), "Arquivo baixado de "},
      {"/redirect?to=/file/tabela.txt", std::string(64, '0'), "Arquivo baixado de "},
  };
  // The 404 and the empty body fail without any hash given; the other two get a hash that does not
  // match, the last one after a redirect.
  for (const auto& c : cases) {
    DownloadOptions bad;
    bad.expected_sha256 = c.sha;
    DownloadResult b = Download(client, server.Url(c.path), target, bad);
    EXPECT_FALSE(b.ok) << c.path;
    EXPECT_EQ(b.error.rfind(c.error_start, 0), 0u) << b.error;
    std::ifstream g(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(g), {}), "abc") << c.path;  // old file intact
  }
  // Nothing but the old file is left in the folder.
  size_t entries = 0;
  // A temporary file left behind by a failed download would make this 2.
  for ([[maybe_unused]] auto& e : fs::directory_iterator(target.parent_path())) ++entries;
  EXPECT_EQ(entries, 1u);
  // Redirects are followed.
  DownloadResult red = Download(client, server.Url("/redirect?to=/file/tabela.txt"), dir / "r.txt", opt);
  EXPECT_TRUE(red.ok) << red.error;
}

}  // namespace
