#pragma once
// Starts the loopback HTTP(S) double (mock_http_server.py) with
// /usr/bin/python3 and stops it when destroyed.
#include <memory>
#include <string>
#include <vector>

#include "platform/net/testing/script_server.h"

namespace quinvo::net::testing {

struct MockOptions {
  std::string cert_file;   // server certificate (PEM); empty: plain HTTP
  std::string key_file;
  std::string client_ca;   // demand a client certificate issued by this CA
  std::string log_file;    // one JSON line per request
  std::string answers_dir; // files served under /file/<name>
};

class MockServer {
 public:
  explicit MockServer(const MockOptions& options = {});
  ~MockServer();
  MockServer(const MockServer&) = delete;
  MockServer& operator=(const MockServer&) = delete;

  int port() const;
  // "https://127.0.0.1:<port><path>" (or http).
  std::string Url(const std::string& path) const;
  // Lines of the request log so far.
  std::vector<std::string> LogLines() const;

 private:
  std::unique_ptr<ScriptServer> server_;
  bool tls_ = false;
  std::string log_file_;
};

}  // namespace quinvo::net::testing
