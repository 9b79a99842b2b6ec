#pragma once
// Reader of the DF-e distribution answer: batch status, NSUs and the list of
// documents, each unpacked (Base64 + gzip/zlib), read as a summary, event
// summary, processed document or processed event, and named.
#include <string>
#include <vector>

#include "dfe/codes/conversao.h"
#include "dfe/config/configuracoes.h"
#include "dfe/states/date_time.h"

namespace quinvo::nfe {

using dfe::TDateTime;

struct TresDFe {
  std::string chDFe, CNPJCPF, xNome, IE;
  TDateTime dhEmi{};
  dfe::TTipoNFe tpNF = dfe::tnSaida;
  double vNF = 0;
  std::string digVal;
  TDateTime dhRecbto{};
  std::string nProt;
  dfe::TSituacaoDFe cSitDFe = dfe::snAutorizado;
};

struct TresEvento {
  int cOrgao = 0;
  std::string CNPJCPF, chDFe;
  TDateTime dhEvento{};
  dfe::TFiscTipoEvento tpEvento = dfe::teNaoMapeado;
  int nSeqEvento = 0;
  std::string xEvento;
  TDateTime dhRecbto{};
  std::string nProt;
};

struct TprocEvento {
  std::string Id;
  int cOrgao = 0;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taHomologacao;
  std::string CNPJ, chDFe;
  TDateTime dhEvento{};
  dfe::TFiscTipoEvento tpEvento = dfe::teNaoMapeado;
  int nSeqEvento = 0;
  std::string verEvento, descEvento, nProt, xJust, xCorrecao;
  int retcStat = 0;
  std::string retnProt;
};

struct TdocZipCollectionItem {
  std::string NSU;
  dfe::TSchemaDFe schema{};
  std::string InfZip;
  TresDFe resDFe;
  TresEvento resEvento;
  TprocEvento procEvento;
  std::string XML;
  std::string NomeArq;  // folder + "/" + file name
  std::string Pasta, Arquivo;
};

class EFiscDistribuicaoException : public dfe::EFiscException {
 public:
  using dfe::EFiscException::EFiscException;
};

class TRetDistDFeInt {
 public:
  // Arquivos: the file settings for the folder rules (may be null: no folders).
  TRetDistDFeInt(dfe::TArquivosConf* Arquivos, std::string Familia, bool EmissaoPath = false);
  std::string XmlRetorno;
  std::string versao, verAplic, xMotivo, ultNSU, maxNSU, XML;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taHomologacao;
  int cStat = 0;
  TDateTime dhResp{};
  std::vector<TdocZipCollectionItem> docZip;

  // False for an empty input; reading errors are raised.
  bool LerXml();
  std::string GerarNomeArquivo(const TdocZipCollectionItem& item) const;
  std::string GerarPathDistribuicao(const TdocZipCollectionItem& item) const;

 private:
  dfe::TArquivosConf* FArquivos;
  std::string FFamilia;
  bool FEmissaoPath;
};

// Base64 text of a gzip, zlib or ZIP (stored/deflated first entry) stream,
// unpacked. Raises EFiscDistribuicaoException when it cannot be read.
std::string DescompactarDocZip(const std::string& base64);
// True when a file name has no folder part and no "..": safe to join to a folder.
bool NomeArquivoSeguro(const std::string& nome);

}  // namespace quinvo::nfe
