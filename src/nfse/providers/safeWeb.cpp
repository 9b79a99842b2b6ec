// SafeWeb's hooks (hooks.h).
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// The vendor's header with the environment, user and municipality of this
// call (a header kept from the configuration would carry stale ones).
// The user is the header's CNPJ: without it nothing goes out.
void CabecalhoSafeWeb200(TFiscNFSeProviderDados& p, TServicoNFSe, TNFSeWebserviceResponse& r) {
  IFiscNFSeX& o = p.Owner();
  auto& cfg = o.ConfiguracoesNFSe();
  if (cfg.Geral().Emitente.WSUser.empty()) return (void)r.AdicionarErro("X119", "Emitente.WSUser não informado.");
  IFiscNFSeXProvider* prov = o.Provider();
  if (!prov) return;
  prov->ConfigMsgDados().DadosCabecalho =
      "<CabecalhoEnvio versao=\"2\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><versaoDados>2</versaoDados><TpAmb>" +
      std::to_string(cfg.WebServices().AmbienteCodigo()) + "</TpAmb><Cnpj>" +
      dfe::texto::EscaparXml(cfg.Geral().Emitente.WSUser) + "</Cnpj><CodigoIbge>" +
      std::to_string(cfg.Geral().CodigoMunicipio()) + "</CodigoIbge></CabecalhoEnvio>";
}

}  // namespace

const TGanchos kGanchosSafeWeb200{.antesPreparo = &CabecalhoSafeWeb200};

}  // namespace quinvo::nfse::provedores
