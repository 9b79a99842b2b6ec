/*
 * Composes the document entirely from value members, so building, copying and destroying a TNFe
 * needs no hand-written code beyond a few presets. The member initialisers decide what an
 * untouched document says: some enums begin at an empty or none value, others at a real choice
 * that stands until the caller changes it. Fields are public and independent, and no setter links
 * totals to items or one group to another. Groups used here but not defined here come from the
 * included headers.
 */
#pragma once
// The NF-e / NFC-e of layout 4.00 in memory: one tree of plain groups rooted
// in TNFe, each group mirroring one group of the layout and each field one
// element. Amounts, quantities and rates are Currency (four decimals) unless
// a field says double; dates are day numbers (0: no date). Every group and
// list exists from creation and is owned; copying is deep, and every group's
// Assign copies another of its class the same way.
#include <string>

#include "dfe/codes/conversions.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfe/codes/nfe_types.h"
#include "nfe/model/object_list.h"
#include "nfe/model/proc_dfe.h"
#include "nfe/model/rtc_classes.h"

namespace quinvo::nfe {

using dfe::TCSOSNIcms;
using dfe::TCSTCofins;
using dfe::TCSTIcms;
using dfe::TCSTPis;
using dfe::TFiscProcessoEmissao;
using dfe::TFiscTipoAmbiente;
using dfe::TFiscTipoEmissao;
using dfe::TFiscTipoImpressao;
using dfe::TindIEDest;
using dfe::TindIncentivo;
using dfe::TOrigemMercadoria;
using dfe::TRegTribISSQN;
using dfe::TtpIntegra;
using dfe::TtpNFCredito;
using dfe::TtpNFDebito;
using dfe::TtpRegimeIBSCBS;
using dfe::TTipoNFe;

// Signature record of a document (URI, DigestValue, SignatureValue, X509Certificate).
using dfe::TSignature;

struct TinfNFe {
  // Forwards to the compiler's member-by-member copy, as the other Assign methods here do. A new
  // member is therefore copied without touching Assign, provided its own type copies properly.
  void Assign(const TinfNFe& source) { *this = source; }
  std::string ID;
  double Versao = 0;
};

// Identification and references
struct TRefNF {
  void Assign(const TRefNF& source) { *this = source; }
  int cUF = 0;
  // Held as text so that leading zeros survive; an int would turn "0912" into 912.
  std::string AAMM, CNPJ;
  int modelo = 0, serie = 0, nNF = 0;
};
struct TRefNFP {
  void Assign(const TRefNFP& source) { *this = source; }
  int cUF = 0;
  // The model is text in this group, while TRefNF keeps it as an int and TRefECF as an enum, so
  // values cannot be moved between the three without conversion.
  std::string AAMM, CNPJCPF, IE, modelo;
  int serie = 0, nNF = 0;
};
struct TRefECF {
  void Assign(const TRefECF& source) { *this = source; }
  TECFModRef modelo = TECFModRef::ECFModRefVazio;
  std::string nECF, nCOO;
};
// One entry has room for every kind of reference at once, and no field records which kind is in
// use. That can be told only from which member has been filled.
struct TNFrefCollectionItem {
  void Assign(const TNFrefCollectionItem& source) { *this = source; }
  std::string refNFe, refNFeSig, refCTe;
  TRefNF RefNF;
  TRefECF RefECF;
  TRefNFP RefNFP;
};
using TNFrefCollection = TFiscObjectList<TNFrefCollectionItem>;

struct TIde {
  void Assign(const TIde& source) { *this = source; }
  int cUF = 0, cNF = 0;
  std::string natOp;
  // Starts at ipVista, unlike the field of the same name in a payment entry, which starts at
  // ipNenhum.
  TIndicadorPagamento indPag = TIndicadorPagamento::ipVista;
  int modelo = 0, serie = 0, nNF = 0;
  // The empty braces give the zero that means no date. Date and time of departure are separate
  // fields, so setting one leaves the other at zero.
  TDateTime dEmi{}, dSaiEnt{}, hSaiEnt{};
  // A new document is an inbound one until this is set.
  TTipoNFe tpNF = dfe::tnEntrada;
  TDestinoOperacao idDest = TDestinoOperacao::doInterna;
  int cMunFG = 0;
  TNFrefCollection NFref;
  TFiscTipoImpressao tpImp = dfe::tiSemGeracao;
  TFiscTipoEmissao tpEmis = dfe::teNormal;
  int cDV = 0;
  // The starting environment is production, so code that wants the test environment has to set it.
  TFiscTipoAmbiente tpAmb = dfe::taProducao;
  TFinalidadeNFe finNFe = TFinalidadeNFe::fnNormal;
  TConsumidorFinal indFinal = TConsumidorFinal::cfNao;
  TPresencaComprador indPres = TPresencaComprador::pcNao;
  TindIntermed indIntermed = TindIntermed::iiSemOperacao;
  TFiscProcessoEmissao procEmi = dfe::peAplicativoContribuinte;
  std::string verProc;
  TDateTime dhCont{};
  std::string xJust;
  int cMunFGIBS = 0;
  // The debit and credit kinds both start at none and are independent; setting one does not clear
  // the other.
  TtpNFDebito tpNFDebito = dfe::tdNenhum;
  TtpNFCredito tpNFCredito = dfe::tcNenhum;
  TgCompraGov gCompraGov;
  TgPagAntecipado gPagAntecipado;
  TDateTime dPrevEntrega{};
  std::string cIndOp;
  // UTC offsets ("-03:00") read with dhEmi, dhSaiEnt and dhCont; written back
  // as read. Empty: the time-zone setting gives the offset.
  std::string dhEmiFuso, dhSaiEntFuso, dhContFuso;
};

// Issuer, separate issuing authority
struct TEndereco {
  void Assign(const TEndereco& source) { *this = source; }
  std::string xLgr, nro, xCpl, xBairro;
  int cMun = 0;
  std::string xMun, UF;
  // As a number the postal code loses its leading zero: 01234-567 is held as 1234567, so printing
  // it takes padding to eight digits.
  int CEP = 0, cPais = 0;
  std::string xPais, fone;
};
struct TenderEmit : TEndereco {
  // Hides the base Assign and accepts another issuer address only. Copying a recipient address
  // into this one takes an explicit call to TEndereco::Assign, which copies the shared fields.
  void Assign(const TenderEmit& source) { *this = source; }
};
struct TEnderDest : TEndereco {
  void Assign(const TEnderDest& source) { *this = source; }
};
struct TgIdentificacaoAdicional {
  void Assign(const TgIdentificacaoAdicional& source) { *this = source; }
  std::string CPFAdicional, CNPJAdicional;
};
struct TgContranotaPR {
  void Assign(const TgContranotaPR& source) { *this = source; }
  TcIndOpCN cIndOpCN = TcIndOpCN::iocnNenhum;
};
struct TEmit {
  void Assign(const TEmit& source) { *this = source; }
  std::string CNPJCPF, xNome, xFant;
  TenderEmit EnderEmit;
  std::string IE, IEST, IM, CNAE;
  // Starts at the normal regime, so an issuer under another regime has to be set explicitly.
  TCRT CRT = TCRT::crtRegimeNormal;
  std::string ISUFEmit;
  TtpRegimeIBSCBS tpRegimeIBSCBS = dfe::trNenhum;
  TgIdentificacaoAdicional gIdentificacaoAdicional;
  TgContranotaPR gContranotaPR;
};
struct TAvulsa {
  void Assign(const TAvulsa& source) { *this = source; }
  std::string CNPJ, xOrgao, matr, xAgente, fone, UF, nDAR;
  TDateTime dEmi{};
  Currency vDAR;
  std::string repEmi;
  TDateTime dPag{};
};

// Recipient, places, downloaders
struct TDest {
  void Assign(const TDest& source) { *this = source; }
  // The local and the foreign identification are separate fields, and filling one does not empty
  // the other.
  std::string CNPJCPF, idEstrangeiro, xNome;
  TEnderDest EnderDest;
  // Starts as a taxpayer; other recipients need this set, whatever IE contains.
  TindIEDest indIEDest = dfe::inContribuinte;
  std::string IE, ISUF, IM, Email, cCIBObra;
  TgIdentificacaoAdicional gIdentificacaoAdicional;
};
struct TLocal {
  void Assign(const TLocal& source) { *this = source; }
  std::string CNPJCPF, xNome, xLgr, nro, xCpl, xBairro;
  int cMun = 0;
  std::string xMun, UF;
  // Stays 0 with an empty xPais in a new document, because the constructor presets the country for
  // issuer and recipient alone.
  int CEP = 0, cPais = 0;
  std::string xPais, fone, Email, IE;
};
// Pickup and delivery add no fields but are distinct types, so assigning one to the other by
// mistake does not compile.
struct TRetirada : TLocal {
  void Assign(const TRetirada& source) { *this = source; }
};
struct TEntrega : TLocal {
  void Assign(const TEntrega& source) { *this = source; }
};
struct TautXMLCollectionItem {
  void Assign(const TautXMLCollectionItem& source) { *this = source; }
  std::string CNPJCPF;
};
using TautXMLCollection = TFiscObjectList<TautXMLCollectionItem>;

// Product and its specific groups
struct TNVECollectionItem {
  void Assign(const TNVECollectionItem& source) { *this = source; }
  std::string NVE;
};
using TNVECollection = TFiscObjectList<TNVECollectionItem>;
struct TCredPresumidoCollectionItem {
  void Assign(const TCredPresumidoCollectionItem& source) { *this = source; }
  std::string cCredPresumido;
  // Rate and amount are double here, so they are not held to four decimals as Currency fields are.
  double pCredPresumido = 0, vCredPresumido = 0;
};
using TCredPresumidoCollection = TFiscObjectList<TCredPresumidoCollectionItem>;
struct TcIdentProdCollectionItem {
  void Assign(const TcIdentProdCollectionItem& source) { *this = source; }
  std::string cIdentProd;
};
using TcIdentProdCollection = TFiscObjectList<TcIdentProdCollectionItem>;
struct TidentProd {
  void Assign(const TidentProd& source) { *this = source; }
  TtpIdentProd tpIdentProd = TtpIdentProd::tipNenhum;
  // The list and the single cIdentProd below are stored side by side; filling one does not update
  // the other.
  TcIdentProdCollection cIdentProdLista;
  std::string cIdentProd;
  dfe::TIndicadorEx indAutomotor = dfe::tieNenhum;
};
struct TAdiCollectionItem {
  void Assign(const TAdiCollectionItem& source) { *this = source; }
  int nAdicao = 0, nSeqAdi = 0;
  std::string cFabricante;
  Currency vDescDI;
  std::string nDraw;
};
using TAdiCollection = TFiscObjectList<TAdiCollectionItem>;
struct TDICollectionItem {
  void Assign(const TDICollectionItem& source) { *this = source; }
  std::string nDi;
  TDateTime dDi{};
  std::string xLocDesemb, UFDesemb;
  TDateTime dDesemb{};
  // A new import entry already says maritime transport and, below, own account. Both are real
  // values, so a forgotten assignment does not show as empty.
  TTipoViaTransp tpViaTransp = TTipoViaTransp::tvMaritima;
  Currency vAFRMM;
  TTipoIntermedio tpIntermedio = TTipoIntermedio::tiContaPropria;
  std::string CNPJ, UFTerceiro, cExportador;
  // Held by value, so the additions travel with their declaration when it is copied. This is also
  // why TAdiCollection is defined first.
  TAdiCollection adi;
};
using TDICollection = TFiscObjectList<TDICollectionItem>;
struct TdetExportCollectionItem {
  void Assign(const TdetExportCollectionItem& source) { *this = source; }
  std::string nDraw, nRE, chNFe;
  Currency qExport;
};
using TdetExportCollection = TFiscObjectList<TdetExportCollectionItem>;
struct TRastroCollectionItem {
  void Assign(const TRastroCollectionItem& source) { *this = source; }
  std::string nLote;
  Currency qLote;
  TDateTime dFab{}, dVal{};
  std::string cAgreg;
};
using TRastroCollection = TFiscObjectList<TRastroCollectionItem>;
struct TveicProd {
  void Assign(const TveicProd& source) { *this = source; }
  TTipoOperacao tpOP = TTipoOperacao::toVendaConcessionaria;
  // Stored as text, so a fuel code outside the known table can still be printed as it came.
  std::string chassi, cCor, xCor, pot, Cilin, pesoL, pesoB, nSerie, tpComb, nMotor, CMT, dist;
  int anoMod = 0, anoFab = 0;
  std::string tpPint;
  int tpVeic = 0, espVeic = 0;
  std::string VIN;
  TCondicaoVeiculo condVeic = TCondicaoVeiculo::cvAcabado;
  std::string cMod, cCorDENATRAN;
  int lota = 0, tpRest = 0;
  // Printed fuel text of tpComb; any other code gives tpComb itself.
  std::string CombDescricao() const;
};
struct TMedCollectionItem {
  void Assign(const TMedCollectionItem& source) { *this = source; }
  // Medicine entries have their own lot and dates, separate from the rastro list of the product;
  // filling one leaves the other alone.
  std::string cProdANVISA, xMotivoIsencao, nLote;
  Currency qLote;
  TDateTime dFab{}, dVal{};
  Currency vPMC;
};
using TMedCollection = TFiscObjectList<TMedCollectionItem>;
struct TArmaCollectionItem {
  void Assign(const TArmaCollectionItem& source) { *this = source; }
  // Starts at permitted use, so restricted weapons need this set.
  TTipoArma tpArma = TTipoArma::taUsoPermitido;
  std::string nSerie, nCano, descr;
};
using TArmaCollection = TFiscObjectList<TArmaCollectionItem>;
struct TCIDE {
  void Assign(const TCIDE& source) { *this = source; }
  Currency qBCProd, vAliqProd, vCIDE;
};
struct TICMSComb {
  void Assign(const TICMSComb& source) { *this = source; }
  Currency vBCICMS, vICMS, vBCICMSST, vICMSST;
};
struct TICMSInter {
  void Assign(const TICMSInter& source) { *this = source; }
  Currency vBCICMSSTDest, vICMSSTDest;
};
struct TICMSCons {
  void Assign(const TICMSCons& source) { *this = source; }
  Currency vBCICMSSTCons, vICMSSTCons;
  std::string UFcons;
};
struct Tencerrante {
  void Assign(const Tencerrante& source) { *this = source; }
  int nBico = 0, nBomba = 0, nTanque = 0;
  Currency vEncIni, vEncFin;
};
struct TorigCombCollectionItem {
  void Assign(const TorigCombCollectionItem& source) { *this = source; }
  // Starts as national; imported fuel needs this set for its entry.
  TindImport indImport = TindImport::iiNacional;
  int cUFOrig = 0;
  Currency pOrig;
};
using TorigCombCollection = TFiscObjectList<TorigCombCollectionItem>;
struct TComb {
  void Assign(const TComb& source) { *this = source; }
  // The fuel group exists in products that are not fuel too, so its presence tells nothing. This
  // code stays 0 until it is filled.
  int cProdANP = 0;
  Currency pMixGN;
  std::string descANP;
  Currency pGLP, pGNn, pGNi, vPart;
  std::string CODIF;
  Currency qTemp;
  std::string UFcons;
  TCIDE CIDE;
  TICMSComb ICMS;
  TICMSInter ICMSInter;
  TICMSCons ICMSCons;
  Tencerrante encerrante;
  Currency pBio;
  TorigCombCollection origComb;
};
struct TProd {
  void Assign(const TProd& source) { *this = source; }
  std::string cProd;
  // A plain field, not tied to the position in Det: inserting or removing an item does not
  // renumber the others.
  int nItem = 0;
  std::string cEAN, xProd, NCM, EXTIPI, CFOP, uCom;
  Currency qCom;
  // Double, because a unit price can need more than four decimals: 1.23456 would lose its fifth in
  // a Currency. The quantity beside it does stay at four.
  double vUnCom = 0;
  Currency vProd;
  std::string cEANTrib, uTrib;
  Currency qTrib;
  double vUnTrib = 0;
  Currency vFrete, vSeg, vDesc, vOutro;
  // A new product counts towards the document total unless this is changed.
  TIndicadorTotal IndTot = TIndicadorTotal::itSomaTotalNFe;
  TDICollection DI;
  std::string xPed, nItemPed;
  TdetExportCollection detExport;
  TRastroCollection rastro;
  // Vehicle, medicine, weapon and fuel data all have a place in the same product, and nothing here
  // makes them exclude one another.
  TveicProd veicProd;
  TMedCollection med;
  TArmaCollection arma;
  TComb comb;
  std::string nRECOPI, nFCI;
  TNVECollection NVE;
  std::string CEST;
  TIndEscala indEscala = TIndEscala::ieNenhum;
  std::string CNPJFab, cBenef, cBarra, cBarraTrib;
  TCredPresumidoCollection CredPresumido;
  TindBemMovelUsado indBemMovelUsado = TindBemMovelUsado::ibmuNenhum;
  dfe::TTpCredPresIBSZFM tpCredPresIBSZFM = dfe::tcpNenhum;
  double vUnComLiq = 0;
  Currency vProdLiq;
  TcAtivSN cAtivSN = TcAtivSN::caNenhum;
  std::string nDPI;
  TidentProd identProd;
};

// Item taxes
struct TICMS {
  void Assign(const TICMS& source) { *this = source; }
  TOrigemMercadoria orig = dfe::oeNacional;
  // CST and CSOSN both start empty and are independent, so code that switches from one to the
  // other has to reset the first itself.
  TCSTIcms CST = dfe::cstVazio;
  TCSOSNIcms CSOSN = dfe::csosnVazio;
  TDeterminacaoBaseIcms modBC = TDeterminacaoBaseIcms::dbiMargemValorAgregado;
  Currency pRedBC, vBC, pICMS, vICMS;
  TDeterminacaoBaseIcmsST modBCST = TDeterminacaoBaseIcmsST::dbisPrecoTabelado;
  Currency pMVAST, pRedBCST, vBCST, pICMSST, vICMSST;
  std::string UFST;
  Currency pBCOp, vBCSTRet, vICMSSTRet;
  // The initial value is a real reason, so this field alone does not show that tax was waived; it
  // gains meaning together with vICMSDeson.
  TMotivoDesoneracaoICMS motDesICMS = TMotivoDesoneracaoICMS::mdiTaxi;
  Currency pCredSN, vCredICMSSN, vBCSTDest, vICMSSTDest, vICMSDeson, vICMSOp, pDif, vICMSDif, vBCFCP, pFCP, vFCP,
      vBCFCPST, pFCPST, vFCPST, vBCFCPSTRet, pFCPSTRet, vFCPSTRet, pST, pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet,
      vICMSSubstituto, vICMSSTDeson;
  // The same holds for the substitution tax, whose amount is vICMSSTDeson.
  TMotivoDesoneracaoICMS motDesICMSST = TMotivoDesoneracaoICMS::mdiTaxi;
  Currency vFCPDif, vFCPEfet, pFCPDif, adRemICMS, vICMSMono, adRemICMSReten, vICMSMonoReten, vICMSMonoDif,
      qBCMonoDif, adRemICMSDif, adRemICMSRet, vICMSMonoRet, qBCMono, qBCMonoReten, pRedAdRem;
  // Again a real reason from the start, to be read with the reduction in pRedAdRem.
  TmotRedAdRem motRedAdRem = TmotRedAdRem::motTranspColetivo;
  Currency vICMSMonoOp, qBCMonoRet;
  dfe::TIndicadorEx indDeduzDeson = dfe::tieNenhum;
  std::string cBenefRBC;
  Currency vICMSPrevisto;
};
struct TIPI {
  void Assign(const TIPI& source) { *this = source; }
  std::string clEnq, CNPJProd, cSelo;
  int qSelo = 0;
  std::string cEnq;
  // A new item already carries code ipi00, whereas the ICMS, PIS and COFINS codes start empty. An
  // untouched IPI group therefore cannot be recognised by an empty code.
  TCstIpi CST = TCstIpi::ipi00;
  Currency vBC, qUnid, vUnid, pIPI, vIPI;
};
struct TII {
  void Assign(const TII& source) { *this = source; }
  Currency vBc, vDespAdu, vII, vIOF;
};
struct TPIS {
  void Assign(const TPIS& source) { *this = source; }
  TCSTPis CST = dfe::pisVazio;
  // Holds the fields for a tax on value (vBC, pPIS) and for one on quantity (qBCProd, vAliqProd)
  // together; no field names the method used.
  Currency vBC, pPIS, vPIS, qBCProd, vAliqProd;
};
struct TPISST {
  void Assign(const TPISST& source) { *this = source; }
  // Spelled vBc and pPis here but vBC and pPIS in TPIS, which matters when code is carried from
  // one group to the other.
  Currency vBc, pPis, qBCProd, vAliqProd, vPIS;
  TIndSomaPISST indSomaPISST = TIndSomaPISST::ispNenhum;
};
struct TCOFINS {
  void Assign(const TCOFINS& source) { *this = source; }
  TCSTCofins CST = dfe::cofVazio;
  Currency vBC, pCOFINS, vCOFINS, vBCProd, vAliqProd, qBCProd;
};
struct TCOFINSST {
  void Assign(const TCOFINSST& source) { *this = source; }
  Currency vBC, pCOFINS, qBCProd, vAliqProd, vCOFINS;
  TIndSomaCOFINSST indSomaCOFINSST = TIndSomaCOFINSST::iscNenhum;
};
struct TISSQN {
  void Assign(const TISSQN& source) { *this = source; }
  Currency vBC, vAliq, vISSQN;
  int cMunFG = 0;
  std::string cListServ;
  TISSQNcSitTrib cSitTrib = TISSQNcSitTrib::ISSQNcSitTribVazio;
  Currency vDeducao, vOutro, vDescIncond, vDescCond;
  // Starts at yes, and so does indIncentivo below. A service without withholding or incentive has
  // to say so.
  TindISSRet indISSRet = TindISSRet::iirSim;
  Currency vISSRet;
  TindISS indISS = TindISS::iiExigivel;
  std::string cServico;
  int cMun = 0, cPais = 0;
  std::string nProcesso;
  TindIncentivo indIncentivo = dfe::iiSim;
};
struct TICMSUFDest {
  void Assign(const TICMSUFDest& source) { *this = source; }
  Currency vBCUFDest, vBCFCPUFDest, pFCPUFDest, pICMSUFDest, pICMSInter, pICMSInterPart, vFCPUFDest, vICMSUFDest,
      vICMSUFRemet;
};
struct TImposto {
  void Assign(const TImposto& source) { *this = source; }
  Currency vTotTrib;
  // The goods tax and the service tax exist together in each item; which one applies is not
  // recorded here.
  TICMS ICMS;
  TIPI IPI;
  TII II;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
  TICMSUFDest ICMSUFDest;
  TgIS ISel;
  TIBSCBS IBSCBS;
};
struct TobsItem {
  void Assign(const TobsItem& source) { *this = source; }
  std::string xCampo, xTexto;
};
struct TDetCollectionItem {
  void Assign(const TDetCollectionItem& source) { *this = source; }
  TProd Prod;
  TImposto Imposto;
  Currency pDevol, vIPIDevol;
  std::string infAdProd;
  // An item has room for one note of each kind, whereas the document's own notes in TInfAdic are
  // lists.
  TobsItem obsCont, obsFisco;
  // Stored and not derived, so changing the product or its taxes leaves the old value standing.
  Currency vItem;
  TDFeReferenciadoCollection DFeReferenciado;
  TgPagAntecipadoNFe gPagAntecipado;
};
using TDetCollection = TFiscObjectList<TDetCollectionItem>;

// Totals
struct TICMSTot {
  void Assign(const TICMSTot& source) { *this = source; }
  // These totals are plain fields. Adding, changing or removing an item does not move them, so
  // whoever edits Det has to set them again.
  Currency vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vFCP, vBCST, vST, vFCPST, vFCPSTRet, vProd,
      vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib, vICMSMono, vICMSMonoReten,
      vICMSMonoRet, qBCMono, qBCMonoReten, qBCMonoRet;
};
struct TISSQNtot {
  void Assign(const TISSQNtot& source) { *this = source; }
  Currency vServ, vBC, vISS, vPIS, vCOFINS;
  TDateTime dCompet{};
  Currency vDeducao, vOutro, vDescIncond, vDescCond, vISSRet;
  // Starts at a real regime, not at an empty value.
  TRegTribISSQN cRegTrib = dfe::RTISSMicroempresaMunicipal;
};
struct TretTrib {
  void Assign(const TretTrib& source) { *this = source; }
  Currency vRetPIS, vRetCOFINS, vRetCSLL, vBCIRRF, vIRRF, vBCRetPrev, vRetPrev;
};
struct TTotal {
  void Assign(const TTotal& source) { *this = source; }
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TretTrib retTrib;
  TISTot ISTot;
  TIBSCBSTot IBSCBSTot;
  // Separate from vNF in ICMSTot and of another type; setting one does not set the other.
  double vNFTot = 0, vProdLiqTot = 0;
};

// Transport
struct TTransporta {
  void Assign(const TTransporta& source) { *this = source; }
  std::string CNPJCPF, xNome, IE, xEnder, xMun, UF;
};
struct TretTransp {
  void Assign(const TretTransp& source) { *this = source; }
  Currency vServ, vBCRet, pICMSRet, vICMSRet;
  std::string CFOP;
  int cMunFG = 0;
};
struct TveicTransp {
  void Assign(const TveicTransp& source) { *this = source; }
  std::string placa, UF, RNTC;
};
// Same fields as the towing vehicle, but a list entry: a document has one veicTransp and any
// number of trailers.
struct TReboqueCollectionItem {
  void Assign(const TReboqueCollectionItem& source) { *this = source; }
  std::string placa, UF, RNTC;
};
using TReboqueCollection = TFiscObjectList<TReboqueCollectionItem>;
struct TLacresCollectionItem {
  void Assign(const TLacresCollectionItem& source) { *this = source; }
  std::string nLacre;
};
using TLacresCollection = TFiscObjectList<TLacresCollectionItem>;
struct TVolCollectionItem {
  void Assign(const TVolCollectionItem& source) { *this = source; }
  int qVol = 0;
  std::string esp, marca, nVol;
  Currency pesoL, pesoB;
  // Seals belong to their volume, so copying or removing a volume takes its seals along.
  TLacresCollection Lacres;
};
using TVolCollection = TFiscObjectList<TVolCollectionItem>;
struct TTransp {
  void Assign(const TTransp& source) { *this = source; }
  // Freight is on the issuer's account until this is set.
  TModalidadeFrete modFrete = TModalidadeFrete::mfContaEmitente;
  TTransporta Transporta;
  TretTransp retTransp;
  TveicTransp veicTransp;
  TVolCollection Vol;
  TReboqueCollection Reboque;
  std::string vagao, balsa;
};

// Billing and payments
struct TFat {
  void Assign(const TFat& source) { *this = source; }
  std::string nFat;
  Currency vOrig, vDesc, vLiq;
};
struct TDupCollectionItem {
  void Assign(const TDupCollectionItem& source) { *this = source; }
  std::string nDup;
  TDateTime dVenc{};
  Currency vDup;
};
using TDupCollection = TFiscObjectList<TDupCollectionItem>;
struct TCobr {
  void Assign(const TCobr& source) { *this = source; }
  TFat Fat;
  // Instalments are independent of the invoice amounts above; nothing here compares their sum with
  // vLiq.
  TDupCollection Dup;
};
struct TpagCollectionItem {
  void Assign(const TpagCollectionItem& source) { *this = source; }
  // A new payment entry is cash with a zero amount, so the method has to be set for other kinds.
  TTipoPagamento tPag = TTipoPagamento::fpDinheiro;
  std::string xPag;
  Currency vPag;
  TtpIntegra tpIntegra = dfe::tiNaoInformado;
  std::string CNPJ;
  TBandeiraCartao tBand = TBandeiraCartao::bcNaoInformada;
  std::string cAut;
  TIndicadorPagamento indPag = TIndicadorPagamento::ipNenhum;
  TDateTime dPag{};
  std::string CNPJPag, UFPag, CNPJReceb, idTermPag;
};
// Derives from the list so that the change given back belongs to the payments as a whole and not
// to one entry. Copying through a reference to the base list would bring the entries and leave
// vTroco behind.
class TpagCollection : public TFiscObjectList<TpagCollectionItem> {
 public:
  Currency vTroco;
  // Takes the derived type, so the entries and vTroco are copied together.
  void Assign(const TpagCollection& source) { *this = source; }
};

// Additional information and closing groups
struct TobsContCollectionItem {
  void Assign(const TobsContCollectionItem& source) { *this = source; }
  std::string xCampo, xTexto;
};
using TobsContCollection = TFiscObjectList<TobsContCollectionItem>;
// Identical in content to TobsContCollectionItem but a distinct type, which keeps entries of one
// list from being added to the other.
struct TobsFiscoCollectionItem {
  void Assign(const TobsFiscoCollectionItem& source) { *this = source; }
  std::string xCampo, xTexto;
};
using TobsFiscoCollection = TFiscObjectList<TobsFiscoCollectionItem>;
struct TprocRefCollectionItem {
  void Assign(const TprocRefCollectionItem& source) { *this = source; }
  std::string nProc;
  // Starts with the tax authority as origin of the process; other origins have to be set.
  TIndicadorProcesso indProc = TIndicadorProcesso::ipSEFAZ;
  TtpAto tpAto = TtpAto::taNenhum;
};
using TprocRefCollection = TFiscObjectList<TprocRefCollectionItem>;
struct TInfAdic {
  void Assign(const TInfAdic& source) { *this = source; }
  std::string infAdFisco, infCpl;
  TobsContCollection obsCont;
  TobsFiscoCollection obsFisco;
  TprocRefCollection procRef;
};
struct TExporta {
  void Assign(const TExporta& source) { *this = source; }
  std::string UFembarq, xLocEmbarq, UFSaidaPais, xLocExporta, xLocDespacho;
};
struct TCompra {
  void Assign(const TCompra& source) { *this = source; }
  std::string xNEmp, xPed, xCont;
};
struct TForDiaCollectionItem {
  void Assign(const TForDiaCollectionItem& source) { *this = source; }
  int dia = 0;
  Currency qtde;
};
using TForDiaCollection = TFiscObjectList<TForDiaCollectionItem>;
struct TDeducCollectionItem {
  void Assign(const TDeducCollectionItem& source) { *this = source; }
  std::string xDed;
  Currency vDed;
};
using TDeducCollection = TFiscObjectList<TDeducCollectionItem>;
struct Tcana {
  void Assign(const Tcana& source) { *this = source; }
  std::string safra, ref;
  TForDiaCollection fordia;
  // Totals are double and are not summed from fordia, so they need setting after the daily entries
  // change.
  double qTotMes = 0, qTotAnt = 0, qTotGer = 0;
  TDeducCollection deduc;
  Currency vFor, vTotDed, vLiqFor;
};
struct TinfIntermed {
  void Assign(const TinfIntermed& source) { *this = source; }
  std::string CNPJ, idCadIntTran;
};
struct TinfNFeSupl {
  void Assign(const TinfNFeSupl& source) { *this = source; }
  std::string qrCode, urlChave;
};
struct TinfRespTec {
  void Assign(const TinfRespTec& source) { *this = source; }
  std::string CNPJ, xContato, email, fone;
  // Being a number, it does not hold leading zeros; its hash beside it stays text.
  int idCSRT = 0;
  std::string hashCSRT;
};
struct TdefensivoCollectionItem {
  void Assign(const TdefensivoCollectionItem& source) { *this = source; }
  std::string nReceituario, CPFRespTec;
};
using TdefensivoCollection = TFiscObjectList<TdefensivoCollectionItem>;
struct TguiaTransito {
  void Assign(const TguiaTransito& source) { *this = source; }
  std::string UFGuia;
  TtpGuia tpGuia = TtpGuia::tpgNenhum;
  std::string serieGuia, nGuia;
};
struct Tagropecuario {
  void Assign(const Tagropecuario& source) { *this = source; }
  // Both farm groups exist together. An empty list and tpgNenhum in the transit guide are the
  // untouched state.
  TdefensivoCollection defensivo;
  TguiaTransito guiaTransito;
};
struct TinfPAA {
  void Assign(const TinfPAA& source) { *this = source; }
  // Signature and key parts are kept as text, separate from the document's own signature member.
  std::string CNPJPAA, SignatureValue, Modulus, Exponent;
};

// The document
class TNFe {
 public:
  TNFe();

  TinfNFe infNFe;
  TIde Ide;
  TEmit Emit;
  TAvulsa Avulsa;
  TDest Dest;
  TRetirada Retirada;
  TEntrega Entrega;
  TDetCollection Det;
  TTotal Total;
  TTransp Transp;
  TCobr Cobr;
  TpagCollection pag;
  TinfIntermed infIntermed;
  TpgtoVinc pgtoVinc;
  TInfAdic InfAdic;
  TExporta exporta;
  TCompra compra;
  Tcana cana;
  // Nothing clears this when another field changes, so a document edited after signing still
  // carries the earlier signature.
  TSignature signature;
  TProcDFe procNFe;
  TautXMLCollection autXML;
  TinfNFeSupl infNFeSupl;
  TinfRespTec infRespTec;
  Tagropecuario agropecuario;
  TinfPAA infPAA;

  // Copies identification, signature and protocol data along with the rest. A copy used as the
  // starting point of a new document has to have those reset.
  void Assign(const TNFe& source) { *this = source; }
};

}  // namespace quinvo::nfe
