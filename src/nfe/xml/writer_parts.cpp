/*
 * Builds an observation element, with its name as an attribute and its text as a child;
 * EscreverObs appends what CriarObs returns, so both give the same XML and alerts.
 */
#include "nfe/xml/writer_parts.h"

#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"

namespace quinvo::nfe::writer_parts {

XNodePtr CriarObs(TDFeRTCXmlWriter& w, std::string_view tag, const std::string& xCampo, const std::string& xTexto,
                  const char* idCampo, const char* idTexto) {
  auto g = w.NewElement(tag);
  // The attribute keeps xCampo as given; the trimmed copy serves the checks. 20 characters pass,
  // 21 add an alert, and the element is built either way.
  g->SetAttribute("xCampo", xCampo);
  std::string t = dfe::texto::TrimFisc(xCampo);
  // The limit counts characters: an accented name is not longer for it.
  if (dfe::texto::ContarCaracteres(t) > 20) w.wAlerta(idCampo, "xCampo", "Identificação do Campo", "Tamanho maior que o máximo permitido");
  if (t.empty()) w.wAlerta(idCampo, "xCampo", "Identificação do Campo", "Nenhum valor informado");
  g->AppendChild(w.AddNode(dfe::tcStr, idTexto, "xTexto", 1, 60, 1, xTexto, "Conteúdo do Campo"));
  return g;
}

void EscreverObs(TDFeRTCXmlWriter& w, XNode* pai, std::string_view tag, const std::string& xCampo,
                 const std::string& xTexto, const char* idCampo, const char* idTexto) {
  pai->AppendChild(CriarObs(w, tag, xCampo, xTexto, idCampo, idTexto));
}

}  // namespace quinvo::nfe::writer_parts
