#pragma once
// Authorised-document wrapper: the signed document followed by the
// authorisation protocol inside the wrapper element (nfeProc for the NF-e,
// cteProc, mdfeProc ... for the others), with the UTF-8 declaration.
#include <string>

#include "dfe/codes/conversions.h"
#include "nfe/model/object_list.h"

namespace quinvo::nfe {

class TProcDFe {
 public:
  TProcDFe() = default;
  // Version written in versao, namespace declaration of the wrapper
  // (xmlns="..."), wrapper element name and document element name.
  TProcDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupo, std::string AtagDFe);

  std::string PathDFe, PathRetConsReciDFe, PathRetConsSitDFe;
  std::string Id;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic, chDFe;
  TDateTime dhRecbto{};
  std::string dhRecbtoFuso;  // UTC offset read with dhRecbto; empty: from the time-zone setting
  std::string nProt, digVal;
  int cStat = 0;
  std::string xMotivo;
  int cMsg = 0;
  std::string xMsg;
  std::string XML_DFe, XML_prot;

  // Copies the public fields; the construction texts stay.
  void Assign(const TProcDFe& source);
  // Forgets the protocol an answer brought: verAplic, chDFe, dhRecbto,
  // nProt, digVal, cStat and xMotivo.
  void LimparProtocolo();
  TProcDFe(const TProcDFe& other) = default;
  TProcDFe& operator=(const TProcDFe& other);

  // The wrapper text, or an empty text when the document or the protocol is
  // missing. File modes raise quinvo::Exception "Arquivo não encontrado".
  std::string GerarXML();

 private:
  std::string LocalProtocol() const;

  std::string pVersao, pNameSpace, ptagGrupo, ptagDFe;
};

}  // namespace quinvo::nfe
