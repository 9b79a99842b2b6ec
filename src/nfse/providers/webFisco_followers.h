#pragma once
// The WebFisco followers that differ from their leader only in the base of
// the SOAPAction (Sam, PriMax and their 1.01 forms): one row each, read by
// one web service.
#include <string_view>

#include "nfse/core/interfaces.h"

namespace quinvo::nfse {

// The follower of the row named classe, configured; null for another class.
IFiscNFSeXProviderPtr CriarSeguidorWebFisco(IFiscNFSeX& o, std::string_view classe);

}  // namespace quinvo::nfse
