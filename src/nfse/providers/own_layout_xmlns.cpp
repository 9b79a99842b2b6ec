/*
 * Builds the declaration with its leading blank, ready to follow an element's name.
 */
#include "nfse/providers/own_layout_xmlns.h"

namespace quinvo::nfse {

std::string DeclaracaoXmlns(const std::string& prefixo, const std::string& ns) {
  return " xmlns" + (prefixo.empty() ? std::string() : ":" + prefixo) + "=\"" + ns + "\"";
}

}  // namespace quinvo::nfse
