/*
 * Gives the manifest's data one tree rooted in TMDFe, which readers, writers and rules can fill or
 * inspect. The groups are nested by value and hold no logic of their own: nothing here checks a
 * code, adds up a total or clears one alternative when another is set. The one constructor with
 * work to do prepares the wrapper used once the manifest is authorised. Defaults therefore matter,
 * because a field nobody filled looks the same as one filled with its default.
 */
#pragma once
// The MDF-e (model 58, layouts 3.00 and 1.00) in memory: plain groups whose
// members carry the names of the layout's elements. Every sub-group exists
// for the document's whole life; lists own their items and keep them in the
// order they were added (New appends a default item and returns it). Only
// the modal group that Ide.modal names is meaningful.
#include <string>

#include "dfe/base/exception.h"
#include "dfe/codes/conversions.h"
#include "dfe/xml/fisc_xml_base.h"
#include "mdfe/codes/conversions.h"
#include "nfe/model/object_list.h"
#include "nfe/model/proc_dfe.h"

namespace quinvo::mdfe {

using TDateTime = dfe::TDateTime;
// Brings the list type of the nfe model into this namespace, so every collection below shares the
// same ownership and index checks.
template <class T>
using TFiscObjectList = nfe::TFiscObjectList<T>;

// Id is empty until the manifest has been written. The business rules read the key from it, so a
// manifest must be written before it is checked.
struct TinfMDFe {
  std::string Id;       // "MDFe" + the 44-digit key; set by the writer
  double versao = 0;    // 1 or 3
};

struct TinfMunCarregaCollectionItem {
  int cMunCarrega = 0;
  std::string xMunCarrega;
};
struct TinfPercursoCollectionItem {
  std::string UFPer;
};
using TinfMunCarregaCollection = TFiscObjectList<TinfMunCarregaCollectionItem>;
using TinfPercursoCollection = TFiscObjectList<TinfPercursoCollectionItem>;

struct TIde {
  int cUF = 0;
  // Production is the default, so code meant for the test environment has to set taHomologacao
  // itself.
  dfe::TFiscTipoAmbiente tpAmb = dfe::taProducao;
  // Decides which documents the manifest may list: the rules reject an NF-e listed by a
  // teTransportadora and a CT-e listed on own cargo.
  TTpEmitenteMDFe tpEmit = teTransportadora;
  // ttNenhum stands for not informed. In layout 3.00 the rules reject a carrier type on own cargo.
  TTransportadorMDFe tpTransp = ttNenhum;
  std::string modelo;
  int serie = 0;
  int nMDF = 0;
  // Must differ from nMDF; the rules reject a manifest where the two are equal.
  int cMDF = 0;
  int cDV = 0;
  TModalMDFe modal = moRodoviario;
  TDateTime dhEmi{};
  dfe::TFiscTipoEmissao tpEmis = dfe::teNormal;
  dfe::TFiscProcessoEmissao procEmi = dfe::peAplicativoContribuinte;
  std::string verProc;
  std::string UFIni;
  std::string UFFim;
  TinfMunCarregaCollection infMunCarrega;
  TinfPercursoCollection infPercurso;
  TDateTime dhIniViagem{};
  dfe::TIndicador indCanalVerde = dfe::tiNao;
  dfe::TIndicador indCarregaPosterior = dfe::tiNao;
  // UTC offsets ("-03:00") read with dhEmi and dhIniViagem; written back as
  // read (empty: the state's offset).
  std::string dhEmiFuso, dhIniViagemFuso;
};

struct TenderEmit {
  std::string xLgr, nro, xCpl, xBairro;
  int cMun = 0;
  std::string xMun;
  // Kept as a number, so leading zeros are lost: 01310-100 is held as 1310100 and needs padding
  // back to eight digits.
  int CEP = 0;
  std::string UF, fone, email;
};

// CNPJCPF holds either document in one string, as it does in the other groups that have this
// field.
struct Temit {
  std::string CNPJCPF, IE, xNome, xFant;
  TenderEmit enderEmit;
};

// Road modal.
struct TinfCIOTCollectionItem {
  std::string CIOT, CNPJCPF;
};
struct TinfContrato {
  std::string NroContrato;
  double vContratoGlobal = 0;
};
struct TinfContratanteCollectionItem {
  std::string xNome, CNPJCPF, idEstrangeiro;
  TinfContrato infContrato;
};
struct TdispCollectionItem {
  std::string CNPJForn, CNPJPg, nCompra;
  double vValePed = 0;
  TtpValePed tpValePed = tvpNenhum;
};
using TdispCollection = TFiscObjectList<TdispCollectionItem>;
// Used in two places, infANTT.valePed for layout 3.00 and rodo.valePed for layout 1.00. They are
// separate objects, and filling one leaves the other empty.
struct TvalePed {
  TdispCollection disp;
  TcategCombVeic categCombVeic = tcNenhum;
};
struct TCompCollectionItem {
  TComp tpComp = tcValePedagio;
  double vComp = 0;
  std::string xComp;
};
struct TInfPrazoCollectionItem {
  int nParcela = 0;
  TDateTime dVenc{};
  double vParcela = 0;
};
// These are alternative ways to be paid. Nothing here stops several from being filled, so the
// choice between them falls to the writer.
struct TinfBanc {
  std::string codBanco, codAgencia, CNPJIPEF, PIX;
};
using TCompCollection = TFiscObjectList<TCompCollectionItem>;
using TInfPrazoCollection = TFiscObjectList<TInfPrazoCollectionItem>;
struct TinfPagCollectionItem {
  std::string xNome, CNPJCPF, idEstrangeiro;
  TCompCollection Comp;
  double vContrato = 0;
  dfe::TIndicador indAltoDesemp = dfe::tiNao;
  // Cash until set otherwise. The instalments in infPrazo belong to ipPrazo.
  TIndPag indPag = ipVista;
  double vAdiant = 0;
  dfe::TIndicador indAntecipaAdiant = dfe::tiNao;
  TInfPrazoCollection infPrazo;
  TtpAntecip tpAntecip = taNenhum;
  TinfBanc infBanc;
};
using TinfCIOTCollection = TFiscObjectList<TinfCIOTCollectionItem>;
using TinfContratanteCollection = TFiscObjectList<TinfContratanteCollectionItem>;
using TinfPagCollection = TFiscObjectList<TinfPagCollectionItem>;
struct TinfANTT {
  std::string RNTRC;
  TinfCIOTCollection infCIOT;
  TinfContratanteCollection infContratante;
  TvalePed valePed;
  TinfPagCollection infPag;
};
// tpProp starts as a real kind of owner and not as none, so it cannot tell whether an owner was
// given; the text fields can.
struct Tprop {
  std::string CNPJCPF, RNTRC, xNome, IE, UF;
  dfe::TtpProp tpProp = dfe::tpTACAgregado;
};
struct TcondutorCollectionItem {
  std::string xNome, CPF;
};
using TcondutorCollection = TFiscObjectList<TcondutorCollectionItem>;
struct TveicTracao {
  std::string cInt, placa, RENAVAM;
  int tara = 0, capKG = 0, capM3 = 0;
  Tprop prop;
  // Drivers belong to the tractor unit only; the trailer below has the same vehicle data without
  // drivers and without tpRod.
  TcondutorCollection condutor;
  dfe::TTipoRodado tpRod = dfe::trNaoAplicavel;
  dfe::TTipoCarroceria tpCar = dfe::tcNaoAplicavel;
  std::string UF;
};
struct TveicReboqueCollectionItem {
  std::string cInt, placa, RENAVAM;
  int tara = 0, capKG = 0, capM3 = 0;
  Tprop prop;
  dfe::TTipoCarroceria tpCar = dfe::tcNaoAplicavel;
  std::string UF;
};
using TveicReboqueCollection = TFiscObjectList<TveicReboqueCollectionItem>;
// The same seal item serves the road group, the cargo and transport units and the manifest itself.
struct TlacresCollectionItem {
  std::string nLacre;
};
using TlacresCollection = TFiscObjectList<TlacresCollectionItem>;
struct Trodo {
  std::string RNTRC, CIOT;  // layout 1.00 places
  TinfANTT infANTT;         // layout 3.00
  TveicTracao veicTracao;
  TveicReboqueCollection veicReboque;
  TvalePed valePed;         // layout 1.00 place
  std::string codAgPorto;
  TlacresCollection lacRodo;
};

struct Taereo {
  std::string nac, matr, nVoo, cAerEmb, cAerDes;
  // No offset is kept beside this value, unlike the times whose names begin with dh.
  TDateTime dVoo{};
};

struct TinfTermCarregCollectionItem {
  std::string cTermCarreg, xTermCarreg;
};
struct TinfTermDescarregCollectionItem {
  std::string cTermDescarreg, xTermDescarreg;
};
struct TinfEmbCombCollectionItem {
  std::string cEmbComb, xBalsa;
};
struct TinfUnidCargaVaziaCollectionItem {
  std::string idUnidCargaVazia;
  dfe::TUnidCarga tpUnidCargaVazia = dfe::ucContainer;
};
struct TinfUnidTranspVaziaCollectionItem {
  std::string idUnidTranspVazia;
  dfe::TUnidTransp tpUnidTranspVazia = dfe::utRodoTracao;
};
using TinfTermCarregCollection = TFiscObjectList<TinfTermCarregCollectionItem>;
using TinfTermDescarregCollection = TFiscObjectList<TinfTermDescarregCollectionItem>;
using TinfEmbCombCollection = TFiscObjectList<TinfEmbCombCollectionItem>;
using TinfUnidCargaVaziaCollection = TFiscObjectList<TinfUnidCargaVaziaCollectionItem>;
using TinfUnidTranspVaziaCollection = TFiscObjectList<TinfUnidTranspVaziaCollectionItem>;
struct Taquav {
  std::string CNPJAgeNav, irin, tpEmb, cEmbar, xEmbar, nViagem, cPrtEmb, cPrtDest, prtTrans;
  dfe::TTipoNavegacao tpNav = dfe::tnInterior;
  TinfTermCarregCollection infTermCarreg;
  TinfTermDescarregCollection infTermDescarreg;
  TinfEmbCombCollection infEmbComb;
  TinfUnidCargaVaziaCollection infUnidCargaVazia;
  TinfUnidTranspVaziaCollection infUnidTranspVazia;
  std::string MMSI;
};

struct TvagCollectionItem {
  double pesoBC = 0, pesoR = 0;
  std::string tpVag, serie;
  int nVag = 0, nSeq = 0;
  double TU = 0;
};
using TvagCollection = TFiscObjectList<TvagCollectionItem>;
struct Tferrov {
  std::string xPref;
  TDateTime dhTrem{};
  std::string dhTremFuso;  // as read; empty: the state's offset
  std::string xOri, xDest;
  // A plain number, independent of how many items vag holds; whoever fills the list must keep the
  // two in step.
  int qVag = 0;
  TvagCollection vag;
};

// Documents per unloading municipality and their units.
struct TinfUnidCargaCollectionItem {
  dfe::TUnidCarga tpUnidCarga = dfe::ucContainer;
  std::string idUnidCarga;
  TlacresCollection lacUnidCarga;
  double qtdRat = 0;
};
using TinfUnidCargaCollection = TFiscObjectList<TinfUnidCargaCollectionItem>;
// Transport units contain cargo units, and both levels have their own seals and apportioned
// quantity. Despite the CTe in the name of its collection, this type serves all five kinds of
// document below.
struct TinfUnidTranspCollectionItem {
  dfe::TUnidTransp tpUnidTransp = dfe::utRodoTracao;
  std::string idUnidTransp;
  TlacresCollection lacUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
  double qtdRat = 0;
};
using TinfUnidTranspCTeCollection = TFiscObjectList<TinfUnidTranspCollectionItem>;
// The quantities are text and not numbers, so they are kept just as they were given.
struct TPeriCollectionItem {
  std::string nONU, xNomeAE, xClaRisco, grEmb, qTotProd, qVolTipo;
};
using TPeriCTeCollection = TFiscObjectList<TPeriCollectionItem>;
// Held by value in each CT-e, so it exists with two zeros even where no partial delivery was
// declared.
struct TinfEntregaParcial {
  double qtdTotal = 0, qtdParcial = 0;
};
struct TinfNFePrestParcialCollectionItem {
  std::string chNFe;
};
using TinfNFePrestParcialCollection = TFiscObjectList<TinfNFePrestParcialCollectionItem>;
struct TinfCTeCollectionItem {
  std::string chCTe, SegCodBarra, indReentrega;
  TinfUnidTranspCTeCollection infUnidTransp;
  TPeriCTeCollection peri;
  TinfEntregaParcial infEntregaParcial;
  // Has a third state besides yes and no: tieNenhum means that nothing was stated.
  dfe::TIndicadorEx indPrestacaoParcial = dfe::tieNenhum;
  TinfNFePrestParcialCollection infNFePrestParcial;
};
// Identified by number and series, without an access key, unlike the electronic documents.
struct TinfCTCollectionItem {
  std::string nCT;
  int serie = 0, subser = 0;
  TDateTime dEmi{};
  double vCarga = 0;
  TinfUnidTranspCTeCollection infUnidTransp;
};
struct TinfNFeCollectionItem {
  std::string chNFe, SegCodBarra, indReentrega;
  TinfUnidTranspCTeCollection infUnidTransp;
  TPeriCTeCollection peri;
};
struct TinfNFCollectionItem {
  std::string CNPJ, UF;
  int nNF = 0, serie = 0;
  TDateTime dEmi{};
  double vNF = 0;
  int PIN = 0;
  TinfUnidTranspCTeCollection infUnidTransp;
};
struct TinfMDFeTranspCollectionItem {
  std::string chMDFe, indReentrega;
  TinfUnidTranspCTeCollection infUnidTransp;
  TPeriCTeCollection peri;
};
using TinfCTeCollection = TFiscObjectList<TinfCTeCollectionItem>;
using TinfCTCollection = TFiscObjectList<TinfCTCollectionItem>;
using TinfNFeCollection = TFiscObjectList<TinfNFeCollectionItem>;
using TinfNFCollection = TFiscObjectList<TinfNFCollectionItem>;
using TinfMDFeTranspCollection = TFiscObjectList<TinfMDFeTranspCollectionItem>;
// One unloading municipality with a list for each kind of document. Unused lists simply stay
// empty.
struct TinfMunDescargaCollectionItem {
  int cMunDescarga = 0;
  std::string xMunDescarga;
  TinfCTeCollection infCTe;
  TinfCTCollection infCT;
  TinfNFeCollection infNFe;
  TinfNFCollection infNF;
  TinfMDFeTranspCollection infMDFeTransp;
};
using TinfMunDescargaCollection = TFiscObjectList<TinfMunDescargaCollectionItem>;
struct TinfDoc {
  TinfMunDescargaCollection infMunDescarga;
};

// Insurance, totals and the rest of the frame.
struct TAverCollectionItem {
  std::string nAver;
};
using TAverCollection = TFiscObjectList<TAverCollectionItem>;
// Two documents live here: CNPJCPF belongs to the party responsible for the insurance, CNPJ to the
// insurer named in xSeg.
struct TSegCollectionItem {
  TRspSegMDFe respSeg = rsEmitente;
  std::string CNPJCPF, xSeg, CNPJ, nApol;
  TAverCollection aver;
};
using TSegCollection = TFiscObjectList<TSegCollectionItem>;
// The counts are not derived from infDoc. Code that adds or removes documents must update them as
// well.
struct Ttot {
  int qCTe = 0, qCT = 0, qNFe = 0, qNF = 0, qMDFe = 0;
  double vCarga = 0;
  dfe::TUnidMed cUnid = dfe::uM3;  // the filling code must set it
  double qCarga = 0;
};
struct TautXMLCollectionItem {
  std::string CNPJCPF;
};
using TautXMLCollection = TFiscObjectList<TautXMLCollectionItem>;
struct TinfAdic {
  std::string infAdFisco, infCpl;
};
struct TinfRespTec {
  std::string CNPJ, xContato, email, fone;
  int idCSRT = 0;
  std::string hashCSRT;
};
struct TinfMDFeSupl {
  std::string qrCodMDFe;
};
// Zero is the default for all three, so a point at latitude 0 cannot be told from one that was
// never filled.
struct TinfLocal {
  int CEP = 0;
  double latitude = 0, longitude = 0;
};
struct TprodPred {
  TCarga tpCarga = tcGranelSolido;
  std::string xProd, cEAN, NCM;
  TinfLocal infLocalCarrega, infLocalDescarrega;
};

// The error type of the MDF-e layer.
class EFiscMDFeException : public dfe::EFiscDFeException {
 public:
  using dfe::EFiscDFeException::EFiscDFeException;
};

// Goes into the xmlns of the wrapper, so it must match the namespace of the schemas character for
// character.
inline constexpr char kNamespaceMDFe[] = "http://www.portalfiscal.inf.br/mdfe";

class TMDFe {
 public:
  TMDFe();

  TinfMDFe infMDFe;
  TIde Ide;
  Temit emit;
  Trodo rodo;
  Taereo aereo;
  Taquav aquav;
  Tferrov ferrov;
  TinfDoc infDoc;
  // Insurance entries sit at the top of the manifest, whatever the modal.
  TSegCollection seg;
  Ttot tot;
  // Seals of the manifest as a whole, separate from rodo.lacRodo.
  TlacresCollection lacres;
  TautXMLCollection autXML;
  TinfAdic infAdic;
  TinfRespTec infRespTec;
  TinfMDFeSupl infMDFeSupl;
  TprodPred prodPred;
  // The text of the manifest goes into XML_DFe and that of the protocol into XML_prot before
  // GerarXML joins them; the names and version of the wrapper are already set by the constructor.
  nfe::TProcDFe procMDFe;
  dfe::TSignature signature;
};

}  // namespace quinvo::mdfe
