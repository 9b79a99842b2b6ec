// PRODAUB's hooks (hooks.h).
#include "nfse/model/nfse_responses.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// The cancellation request's identifier: "ID_PEDIDO_CANCELAMENTO_" and the
// NFS-e number, in place of the base's (before it is signed); none without
// an identifier attribute.
void PreparoPRODAUB204(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::CancelaNFSe) return;
  auto* c = dynamic_cast<TNFSeCancelaNFSeResponse*>(&r);
  IFiscNFSeXProvider* prov = p.Owner().Provider();
  if (!c || !prov || prov->ConfigGeral().Identificador.empty()) return;
  const std::string de = " " + prov->ConfigGeral().Identificador + "=\"Canc_";
  const size_t a = r.ArquivoEnvio.find(de);
  if (a == std::string::npos) return;
  const size_t fim = r.ArquivoEnvio.find('"', a + de.size());
  if (fim == std::string::npos) return;
  r.ArquivoEnvio.replace(a, fim + 1 - a,
                         " " + prov->ConfigGeral().Identificador + "=\"ID_PEDIDO_CANCELAMENTO_" +
                             c->InfCancelamento().NumeroNFSe + "\"");
}

}  // namespace

const TGanchos kGanchosPRODAUB204{.preparo = &PreparoPRODAUB204};

}  // namespace quinvo::nfse::provedores
