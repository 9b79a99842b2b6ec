/*
 * Maps a class name to the function that builds its provider, through a fixed table searched from
 * the top. The match is exact, case included, and a new provider needs only its row here and its
 * include; any other name gives null.
 */
#include "nfse/providers/own_providers.h"

#include "nfse/providers/issCambe.h"
#include "nfse/providers/issLencois.h"
#include "nfse/providers/issSaoPaulo.h"

namespace quinvo::nfse::provedores {

namespace {

struct TClassePropria {
  std::string_view classe;
  IFiscNFSeXProviderPtr (*criar)(IFiscNFSeX&);
};

constexpr TClassePropria kClassesProprias[] = {
    {"TFiscNFSeProviderISSSaoPaulo", &TFiscNFSeXProvider::Criar<TFiscNFSeProviderISSSaoPaulo>},
    {"TFiscNFSeProviderISSLencois", &TFiscNFSeXProvider::Criar<TFiscNFSeProviderISSLencois>},
    {"TFiscNFSeProviderISSCambe", &TFiscNFSeXProvider::Criar<TFiscNFSeProviderISSCambe>},
};

}  // namespace

IFiscNFSeXProviderPtr CriarProvedorProprio(std::string_view classe, IFiscNFSeX& owner) {
  for (const auto& c : kClassesProprias)
    if (c.classe == classe) return c.criar(owner);
  return nullptr;
}

}  // namespace quinvo::nfse::provedores
