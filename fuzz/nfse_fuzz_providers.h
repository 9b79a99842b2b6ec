// The NFS-e components the NFS-e harnesses read with: an ABRASF 1 (São
// Paulo, Ginfes), an ABRASF 2 (Belo Horizonte, Giss 2.04) and a national
// (Curitiba) municipality, with providers that never reach a web service and
// components that write nothing anywhere.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/provider_abrasf1.h"
#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/component/fisc_nfsex.h"
#include "nfse/component/provider_manager.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/testing/test_component.h"

namespace quinvo::nfse::fuzzing {

class TLeitorV1 : public TFiscNFSeProviderABRASFv1 {
 public:
  using TFiscNFSeProviderABRASFv1::TFiscNFSeProviderABRASFv1;
  using TFiscNFSeProviderABRASFv1::TratarRetorno;
  std::string NomeClasse() const override { return "TFiscNFSeProviderGinfes"; }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo) override { return nullptr; }
};

class TLeitorV2 : public TFiscNFSeProviderABRASFv2 {
 public:
  using TFiscNFSeProviderABRASFv2::TFiscNFSeProviderABRASFv2;
  using TFiscNFSeProviderABRASFv2::TratarRetorno;
  std::string NomeClasse() const override { return "TFiscNFSeProviderGiss204"; }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo) override { return nullptr; }
};

inline constexpr int kMunicipioV1 = 3550308;
inline constexpr int kMunicipioV2 = 3106200;
inline constexpr int kMunicipioNacional = 4106902;

// The component of the municipality, its provider opened for reading (the
// national one as the program makes it).
inline std::unique_ptr<TFiscNFSeX> Componente(int municipio) {
  testing::TComponenteDeTeste::TCriar criar = &TFiscNFSeXProvider::Criar<TFiscNFSeProviderPadraoNacional>;
  if (municipio == kMunicipioV1) criar = &TFiscNFSeXProvider::Criar<TLeitorV1>;
  if (municipio == kMunicipioV2) criar = &TFiscNFSeXProvider::Criar<TLeitorV2>;
  std::unique_ptr<TFiscNFSeX> c = std::make_unique<testing::TComponenteDeTeste>(criar);
  c->Configuracoes().WebServices().Params.SetText(
      "[3550308]\nNome=Sao Paulo\nUF=SP\nProvedor=Ginfes\nVersao=1.00\n[Ginfes]\nVersao=1.00\n"
      "[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Giss\nVersao=2.04\n[Giss]\nVersao=2.04\n"
      "[4106902]\nNome=Curitiba\nUF=PR\nProvedor=PadraoNacional\n[PadraoNacional]\nVersao=1.01\n");
  c->Configuracoes().Geral().SetCodigoMunicipio(municipio);
  // Nothing of what is read is written anywhere.
  c->Configuracoes().Arquivos().Salvar = false;
  c->Configuracoes().Geral().Salvar = false;
  c->Configuracoes().WebServices().Salvar = false;
  return c;
}

}  // namespace quinvo::nfse::fuzzing
