#include "nfe/testing/mock_sefaz.h"

#include <fstream>

namespace quinvo::nfe::testing {

MockSefaz::MockSefaz(const MockSefazOptions& o) : log_file_(o.log_file) {
  std::vector<std::string> args = {std::string(QUINVO_NFE_TESTING_DIR) + "/mock_sefaz.py"};
  auto opt = [&](const char* name, const std::string& v) {
    if (!v.empty()) {
      args.push_back(name);
      args.push_back(v);
    }
  };
  opt("--cert", o.cert_file);
  opt("--key", o.key_file);
  opt("--ca", o.client_ca);
  opt("--answers", o.answers_dir);
  opt("--log", o.log_file);
  opt("--copy", o.copy_dir);
  opt("--tag", o.tag);
  server_ = std::make_unique<net::testing::ScriptServer>(args, "the SEFAZ double");
}

MockSefaz::~MockSefaz() = default;

int MockSefaz::port() const { return server_->port(); }

std::string MockSefaz::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port()) + path;
}

std::vector<std::string> MockSefaz::LogLines() const {
  std::vector<std::string> out;
  std::ifstream f(log_file_);
  for (std::string l; std::getline(f, l);) out.push_back(l);
  return out;
}

}  // namespace quinvo::nfe::testing
