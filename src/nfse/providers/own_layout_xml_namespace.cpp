/*
 * Picks a setting by environment, each function with its own fallback: the first takes anything
 * but production as homologation, the second anything but code 2 as production. The second returns
 * a reference into w.
 */
#include "nfse/providers/own_layout_xml_namespace.h"

#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/interfaces.h"

namespace quinvo::nfse {

std::string XmlNameSpaceDoAmbiente(const TConfigGeral& g, const TConfigWebServices& w, const std::string& padrao) {
  const std::string& ns = g.Ambiente == dfe::taProducao ? w.Producao.XMLNameSpace : w.Homologacao.XMLNameSpace;
  return ns.empty() ? padrao : ns;
}

const std::string& NameSpaceDoAmbiente(IFiscNFSeX& owner, const TConfigWebServices& w) {
  return owner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 2 ? w.Homologacao.NameSpace : w.Producao.NameSpace;
}

}  // namespace quinvo::nfse
