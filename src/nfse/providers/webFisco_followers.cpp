#include "nfse/providers/webFisco_followers.h"

#include "nfse/providers/webFisco.h"

namespace quinvo::nfse {

namespace {

using M = TMembroWebFisco;

// The leader's row first: the one of a class of no row.
constexpr TMembroWebFisco kMembros[] = {
    {"TFiscNFSeProviderWebFisco", false, "www.webfiscotecnologia.com.br", M::bHostDoAmbiente},
    {"TFiscNFSeProviderWebFisco101", true, "www.webfiscotecnologia.com.br", M::bHostDoAmbiente},
    {"TFiscNFSeProviderFacundo", false, "www.facundo.com.br", M::bHostDoAmbiente},
    {"TFiscNFSeProviderFacundo101", true, "www.facundo.com.br", M::bHostDoAmbiente},
    {"TFiscNFSeProviderFGMaiss", false, "www.fgmaiss.com.br:443", M::bHostDoAmbiente},
    {"TFiscNFSeProviderFGMaiss101", true, "www.fgmaiss.com.br:443", M::bHostDoAmbiente},
    {"TFiscNFSeProviderSam", false, "www.samweb.com.br", M::bFixa},
    {"TFiscNFSeProviderSam101", true, "www.samweb.com.br", M::bFixa},
    {"TFiscNFSeProviderPriMax", false, "www.primaxonline.com.br", M::bBaseDoAmbiente},
    {"TFiscNFSeProviderPriMax101", true, "www.primaxonline.com.br", M::bBaseDoAmbiente},
};

const TMembroWebFisco* Membro(std::string_view classe) {
  for (const auto& m : kMembros)
    if (m.classe == classe) return &m;
  return nullptr;
}

}  // namespace

const TMembroWebFisco& MembroWebFisco(std::string_view classe) {
  const TMembroWebFisco* m = Membro(classe);
  return m ? *m : kMembros[0];
}

IFiscNFSeXProviderPtr CriarMembroWebFisco(IFiscNFSeX& o, std::string_view classe) {
  const TMembroWebFisco* m = Membro(classe);
  if (!m) return nullptr;
  auto p = std::make_shared<TFiscNFSeProviderWebFisco>(o, *m);
  p->Configuracao();
  return p;
}

}  // namespace quinvo::nfse
