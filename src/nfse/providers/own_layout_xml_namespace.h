#pragma once
// The namespace of an own layout's messages as the municipality's row of the
// services table names it for the environment in use.
#include <string>

#include "nfse/core/provider_config.h"

namespace quinvo::nfse {

// The XMLNameSpace setting of the environment in use (production's or
// homologation's), else padrao when it gives none.
std::string XmlNameSpaceDoAmbiente(const TConfigGeral& g, const TConfigWebServices& w, const std::string& padrao);

}  // namespace quinvo::nfse
