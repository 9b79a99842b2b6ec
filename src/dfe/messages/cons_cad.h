#pragma once
// The taxpayer registry query (ConsCad) and its answer (retConsCad): an NF-e
// service that the other families call as it is.
#include <string>
#include <vector>

#include "dfe/states/date_time.h"

namespace quinvo::dfe {

// The registry's namespace and WSDL base, whatever the family asking.
inline constexpr const char* kRegistryNameSpace = "http://www.portalfiscal.inf.br/nfe";

struct TInfCadCollectionItem {
  std::string IE, CNPJ, CPF, UF, xNome, xFant, xRegApur, IEUnica, IEAtual, xLgr, nro, xCpl, xBairro, xMun, CEP;
  int cSit = 0, indCredNFe = 0, indCredCTe = 0, CNAE = 0, cMun = 0;
  TDateTime dIniAtiv{}, dUltSit{}, dBaixa{};
};

class TRetConsCad {
 public:
  std::string XmlRetorno;
  std::string versao, verAplic, xMotivo, UF, IE, CNPJ, CPF;
  int cStat = 0, cUF = 0;
  TDateTime dhCons{};
  std::vector<TInfCadCollectionItem> InfCad;
  bool LerXML();
};

// The request by IE, else CNPJ, else CPF (values escaped).
std::string GerarConsCad(const std::string& UF, const std::string& IE, const std::string& CNPJ,
                         const std::string& CPF, const std::string& Versao);

}  // namespace quinvo::dfe
