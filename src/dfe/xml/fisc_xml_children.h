#pragma once
// Short readers of the answers' child elements, in any namespace: a missing
// element gives the empty text, 0 or the zero date. A free text longer than
// its published maximum is cut to it.
#include <string>
#include <string_view>

#include "dfe/text/win1252.h"

#include "dfe/codes/conversions.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"

namespace quinvo::dfe::filhos {

inline const TFiscXmlNode* Filho(const TFiscXmlNode* n, std::string_view t) {
  return n ? n->Childrens().FindAnyNs(t) : nullptr;
}
struct TMaxLength {
  std::string_view element;
  std::size_t chars;
};
// Published maxima (characters) of the answers' free-text fields.
inline constexpr TMaxLength kAnswerTextMaxima[] = {
    {"xMotivo", 255}, {"xObs", 255},   {"verAplic", 20}, {"xMsg", 200},    {"xEvento", 60},  {"xNome", 60},
    {"xFant", 60},    {"emailDest", 60}, {"xJust", 255}, {"xCorrecao", 1000}, {"xLgr", 255}, {"nro", 60},
    {"xCpl", 60},     {"xBairro", 60}, {"xMun", 60},     {"xRegApur", 60},
};
// Maximum of the element's text in an answer; 0 when it has none here.
inline std::size_t AnswerTextMaximum(std::string_view element) {
  for (const TMaxLength& m : kAnswerTextMaxima)
    if (m.element == element) return m.chars;
  return 0;
}
inline std::string Txt(const TFiscXmlNode* n, std::string_view t) {
  std::string s = ObterConteudoTag(Filho(n, t), tcStr).AsString();
  if (std::size_t max = AnswerTextMaximum(t); max && s.size() > max) s.resize(texto::FirstChars(s, max).size());
  return s;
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
