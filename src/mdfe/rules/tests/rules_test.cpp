/*
 * Checks the business rules on a complete road manifest. Each test starts from a sample that
 * passes, changes a few fields or settings, and compares the outcome and the error text of
 * Validar. Failures are gathered into that text under a heading with the manifest's number.
 */
#include "mdfe/rules/validar_regras.h"

#include <gtest/gtest.h>

#include "mdfe/testing/mdfe_samples.h"

namespace quinvo::mdfe {
namespace {

using namespace quinvo::dfe;

// The road sample written once (the key is in infMDFe.Id), with settings
// that agree with it.
struct Regras {
  // Declared before r, which is constructed from it. The rules look at this same object, so
  // changes made to m after construction are seen by Validar.
  TMDFe m;
  TMDFeValidarRegras r{m};
  Regras() {
    test::PreencherRodoviario(m);
    // Writing sets infMDFe.Id; without it the rules find no key and fail with 666.
    test::Escrever(m);
    r.UF = "SP";
    r.CodigoUF = 35;
    r.Ambiente = taHomologacao;
  }
};

TEST(MDFeRules, AManifestThatAgreesPasses) {
  Regras x;
  EXPECT_TRUE(x.r.Validar());
  EXPECT_EQ(x.r.Erros, "");
}

TEST(MDFeRules, FailedRulesAreListedInOrderUnderTheNumber) {
  Regras x;
  // The comparison is case-sensitive: sp does not equal the SP of the issuer.
  x.r.UF = "sp";
  x.m.Ide.cMDF = x.m.Ide.nMDF;  // the code may not be the number
  EXPECT_FALSE(x.r.Validar());
  EXPECT_EQ(x.r.Erros,
            "Erro(s) nas Regras de negócios do Manifesto: 123\r\n"
            "247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service\r\n"
            "897-Rejeição: Código numérico em formato inválido \r\n");
}

TEST(MDFeRules, EachRuleOnItsOwn) {
  // Each row applies one change to a fresh sample. In the key rows, position 6 of the Id is the
  // year: 4 characters of prefix and 2 digits of state come first, so 11 means 2011.
  struct Caso {
    const char* nome;
    void (*mudar)(Regras&);
    const char* regra;  // nullptr: passes
  } casos[] = {
      {"other environment", [](Regras& x) { x.r.Ambiente = taProducao; }, "252-"},
      {"state code 0", [](Regras& x) { x.r.CodigoUF = 0; }, "226-"},
      {"key before 2012", [](Regras& x) { x.m.infMDFe.Id.replace(6, 2, "11"); }, "666-"},
      {"key of 2012", [](Regras& x) { x.m.infMDFe.Id.replace(6, 2, "12"); }, nullptr},
      {"not written yet", [](Regras& x) { x.m.infMDFe.Id.clear(); }, "666-"},
      {"carrier lists an NF-e", [](Regras& x) { x.m.Ide.tpEmit = teTransportadora; }, "638-"},
      {"own cargo lists a CT-e",
       [](Regras& x) { x.m.infDoc.infMunDescarga[0].infCTe.New().chCTe = "1"; }, "639-"},
      {"a CT-e only in the second municipality",
       [](Regras& x) { x.m.infDoc.infMunDescarga.New().infCTe.New().chCTe = "1"; }, nullptr},
      {"global CT-e within one state",
       [](Regras& x) {
         x.m.Ide.tpEmit = teTranspCTeGlobalizado;
         x.m.Ide.UFFim = "SP";
       },
       nullptr},
      {"global CT-e abroad",
       [](Regras& x) {
         x.m.Ide.tpEmit = teTranspCTeGlobalizado;
         // Start and end are equal here as well, but EX is not accepted as the one state.
         x.m.Ide.UFIni = x.m.Ide.UFFim = "EX";
       },
       "541-"},
      {"carrier type on own cargo", [](Regras& x) { x.m.Ide.tpTransp = ttETC; }, "458-"},
      {"carrier type on the older layout",
       [](Regras& x) {
         x.m.Ide.tpTransp = ttETC;
         // The same carrier type that fails with 458 in the row above passes under layout 1.00.
         x.r.VersaoDF = ve100;
       },
       nullptr},
  };
  for (const auto& c : casos) {
    // Built anew for each row, so no change leaks into the next case.
    Regras x;
    c.mudar(x);
    const bool ok = x.r.Validar();
    if (!c.regra) {
      EXPECT_TRUE(ok) << c.nome << ": " << x.r.Erros;
    } else {
      EXPECT_FALSE(ok) << c.nome;
      // The code is searched for with the line break before it, so it has to begin a line of the
      // list and cannot match digits inside a message.
      EXPECT_NE(x.r.Erros.find(std::string("\r\n") + c.regra), std::string::npos) << c.nome << ": " << x.r.Erros;
    }
  }
}

}  // namespace
}  // namespace quinvo::mdfe
