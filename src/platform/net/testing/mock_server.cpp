/*
 * Passes the options on to the Python HTTP script as arguments and leaves starting, port and
 * shutdown to ScriptServer; a certificate decides between http and https in Url.
 */
#include "platform/net/testing/mock_server.h"

namespace quinvo::net::testing {

namespace {
std::string ScriptPath() {
  return std::string(QUINVO_NET_TESTING_DIR) + "/mock_http_server.py";
}
}  // namespace

MockServer::MockServer(const MockOptions& o) : tls_(!o.cert_file.empty()), log_file_(o.log_file) {
  std::vector<std::string> args = {ScriptPath()};
  // AddOption leaves out empty values, so default options start the script without arguments.
  AddOption(args, "--cert", o.cert_file);
  AddOption(args, "--key", o.key_file);
  AddOption(args, "--ca", o.client_ca);
  AddOption(args, "--log", o.log_file);
  AddOption(args, "--answers", o.answers_dir);
  server_ = std::make_unique<ScriptServer>(args, "the mock server");
}

MockServer::~MockServer() = default;

int MockServer::port() const { return server_->port(); }

std::string MockServer::Url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port()) + path;
}

std::vector<std::string> MockServer::LogLines() const { return LogFileLines(log_file_); }

}  // namespace quinvo::net::testing
