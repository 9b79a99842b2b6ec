#pragma once
// The link query answer both ISSNet layouts share ("ListaLinks"), each with
// its own tags for the note's number and the RPS.
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/model/nfse_responses.h"

namespace quinvo::nfse::provedores {

struct TTagsLinkISSNet {
  const char* numero_nota;  // in IdentificacaoNfse
  const char* rps;          // the RPS group
  const char* numero_rps;
  const char* serie_rps;
};

// The "Links" of `lista` as the response's summaries, stopping at one without
// IdentificacaoNfse; the last one with a link also as the response's own;
// "X203" when the list holds none.
void LerLinksISSNet(const dfe::TFiscXmlNode* lista, TNFSeWebserviceResponse& r, const TTagsLinkISSNet& t);

}  // namespace quinvo::nfse::provedores
