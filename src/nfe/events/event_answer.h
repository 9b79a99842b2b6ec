#pragma once
// Reader of the answer to an event batch (retEnvEvento) and of stored event
// documents (procEventoNFe, envEvento, evento, NFeDFe).
#include <cstdint>
#include <string>

#include "nfe/events/event_model.h"

namespace quinvo::nfe {

struct TRetInfEventoCollectionItem {
  TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = TFiscObjectList<TRetInfEventoCollectionItem>;

class TRetEventoNFe {
 public:
  std::string XmlRetorno;
  std::string versao;
  int64_t idLote = 0;
  TFiscTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cOrgao = 0, cStat = 0;
  std::string xMotivo;
  TRetInfEventoCollection retEvento;
  TInfEvento InfEvento;
  dfe::TSignature signature;
  // Signature inside the evento element (a processed event keeps its
  // signature there, not under the root).
  dfe::TSignature signatureEvento;
  std::string XML;

  // False for an empty text or any reading error.
  bool LerXml();
};

struct TRetEventoNFeCollectionItem {
  TRetEventoNFe RetEventoNFe;
};
using TRetEventoNFeCollection = TFiscObjectList<TRetEventoNFeCollectionItem>;

}  // namespace quinvo::nfe
