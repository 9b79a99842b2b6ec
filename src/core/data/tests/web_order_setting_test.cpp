#include <gtest/gtest.h>
#include <stdlib.h>

#include "core/data/md.h"
#include "core/settings/installation_settings.h"
#include "core/system/globals.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"

namespace quinvo {
namespace {

TEST(WebOrderTables, OnlyForACompanyListedInTheSetting) {
  db::testing::TempFolder root("quinvo-cfg");
  paths::SetRoot(root.Path());
  unsetenv("QUINVO_CFG_CNPJSTABELASPEDIDOWEB");
  core::GravaConfiguracao("CNPJsTabelasPedidoWeb", "11.222.333/0001-81; 99888777000166; 12.ABC.345/01DE-35");
  struct Case {
    const char* texto_empresa;
    bool in_use;
  } cases[] = {
      {"", false},                                             // no company loaded yet
      {"1|EMPRESA|FANTASIA|11.222.333/0001-81|ISENTO", true},  // formatted or not, the digits count
      {"2|OUTRA|X|99888777000166", true},
      {"3|OUTRA|X|12345678000199", false},
      // A CNPJ with letters counts by its letters too, not by its digits alone.
      {"4|ALFA|X|12ABC34501DE35", true},
      {"5|ALFA|X|12.ABC.345/01DF-35", false},
  };
  for (const auto& c : cases) {
    TextoEmpresa = c.texto_empresa;
    EXPECT_EQ(UsaTabelasPedidoWeb(), c.in_use) << c.texto_empresa;
  }
  TextoEmpresa.clear();
  paths::ResetRoot();
}

}  // namespace
}  // namespace quinvo
