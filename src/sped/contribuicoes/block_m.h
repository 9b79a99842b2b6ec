/*
 * Describes the block M registers as field tables and holds them in one tree under M001, which
 * TBloco_M fills and writes. Field lists are macros shared between PIS and COFINS, bound to a tax
 * by small wrappers and turned into record types from the leaves up. The New methods either append
 * to a list, under the newest parent where there is one, or hand out a record that exists once.
 * Nothing here computes amounts: totals go out as the caller set them. Bloco_0 has to be linked
 * and filled before writing, and WriteRegistroM990 comes after WriteRegistroM001.
 */
#pragma once
// Block M: the assessment of the period's PIS (M100 to M400) and COFINS (their
// twins M500 to M800): credits with their bases and adjustments, the
// contribution with its debits and detail, deferred amounts, PIS on payroll
// and the revenues without contribution.
#include <string>
#include <vector>

#include "sped/contribuicoes/block_0.h"
#include "sped/contribuicoes/codes.h"
#include "sped/contribuicoes/list_writer.h"

namespace quinvo::sped::contribuicoes {

// The twins share one field list, TAX being PIS or COFINS and Tax the name of
// its CST conversion (ver>=5 is layout 3.10).
#define RM105(TAX, Tax, F)                                                                           \
  F(TFiscNatBcCred, NAT_BC_CRED, "c:NatBcCred") F(TFiscCst##Tax, CST_##TAX, "c:Cst" #Tax)           \
  F(TSpedVariant, VL_BC_##TAX##_TOT, "v2~") F(TSpedVariant, VL_BC_##TAX##_CUM, "v2~")                \
  F(TSpedVariant, VL_BC_##TAX##_NC, "v2~") F(TSpedVariant, VL_BC_##TAX, "v2~")                       \
  F(TSpedVariant, QUANT_BC_##TAX##_TOT, "f3~") F(TSpedVariant, QUANT_BC_##TAX, "f3~") F(std::string, DESC_CRED, "t")
// Adjustment fields with no tax in their names, so one list serves M110 and M220 on the PIS side
// and M510 and M620 on the COFINS side. A change here reaches all four.
#define RM110(F)                                                                                     \
  F(TFiscIndAJ, IND_AJ, "c:IndAJ") F(double, VL_AJ, "v2") F(TFiscCodAj, COD_AJ, "c:CodAj")            \
  F(std::string, NUM_DOC, "t") F(std::string, DESCR_AJ, "t") F(Date, DT_REF, "d?")
// Detail of an adjustment, used by M115 and M225 for PIS and by M515 and M625 for COFINS. The CST
// field is the one whose name and type depend on the tax.
#define RM115(TAX, Tax, F)                                                                           \
  F(double, DET_VALOR_AJ, "v2") F(TFiscCst##Tax, CST_##TAX, "c:Cst" #Tax) F(double, DET_BC_CRED, "f3") \
  F(double, DET_ALIQ, "f4") F(Date, DT_OPER_AJ, "d?") F(std::string, DESC_AJ, "t") F(std::string, COD_CTA, "t") \
  F(std::string, INFO_COMPL, "t")
// DIF is the name of one field, because the twins differ there: VL_CRED_DIF in M100, VL_CRED_DIFER
// in M500. In these lists a format ending in ~ goes with TSpedVariant and plain amounts are
// double; keep the pair together when adding a field.
#define RM100(TAX, DIF, F)                                                                           \
  F(std::string, COD_CRED, "t") F(TFiscIndCredOri, IND_CRED_ORI, "c:IndCredOri")                    \
  F(TSpedVariant, VL_BC_##TAX, "v2~") F(TSpedVariant, ALIQ_##TAX, "f4~") F(TSpedVariant, QUANT_BC_##TAX, "v2/3~") \
  F(TSpedVariant, ALIQ_##TAX##_QUANT, "f4~") F(double, VL_CRED, "v2") F(double, VL_AJUS_ACRES, "v2")  \
  F(double, VL_AJUS_REDUC, "v2") F(double, DIF, "v2") F(double, VL_CRED_DISP, "v2")                   \
  F(TFiscIndDescCred, IND_DESC_CRED, "c:IndDescCred") F(TSpedVariant, VL_CRED_DESC, "v2~") F(double, SLD_CRED, "v2")
// Non-cumulative amounts come first, then the cumulative ones, then the overall total. SPED lines
// are positional, so the order of the entries matters as much as their names. Shared by M200 and
// M600.
#define RM200(F)                                                                                     \
  F(double, VL_TOT_CONT_NC_PER, "v2") F(double, VL_TOT_CRED_DESC, "v2") F(double, VL_TOT_CRED_DESC_ANT, "v2") \
  F(double, VL_TOT_CONT_NC_DEV, "v2") F(double, VL_RET_NC, "v2") F(double, VL_OUT_DED_NC, "v2")      \
  F(double, VL_CONT_NC_REC, "v2") F(double, VL_TOT_CONT_CUM_PER, "v2") F(double, VL_RET_CUM, "v2")   \
  F(double, VL_OUT_DED_CUM, "v2") F(double, VL_CONT_CUM_REC, "v2") F(double, VL_TOT_CONT_REC, "v2")
// Shared by M205 and M605. Both text fields have a width in their format, 2 and 6.
#define RM205(F) F(std::string, NUM_CAMPO, "t2") F(std::string, COD_REC, "t6") F(double, VL_DEBITO, "v2")
// Three of the 15 fields carry ver>=5: the two base adjustments and VL_BC_CONT_AJUS. They depend
// on the version that Ctx() reads from block 0, so a wrong COD_VER changes the layout of M210 and
// M610.
#define RM210(TAX, F)                                                                                \
  F(TFiscCodCont, COD_CONT, "c:CodCont") F(double, VL_REC_BRT, "v2") F(double, VL_BC_CONT, "v2")     \
  F(double, VL_AJUS_ACRES_BC_##TAX, "v2 ver>=5") F(double, VL_AJUS_REDUC_BC_##TAX, "v2 ver>=5")       \
  F(double, VL_BC_CONT_AJUS, "v2 ver>=5") F(TSpedVariant, ALIQ_##TAX, "f4~") F(TSpedVariant, QUANT_BC_##TAX, "f3~") \
  F(TSpedVariant, ALIQ_##TAX##_QUANT, "f4~") F(double, VL_CONT_APUR, "v2") F(double, VL_AJUS_ACRES, "v2") \
  F(double, VL_AJUS_REDUC, "v2") F(TSpedVariant, VL_CONT_DIFER, "v2~") F(TSpedVariant, VL_CONT_DIFER_ANT, "v2~") \
  F(double, VL_CONT_PER, "v2")
// Used for M211 and M611, which sit inside their parent as a single record and not in a list. What
// is filled here reaches the output only when block 0 says the taxpayer is a cooperative.
#define RM211(F)                                                                                     \
  F(TFiscIndTipCoop, IND_TIP_COOP, "c:IndTipCoop") F(double, VL_BC_CONT_ANT_EXC_COOP, "v2")          \
  F(double, VL_EXC_COOP_GER, "v2") F(double, VL_EXC_ESP_COOP, "v2") F(double, VL_BC_CONT, "v2")
// Adjusts the contribution base, where RM110 adjusts the contribution. It reuses the IndAJ
// conversion for the direction but has its own code table for COD_AJ_BC. Shared by M215 and M615.
#define RM215(F)                                                                                     \
  F(TFiscIndAJ, IND_AJ_BC, "c:IndAJ") F(double, VL_AJ_BC, "v2")                                      \
  F(TFiscTabCodAjBaseCalcContrib, COD_AJ_BC, "c:TabCodAjBaseCalcContrib") F(std::string, NUM_DOC, "t") \
  F(std::string, DESCR_AJ_BC, "t") F(Date, DT_REF, "d?") F(std::string, COD_CTA, "t") F(std::string, CNPJ, "t") \
  F(std::string, INFO_COMPL, "t")
// Shared by M230 and M630; COD_CRED is free text here, as it is in M100.
#define RM230(F)                                                                                     \
  F(std::string, CNPJ, "t") F(double, VL_VEND, "v2") F(double, VL_NAO_RECEB, "v2") F(double, VL_CONT_DIF, "v2") \
  F(double, VL_CRED_DIF, "v2") F(std::string, COD_CRED, "t")
// Shared by M300 and M700. PER_APUR is text that the caller must already have formatted, while
// DT_RECEB is a real date.
#define RM300(F)                                                                                     \
  F(TFiscCodCont, COD_CONT, "c:CodCont") F(double, VL_CONT_APUR_DIFER, "v2")                         \
  F(TFiscNatCredDesc, NAT_CRED_DESC, "c:NatCredDesc") F(double, VL_CRED_DESC_DIFER, "v2")           \
  F(double, VL_CONT_DIFER_ANT, "v2") F(std::string, PER_APUR, "t") F(Date, DT_RECEB, "d?")
// Has no COFINS twin, so the tax is fixed in the field name ALIQ_PIS_FOL. The record is written
// when VL_TOT_FOL is above zero.
#define RM350(F)                                                                                     \
  F(double, VL_TOT_FOL, "v2") F(double, VL_EXC_BC, "v2") F(double, VL_TOT_BC, "v2") F(double, ALIQ_PIS_FOL, "v2") \
  F(double, VL_TOT_CONT_FOL, "v2")
// CST, account and description form the key of LocalizaRegistroM400 and LocalizaRegistroM800.
// VL_TOT_REC is outside it, so a caller can find a record and add to its total.
#define RM400(TAX, Tax, F)                                                                           \
  F(TFiscCst##Tax, CST_##TAX, "c:Cst" #Tax) F(double, VL_TOT_REC, "v2") F(std::string, COD_CTA, "t") \
  F(std::string, DESC_COMPL, "t")
// Here the key of the matching search is NAT_REC, COD_CTA and DESC_COMPL, again without the
// amount. Shared by M410 and M810.
#define RM410(F) F(std::string, NAT_REC, "t") F(double, VL_REC, "v2") F(std::string, COD_CTA, "t") F(std::string, DESC_COMPL, "t")

// The register macro is handed a list that takes F alone, so these wrappers fix the tax first.
// RM105(PIS, Pis, F) yields CST_PIS of type TFiscCstPis with format "c:CstPis", and VL_BC_PIS_TOT;
// the COFINS wrapper yields CST_COFINS and VL_BC_COFINS_TOT.
#define RM105P(F) RM105(PIS, Pis, F)
#define RM105C(F) RM105(COFINS, Cofins, F)
#define RM115P(F) RM115(PIS, Pis, F)
#define RM115C(F) RM115(COFINS, Cofins, F)
#define RM100P(F) RM100(PIS, VL_CRED_DIF, F)
// Binds RM100 despite its number: M500 is the twin of M100.
#define RM500C(F) RM100(COFINS, VL_CRED_DIFER, F)
// No second tax name is passed, as M210 has no CST field.
#define RM210P(F) RM210(PIS, F)
#define RM210C(F) RM210(COFINS, F)
#define RM400P(F) RM400(PIS, Pis, F)
#define RM400C(F) RM400(COFINS, Cofins, F)

// ---- PIS ----
QUINVO_SPED_REGISTER(TRegistroM105, "M105", RM105P)
QUINVO_SPED_REGISTER(TRegistroM115, "M115", RM115P)
QUINVO_SPED_REGISTER(TRegistroM110, "M110", RM110, TRegistroM115List RegistroM115;)
QUINVO_SPED_REGISTER(TRegistroM100, "M100", RM100P, TRegistroM105List RegistroM105; TRegistroM110List RegistroM110;)
QUINVO_SPED_REGISTER(TRegistroM205, "M205", RM205)
QUINVO_SPED_REGISTER(TRegistroM211, "M211", RM211)
QUINVO_SPED_REGISTER(TRegistroM215, "M215", RM215)
QUINVO_SPED_REGISTER(TRegistroM225, "M225", RM115P)
QUINVO_SPED_REGISTER(TRegistroM220, "M220", RM110, TRegistroM225List RegistroM225;)
QUINVO_SPED_REGISTER(TRegistroM230, "M230", RM230)
QUINVO_SPED_REGISTER(TRegistroM210, "M210", RM210P, TRegistroM211 RegistroM211; TRegistroM215List RegistroM215;
                     TRegistroM220List RegistroM220; TRegistroM230List RegistroM230;)
QUINVO_SPED_REGISTER(TRegistroM200, "M200", RM200, TRegistroM205List RegistroM205; TRegistroM210List RegistroM210;)
QUINVO_SPED_REGISTER(TRegistroM300, "M300", RM300)
QUINVO_SPED_REGISTER(TRegistroM350, "M350", RM350)
QUINVO_SPED_REGISTER(TRegistroM410, "M410", RM410)
QUINVO_SPED_REGISTER(TRegistroM400, "M400", RM400P, TRegistroM410List RegistroM410;
                     TRegistroM410* LocalizaRegistroM410(const std::string& ANAT_REC, const std::string& ACOD_CTA,
                                                         const std::string& ADESC_COMPL) const;)

// ---- COFINS ----
QUINVO_SPED_REGISTER(TRegistroM505, "M505", RM105C)
QUINVO_SPED_REGISTER(TRegistroM515, "M515", RM115C)
QUINVO_SPED_REGISTER(TRegistroM510, "M510", RM110, TRegistroM515List RegistroM515;)
QUINVO_SPED_REGISTER(TRegistroM500, "M500", RM500C, TRegistroM505List RegistroM505; TRegistroM510List RegistroM510;)
QUINVO_SPED_REGISTER(TRegistroM605, "M605", RM205)
QUINVO_SPED_REGISTER(TRegistroM611, "M611", RM211)
QUINVO_SPED_REGISTER(TRegistroM615, "M615", RM215)
QUINVO_SPED_REGISTER(TRegistroM625, "M625", RM115C)
QUINVO_SPED_REGISTER(TRegistroM620, "M620", RM110, TRegistroM625List RegistroM625;)
QUINVO_SPED_REGISTER(TRegistroM630, "M630", RM230)
QUINVO_SPED_REGISTER(TRegistroM610, "M610", RM210C, TRegistroM611 RegistroM611; TRegistroM615List RegistroM615;
                     TRegistroM620List RegistroM620; TRegistroM630List RegistroM630;)
QUINVO_SPED_REGISTER(TRegistroM600, "M600", RM200, TRegistroM605List RegistroM605; TRegistroM610List RegistroM610;)
QUINVO_SPED_REGISTER(TRegistroM700, "M700", RM300)
QUINVO_SPED_REGISTER(TRegistroM810, "M810", RM410)
QUINVO_SPED_REGISTER(TRegistroM800, "M800", RM400C, TRegistroM810List RegistroM810;
                     TRegistroM810* LocalizaRegistroM810(const std::string& ANAT_REC, const std::string& ACOD_CTA,
                                                         const std::string& ADESC_COMPL) const;)

QUINVO_SPED_REGISTER_FROM(TRegistroM001, TOpenBlocos, "M001", QUINVO_EPC_OPEN, TRegistroM100List RegistroM100; TRegistroM200 RegistroM200;
                     TRegistroM300List RegistroM300; TRegistroM350 RegistroM350; TRegistroM400List RegistroM400;
                     TRegistroM500List RegistroM500; TRegistroM600 RegistroM600; TRegistroM700List RegistroM700;
                     TRegistroM800List RegistroM800;
                     // The first revenue register with that CST, account and
                     // description (exact comparison), or null.
                     TRegistroM400* LocalizaRegistroM400(TFiscCstPis ACST_PIS, const std::string& ACOD_CTA,
                                                         const std::string& ADESC_COMPL) const;
                     TRegistroM800* LocalizaRegistroM800(TFiscCstCofins ACST_COFINS, const std::string& ACOD_CTA,
                                                         const std::string& ADESC_COMPL) const;)
#define RM990(F) F(int, QTD_LIN_M, "n")
QUINVO_SPED_REGISTER(TRegistroM990, "M990", RM990)

class TBloco_M : public TBlocoSped {
 public:
  // Not owned here, and read at the time of writing, so it must still be alive then. Null is
  // accepted: the version falls back and the taxpayer counts as no cooperative.
  TBloco_0* Bloco_0 = nullptr;  // COD_VER and IND_NAT_PJ of its 0000, set by the file component
  // IND_MOV must be imComDados for anything below M001 to be written.
  TRegistroM001& RegistroM001() { return m001_; }
  int QTD_LIN_M() const { return QtdLin(); }
  // M990 as it stands: the lines of the block written so far.
  TRegistroM990 RegistroM990() const { return {QtdLin()}; }
  // The counters of the 9900 entries, one per register type.
  QUINVO_SPED_CONTADOR_DE(RegistroM100Count, "M100")
  QUINVO_SPED_CONTADOR_DE(RegistroM105Count, "M105")
  QUINVO_SPED_CONTADOR_DE(RegistroM110Count, "M110")
  QUINVO_SPED_CONTADOR_DE(RegistroM115Count, "M115")
  QUINVO_SPED_CONTADOR_DE(RegistroM200Count, "M200")
  QUINVO_SPED_CONTADOR_DE(RegistroM205Count, "M205")
  QUINVO_SPED_CONTADOR_DE(RegistroM210Count, "M210")
  QUINVO_SPED_CONTADOR_DE(RegistroM211Count, "M211")
  QUINVO_SPED_CONTADOR_DE(RegistroM215Count, "M215")
  QUINVO_SPED_CONTADOR_DE(RegistroM220Count, "M220")
  QUINVO_SPED_CONTADOR_DE(RegistroM225Count, "M225")
  QUINVO_SPED_CONTADOR_DE(RegistroM230Count, "M230")
  QUINVO_SPED_CONTADOR_DE(RegistroM300Count, "M300")
  QUINVO_SPED_CONTADOR_DE(RegistroM350Count, "M350")
  QUINVO_SPED_CONTADOR_DE(RegistroM400Count, "M400")
  QUINVO_SPED_CONTADOR_DE(RegistroM410Count, "M410")
  QUINVO_SPED_CONTADOR_DE(RegistroM500Count, "M500")
  QUINVO_SPED_CONTADOR_DE(RegistroM505Count, "M505")
  QUINVO_SPED_CONTADOR_DE(RegistroM510Count, "M510")
  QUINVO_SPED_CONTADOR_DE(RegistroM515Count, "M515")
  QUINVO_SPED_CONTADOR_DE(RegistroM600Count, "M600")
  QUINVO_SPED_CONTADOR_DE(RegistroM605Count, "M605")
  QUINVO_SPED_CONTADOR_DE(RegistroM610Count, "M610")
  QUINVO_SPED_CONTADOR_DE(RegistroM611Count, "M611")
  QUINVO_SPED_CONTADOR_DE(RegistroM615Count, "M615")
  QUINVO_SPED_CONTADOR_DE(RegistroM620Count, "M620")
  QUINVO_SPED_CONTADOR_DE(RegistroM625Count, "M625")
  QUINVO_SPED_CONTADOR_DE(RegistroM630Count, "M630")
  QUINVO_SPED_CONTADOR_DE(RegistroM700Count, "M700")
  QUINVO_SPED_CONTADOR_DE(RegistroM800Count, "M800")
  QUINVO_SPED_CONTADOR_DE(RegistroM810Count, "M810")
  TRegistroM001* RegistroM001New() { return &m001_; }
  // M200, M350 and M600 exist once, as members of M001. Despite the name, a second call returns
  // the same record with its earlier values still in place.
  TRegistroM200* RegistroM200New() { return &m001_.RegistroM200; }
  TRegistroM350* RegistroM350New() { return &m001_.RegistroM350; }
  TRegistroM600* RegistroM600New() { return &m001_.RegistroM600; }
  // The newest M100 becomes the parent of the M105 and M110 added after it, so finish one credit
  // before starting the next.
  TRegistroM100* RegistroM100New() { return m001_.RegistroM100.New(); }
  TRegistroM300* RegistroM300New() { return m001_.RegistroM300.New(); }
  TRegistroM400* RegistroM400New() { return m001_.RegistroM400.New(); }
  TRegistroM500* RegistroM500New() { return m001_.RegistroM500.New(); }
  TRegistroM700* RegistroM700New() { return m001_.RegistroM700.New(); }
  TRegistroM800* RegistroM800New() { return m001_.RegistroM800.New(); }
  // Needs no parent check, since M200 is always there; RegistroM200New need not be called first.
  // The same holds for M210, M605 and M610.
  TRegistroM205* RegistroM205New() { return m001_.RegistroM200.RegistroM205.New(); }
  TRegistroM210* RegistroM210New() { return m001_.RegistroM200.RegistroM210.New(); }
  TRegistroM605* RegistroM605New() { return m001_.RegistroM600.RegistroM605.New(); }
  TRegistroM610* RegistroM610New() { return m001_.RegistroM600.RegistroM610.New(); }
  // Each appends under the last parent and raises when there is none.
  TRegistroM105* RegistroM105New() { return LastOf(m001_.RegistroM100, "M105").RegistroM105.New(); }
  TRegistroM110* RegistroM110New() { return LastOf(m001_.RegistroM100, "M110").RegistroM110.New(); }
  // Takes the last M110 of the last M100, with no search further back: if the first M100 has an
  // M110 and the second has none, adding an M115 raises. Both lookups pass M115 as the child code.
  TRegistroM115* RegistroM115New() {
    return LastOf(LastOf(m001_.RegistroM100, "M115").RegistroM110, "M115").RegistroM115.New();
  }
  TRegistroM505* RegistroM505New() { return LastOf(m001_.RegistroM500, "M505").RegistroM505.New(); }
  TRegistroM510* RegistroM510New() { return LastOf(m001_.RegistroM500, "M510").RegistroM510.New(); }
  // Same two-step lookup on the COFINS side, through M500 and M510.
  TRegistroM515* RegistroM515New() {
    return LastOf(LastOf(m001_.RegistroM500, "M515").RegistroM510, "M515").RegistroM515.New();
  }
  // Returns the record embedded in the last M210, so repeated calls give the same one until
  // another M210 is added.
  TRegistroM211* RegistroM211New() { return &LastOf(m001_.RegistroM200.RegistroM210, "M211").RegistroM211; }
  TRegistroM215* RegistroM215New() { return LastOf(m001_.RegistroM200.RegistroM210, "M215").RegistroM215.New(); }
  TRegistroM220* RegistroM220New() { return LastOf(m001_.RegistroM200.RegistroM210, "M220").RegistroM220.New(); }
  // Hangs from the last M220 of the last M210; a new M210 therefore needs its own M220 first.
  TRegistroM225* RegistroM225New() {
    return LastOf(LastOf(m001_.RegistroM200.RegistroM210, "M225").RegistroM220, "M225").RegistroM225.New();
  }
  TRegistroM230* RegistroM230New() { return LastOf(m001_.RegistroM200.RegistroM210, "M230").RegistroM230.New(); }
  // Embedded in the last M610, like M211 in M210.
  TRegistroM611* RegistroM611New() { return &LastOf(m001_.RegistroM600.RegistroM610, "M611").RegistroM611; }
  TRegistroM615* RegistroM615New() { return LastOf(m001_.RegistroM600.RegistroM610, "M615").RegistroM615.New(); }
  TRegistroM620* RegistroM620New() { return LastOf(m001_.RegistroM600.RegistroM610, "M620").RegistroM620.New(); }
  TRegistroM625* RegistroM625New() {
    return LastOf(LastOf(m001_.RegistroM600.RegistroM610, "M625").RegistroM620, "M625").RegistroM625.New();
  }
  TRegistroM630* RegistroM630New() { return LastOf(m001_.RegistroM600.RegistroM610, "M630").RegistroM630.New(); }
  // Goes under the M400 added last, which need not be the one LocalizaRegistroM400 returned. To
  // extend a found record, append to its own RegistroM410 list.
  TRegistroM410* RegistroM410New() { return LastOf(m001_.RegistroM400, "M410").RegistroM410.New(); }
  // The same caution applies to a record found by LocalizaRegistroM800.
  TRegistroM810* RegistroM810New() { return LastOf(m001_.RegistroM800, "M810").RegistroM810.New(); }

  // Writes the whole tree; a second call writes it again.
  void WriteRegistroM001();
  // Call it after the tree is written, because the line count covers what has been written so far.
  void WriteRegistroM990() { WriteClose(TRegistroM990::Rows()); }
  // Pointers to list records handed out earlier must not be used after this.
  void LimpaRegistros() override;
  // Adds to out without emptying it; M001 and M990 are not among the codes.
  void AppendChildEntries(std::vector<Entry9900>& out) const;

 private:
  LineContext Ctx() const;
  bool Cooperativa() const;

  // Replaced by assignment on reset, so the addresses of M001, M200, M350 and M600 stay the same
  // while their values return to the defaults.
  TRegistroM001 m001_;
};

}  // namespace quinvo::sped::contribuicoes
