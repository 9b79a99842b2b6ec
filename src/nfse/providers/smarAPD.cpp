// SmarAPD 2.04's hook (hooks.h): the RPS signed, with its URI, only for
// SubVersao 0 (absent or not a number); the municipality's own value, per
// provider.
#include "dfe/text/fiscal_text.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

int SubVersaoSmarAPD(IFiscNFSeXProvider& p) {
  return InteiroDeTexto(dfe::texto::TrimFisc(p.ConfigGeral().Params.ValorParametro("SubVersao")));
}

namespace {

void AssinaturasSmarAPD204(TFiscNFSeProviderDados& d, TServicoNFSe, TNFSeWebserviceResponse&) {
  IFiscNFSeXProvider* p = d.Owner().Provider();
  if (!p) return;
  TConfigAssinar& a = p->ConfigAssinar();
  const bool zero = SubVersaoSmarAPD(*p) == 0;
  a.IncluirURI = zero;
  if (a.Assinaturas == taConfigProvedor) a.Rps = zero;
}

}  // namespace

const TGanchos kGanchosSmarAPD204{.antesPreparo = &AssinaturasSmarAPD204};

}  // namespace quinvo::nfse::provedores
