#pragma once
// Starts the loopback CT-e SEFAZ double (mock_cte.py) with /usr/bin/python3
// and stops it when destroyed.
#include <memory>
#include <string>
#include <vector>

#include "platform/net/testing/script_server.h"

namespace quinvo::cte::test {

class MockCTe {
 public:
  MockCTe(const std::string& cert, const std::string& key, const std::string& ca, const std::string& answers,
          const std::string& log);
  ~MockCTe();
  MockCTe(const MockCTe&) = delete;
  MockCTe& operator=(const MockCTe&) = delete;
  std::string Url(const std::string& path) const;
  // One JSON line per request received.
  std::vector<std::string> Linhas() const;

 private:
  std::unique_ptr<net::testing::ScriptServer> server_;
  std::string log_;
};

}  // namespace quinvo::cte::test
