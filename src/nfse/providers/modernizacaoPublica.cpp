// ModernizacaoPublica's hooks (hooks.h).
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_children.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// Every Erro of the message list (or of the root when there is no list) is
// an error with its code, text and correction; nothing is an alert, and the
// standard MensagemRetorno items are not the vendor's.
void MensagensModernizacaoPublica202(TFiscNFSeProviderDados&, const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r) {
  if (!n) return;
  const dfe::TFiscXmlNode* lista = n;
  for (const dfe::TFiscXmlNode* c : n->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == "ListaMensagemRetorno") {
      lista = c;
      break;
    }
  for (const dfe::TFiscXmlNode* c : lista->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == "Erro")
      r.AdicionarErro(Texto(c, "ErroID"), Texto(c, "ErroMensagem"), Texto(c, "ErroSolucao"));
}

// The RPS's identifier, as its Rps element carries it: "rps", the number's
// digits, the series and the type (the file of the RPS is named after it).
void GeradorModernizacaoPublica202(TFiscNFSeProviderDados& p, TNFSeWClass& w) {
  const auto& ir = w.NFSe.IdentificacaoRps;
  if (ir.Numero.empty()) return;
  w.NFSe.InfID.ID = "rps" + dfe::texto::SomenteNumeros(ir.Numero) + ir.Serie + p.Owner().Provider()->TipoRPSToStr(ir.Tipo);
}

}  // namespace

const TGanchos kGanchosModernizacaoPublica202{.mensagens = &MensagensModernizacaoPublica202,
                                              .aposGerar = &GeradorModernizacaoPublica202};

}  // namespace quinvo::nfse::provedores
