/*
 * Turns the options into a command line for mock_sefaz.py, hands it to a ScriptServer owned for
 * the object's whole life, and reads the port, the URLs and the request log from it.
 */
#include "nfe/testing/mock_sefaz.h"

namespace quinvo::nfe::testing {

MockSefaz::MockSefaz(const MockSefazOptions& o) : log_file_(o.log_file) {
  std::vector<std::string> args = {std::string(QUINVO_NFE_TESTING_DIR) + "/mock_sefaz.py"};
  net::testing::AddOption(args, "--cert", o.cert_file);
  net::testing::AddOption(args, "--key", o.key_file);
  net::testing::AddOption(args, "--ca", o.client_ca);
  net::testing::AddOption(args, "--answers", o.answers_dir);
  net::testing::AddOption(args, "--log", o.log_file);
  net::testing::AddOption(args, "--copy", o.copy_dir);
  net::testing::AddOption(args, "--tag", o.tag);
  server_ = std::make_unique<net::testing::ScriptServer>(args, "the SEFAZ double");
}

MockSefaz::~MockSefaz() = default;

int MockSefaz::port() const { return server_->port(); }

std::string MockSefaz::Url(const std::string& path) const {
  // The path is appended as it stands, so it must bring its own leading slash.
  return "https://127.0.0.1:" + std::to_string(port()) + path;
}

std::vector<std::string> MockSefaz::LogLines() const { return net::testing::LogFileLines(log_file_); }

}  // namespace quinvo::nfe::testing
