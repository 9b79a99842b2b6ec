/*
 * Holds a transport document in memory as one tree rooted at TCTe, whose single groups are plain
 * members and whose repeated groups are TLista members. A caller sets fields directly and appends
 * items, and reads them back the same way through GetItem. Selectors such as ide.modal, SituTrib
 * and TipoData sit beside groups that stay present whatever the selector says, so the caller must
 * set both the selector and the matching group. Some groups occur at the root and again under
 * infCTeNorm, and these are separate storage. Types are defined from the leaves up, because a
 * member held by value needs a complete type.
 */
#pragma once
// One CT-e of any kind (CT-e model 57, CT-e OS 67, GTV-e 64, simplified CT-e)
// as a tree of plain groups named after the CT-e XML elements. Every group
// exists from the start (a fresh document has all of them, empty); lists own
// their items and hand out new ones with New / Add. The model checks and
// converts nothing: which groups a kind and layout carries is the writer's
// and the reader's business.
#include <string>

#include "cte/codes/cte_conversions.h"
#include "dfe/codes/conversions.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfe/model/object_list.h"
#include "nfe/model/proc_dfe.h"
#include "nfe/model/rtc_classes.h"

namespace quinvo::cte {

using Currency = nfe::Currency;
using TDateTime = dfe::TDateTime;

// Owning list of the model: New / Add append a fresh item, GetItem checks
// the index (std::out_of_range outside 0..Count-1).
template <class T>
class TLista : public nfe::TFiscObjectList<T> {
 public:
  // The this-> is required: Items comes from a base class that depends on T, and an unqualified
  // name would not be looked up there. The result refers to the stored item, so a change made
  // through it changes the document.
  T& GetItem(int index) { return this->Items(index); }
  // Lets code that holds a const document read items without being able to change them.
  const T& GetItem(int index) const { return this->Items(index); }
};

// ---- identification ----
struct TEndereco {
  std::string xLgr, nro, xCpl, xBairro;
  // Zero is the starting value and also what an explicit 0 leaves, so the number alone cannot show
  // whether the field was filled.
  int cMun = 0;
  std::string xMun;
  // A postal code has eight digits, but an int drops leading zeros: 01001-000 is held as 1001000.
  // Text made from this field has to be padded back to eight digits.
  int CEP = 0;
  std::string UF;
  int cPais = 0;
  std::string xPais;
};

// Unlike TEndereco this has a phone and no country. TCTe also uses it for origem and destino, so a
// field added here appears in those groups too.
struct TEnderEmit {
  std::string xLgr, nro, xCpl, xBairro;
  int cMun = 0;
  std::string xMun;
  int CEP = 0;
  std::string UF, fone;
};

// Names the payer by role alone. A fresh group already says tmRemetente, so an untouched value
// looks the same as a deliberate choice of the sender.
struct TToma03 {
  TTomador Toma = tmRemetente;
};

// Describes the payer in full, with its own address, instead of pointing at a party by role. It
// starts with the same role as TToma03, so the role alone does not tell which of the two groups
// was meant.
struct TToma4 {
  TTomador toma = tmRemetente;
  std::string CNPJCPF, IE, xNome, xFant, fone;
  TEndereco enderToma;
  std::string email;
};

// One state per item, so a route through two states takes two items in the order they were
// appended.
struct TinfPercursoCollectionItem {
  std::string UFPer;
};
using TinfPercursoCollection = TLista<TinfPercursoCollectionItem>;

struct TgMultaJuros {
  std::string chCTeRef;
  // Copies field by field, so a field added to this struct must be added here too or Assign will
  // silently leave it behind.
  void Assign(const TgMultaJuros& o) { chCTeRef = o.chCTeRef; }
};

struct TInfCTe {
  std::string Id;
  // A number, not text: 4.0 and 4.00 are the same value here, and the count of decimals has to be
  // chosen when it is written out.
  double versao = 0;
};

struct TIde {
  int cUF = 0, cCT = 0, CFOP = 0;
  std::string natOp;
  TFormaPagamento forPag = fpPago;
  // Modelo holds the number that tells the kinds apart, such as 57 or 67. It does not separate a
  // normal CT-e from a simplified one, which share 57 and differ in tpCTe.
  int modelo = 0, serie = 0, nCT = 0;
  // The empty braces here and on the fields below give a defined zero or default value. Without
  // them a member of enum or other scalar type would be indeterminate in a default-initialized
  // document.
  TDateTime dhEmi{};
  dfe::TFiscTipoImpressao tpImp{};
  dfe::TFiscTipoEmissao tpEmis{};
  int cDV = 0;
  // Starts as taProducao, so a document meant for the test environment must have taHomologacao set
  // explicitly.
  dfe::TFiscTipoAmbiente tpAmb{};
  TTipoCTe tpCTe = tcNormal;
  dfe::TFiscProcessoEmissao procEmi{};
  std::string verProc;
  // Written as a named value so that the start does not depend on which enumerator happens to be
  // zero.
  dfe::TIndicador indGlobalizado = dfe::tiNao;
  std::string refCTe;
  int cMunEnv = 0;
  std::string xMunEnv, UFEnv;
  dfe::TModal modal{};
  TTipoServico tpServ = tsNormal;
  int cMunIni = 0;
  std::string xMunIni, UFIni;
  int cMunFim = 0;
  std::string xMunFim, UFFim;
  // Starts at rtSim, so a document in which pickup does not apply needs the other value set.
  TRetira retira = rtSim;
  std::string xDetRetira;
  // TToma has a field of the same name. The two are not linked, and setting one leaves the other
  // at its start.
  dfe::TindIEDest indIEToma{};
  TDateTime dhSaidaOrig{}, dhChegadaDest{};
  // Both payer groups exist side by side and no flag here records which one is in use, so code
  // that fills one should leave the other untouched.
  TToma03 toma03;
  TToma4 toma4;
  TinfPercursoCollection infPercurso;
  TDateTime dhCont{};
  std::string xJust;
  nfe::TgCompraGovReduzido gCompraGov;
  dfe::TtpPagAnt tpPagAnt{};
  nfe::TgPagAntecipado gPagAntecipado;
  TgMultaJuros gMultaJuros;
};

// ---- complement ----
struct TPassCollectionItem {
  std::string xPass;
};
using TPassCollection = TLista<TPassCollectionItem>;

// The intermediate points are a list between the single origin and the single destination, so
// their order is simply the order of appending.
struct TFluxo {
  std::string xOrig;
  TPassCollection pass;
  std::string xDest, xRota;
};

struct TSemData {
  TTipoDataPeriodo tpPer = tdSemData;
};
// The period type starts at tdSemData here as well, although the group carries a date. Choosing
// this group therefore means setting tpPer too, because the value of TEntrega::TipoData is not
// passed down.
struct TComData {
  TTipoDataPeriodo tpPer = tdSemData;
  TDateTime dProg{};
};
// Two dates bound the period. Nothing here checks that dIni comes before dFim.
struct TNoPeriodo {
  TTipoDataPeriodo tpPer = tdSemData;
  TDateTime dIni{}, dFim{};
};
struct TSemHora {
  TTipoHorarioIntervalo tpHor = thSemHorario;
};
// As with the date groups, tpHor starts at thSemHorario and must be set along with the hour.
struct TComHora {
  TTipoHorarioIntervalo tpHor = thSemHorario;
  TDateTime hProg{};
};
struct TNoInter {
  TTipoHorarioIntervalo tpHor = thSemHorario;
  TDateTime hIni{}, hFim{};
};

// Scheduled delivery: TipoData picks the date group, TipoHora the time
// group; tdNaoInformado / thNaoInformado mean "no scheduled delivery".
struct TEntrega {
  // A fresh group says "without date" and "without time", which is not the same as no scheduled
  // delivery. To leave the delivery out, both selectors must be changed to their NaoInformado
  // values.
  TTipoDataPeriodo TipoData = tdSemData;
  TTipoHorarioIntervalo TipoHora = thSemHorario;
  TSemData semData;
  TComData comData;
  TNoPeriodo noPeriodo;
  TSemHora semHora;
  TComHora comHora;
  TNoInter noInter;
};

struct TObsContCollectionItem {
  std::string xCampo, xTexto;
};
using TObsContCollection = TLista<TObsContCollectionItem>;

struct TCompl {
  std::string xCaracAd, xCaracSer, xEmi;
  TFluxo fluxo;
  TEntrega Entrega;
  std::string origCalc, destCalc, xObs;
  // ObsCont and ObsFisco share one item type but are separate lists, so the compiler will not
  // catch an item appended to the wrong one.
  TObsContCollection ObsCont;
  TObsContCollection ObsFisco;
};

// ---- parties ----
struct TEmit {
  std::string CNPJ, IE, IEST, xNome, xFant;
  TEnderEmit enderEmit;
  // Starts at crtNenhum, which keeps an unset regime distinct from a real one.
  TCRT CRT = crtNenhum;
  std::string ISUFEmit;
  dfe::TtpRegimeIBSCBS tpRegimeIBSCBS{};
};

// Payer at the root of the document, separate from ide.toma03 and ide.toma4. It combines the role
// with full party data, so a change to one of those groups is not seen here.
struct TToma {
  std::string CNPJCPF, IE, xNome, xFant, fone;
  TEndereco enderToma;
  std::string email;
  TTomador Toma = tmRemetente;
  dfe::TindIEDest indIEToma{};
  std::string ISUF;
};

// The street fields stand directly in the group, unlike the parties with a nested address, and
// there is no postal code or country. TLocEnt is an alias and not a new type, so an overload
// cannot tell pickup from delivery.
struct TLocColeta {
  std::string CNPJCPF, xNome, xLgr, nro, xCpl, xBairro;
  int cMun = 0;
  std::string xMun, UF;
};
using TLocEnt = TLocColeta;

// The sender, dispatcher, receiver and addressee look alike but are unrelated types whose address
// members have different names. A helper written for one does not accept another without a
// template.
struct TRem {
  std::string CNPJCPF, IE, xNome, xFant, fone;
  TEndereco enderReme;
  std::string email;
  TLocColeta locColeta;
};

struct TExped {
  std::string CNPJCPF, IE, xNome, fone;
  TEndereco enderExped;
  std::string email;
};

struct TReceb {
  std::string CNPJCPF, IE, xNome, fone;
  TEndereco enderReceb;
  std::string email;
};

// CNPJCPF takes either number as text: fourteen digits for a company or eleven for a person. Text
// also keeps leading zeros.
struct TDest {
  std::string CNPJCPF, IE, xNome, fone, ISUF;
  TEndereco enderDest;
  std::string email;
  TLocEnt locEnt;
};

// ---- values and taxes ----
struct TCompCollectionItem {
  std::string xNome;
  // Currency starts at zero by itself, which is why these members have no initializer while the
  // double and int members do.
  Currency vComp;
};
using TCompCollection = TLista<TCompCollectionItem>;

// The totals are independent of the Comp list. A component of 1500 appended to Comp leaves vTPrest
// at 0 until the caller sets it.
struct TVPrest {
  Currency vTPrest, vTPrestLiq, vRec;
  TCompCollection Comp;
};

struct TCST00 {
  // An empty initializer for this enum gives cstVazio, so an untouched tax group can be told from
  // one with a real code.
  dfe::TCSTIcms CST{};
  Currency vBC, pICMS, vICMS;
};
struct TCST20 {
  dfe::TCSTIcms CST{};
  Currency pRedBC, vBC, pICMS, vICMS;
  // A double next to Currency fields. Arithmetic that mixes the two needs a conversion, and a
  // double cannot hold a value such as 0.10 exactly.
  double vICMSDeson = 0;
  std::string cBenef;
};
struct TCST45 {
  dfe::TCSTIcms CST{};
  double vICMSDeson = 0;
  std::string cBenef;
};
struct TCST60 {
  dfe::TCSTIcms CST{};
  Currency vBCSTRet, vICMSSTRet, pICMSSTRet, vCred;
  double vICMSDeson = 0;
  std::string cBenef;
};
struct TCST90 {
  dfe::TCSTIcms CST{};
  Currency pRedBC, vBC, pICMS, vICMS, vCred;
  double vICMSDeson = 0;
  std::string cBenef;
};
struct TICMSOutraUF {
  dfe::TCSTIcms CST{};
  Currency pRedBCOutraUF, vBCOutraUF, pICMSOutraUF, vICMSOutraUF;
  double vICMSDeson = 0;
  std::string cBenef;
};
struct TICMSSN {
  dfe::TCSTIcms CST{};
  int indSN = 0;
};
struct TgICMSPrevistoPagtoAntecip {
  double vICMSPrevisto = 0;
};

// SituTrib states the tax situation for the whole group, and the groups below repeat a CST of
// their own. For a document taxed under cst00, set SituTrib, then ICMS00.CST and the ICMS00
// values; changing SituTrib alone moves nothing.
struct TICMS {
  dfe::TCSTIcms SituTrib{};
  TCST00 ICMS00;
  TCST20 ICMS20;
  TCST45 ICMS45;
  TCST60 ICMS60;
  TCST90 ICMS90;
  TICMSOutraUF ICMSOutraUF;
  TICMSSN ICMSSN;
  TgICMSPrevistoPagtoAntecip gICMSPrevistoPagtoAntecip;
};

struct TICMSUFFim {
  Currency vBCUFFim, pFCPUFFim, pICMSUFFim, pICMSInter, pICMSInterPart, vFCPUFFim, vICMSUFFim, vICMSUFIni;
};

struct TinfTribFed {
  Currency vPIS, vCOFINS, vIR, vINSS, vCSLL;
};

struct TImp {
  TICMS ICMS;
  Currency vTotTrib;
  std::string infAdFisco;
  TICMSUFFim ICMSUFFim;
  TinfTribFed infTribFed;
  // Taxes for the document as a whole. In a simplified CT-e the det items carry their own group of
  // the same type, with no link between them.
  nfe::TIBSCBS IBSCBS;
  double vTotDFe = 0;
};

// ---- normal CT-e: cargo and its documents ----
struct TInfQCollectionItem {
  dfe::TUnidMed cUnid{};
  std::string tpMed;
  Currency qCarga;
};
using TInfQCollection = TLista<TInfQCollectionItem>;

struct TInfCarga {
  Currency vCarga;
  std::string proPred, xOutCat;
  TInfQCollection infQ;
  Currency vCargaAverb;
};

// Shared by cargo units, transport units, road transport and waterway containers, so a change to
// the item reaches those groups.
struct TLacreCollectionItem {
  std::string nLacre;
};
using TLacreCollection = TLista<TLacreCollectionItem>;

struct TinfUnidCargaCollectionItem {
  dfe::TUnidCarga tpUnidCarga{};
  std::string idUnidCarga;
  TLacreCollection lacUnidCarga;
  double qtdRat = 0;
};
using TinfUnidCargaCollection = TLista<TinfUnidCargaCollectionItem>;

// A transport unit has its own seals and may contain cargo units, which have seals in turn. This
// makes three list levels: unit, cargo unit, seal.
struct TinfUnidTranspCollectionItem {
  dfe::TUnidTransp tpUnidTransp{};
  std::string idUnidTransp;
  TLacreCollection lacUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
  double qtdRat = 0;
};
using TinfUnidTranspCollection = TLista<TinfUnidTranspCollectionItem>;

struct TInfNFCollectionItem {
  std::string nRoma, nPed;
  TModeloNF modelo = moNF011AAvulsa;
  // The series is text, so "001" keeps its zeros. TRefNF holds it as an int, where the same series
  // becomes 1, and the two cannot be compared directly.
  std::string serie, nDoc;
  TDateTime dEmi{};
  Currency vBC, vICMS, vBCST, vST, vProd, vNF;
  int nCFOP = 0;
  Currency nPeso;
  std::string PIN;
  TDateTime dPrev{};
  // Cargo units can sit inside a transport unit or directly under the invoice in the next list.
  // Appending to one place does not show in the other, so a full search must visit both.
  TinfUnidTranspCollection infUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
};
using TInfNFCollection = TLista<TInfNFCollectionItem>;

struct TInfNFeCollectionItem {
  // The access key is text because its 44 digits do not fit any built-in integer type.
  std::string chave, PIN;
  TDateTime dPrev{};
  TinfUnidTranspCollection infUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
};
using TInfNFeCollection = TLista<TInfNFeCollectionItem>;

struct TInfOutrosCollectionItem {
  TTipoDocumento tpDoc = tdDeclaracao;
  std::string descOutros, nDoc;
  TDateTime dEmi{};
  Currency vDocFisc;
  TDateTime dPrev{};
  TinfUnidTranspCollection infUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
};
using TInfOutrosCollection = TLista<TInfOutrosCollectionItem>;

struct TInfDCeCollectionItem {
  std::string chave;
};
using TInfDCeCollection = TLista<TInfDCeCollectionItem>;

// Four lists for four sorts of cargo document. More than one can hold items at once, so a reader
// should not stop at the first that is not empty.
struct TInfDoc {
  TInfNFCollection infNF;
  TInfNFeCollection infNFe;
  TInfOutrosCollection infOutros;
  TInfDCeCollection infDCe;
};

// ---- previous documents and insurance ----
struct TIdDocAntPapCollectionItem {
  TTipoDocumentoAnterior tpDoc = daCTRC;
  std::string serie, subser, nDoc;
  TDateTime dEmi{};
};
using TIdDocAntPapCollection = TLista<TIdDocAntPapCollectionItem>;

// Two separate key fields, and filling one leaves the other empty.
struct TIdDocAntEleCollectionItem {
  std::string chave, chCTe;
};
using TIdDocAntEleCollection = TLista<TIdDocAntEleCollectionItem>;

struct TIdDocAntCollectionItem {
  TIdDocAntPapCollection idDocAntPap;
  TIdDocAntEleCollection idDocAntEle;
};
using TIdDocAntCollection = TLista<TIdDocAntCollectionItem>;

// Previous documents are grouped by issuer: an issuer holds idDocAnt items, and these hold a paper
// list and an electronic list. A document can be appended only after its two outer items exist.
struct TEmiDocAntCollectionItem {
  std::string CNPJCPF, IE, UF, xNome;
  TIdDocAntCollection idDocAnt;
};
using TEmiDocAntCollection = TLista<TEmiDocAntCollectionItem>;

struct TDocAnt {
  TEmiDocAntCollection emiDocAnt;
};

struct TSegCollectionItem {
  TRspSeg respSeg = rsRemetente;
  std::string xSeg, nApol, nAver;
  // Insured value of this policy entry, kept apart from infCarga.vCarga and not derived from it.
  Currency vCarga;
};
using TSegCollection = TLista<TSegCollectionItem>;

// ---- road ----
struct TEmiOCC {
  std::string CNPJ, cInt, IE, UF, fone;
};
struct TOccCollectionItem {
  std::string serie;
  int nOcc = 0;
  TDateTime dEmi{};
  TEmiOCC emiOcc;
};
using TOccCollection = TLista<TOccCollectionItem>;

struct TValePedCollectionItem {
  std::string CNPJForn, nCompra, CNPJPg;
  Currency vValePed;
};
using TValePedCollection = TLista<TValePedCollectionItem>;

struct TProp {
  std::string CNPJCPF, RNTRC, xNome, IE, UF;
  // The vehicle below also has a tpProp, but of type TTipoPropriedade. The two enums are different
  // and their values must not be exchanged.
  dfe::TtpProp tpProp{};
};

struct TVeicCollectionItem {
  std::string cInt, RENAVAM, placa;
  int tara = 0, capKG = 0, capM3 = 0;
  TTipoPropriedade tpProp = tpProprio;
  TTipoVeiculo tpVeic = tvTracao;
  dfe::TTipoRodado tpRod{};
  dfe::TTipoCarroceria tpCar{};
  std::string UF;
  TProp Prop;
};
using TVeicCollection = TLista<TVeicCollectionItem>;

struct TMotoCollectionItem {
  std::string xNome, CPF;
};
using TMotoCollection = TLista<TMotoCollectionItem>;

// Used both as infCTeNorm.rodo and as infModal.rodo. A function that takes a TRodo serves either
// place, but the caller must pass the right one.
struct TRodo {
  std::string RNTRC;
  TDateTime dPrev{};
  TLotacao lota = ltNao;
  std::string CIOT;
  TOccCollection occ;
  TValePedCollection valePed;
  TVeicCollection veic;
  TLacreCollection lacRodo;
  TMotoCollection moto;
};

// ---- air ----
struct TTarifa {
  std::string CL, cTar;
  Currency vTar;
};
struct TpInfManuCollectionItem {
  TpInfManu nInfManu = imCEEAV;
};
using TpInfManuCollection = TLista<TpInfManuCollectionItem>;
struct TNatCarga {
  std::string xDime;
  TpInfManuCollection cinfManu;
  std::string cIMP;
};
struct TPeriCollectionItem {
  // Quantities are text here, so they are kept as given and need parsing before any arithmetic.
  std::string nONU, xNomeAE, xClaRisco, grEmb, qTotProd, qVolTipo, pontoFulgor, qTotEmb;
  TpUniMed uniAP = umKG;
};
using TPeriCollection = TLista<TPeriCollectionItem>;

struct TAereo {
  int nMinu = 0;
  std::string nOCA;
  TDateTime dPrevAereo{};
  std::string xLAgEmi, IdT;
  TTarifa tarifa;
  TNatCarga natCarga;
  // TInfCTeNorm has another peri list of the same type, and items appended here do not appear
  // there.
  TPeriCollection peri;
};

// ---- waterway ----
struct TBalsaCollectionItem {
  std::string xBalsa;
};
using TBalsaCollection = TLista<TBalsaCollectionItem>;
struct TInfNFAquavCollectionItem {
  std::string serie, nDoc;
  double unidRat = 0;
};
using TInfNFAquavCollection = TLista<TInfNFAquavCollectionItem>;
struct TInfNFeAquavCollectionItem {
  std::string chave;
  double unidRat = 0;
};
using TInfNFeAquavCollection = TLista<TInfNFeAquavCollectionItem>;
// Has the same member names as TInfDoc but different item types, which carry a share in unidRat.
// Items cannot be moved between the two by assignment.
struct TInfDocAquav {
  TInfNFAquavCollection infNF;
  TInfNFeAquavCollection infNFe;
};
struct TdetContCollectionItem {
  std::string nCont;
  TLacreCollection Lacre;
  TInfDocAquav infDoc;
};
using TdetContCollection = TLista<TdetContCollectionItem>;

struct TAquav {
  Currency vPrest, vAFRMM;
  std::string nBooking, nCtrl, xNavio;
  TBalsaCollection balsa;
  std::string nViag;
  TDirecao direc = drNorte;
  std::string prtEmb, prtTrans, prtDest;
  dfe::TTipoNavegacao tpNav{};
  std::string irin;
  TdetContCollection detCont;
};

// ---- railway ----
struct TTrafMut {
  TTrafegoMutuo respFat = tmOrigem, ferrEmi = tmOrigem;
  Currency vFrete;
  std::string chCTeFerroOrigem;
};
struct TEnderFerro {
  std::string xLgr, nro, xCpl, xBairro;
  int cMun = 0;
  std::string xMun;
  int CEP = 0;
  std::string UF;
};
struct TFerroEnvCollectionItem {
  std::string CNPJ, cInt, IE, xNome;
  TEnderFerro enderFerro;
};
using TFerroEnvCollection = TLista<TFerroEnvCollectionItem>;
struct TDetVagCollectionItem {
  int nVag = 0;
  Currency cap;
  std::string tpVag;
  Currency pesoR, pesoBC;
};
using TDetVagCollection = TLista<TDetVagCollectionItem>;

struct TFerrov {
  TTipoTrafego tpTraf = ttProprio;
  TTrafMut trafMut;
  std::string fluxo, idTrem;
  Currency vFrete;
  TFerroEnvCollection ferroEnv;
  TDetVagCollection detVag;
};

// ---- pipeline, multimodal ----
struct TDuto {
  Currency vTar;
  TDateTime dIni{}, dFim{}, dRefPgto{};
  // The Nenhum values of this field and the next mark "not given", so a fresh group does not claim
  // a class or a contract type.
  TclassDuto classDuto = tcdNenhum;
  TtpContratacao tpContratacao = tcNenhum;
  std::string codPontoEntrada, codPontoSaida, nContrato;
};

struct TMultimodal {
  std::string COTM;
  TindNegociavel indNegociavel = inNaoNegociavel;
  std::string xSeg, CNPJ, nApol, nAver;
};

// ---- new vehicles, billing, substitution ----
struct TVeicNovosCollectionItem {
  std::string chassi, cCor, xCor, cMod;
  Currency vUnit, vFrete;
};
using TVeicNovosCollection = TLista<TVeicNovosCollectionItem>;

struct TFat {
  std::string nFat;
  Currency vOrig, vDesc, vLiq;
};
struct TDupCollectionItem {
  std::string nDup;
  TDateTime dVenc{};
  Currency vDup;
};
using TDupCollection = TLista<TDupCollectionItem>;
struct TCobr {
  TFat fat;
  TDupCollection dup;
};

// Series, subseries and number are integers here, so leading zeros are lost and an empty value
// cannot be told from 0.
struct TRefNF {
  std::string CNPJCPF, modelo;
  int serie = 0, subserie = 0, nro = 0;
  Currency valor;
  TDateTime dEmi{};
};
// Offers an NF-e key, the data of a paper invoice or a CT-e key. Nothing marks which is used, so a
// reader has to look at the contents.
struct TTomaICMS {
  std::string refNFe;
  TRefNF refNF;
  std::string refCte;
};
struct TTomaNaoICMS {
  std::string refCteAnu;
};
struct TInfCteSub {
  std::string chCte, refCteAnu;
  TTomaICMS tomaICMS;
  TTomaNaoICMS tomaNaoICMS;
  dfe::TIndicador indAlteraToma = dfe::tiNao;
};

struct TInfGlobalizado {
  std::string xObs;
};
struct TInfCTeMultimodalCollectionItem {
  std::string chCTeMultimodal;
};
using TInfCTeMultimodalCollection = TLista<TInfCTeMultimodalCollectionItem>;
struct TInfServVinc {
  TInfCTeMultimodalCollection infCTeMultimodal;
};

// ---- CT-e OS ----
struct TInfServico {
  std::string xDescServ;
  Currency qCarga;
};
struct TinfDocRefCollectionItem {
  std::string nDoc, serie, subserie;
  TDateTime dEmi{};
  Currency vDoc;
  std::string chBPe;
};
using TinfDocRefCollection = TLista<TinfDocRefCollectionItem>;
struct TPropOS {
  std::string CNPJCPF, TAF, NroRegEstadual, xNome, IE, UF;
  dfe::TtpProp tpProp{};
};
struct TVeicOS {
  std::string placa, RENAVAM;
  TPropOS prop;
  std::string UF;
};
struct TinfFretamento {
  // Starts at tfNenhum, so the kind of charter has to be set before dhViagem has a context.
  TtpFretamento tpFretamento = tfNenhum;
  TDateTime dhViagem{};
};
struct TRodoOS {
  std::string TAF, NroRegEstadual;
  TVeicOS veic;
  TinfFretamento infFretamento;
};
struct TinfGTVeCompCollectionItem {
  TtpComp tpComp = tcCustodia;
  Currency vComp;
  std::string xComp;
};
using TinfGTVeCompCollection = TLista<TinfGTVeCompCollectionItem>;
struct TinfGTVeCollectionItem {
  std::string chCTe;
  TinfGTVeCompCollection Comp;
};
using TinfGTVeCollection = TLista<TinfGTVeCollectionItem>;

// Holds groups for the different transport modes at once. For a document with ide.modal set to
// mdRodoviario the caller fills rodo, and the unused aereo or aquav simply stay empty.
struct TInfCTeNorm {
  TInfCarga infCarga;
  TInfDoc infDoc;
  TDocAnt docAnt;
  TSegCollection seg;
  TRodo rodo;
  TRodoOS rodoOS;
  TAereo aereo;
  TAquav aquav;
  TFerrov ferrov;
  TDuto duto;
  TMultimodal multimodal;
  TPeriCollection peri;
  TVeicNovosCollection veicNovos;
  TCobr cobr;
  TInfCteSub infCteSub;
  TInfGlobalizado infGlobalizado;
  TInfServVinc infServVinc;
  TinfDocRefCollection infDocRef;
  TInfServico infServico;
  TinfGTVeCollection infGTVe;
  std::string refCTeCanc;
};

// ---- GTV-e ----
struct TinfEspecieCollectionItem {
  TEspecie tpEspecie = teNumerario;
  // The amount belongs to this kind of content alone. The group keeps no sum, so a total has to be
  // added up over infEspecie.
  double vEspecie = 0;
  TtpNumerario tpNumerario = tnNacional;
  std::string xMoedaEstr;
};
using TinfEspecieCollection = TLista<TinfEspecieCollectionItem>;
struct TinfVeiculoCollectionItem {
  std::string placa, UF, RNTRC;
};
using TinfVeiculoCollection = TLista<TinfVeiculoCollectionItem>;
struct TdetGTV {
  TinfEspecieCollection infEspecie;
  double qCarga = 0;
  TinfVeiculoCollection infVeiculo;
};

// ---- simplified CT-e ----
struct TinfNFeTranspParcialCollectionItem {
  std::string chNFe;
};
using TinfNFeTranspParcialCollection = TLista<TinfNFeTranspParcialCollectionItem>;
struct TinfDocAntCollectionItem {
  std::string chCTe;
  TtpPrest tpPrest = tpTotal;
  TinfNFeTranspParcialCollection infNFeTranspParcial;
};
using TinfDocAntCollection = TLista<TinfDocAntCollectionItem>;
// One delivery with its own route, amounts, components, taxes and invoices. It reuses the invoice
// list type of TInfDoc, so a field added to TInfNFeCollectionItem shows up in both kinds of CT-e.
struct TdetCollectionItem {
  int cMunIni = 0;
  std::string xMunIni;
  int cMunFim = 0;
  std::string xMunFim;
  Currency vPrest, vPrestLiq, vRec;
  TCompCollection Comp;
  nfe::TIBSCBS IBSCBS;
  TInfNFeCollection infNFe;
  TinfDocAntCollection infdocAnt;
};
using TdetCollection = TLista<TdetCollectionItem>;
// Covers air, waterway and road, with no member for rail, pipeline or multimodal transport.
struct TinfModal {
  TAereo aereo;
  TAquav aquav;
  TRodo rodo;
};
// Set by the caller and not summed from det: two deliveries of 300 need vTPrest set to 600 here.
struct Ttotal {
  Currency vTPrest, vTPrestLiq, vTRec;
  nfe::TIBSCBSTot IBSCBSTot;
};

// ---- closing groups ----
struct TInfCteComp {
  std::string chave;
};
struct TInfCteCompCollectionItem {
  std::string chCTe;
};
using TInfCteCompCollection = TLista<TInfCteCompCollectionItem>;
struct TInfCteAnu {
  std::string chCTe;
  TDateTime dEmi{};
};
struct TautXMLCollectionItem {
  std::string CNPJCPF;
};
using TautXMLCollection = TLista<TautXMLCollectionItem>;
struct TinfRespTec {
  std::string CNPJ, xContato, email, fone;
  int idCSRT = 0;
  std::string hashCSRT;
};
struct TinfCTeSupl {
  std::string qrCodCTe;
};

// Root of the tree. infCarga, cobr and infCteSub exist here and again inside infCTeNorm, so code
// must pick the place that fits the kind of document. Writing c.infCarga.vCarga leaves
// c.infCTeNorm.infCarga.vCarga at 0.
struct TCTe {
  TInfCTe infCTe;
  TIde ide;
  // compl is a reserved word of C++ (the alternative token of ~).
  TCompl compl_;
  TEmit emit;
  TToma toma;
  TRem rem;
  TExped exped;
  TReceb receb;
  TDest dest;
  TVPrest vPrest;
  TImp imp;
  TInfCTeNorm infCTeNorm;
  TInfCteComp infCteComp;
  TInfCteCompCollection infCteComp10;
  TInfCteAnu infCteAnu;
  TautXMLCollection autXML;
  TinfRespTec infRespTec;
  TinfCTeSupl infCTeSupl;
  TEnderEmit origem;
  TEnderEmit destino;
  TdetGTV detGTV;
  nfe::TProcDFe procCTe;
  dfe::TSignature signature;
  nfe::TpgtoVinc pgtoVinc;
  TInfCarga infCarga;
  TdetCollection det;
  TinfModal infModal;
  TCobr cobr;
  TInfCteSub infCteSub;
  Ttotal total;
};

}  // namespace quinvo::cte
