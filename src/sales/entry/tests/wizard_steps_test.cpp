/*
 * Pins the page walk, the form names and the give-back quantity of the sales wizard. Avanca chains
 * PaginaSeguinte from page 0 up to UltimaPagina, so a wrong step or a wrong last page shows up as
 * a different list.
 */
#include "sales/entry/wizard_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace quinvo::sales::entry {
namespace {

std::vector<int> Avanca(TipoVenda t) {
  // The loop compares before it steps, so a kind whose last page is 2 ends at 2 and the service
  // jump from 2 to 4 is not taken for a receipt.
  std::vector<int> p{0};
  while (p.back() < UltimaPagina(t)) p.push_back(PaginaSeguinte(t, p.back()));
  return p;
}

TEST(WizardSteps, ForwardAndBackwardWalks) {
  EXPECT_EQ(Avanca(TipoVenda::kNotaFiscal), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(Avanca(TipoVenda::kOrcPedVale), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Avanca(TipoVenda::kNFSe), (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(Avanca(TipoVenda::kRecibo), (std::vector<int>{0, 1, 2}));
  std::vector<int> volta{4};
  while (volta.back() > 0) volta.push_back(PaginaAnterior(TipoVenda::kNFSe, volta.back()));
  // The way back is not the mirror of the way forward: AVANÇAR goes 2 to 4, VOLTAR goes 4 to 3 and
  // then 1.
  EXPECT_EQ(volta, (std::vector<int>{4, 3, 1, 0}));
  EXPECT_EQ(PaginaAnterior(TipoVenda::kNotaFiscal, 3), 2);
}

TEST(WizardSteps, PagesOfEachKind) {
  EXPECT_EQ(FormDaPagina(TipoVenda::kNotaFiscal, 5), "TVendasWebServiceNFeForm1");
  EXPECT_EQ(FormDaPagina(TipoVenda::kOrcPedVale, 2), "TVendasDetalhesOSPedValeForm1");
  EXPECT_EQ(FormDaPagina(TipoVenda::kNFSe, 2), FormDaPagina(TipoVenda::kNFSe, 3));
  EXPECT_EQ(FormDaPagina(TipoVenda::kNFSe, 4), "TVendasWebServiceNFSeForm1");
  EXPECT_EQ(FormDaPagina(TipoVenda::kNFSe, 4, true), "TVendasWebServiceNFSeNacionalForm1");
  // Page 5 of the service movements is their page 4 again.
  EXPECT_EQ(FormDaPagina(TipoVenda::kNFSe, 5), "TVendasWebServiceNFSeForm1");
  EXPECT_EQ(FormDaPagina(TipoVenda::kNFSe, 5, true), "TVendasWebServiceNFSeNacionalForm1");
  EXPECT_EQ(FormDaPagina(TipoVenda::kRecibo, 1), "TVendasLancRecibosForm1");
  EXPECT_EQ(FormDaPagina(TipoVenda::kRecibo, 3), "");
  EXPECT_EQ(FormDaPagina(TipoVenda::kNotaFiscal, 6), "");
}

TEST(WizardSteps, QuantityGivenBack) {
  EXPECT_DOUBLE_EQ(QuantidadeDevolver(3, std::nullopt), 3);
  EXPECT_DOUBLE_EQ(QuantidadeDevolver(3, 3), 3);
  EXPECT_DOUBLE_EQ(QuantidadeDevolver(5, 3), 2);
  EXPECT_DOUBLE_EQ(QuantidadeDevolver(3, 5), 2);
  // Rounding to 6 decimals drops the 0.0000004.
  EXPECT_DOUBLE_EQ(QuantidadeDevolver(1.0000004, std::nullopt), 1.0);
}

}  // namespace
}  // namespace quinvo::sales::entry
