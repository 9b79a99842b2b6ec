#include "platform/net/testing/mock_server.h"

#include <fstream>

namespace quinvo::net::testing {

namespace {
std::string ScriptPath() {
  return std::string(QUINVO_NET_TESTING_DIR) + "/mock_http_server.py";
}
}  // namespace

MockServer::MockServer(const MockOptions& o) : tls_(!o.cert_file.empty()), log_file_(o.log_file) {
  std::vector<std::string> args = {ScriptPath()};
  auto opt = [&](const char* name, const std::string& v) {
    if (!v.empty()) {
      args.push_back(name);
      args.push_back(v);
    }
  };
  opt("--cert", o.cert_file);
  opt("--key", o.key_file);
  opt("--ca", o.client_ca);
  opt("--log", o.log_file);
  opt("--answers", o.answers_dir);
  server_ = std::make_unique<ScriptServer>(args, "the mock server");
}

MockServer::~MockServer() = default;

int MockServer::port() const { return server_->port(); }

std::string MockServer::Url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port()) + path;
}

std::vector<std::string> MockServer::LogLines() const {
  std::vector<std::string> out;
  std::ifstream f(log_file_);
  for (std::string l; std::getline(f, l);) out.push_back(l);
  return out;
}

}  // namespace quinvo::net::testing
