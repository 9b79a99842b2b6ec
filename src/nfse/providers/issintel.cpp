// ISSIntel: message items with lower-case fields after the ABRASF ones.
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// Calls the ABRASF reader first, so whatever it adds comes before the entries added here. Then it
// walks the direct children of ListaMensagemRetorno and adds an error for each MensagemRetorno
// whose mensagem has text. A null node ends it at once.
void MensagensISSIntel(TFiscNFSeProviderDados& p, const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r) {
  if (!n) return;
  p.LerMensagensRetornoABRASF(n, r);
  const dfe::TFiscXmlNode* lista = Filho(n, "ListaMensagemRetorno");
  if (!lista) return;
  for (const dfe::TFiscXmlNode* c : lista->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == "MensagemRetorno")
      if (const std::string msg = Texto(c, "mensagem"); !msg.empty())
        r.AdicionarErro(Texto(c, "codigo"), msg, Texto(c, "correcao"));
}

}  // namespace

const TGanchos kGanchosISSIntel{.mensagens = &MensagensISSIntel};

}  // namespace quinvo::nfse::provedores
