#pragma once
// Short readers of the answers' child elements, in any namespace: a missing
// element gives the empty text, 0 or the zero date.
#include <string>
#include <string_view>

#include "dfe/codes/conversao.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"

namespace quinvo::dfe::filhos {

inline const TFiscXmlNode* Filho(const TFiscXmlNode* n, std::string_view t) {
  return n ? n->Childrens().FindAnyNs(t) : nullptr;
}
inline std::string Txt(const TFiscXmlNode* n, std::string_view t) {
  return ObterConteudoTag(Filho(n, t), tcStr).AsString();
}
inline int Int(const TFiscXmlNode* n, std::string_view t) { return ObterConteudoTag(Filho(n, t), tcInt).AsInteger(); }
inline TDateTime DH(const TFiscXmlNode* n, std::string_view t) {
  return ObterConteudoTag(Filho(n, t), tcDatHor).AsDateTime();
}
// tpAmb of n; homologation when it is missing or unknown.
inline TFiscTipoAmbiente Amb(const TFiscXmlNode* n) {
  TFiscTipoAmbiente a = taHomologacao;
  TryStrToTipoAmbiente(Txt(n, "tpAmb"), a);
  return a;
}

// Parses an answer and hands its root element to ler, whose result it
// returns; false for an empty text, one that does not parse, and any error
// ler raises.
template <class F>
bool LerResposta(const std::string& xml, F&& ler) {
  if (xml.empty()) return false;
  try {
    TFiscXmlDocument d;
    d.LoadFromXml(xml);
    const TFiscXmlNode* r = d.Root();
    return r != nullptr && ler(r);
  } catch (...) {
    return false;
  }
}

}  // namespace quinvo::dfe::filhos
