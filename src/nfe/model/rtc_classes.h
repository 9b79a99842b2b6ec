#pragma once
// Tax-reform groups (IBS, CBS and the selective tax IS) shared by the fiscal
// documents. Plain data holders: a freshly created group stands for a group
// that is not there; the writers decide from the values what to write.
// Every sub-group and list exists from construction and is owned; copying is
// deep (the copy shares no item with its source).
#include <string>

#include "dfe/codes/conversions.h"
#include "nfe/model/object_list.h"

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
};
struct TgDevTrib {
  double vDevTrib = 0, pDevTrib = 0;
};
struct TgRed {
  double pRedAliq = 0, pAliqEfet = 0;
};
struct TgALCZFMCBS {
  std::string nProcSuframa;
  double pAliqEfetRegCBS = 0;
  TtpALCZFMCBS tpALCZFMCBS = dfe::tpALCZFMCBSnOpInd;
  double vTribRegCBS = 0;
};
struct TgIBSUFValores {
  double pIBSUF = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBSUF = 0;
};
struct TgIBSMunValores {
  double pIBSMun = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBSMun = 0;
};
struct TgCBSValores {
  double pCBS = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vCBS = 0;
  TgALCZFMCBS gALCZFMCBS;
  TIndicadorEx indTransicao408 = dfe::tieNenhum;
};
struct TgTribRegular {
  TCSTIBSCBS CSTReg = dfe::cstNenhum;
  std::string cClassTribReg;
  double pAliqEfetRegIBSUF = 0, vTribRegIBSUF = 0, pAliqEfetRegIBSMun = 0, vTribRegIBSMun = 0,
         pAliqEfetRegCBS = 0, vTribRegCBS = 0;
};
struct TgTribCompraGov {
  double pAliqIBSUF = 0, vTribIBSUF = 0, pAliqIBSMun = 0, vTribIBSMun = 0, pAliqCBS = 0, vTribCBS = 0;
};
struct TgRedBC {
  double vRedBCIBS = 0, vRedBCCBS = 0;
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
};
struct TgIBSSN {
  double pIBSSN = 0, vIBSSN = 0;
};
struct TgCBSSN {
  double pCBSSN = 0, vCBSSN = 0;
};
struct TTribSN {
  TgIBSSN gIBSSN;
  TgCBSSN gCBSSN;
};

// Single-phase (fuel) taxation
struct TgMonoPadraoIBSQtde {
  double qBCMono = 0, adRemIBS = 0, vIBSMono = 0;
};
struct TgMonoRetenIBSQtde {
  double qBCMonoReten = 0, adRemIBSReten = 0, vIBSMonoReten = 0;
};
struct TgMonoRetIBS {
  double vIBSMonoRet = 0;
};
struct TgpBioDiferencaIBS {
  double qBCBioComb = 0, vIBSDiferenca = 0;
};
struct TgMonoPadraoIBSAliq {
  double vBCMono = 0, pAliqMonoUF = 0, vIBSMonoUF = 0, pAliqMonoMun = 0, vIBSMonoMun = 0, vIBSMono = 0;
};
struct TgMonoRetenIBSAliq {
  double vBCMonoReten = 0, pAliqMonoReten = 0, vIBSMonoReten = 0;
};
struct TgMonoPadraoCBSQtde {
  double qBCMono = 0, adRemCBS = 0, vCBSMono = 0;
};
struct TgMonoRetenCBSQtde {
  double qBCMonoReten = 0, adRemCBSReten = 0, vCBSMonoReten = 0;
};
struct TgMonoRetCBS {
  double vCBSMonoRet = 0;
};
struct TgpBioDiferencaCBS {
  double qBCBioComb = 0, vCBSDiferenca = 0;
};
struct TgMonoPadraoCBSAliq {
  double vBCMono = 0, pAliqMonoCBS = 0, vCBSMono = 0;
};
struct TgMonoRetenCBSAliq {
  double vBCMonoReten = 0, pAliqMonoReten = 0, vCBSMonoReten = 0;
};
struct TgIBSMonoAdRem {
  TgMonoPadraoIBSQtde gMonoPadrao;
  TgMonoRetenIBSQtde gMonoReten;
  TgMonoRetIBS gMonoRet;
  TgpBioDiferencaIBS gpBioDiferenca;
};
struct TgIBSMonoAdValorem {
  TgMonoPadraoIBSAliq gMonoPadrao;
  TgMonoRetenIBSAliq gMonoReten;
  TgMonoRetIBS gMonoRet;
  TgpBioDiferencaIBS gpBioDiferenca;
};
struct TgCBSMonoAdRem {
  TgMonoPadraoCBSQtde gMonoPadrao;
  TgMonoRetenCBSQtde gMonoReten;
  TgMonoRetCBS gMonoRet;
  TgpBioDiferencaCBS gpBioDiferenca;
};
struct TgCBSMonoAdValorem {
  TgMonoPadraoCBSAliq gMonoPadrao;
  TgMonoRetenCBSAliq gMonoReten;
  TgMonoRetCBS gMonoRet;
  TgpBioDiferencaCBS gpBioDiferenca;
};
struct TgIBSCBSMono {
  TgIBSMonoAdRem gIBSMonoAdRem;
  TgIBSMonoAdValorem gIBSMonoAdValorem;
  TgCBSMonoAdRem gCBSMonoAdRem;
  TgCBSMonoAdValorem gCBSMonoAdValorem;
  double vTotIBSMonoItem = 0, vTotCBSMonoItem = 0;
};

struct TgTransfCred {
  double vCBS = 0, vIBS = 0;
  TDateTime competApur{};
};
struct TgAjusteCompet {
  TDateTime competApur{};
  double vCBS = 0, vIBS = 0;
};
struct TgEstornoCred {
  double vIBSEstCred = 0, vCBSEstCred = 0;
  TDateTime dPerda{};
};
struct TgIBSCBSCredPres {
  double pCredPres = 0, vCredPres = 0, vCredPresCondSus = 0;
};
struct TgCredPresOper {
  double vBCCredPres = 0;
  TcCredPres cCredPres = dfe::cpNenhum;
  TgIBSCBSCredPres gIBSCredPres;
  TgIBSCBSCredPres gCBSCredPres;
  std::string xDecPag;
};
struct TCredPresIBSZFM {
  TDateTime competApur{};
  TTpCredPresIBSZFM tpCredPresIBSZFM = dfe::tcpNenhum;
  double vCredPresIBSZFM = 0;
};
struct TgIBSCBSSemProcJud {
  double vBC = 0, vIBSUF = 0, vIBSMun = 0, vCBS = 0;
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
};

// Item group IS (selective tax)
struct TgIS {
  std::string CSTIS, cClassTribIS;
  double vBCIS = 0, pIS = 0, adRemIS = 0;
  std::string uTrib;
  double qTrib = 0, vIS = 0;
};

// Totals
struct TgIBSUFTot {
  double vDif = 0, vDevTrib = 0, vIBSUF = 0;
};
struct TgIBSMunTot {
  double vDif = 0, vDevTrib = 0, vIBSMun = 0;
};
struct TgIBS {
  TgIBSUFTot gIBSUFTot;
  TgIBSMunTot gIBSMunTot;
  double vIBS = 0, vCredPres = 0, vCredPresCondSus = 0;
};
struct TgCBS {
  double vDif = 0, vDevTrib = 0, vCBS = 0, vCredPres = 0, vCredPresCondSus = 0;
};
struct TgMono {
  double vIBSMono = 0, vCBSMono = 0, vIBSMonoReten = 0, vCBSMonoReten = 0, vIBSMonoRet = 0, vCBSMonoRet = 0;
};
struct TgTribSN {
  double vIBSSN = 0, vCBSSN = 0;
};
struct TIBSCBSTot {
  double vBCIBSCBS = 0;
  TgIBS gIBS;
  TgCBS gCBS;
  TgEstornoCred gEstornoCred;
  TgMono gMono;
  TgTribSN gTribSN;
};
struct TISTot {
  double vIS = 0;
};

// Identification-level groups
struct TDFErefCollectionItem {
  std::string refDFeChave;
};
using TDFErefCollection = TFiscObjectList<TDFErefCollectionItem>;
struct TgCompraGov {
  TtpEnteGov tpEnteGov = dfe::tcgNenhum;
  double pRedutor = 0;
  TtpOperGov tpOperGov = dfe::togNenhum;
  TDFErefCollection refDFeAnt;
};
struct TrefDFeAntCollectionItem {
  std::string refDFeAnt;
};
using TrefDFeAntCollection = TFiscObjectList<TrefDFeAntCollectionItem>;
struct TgCompraGovReduzido {
  TtpEnteGov tpEnteGov = dfe::tcgNenhum;
  double pRedutor = 0;
  TtpOperGov tpOperGov = dfe::togNenhum;
  TrefDFeAntCollection refDFe;
};
struct TrefDFePagAntCollectionItem {
  std::string refDFEChave;
};
using TrefDFePagAntCollection = TFiscObjectList<TrefDFePagAntCollectionItem>;
struct TgPagAntecipado {
  TrefDFePagAntCollection refNFe;
};
struct TpgtoCollectionItem {
  std::string tpMeioPgto, CNPJReceb, CNPJBasePSP;
  int nPag = 0;
  std::string idTransacao;
};
using TpgtoCollection = TFiscObjectList<TpgtoCollectionItem>;
struct TpgtoVinc {
  TpgtoCollection pgto;
};

// Item references
struct TDFeReferenciadoCollectionItem {
  std::string chaveAcesso;
  int nItem = 0;
  TindRefPerda indRefPerda = dfe::irpNenhum;
};
using TDFeReferenciadoCollection = TFiscObjectList<TDFeReferenciadoCollectionItem>;
struct TDFeReferenciado {
  std::string chaveAcesso;
  int nItem = 0;
};
struct TgRefNFeCollectionItem {
  std::string refNFe;
};
using TgRefNFeCollection = TFiscObjectList<TgRefNFeCollectionItem>;
struct TgPagAntecipadoNFe {
  TgRefNFeCollection gRefNFe;
};
struct TgPagAntecipadoProd {
  std::string chDFePagAnt;
  int nItemPagAnt = 0;
};

}  // namespace quinvo::nfe
