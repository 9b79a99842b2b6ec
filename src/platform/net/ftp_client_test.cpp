/*
 * Exercises the FTP client against a test server that works on a real folder and logs the commands
 * it receives. The Ftp fixture starts one server per use and prepares a matching account; the
 * tests then compare files on the server side, files on the local side and the log. They cover a
 * round trip over TLS, failures that must leave the target alone, refused logins and certificates,
 * listings and the waiting callback.
 */
#include "platform/net/ftp_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/crypto/testing/test_pki.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/os/zip_archive.h"
#include "platform/base/testing/test_output.h"

namespace fs = std::filesystem;
using namespace quinvo::net;
using quinvo::net::testing::FtpTestOptions;
using quinvo::net::testing::FtpTestServer;

namespace {

// A missing file reads as an empty string, the same as an empty one.
std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void Write(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

// One server with its own folder, removed at the start so that files of an earlier run cannot
// satisfy a check. Names must differ between fixtures that are alive together.
struct Ftp {
  explicit Ftp(const std::string& name, bool tls) {
    dir = quinvo::test_output::Folder("ftp") / name;
    fs::remove_all(dir);
    FtpTestOptions o;
    o.root = dir / "server";
    o.tls = tls;
    o.log = dir / "commands.log";
    server = std::make_unique<FtpTestServer>(o);
    account.host = "127.0.0.1";
    account.port = server->port();
    account.username = o.user;
    account.password = o.password;
    // Trust in the test CA is set even when tls is false, so a refusal by the plain server comes
    // from the lack of TLS and not from a missing certificate.
    account.ca_pem = quinvo::crypto::testing::TestPki::Shared().ca_pem();
    account.connect_timeout_ms = 5000;
    account.timeout_ms = 20000;
  }
  fs::path dir;
  std::unique_ptr<FtpTestServer> server;
  FtpServer account;
};

// A repeatable pattern starting 7, 138, 13. As 131 is odd, any 256 bytes in a row hold every value
// once, including zero, CR and LF, so a transfer that changed line ends would show.
std::string Bytes(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + 7) & 0xff);
  return s;
}

// A real archive of one entry, so that every file the test leaves under a
// .zip name opens as one.
std::string Zip(const fs::path& file, const std::string& entry, std::string content) {
  fs::create_directories(file.parent_path());
  quinvo::os::ZipWriter w(file, 0);
  w.AddData(entry, std::move(content));
  // Closing finishes the archive, so it has to come before the file is read back.
  w.Close();
  return Read(file);
}

TEST(FtpClient, ExplicitFtpsUploadsIntoNewFoldersAndDownloadsBack) {
  Ftp ftp("ftps", true);
  // Every byte value, stored as it is.
  const std::string data = Zip(ftp.dir / "local" / "BACKUP X.zip", "dados.bin", Bytes(300000));
  FtpResult up = FtpUpload(ftp.account, "/BancoDados/Sub Pasta/BACKUP X.zip", ftp.dir / "local" / "BACKUP X.zip");
  ASSERT_TRUE(up.ok) << up.error;
  EXPECT_EQ(up.size, data.size());
  fs::path landed = ftp.dir / "server" / "BancoDados" / "Sub Pasta" / "BACKUP X.zip";
  EXPECT_EQ(Read(landed), data);
  // The temporary name must be gone once the rename has been done.
  EXPECT_FALSE(fs::exists(landed.string() + ".part"));
  auto log = ftp.server->LogLines();
  // AUTH TLS shows that the control connection was turned to TLS, and PROT P that the data
  // connections were protected too.
  EXPECT_NE(std::find(log.begin(), log.end(), "AUTH TLS"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "PROT P"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "CLEARPASS"), log.end());

  fs::path back = ftp.dir / "local" / "back.zip";
  FtpResult down = FtpDownload(ftp.account, "/BancoDados/Sub Pasta/BACKUP X.zip", back);
  ASSERT_TRUE(down.ok) << down.error;
  EXPECT_EQ(Read(back), data);

  // Failures leave the target as it was and nothing beside it.
  const std::string antigo = Zip(back, "antigo.txt", "antigo");
  struct Case {
    const char* name;
    std::string remote;
    std::uintmax_t cap;
    std::string error_start;
  };
  // The first two cases fail during the transfer, when the temporary file already exists, and so
  // test its removal. The other two are refused by the path check before any connection: one at
  // the "..", the other at the carriage return. The cap of 1000 is far below the archive, whose
  // entry alone has 300000 bytes.
  for (const Case& c : std::vector<Case>{
           {"missing file", "/BancoDados/nada.zip", 0, "Arquivo não encontrado no servidor FTP"},
           {"over the cap", "/BancoDados/Sub Pasta/BACKUP X.zip", 1000, "Arquivo do servidor FTP maior"},
           {"parent folder", "/BancoDados/../../etc/passwd", 0, "Caminho inválido"},
           {"line break", "/a\r\nDELE x", 0, "Caminho inválido"},
       }) {
    SCOPED_TRACE(c.name);
    FtpResult r = FtpDownload(ftp.account, c.remote, back, c.cap);
    EXPECT_FALSE(r.ok);
    // rfind with position 0 is a "starts with" test; the rest of the text comes from curl and may
    // vary.
    EXPECT_EQ(r.error.rfind(c.error_start, 0), 0u) << r.error;
    EXPECT_EQ(Read(back), antigo);
  }
  // A temporary file left by any of the four failures would raise this count.
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(back.parent_path())) files += e.is_regular_file();
  EXPECT_EQ(files, 2u);  // the uploaded source and back.zip
}

TEST(FtpClient, RefusesClearServersUnlessAllowedAndBadCredentials) {
  Ftp plain("plain", false);
  Write(plain.dir / "f.txt", "abc");
  FtpResult r = FtpUpload(plain.account, "/f.txt", plain.dir / "f.txt");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.rfind("O servidor FTP não oferece conexão segura", 0), 0u) << r.error;
  // The log is read before the upload with allow_plain below, because that one does send the
  // password.
  auto log = plain.server->LogLines();
  EXPECT_EQ(std::find(log.begin(), log.end(), "PASS ***"), log.end());  // the password never went out
  EXPECT_FALSE(fs::exists(plain.dir / "server" / "f.txt"));
  plain.account.allow_plain = true;
  r = FtpUpload(plain.account, "/f.txt", plain.dir / "f.txt");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Read(plain.dir / "server" / "f.txt"), "abc");

  Ftp ftps("ftps-bad", true);
  Write(ftps.dir / "f.txt", "abc");
  // A copy is changed, so ftps.account stays valid for the certificate case further down.
  FtpServer wrong = ftps.account;
  wrong.password = "errada-987";
  r = FtpUpload(wrong, "/f.txt", ftps.dir / "f.txt");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.rfind("Usuário ou senha do FTP recusados", 0), 0u) << r.error;
  EXPECT_EQ(r.error.find("errada-987"), std::string::npos);
  FtpServer untrusted = ftps.account;
  // Trusts only a certificate that is not the server's CA, so the handshake fails before any
  // login.
  untrusted.ca_pem = quinvo::crypto::testing::TestPki::Shared().company().cert_pem;
  r = FtpUpload(untrusted, "/f.txt", ftps.dir / "f.txt");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.rfind("Falha na conexão segura", 0), 0u) << r.error;
  // Covers both failed uploads: neither may leave a file under the final name.
  EXPECT_FALSE(fs::exists(ftps.dir / "server" / "f.txt"));
}

TEST(FtpClient, ListsPlainNamesAndMakesTheFolderWhenAsked) {
  Ftp ftp("ftps-list", true);
  Write(ftp.dir / "server" / "XML" / "123" / "a-nfe.xml", "a");
  Write(ftp.dir / "server" / "XML" / "123" / "b-nfe.xml", "b");
  std::vector<std::string> names;
  FtpResult r = FtpList(ftp.account, "/XML/123", names);
  ASSERT_TRUE(r.ok) << r.error;
  // The order is the server's own, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a-nfe.xml", "b-nfe.xml"}));

  // A missing folder: an error, unless it is to be made.
  r = FtpList(ftp.account, "/XML/456", names);
  EXPECT_FALSE(r.ok);
  r = FtpList(ftp.account, "/XML/456", names, true);
  ASSERT_TRUE(r.ok) << r.error;
  // The list was filled by the first call; it is empty now because FtpList clears it at the start
  // and the new folder has no entries.
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(fs::is_directory(ftp.dir / "server" / "XML" / "456"));
  EXPECT_FALSE(FtpList(ftp.account, "/XML/../etc", names).ok);
}

// The caller is called back while each kind of call waits on the server.
TEST(FtpClient, CallsTheCallerBackWhileItWaits) {
  Ftp ftp("ftps-waiting", true);
  int chamadas = 0;
  // The counter goes back to 0 before the next operation, so that upload, listing and download
  // must each call back on their own.
  ftp.account.while_waiting = [&] { ++chamadas; };
  Write(ftp.dir / "local" / "a.bin", Bytes(300000));
  ASSERT_TRUE(FtpUpload(ftp.account, "/XML/1/a.bin", ftp.dir / "local" / "a.bin").ok);
  EXPECT_GT(chamadas, 0);
  chamadas = 0;
  std::vector<std::string> names;
  ASSERT_TRUE(FtpList(ftp.account, "/XML/1", names).ok);
  EXPECT_GT(chamadas, 0);
  chamadas = 0;
  fs::create_directories(ftp.dir / "back");
  ASSERT_TRUE(FtpDownload(ftp.account, "/XML/1/a.bin", ftp.dir / "back" / "a.bin").ok);
  EXPECT_GT(chamadas, 0);
  EXPECT_EQ(Read(ftp.dir / "back" / "a.bin"), Bytes(300000));
}

}  // namespace
