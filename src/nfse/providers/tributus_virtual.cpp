// Virtual 2.02's writer hook (hooks.h).
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// The vendor's identifier is the text "" (two quotes), whatever the RPS:
// the note's and its declaration's Id attribute.
void AposGerarVirtual202(TFiscNFSeProviderDados& p, TNFSeWClass& w) {
  w.NFSe.InfID.ID = "\"\"";
  const std::string& id = p.Owner().Provider()->ConfigGeral().Identificador;
  dfe::TFiscXmlNode* raiz = w.Document().Root();
  dfe::TFiscXmlNode* inf = raiz ? raiz->Childrens().FindAnyNs("InfDeclaracaoPrestacaoServico") : nullptr;
  if (inf && !id.empty()) inf->SetAttribute(id, w.NFSe.InfID.ID);
}

}  // namespace

const TGanchos kGanchosVirtual202{.aposGerar = &AposGerarVirtual202};

}  // namespace quinvo::nfse::provedores
