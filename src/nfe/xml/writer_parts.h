#pragma once
// Pieces shared by the files of the NF-e writer and the tax-reform writer.
#include <string>
#include <string_view>

#include "nfe/xml/rtc_writer.h"

namespace quinvo::nfe::writer_parts {

// Followed by the maximum in the alert of a list that is too long.
inline constexpr char kMaxOcorr[] = "Número de ocorrências maior que o máximo permitido - Máximo ";

// An observation <tag xCampo="..."><xTexto>...</xTexto></tag> under pai, with
// the alerts on xCampo (idCampo) and the checks of xTexto (idTexto).
void EscreverObs(TDFeRTCXmlWriter& w, XNode* pai, std::string_view tag, const std::string& xCampo,
                 const std::string& xTexto, const char* idCampo, const char* idTexto);
// The same observation as a detached element.
XNodePtr CriarObs(TDFeRTCXmlWriter& w, std::string_view tag, const std::string& xCampo, const std::string& xTexto,
                  const char* idCampo, const char* idTexto);

}  // namespace quinvo::nfe::writer_parts
