#pragma once
// Reader of the DF-e distribution answer (retDistDFeInt): batch status, NSUs
// and the list of documents, each unpacked (Base64 + gzip/zlib/ZIP), read as
// a summary, event summary, processed document or processed event, and named.
// One reader serves the NF-e, CT-e and MDF-e families ("NFe", "CTe", "MDFe"):
// the family shapes the element names it looks for.
#include <optional>
#include <string>

#include "dfe/codes/conversions.h"
#include "dfe/config/configuracoes.h"
#include "dfe/states/date_time.h"
#include "nfe/model/object_list.h"

namespace quinvo::nfe {

using dfe::TDateTime;

// Document summary (resNFe) or the data of a processed document.
struct TresDFe {
  std::string chDFe, CNPJCPF, xNome, IE;
  TDateTime dhEmi{};
  dfe::TTipoNFe tpNF = dfe::tnSaida;
  Currency vNF;
  std::string digVal;
  TDateTime dhRecbto{};
  std::string nProt;
  dfe::TSituacaoDFe cSitDFe = dfe::snAutorizado;
};

// Event summary (resEvento).
struct TresEvento {
  int cOrgao = 0;
  std::string CNPJCPF, chDFe;
  TDateTime dhEvento{};
  dfe::TFiscTipoEvento tpEvento = dfe::teNaoMapeado;
  int nSeqEvento = 0;  // 0..255
  std::string xEvento;
  TDateTime dhRecbto{};
  std::string nProt;
};

// CT-e named by an NF-e event (610600 and its siblings).
struct TDetEventoCTe {
  std::string chCTe;
  dfe::TModal modal = dfe::mdRodoviario;
  TDateTime dhEmi{};
  std::string nProt;
  TDateTime dhRecbto{};
};

struct TDetEventoEmit {
  std::string CNPJ, IE, xNome;
};

struct TitensAverbadosCollectionItem {
  TDateTime dhEmbarque{};
  TDateTime dhAverbacao{};
  std::string nDue;
  int nItem = 0;
  int nItemDue = 0;
  double qItem = 0;
  int motAlteracao = 0;
};

class TitensAverbadosCollection : public TFiscObjectList<TitensAverbadosCollectionItem> {
 public:
  TitensAverbadosCollectionItem& GetItem(int index) { return Items(index); }
  size_t size() const { return static_cast<size_t>(Count()); }
};

struct TprocEvento_DetEvento {
  std::string versao, descEvento, nProt, xJust, xCorrecao;
  int tpAutor = 0;
  std::string verAplic;
  TDetEventoCTe CTe;
  TDetEventoEmit emit;
  TitensAverbadosCollection itensAverbados;
};

struct TprocEvento_RetInfEvento {
  std::string Id;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taHomologacao;
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo, chDFe;
  dfe::TFiscTipoEvento tpEvento = dfe::teNaoMapeado;
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest, emailDest;
  int cOrgaoAutor = 0;
  TDateTime dhRegEvento{};
  std::string nProt;
};

// Processed event (procEventoNFe, procEventoCTe, procEventoMDFe).
struct TprocEvento {
  std::string Id;
  int cOrgao = 0;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taHomologacao;
  std::string CNPJ, chDFe;
  TDateTime dhEvento{};
  dfe::TFiscTipoEvento tpEvento = dfe::teNaoMapeado;
  int nSeqEvento = 0;
  std::string verEvento;
  TprocEvento_DetEvento detEvento;
  TprocEvento_RetInfEvento RetinfEvento;
};

struct TdocZipCollectionItem {
  std::string NSU;
  dfe::TSchemaDFe schema{};
  std::string InfZip;  // the Base64 text as received
  TresDFe resDFe;
  TresEvento resEvento;
  TprocEvento procEvento;
  std::string XML;      // the unpacked document with an XML declaration; empty for an unknown root
  std::string NomeArq;  // Pasta + delimiter + Arquivo (Arquivo alone when there is no folder)
  std::string Pasta, Arquivo;
};

// Owning list of documents; GetItem and operator[] raise out of range.
class TdocZipCollection : public TFiscObjectList<TdocZipCollectionItem> {
 public:
  TdocZipCollectionItem& GetItem(int index) { return Items(index); }
  size_t size() const { return static_cast<size_t>(Count()); }
  bool empty() const { return Empty(); }
};

class EFiscDistribuicaoException : public dfe::EFiscException {
 public:
  using dfe::EFiscException::EFiscException;
};

// A document that unpacks past its cap.
class EUnpackedTooLarge : public EFiscDistribuicaoException {
 public:
  using EFiscDistribuicaoException::EFiscDistribuicaoException;
};

// Cap of one unpacked document.
inline constexpr size_t kMaxUnpackedDocument = size_t{64} << 20;  // 64 MiB
// Default cap of one answer's documents unpacked together.
inline constexpr size_t kDefaultMaxUnpackedBytes = size_t{256} << 20;  // 256 MiB

class TRetDistDFeInt {
 public:
  // Arquivos: the owner's file settings for the folders (null: no folders).
  // Familia: "NFe", "CTe" or "MDFe". Folders follow the reader's rule: the
  // document's own dates, and the download folder for CT-e/MDF-e documents.
  TRetDistDFeInt(dfe::TArquivosConf* Arquivos, std::string Familia);

  // Cap of all the answer's documents unpacked together (each one is
  // capped at 64 MiB too); passing it fails the reading.
  size_t MaxUnpackedBytes = kDefaultMaxUnpackedBytes;

  std::string XmlRetorno;  // input
  std::string versao, verAplic, xMotivo, ultNSU, maxNSU;
  std::string XML;  // the whole answer text
  dfe::TFiscTipoAmbiente tpAmb = dfe::taHomologacao;
  int cStat = 0;
  TDateTime dhResp{};
  TdocZipCollection docZip;

  const std::string& Familia() const { return FFamilia; }
  void SetFamilia(std::string Familia) { FFamilia = std::move(Familia); }

  // False for an empty input. Reading errors (bad answer, tpAmb, schema,
  // Base64, stream, cSitNFe, modal) are raised; the documents read before
  // stay in docZip.
  bool LerXml();
  // Reads a stored answer as the given family; with the file setting Salvar
  // on, writes every unpacked document to its NomeArq (names checked first:
  // nothing is written when any would leave its folder).
  bool LerXMLFromFile(const std::string& NomeArquivo, const std::string& Familia);
  // The file's text into XmlRetorno.
  void CarregarArquivo(const std::string& NomeArquivo);

  // Raises EFiscDistribuicaoException, before anything is written, when a
  // document to be filed has a name with a folder part or whose key or Id
  // reduces to nothing.
  void CheckFileNames() const;

  std::string GerarNomeArquivo(const TdocZipCollectionItem& item) const;
  std::string GerarPathDistribuicao(const TdocZipCollectionItem& item) const;

 private:
  void LerDocumento(TdocZipCollectionItem& item, const std::string& texto);
  dfe::TFiscTipoEvento TipoEvento(const std::string& codigo) const;

  dfe::TArquivosConf* FArquivos;
  std::string FFamilia;
};

// Base64 text of a gzip, zlib or ZIP (stored/deflated first entry) stream,
// unpacked. Raises EFiscDistribuicaoException when it cannot be read or the
// document is over 64 MiB (or over limit, when smaller); unpacking stops at
// the cap.
std::string DescompactarDocZip(const std::string& base64, size_t limit = kMaxUnpackedDocument);
// True when a file name has no folder part and no "..": safe to join to a folder.
bool NomeArquivoSeguro(const std::string& nome);

}  // namespace quinvo::nfe
