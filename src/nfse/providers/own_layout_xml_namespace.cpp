#include "nfse/providers/own_layout_xml_namespace.h"

namespace quinvo::nfse {

std::string XmlNameSpaceDoAmbiente(const TConfigGeral& g, const TConfigWebServices& w, const std::string& padrao) {
  const std::string& ns = g.Ambiente == dfe::taProducao ? w.Producao.XMLNameSpace : w.Homologacao.XMLNameSpace;
  return ns.empty() ? padrao : ns;
}

}  // namespace quinvo::nfse
