#include "nfse/providers/own_layout_note_reading.h"

#include <string>

#include "nfse/providers/own_layout.h"

namespace quinvo::nfse {

bool LidoComoNfse(TNFSeRClass& r, std::string_view marca) {
  r.tpXML = r.Arquivo.find(marca) != std::string::npos ? txmlNFSe : txmlRPS;
  r.NFSe.tpXML = r.tpXML;
  return r.tpXML == txmlNFSe;
}

}  // namespace quinvo::nfse
