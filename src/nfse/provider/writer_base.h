#pragma once
// Bases of every NFS-e writer and reader. The provider creates one per note,
// fills the settings below from the component and calls GerarXml / LerXml.
// Writers never raise for bad data: problems are alerts. Readers find
// elements by local name whatever their prefix.
#include <memory>
#include <string>

#include "dfe/codes/conversions.h"
#include "dfe/config/mem_ini.h"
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
  // The services table (municipality names); not owned, may be null.
  const dfe::TMemIniFile* IniParams = nullptr;
  // The service-description table as INI text ([digits] Descricao=...);
  // a caller may fill it before reading, else the provider's file is used.
  std::string ParamsTab;
  virtual bool LerXml() = 0;
  virtual bool LerIni() { return false; }

  // True when the text is an NFS-e ("/infnfse>" or "/identificacaonfse>"
  // in any letter case, whatever its prefix).
  static bool DefinirTipoXml(std::string_view xml);
  // 1 and 101 -> "01.01", 1401 -> "14.01", a five-digit code -> its national
  // six-digit form when the table knows it; longer codes unchanged.
  std::string NormatizarItemListaServico(const std::string& codigo);
  // A rate below 1 is a fraction: 0.05 -> 5.
  static double NormatizarAliquota(double aliquota) { return aliquota < 1 ? aliquota * 100 : aliquota; }
  // The description of a service code (its digits) in the table; "" when none.
  std::string ObterDescricaoServico(const std::string& codigo);
  // The name of a municipality by IBGE code, its state in uf ("" when unknown).
  std::string ObterNomeMunicipio(long long codigo, std::string& uf) const;
  // Rebuilds the service items packed in a description ({[[Descricao=...]]}
  // or a JSON array of objects); true when it found them.
  bool LerDiscriminacao(const std::string& discriminacao);
  // A note without Link takes the first web address of OutrasInformacoes.
  void LerCampoLink();

 protected:
  // Parses Arquivo (a DOCTYPE is refused by the document itself).
  dfe::TFiscXmlNode* Carregar();
  // Reads the service-description table once (ParamsTab, else the file the
  // provider names).
  void CarregarParamsTab();
  std::string FpQuebradeLinha;
  dfe::TMemIniFile FIniTab;
  bool FIniTabCarregada = false;
  IFiscNFSeXProvider& FpAOwner;
  dfe::TFiscXmlDocument FDocument;
};

// Child element by local name (letter case counts), or null.
const dfe::TFiscXmlNode* Filho(const dfe::TFiscXmlNode* n, std::string_view nome);
// The first element by local name anywhere below n, or null.
const dfe::TFiscXmlNode* Descendente(const dfe::TFiscXmlNode* n, std::string_view nome);
// An attribute's text (empty when the node or the attribute is absent).
std::string Atributo(const dfe::TFiscXmlNode* n, std::string_view nome);
// Trimmed text of a child (empty when absent).
std::string Texto(const dfe::TFiscXmlNode* n, std::string_view nome);
double Decimal(const dfe::TFiscXmlNode* n, std::string_view nome);
// "yyyy-mm-dd" or "yyyy-mm-ddThh:nn:ss[...]" of a child; zero when absent.
dfe::TDateTime DataHora(const dfe::TFiscXmlNode* n, std::string_view nome);
// Values of the NFS-e INI text: a whole number ("0x" hexadecimal accepted,
// anything else 0); a date or date-time in the regional form (unreadable: 0);
// a decimal with "." or "," (unreadable: 0).
int IniInteiro(const dfe::TMemIniFile& ini, std::string_view secao, std::string_view chave,
               std::string_view padrao = {});
TDateTime IniDataHora(const dfe::TMemIniFile& ini, std::string_view secao, std::string_view chave);
double IniDecimal(const dfe::TMemIniFile& ini, std::string_view secao, std::string_view chave);

// A date or date-time text: year, month and day joined by "-" or "/", an
// optional time after "T" or a blank (zone and fractions ignored); "" or
// "0" gives zero; other text raises EFiscNFSeException.
dfe::TDateTime LerTextoDataHora(std::string_view texto);

}  // namespace quinvo::nfse
