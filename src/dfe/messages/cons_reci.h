#pragma once
// The receipt query of a batch reception (consReci<group>) and its answer
// (retConsReci<group>) with the protocol of each document; the group ("NFe",
// "CTe", "MDFe") names each family's message.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dfe/codes/conversions.h"
#include "dfe/states/date_time.h"

namespace quinvo::dfe {

class TConsReciDFe {
 public:
  TConsReciDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg);
  TFiscTipoAmbiente tpAmb = taHomologacao;
  std::string nRec;
  std::string GerarXML() const;
  // Receipt digits + "-ped-rec.xml".
  std::string ObterNomeArquivo() const;

 private:
  std::string FVersao, FNameSpace, FtagGrupoMsg;
};

// The digits of a receipt number (what may go into a file name).
std::string DigitosRecibo(const std::string& recibo);

struct TProtDFeItem {
  std::string XMLprotDFe, Id, verAplic, chDFe, nProt, digVal, xMotivo, xMsg;
  TFiscTipoAmbiente tpAmb = taHomologacao;
  TDateTime dhRecbto{};
  int cStat = 0, cMsg = 0;
};
using TProtDFeCollectionItem = TProtDFeItem;

// retConsReci answer with its protocol list.
class TRetConsReciDFe {
 public:
  explicit TRetConsReciDFe(std::string AtagGrupoMsg = "NFe") : FtagGrupoMsg(std::move(AtagGrupoMsg)) {}
  std::string XmlRetorno;
  std::string versao, verAplic, nRec, xMotivo, xMsg;
  TFiscTipoAmbiente tpAmb = taHomologacao;
  int cStat = 0, cUF = 0, cMsg = 0;
  std::vector<TProtDFeItem> ProtDFe;
  bool LerXML();

 private:
  std::string FtagGrupoMsg;
};

// Waits between receipt queries; tests put a recorder in its place.
std::function<void(unsigned ms)>& EsperaConsultaRecibo();

}  // namespace quinvo::dfe
