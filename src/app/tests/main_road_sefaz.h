#pragma once
// The loopback SEFAZ of the main-road tests: the test CA's server
// certificate and the CA in `pasta`; it asks the client for the company's
// certificate and answers from pasta/answers/scenario.json (empty: every
// service answers its usual success).
#include <filesystem>
#include <fstream>
#include <string>

#include "nfe/testing/mock_sefaz.h"
#include "platform/crypto/testing/test_pki.h"

namespace quinvo::app::testing {

inline nfe::testing::MockSefazOptions OpcoesSefazDoRoteiro(const std::filesystem::path& pasta,
                                                           const std::string& tag) {
  const auto& pki = crypto::testing::TestPki::Shared();
  std::filesystem::create_directories(pasta / "answers");
  for (const auto& [nome, texto] : {std::pair<const char*, std::string>{"server.pem", pki.server().cert_pem},
                                    {"server.key", pki.server().key_pem},
                                    {"ca.pem", pki.ca_pem()},
                                    {"answers/scenario.json", "{}"}})
    std::ofstream(pasta / nome, std::ios::binary) << texto;
  nfe::testing::MockSefazOptions o;
  o.cert_file = (pasta / "server.pem").string();
  o.key_file = (pasta / "server.key").string();
  o.client_ca = (pasta / "ca.pem").string();
  o.answers_dir = (pasta / "answers").string();
  o.log_file = (pasta / "log.jsonl").string();
  o.tag = tag;
  return o;
}

}  // namespace quinvo::app::testing
