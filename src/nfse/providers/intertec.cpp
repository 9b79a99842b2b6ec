#include "nfse/providers/intertec.h"

namespace quinvo::nfse {

void TFiscNFSeProviderIntertec::LerListaMensagens(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                  const std::string& lista, const std::string& mensagem) {
  const int antes = r.Erros().Count();
  TFiscNFSeProviderGiap::LerListaMensagens(raiz, r, lista, mensagem);
  // Giap's reading reports a status with its text; a 401 without one is
  // reported all the same, and never twice.
  if (r.Erros().Count() == antes && InteiroLido(giap::NoBase(raiz), "statusEmissao") == 401)
    r.AdicionarErro("401", Texto(giap::NoBase(raiz), "messages"));
}

}  // namespace quinvo::nfse
