#pragma once
// Starts the loopback SEFAZ double (mock_sefaz.py) with /usr/bin/python3 and
// stops it when destroyed.
#include <memory>
#include <string>
#include <vector>

#include "platform/net/testing/script_server.h"

namespace quinvo::nfe::testing {

struct MockSefazOptions {
  std::string cert_file, key_file, client_ca;  // server certificate and the CA of client certificates
  std::string answers_dir;                     // scenario.json and answer files
  std::string log_file;                        // one JSON line per request
  std::string copy_dir;                        // one file per request message
  std::string tag;                             // prefix of the copied files
};

class MockSefaz {
 public:
  explicit MockSefaz(const MockSefazOptions& options);
  ~MockSefaz();
  MockSefaz(const MockSefaz&) = delete;
  MockSefaz& operator=(const MockSefaz&) = delete;
  int port() const;
  std::string Url(const std::string& path) const;
  std::vector<std::string> LogLines() const;

 private:
  std::unique_ptr<net::testing::ScriptServer> server_;
  std::string log_file_;
};

}  // namespace quinvo::nfe::testing
