// Pronim's hooks (hooks.h).
#include "nfse/abrasf/provider_abrasf1.h"
#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// Every declaration of the namespace, with the blank before it, removed
// from the message after its schema check (other namespaces stay).
void SemNamespace(std::string& x, const char* ns) {
  const std::string decl = std::string(" xmlns=\"") + ns + "\"";
  std::string r;
  r.reserve(x.size());
  size_t ini = 0;
  for (size_t p; (p = x.find(decl, ini)) != std::string::npos; ini = p + decl.size()) r.append(x, ini, p - ini);
  r.append(x, ini, std::string::npos);
  x = std::move(r);
}

void EnvioPronim(TFiscNFSeProviderDados&, TNFSeWebserviceResponse& r, TMetodo) {
  SemNamespace(r.ArquivoEnvio, kNameSpaceABRASFv1);
}
void EnvioPronim202(TFiscNFSeProviderDados&, TNFSeWebserviceResponse& r, TMetodo) {
  SemNamespace(r.ArquivoEnvio, kNameSpaceABRASFv2);
}

}  // namespace

const TGanchos kGanchosPronim{.envio = &EnvioPronim};
const TGanchos kGanchosPronim202{.envio = &EnvioPronim202};

}  // namespace quinvo::nfse::provedores
