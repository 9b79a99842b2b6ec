// The place of the steps in the engine's sequence, and the type names of
// the catalogue.
#include <gtest/gtest.h>

#include "core/schema/upgrade.h"
#include "core/upgrades/catalog.h"
#include "core/upgrades/upgrade_steps.h"

namespace quinvo::upgrades {
namespace {

TEST(StepSequence, TheRemovalsCreationAndSixtySevenStepsInOrderRegisteredOnce) {
  RegistraEtapasAtualizacao();
  RegistraEtapasAtualizacao();
  const auto& steps = schema::EtapasAtualizacao();
  ASSERT_EQ(steps.size(), 70u);
  EXPECT_EQ(steps[0].nome, schema::kEtapaTabelasObsoletas);
  EXPECT_EQ(steps[1].nome, schema::kEtapaColunasObsoletas);
  EXPECT_EQ(steps[2].nome, schema::kEtapaCriaTabelas);
  for (const auto& s : steps) EXPECT_TRUE(s.executa) << s.nome;
  const auto& names = NomesEtapasColunas();
  ASSERT_EQ(names.size(), static_cast<size_t>(kPosicoesAtualizacao));
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(steps[i + 3].nome, names[i]);
  struct Case {
    int position;
    const char* name;
  };
  for (Case c : {Case{1, "AtualizaCadEmpresas"}, {2, "Posicao02"}, {37, "AtualizaCustomizacao"},
                 {43, "AtualizaMovEstoqueItens"}, {60, "AtualizaVendasFatura"}, {65, "Posicao65"},
                 {67, "AtualizaVendasURLPagto"}})
    EXPECT_EQ(names[static_cast<size_t>(c.position - 1)], c.name);
  int acting = 0;
  for (const auto& n : names) acting += n.rfind("Atualiza", 0) == 0;
  EXPECT_EQ(acting, 33);
  // the progress bar: one advance before and one after each step, within its maximum
  EXPECT_LE(1 + static_cast<int>(steps.size()), schema::kMaximoProgresso);
}

TEST(CatalogTypes, FieldTypeCodesHaveTheirNames) {
  struct Case {
    int code;
    const char* name;
  };
  for (Case c : {Case{261, "BLOB"}, {14, "CHAR"}, {40, "CSTRING"}, {11, "D_FLOAT"}, {27, "DOUBLE"}, {10, "FLOAT"},
                 {16, "INT64"}, {8, "INTEGER"}, {9, "QUAD"}, {7, "SMALLINT"}, {12, "DATE"}, {13, "TIME"},
                 {35, "TIMESTAMP"}, {37, "VARCHAR"}, {23, "UNKNOWN"}, {0, "UNKNOWN"}})
    EXPECT_EQ(NomeTipoCampo(c.code), c.name) << c.code;
}

}  // namespace
}  // namespace quinvo::upgrades
