// The public-body withholding worked on one NF-e's totals.
#include "invoicing/nfe_issue/retencao_publica.h"

#include <gtest/gtest.h>

#include "nfe/component/fisc_nfe.h"
#include "platform/db/memtable.h"

namespace quinvo::invoicing::retencao {
namespace {

// Checks how the public-body withholding reads its settings, chooses its base and writes amounts
// and note text into an NF-e. The fixture adds one NF-e with fixed totals. The tests then either
// call AplicarRetencao with parameters built by hand, or go through AplicarRetencaoPublica, which
// takes them from the client's and the withholding datasets. The base calculation and the rounding
// are also called directly, so a wrong amount can be traced to its step.
TEST(RetencaoPublica, TextsReadAsSwitches) {
  struct {
    const char* texto;
    bool valor;
  } casos[] = {{"S", true}, {" s ", true}, {"Y", true}, {"1", true}, {"true", true},
               {"N", false}, {"0", false}, {"", false}, {"SIM", false}};
  // Case and surrounding blanks do not count, but the whole text has to match: "SIM" is false
  // although it begins with S.
  for (const auto& c : casos) EXPECT_EQ(TextoParaBoolean(c.texto), c.valor) << c.texto;
  // Without a dataset every reader gives its default.
  EXPECT_TRUE(LerCampoBoolean(nullptr, "RetIRRF", true));
  EXPECT_DOUBLE_EQ(LerCampoFloat(nullptr, "AliqIRRF", 1.2), 1.2);
  EXPECT_EQ(LerCampoInteiro(nullptr, "BaseIRRF", 3), 3);
  EXPECT_EQ(LerCampoTexto(nullptr, "ObsIRRF", "x"), "x");
}

class Retencao : public ::testing::Test {
 protected:
  nfe::TFiscNFe comp;
  nfe::TNFe& Nota() { return comp.NotasFiscais().Items(0).NFe(); }
  void SetUp() override {
    auto& t = comp.NotasFiscais().Add().NFe().Total.ICMSTot;
    // The total differs from what the parts give (1000 - 100 + 50 = 950), so an amount shows which
    // base it came from.
    t.vNF = 1234.56;
    t.vProd = 1000;
    t.vDesc = 100;
    t.vFrete = 50;
  }
  // Rate and base stay at the defaults of TRetencaoParams, which the results show to be 1.2 % of
  // vNF.
  static TRetencaoParams Irrf(const std::string& obs) {
    TRetencaoParams p;
    p.IsOrgaoPublico = p.HabilitarIRRF = true;
    p.ObsIRRF = obs;
    return p;
  }
};

TEST_F(Retencao, IncomeTaxOnTheTotalWithItsNoteWithoutALeadingBlank) {
  AplicarRetencao(&Nota(), Irrf("IRRF retido"));
  const auto& rt = Nota().Total.retTrib;
  EXPECT_DOUBLE_EQ(rt.vBCIRRF, 1234.56);
  // 1234.56 x 1.2 % = 14.81472, rounded to the cent.
  EXPECT_DOUBLE_EQ(rt.vIRRF, 14.81);
  EXPECT_DOUBLE_EQ(rt.vRetPIS + rt.vRetCOFINS + rt.vRetCSLL, 0.0);
  EXPECT_EQ(Nota().InfAdic.infAdFisco, "IRRF retido - Valor IRRF: R$ 14,81");
}

// The entry loads what it applies: the client's flag, and the withholding
// row only from an open withholding query (a closed one, or none, leaves the
// defaults, which withhold nothing).
TEST_F(Retencao, TheEntryLoadsTheClientsRowsAndForcesThePublicBodyOnlyWhenAsked) {
  db::MemTable cliente, linha;
  cliente.AddFieldDef("RetOrgaoPublico", db::FieldType::Boolean);
  cliente.CreateDataSet();
  cliente.Append();
  cliente.FieldByName("RetOrgaoPublico")->SetAsBoolean(false);
  cliente.Post();
  // The row has no rate column, so the default of 1.2 % applies and gives the 14.81 below.
  linha.AddFieldDef("RetIRRF", db::FieldType::Boolean);
  linha.AddFieldDef("ObsIRRF", db::FieldType::String, 60);
  linha.CreateDataSet();
  linha.Append();
  linha.FieldByName("RetIRRF")->SetAsBoolean(true);
  linha.FieldByName("ObsIRRF")->SetAsString("IRRF retido");
  linha.Post();
  AplicarRetencaoPublica(comp, &cliente, &linha, false);
  EXPECT_DOUBLE_EQ(Nota().Total.retTrib.vIRRF, 0.0);  // no public body
  AplicarRetencaoPublica(comp, &cliente, &linha, true);
  EXPECT_DOUBLE_EQ(Nota().Total.retTrib.vIRRF, 14.81);
  EXPECT_EQ(Nota().InfAdic.infAdFisco, "IRRF retido - Valor IRRF: R$ 14,81");
  // Without this reset the 14.81 already stored would still be there when zero is expected below.
  Nota().Total.retTrib = {};
  Nota().InfAdic.infAdFisco.clear();
  cliente.Edit();
  cliente.FieldByName("RetOrgaoPublico")->SetAsBoolean(true);
  cliente.Post();
  // The client's flag is on by now, so only the lack of an open row can keep the tax at zero.
  linha.Close();
  AplicarRetencaoPublica(comp, &cliente, &linha, false);
  AplicarRetencaoPublica(comp, &cliente, nullptr, false);
  EXPECT_DOUBLE_EQ(Nota().Total.retTrib.vIRRF, 0.0);
  EXPECT_EQ(Nota().InfAdic.infAdFisco, "");
  // Without an NF-e in the component nothing is done.
  nfe::TFiscNFe vazio;
  AplicarRetencaoPublica(vazio, &cliente, &linha, true);
  EXPECT_EQ(vazio.NotasFiscais().Count(), 0);
}

TEST_F(Retencao, TheProductsBaseTakesThePartsSwitchedOnAndIsNeverNegative) {
  TBaseToggles soDesconto = TBaseToggles::Create(false);
  // 1000 - 100 = 900: the discount comes off and the freight of 50 stays out.
  EXPECT_DOUBLE_EQ(CalcularBaseRetencao(&Nota(), rbSomenteProdutos, soDesconto), 900.0);
  // With the parts switched on the freight joins in: 1000 - 100 + 50 = 950.
  EXPECT_DOUBLE_EQ(CalcularBaseRetencao(&Nota(), rbPersonalizada, TBaseToggles::Create(true)), 950.0);
  EXPECT_DOUBLE_EQ(CalcularBaseRetencao(&Nota(), rbValorNF, soDesconto), 1234.56);
  // 1000 - 5000 would be -4000; the base stops at zero.
  Nota().Total.ICMSTot.vDesc = 5000;
  EXPECT_DOUBLE_EQ(CalcularBaseRetencao(&Nota(), rbSomenteProdutos, soDesconto), 0.0);
  EXPECT_DOUBLE_EQ(CalcularBaseRetencao(nullptr, rbValorNF, soDesconto), 0.0);
  EXPECT_DOUBLE_EQ(ArredondarRetencao(2, -3), 0.0);
  EXPECT_DOUBLE_EQ(ArredondarRetencao(2, 2.345), 2.35);
}

TEST_F(Retencao, TheSimplesNacionalIssuerIsSparedTheContributionsOnly) {
  TRetencaoParams p = Irrf("");
  p.HabilitarCSRF = true;
  Nota().Emit.CRT = nfe::TCRT::crtSimplesNacional;
  AplicarRetencao(&Nota(), p);
  EXPECT_DOUBLE_EQ(Nota().Total.retTrib.vRetCOFINS, 0.0);
  EXPECT_DOUBLE_EQ(Nota().Total.retTrib.vIRRF, 14.81);
  // The issuer is still Simples Nacional; this switch alone brings the contributions back on the
  // same note.
  p.RespeitarDispensaSimples = false;
  AplicarRetencao(&Nota(), p);
  EXPECT_DOUBLE_EQ(Nota().Total.retTrib.vRetCOFINS, 37.04);  // 1234.56 x 3 %
}

}  // namespace
}  // namespace quinvo::invoicing::retencao
