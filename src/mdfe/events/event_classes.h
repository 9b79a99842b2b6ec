#pragma once
// An MDF-e event in memory: the request (TInfEvento with the union of every
// detail, TDetEvento) and the authority's answer to it (TRetInfEvento).
#include <cstdint>
#include <string>

#include "dfe/codes/conversions.h"
#include "dfe/xml/fisc_xml_base.h"
#include "mdfe/model/mdfe_classes.h"

namespace quinvo::mdfe {

// The error of the event request's own operations (an event type without a
// file name, for instance).
class EventoException : public EFiscMDFeException {
 public:
  using EFiscMDFeException::EFiscMDFeException;
};

struct TInfDocCollectionItem {
  int cMunDescarga = 0;
  std::string xMunDescarga;
  std::string chNFe;
};
using TInfDocCollection = TFiscObjectList<TInfDocCollectionItem>;

struct TInfViagens {
  int qtdViagens = 0;
  int nroViagem = 0;
};

struct TDetEvento {
  std::string descEvento;  // read back only; the writer writes the type's description
  std::string nProt;
  TDateTime dtEnc{};
  int cUF = 0;
  int cMun = 0;
  std::string xJust;
  std::string xNome;
  std::string CPF;
  int cMunCarrega = 0;
  std::string xMunCarrega;
  TInfDocCollection infDoc;
  TInfViagens infViagens;
  TinfPagCollection infPag;
  dfe::TIndicador indEncPorTerceiro = dfe::tiNao;
};

class TInfEvento {
 public:
  std::string Id;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taProducao;
  std::string CNPJCPF;
  std::string chMDFe;
  TDateTime dhEvento{};
  std::string dhEventoFuso;  // UTC offset read with dhEvento; empty: the state's
  dfe::TFiscTipoEvento tpEvento = dfe::teNaoMapeado;
  int nSeqEvento = 0;
  std::string versaoEvento;
  TDetEvento detEvento;

  // The stored code or, when 0, the state code at the head of the key (0
  // when it is no number).
  int cOrgao() const;
  void SetcOrgao(int v) { FcOrgao = v; }
  // Description of the type ("Encerramento"); empty for a type without one.
  std::string DescEvento() const;
  // The six-digit code of the type.
  std::string TipoEvento() const;
  // The type's printed name in capitals ("CANCELAMENTO DO MDF-e").
  static std::string DescricaoTipoEvento(dfe::TFiscTipoEvento tipo);

 private:
  int FcOrgao = 0;
};

struct TRetInfEvento {
  std::string Id;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  std::string chMDFe;
  dfe::TFiscTipoEvento tpEvento = dfe::teNaoMapeado;
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest, emailDest;
  TDateTime dhRegEvento{};
  std::string nProt;
  std::string XML;
  std::string NomeArquivo;
};

struct TInfEventoCollectionItem {
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEvento RetInfEvento;
  std::string XML;
};
using TInfEventoCollection = TFiscObjectList<TInfEventoCollectionItem>;

struct TRetInfEventoCollectionItem {
  TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = TFiscObjectList<TRetInfEventoCollectionItem>;

}  // namespace quinvo::mdfe
