#pragma once
// A component whose provider the test or harness builds (a layout base, a
// recording double, a provider opened for reading) in place of the class the
// municipality's row names; it has one exactly when the row names a class.
#include <functional>
#include <utility>

#include "nfse/component/fisc_nfsex.h"
#include "nfse/component/provider_manager.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/provider_base.h"

namespace quinvo::nfse::testing {

class TComponenteDeTeste : public TFiscNFSeX {
 public:
  using TCriar = std::function<IFiscNFSeXProviderPtr(IFiscNFSeX&)>;
  explicit TComponenteDeTeste(TCriar criar, TComponent* AOwner = nullptr)
      : TFiscNFSeX(AOwner), FCriar(std::move(criar)) {}
  ~TComponenteDeTeste() override { FProvedor.reset(); }

  IFiscNFSeXProvider* Provider() const override { return FProvedor.get(); }
  void SetProvider() override {
    FProvedor.reset();
    auto& g = ConfiguracoesNFSe().Geral();
    if (!TFiscNFSeXProviderManager::ClasseProvedor(g.Provedor, g.Versao(), g.APIPropria()).empty())
      FProvedor = FCriar(*this);
  }

 private:
  TCriar FCriar;
  IFiscNFSeXProviderPtr FProvedor;
};

// The component of the provider class P (made as the program makes its own).
template <class P>
std::unique_ptr<TComponenteDeTeste> ComponenteDe() {
  return std::make_unique<TComponenteDeTeste>(&TFiscNFSeXProvider::Criar<P>);
}

}  // namespace quinvo::nfse::testing
