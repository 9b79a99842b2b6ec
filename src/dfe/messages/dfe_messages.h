#pragma once
// The service-status request and answer and the batch-reception answer, the
// same for every document family: the caller names the family's message group
// ("CTe", "MDFe") and its namespace.
#include <string>

#include "dfe/codes/conversions.h"
#include "dfe/states/date_time.h"

namespace quinvo::dfe {

// consStatServ<group>: tpAmb, cUF (only when asked: the MDF-e has none) and
// xServ "STATUS". ANameSpace is the whole declaration, e.g.
// xmlns="http://www.portalfiscal.inf.br/cte".
class TConsStatServ {
 public:
  TConsStatServ(std::string AVersao, bool AGerarcUF, std::string AtagGrupoMsg, std::string ANameSpace);
  TFiscTipoAmbiente tpAmb = taHomologacao;
  int cUF = 0;
  std::string GerarXML() const;
  // The request's file name: the local date-time "yyyymmddhhnnss" followed by
  // "-ped-sta.xml".
  std::string ObterNomeArquivo() const;

 private:
  std::string FVersao, FtagGrupoMsg, FNameSpace;
  bool FGerarcUF;
};

// retConsStatServ<group>. LerXml never raises: an empty or broken answer
// gives false and leaves what was read.
class TRetConsStatServ {
 public:
  explicit TRetConsStatServ(std::string AtagGrupoMsg = {});
  std::string XmlRetorno;
  std::string versao, verAplic, xMotivo, xObs;
  TFiscTipoAmbiente tpAmb = taHomologacao;
  int cStat = 0, cUF = 0, tMed = 0;
  TDateTime dhRecbto{}, dhRetorno{};
  bool LerXml();

 private:
  std::string FtagGrupoMsg;
};

// Receipt of a batch reception (retEnvi<group>).
struct TInfREC {
  std::string nRec;
  TDateTime dhRecbto{};
  int tMed = 0;
};

class TretEnvDFe {
 public:
  TretEnvDFe() = default;
  std::string XmlRetorno;
  std::string versao, verAplic, xMotivo;
  TFiscTipoAmbiente tpAmb = taHomologacao;
  int cStat = 0, cUF = 0;
  TInfREC infRec;
  bool LerXml();
};

// distDFeInt: the documents addressed to a party, by the last NSU, by one
// NSU or (where the family has it) by a key. ANameSpace is the whole
// declaration; AGerarcUFAutor is off for the MDF-e; AtagEnvelope, when
// given, encloses the message (the NF-e's "nfeDadosMsg").
class TDistDFeInt {
 public:
  TDistDFeInt(std::string AVersao, bool AGerarcUFAutor, std::string AtagChave, std::string AtagGrupoChave,
              std::string ANameSpace, std::string AtagEnvelope = {});
  TFiscTipoAmbiente tpAmb = taHomologacao;
  int cUFAutor = 0;
  std::string CNPJCPF, ultNSU, NSU, Chave;
  std::string GerarXML() const;
  // The current moment "yyyymmddhhnnss" followed by "-con-dist-dfe.xml".
  std::string ObterNomeArquivo() const;

 private:
  std::string FVersao, FtagChave, FtagGrupoChave, FNameSpace, FtagEnvelope;
  bool FGerarcUFAutor;
};

}  // namespace quinvo::dfe
