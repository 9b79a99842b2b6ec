#pragma once
// Intertec: Giap's documents, messages and headers under Intertec's name;
// a refused authorization (status 401) is reported once, with or without
// its text.
#include "nfse/providers/giap.h"

namespace quinvo::nfse {

using TNFSeW_Intertec = TNFSeW_Giap;
using TNFSeR_Intertec = TNFSeR_Giap;
using TFiscNFSeXWebserviceIntertec = TFiscNFSeXWebserviceGiap;

class TFiscNFSeProviderIntertec : public TFiscNFSeProviderGiap {
 public:
  using TFiscNFSeProviderGiap::TFiscNFSeProviderGiap;
  std::string NomeClasse() const override { return "TFiscNFSeProviderIntertec"; }
  void LerListaMensagens(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;
};

}  // namespace quinvo::nfse
