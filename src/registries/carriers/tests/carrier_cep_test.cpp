/*
 * Runs the carrier CEP lookup against a mock and checks that a refused CEP throws and leaves the
 * typed address alone, while a known one overwrites it in place.
 */
#include <gtest/gtest.h>

#include "registries/carriers/data/carrier_store.h"
#include "registries/testing/cep_mock.h"

namespace quinvo::registries {
namespace {

std::string Refusal(DadosTransportadora& d) {
  try {
    ConsultaCEPTransportadora(d);
  } catch (const std::exception& e) {
    return e.what();
  }
  // No exception means the CEP was found, so success and failure compare as strings.
  return "<found>";
}

TEST(CarrierCep, FillsTheAddressOrSaysWhyNot) {
  testing::CepMock cep;

  DadosTransportadora d{.Cep = "99999-999", .Endereco = "RUA VELHA"};
  EXPECT_EQ(Refusal(d), "Falha ao consultar o CEP!\r\rCEP não encontrado.");
  EXPECT_EQ(d.Endereco, "RUA VELHA");
  d.Cep = "01001-000";
  EXPECT_EQ(Refusal(d), "<found>");
  EXPECT_EQ(d.Endereco, "Praça da Sé");
  EXPECT_EQ(d.Estado, "SP");
  EXPECT_EQ(d.Cidade, "São Paulo");
  EXPECT_EQ(d.CodMunicipio, "3550308");
}

}  // namespace
}  // namespace quinvo::registries
