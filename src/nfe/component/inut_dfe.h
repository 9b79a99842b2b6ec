#pragma once
// A number-voiding request and its answer, as the component offers them to
// the voiding prints: the Id, the request fields and the authority's answer.
#include <string>
#include <utility>

#include "dfe/codes/conversao.h"
#include "dfe/states/date_time.h"

namespace quinvo::nfe {

struct TRetInutDFe {
  TRetInutDFe(std::string AtagGrupoMsg = {}, std::string AtagNumIni = {}, std::string AtagNumFin = {})
      : tagGrupoMsg(std::move(AtagGrupoMsg)), tagNumIni(std::move(AtagNumIni)), tagNumFin(std::move(AtagNumFin)) {}
  std::string versao, Id, verAplic, xMotivo, xJust, CNPJ, nProt, XmlRetorno;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0, ano = 0, Modelo = 0, Serie = 0, nNumIni = 0, nNumFin = 0;
  dfe::TDateTime dhRecbto{};
  std::string tagGrupoMsg, tagNumIni, tagNumFin;
};

class TinutDFe {
 public:
  // The component's own holder is created with an empty namespace and empty tags.
  TinutDFe(std::string ANameSpace = {}, std::string AtagGrupoMsg = {}, std::string AtagNumIni = {},
           std::string AtagNumFin = {})
      : RetInutDFe(AtagGrupoMsg, AtagNumIni, AtagNumFin),
        FpNameSpace(std::move(ANameSpace)),
        FptagGrupoMsg(std::move(AtagGrupoMsg)),
        FptagNumIni(std::move(AtagNumIni)),
        FptagNumFin(std::move(AtagNumFin)) {}

  dfe::TFiscTipoAmbiente tpAmb = dfe::taHomologacao;
  int cUF = 0, ano = 0, modelo = 0, serie = 0, nNumIni = 0, nNumFin = 0;
  std::string CNPJ, xJust, Versao, XML;
  // The request Id ("ID" + the 41 digits); the prints name their files after it.
  std::string ID;
  TRetInutDFe RetInutDFe;

  const std::string& NameSpace() const { return FpNameSpace; }
  const std::string& tagGrupoMsg() const { return FptagGrupoMsg; }
  const std::string& tagNumIni() const { return FptagNumIni; }
  const std::string& tagNumFin() const { return FptagNumFin; }

 private:
  std::string FpNameSpace, FptagGrupoMsg, FptagNumIni, FptagNumFin;
};

}  // namespace quinvo::nfe
