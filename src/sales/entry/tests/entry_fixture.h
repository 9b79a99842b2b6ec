/*
 * Supplies the shared database, the frozen date and the output folders for form tests. The suite's
 * database is built by Create, Tables names what is emptied between tests, and SetUp and TearDown
 * put the fixed date in and take it out. Saida and Tela write below the folder named by
 * QUINVO_TEST_OUTPUT.
 */
#pragma once
// One database for a suite of the sales entry tests with the tables the
// sale forms read, emptied before each test, a fixed "today" and the
// folder of the screenshots.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/testing/helpers.h"
#include "registries/testing/registry_test.h"
#include "sales/entry/data/client_search.h"

namespace quinvo::sales::entry::testing {

inline const std::vector<std::string> &TabelasVenda() {
  // Built on the first call and kept for the whole process, so the returned reference stays valid.
  static const std::vector<std::string> t = {
      "CadClientes",       "CadClientesVendedores",
      "CadVendedores",     "CtrlFaturamento",
      "Customizacao",      "CadProdutosComp",
      "NumeroPedOSVendas", "VendasTransp",
      "VendasObs",         "VendasItensUnidTrib",
      "VendasItensTrib",   "VendasItensInfAdProd",
      "VendasItensImport", "VendasItensFiscal",
      "VendasItensComp",   "VendasItens",
      "VendasHistorico",   "VendasFaturaFormaPagto",
      "VendasFatura",      "VendasComp",
      "VendasCodFiscalOP", "Vendas",
      "CadProdutos",       "CadProdutosBaixaExtra",
      "CadClientesStatus", "NatOperacao",
      "TabelaIBPT",        "TabelaCEST",
      "NumeroNF",          "PermissoesMod"};
  return t;
}

class VendasTest : public registries::testing::RegistryTest<VendasTest> {
public:
  static tabledata::BancoTeste *Create() {
    // Names the same tables as TabelasVenda, and the two lists have to change together: a table
    // only here would keep its rows from one test to the next, and one only there would be emptied
    // without having been created.
    return new tabledata::BancoTeste(
        {"CadClientes",       "CadClientesVendedores",
         "CadVendedores",     "CtrlFaturamento",
         "Customizacao",      "CadProdutosComp",
         "NumeroPedOSVendas", "VendasTransp",
         "VendasObs",         "VendasItensUnidTrib",
         "VendasItensTrib",   "VendasItensInfAdProd",
         "VendasItensImport", "VendasItensFiscal",
         "VendasItensComp",   "VendasItens",
         "VendasHistorico",   "VendasFaturaFormaPagto",
         "VendasFatura",      "VendasComp",
         "VendasCodFiscalOP", "Vendas",
         "CadProdutos",       "CadProdutosBaixaExtra",
         "CadClientesStatus", "NatOperacao",
         "TabelaIBPT",        "TabelaCEST",
         "NumeroNF",          "PermissoesMod"});
  }
  static std::vector<std::string> Tables() { return TabelasVenda(); }

protected:
  void SetUp() override {
    RegistryTest::SetUp();
    // Date-dependent results stay the same on any day the tests run, since the sale code is given
    // 15 February 2024 as today.
    DefineHojeVenda([] { return Date{2024, 2, 15}; });
  }
  // The date function is global, so an empty one is set to keep the fixed day from reaching later
  // suites.
  void TearDown() override { DefineHojeVenda({}); }

  static std::filesystem::path Saida() {
    // Without the variable the path is relative to the working directory: test-output/sales-entry.
    // With it set to /tmp/o the result is /tmp/o/sales-entry.
    const char *base = std::getenv("QUINVO_TEST_OUTPUT");
    auto dir =
        std::filesystem::path(base ? base : "test-output") / "sales-entry";
    std::filesystem::create_directories(dir);
    return dir;
  }
  static void Tela(ui::TForm *f, const std::string &nome) {
    const char *base = std::getenv("QUINVO_TEST_OUTPUT");
    auto dir = std::filesystem::path(base ? base : "test-output") / "screens";
    // An existing folder is no error here, so every screenshot can make the call.
    std::filesystem::create_directories(dir);
    // A failed grab marks the test as failed but lets it go on to its remaining checks.
    EXPECT_TRUE(ui::testing::Grab(f, (dir / (nome + ".png")).string()));
  }
};

} // namespace quinvo::sales::entry::testing
