// Saatri's hooks (hooks.h).
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// The UsernameToken needs the issuer's user and password: without them
// nothing goes out.
void CredenciaisSaatri(TFiscNFSeProviderDados& p, TServicoNFSe, TNFSeWebserviceResponse& r) {
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  if (e.WSUser.empty()) return (void)r.AdicionarErro("X119", "Emitente.WSUser não informado.");
  if (e.WSSenha.empty()) r.AdicionarErro("X120", "Emitente.WSSenha não informada.");
}

}  // namespace

const TGanchos kGanchosSaatri{.antesPreparo = &CredenciaisSaatri};

}  // namespace quinvo::nfse::provedores
