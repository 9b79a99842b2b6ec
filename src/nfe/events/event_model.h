#pragma once
// In-memory NF-e events: identification, detail of every supported type, and
// the result SEFAZ returned for each one.
#include <cstdint>
#include <string>

#include "dfe/codes/conversions.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfe/codes/nfe_types.h"
#include "nfe/model/object_list.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/model/rtc_classes.h"

namespace quinvo::nfe {

using dfe::TFiscTipoAmbiente;
using dfe::TFiscTipoEvento;

class EventoException : public dfe::EFiscException {
 public:
  using dfe::EFiscException::EFiscException;
};

extern const char* const kCondicaoUsoCCe;

// Extension-of-term request item.
struct TitemPedidoCollectionItem {
  Currency qtdeItem;
  int numItem = 0;
};
using TitemPedidoCollection = TFiscObjectList<TitemPedidoCollectionItem>;

// Recipient of an EPEC.
struct TDestinatario {
  std::string UF, CNPJCPF, idEstrangeiro, IE;
};

// Payment of a financial conciliation (ECONF).
struct TdetPagCollectionItem {
  TIndicadorPagamento indPag = TIndicadorPagamento::ipNenhum;
  TTipoPagamento tPag = TTipoPagamento::fpDinheiro;
  std::string xPag;
  Currency vPag;
  TDateTime dPag{};
  std::string CNPJPag, UFPag, CNPJIF;
  TBandeiraCartao tBand = TBandeiraCartao::bcNaoInformada;
  std::string cAut, CNPJReceb, UFReceb;
};
using TdetPagCollection = TFiscObjectList<TdetPagCollectionItem>;

// Payment link.
struct Tpgto {
  std::string tpMeioPgto, CNPJReceb, CNPJBasePSP, idTransacao;
};

struct TgCreditoCollectionItem {
  int nItem = 0;
  double vCredIBS = 0, vCredCBS = 0;
};
using TgCreditoCollection = TFiscObjectList<TgCreditoCollectionItem>;

// Stock groups of the item lists: quantity and unit under their own names.
struct TgControleEstoque {
  double qConsumo = 0;
  std::string uConsumo;
};
struct TgControleEstoqueZFM {
  double qtde = 0;
  std::string unidade;
};
struct TgControleEstoquePerecimento {
  double qPerecimento = 0;
  std::string uPerecimento;
};
struct TgControleEstoquePerecimentoForn {
  double qPerecimento = 0;
  std::string uPerecimento;
  double vCBS = 0, vIBS = 0;
};
struct TgControleEstoqueItemNaoFornecido {
  double qNaoFornecida = 0;
  std::string uNaoFornecida;
};
struct TgControleEstoqueImobilizacao {
  double qImobilizado = 0;
  std::string uImobilizado;
};
struct TgControleEstoqueComb {
  double qComb = 0;
  std::string uComb;
};

// An item with its IBS/CBS values and stock group.
template <class Estoque>
struct TgItemEstoque {
  int nItem = 0;
  double vIBS = 0, vCBS = 0;
  Estoque gControleEstoque;
};
using TgConsumoZFMCollectionItem = TgItemEstoque<TgControleEstoqueZFM>;
using TgPerecimentoCollectionItem = TgItemEstoque<TgControleEstoquePerecimento>;
using TgPerecimentoFornCollectionItem = TgItemEstoque<TgControleEstoquePerecimentoForn>;
using TgItemNaoFornecidoCollectionItem = TgItemEstoque<TgControleEstoqueItemNaoFornecido>;
using TgImobilizacaoCollectionItem = TgItemEstoque<TgControleEstoqueImobilizacao>;
using TgConsumoCombCollectionItem = TgItemEstoque<TgControleEstoqueComb>;

struct TgConsumoCollectionItem {
  int nItem = 0;
  double vIBS = 0, vCBS = 0;
  TgControleEstoque gControleEstoque;
  TDFeReferenciado DFeReferenciado;
};

struct TgIBSgCBS_CredPres {
  double pCredPres = 0, vCredPres = 0;
};
struct TgCredPresCollectionItem {
  int nItem = 0;
  double vBCCredPres = 0;
  TgIBSgCBS_CredPres gIBSCredPres, gCBSCredPres;
  dfe::TcCredPres cCredPres = dfe::cpNenhum;
};

using TgCredPresCollection = TFiscObjectList<TgCredPresCollectionItem>;
using TgConsumoCollection = TFiscObjectList<TgConsumoCollectionItem>;
using TgConsumoZFMCollection = TFiscObjectList<TgConsumoZFMCollectionItem>;
using TgPerecimentoCollection = TFiscObjectList<TgPerecimentoCollectionItem>;
using TgPerecimentoFornCollection = TFiscObjectList<TgPerecimentoFornCollectionItem>;
using TgItemNaoFornecidoCollection = TFiscObjectList<TgItemNaoFornecidoCollectionItem>;
using TgImobilizacaoCollection = TFiscObjectList<TgImobilizacaoCollectionItem>;
using TgConsumoCombCollection = TFiscObjectList<TgConsumoCombCollectionItem>;

struct TDetEvento {
  std::string versao, descEvento, xCorrecao;
  const std::string& xCondUso() const { return FxCondUso; }
  void SetxCondUso(const std::string& v);
  std::string nProt, xJust;
  int cOrgaoAutor = 0;
  TTipoAutor tpAutor = TTipoAutor::taEmpresaEmitente;
  std::string verAplic;
  // EPEC.
  TDateTime dhEmi{};
  // The UTC offsets the times below were read with ("-02:00"); empty for a
  // new event, whose times take the offset of their state.
  std::string dhEmiFuso, dhEntregaFuso, dhHashComprovanteFuso, dhTentativaEntregaFuso, dhHashTentativaEntregaFuso;
  dfe::TTipoNFe tpNF = dfe::tnEntrada;
  std::string IE;
  TDestinatario dest;
  Currency vNF, vICMS, vST;
  // Extension request and its cancellation.
  TitemPedidoCollection itemPedido;
  std::string idPedidoCancelado;
  std::string chNFeRef;
  std::string nProtEvento;
  std::string tpEventoAut;
  dfe::TIndAceitacao indAceitacao = dfe::iaNaoAceite;
  TDateTime dPrevEntrega{};
  // Delivery proof.
  TDateTime dhEntrega{};
  std::string nDoc, xNome;
  double latGPS = 0, longGPS = 0;
  std::string hashComprovante;
  TDateTime dhHashComprovante{};
  // Delivery failure; its times are stamped with the offset of UF.
  TDateTime dhTentativaEntrega{};
  int nTentativa = 0;
  TtpMotivo tpMotivo = TtpMotivo::tmNaoEncontrado;
  std::string xJustMotivo, hashTentativaEntrega;
  TDateTime dhHashTentativaEntrega{};
  std::string UF;
  // Interested party: one party allowed to the XML.
  TautXMLCollection autXML;
  TAutorizacao tpAutorizacao = TAutorizacao::taNaoPermite;
  // Financial conciliation.
  TdetPagCollection detPag;
  // Payment link.
  Tpgto pgto;
  TgCreditoCollection gCredito;
  TgCredPresCollection gCredPres;
  TgConsumoCollection gConsumo;
  TgPerecimentoCollection gPerecimento;
  TgImobilizacaoCollection gImobilizacao;
  TgConsumoCombCollection gConsumoComb;
  TgConsumoZFMCollection gConsumoZFM;
  TgPerecimentoFornCollection gPerecimentoForn;
  TgItemNaoFornecidoCollection gItemNaoFornecido;

 private:
  std::string FxCondUso;  // empty until written; writing empty stores the default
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
  std::string dhEventoFuso;  // offset read with dhEvento; empty: the state's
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

// Key of an NF-e still pending, as SEFAZ listed it with an event's result.
struct TRetchNFePendCollectionItem {
  std::string ChavePend;
};
using TRetchNFePendCollection = TFiscObjectList<TRetchNFePendCollectionItem>;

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
  std::string dhRegEventoFuso;  // offset read with dhRegEvento
  std::string nProt;
  TRetchNFePendCollection chNFePend;
  std::string XML;
};

struct TInfEventoCollectionItem {
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEvento RetInfEvento;
  std::string XML;
};
using TInfEventoCollection = TFiscObjectList<TInfEventoCollectionItem>;

// Event types with a detail writer, and the detail schema of each (schErro
// for a type without one).
bool EventoSuportado(TFiscTipoEvento t);
TSchemaNFe SchemaDoEvento(TFiscTipoEvento t);
// Authority section and layout of an event ("AN", "SVRS" or the key's state).
void AutorizadorDoEvento(TFiscTipoEvento t, const std::string& chave, dfe::TFiscTipoEmissao forma, TModeloDF modelo,
                         std::string& uf, TLayOut& layout);

}  // namespace quinvo::nfe
