#pragma once
// The loopback double of the payment-link gateway and the WhatsApp bot
// (billing_mock.py): its answers from a scenario written by the test, its
// request log read back.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/net/testing/script_server.h"

namespace quinvo::billing::testing {

class MockCobranca {
 public:
  // A folder of its own below `pasta` (tests of one suite run as separate
  // processes at once).
  explicit MockCobranca(const std::filesystem::path& pasta) : pasta_(pasta / std::to_string(::getpid())) {
    std::filesystem::create_directories(pasta_);
    std::filesystem::remove(pasta_ / "requests.log");
    Cenario(nlohmann::json::object());
    std::vector<std::string> args = {std::string(QUINVO_SOURCE_DIR) + "/src/finance/billing/tests/billing_mock.py",
                                     "--answers", pasta_.string(), "--log", (pasta_ / "requests.log").string()};
    server_ = std::make_unique<net::testing::ScriptServer>(args, "the billing mock");
  }
  // "METHOD /path" -> {"status": n, "body": ...}
  void Cenario(const nlohmann::json& rotas) { std::ofstream(pasta_ / "scenario.json") << rotas.dump(); }
  std::string Url(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(server_->port()) + path;
  }
  std::vector<nlohmann::json> Pedidos() const {
    std::vector<nlohmann::json> out;
    for (const auto& l : net::testing::LogFileLines((pasta_ / "requests.log").string()))
      out.push_back(nlohmann::json::parse(l));
    return out;
  }

 private:
  std::filesystem::path pasta_;
  std::unique_ptr<net::testing::ScriptServer> server_;
};

}  // namespace quinvo::billing::testing
