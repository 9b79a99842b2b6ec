#pragma once
// The namespace of an own layout's messages as the municipality's row of the
// services table names it for the environment in use.
#include <string>

#include "nfse/core/provider_config.h"

namespace quinvo::nfse {

class IFiscNFSeX;

// The XMLNameSpace setting of the environment in use (production's or
// homologation's), else padrao when it gives none.
std::string XmlNameSpaceDoAmbiente(const TConfigGeral& g, const TConfigWebServices& w, const std::string& padrao);
// The NameSpace setting of the component's environment (homologation's when
// its environment code is 2, else production's); empty when it gives none.
const std::string& NameSpaceDoAmbiente(IFiscNFSeX& owner, const TConfigWebServices& w);

}  // namespace quinvo::nfse
