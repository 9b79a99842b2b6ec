#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dfe/services/cep.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/net/testing/mock_server.h"
#include "registries/carriers/data/carrier_store.h"

namespace quinvo::registries {
namespace {

std::string Refusal(DadosTransportadora& d) {
  try {
    BuscaEnderecoTransportadora(d);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<found>";
}

TEST(CarrierCep, FillsTheAddressOrSaysWhyNot) {
  db::testing::TempFolder dir("quinvo-carrier-cep");
  std::filesystem::create_directories(dir.Path() / "answers");
  std::ofstream(dir.Path() / "answers" / "ws_01001000_json")
      << "{\"cep\": \"01001-000\", \"logradouro\": \"Praça da Sé\", \"bairro\": \"Sé\", \"localidade\": "
         "\"São Paulo\", \"uf\": \"SP\", \"ibge\": \"3550308\"}";
  std::ofstream(dir.Path() / "answers" / "ws_99999999_json") << "{\"erro\": true}";
  net::testing::MockOptions o;
  o.answers_dir = (dir.Path() / "answers").string();
  net::testing::MockServer server(o);
  std::string before = dfe::ViaCEPURL();
  dfe::ViaCEPURL() = server.Url("/path/ws/");

  DadosTransportadora d{.Endereco = "RUA VELHA"};
  EXPECT_EQ(Refusal(d), "Para fazer a busca do endereço, é necessário digitar o CEP!");
  d.Cep = "99999-999";
  EXPECT_EQ(Refusal(d), "Falha ao consultar o CEP!\r\rCEP não encontrado.");
  EXPECT_EQ(d.Endereco, "RUA VELHA");
  d.Cep = "01001-000";
  EXPECT_EQ(Refusal(d), "<found>");
  EXPECT_EQ(d.Endereco, "Praça da Sé");
  EXPECT_EQ(d.Estado, "SP");
  EXPECT_EQ(d.Cidade, "São Paulo");
  EXPECT_EQ(d.CodMunicipio, "3550308");
  dfe::ViaCEPURL() = before;
}

}  // namespace
}  // namespace quinvo::registries
