#pragma once
// The members of the WebFisco family as rows (WebFisco and WebFisco101,
// Facundo, FGMaiss, Sam, PriMax and their 1.01 forms), read by one provider
// and one web service.
#include <string_view>

#include "nfse/core/interfaces.h"

namespace quinvo::nfse {

// The member of the row named classe, configured; null for another class.
IFiscNFSeXProviderPtr CriarMembroWebFisco(IFiscNFSeX& o, std::string_view classe);
// The followers' rows of the factory (Sam, PriMax) name them so.
inline IFiscNFSeXProviderPtr CriarSeguidorWebFisco(IFiscNFSeX& o, std::string_view classe) {
  return CriarMembroWebFisco(o, classe);
}

}  // namespace quinvo::nfse
