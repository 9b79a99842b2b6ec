#pragma once
// The loopback HTTP proxy double (http_proxy.py) for tests: it demands the
// given credentials, tunnels to loopback addresses only and logs each
// request (method, target, whether the credentials matched) without the
// credentials themselves.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "boleto/ws/testing/bank_double.h"
#include "platform/net/testing/script_server.h"

namespace quinvo::boleto::testing {

class ProxyDouble {
 public:
  // The log goes to <pasta>/<process>.jsonl.
  ProxyDouble(const std::filesystem::path& pasta, const std::string& usuario, const std::string& senha)
      : log_(pasta / (std::to_string(::getpid()) + ".jsonl")) {
    std::filesystem::create_directories(pasta);
    std::filesystem::remove(log_);
    server_ = std::make_unique<net::testing::ScriptServer>(
        std::vector<std::string>{std::string(QUINVO_SOURCE_DIR) + "/src/boleto/ws/testing/http_proxy.py", "--log",
                                 log_.string(), "--user", usuario, "--password", senha},
        "the proxy double");
  }
  int Porta() const { return server_->port(); }
  std::vector<nlohmann::json> Pedidos() const {
    std::vector<nlohmann::json> out;
    for (const auto& l : net::testing::LogFileLines(log_.string())) out.push_back(nlohmann::json::parse(l));
    return out;
  }
  std::string Log() const { return LerTexto(log_); }

 private:
  std::filesystem::path log_;
  std::unique_ptr<net::testing::ScriptServer> server_;
};

}  // namespace quinvo::boleto::testing
