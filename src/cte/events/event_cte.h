#pragma once
// CT-e events: one event (TInfEvento with its detail), the lot that writes
// the eventoCTe request of its first event (TEventoCTe), the authority's
// answer (TRetEventoCTe) and the answer of a situation query
// (TRetConsSitCTe). The detail groups are described once, as data, for the
// writer and the readers.
#include <cstdint>
#include <string>

#include "cte/codes/cte_conversions.h"
#include "cte/model/cte_classes.h"
#include "dfe/base/exception.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_writer.h"
#include "nfe/model/proc_dfe.h"

namespace quinvo::cte {

class EventoException : public quinvo::Exception {
 public:
  using quinvo::Exception::Exception;
};

struct TInfCorrecaoCollectionItem {
  std::string grupoAlterado, campoAlterado, valorAlterado;
  int nroItemAlterado = 0;
};
using TInfCorrecaoCollection = TLista<TInfCorrecaoCollectionItem>;

struct TInfEntregaCollectionItem {
  std::string chNFe;
};
using TInfEntregaCollection = TLista<TInfEntregaCollectionItem>;

// Sender, recipient or issuer named in an event.
struct TInfRemDest {
  std::string CNPJCPF, IE, UF, xNome;
};

struct TInfEspecieCollectionItem {
  TEspecie tpEspecie = teNumerario;
  Currency vEspecie;
};
using TInfEspecieCollection = TLista<TInfEspecieCollectionItem>;

// One cash-in-transit waybill (GTV) of the GTV information event.
struct TInfGTVCollectionItem {
  std::string nDoc, id, serie, subserie;
  TDateTime dEmi{};
  int nDV = 0;
  Currency qCarga;
  TInfEspecieCollection infEspecie;
  TInfRemDest rem, dest;
  std::string placa, UF, RNTRC;
};
using TInfGTVCollection = TLista<TInfGTVCollectionItem>;

// The MDF-e that carries the CT-e (events filed by the authority).
struct TMDFe {
  std::string chMDFe;
  dfe::TModal modal{};
  TDateTime dhEmi{};
  std::string nProt;
  TDateTime dhRecbto{};
};

// Presumed credit of IBS or of CBS: rate and value.
struct TgIBSgCBS_CredPres {
  double pCredPres = 0, vCredPres = 0;
};

struct Tpgto {
  std::string tpMeioPgto, CNPJReceb, CNPJBasePSP;
  int nPag = 0;
  std::string idTransacao;
};

class TDetEvento {
 public:
  std::string descEvento, nProt, xJust, xOBS;
  Currency vICMS, vICMSST, vTPrest, vCarga;
  TTomador toma = tmRemetente;
  std::string UF, CNPJCPF, IE;
  dfe::TModal modal{};
  std::string UFIni, UFFim;
  TTipoCTe tpCTe = tcNormal;
  TDateTime dhEmi{};
  std::string xRegistro, nDoc;
  TInfCorrecaoCollection infCorrecao;
  TInfGTVCollection infGTV;
  TDateTime dhEntrega{};
  std::string xNome;
  double latitude = 0, longitude = 0;
  std::string hashEntrega;
  TDateTime dhHashEntrega{};
  TInfEntregaCollection infEntrega;
  std::string nProtCE;
  TDateTime dhTentativaEntrega{};
  int nTentativa = 0;
  TtpMotivo tpMotivo = tmNaoEncontrado;
  std::string xJustMotivo, hashTentativaEntrega;
  TDateTime dhHashTentativaEntrega{};
  std::string nProtIE;
  // Passage and MDF-e events filed by the authority (read only).
  TMDFe MDFe;
  TInfRemDest emit;
  int cUFTransito = 0, cUnidFiscal = 0;
  std::string xUnidFiscal;
  TDateTime dhPass{};
  std::string CPFFunc, xFunc, tpTransm, tpSentido, placa, chMDFe, SegCodBarras;
  Tpgto pgto;
  std::string nProtVincPgto;
  // Presumed-credit claim.
  double vBCCredPres = 0;
  dfe::TcCredPres cCredPres = dfe::cpNenhum;
  TgIBSgCBS_CredPres gIBSCredPres, gCBSCredPres;
  // Reversal of a presumed-credit claim.
  std::string nProtApropCredPres, idEvento;
  double vCredPresIBS = 0, vCredPresCBS = 0;

  // Assigning any value stores the fixed conditions of use of the
  // correction letter.
  const std::string& xCondUso() const { return FxCondUso; }
  void SetxCondUso(const std::string&);
  // Setting DecPag stores the fixed payment declaration in xDecPag (true)
  // or empties it (false).
  bool DecPag() const { return FDecPag; }
  void SetDecPag(bool v);
  const std::string& xDecPag() const { return FxDecPag; }

 private:
  std::string FxCondUso;
  bool FDecPag = false;
  std::string FxDecPag;
};

class TInfEvento {
 public:
  std::string Id;
  // The stored code or, when 0, the state of the key.
  int cOrgao() const;
  void SetcOrgao(int v) { FcOrgao = v; }
  dfe::TFiscTipoAmbiente tpAmb = dfe::taProducao;
  std::string CNPJ, chCTe;
  TDateTime dhEvento{};
  std::string dhEventoFuso;  // UTC offset read with dhEvento; empty: the state's
  dfe::TFiscTipoEvento tpEvento = dfe::teNaoMapeado;
  int nSeqEvento = 0;
  std::string versaoEvento;
  TDetEvento detEvento;
  // The descEvento written for the type ("" for a type without one).
  std::string DescEvento() const;
  // The six-digit code of the type.
  std::string TipoEvento() const;
  // The printed description of any type ("Não Definido" when none).
  static std::string DescricaoTipoEvento(dfe::TFiscTipoEvento tipo);

 private:
  int FcOrgao = 0;
};

struct TRetInfEvento {
  std::string Id;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cOrgao = 0, cStat = 0;
  std::string xMotivo, chCTe;
  dfe::TFiscTipoEvento tpEvento = dfe::teNaoMapeado;
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest, emailDest;
  TDateTime dhRegEvento{};
  std::string nProt, XML, NomeArquivo;
};

struct TInfEventoCollectionItem {
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEvento RetInfEvento;
  std::string XML;
};
using TInfEventoCollection = TLista<TInfEventoCollectionItem>;

class TEventoCTe : public dfe::TFiscXmlWriter {
 public:
  TEventoCTe() = default;
  int64_t idLote = 0;
  TInfEventoCollection Evento;
  std::string Versao;
  TVersaoCTe VersaoDF = ve200;
  std::string XmlEnvio;
  // The request of Evento[0] into XmlEnvio; problems become alerts. An
  // empty lot raises the list's index error (std::out_of_range).
  bool GerarXml() override;
  std::string ObterNomeArquivo(dfe::TFiscTipoEvento tpEvento) const;
  using dfe::TFiscXmlWriter::ObterNomeArquivo;

  // Loading of stored events. LerXML appends the event of a file (raising
  // "Arquivo: <path> não encontrado." when it is missing); LerXMLFromString
  // appends the event of a request or processed event, and gives false,
  // after appending what it read, when the text does not read.
  bool LerXML(const std::string& CaminhoArquivo);
  bool LerXMLFromString(const std::string& AXML);
  // Replaces the events by those of an INI text or file (EVENTO, EVENTO001
  // ... and their detail sections). CCe has no effect.
  bool LerFromIni(const std::string& AIniString, bool CCe = false);

 protected:
  std::unique_ptr<dfe::TFiscXmlWriterOptions> CreateOptions() const override;
};

struct TRetInfEventoCollectionItem {
  TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = TLista<TRetInfEventoCollectionItem>;

// retEventoCTe, procEventoCTe or a bare eventoCTe. LerXml never raises.
class TRetEventoCTe {
 public:
  int64_t idLote = 0;
  std::string versao;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cOrgao = 0, cStat = 0;
  std::string xMotivo;
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEventoCollection retEvento;
  std::string XML, XmlRetorno;
  bool LerXml();
};

struct TRetEventoCTeCollectionItem {
  TRetEventoCTe RetEventoCTe;
};
using TRetEventoCTeCollection = TLista<TRetEventoCTeCollectionItem>;

struct TRetCancCTe {
  std::string versao;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0, cUF = 0;
  std::string xMotivo, chCTe;
  TDateTime dhRecbto{};
  std::string nProt;
};

// retConsSitCTe: the protocol, a voiding answer and the events of the CT-e.
class TRetConsSitCTe {
 public:
  // The protocol is a CT-e wrapper (cteProc around CTe) of that version.
  explicit TRetConsSitCTe(std::string AVersao = "4.00");
  std::string XmlRetorno;
  std::string versao;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0, cUF = 0;
  std::string xMotivo, chCTe;
  TDateTime dhRecbto{};
  nfe::TProcDFe protCTe;
  std::string XMLprotCTe, nRec;
  TRetCancCTe retCancCTe;
  TRetEventoCTeCollection procEventoCTe;
  bool LerXml();

 private:
  std::string FVersao;
};

}  // namespace quinvo::cte
