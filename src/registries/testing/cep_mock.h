#pragma once
// A loopback CEP service for the registry tests: "01001000" is found (Praça
// da Sé, São Paulo, SP, 3550308), "99999999" is not; the lookup points at it
// while the object lives. Consumers link quinvo_net_testing and
// quinvo_dfe_services.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "dfe/services/cep.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/net/testing/mock_server.h"

namespace quinvo::registries::testing {

class CepMock {
 public:
  CepMock() : dir_("quinvo-cep-mock") {
    std::filesystem::create_directories(dir_.Path() / "answers");
    std::ofstream(dir_.Path() / "answers" / "ws_01001000_json")
        << "{\"cep\": \"01001-000\", \"logradouro\": \"Praça da Sé\", \"bairro\": \"Sé\", \"localidade\": "
           "\"São Paulo\", \"uf\": \"SP\", \"ibge\": \"3550308\"}";
    std::ofstream(dir_.Path() / "answers" / "ws_99999999_json") << "{\"erro\": true}";
    net::testing::MockOptions o;
    o.answers_dir = (dir_.Path() / "answers").string();
    server_ = std::make_unique<net::testing::MockServer>(o);
    before_ = dfe::ViaCEPURL();
    dfe::ViaCEPURL() = server_->Url("/path/ws/");
  }
  ~CepMock() { dfe::ViaCEPURL() = before_; }
  // Another CEP the service finds, with its answer as the service gives it.
  void Responde(const std::string& cep, const std::string& json) {
    std::ofstream(dir_.Path() / "answers" / ("ws_" + cep + "_json")) << json;
  }
  CepMock(const CepMock&) = delete;
  CepMock& operator=(const CepMock&) = delete;

 private:
  db::testing::TempFolder dir_;
  std::unique_ptr<net::testing::MockServer> server_;
  std::string before_;
};

}  // namespace quinvo::registries::testing
