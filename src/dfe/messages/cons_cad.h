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

// The records of an answer, in document order; GetItem and SetItem raise
// std::out_of_range for an index at or beyond the count.
class TInfCadCollection : public std::vector<TInfCadCollectionItem> {
 public:
  TInfCadCollectionItem& New() { return emplace_back(); }
  TInfCadCollectionItem& Add() { return New(); }
  TInfCadCollectionItem& GetItem(size_t index) { return at(index); }
  void SetItem(size_t index, const TInfCadCollectionItem& item) { at(index) = item; }
};

class TRetConsCad {
 public:
  std::string XmlRetorno;
  std::string versao, verAplic, xMotivo, UF, IE, CNPJ, CPF;
  int cStat = 0, cUF = 0;
  TDateTime dhCons{};
  TInfCadCollection InfCad;
  bool LerXML();
};

// The request by IE, else CNPJ, else CPF (values escaped).
class TConsCad {
 public:
  std::string UF, IE, CNPJ, CPF, Versao;
  std::string GerarXML() const;
};

}  // namespace quinvo::dfe
