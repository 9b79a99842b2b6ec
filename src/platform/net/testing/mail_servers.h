#pragma once
// The loopback SMTP and FTP(S) doubles (smtp_server.py, ftp_server.py),
// with a server certificate for 127.0.0.1 issued by the shared test CA.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/testing/script_server.h"

namespace quinvo::net::testing {

struct SmtpTestOptions {
  std::string mode = "starttls";  // plain, starttls, ssl
  bool require_tls = true;        // starttls: refuse mail before STARTTLS
  std::string user;               // empty: no AUTH
  std::string password;
  int drop = 0;                   // connections closed at once
  std::filesystem::path out;      // where the messages land (created)
};

class SmtpTestServer {
 public:
  explicit SmtpTestServer(const SmtpTestOptions& options);
  int port() const { return server_->port(); }
  // The CA that issued the server certificate (PEM).
  static std::string CaPem();
  // The messages received so far, oldest first (see smtp_server.py).
  std::vector<nlohmann::json> Messages() const;
  const std::filesystem::path& out() const { return out_; }

 private:
  std::filesystem::path out_;
  std::unique_ptr<ScriptServer> server_;
};

struct FtpTestOptions {
  std::filesystem::path root;  // the account's home (created)
  std::string user = "suporte";
  std::string password = "senha-ftp";
  bool tls = true;             // explicit FTPS required
  std::filesystem::path log;   // command log (optional)
};

class FtpTestServer {
 public:
  explicit FtpTestServer(const FtpTestOptions& options);
  int port() const { return server_->port(); }
  std::vector<std::string> LogLines() const;

 private:
  std::filesystem::path log_;
  std::unique_ptr<ScriptServer> server_;
};

// An empty folder test-output/mail/<name> for the messages of one test.
std::filesystem::path MailOutDir(const std::string& name);

// Writes the shared server certificate and key for 127.0.0.1 into dir and
// returns their paths.
std::pair<std::string, std::string> WriteServerCertificate(const std::filesystem::path& dir);

}  // namespace quinvo::net::testing
