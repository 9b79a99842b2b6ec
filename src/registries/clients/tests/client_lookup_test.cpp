/*
 * Inserts five clients by SQL and checks which codes the two lookups, by name or code and by CNPJ,
 * return for typed texts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "registries/clients/data/client_lookup.h"
#include "registries/clients/tests/client_fixture.h"

namespace quinvo::registries {
namespace {

using testing::ClientesTest;

// Gives the codes in ascending order, so a test does not depend on row order. A missing result and
// an empty one both come back as an empty vector; a test that needs the difference must look at
// the optional itself.
std::vector<int> Codigos(const std::optional<std::vector<ClienteLocalizado>>& r) {
  std::vector<int> out;
  if (r)
    for (const auto& c : *r) out.push_back(c.CodCliente);
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(ClientesTest, LookupByNameCodeOrWholeCnpj) {
  Executa("INSERT INTO CadClientes (CodCliente, Nome, Fantasia, CPF_CNPJ) VALUES (1, 'SILVA E FILHOS', 'SF', '12.345.678/0001-95')");
  Executa("INSERT INTO CadClientes (CodCliente, Nome, Fantasia) VALUES (2, 'JOAO SILVEIRA', 'JS')");
  Executa("INSERT INTO CadClientes (CodCliente, Nome, Fantasia) VALUES (3, 'MERCADO X', 'BRASIL')");
  Executa("INSERT INTO CadClientes (CodCliente, Nome, Fantasia) VALUES (123, 'OUTRO', 'O')");
  Executa("INSERT INTO CadClientes (CodCliente, Nome, Fantasia) VALUES (12, '12ABC', 'N')");
  struct Case {
    const char* texto;
    std::vector<int> codigos;
  } cases[] = {
      {"SIL", {1, 2, 3}},  // begins with, contains, trade name contains
      {"123", {123}},
      {"12A", {12}},  // a letter: a name search
      {"999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Codigos(LocalizaClientesPorNome(Conn(), c.texto)), c.codigos) << c.texto;
  // These texts yield no result at all, which is checked on the optional because Codigos would
  // hide it.
  for (const char* sem_resultado : {"1-2", "", "99999999999"})
    EXPECT_FALSE(LocalizaClientesPorNome(Conn(), sem_resultado).has_value()) << sem_resultado;

  auto achado = LocalizaClientesPorNome(Conn(), "123");
  // Stops the test here if the lookup failed, since the next line dereferences the result.
  ASSERT_TRUE(achado && achado->size() == 1);
  EXPECT_EQ((*achado)[0].Nome, "OUTRO");
  EXPECT_EQ(Codigos(LocalizaClientesPorCNPJ(Conn(), "12.345.678/0001-95")), std::vector<int>{1});
  EXPECT_EQ(Codigos(LocalizaClientesPorCNPJ(Conn(), "12.345.6  /    -  ")), std::vector<int>{});
}

}  // namespace
}  // namespace quinvo::registries
