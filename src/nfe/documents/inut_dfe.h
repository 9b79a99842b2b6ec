#pragma once
// A number-voiding request and its answer, as the component offers them to
// the voiding prints: the Id, the request fields and the authority's answer.
#include <string>
#include <utility>

#include "dfe/codes/conversions.h"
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

  // Reads XmlRetorno: the "retInut" + suffix element (the root or its child)
  // and its infInut. False for an empty text or one that does not parse.
  bool LerXml();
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

  const std::string& IDInutilizacao() const { return ID; }
  // The request and answer values of another holder; namespace and tags stay.
  void CopiarDados(const TinutDFe& o) {
    tpAmb = o.tpAmb;
    cUF = o.cUF;
    ano = o.ano;
    modelo = o.modelo;
    serie = o.serie;
    nNumIni = o.nNumIni;
    nNumFin = o.nNumFin;
    CNPJ = o.CNPJ;
    xJust = o.xJust;
    Versao = o.Versao;
    XML = o.XML;
    ID = o.ID;
    RetInutDFe = o.RetInutDFe;
  }
  // Writes the request (unsigned) into XML and returns it; fills ID.
  std::string GerarXML();
  // The Id without its prefix + "-ped-inu.xml".
  std::string ObterNomeArquivo() const;
  // "ID" + state + year + document + model + series + first and last numbers.
  static std::string GerarId(int cUF, int ano, const std::string& documento, int modelo, int serie, int nNumIni,
                             int nNumFin);

  const std::string& NameSpace() const { return FpNameSpace; }
  const std::string& tagGrupoMsg() const { return FptagGrupoMsg; }
  const std::string& tagNumIni() const { return FptagNumIni; }
  const std::string& tagNumFin() const { return FptagNumFin; }

 private:
  std::string FpNameSpace, FptagGrupoMsg, FptagNumIni, FptagNumFin;
};

}  // namespace quinvo::nfe
