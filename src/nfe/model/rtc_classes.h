/*
 * Nests small structs by value into the item groups TIBSCBS and TgIS, the totals TIBSCBSTot and
 * TISTot, and groups of document references and payments. Values are stored as given: no struct
 * computes a total, checks a range or compares one field with another. Amounts and rates are plain
 * double, not Currency, so nothing is rounded to four decimals here. Assign relies on the implicit
 * member-by-member assignment, so a new field is copied without further code, and list members
 * bring their own item-by-item copy.
 */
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

// Held separately by the state, municipal and CBS value groups, so a field added here appears in
// all three.
struct TgDif {
  void Assign(const TgDif& source) { *this = source; }
  double pDif = 0, vDif = 0;
};
// The amount comes before the rate, the reverse of TgDif. Positional initialisation must follow
// this: TgDevTrib{1, 2} sets vDevTrib to 1, while TgDif{1, 2} sets pDif to 1.
struct TgDevTrib {
  void Assign(const TgDevTrib& source) { *this = source; }
  double vDevTrib = 0, pDevTrib = 0;
};
struct TgRed {
  void Assign(const TgRed& source) { *this = source; }
  double pRedAliq = 0, pAliqEfet = 0;
};
struct TgALCZFMCBS {
  void Assign(const TgALCZFMCBS& source) { *this = source; }
  std::string nProcSuframa;
  double pAliqEfetRegCBS = 0;
  // Starts at tpALCZFMCBSnOpInd, whereas the other enum fields here start at a value named Nenhum.
  TtpALCZFMCBS tpALCZFMCBS = dfe::tpALCZFMCBSnOpInd;
  double vTribRegCBS = 0;
};
// Has the same shape as TgIBSMunValores, but the types are unrelated and the rate and amount names
// differ, so one cannot be assigned to the other.
struct TgIBSUFValores {
  void Assign(const TgIBSUFValores& source) { *this = source; }
  double pIBSUF = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBSUF = 0;
};
struct TgIBSMunValores {
  void Assign(const TgIBSMunValores& source) { *this = source; }
  double pIBSMun = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBSMun = 0;
};
// Follows the two IBS value groups and adds gALCZFMCBS and indTransicao408, which have no
// counterpart there.
struct TgCBSValores {
  void Assign(const TgCBSValores& source) { *this = source; }
  double pCBS = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vCBS = 0;
  TgALCZFMCBS gALCZFMCBS;
  TIndicadorEx indTransicao408 = dfe::tieNenhum;
};
struct TgTribRegular {
  void Assign(const TgTribRegular& source) { *this = source; }
  // Independent of TIBSCBS::CST; setting one leaves the other as it was.
  TCSTIBSCBS CSTReg = dfe::cstNenhum;
  std::string cClassTribReg;
  double pAliqEfetRegIBSUF = 0, vTribRegIBSUF = 0, pAliqEfetRegIBSMun = 0, vTribRegIBSMun = 0,
         pAliqEfetRegCBS = 0, vTribRegCBS = 0;
};
// Holds rates and amounts for an item; the description of the purchase itself is in TgCompraGov,
// and nothing here ties the two together.
struct TgTribCompraGov {
  void Assign(const TgTribCompraGov& source) { *this = source; }
  double pAliqIBSUF = 0, vTribIBSUF = 0, pAliqIBSMun = 0, vTribIBSMun = 0, pAliqCBS = 0, vTribCBS = 0;
};
struct TgRedBC {
  void Assign(const TgRedBC& source) { *this = source; }
  double vRedBCIBS = 0, vRedBCCBS = 0;
};
struct TgIBSCBS {
  void Assign(const TgIBSCBS& source) { *this = source; }
  // One vBC serves the three value groups below, which have no base of their own. vIBS is not
  // derived: setting vIBSUF to 6 and vIBSMun to 4 leaves it at 0 until it is assigned.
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
  void Assign(const TgIBSSN& source) { *this = source; }
  double pIBSSN = 0, vIBSSN = 0;
};
struct TgCBSSN {
  void Assign(const TgCBSSN& source) { *this = source; }
  double pCBSSN = 0, vCBSSN = 0;
};
// Item form, with rates in sub-groups. The totals use the flat TgTribSN under the same member name
// gTribSN, so the two cannot be assigned to each other.
struct TTribSN {
  void Assign(const TTribSN& source) { *this = source; }
  TgIBSSN gIBSSN;
  TgCBSSN gCBSSN;
};

// Single-phase (fuel) taxation
struct TgMonoPadraoIBSQtde {
  void Assign(const TgMonoPadraoIBSQtde& source) { *this = source; }
  // Quantity base with an ad rem rate; the Aliq variants have a value base vBCMono and a pAliq
  // rate instead.
  double qBCMono = 0, adRemIBS = 0, vIBSMono = 0;
};
struct TgMonoRetenIBSQtde {
  void Assign(const TgMonoRetenIBSQtde& source) { *this = source; }
  double qBCMonoReten = 0, adRemIBSReten = 0, vIBSMonoReten = 0;
};
// Used by both the ad rem and the ad valorem IBS group, so a change here reaches both.
struct TgMonoRetIBS {
  void Assign(const TgMonoRetIBS& source) { *this = source; }
  double vIBSMonoRet = 0;
};
struct TgpBioDiferencaIBS {
  void Assign(const TgpBioDiferencaIBS& source) { *this = source; }
  double qBCBioComb = 0, vIBSDiferenca = 0;
};
struct TgMonoPadraoIBSAliq {
  void Assign(const TgMonoPadraoIBSAliq& source) { *this = source; }
  // Here the rate and amount are split into UF and Mun beside vIBSMono, while the quantity form
  // has a single rate. None of the three amounts is computed from the others.
  double vBCMono = 0, pAliqMonoUF = 0, vIBSMonoUF = 0, pAliqMonoMun = 0, vIBSMonoMun = 0, vIBSMono = 0;
};
// Has no UF and Mun split, unlike gMonoPadrao in the same ad valorem group.
struct TgMonoRetenIBSAliq {
  void Assign(const TgMonoRetenIBSAliq& source) { *this = source; }
  double vBCMonoReten = 0, pAliqMonoReten = 0, vIBSMonoReten = 0;
};
struct TgMonoPadraoCBSQtde {
  void Assign(const TgMonoPadraoCBSQtde& source) { *this = source; }
  double qBCMono = 0, adRemCBS = 0, vCBSMono = 0;
};
struct TgMonoRetenCBSQtde {
  void Assign(const TgMonoRetenCBSQtde& source) { *this = source; }
  double qBCMonoReten = 0, adRemCBSReten = 0, vCBSMonoReten = 0;
};
// Shared by the two CBS groups, as TgMonoRetIBS is by the IBS ones.
struct TgMonoRetCBS {
  void Assign(const TgMonoRetCBS& source) { *this = source; }
  double vCBSMonoRet = 0;
};
struct TgpBioDiferencaCBS {
  void Assign(const TgpBioDiferencaCBS& source) { *this = source; }
  double qBCBioComb = 0, vCBSDiferenca = 0;
};
struct TgMonoPadraoCBSAliq {
  void Assign(const TgMonoPadraoCBSAliq& source) { *this = source; }
  // One rate and one amount, since CBS is not split into UF and Mun.
  double vBCMono = 0, pAliqMonoCBS = 0, vCBSMono = 0;
};
struct TgMonoRetenCBSAliq {
  void Assign(const TgMonoRetenCBSAliq& source) { *this = source; }
  double vBCMonoReten = 0, pAliqMonoReten = 0, vCBSMonoReten = 0;
};
// The four AdRem and AdValorem groups use the same member names, so a template can walk any of
// them down to this level; the names of the amounts below differ between IBS and CBS.
struct TgIBSMonoAdRem {
  void Assign(const TgIBSMonoAdRem& source) { *this = source; }
  TgMonoPadraoIBSQtde gMonoPadrao;
  TgMonoRetenIBSQtde gMonoReten;
  TgMonoRetIBS gMonoRet;
  TgpBioDiferencaIBS gpBioDiferenca;
};
struct TgIBSMonoAdValorem {
  void Assign(const TgIBSMonoAdValorem& source) { *this = source; }
  TgMonoPadraoIBSAliq gMonoPadrao;
  TgMonoRetenIBSAliq gMonoReten;
  TgMonoRetIBS gMonoRet;
  TgpBioDiferencaIBS gpBioDiferenca;
};
struct TgCBSMonoAdRem {
  void Assign(const TgCBSMonoAdRem& source) { *this = source; }
  TgMonoPadraoCBSQtde gMonoPadrao;
  TgMonoRetenCBSQtde gMonoReten;
  TgMonoRetCBS gMonoRet;
  TgpBioDiferencaCBS gpBioDiferenca;
};
struct TgCBSMonoAdValorem {
  void Assign(const TgCBSMonoAdValorem& source) { *this = source; }
  TgMonoPadraoCBSAliq gMonoPadrao;
  TgMonoRetenCBSAliq gMonoReten;
  TgMonoRetCBS gMonoRet;
  TgpBioDiferencaCBS gpBioDiferenca;
};
// The four variants exist side by side and no field records which one applies; that can be told
// only from their values.
struct TgIBSCBSMono {
  void Assign(const TgIBSCBSMono& source) { *this = source; }
  TgIBSMonoAdRem gIBSMonoAdRem;
  TgIBSMonoAdValorem gIBSMonoAdValorem;
  TgCBSMonoAdRem gCBSMonoAdRem;
  TgCBSMonoAdValorem gCBSMonoAdValorem;
  // Item totals set by the caller, not summed from the groups above.
  double vTotIBSMonoItem = 0, vTotCBSMonoItem = 0;
};

struct TgTransfCred {
  void Assign(const TgTransfCred& source) { *this = source; }
  double vCBS = 0, vIBS = 0;
  // The empty braces give the default date-time, which means "no date".
  TDateTime competApur{};
};
// Same three fields as TgTransfCred, but with the date first, so positional initialisers cannot be
// exchanged.
struct TgAjusteCompet {
  void Assign(const TgAjusteCompet& source) { *this = source; }
  TDateTime competApur{};
  double vCBS = 0, vIBS = 0;
};
// Serves both the item group TIBSCBS and the totals TIBSCBSTot, so the totals carry a dPerda too.
struct TgEstornoCred {
  void Assign(const TgEstornoCred& source) { *this = source; }
  double vIBSEstCred = 0, vCBSEstCred = 0;
  TDateTime dPerda{};
};
struct TgIBSCBSCredPres {
  void Assign(const TgIBSCBSCredPres& source) { *this = source; }
  double pCredPres = 0, vCredPres = 0, vCredPresCondSus = 0;
};
struct TgCredPresOper {
  void Assign(const TgCredPresOper& source) { *this = source; }
  // A single base for both the IBS and the CBS credit below; each credit has its own rate and
  // amounts.
  double vBCCredPres = 0;
  TcCredPres cCredPres = dfe::cpNenhum;
  TgIBSCBSCredPres gIBSCredPres;
  TgIBSCBSCredPres gCBSCredPres;
  std::string xDecPag;
};
struct TCredPresIBSZFM {
  void Assign(const TCredPresIBSZFM& source) { *this = source; }
  TDateTime competApur{};
  TTpCredPresIBSZFM tpCredPresIBSZFM = dfe::tcpNenhum;
  double vCredPresIBSZFM = 0;
};
// One base with three amounts and no rates, unlike TgIBSCBS.
struct TgIBSCBSSemProcJud {
  void Assign(const TgIBSCBSSemProcJud& source) { *this = source; }
  double vBC = 0, vIBSUF = 0, vIBSMun = 0, vCBS = 0;
};

// Item group IBSCBS
struct TIBSCBS {
  // Assigning a fresh TIBSCBS resets the whole group. Resetting CST alone leaves the amounts in
  // the sub-groups, where code that decides by value still finds them.
  void Assign(const TIBSCBS& source) { *this = source; }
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
  void Assign(const TgIS& source) { *this = source; }
  // Plain texts, unlike the enum CST of TIBSCBS: here the unset state is an empty text.
  std::string CSTIS, cClassTribIS;
  // Room for both a percentage rate and an ad rem rate; nothing stops both from being filled.
  double vBCIS = 0, pIS = 0, adRemIS = 0;
  std::string uTrib;
  double qTrib = 0, vIS = 0;
};

// Totals
struct TgIBSUFTot {
  void Assign(const TgIBSUFTot& source) { *this = source; }
  // Totals keep amounts without rates, and flatten what the item holds in gDif and gDevTrib.
  double vDif = 0, vDevTrib = 0, vIBSUF = 0;
};
struct TgIBSMunTot {
  void Assign(const TgIBSMunTot& source) { *this = source; }
  double vDif = 0, vDevTrib = 0, vIBSMun = 0;
};
struct TgIBS {
  void Assign(const TgIBS& source) { *this = source; }
  TgIBSUFTot gIBSUFTot;
  TgIBSMunTot gIBSMunTot;
  double vIBS = 0, vCredPres = 0, vCredPresCondSus = 0;
};
// Holds vDif and vDevTrib directly, where TgIBS keeps them in its UF and Mun sub-groups.
struct TgCBS {
  void Assign(const TgCBS& source) { *this = source; }
  double vDif = 0, vDevTrib = 0, vCBS = 0, vCredPres = 0, vCredPresCondSus = 0;
};
struct TgMono {
  void Assign(const TgMono& source) { *this = source; }
  double vIBSMono = 0, vCBSMono = 0, vIBSMonoReten = 0, vCBSMonoReten = 0, vIBSMonoRet = 0, vCBSMonoRet = 0;
};
struct TgTribSN {
  void Assign(const TgTribSN& source) { *this = source; }
  double vIBSSN = 0, vCBSSN = 0;
};
struct TIBSCBSTot {
  void Assign(const TIBSCBSTot& source) { *this = source; }
  double vBCIBSCBS = 0;
  TgIBS gIBS;
  TgCBS gCBS;
  // Same type as in the item, yet a separate object: changing an item's amounts does not update
  // it.
  TgEstornoCred gEstornoCred;
  TgMono gMono;
  TgTribSN gTribSN;
};
struct TISTot {
  void Assign(const TISTot& source) { *this = source; }
  double vIS = 0;
};

// Identification-level groups
struct TDFErefCollectionItem {
  void Assign(const TDFErefCollectionItem& source) { *this = source; }
  std::string refDFeChave;
};
using TDFErefCollection = TFiscObjectList<TDFErefCollectionItem>;
struct TgCompraGov {
  void Assign(const TgCompraGov& source) { *this = source; }
  TtpEnteGov tpEnteGov = dfe::tcgNenhum;
  double pRedutor = 0;
  TtpOperGov tpOperGov = dfe::togNenhum;
  // Here refDFeAnt is the list, while in TrefDFeAntCollectionItem the same name is the key text of
  // one entry.
  TDFErefCollection refDFeAnt;
};
struct TrefDFeAntCollectionItem {
  void Assign(const TrefDFeAntCollectionItem& source) { *this = source; }
  std::string refDFeAnt;
};
using TrefDFeAntCollection = TFiscObjectList<TrefDFeAntCollectionItem>;
// Differs from TgCompraGov in its list, whose name and item type are different, so the two need
// separate copying code.
struct TgCompraGovReduzido {
  void Assign(const TgCompraGovReduzido& source) { *this = source; }
  TtpEnteGov tpEnteGov = dfe::tcgNenhum;
  double pRedutor = 0;
  TtpOperGov tpOperGov = dfe::togNenhum;
  TrefDFeAntCollection refDFe;
};
struct TrefDFePagAntCollectionItem {
  void Assign(const TrefDFePagAntCollectionItem& source) { *this = source; }
  // Spelled with a capital E, unlike refDFeChave in TDFErefCollectionItem; the two names are not
  // interchangeable in shared code.
  std::string refDFEChave;
};
using TrefDFePagAntCollection = TFiscObjectList<TrefDFePagAntCollectionItem>;
struct TgPagAntecipado {
  void Assign(const TgPagAntecipado& source) { *this = source; }
  TrefDFePagAntCollection refNFe;
};
struct TpgtoCollectionItem {
  void Assign(const TpgtoCollectionItem& source) { *this = source; }
  // Kept as text, so leading zeros survive.
  std::string tpMeioPgto, CNPJReceb, CNPJBasePSP;
  // Set by the caller; it does not follow the entry's position in the list.
  int nPag = 0;
  std::string idTransacao;
};
using TpgtoCollection = TFiscObjectList<TpgtoCollectionItem>;
struct TpgtoVinc {
  void Assign(const TpgtoVinc& source) { *this = source; }
  TpgtoCollection pgto;
};

// Item references
struct TDFeReferenciadoCollectionItem {
  void Assign(const TDFeReferenciadoCollectionItem& source) { *this = source; }
  std::string chaveAcesso;
  // Not a list index: Items counts from 0, while here 0 is the starting value of a field not yet
  // set.
  int nItem = 0;
  TindRefPerda indRefPerda = dfe::irpNenhum;
};
using TDFeReferenciadoCollection = TFiscObjectList<TDFeReferenciadoCollectionItem>;
// Single reference without indRefPerda; the list form is TDFeReferenciadoCollection.
struct TDFeReferenciado {
  void Assign(const TDFeReferenciado& source) { *this = source; }
  std::string chaveAcesso;
  int nItem = 0;
};
struct TgRefNFeCollectionItem {
  void Assign(const TgRefNFeCollectionItem& source) { *this = source; }
  std::string refNFe;
};
using TgRefNFeCollection = TFiscObjectList<TgRefNFeCollectionItem>;
struct TgPagAntecipadoNFe {
  void Assign(const TgPagAntecipadoNFe& source) { *this = source; }
  TgRefNFeCollection gRefNFe;
};
// Points to one item of one document, whereas TgPagAntecipadoNFe lists whole documents.
struct TgPagAntecipadoProd {
  void Assign(const TgPagAntecipadoProd& source) { *this = source; }
  std::string chDFePagAnt;
  int nItemPagAnt = 0;
};

}  // namespace quinvo::nfe
