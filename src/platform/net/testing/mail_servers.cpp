/*
 * Starts the Python SMTP and FTP doubles for the tests and reads back what they recorded. Each
 * constructor creates its folder, turns the options into script arguments, writes a certificate
 * when TLS is on and hands over to ScriptServer, which waits for the port. Scripts and tests share
 * their data through files: numbered JSON files for the messages, a log for the FTP commands.
 */
#include "platform/net/testing/mail_servers.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/crypto/testing/test_pki.h"
#include "platform/base/testing/test_output.h"

namespace fs = std::filesystem;

namespace quinvo::net::testing {

namespace {
std::string Script(const char* name) { return std::string(QUINVO_NET_TESTING_DIR) + "/" + name; }
}  // namespace

// Deletes the folder and returns its path; the server's constructor creates it again.
fs::path MailOutDir(const std::string& name) {
  fs::path d = quinvo::test_output::Folder("mail") / name;
  fs::remove_all(d);
  return d;
}

std::pair<std::string, std::string> WriteServerCertificate(const fs::path& dir) {
  fs::create_directories(dir);
  const auto& pki = crypto::testing::TestPki::Shared();
  fs::path cert = dir / "server-cert.pem";
  fs::path key = dir / "server-key.pem";
  crypto::testing::WriteFile(cert, pki.server().cert_pem);
  crypto::testing::WriteFile(key, pki.server().key_pem);
  return {cert.string(), key.string()};
}

std::string SmtpTestServer::CaPem() { return crypto::testing::TestPki::Shared().ca_pem(); }

SmtpTestServer::SmtpTestServer(const SmtpTestOptions& o) : out_(o.out) {
  fs::create_directories(out_);
  std::vector<std::string> args = {Script("smtp_server.py"), "--mode", o.mode, "--out", out_.string(),
                                   "--drop", std::to_string(o.drop)};
  if (o.mode != "plain") {
    // The certificate and key go beside the message folder, not into it, so they stay out of the
    // files a test looks at.
    auto [cert, key] = WriteServerCertificate(out_.parent_path() / (out_.filename().string() + "-tls"));
    args.insert(args.end(), {"--cert", cert, "--key", key});
  }
  if (o.require_tls) args.push_back("--require-tls");
  if (!o.user.empty()) args.insert(args.end(), {"--user", o.user, "--password", o.password});
  server_ = std::make_unique<ScriptServer>(args, "the SMTP test server");
}

std::vector<nlohmann::json> SmtpTestServer::Messages() const {
  std::vector<std::pair<int, fs::path>> files;
  // The names are numbers and are sorted as such: 10.json comes after 2.json, where a sort by text
  // would put it first. A .json name that does not start with a number makes stoi throw.
  for (const auto& e : fs::directory_iterator(out_))
    if (e.path().extension() == ".json") files.emplace_back(std::stoi(e.path().stem().string()), e.path());
  std::sort(files.begin(), files.end());
  std::vector<nlohmann::json> out;
  for (const auto& [n, p] : files) {
    std::ifstream f(p);
    out.push_back(nlohmann::json::parse(f));
  }
  return out;
}

FtpTestServer::FtpTestServer(const FtpTestOptions& o) : log_(o.log) {
  fs::create_directories(o.root);
  std::vector<std::string> args = {Script("ftp_server.py"), "--root", o.root.string(), "--user", o.user,
                                   "--password", o.password};
  if (o.tls) {
    auto [cert, key] = WriteServerCertificate(o.root.parent_path() / (o.root.filename().string() + "-tls"));
    args.insert(args.end(), {"--cert", cert, "--key", key});
  }
  if (!o.log.empty()) args.insert(args.end(), {"--log", o.log.string()});
  server_ = std::make_unique<ScriptServer>(args, "the FTP test server");
}

std::vector<std::string> FtpTestServer::LogLines() const { return LogFileLines(log_.string()); }

}  // namespace quinvo::net::testing
