#pragma once
// Answers of the MDF-e queries read into objects: the situation of one
// manifest (retConsSitMDFe, also the synchronous reception's answer) with
// its protocol and events, and the manifests an issuer has not closed
// (retConsMDFeNaoEnc). LerXml never raises: false when nothing was read.
#include <string>

#include "mdfe/events/event_mdfe.h"
#include "nfe/model/proc_dfe.h"

namespace quinvo::mdfe {

struct TProcInfraSA {
  std::string nProtDTe;
  TDateTime dhProt{};
};

struct TRetEventoMDFeCollectionItem {
  TRetEventoMDFe RetEventoMDFe;
};
using TRetEventoMDFeCollection = TFiscObjectList<TRetEventoMDFeCollectionItem>;

class TRetConsSitMDFe {
 public:
  explicit TRetConsSitMDFe(const std::string& versao = "3.00");

  std::string versao;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  std::string chMDFe;
  nfe::TProcDFe protMDFe;
  TRetEventoMDFeCollection procEventoMDFe;
  std::string XMLprotMDFe;
  TProcInfraSA procInfraSA;
  std::string XmlRetorno;

  bool LerXml();
};

struct TRetInfMDFeCollectionItem {
  std::string chMDFe, nProt;
};
using TRetInfMDFeCollection = TFiscObjectList<TRetInfMDFeCollectionItem>;

class TRetConsMDFeNaoEnc {
 public:
  std::string versao;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TRetInfMDFeCollection InfMDFe;
  std::string XmlRetorno;

  bool LerXml();
};

}  // namespace quinvo::mdfe
