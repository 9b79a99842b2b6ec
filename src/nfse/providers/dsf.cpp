// DSF's hooks (hooks.h).
#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// The first default declaration of the ABRASF namespace goes; the others stay.
void EnvioDSF200(TFiscNFSeProviderDados&, TNFSeWebserviceResponse& r, TMetodo) {
  const std::string decl = std::string(" xmlns=\"") + kNameSpaceABRASFv2 + "\"";
  if (const size_t p = r.ArquivoEnvio.find(decl); p != std::string::npos) r.ArquivoEnvio.erase(p, decl.size());
}

}  // namespace

const TGanchos kGanchosDSF200{.envio = &EnvioDSF200};

}  // namespace quinvo::nfse::provedores
