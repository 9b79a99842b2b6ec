#include "nfse/providers/issnet_links.h"

#include "nfse/provider/writer_base.h"

namespace quinvo::nfse::provedores {

void LerLinksISSNet(const dfe::TFiscXmlNode* lista, TNFSeWebserviceResponse& r, const TTagsLinkISSNet& t) {
  bool algum = false;
  for (const dfe::TFiscXmlNode* k : lista->Childrens()) {
    if (k->NodeType() != dfe::ntElement || k->LocalName() != "Links") continue;
    algum = true;
    const dfe::TFiscXmlNode* idn = Filho(k, "IdentificacaoNfse");
    if (!idn) break;
    auto& res = r.Resumos().New();
    res.NumeroNota = Texto(idn, t.numero_nota);
    res.NumeroRps = Texto(Filho(k, t.rps), t.numero_rps);
    res.SerieRps = Texto(Filho(k, t.rps), t.serie_rps);
    res.Link = Texto(k, "UrlVisualizacaoNfse");
    res.LinkVerificacao = Texto(k, "UrlVerificaAutenticidade");
    if (!res.Link.empty()) {
      r.NumeroNota = res.NumeroNota;
      r.NumeroRps = res.NumeroRps;
      r.SerieRps = res.SerieRps;
      r.Link = res.Link;
      r.LinkVerificacao = res.LinkVerificacao;
    }
  }
  if (!algum) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
}

}  // namespace quinvo::nfse::provedores
