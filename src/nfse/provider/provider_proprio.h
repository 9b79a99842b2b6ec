#pragma once
// Base of the providers with a layout of their own (not ABRASF): the
// layout family says so, and the query of an NFS-e by its access key has a
// step of its own.
#include "nfse/provider/provider_base.h"

namespace quinvo::nfse {

class TFiscNFSeProviderProprio : public TFiscNFSeXProvider {
 public:
  using TFiscNFSeXProvider::TFiscNFSeXProvider;
  void Configuracao() override {
    TFiscNFSeXProvider::Configuracao();
    FConfigGeral.Layout = loProprio;
  }
  void AlteraVersao(TVersaoNFSe) override {}
  bool SuportaVersao(TVersaoNFSe) override { return true; }
};

}  // namespace quinvo::nfse
