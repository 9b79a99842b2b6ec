#pragma once
// The NF-e / NFC-e of layout 4.00 in memory: one tree of plain groups rooted
// in TNFe, each group mirroring one group of the layout and each field one
// element. Amounts, quantities and rates are Currency (four decimals) unless
// a field says double; dates are day numbers (0: no date). Every group and
// list exists from creation and is owned; copying (Assign) is deep.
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
  std::string ID;
  double Versao = 0;
  QUINVO_NFE_ASSIGN(TinfNFe)
};

// Identification and references
struct TRefNF {
  int cUF = 0;
  std::string AAMM, CNPJ;
  int modelo = 0, serie = 0, nNF = 0;
  QUINVO_NFE_ASSIGN(TRefNF)
};
struct TRefNFP {
  int cUF = 0;
  std::string AAMM, CNPJCPF, IE, modelo;
  int serie = 0, nNF = 0;
  QUINVO_NFE_ASSIGN(TRefNFP)
};
struct TRefECF {
  TECFModRef modelo = TECFModRef::ECFModRefVazio;
  std::string nECF, nCOO;
  QUINVO_NFE_ASSIGN(TRefECF)
};
struct TNFrefCollectionItem {
  std::string refNFe, refNFeSig, refCTe;
  TRefNF RefNF;
  TRefECF RefECF;
  TRefNFP RefNFP;
  QUINVO_NFE_ASSIGN(TNFrefCollectionItem)
};
using TNFrefCollection = TFiscObjectList<TNFrefCollectionItem>;

struct TIde {
  int cUF = 0, cNF = 0;
  std::string natOp;
  TIndicadorPagamento indPag = TIndicadorPagamento::ipVista;
  int modelo = 0, serie = 0, nNF = 0;
  TDateTime dEmi{}, dSaiEnt{}, hSaiEnt{};
  TTipoNFe tpNF = dfe::tnEntrada;
  TDestinoOperacao idDest = TDestinoOperacao::doInterna;
  int cMunFG = 0;
  TNFrefCollection NFref;
  TFiscTipoImpressao tpImp = dfe::tiSemGeracao;
  TFiscTipoEmissao tpEmis = dfe::teNormal;
  int cDV = 0;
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
  TtpNFDebito tpNFDebito = dfe::tdNenhum;
  TtpNFCredito tpNFCredito = dfe::tcNenhum;
  TgCompraGov gCompraGov;
  TgPagAntecipado gPagAntecipado;
  TDateTime dPrevEntrega{};
  std::string cIndOp;
  QUINVO_NFE_ASSIGN(TIde)
};

// Issuer, separate issuing authority
struct TEndereco {
  std::string xLgr, nro, xCpl, xBairro;
  int cMun = 0;
  std::string xMun, UF;
  int CEP = 0, cPais = 0;
  std::string xPais, fone;
};
struct TenderEmit : TEndereco {
  QUINVO_NFE_ASSIGN(TenderEmit)
};
struct TEnderDest : TEndereco {
  QUINVO_NFE_ASSIGN(TEnderDest)
};
struct TgIdentificacaoAdicional {
  std::string CPFAdicional, CNPJAdicional;
  QUINVO_NFE_ASSIGN(TgIdentificacaoAdicional)
};
struct TgContranotaPR {
  TcIndOpCN cIndOpCN = TcIndOpCN::iocnNenhum;
  QUINVO_NFE_ASSIGN(TgContranotaPR)
};
struct TEmit {
  std::string CNPJCPF, xNome, xFant;
  TenderEmit EnderEmit;
  std::string IE, IEST, IM, CNAE;
  TCRT CRT = TCRT::crtRegimeNormal;
  std::string ISUFEmit;
  TtpRegimeIBSCBS tpRegimeIBSCBS = dfe::trNenhum;
  TgIdentificacaoAdicional gIdentificacaoAdicional;
  TgContranotaPR gContranotaPR;
  QUINVO_NFE_ASSIGN(TEmit)
};
struct TAvulsa {
  std::string CNPJ, xOrgao, matr, xAgente, fone, UF, nDAR;
  TDateTime dEmi{};
  Currency vDAR;
  std::string repEmi;
  TDateTime dPag{};
  QUINVO_NFE_ASSIGN(TAvulsa)
};

// Recipient, places, downloaders
struct TDest {
  std::string CNPJCPF, idEstrangeiro, xNome;
  TEnderDest EnderDest;
  TindIEDest indIEDest = dfe::inContribuinte;
  std::string IE, ISUF, IM, Email, cCIBObra;
  TgIdentificacaoAdicional gIdentificacaoAdicional;
  QUINVO_NFE_ASSIGN(TDest)
};
struct TLocal {
  std::string CNPJCPF, xNome, xLgr, nro, xCpl, xBairro;
  int cMun = 0;
  std::string xMun, UF;
  int CEP = 0, cPais = 0;
  std::string xPais, fone, Email, IE;
};
struct TRetirada : TLocal {
  QUINVO_NFE_ASSIGN(TRetirada)
};
struct TEntrega : TLocal {
  QUINVO_NFE_ASSIGN(TEntrega)
};
struct TautXMLCollectionItem {
  std::string CNPJCPF;
  QUINVO_NFE_ASSIGN(TautXMLCollectionItem)
};
using TautXMLCollection = TFiscObjectList<TautXMLCollectionItem>;

// Product and its specific groups
struct TNVECollectionItem {
  std::string NVE;
  QUINVO_NFE_ASSIGN(TNVECollectionItem)
};
using TNVECollection = TFiscObjectList<TNVECollectionItem>;
struct TCredPresumidoCollectionItem {
  std::string cCredPresumido;
  double pCredPresumido = 0, vCredPresumido = 0;
  QUINVO_NFE_ASSIGN(TCredPresumidoCollectionItem)
};
using TCredPresumidoCollection = TFiscObjectList<TCredPresumidoCollectionItem>;
struct TcIdentProdCollectionItem {
  std::string cIdentProd;
  QUINVO_NFE_ASSIGN(TcIdentProdCollectionItem)
};
using TcIdentProdCollection = TFiscObjectList<TcIdentProdCollectionItem>;
struct TidentProd {
  TtpIdentProd tpIdentProd = TtpIdentProd::tipNenhum;
  TcIdentProdCollection cIdentProdLista;
  std::string cIdentProd;
  dfe::TIndicadorEx indAutomotor = dfe::tieNenhum;
  QUINVO_NFE_ASSIGN(TidentProd)
};
struct TAdiCollectionItem {
  int nAdicao = 0, nSeqAdi = 0;
  std::string cFabricante;
  Currency vDescDI;
  std::string nDraw;
  QUINVO_NFE_ASSIGN(TAdiCollectionItem)
};
using TAdiCollection = TFiscObjectList<TAdiCollectionItem>;
struct TDICollectionItem {
  std::string nDi;
  TDateTime dDi{};
  std::string xLocDesemb, UFDesemb;
  TDateTime dDesemb{};
  TTipoViaTransp tpViaTransp = TTipoViaTransp::tvMaritima;
  Currency vAFRMM;
  TTipoIntermedio tpIntermedio = TTipoIntermedio::tiContaPropria;
  std::string CNPJ, UFTerceiro, cExportador;
  TAdiCollection adi;
  QUINVO_NFE_ASSIGN(TDICollectionItem)
};
using TDICollection = TFiscObjectList<TDICollectionItem>;
struct TdetExportCollectionItem {
  std::string nDraw, nRE, chNFe;
  Currency qExport;
  QUINVO_NFE_ASSIGN(TdetExportCollectionItem)
};
using TdetExportCollection = TFiscObjectList<TdetExportCollectionItem>;
struct TRastroCollectionItem {
  std::string nLote;
  Currency qLote;
  TDateTime dFab{}, dVal{};
  std::string cAgreg;
  QUINVO_NFE_ASSIGN(TRastroCollectionItem)
};
using TRastroCollection = TFiscObjectList<TRastroCollectionItem>;
struct TveicProd {
  TTipoOperacao tpOP = TTipoOperacao::toVendaConcessionaria;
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
  QUINVO_NFE_ASSIGN(TveicProd)
};
struct TMedCollectionItem {
  std::string cProdANVISA, xMotivoIsencao, nLote;
  Currency qLote;
  TDateTime dFab{}, dVal{};
  Currency vPMC;
  QUINVO_NFE_ASSIGN(TMedCollectionItem)
};
using TMedCollection = TFiscObjectList<TMedCollectionItem>;
struct TArmaCollectionItem {
  TTipoArma tpArma = TTipoArma::taUsoPermitido;
  std::string nSerie, nCano, descr;
  QUINVO_NFE_ASSIGN(TArmaCollectionItem)
};
using TArmaCollection = TFiscObjectList<TArmaCollectionItem>;
struct TCIDE {
  Currency qBCProd, vAliqProd, vCIDE;
  QUINVO_NFE_ASSIGN(TCIDE)
};
struct TICMSComb {
  Currency vBCICMS, vICMS, vBCICMSST, vICMSST;
  QUINVO_NFE_ASSIGN(TICMSComb)
};
struct TICMSInter {
  Currency vBCICMSSTDest, vICMSSTDest;
  QUINVO_NFE_ASSIGN(TICMSInter)
};
struct TICMSCons {
  Currency vBCICMSSTCons, vICMSSTCons;
  std::string UFcons;
  QUINVO_NFE_ASSIGN(TICMSCons)
};
struct Tencerrante {
  int nBico = 0, nBomba = 0, nTanque = 0;
  Currency vEncIni, vEncFin;
  QUINVO_NFE_ASSIGN(Tencerrante)
};
struct TorigCombCollectionItem {
  TindImport indImport = TindImport::iiNacional;
  int cUFOrig = 0;
  Currency pOrig;
  QUINVO_NFE_ASSIGN(TorigCombCollectionItem)
};
using TorigCombCollection = TFiscObjectList<TorigCombCollectionItem>;
struct TComb {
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
  QUINVO_NFE_ASSIGN(TComb)
};
struct TProd {
  std::string cProd;
  int nItem = 0;
  std::string cEAN, xProd, NCM, EXTIPI, CFOP, uCom;
  Currency qCom;
  double vUnCom = 0;
  Currency vProd;
  std::string cEANTrib, uTrib;
  Currency qTrib;
  double vUnTrib = 0;
  Currency vFrete, vSeg, vDesc, vOutro;
  TIndicadorTotal IndTot = TIndicadorTotal::itSomaTotalNFe;
  TDICollection DI;
  std::string xPed, nItemPed;
  TdetExportCollection detExport;
  TRastroCollection rastro;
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
  QUINVO_NFE_ASSIGN(TProd)
};

// Item taxes
struct TICMS {
  TOrigemMercadoria orig = dfe::oeNacional;
  TCSTIcms CST = dfe::cstVazio;
  TCSOSNIcms CSOSN = dfe::csosnVazio;
  TDeterminacaoBaseIcms modBC = TDeterminacaoBaseIcms::dbiMargemValorAgregado;
  Currency pRedBC, vBC, pICMS, vICMS;
  TDeterminacaoBaseIcmsST modBCST = TDeterminacaoBaseIcmsST::dbisPrecoTabelado;
  Currency pMVAST, pRedBCST, vBCST, pICMSST, vICMSST;
  std::string UFST;
  Currency pBCOp, vBCSTRet, vICMSSTRet;
  TMotivoDesoneracaoICMS motDesICMS = TMotivoDesoneracaoICMS::mdiTaxi;
  Currency pCredSN, vCredICMSSN, vBCSTDest, vICMSSTDest, vICMSDeson, vICMSOp, pDif, vICMSDif, vBCFCP, pFCP, vFCP,
      vBCFCPST, pFCPST, vFCPST, vBCFCPSTRet, pFCPSTRet, vFCPSTRet, pST, pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet,
      vICMSSubstituto, vICMSSTDeson;
  TMotivoDesoneracaoICMS motDesICMSST = TMotivoDesoneracaoICMS::mdiTaxi;
  Currency vFCPDif, vFCPEfet, pFCPDif, adRemICMS, vICMSMono, adRemICMSReten, vICMSMonoReten, vICMSMonoDif,
      qBCMonoDif, adRemICMSDif, adRemICMSRet, vICMSMonoRet, qBCMono, qBCMonoReten, pRedAdRem;
  TmotRedAdRem motRedAdRem = TmotRedAdRem::motTranspColetivo;
  Currency vICMSMonoOp, qBCMonoRet;
  dfe::TIndicadorEx indDeduzDeson = dfe::tieNenhum;
  std::string cBenefRBC;
  Currency vICMSPrevisto;
  QUINVO_NFE_ASSIGN(TICMS)
};
struct TIPI {
  std::string clEnq, CNPJProd, cSelo;
  int qSelo = 0;
  std::string cEnq;
  TCstIpi CST = TCstIpi::ipi00;
  Currency vBC, qUnid, vUnid, pIPI, vIPI;
  QUINVO_NFE_ASSIGN(TIPI)
};
struct TII {
  Currency vBc, vDespAdu, vII, vIOF;
  QUINVO_NFE_ASSIGN(TII)
};
struct TPIS {
  TCSTPis CST = dfe::pisVazio;
  Currency vBC, pPIS, vPIS, qBCProd, vAliqProd;
  QUINVO_NFE_ASSIGN(TPIS)
};
struct TPISST {
  Currency vBc, pPis, qBCProd, vAliqProd, vPIS;
  TIndSomaPISST indSomaPISST = TIndSomaPISST::ispNenhum;
  QUINVO_NFE_ASSIGN(TPISST)
};
struct TCOFINS {
  TCSTCofins CST = dfe::cofVazio;
  Currency vBC, pCOFINS, vCOFINS, vBCProd, vAliqProd, qBCProd;
  QUINVO_NFE_ASSIGN(TCOFINS)
};
struct TCOFINSST {
  Currency vBC, pCOFINS, qBCProd, vAliqProd, vCOFINS;
  TIndSomaCOFINSST indSomaCOFINSST = TIndSomaCOFINSST::iscNenhum;
  QUINVO_NFE_ASSIGN(TCOFINSST)
};
struct TISSQN {
  Currency vBC, vAliq, vISSQN;
  int cMunFG = 0;
  std::string cListServ;
  TISSQNcSitTrib cSitTrib = TISSQNcSitTrib::ISSQNcSitTribVazio;
  Currency vDeducao, vOutro, vDescIncond, vDescCond;
  TindISSRet indISSRet = TindISSRet::iirSim;
  Currency vISSRet;
  TindISS indISS = TindISS::iiExigivel;
  std::string cServico;
  int cMun = 0, cPais = 0;
  std::string nProcesso;
  TindIncentivo indIncentivo = dfe::iiSim;
  QUINVO_NFE_ASSIGN(TISSQN)
};
struct TICMSUFDest {
  Currency vBCUFDest, vBCFCPUFDest, pFCPUFDest, pICMSUFDest, pICMSInter, pICMSInterPart, vFCPUFDest, vICMSUFDest,
      vICMSUFRemet;
  QUINVO_NFE_ASSIGN(TICMSUFDest)
};
struct TImposto {
  Currency vTotTrib;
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
  QUINVO_NFE_ASSIGN(TImposto)
};
struct TobsItem {
  std::string xCampo, xTexto;
  QUINVO_NFE_ASSIGN(TobsItem)
};
struct TDetCollectionItem {
  TProd Prod;
  TImposto Imposto;
  Currency pDevol, vIPIDevol;
  std::string infAdProd;
  TobsItem obsCont, obsFisco;
  Currency vItem;
  TDFeReferenciadoCollection DFeReferenciado;
  TgPagAntecipadoNFe gPagAntecipado;
  QUINVO_NFE_ASSIGN(TDetCollectionItem)
};
using TDetCollection = TFiscObjectList<TDetCollectionItem>;

// Totals
struct TICMSTot {
  Currency vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vFCP, vBCST, vST, vFCPST, vFCPSTRet, vProd,
      vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib, vICMSMono, vICMSMonoReten,
      vICMSMonoRet, qBCMono, qBCMonoReten, qBCMonoRet;
  QUINVO_NFE_ASSIGN(TICMSTot)
};
struct TISSQNtot {
  Currency vServ, vBC, vISS, vPIS, vCOFINS;
  TDateTime dCompet{};
  Currency vDeducao, vOutro, vDescIncond, vDescCond, vISSRet;
  TRegTribISSQN cRegTrib = dfe::RTISSMicroempresaMunicipal;
  QUINVO_NFE_ASSIGN(TISSQNtot)
};
struct TretTrib {
  Currency vRetPIS, vRetCOFINS, vRetCSLL, vBCIRRF, vIRRF, vBCRetPrev, vRetPrev;
  QUINVO_NFE_ASSIGN(TretTrib)
};
struct TTotal {
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TretTrib retTrib;
  TISTot ISTot;
  TIBSCBSTot IBSCBSTot;
  double vNFTot = 0, vProdLiqTot = 0;
  QUINVO_NFE_ASSIGN(TTotal)
};

// Transport
struct TTransporta {
  std::string CNPJCPF, xNome, IE, xEnder, xMun, UF;
  QUINVO_NFE_ASSIGN(TTransporta)
};
struct TretTransp {
  Currency vServ, vBCRet, pICMSRet, vICMSRet;
  std::string CFOP;
  int cMunFG = 0;
  QUINVO_NFE_ASSIGN(TretTransp)
};
struct TveicTransp {
  std::string placa, UF, RNTC;
  QUINVO_NFE_ASSIGN(TveicTransp)
};
struct TReboqueCollectionItem {
  std::string placa, UF, RNTC;
  QUINVO_NFE_ASSIGN(TReboqueCollectionItem)
};
using TReboqueCollection = TFiscObjectList<TReboqueCollectionItem>;
struct TLacresCollectionItem {
  std::string nLacre;
  QUINVO_NFE_ASSIGN(TLacresCollectionItem)
};
using TLacresCollection = TFiscObjectList<TLacresCollectionItem>;
struct TVolCollectionItem {
  int qVol = 0;
  std::string esp, marca, nVol;
  Currency pesoL, pesoB;
  TLacresCollection Lacres;
  QUINVO_NFE_ASSIGN(TVolCollectionItem)
};
using TVolCollection = TFiscObjectList<TVolCollectionItem>;
struct TTransp {
  TModalidadeFrete modFrete = TModalidadeFrete::mfContaEmitente;
  TTransporta Transporta;
  TretTransp retTransp;
  TveicTransp veicTransp;
  TVolCollection Vol;
  TReboqueCollection Reboque;
  std::string vagao, balsa;
  QUINVO_NFE_ASSIGN(TTransp)
};

// Billing and payments
struct TFat {
  std::string nFat;
  Currency vOrig, vDesc, vLiq;
  QUINVO_NFE_ASSIGN(TFat)
};
struct TDupCollectionItem {
  std::string nDup;
  TDateTime dVenc{};
  Currency vDup;
  QUINVO_NFE_ASSIGN(TDupCollectionItem)
};
using TDupCollection = TFiscObjectList<TDupCollectionItem>;
struct TCobr {
  TFat Fat;
  TDupCollection Dup;
  QUINVO_NFE_ASSIGN(TCobr)
};
struct TpagCollectionItem {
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
  QUINVO_NFE_ASSIGN(TpagCollectionItem)
};
class TpagCollection : public TFiscObjectList<TpagCollectionItem> {
 public:
  Currency vTroco;
  void Assign(const TpagCollection& source) { *this = source; }
};

// Additional information and closing groups
struct TobsContCollectionItem {
  std::string xCampo, xTexto;
  QUINVO_NFE_ASSIGN(TobsContCollectionItem)
};
using TobsContCollection = TFiscObjectList<TobsContCollectionItem>;
struct TobsFiscoCollectionItem {
  std::string xCampo, xTexto;
  QUINVO_NFE_ASSIGN(TobsFiscoCollectionItem)
};
using TobsFiscoCollection = TFiscObjectList<TobsFiscoCollectionItem>;
struct TprocRefCollectionItem {
  std::string nProc;
  TIndicadorProcesso indProc = TIndicadorProcesso::ipSEFAZ;
  TtpAto tpAto = TtpAto::taNenhum;
  QUINVO_NFE_ASSIGN(TprocRefCollectionItem)
};
using TprocRefCollection = TFiscObjectList<TprocRefCollectionItem>;
struct TInfAdic {
  std::string infAdFisco, infCpl;
  TobsContCollection obsCont;
  TobsFiscoCollection obsFisco;
  TprocRefCollection procRef;
  QUINVO_NFE_ASSIGN(TInfAdic)
};
struct TExporta {
  std::string UFembarq, xLocEmbarq, UFSaidaPais, xLocExporta, xLocDespacho;
  QUINVO_NFE_ASSIGN(TExporta)
};
struct TCompra {
  std::string xNEmp, xPed, xCont;
  QUINVO_NFE_ASSIGN(TCompra)
};
struct TForDiaCollectionItem {
  int dia = 0;
  Currency qtde;
  QUINVO_NFE_ASSIGN(TForDiaCollectionItem)
};
using TForDiaCollection = TFiscObjectList<TForDiaCollectionItem>;
struct TDeducCollectionItem {
  std::string xDed;
  Currency vDed;
  QUINVO_NFE_ASSIGN(TDeducCollectionItem)
};
using TDeducCollection = TFiscObjectList<TDeducCollectionItem>;
struct Tcana {
  std::string safra, ref;
  TForDiaCollection fordia;
  double qTotMes = 0, qTotAnt = 0, qTotGer = 0;
  TDeducCollection deduc;
  Currency vFor, vTotDed, vLiqFor;
  QUINVO_NFE_ASSIGN(Tcana)
};
struct TinfIntermed {
  std::string CNPJ, idCadIntTran;
  QUINVO_NFE_ASSIGN(TinfIntermed)
};
struct TinfNFeSupl {
  std::string qrCode, urlChave;
  QUINVO_NFE_ASSIGN(TinfNFeSupl)
};
struct TinfRespTec {
  std::string CNPJ, xContato, email, fone;
  int idCSRT = 0;
  std::string hashCSRT;
  QUINVO_NFE_ASSIGN(TinfRespTec)
};
struct TdefensivoCollectionItem {
  std::string nReceituario, CPFRespTec;
  QUINVO_NFE_ASSIGN(TdefensivoCollectionItem)
};
using TdefensivoCollection = TFiscObjectList<TdefensivoCollectionItem>;
struct TguiaTransito {
  std::string UFGuia;
  TtpGuia tpGuia = TtpGuia::tpgNenhum;
  std::string serieGuia, nGuia;
  QUINVO_NFE_ASSIGN(TguiaTransito)
};
struct Tagropecuario {
  TdefensivoCollection defensivo;
  TguiaTransito guiaTransito;
  QUINVO_NFE_ASSIGN(Tagropecuario)
};
struct TinfPAA {
  std::string CNPJPAA, SignatureValue, Modulus, Exponent;
  QUINVO_NFE_ASSIGN(TinfPAA)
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
  TSignature signature;
  TProcDFe procNFe;
  TautXMLCollection autXML;
  TinfNFeSupl infNFeSupl;
  TinfRespTec infRespTec;
  Tagropecuario agropecuario;
  TinfPAA infPAA;

  void Assign(const TNFe& source) { *this = source; }
};

}  // namespace quinvo::nfe
