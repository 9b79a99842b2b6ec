// PRODAUB's hooks (hooks.h).
#include <string>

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

// The signature's Id carries the declaration's identifier after its first
// "_" (ID_1231 gives ID_ASSINATURA_1231); the whole when it has none.
std::string IdAssinaturaPRODAUB204(const std::string& identificador) {
  const size_t sub = identificador.find('_');
  return sub == std::string::npos ? identificador : identificador.substr(sub + 1);
}

}  // namespace

const TGanchos kGanchosPRODAUB204{.preparo = &PreparoPRODAUB204, .idAssinatura = &IdAssinaturaPRODAUB204};

}  // namespace quinvo::nfse::provedores
