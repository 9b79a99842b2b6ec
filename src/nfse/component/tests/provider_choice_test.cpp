/*
 * Checks which provider class name the manager answers for a family, a layout version and the
 * own-API switch. One table of fixed cases runs first; a sweep over the families then looks for
 * one that has no class at any version. Both parts go through the static ClasseProvedor, so
 * neither a component nor a services table is needed.
 */
#include <gtest/gtest.h>

#include "nfse/component/provider_manager.h"

namespace quinvo::nfse {
namespace {

// One row: the three inputs of the choice and the class name expected for them.
struct TCaso {
  TnfseProvedor provedor;
  TVersaoNFSe versao;
  bool api;
  const char* classe;  // "" no provider
};

TEST(NFSeProviderChoice, DispatchTable) {
  // Neighbouring rows often change one input alone. For proABase at 1.01, switching the API on
  // moves the answer from TFiscNFSeProviderABase201 to TFiscNFSeProviderABaseAPIPropria. The
  // number in a class name need not be the version asked for: proFiorilli at 3.02 gives
  // TFiscNFSeProviderFiorilli200.
  const TCaso casos[] = {
      {proNenhum, ve100, false, ""},
      {proPadraoNacional, ve101, false, "TFiscNFSeProviderPadraoNacional"},
      {proPadraoNacional, ve100, true, "TFiscNFSeProviderPadraoNacional"},
      {proAbaco, ve101, false, "TFiscNFSeProviderAbaco101"},
      {proAbaco, ve204, true, "TFiscNFSeProviderAbaco204"},  // no API class: the switch is ignored
      {proAbaco, ve202, false, ""},
      {proABase, ve101, false, "TFiscNFSeProviderABase201"},
      {proABase, ve101, true, "TFiscNFSeProviderABaseAPIPropria"},
      {proBetha, ve201, false, ""},
      {proBetha, ve202, false, "TFiscNFSeProviderBetha202"},
      {proBetha, ve201, true, "TFiscNFSeProviderBethaAPIPropria"},
      {proFiorilli, ve200, true, ""},
      {proFiorilli, ve101, true, "TFiscNFSeProviderFiorilliAPIPropria101"},
      {proFiorilli, ve302, false, "TFiscNFSeProviderFiorilli200"},
      {proSudoeste, ve302, false, "TFiscNFSeProviderSudoeste302"},
      {proSudoeste, ve100, false, ""},
      {proTinus, ve101, false, "TFiscNFSeProviderTinus"},
      {proTinus, ve102, false, "TFiscNFSeProviderTinus102"},
      {proSistemas4R, ve204, false, "TFiscNFSeProvider4R200"},
      {proPrescon, ve100, false, "TFiscNFSeProviderPrescon"},
      {proXTRTecnologia, ve100, true, "TFiscNFSeProviderXTRTecnologia"},
      // DBSeller: 1.00 and 2.04 only, any version with the switch; Contass always.
      {proDBSeller, ve100, false, "TFiscNFSeProviderDBSeller"},
      {proDBSeller, ve101, false, ""},
      {proDBSeller, ve200, false, ""},
      {proDBSeller, ve203, false, ""},
      {proDBSeller, ve204, false, "TFiscNFSeProviderDBSeller204"},
      {proDBSeller, ve203, true, "TFiscNFSeProviderDBSellerAPIPropria"},
      {proContass, ve204, true, "TFiscNFSeProviderContass"},
      // DSF: the switch first, then 1.00, 2.00 and 2.03.
      {proDSF, ve101, true, "TFiscNFSeProviderDSFAPIPropria"},
      {proDSF, ve200, false, "TFiscNFSeProviderDSF200"},
      {proDSF, ve203, false, "TFiscNFSeProviderDSF203"},
      {proDSF, ve202, false, ""},
      {proDigifred, ve101, true, "TFiscNFSeProviderDigifredAPIPropria"},
      {proDigifred, ve204, false, "TFiscNFSeProviderDigifred200"},
      {proEloTech, ve100, false, "TFiscNFSeProviderEloTech203"},
      {proFiorilli, ve100, true, "TFiscNFSeProviderFiorilliAPIPropria"},
      {profintelISS, ve202, false, "TFiscNFSeProviderfintelISS202"},
      {profintelISS, ve203, false, ""},
      {proEtherium, ve204, false, "TFiscNFSeProviderEtherium204"},
      {proEtherium, ve202, false, ""},
      {proGinfes, ve204, true, "TFiscNFSeProviderGinfes"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong row, with its
  // family, version and switch.
  for (const auto& c : casos)
    EXPECT_EQ(TFiscNFSeXProviderManager::ClasseProvedor(c.provedor, c.versao, c.api), c.classe)
        << NomeProvedor(c.provedor) << " " << VersaoNFSeToStr(c.versao) << " api " << c.api;

  // Every family from the national one on has a class for some version.
  for (int p = proPadraoNacional; p < kQuantidadeProvedores; ++p) {
    bool algum = false;
    // Walks the version enumerators in order and stops at the first one with a class. proBetha,
    // empty at 2.01, passes by 2.02 at the latest. The switch stays off, so a class reached
    // through the API alone does not count.
    for (int v = ve100; v <= ve302 && !algum; ++v)
      algum = !TFiscNFSeXProviderManager::ClasseProvedor(static_cast<TnfseProvedor>(p), static_cast<TVersaoNFSe>(v),
                                                         false).empty();
    EXPECT_TRUE(algum) << NomeProvedor(static_cast<TnfseProvedor>(p));
  }
}

}  // namespace
}  // namespace quinvo::nfse
