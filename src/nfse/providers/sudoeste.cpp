// Sudoeste's hooks (hooks.h).
#include "dfe/xml/fisc_xml_children.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// Errors only: each Erro of the list (the list itself when it has none),
// its MensagemRetorno when it holds one; the ABRASF names first, the
// vendor's Erro* names after; an entry with nothing in it is not added.
void MensagensSudoeste202(TFiscNFSeProviderDados&, const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r) {
  if (!n) return;
  const dfe::TFiscXmlNode* lista = n;
  if (const dfe::TFiscXmlNode* l = Filho(n, "ListaMensagemRetorno")) lista = l;
  std::vector<const dfe::TFiscXmlNode*> itens;
  for (const dfe::TFiscXmlNode* c : lista->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == "Erro") itens.push_back(c);
  if (itens.empty()) itens.push_back(lista);
  auto um = [](const dfe::TFiscXmlNode* m, const char* a, const char* b) {
    std::string v = Texto(m, a);
    return v.empty() ? Texto(m, b) : v;
  };
  for (const dfe::TFiscXmlNode* i : itens) {
    const dfe::TFiscXmlNode* m = Filho(i, "MensagemRetorno");
    if (!m) m = i;
    const std::string codigo = um(m, "Codigo", "ErroID"), texto = um(m, "Mensagem", "ErroMensagem"),
                      correcao = um(m, "Correcao", "ErroSolucao");
    if (!codigo.empty() || !texto.empty() || !correcao.empty()) r.AdicionarErro(codigo, texto, correcao);
  }
}

}  // namespace

const TGanchos kGanchosSudoeste202{.mensagens = &MensagensSudoeste202};

}  // namespace quinvo::nfse::provedores
