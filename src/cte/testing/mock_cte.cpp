/*
 * Runs a Python script as a loopback HTTPS server with the given certificate, key and answers,
 * builds request addresses from the port that server reports, and reads back the log file whose
 * path was handed to the script.
 */
#include "cte/testing/mock_cte.h"

namespace quinvo::cte::test {

MockCTe::MockCTe(const std::string& cert, const std::string& key, const std::string& ca, const std::string& answers,
                 const std::string& log)
    : log_(log) {
  std::vector<std::string> args = {std::string(QUINVO_CTE_TESTING_DIR) + "/mock_cte.py", "--cert", cert, "--key", key,
                                   "--ca", ca, "--answers", answers, "--log", log};
  server_ = std::make_unique<net::testing::ScriptServer>(args, "the CT-e SEFAZ double");
}

MockCTe::~MockCTe() = default;

std::string MockCTe::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(server_->port()) + path;
}

std::vector<std::string> MockCTe::Linhas() const { return net::testing::LogFileLines(log_); }

}  // namespace quinvo::cte::test
