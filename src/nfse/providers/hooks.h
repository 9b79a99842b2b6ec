#pragma once
// What a provider row cannot say, one hook per provider, named after it.
#include "nfse/providers/provider_data.h"

namespace quinvo::nfse::provedores {

// Adm: the issuer's keys spliced into the signed, validated message.
void GanchoAdm201(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r, TMetodo m);

}  // namespace quinvo::nfse::provedores
