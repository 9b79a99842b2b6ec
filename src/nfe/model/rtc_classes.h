#pragma once
// Tax-reform groups (IBS, CBS and the selective tax IS) shared by the fiscal
// documents. Plain data holders: a freshly created group stands for a group
// that is not there; the writers decide from the values what to write.
// Every sub-group and list exists from construction and is owned; Assign is a
// deep copy (the copy shares no item with its source).
#include <string>

#include "dfe/codes/conversions.h"
#include "nfe/model/object_list.h"

#define QUINVO_NFE_ASSIGN(T) \
  void Assign(const T& source) { *this = source; }

namespace quinvo::nfe {

using dfe::TCSTIBSCBS;
using dfe::TIndicadorEx;
using dfe::TtpALCZFMCBS;
using dfe::TcCredPres;
using dfe::TTpCredPresIBSZFM;
using dfe::TtpEnteGov;
using dfe::TtpOperGov;
using dfe::TindRefPerda;

struct TgDif {
  double pDif = 0, vDif = 0;
  QUINVO_NFE_ASSIGN(TgDif)
};
struct TgDevTrib {
  double vDevTrib = 0, pDevTrib = 0;
  QUINVO_NFE_ASSIGN(TgDevTrib)
};
struct TgRed {
  double pRedAliq = 0, pAliqEfet = 0;
  QUINVO_NFE_ASSIGN(TgRed)
};
struct TgALCZFMCBS {
  std::string nProcSuframa;
  double pAliqEfetRegCBS = 0;
  TtpALCZFMCBS tpALCZFMCBS = dfe::tpALCZFMCBSnOpInd;
  double vTribRegCBS = 0;
  QUINVO_NFE_ASSIGN(TgALCZFMCBS)
};
struct TgIBSUFValores {
  double pIBSUF = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBSUF = 0;
  QUINVO_NFE_ASSIGN(TgIBSUFValores)
};
struct TgIBSMunValores {
  double pIBSMun = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBSMun = 0;
  QUINVO_NFE_ASSIGN(TgIBSMunValores)
};
struct TgCBSValores {
  double pCBS = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vCBS = 0;
  TgALCZFMCBS gALCZFMCBS;
  TIndicadorEx indTransicao408 = dfe::tieNenhum;
  QUINVO_NFE_ASSIGN(TgCBSValores)
};
struct TgTribRegular {
  TCSTIBSCBS CSTReg = dfe::cstNenhum;
  std::string cClassTribReg;
  double pAliqEfetRegIBSUF = 0, vTribRegIBSUF = 0, pAliqEfetRegIBSMun = 0, vTribRegIBSMun = 0,
         pAliqEfetRegCBS = 0, vTribRegCBS = 0;
  QUINVO_NFE_ASSIGN(TgTribRegular)
};
struct TgTribCompraGov {
  double pAliqIBSUF = 0, vTribIBSUF = 0, pAliqIBSMun = 0, vTribIBSMun = 0, pAliqCBS = 0, vTribCBS = 0;
  QUINVO_NFE_ASSIGN(TgTribCompraGov)
};
struct TgRedBC {
  double vRedBCIBS = 0, vRedBCCBS = 0;
  QUINVO_NFE_ASSIGN(TgRedBC)
};
struct TgIBSCBS {
  double vBC = 0, vIBS = 0;
  TgIBSUFValores gIBSUF;
  TgIBSMunValores gIBSMun;
  TgCBSValores gCBS;
  TgTribRegular gTribRegular;
  TgTribCompraGov gTribCompraGov;
  double vOperacIndiv = 0, vTornaIndiv = 0, vRedAjusteIndiv = 0, vRedSocialIndiv = 0;
  TgRedBC gRedBC;
  QUINVO_NFE_ASSIGN(TgIBSCBS)
};
struct TgIBSSN {
  double pIBSSN = 0, vIBSSN = 0;
  QUINVO_NFE_ASSIGN(TgIBSSN)
};
struct TgCBSSN {
  double pCBSSN = 0, vCBSSN = 0;
  QUINVO_NFE_ASSIGN(TgCBSSN)
};
struct TTribSN {
  TgIBSSN gIBSSN;
  TgCBSSN gCBSSN;
  QUINVO_NFE_ASSIGN(TTribSN)
};

// Single-phase (fuel) taxation
struct TgMonoPadraoIBSQtde {
  double qBCMono = 0, adRemIBS = 0, vIBSMono = 0;
  QUINVO_NFE_ASSIGN(TgMonoPadraoIBSQtde)
};
struct TgMonoRetenIBSQtde {
  double qBCMonoReten = 0, adRemIBSReten = 0, vIBSMonoReten = 0;
  QUINVO_NFE_ASSIGN(TgMonoRetenIBSQtde)
};
struct TgMonoRetIBS {
  double vIBSMonoRet = 0;
  QUINVO_NFE_ASSIGN(TgMonoRetIBS)
};
struct TgpBioDiferencaIBS {
  double qBCBioComb = 0, vIBSDiferenca = 0;
  QUINVO_NFE_ASSIGN(TgpBioDiferencaIBS)
};
struct TgMonoPadraoIBSAliq {
  double vBCMono = 0, pAliqMonoUF = 0, vIBSMonoUF = 0, pAliqMonoMun = 0, vIBSMonoMun = 0, vIBSMono = 0;
  QUINVO_NFE_ASSIGN(TgMonoPadraoIBSAliq)
};
struct TgMonoRetenIBSAliq {
  double vBCMonoReten = 0, pAliqMonoReten = 0, vIBSMonoReten = 0;
  QUINVO_NFE_ASSIGN(TgMonoRetenIBSAliq)
};
struct TgMonoPadraoCBSQtde {
  double qBCMono = 0, adRemCBS = 0, vCBSMono = 0;
  QUINVO_NFE_ASSIGN(TgMonoPadraoCBSQtde)
};
struct TgMonoRetenCBSQtde {
  double qBCMonoReten = 0, adRemCBSReten = 0, vCBSMonoReten = 0;
  QUINVO_NFE_ASSIGN(TgMonoRetenCBSQtde)
};
struct TgMonoRetCBS {
  double vCBSMonoRet = 0;
  QUINVO_NFE_ASSIGN(TgMonoRetCBS)
};
struct TgpBioDiferencaCBS {
  double qBCBioComb = 0, vCBSDiferenca = 0;
  QUINVO_NFE_ASSIGN(TgpBioDiferencaCBS)
};
struct TgMonoPadraoCBSAliq {
  double vBCMono = 0, pAliqMonoCBS = 0, vCBSMono = 0;
  QUINVO_NFE_ASSIGN(TgMonoPadraoCBSAliq)
};
struct TgMonoRetenCBSAliq {
  double vBCMonoReten = 0, pAliqMonoReten = 0, vCBSMonoReten = 0;
  QUINVO_NFE_ASSIGN(TgMonoRetenCBSAliq)
};
struct TgIBSMonoAdRem {
  TgMonoPadraoIBSQtde gMonoPadrao;
  TgMonoRetenIBSQtde gMonoReten;
  TgMonoRetIBS gMonoRet;
  TgpBioDiferencaIBS gpBioDiferenca;
  QUINVO_NFE_ASSIGN(TgIBSMonoAdRem)
};
struct TgIBSMonoAdValorem {
  TgMonoPadraoIBSAliq gMonoPadrao;
  TgMonoRetenIBSAliq gMonoReten;
  TgMonoRetIBS gMonoRet;
  TgpBioDiferencaIBS gpBioDiferenca;
  QUINVO_NFE_ASSIGN(TgIBSMonoAdValorem)
};
struct TgCBSMonoAdRem {
  TgMonoPadraoCBSQtde gMonoPadrao;
  TgMonoRetenCBSQtde gMonoReten;
  TgMonoRetCBS gMonoRet;
  TgpBioDiferencaCBS gpBioDiferenca;
  QUINVO_NFE_ASSIGN(TgCBSMonoAdRem)
};
struct TgCBSMonoAdValorem {
  TgMonoPadraoCBSAliq gMonoPadrao;
  TgMonoRetenCBSAliq gMonoReten;
  TgMonoRetCBS gMonoRet;
  TgpBioDiferencaCBS gpBioDiferenca;
  QUINVO_NFE_ASSIGN(TgCBSMonoAdValorem)
};
struct TgIBSCBSMono {
  TgIBSMonoAdRem gIBSMonoAdRem;
  TgIBSMonoAdValorem gIBSMonoAdValorem;
  TgCBSMonoAdRem gCBSMonoAdRem;
  TgCBSMonoAdValorem gCBSMonoAdValorem;
  double vTotIBSMonoItem = 0, vTotCBSMonoItem = 0;
  QUINVO_NFE_ASSIGN(TgIBSCBSMono)
};

struct TgTransfCred {
  double vCBS = 0, vIBS = 0;
  TDateTime competApur{};
  QUINVO_NFE_ASSIGN(TgTransfCred)
};
struct TgAjusteCompet {
  TDateTime competApur{};
  double vCBS = 0, vIBS = 0;
  QUINVO_NFE_ASSIGN(TgAjusteCompet)
};
struct TgEstornoCred {
  double vIBSEstCred = 0, vCBSEstCred = 0;
  TDateTime dPerda{};
  QUINVO_NFE_ASSIGN(TgEstornoCred)
};
struct TgIBSCBSCredPres {
  double pCredPres = 0, vCredPres = 0, vCredPresCondSus = 0;
  QUINVO_NFE_ASSIGN(TgIBSCBSCredPres)
};
struct TgCredPresOper {
  double vBCCredPres = 0;
  TcCredPres cCredPres = dfe::cpNenhum;
  TgIBSCBSCredPres gIBSCredPres;
  TgIBSCBSCredPres gCBSCredPres;
  std::string xDecPag;
  QUINVO_NFE_ASSIGN(TgCredPresOper)
};
struct TCredPresIBSZFM {
  TDateTime competApur{};
  TTpCredPresIBSZFM tpCredPresIBSZFM = dfe::tcpNenhum;
  double vCredPresIBSZFM = 0;
  QUINVO_NFE_ASSIGN(TCredPresIBSZFM)
};
struct TgIBSCBSSemProcJud {
  double vBC = 0, vIBSUF = 0, vIBSMun = 0, vCBS = 0;
  QUINVO_NFE_ASSIGN(TgIBSCBSSemProcJud)
};

// Item group IBSCBS
struct TIBSCBS {
  TCSTIBSCBS CST = dfe::cstNenhum;
  std::string cClassTrib;
  TIndicadorEx indDoacao = dfe::tieNenhum;
  TgIBSCBS gIBSCBS;
  TgIBSCBSMono gIBSCBSMono;
  TgTransfCred gTransfCred;
  TgAjusteCompet gAjusteCompet;
  TgEstornoCred gEstornoCred;
  TgCredPresOper gCredPresOper;
  TCredPresIBSZFM gCredPresIBSZFM;
  TTribSN gTribSN;
  QUINVO_NFE_ASSIGN(TIBSCBS)
};

// Item group IS (selective tax)
struct TgIS {
  std::string CSTIS, cClassTribIS;
  double vBCIS = 0, pIS = 0, adRemIS = 0;
  std::string uTrib;
  double qTrib = 0, vIS = 0;
  QUINVO_NFE_ASSIGN(TgIS)
};

// Totals
struct TgIBSUFTot {
  double vDif = 0, vDevTrib = 0, vIBSUF = 0;
  QUINVO_NFE_ASSIGN(TgIBSUFTot)
};
struct TgIBSMunTot {
  double vDif = 0, vDevTrib = 0, vIBSMun = 0;
  QUINVO_NFE_ASSIGN(TgIBSMunTot)
};
struct TgIBS {
  TgIBSUFTot gIBSUFTot;
  TgIBSMunTot gIBSMunTot;
  double vIBS = 0, vCredPres = 0, vCredPresCondSus = 0;
  QUINVO_NFE_ASSIGN(TgIBS)
};
struct TgCBS {
  double vDif = 0, vDevTrib = 0, vCBS = 0, vCredPres = 0, vCredPresCondSus = 0;
  QUINVO_NFE_ASSIGN(TgCBS)
};
struct TgMono {
  double vIBSMono = 0, vCBSMono = 0, vIBSMonoReten = 0, vCBSMonoReten = 0, vIBSMonoRet = 0, vCBSMonoRet = 0;
  QUINVO_NFE_ASSIGN(TgMono)
};
struct TgTribSN {
  double vIBSSN = 0, vCBSSN = 0;
  QUINVO_NFE_ASSIGN(TgTribSN)
};
struct TIBSCBSTot {
  double vBCIBSCBS = 0;
  TgIBS gIBS;
  TgCBS gCBS;
  TgEstornoCred gEstornoCred;
  TgMono gMono;
  TgTribSN gTribSN;
  QUINVO_NFE_ASSIGN(TIBSCBSTot)
};
struct TISTot {
  double vIS = 0;
  QUINVO_NFE_ASSIGN(TISTot)
};

// Identification-level groups
struct TDFErefCollectionItem {
  std::string refDFeChave;
  QUINVO_NFE_ASSIGN(TDFErefCollectionItem)
};
using TDFErefCollection = TFiscObjectList<TDFErefCollectionItem>;
struct TgCompraGov {
  TtpEnteGov tpEnteGov = dfe::tcgNenhum;
  double pRedutor = 0;
  TtpOperGov tpOperGov = dfe::togNenhum;
  TDFErefCollection refDFeAnt;
  QUINVO_NFE_ASSIGN(TgCompraGov)
};
struct TrefDFeAntCollectionItem {
  std::string refDFeAnt;
  QUINVO_NFE_ASSIGN(TrefDFeAntCollectionItem)
};
using TrefDFeAntCollection = TFiscObjectList<TrefDFeAntCollectionItem>;
struct TgCompraGovReduzido {
  TtpEnteGov tpEnteGov = dfe::tcgNenhum;
  double pRedutor = 0;
  TtpOperGov tpOperGov = dfe::togNenhum;
  TrefDFeAntCollection refDFe;
  QUINVO_NFE_ASSIGN(TgCompraGovReduzido)
};
struct TrefDFePagAntCollectionItem {
  std::string refDFEChave;
  QUINVO_NFE_ASSIGN(TrefDFePagAntCollectionItem)
};
using TrefDFePagAntCollection = TFiscObjectList<TrefDFePagAntCollectionItem>;
struct TgPagAntecipado {
  TrefDFePagAntCollection refNFe;
  QUINVO_NFE_ASSIGN(TgPagAntecipado)
};
struct TpgtoCollectionItem {
  std::string tpMeioPgto, CNPJReceb, CNPJBasePSP;
  int nPag = 0;
  std::string idTransacao;
  QUINVO_NFE_ASSIGN(TpgtoCollectionItem)
};
using TpgtoCollection = TFiscObjectList<TpgtoCollectionItem>;
struct TpgtoVinc {
  TpgtoCollection pgto;
  QUINVO_NFE_ASSIGN(TpgtoVinc)
};

// Item references
struct TDFeReferenciadoCollectionItem {
  std::string chaveAcesso;
  int nItem = 0;
  TindRefPerda indRefPerda = dfe::irpNenhum;
  QUINVO_NFE_ASSIGN(TDFeReferenciadoCollectionItem)
};
using TDFeReferenciadoCollection = TFiscObjectList<TDFeReferenciadoCollectionItem>;
struct TDFeReferenciado {
  std::string chaveAcesso;
  int nItem = 0;
  QUINVO_NFE_ASSIGN(TDFeReferenciado)
};
struct TgRefNFeCollectionItem {
  std::string refNFe;
  QUINVO_NFE_ASSIGN(TgRefNFeCollectionItem)
};
using TgRefNFeCollection = TFiscObjectList<TgRefNFeCollectionItem>;
struct TgPagAntecipadoNFe {
  TgRefNFeCollection gRefNFe;
  QUINVO_NFE_ASSIGN(TgPagAntecipadoNFe)
};
struct TgPagAntecipadoProd {
  std::string chDFePagAnt;
  int nItemPagAnt = 0;
  QUINVO_NFE_ASSIGN(TgPagAntecipadoProd)
};

}  // namespace quinvo::nfe
