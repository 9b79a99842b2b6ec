#pragma once
// The answer steps of the own layouts whose answer is read from its root.
#include <functional>

#include "dfe/xml/fisc_xml_document.h"
#include "nfse/provider/provider_base.h"

namespace quinvo::nfse {

// An answer step's frame as LerRespostaXml's (X201 for an empty answer,
// X999 for a reading failure) for an answer that must have a root: a
// document without one fails with "Arquivo xml vazio."; `ler` gets the
// root, never null.
void LerRaizDaResposta(TNFSeWebserviceResponse& r, const std::function<void(const dfe::TFiscXmlNode* raiz)>& ler);

}  // namespace quinvo::nfse
