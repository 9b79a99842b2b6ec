#pragma once
// The maker's file store on loopback for the schema downloads: a HTTPS
// double answering from `raiz/loja` (a path's "/" as "_"), its CA trusted
// through the settings of the store's address and CA.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/crypto/testing/test_pki.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/net/testing/mock_server.h"

namespace quinvo::invoicing::operations::test {

class LojaDeTeste {
 public:
  explicit LojaDeTeste(const std::filesystem::path& raiz) {
    namespace pki_t = quinvo::crypto::testing;
    std::filesystem::create_directories(raiz / "loja");
    auto [cert, key] = net::testing::WriteServerCertificate(raiz / "tls");
    pki_t::WriteFile(raiz / "tls" / "ca.pem", pki_t::TestPki::Shared().ca_pem());
    net::testing::MockOptions o;
    o.cert_file = cert;
    o.key_file = key;
    o.answers_dir = (raiz / "loja").string();
    servidor_ = std::make_unique<net::testing::MockServer>(o);
    setenv("QUINVO_CFG_ENDERECOREPOSITORIO", servidor_->Url("/path").c_str(), 1);
    setenv("QUINVO_CFG_CAREPOSITORIO", (raiz / "tls" / "ca.pem").c_str(), 1);
  }
  ~LojaDeTeste() {
    servidor_.reset();
    for (const char* n : {"QUINVO_CFG_ENDERECOREPOSITORIO", "QUINVO_CFG_CAREPOSITORIO", "QUINVO_CFG_DIGESTOSESPERADOS"})
      unsetenv(n);
  }

 private:
  std::unique_ptr<net::testing::MockServer> servidor_;
};

}  // namespace quinvo::invoicing::operations::test
