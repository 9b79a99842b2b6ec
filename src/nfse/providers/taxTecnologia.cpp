// TaxTecnologia's hooks (hooks.h).
#include <string_view>

#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// The start tag of the first element `nome` (any prefix): [begin, end) of
// the whole tag, npos when there is none.
std::pair<size_t, size_t> InicioDe(const std::string& x, std::string_view nome) {
  for (size_t p = x.find('<'); p != std::string::npos; p = x.find('<', p + 1)) {
    const size_t f = x.find_first_of(" />", p + 1);
    if (f == std::string::npos) break;
    std::string_view t(x.data() + p + 1, f - p - 1);
    if (const size_t dp = t.find(':'); dp != std::string_view::npos) t.remove_prefix(dp + 1);
    if (t == nome && x[p + 1] != '/') return {p, x.find('>', p)};
  }
  return {std::string::npos, std::string::npos};
}

// The cancellation as the vendor reads it: InfPedidoCancelamento without
// attributes, CodigoMunicipio the component's municipality.
void PreparoTaxTecnologia204(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::CancelaNFSe) return;
  std::string& x = r.ArquivoEnvio;
  if (auto [a, b] = InicioDe(x, "InfPedidoCancelamento"); a != std::string::npos && b != std::string::npos) {
    const size_t f = x.find_first_of(" />", a + 1);
    if (f < b) x.erase(f, b - f);
  }
  if (auto [a, b] = InicioDe(x, "CodigoMunicipio"); a != std::string::npos && b != std::string::npos) {
    const size_t fim = x.find("</", b);
    if (fim != std::string::npos)
      x.replace(b + 1, fim - b - 1, std::to_string(p.Owner().ConfiguracoesNFSe().Geral().CodigoMunicipio()));
  }
}


}  // namespace

const TGanchos kGanchosTaxTecnologia204{.preparo = &PreparoTaxTecnologia204,
                                        .responsavelParaTexto = &ResponsavelUmDois,
                                        .textoParaResponsavel = &ResponsavelDeUmDois,
                                        .responsavelDescricao = &ResponsavelUmDoisDescricao};

}  // namespace quinvo::nfse::provedores
