// The price, markup, retained-ICMS and modality rules of the product form.
#include <gtest/gtest.h>

#include "products/price_rules.h"

namespace quinvo::products {
namespace {

TEST(PriceRules, PurchasePriceAppliesEachRateToThePreviousResult) {
  EXPECT_NEAR(PrecoCompraDoBruto(100, 10, 10, 0), 99.0, 1e-9);  // 100 -> 90 -> 99
  EXPECT_NEAR(PrecoCompraDoBruto(100, 0, 0, 0), 100.0, 1e-9);
  // Rates compound: 200 less 50 % is 100, and the last 10 % on that gives 110; summed rates would
  // give 120.
  EXPECT_NEAR(PrecoCompraDoBruto(200, 50, 0, 10), 110.0, 1e-9);
}

TEST(PriceRules, SalePriceFromTheMarkupBySetting) {
  // "Não" ignores a. "Sim - Markup" adds only the share a of the markup, 100 x 50 % x 20 % = 10,
  // while "Sim - Preço Compra" puts a on the marked-up price, 150 x 1.2 = 180. With a zero markup
  // both add a to the cost; a negative one leaves the bare cost, whereas CalculaReajuste counts it
  // as 0 and still adds the IVA.
  struct Caso {
    const char* uso;
    double m, a, preco;
  } casos[] = {
      {"Não", 50, 20, 150},                 {"Sim - Markup", 50, 20, 110},
      {"Sim", 50, 20, 110},                 {"Sim - Preço Compra", 50, 20, 180},
      {"Não", 0, 20, 100},                  {"Sim - Markup", 0, 20, 120},
      {"Sim - Preço Compra", 0, 20, 120},   {"Sim - Markup", 50, 0, 100},  // zero share of the markup
      {"Não", -10, 20, 90},                 {"Sim - Markup", -10, 20, 100},
      {"Sim - Preço Compra", -10, 20, 100},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.uso) + " M=" + std::to_string(c.m));
    EXPECT_NEAR(PrecoVendaDoMarkup(UsoIVADaConfiguracao(c.uso), 100, c.m, c.a), c.preco, 1e-9);
  }
  EXPECT_EQ(UsoIVADaConfiguracao("talvez"), UsoIVA::kOutro);
}

TEST(PriceRules, RetainedIcmsInsideDeductsTheOwnIcmsOutsideDoesNot) {
  // 100 + 10, raised by 40 %, is 154, and 18 % of it 27.72; the own ICMS deducted is 18 % of the
  // bare 100, not of 110.
  EXPECT_NEAR(ICMSRetidoDentro(100, 10, 40, 18), 9.72, 1e-9);   // 27,72 - 18
  EXPECT_NEAR(ICMSRetidoFora(100, 10, 40, 18), 47.52, 1e-9);    // 18 x (154 + 100 + 10) / 100
}

TEST(PriceRules, ModalitiesFromTheTaxSituation) {
  struct Caso {
    const char* crt;
    const char* situacao;
    bool bc, st, grupo;
  } casos[] = {
      {"3", "070", true, true, false},  {"3", "190", true, true, false},
      {"3", "030", false, true, false}, {"3", "060", false, false, true},
      {"3", "040", false, false, false}, {"3", "000", true, false, false},
      {"3", "251", true, false, false},
      {"1", "900", true, true, true},   {"1", "500", false, false, true},
      {"1", "202", false, true, false}, {"2", "101", false, false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string("CRT ") + c.crt + " " + c.situacao);
    ModalidadesBC m = ModalidadesDaSituacao(c.crt, c.situacao);
    // True even for 040, whose three flags are all false: that is a result to apply, not "no
    // change".
    EXPECT_TRUE(m.muda);
    EXPECT_EQ(m.lista_bc, c.bc);
    EXPECT_EQ(m.lista_st, c.st);
    EXPECT_EQ(m.grupo_st, c.grupo);
  }
  EXPECT_FALSE(ModalidadesDaSituacao("", "070").muda);  // another regime changes nothing
  EXPECT_FALSE(ModalidadesDaSituacao("3", "").muda);
}

TEST(PriceRules, SituationsWhoseStoredModalitiesAreShown) {
  // No CRT is given, so the digits alone decide: 730 passes by its ending 30, 201 as a whole code,
  // 0201 as 201 behind one leading digit.
  for (const char* s : {"000", "100", "500", "730", "090", "201", "900", "0201", "7900"})
    EXPECT_TRUE(SituacaoComModalidade(s)) << s;
  for (const char* s : {"040", "060", "800", "101", "8201", "560", ""})
    EXPECT_FALSE(SituacaoComModalidade(s)) << s;
}

}  // namespace
}  // namespace quinvo::products
