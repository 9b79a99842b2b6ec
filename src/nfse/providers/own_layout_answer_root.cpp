#include "nfse/providers/own_layout_answer_root.h"

#include "dfe/base/exception.h"
#include "nfse/providers/own_layout.h"

namespace quinvo::nfse {

void LerRaizDaResposta(TNFSeWebserviceResponse& r, const std::function<void(const dfe::TFiscXmlNode* raiz)>& ler) {
  LerRespostaXml(r, [&](const dfe::TFiscXmlNode* raiz) {
    if (!raiz) throw dfe::EFiscDFeException("Arquivo xml vazio.");
    ler(raiz);
  });
}

}  // namespace quinvo::nfse
