/*
 * Strips a telephone to its digits, then cuts from both ends: 01133334444 gives 011 and 33334444,
 * 1133334444 gives 11 and 33334444.
 */
#include "nfse/providers/own_layout_telefone.h"

#include "dfe/text/fiscal_text.h"

namespace quinvo::nfse {

std::pair<std::string, std::string> DddETelefone(const std::string& telefone) {
  const std::string d = dfe::texto::SomenteNumeros(telefone);
  const std::string ddd = d.size() == 11 ? d.substr(0, 3) : d.size() == 10 ? d.substr(0, 2) : std::string();
  return {ddd, d.size() > 8 ? d.substr(d.size() - 8) : d};
}

}  // namespace quinvo::nfse
