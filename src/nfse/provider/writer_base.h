#pragma once
// Bases of every NFS-e writer and reader. The provider creates one per note,
// fills the settings below from the component and calls GerarXml / LerXml.
// Writers never raise for bad data: problems are alerts. Readers find
// elements by local name whatever their prefix.
#include <memory>
#include <string>

#include "dfe/codes/conversions.h"
#include "dfe/xml/fisc_xml_document.h"
#include "dfe/xml/fisc_xml_writer.h"
#include "nfse/core/interfaces.h"

namespace quinvo::nfse {

class TNFSeWClass : public dfe::TFiscXmlWriter {
 public:
  TNFSeWClass(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider) : NFSe(ANFSe), FpAOwner(AProvider) {}
  TNFSe& NFSe;
  dfe::TFiscTipoAmbiente Ambiente = dfe::taHomologacao;
  int CodMunEmit = 0;
  std::string CNPJPrefeitura, CNPJEmitente, Usuario, Senha, ChaveAcesso, ChaveAutoriz, FraseSecreta;
  TnfseProvedor Provedor = proNenhum;
  TVersaoNFSe VersaoNFSe = ve100;
  TFormatoDiscriminacao FormatoDiscriminacao = fdNenhum;
  // A writer whose layout is not XML leaves its text here.
  std::string ConteudoTxt;
  virtual std::string GerarIni() { return {}; }

 protected:
  IFiscNFSeXProvider& FpAOwner;
};

class TNFSeRClass {
 public:
  TNFSeRClass(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider) : NFSe(ANFSe), FpAOwner(AProvider) {}
  virtual ~TNFSeRClass() = default;
  TNFSe& NFSe;
  std::string Arquivo;
  dfe::TFiscTipoAmbiente Ambiente = dfe::taHomologacao;
  TnfseProvedor Provedor = proNenhum;
  TtpXML tpXML = txmlRPS;
  virtual bool LerXml() = 0;
  virtual bool LerIni() { return false; }

 protected:
  // Parses Arquivo (a DOCTYPE is refused by the document itself).
  dfe::TFiscXmlNode* Carregar();
  IFiscNFSeXProvider& FpAOwner;
  dfe::TFiscXmlDocument FDocument;
};

// Child element by local name (letter case counts), or null.
const dfe::TFiscXmlNode* Filho(const dfe::TFiscXmlNode* n, std::string_view nome);
// The first element by local name anywhere below n, or null.
const dfe::TFiscXmlNode* Descendente(const dfe::TFiscXmlNode* n, std::string_view nome);
// Trimmed text of a child (empty when absent).
std::string Texto(const dfe::TFiscXmlNode* n, std::string_view nome);
double Decimal(const dfe::TFiscXmlNode* n, std::string_view nome);
// "yyyy-mm-dd" or "yyyy-mm-ddThh:nn:ss[...]" of a child; zero when absent.
dfe::TDateTime DataHora(const dfe::TFiscXmlNode* n, std::string_view nome);

}  // namespace quinvo::nfse
