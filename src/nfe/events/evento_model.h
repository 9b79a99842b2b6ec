#pragma once
// In-memory NF-e events: identification, detail of every supported type, and
// the result SEFAZ returned for each one.
#include <cstdint>
#include <string>

#include "dfe/codes/conversao.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfe/codes/nfe_types.h"
#include "nfe/model/object_list.h"

namespace quinvo::nfe {

using dfe::TFiscTipoAmbiente;
using dfe::TFiscTipoEvento;

class EventoException : public dfe::EFiscException {
 public:
  using dfe::EFiscException::EFiscException;
};

extern const char* const kCondicaoUsoCCe;

struct TgCreditoCollectionItem {
  int nItem = 0;
  double vCredIBS = 0, vCredCBS = 0;
};

struct TDetEvento {
  std::string versao, descEvento, xCorrecao;
  const std::string& xCondUso() const { return FxCondUso; }
  void SetxCondUso(const std::string& v);
  std::string nProt, xJust;
  int cOrgaoAutor = 0;
  TTipoAutor tpAutor = TTipoAutor::taEmpresaEmitente;
  std::string verAplic;
  std::string chNFeRef;
  std::string nProtEvento;
  std::string tpEventoAut;
  dfe::TIndAceitacao indAceitacao = dfe::iaNaoAceite;
  TDateTime dPrevEntrega{};
  TFiscObjectList<TgCreditoCollectionItem> gCredito;

 private:
  std::string FxCondUso = kCondicaoUsoCCe;
};

struct TInfEvento {
  std::string id;
  TFiscTipoAmbiente tpAmb = dfe::taProducao;
  std::string CNPJ;
  // The stored authority, or the state of the key when 0.
  int cOrgao() const;
  void SetcOrgao(int v) { FcOrgao = v; }
  std::string chNFe;
  TDateTime dhEvento{};
  TFiscTipoEvento tpEvento = dfe::teNaoMapeado;
  int nSeqEvento = 0;
  std::string versaoEvento;
  TDetEvento detEvento;
  std::string DescEvento() const;
  std::string TipoEvento() const;
  static std::string DescricaoTipoEvento(TFiscTipoEvento t);

 private:
  int FcOrgao = 0;
};

struct TRetInfEvento {
  std::string Id, NomeArquivo;
  TFiscTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cOrgao = 0, cStat = 0;
  std::string xMotivo, chNFe;
  TFiscTipoEvento tpEvento = dfe::teNaoMapeado;
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest, emailDest;
  int cOrgaoAutor = 0;
  TDateTime dhRegEvento{};
  std::string nProt;
  std::vector<std::string> chNFePend;
  std::string XML;
};

struct TInfEventoCollectionItem {
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEvento RetInfEvento;
  std::string XML;
};
using TInfEventoCollection = TFiscObjectList<TInfEventoCollectionItem>;

// The event types this writer knows, with the detail schema of each.
bool EventoSuportado(TFiscTipoEvento t);
TSchemaNFe SchemaDoEvento(TFiscTipoEvento t);
// Authority section and layout of an event ("AN", "SVRS" or the key's state).
void AutorizadorDoEvento(TFiscTipoEvento t, const std::string& chave, dfe::TFiscTipoEmissao forma, TModeloDF modelo,
                         std::string& uf, TLayOut& layout);

}  // namespace quinvo::nfe
