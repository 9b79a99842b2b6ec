/*
 * Declares the records of the block through field-list macros and the class that collects, counts
 * and writes them. TBloco_F keeps one tree: F001 at the root, F010 records below it, and in each
 * F010 a separate list for every operation type, some with children of their own. The New methods
 * fill the tree by appending to the last parent, so calls have to go from parent to child.
 * WriteRegistroF001 reads the tree together with the period and Bloco_0, which must both be set by
 * then. WriteRegistroF990 follows it, and LimpaRegistros makes the block ready for reuse.
 */
#pragma once
// Block F: other operations of each establishment (F010): operations giving
// rise to credits or contributions (F100), credits on fixed assets (F120,
// F130) and opening stock (F150), real-estate activity (F200), the cash and
// accrual consolidations (F500 to F560), withholdings (F600), other
// deductions (F700) and credits of corporate events (F800). The processes
// of F500, F510 and F560 (F509, F519, F569) are held but never written.
#include <string>
#include <vector>

#include "sped/contribuicoes/block_0.h"
#include "sped/contribuicoes/codes.h"
#include "sped/contribuicoes/list_writer.h"

namespace quinvo::sped::contribuicoes {

// Shared by seven process records: F111, F129, F139, F211, F509, F519 and F569. A change here
// reaches them all. F559 has a field list of its own further down because its number uses another
// format.
#define RF_PROC(F) F(std::string, NUM_PROC, "t") F(TFiscOrigemProcesso, IND_PROC, "c:OrigemProcesso")
// Registered ahead of F100, which holds a TRegistroF111List by value and so needs that type to
// exist. The same order holds through the rest of the records: children first, then the parent,
// with F010 and F001 at the end because they hold the lists of everything before them.
QUINVO_SPED_REGISTER(TRegistroF111, "F111", RF_PROC)

#define RF100(F)                                                                                     \
  F(TFiscIndTpOperacaoReceita, IND_OPER, "c:IndTpOperacaoReceita") F(std::string, COD_PART, "t")    \
  F(std::string, COD_ITEM, "t") F(Date, DT_OPER, "d?") F(double, VL_OPER, "v2")                      \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_BC_PIS, "v:0.0000") F(double, ALIQ_PIS, "v:0.0000") \
  F(double, VL_PIS, "v2") F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_BC_COFINS, "v:0.0000") \
  F(double, ALIQ_COFINS, "v:0.0000") F(double, VL_COFINS, "v2") F(TFiscNatBcCred, NAT_BC_CRED, "c:NatBcCred") \
  F(TFiscIndOrigCred, IND_ORIG_CRED, "c:IndOrigCred") F(std::string, COD_CTA, "t")                  \
  F(std::string, COD_CCUS, "t") F(std::string, DESC_DOC_OPER, "t")
QUINVO_SPED_REGISTER(TRegistroF100, "F100", RF100, TRegistroF111List RegistroF111;)

// Credits on depreciation (F120) and on acquisition (F130) of fixed assets.
QUINVO_SPED_REGISTER(TRegistroF129, "F129", RF_PROC)
#define RF120(F)                                                                                     \
  F(TFiscNatBcCred, NAT_BC_CRED, "c:NatBcCred") F(TFiscIdentBemImob, IDENT_BEM_IMOB, "c:IdentBemImob") \
  F(TFiscIndOrigCred, IND_ORIG_CRED, "c:IndOrigCred") F(TFiscIndUtilBemImob, IND_UTIL_BEM_IMOB, "c:IndUtilBemImob") \
  F(double, VL_OPER_DEP, "v2") F(double, PARC_OPER_NAO_BC_CRED, "v2") F(TFiscCstPis, CST_PIS, "c:CstPis") \
  F(double, VL_BC_PIS, "v2") F(double, ALIQ_PIS, "f4") F(double, VL_PIS, "v2")                       \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_BC_COFINS, "v2") F(double, ALIQ_COFINS, "f4") \
  F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t") F(std::string, COD_CCUS, "t")              \
  F(std::string, DESC_BEM_IMOB, "t")
QUINVO_SPED_REGISTER(TRegistroF120, "F120", RF120, TRegistroF129List RegistroF129;)
QUINVO_SPED_REGISTER(TRegistroF139, "F139", RF_PROC)
#define RF130(F)                                                                                     \
  F(TFiscNatBcCred, NAT_BC_CRED, "c:NatBcCred") F(TFiscIdentBemImob, IDENT_BEM_IMOB, "c:IdentBemImob") \
  F(TFiscIndOrigCred, IND_ORIG_CRED, "c:IndOrigCred") F(TFiscIndUtilBemImob, IND_UTIL_BEM_IMOB, "c:IndUtilBemImob") \
  F(std::string, MES_OPER_AQUIS, "t") F(double, VL_OPER_AQUIS, "v2") F(double, PARC_OPER_NAO_BC_CRED, "v2?") \
  F(double, VL_BC_CRED, "v2") F(TFiscIndNrParc, IND_NR_PARC, "c:IndNrParc") F(TFiscCstPis, CST_PIS, "c:CstPis") \
  F(double, VL_BC_PIS, "v2") F(double, ALIQ_PIS, "f4") F(double, VL_PIS, "v2")                       \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_BC_COFINS, "v2") F(double, ALIQ_COFINS, "f4") \
  F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t") F(std::string, COD_CCUS, "t")              \
  F(std::string, DESC_BEM_IMOB, "t")
QUINVO_SPED_REGISTER(TRegistroF130, "F130", RF130, TRegistroF139List RegistroF139;)
// Credit on opening stock.
#define RF150(F)                                                                                     \
  F(TFiscNatBcCred, NAT_BC_CRED, "c:NatBcCred") F(double, VL_TOT_EST, "v2") F(double, EST_IMP, "v2")  \
  F(double, VL_BC_EST, "v2") F(double, VL_BC_MEN_EST, "v2") F(TFiscCstPis, CST_PIS, "c:CstPis")      \
  F(double, ALIQ_PIS, "f4") F(double, VL_CRED_PIS, "v2") F(TFiscCstCofins, CST_COFINS, "c:CstCofins") \
  F(double, ALIQ_COFINS, "f4") F(double, VL_CRED_COFINS, "v2") F(std::string, DESC_EST, "t") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroF150, "F150", RF150)
// Real-estate activity: the unit sold (F200) with its incurred (F205) and
// budgeted (F210) costs.
#define RF205(F)                                                                                     \
  F(double, VL_CUS_INC_ACUM_ANT, "v2") F(double, VL_CUS_INC_PER_ESC, "v2") F(double, VL_CUS_INC_ACUM, "v2") \
  F(double, VL_EXC_BC_CUS_INC_ACUM, "v2") F(double, VL_BC_CUS_INC, "v2") F(TFiscCstPis, CST_PIS, "c:CstPis") \
  F(double, ALIQ_PIS, "f4") F(double, VL_CRED_PIS_ACUM, "v2") F(double, VL_CRED_PIS_DESC_ANT, "v2")  \
  F(double, VL_CRED_PIS_DESC, "v2") F(double, VL_CRED_PIS_DESC_FUT, "v2") F(TFiscCstCofins, CST_COFINS, "c:CstCofins") \
  F(double, ALIQ_COFINS, "f4") F(double, VL_CRED_COFINS_ACUM, "v2") F(double, VL_CRED_COFINS_DESC_ANT, "v2") \
  F(double, VL_CRED_COFINS_DESC, "v2") F(double, VL_CRED_COFINS_DESC_FUT, "v2")
QUINVO_SPED_REGISTER(TRegistroF205, "F205", RF205)
#define RF210(F)                                                                                     \
  F(double, VL_CUS_ORC, "v2") F(double, VL_EXC, "v2") F(double, VL_CUS_ORC_AJU, "v2") F(double, VL_BC_CRED, "v2") \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, ALIQ_PIS, "f4") F(double, VL_CRED_PIS_UTIL, "v2")    \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, ALIQ_COFINS, "f4") F(double, VL_CRED_COFINS_UTIL, "v2")
QUINVO_SPED_REGISTER(TRegistroF210, "F210", RF210)
QUINVO_SPED_REGISTER(TRegistroF211, "F211", RF_PROC)
#define RF200(F)                                                                                     \
  F(std::string, IND_OPER, "t") F(std::string, UNID_IMOB, "t") F(std::string, IDENT_EMP, "t")        \
  F(std::string, DESC_UNID_IMOB, "t") F(std::string, NUM_CONT, "t") F(std::string, CPF_CNPJ_ADQU, "t") \
  F(Date, DT_OPER, "d?") F(double, VL_TOT_VEND, "v2") F(double, VL_REC_ACUM, "v2") F(double, VL_TOT_REC, "v2") \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_BC_PIS, "v2") F(double, ALIQ_PIS, "f4") F(double, VL_PIS, "v2") \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_BC_COFINS, "v2") F(double, ALIQ_COFINS, "f4") \
  F(double, VL_COFINS, "v2") F(double, PERC_REC_RECEB, "v2") F(std::string, IND_NAT_EMP, "t")       \
  F(std::string, INF_COMP, "t")
QUINVO_SPED_REGISTER(TRegistroF200, "F200", RF200, TRegistroF205 RegistroF205; TRegistroF210List RegistroF210;
                     TRegistroF211List RegistroF211;)

QUINVO_SPED_REGISTER(TRegistroF509, "F509", RF_PROC)
QUINVO_SPED_REGISTER(TRegistroF519, "F519", RF_PROC)
QUINVO_SPED_REGISTER(TRegistroF569, "F569", RF_PROC)
#define RF500(F)                                                                                     \
  F(double, VL_REC_CAIXA, "v2") F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_DESC_PIS, "v2")     \
  F(double, VL_BC_PIS, "f2") F(double, ALIQ_PIS, "f4") F(double, VL_PIS, "v2")                       \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_DESC_COFINS, "v2") F(double, VL_BC_COFINS, "f2") \
  F(double, ALIQ_COFINS, "f4") F(double, VL_COFINS, "v2") F(std::string, COD_MOD, "t")               \
  F(int64_t, CFOP, "n4?") F(std::string, COD_CTA, "t") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroF500, "F500", RF500, TRegistroF509List RegistroF509;)

#define RF510(F)                                                                                     \
  F(double, VL_REC_CAIXA, "v2") F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_DESC_PIS, "v2")     \
  F(double, QUANT_BC_PIS, "v2") F(double, ALIQ_PIS_QUANT, "v2") F(double, VL_PIS, "v2")              \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_DESC_COFINS, "v2") F(double, QUANT_BC_COFINS, "v2") \
  F(double, ALIQ_COFINS_QUANT, "v2") F(double, VL_COFINS, "v2") F(std::string, COD_MOD, "t")         \
  F(int64_t, CFOP, "n4") F(std::string, COD_CTA, "t") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroF510, "F510", RF510, TRegistroF519List RegistroF519;)

// Revenue received by its origin (cash basis).
#define RF525(F)                                                                                     \
  F(double, VL_REC, "v2") F(TFiscInd_Rec, IND_REC, "c:Ind_Rec") F(std::string, CNPJ_CPF, "t")        \
  F(std::string, NUM_DOC, "t") F(std::string, COD_ITEM, "t") F(double, VL_REC_DET, "v2")             \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(std::string, INFO_COMPL, "t") \
  F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroF525, "F525", RF525)
// Accrual basis by rate (F550); its processes pad the number to 20 and write
// "no origin" as 0 (the writer's rule).
#define RF559(F) F(std::string, NUM_PROC, "t20") F(TFiscOrigemProcesso, IND_PROC, "c:OrigemProcesso")
QUINVO_SPED_REGISTER(TRegistroF559, "F559", RF559)
#define RF550(F)                                                                                     \
  F(double, VL_REC_COMP, "v2") F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_DESC_PIS, "v2")      \
  F(double, VL_BC_PIS, "f2") F(double, ALIQ_PIS, "f4") F(double, VL_PIS, "v2")                       \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_DESC_COFINS, "v2") F(double, VL_BC_COFINS, "f2") \
  F(double, ALIQ_COFINS, "f4") F(double, VL_COFINS, "v2") F(std::string, COD_MOD, "t")               \
  F(int64_t, CFOP, "n4?") F(std::string, COD_CTA, "t") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroF550, "F550", RF550, TRegistroF559List RegistroF559;)

#define RF560(F)                                                                                     \
  F(double, VL_REC_COMP, "v2") F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_DESC_PIS, "v2")      \
  F(double, QUANT_BC_PIS, "f3") F(double, ALIQ_PIS_QUANT, "f4") F(double, VL_PIS, "v2")              \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_DESC_COFINS, "v2") F(double, QUANT_BC_COFINS, "f3") \
  F(double, ALIQ_COFINS_QUANT, "f4") F(double, VL_COFINS, "v2") F(std::string, COD_MOD, "t")         \
  F(int64_t, CFOP, "n4?") F(std::string, COD_CTA, "t") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroF560, "F560", RF560, TRegistroF569List RegistroF569;)

// Withholdings at source, other deductions and credits taken over in
// corporate events.
#define RF600(F)                                                                                     \
  F(TFiscIndNatRetFonte, IND_NAT_RET, "c:IndNatRetFonte") F(Date, DT_RET, "d?") F(double, VL_BC_RET, "f4") \
  F(double, VL_RET, "v2") F(std::string, COD_REC, "t") F(uint8_t, IND_NAT_REC, "c:IndNatRecF600")   \
  F(std::string, CNPJ, "t") F(double, VL_RET_PIS, "v2") F(double, VL_RET_COFINS, "v2") F(std::string, IND_DEC, "t")
QUINVO_SPED_REGISTER(TRegistroF600, "F600", RF600)
#define RF700(F)                                                                                     \
  F(TFiscIndOrigemDiversas, IND_ORI_DED, "c:IndOrigemDiversas") F(TFiscIndNatDeducao, IND_NAT_DED, "c:IndNatDeducao") \
  F(double, VL_DED_PIS, "v2") F(double, VL_DED_COFINS, "v2") F(double, VL_BC_OPER, "v2") F(std::string, CNPJ, "t") \
  F(std::string, INF_COMP, "t")
QUINVO_SPED_REGISTER(TRegistroF700, "F700", RF700)
#define RF800(F)                                                                                     \
  F(std::string, IND_NAT_EVEN, "t") F(Date, DT_EVEN, "d?") F(std::string, CNPJ_SUCED, "t")           \
  F(std::string, PA_CONT_CRED, "t") F(TFiscCodCred, COD_CRED, "c:CodCred") F(double, VL_CRED_PIS, "v2") \
  F(double, VL_CRED_COFINS, "v2") F(double, PER_CRED_CIS, "v2")
QUINVO_SPED_REGISTER(TRegistroF800, "F800", RF800)

#define RF010(F) F(std::string, CNPJ, "t14")
QUINVO_SPED_REGISTER(TRegistroF010, "F010", RF010, TRegistroF100List RegistroF100; TRegistroF120List RegistroF120;
                     TRegistroF130List RegistroF130; TRegistroF150List RegistroF150; TRegistroF200List RegistroF200;
                     TRegistroF500List RegistroF500; TRegistroF510List RegistroF510; TRegistroF525List RegistroF525;
                     TRegistroF550List RegistroF550; TRegistroF560List RegistroF560; TRegistroF600List RegistroF600;
                     TRegistroF700List RegistroF700; TRegistroF800List RegistroF800;)

QUINVO_SPED_REGISTER_FROM(TRegistroF001, TOpenBlocos, "F001", QUINVO_EPC_OPEN, TRegistroF010List RegistroF010;)
#define RF990(F) F(int, QTD_LIN_F, "n")
QUINVO_SPED_REGISTER(TRegistroF990, "F990", RF990)

class TBloco_F : public TBlocoSped {
 public:
  // Lets the caller set the fields of F001 directly. IND_MOV decides how far the writer goes: with
  // anything but imComDados it stops after the F001 line, even if F010 records were appended.
  TRegistroF001& RegistroF001() { return f001_; }
  // Reads the running total of lines, so a call before writing has ended gives a partial figure.
  int QTD_LIN_F() const { return QtdLin(); }
  // F990 as it stands: the lines of the block written so far.
  TRegistroF990 RegistroF990() const { return {QtdLin()}; }
  // The counters of the 9900 entries, one per register type.
  QUINVO_SPED_CONTADOR_DE(RegistroF010Count, "F010")
  QUINVO_SPED_CONTADOR_DE(RegistroF100Count, "F100")
  QUINVO_SPED_CONTADOR_DE(RegistroF111Count, "F111")
  QUINVO_SPED_CONTADOR_DE(RegistroF120Count, "F120")
  QUINVO_SPED_CONTADOR_DE(RegistroF129Count, "F129")
  QUINVO_SPED_CONTADOR_DE(RegistroF130Count, "F130")
  QUINVO_SPED_CONTADOR_DE(RegistroF139Count, "F139")
  QUINVO_SPED_CONTADOR_DE(RegistroF150Count, "F150")
  QUINVO_SPED_CONTADOR_DE(RegistroF200Count, "F200")
  QUINVO_SPED_CONTADOR_DE(RegistroF205Count, "F205")
  QUINVO_SPED_CONTADOR_DE(RegistroF210Count, "F210")
  QUINVO_SPED_CONTADOR_DE(RegistroF211Count, "F211")
  QUINVO_SPED_CONTADOR_DE(RegistroF500Count, "F500")
  QUINVO_SPED_CONTADOR_DE(RegistroF509Count, "F509")
  QUINVO_SPED_CONTADOR_DE(RegistroF510Count, "F510")
  QUINVO_SPED_CONTADOR_DE(RegistroF519Count, "F519")
  QUINVO_SPED_CONTADOR_DE(RegistroF525Count, "F525")
  QUINVO_SPED_CONTADOR_DE(RegistroF550Count, "F550")
  QUINVO_SPED_CONTADOR_DE(RegistroF559Count, "F559")
  QUINVO_SPED_CONTADOR_DE(RegistroF560Count, "F560")
  QUINVO_SPED_CONTADOR_DE(RegistroF569Count, "F569")
  QUINVO_SPED_CONTADOR_DE(RegistroF600Count, "F600")
  QUINVO_SPED_CONTADOR_DE(RegistroF700Count, "F700")
  QUINVO_SPED_CONTADOR_DE(RegistroF800Count, "F800")
  TRegistroF001* RegistroF001New() { return &f001_; }
  // Opens a new establishment, and from then on the methods below add to it. There is no way back
  // to an earlier F010 through these methods: after a second F010, RegistroF100New fills the
  // second. A caller that still needs the first has to keep the pointer returned here and append
  // to its lists directly.
  TRegistroF010* RegistroF010New() { return f001_.RegistroF010.New(); }
  // Each appends under the last parent; with none, the list's index error.
  TRegistroF100* RegistroF100New() { return LastF010("F100").RegistroF100.New(); }
  // Goes two levels down, to the last F100 of the last F010, and fails if either list is empty.
  TRegistroF111* RegistroF111New();
  // The period is not looked at when a record is added. F500, F510, F525 and F550 are accepted
  // here for any DT_INI, but the writer puts them out only when the period starts in 2012 or
  // later; otherwise they stay in the tree without lines or counts.
  TRegistroF500* RegistroF500New() { return LastF010("F500").RegistroF500.New(); }
  TRegistroF510* RegistroF510New() { return LastF010("F510").RegistroF510.New(); }
  TRegistroF560* RegistroF560New() { return LastF010("F560").RegistroF560.New(); }
  // F120 and F130 are separate lists, and the writer puts out all F120 with their F129 before the
  // first F130.
  TRegistroF120* RegistroF120New() { return LastF010("F120").RegistroF120.New(); }
  // Looks up the last F010, then the last F120 in it, and appends there. For two F120 records with
  // one process each, the calls must run F120, F129, F120, F129; calling F120 twice first would
  // put both processes under the second.
  TRegistroF129* RegistroF129New() { return LastOf(LastF010("F129").RegistroF120, "F129").RegistroF129.New(); }
  TRegistroF130* RegistroF130New() { return LastF010("F130").RegistroF130.New(); }
  // Same path as F129 but through the F130 list, so adding an F120 in between does not change the
  // parent found here.
  TRegistroF139* RegistroF139New() { return LastOf(LastF010("F139").RegistroF130, "F139").RegistroF139.New(); }
  TRegistroF150* RegistroF150New() { return LastF010("F150").RegistroF150.New(); }
  TRegistroF200* RegistroF200New() { return LastF010("F200").RegistroF200.New(); }
  // Nothing is appended: F200 holds exactly one F205 by value, and this returns its address. Two
  // calls under the same F200 give the same object, so a second filling overwrites the first. The
  // record exists even if this method is not called, and the writer then puts it out with the
  // values it has, provided the regime test allows F205.
  TRegistroF205* RegistroF205New() { return &LastOf(LastF010("F205").RegistroF200, "F205").RegistroF205; }
  // Unlike F205, the F210 records form a list, so each call adds another one to the last F200.
  // They are written after the F205 line whatever the order of the calls.
  TRegistroF210* RegistroF210New() { return LastOf(LastF010("F210").RegistroF200, "F210").RegistroF210.New(); }
  TRegistroF211* RegistroF211New() { return LastOf(LastF010("F211").RegistroF200, "F211").RegistroF211.New(); }
  TRegistroF525* RegistroF525New() { return LastF010("F525").RegistroF525.New(); }
  TRegistroF550* RegistroF550New() { return LastF010("F550").RegistroF550.New(); }
  // The parent is the last F550. Its children share the fate of F550 in the writer: for a period
  // starting before 2012 neither is written.
  TRegistroF559* RegistroF559New() { return LastOf(LastF010("F559").RegistroF550, "F559").RegistroF559.New(); }
  TRegistroF600* RegistroF600New() { return LastF010("F600").RegistroF600.New(); }
  TRegistroF700* RegistroF700New() { return LastF010("F700").RegistroF700.New(); }
  TRegistroF800* RegistroF800New() { return LastF010("F800").RegistroF800.New(); }
  // Null is allowed and makes the writer put out F205, as does any regime in its 0110 other than
  // codEscrOpIncCumulativo. The pointer is only read during WriteRegistroF001, so the object must
  // live at least until that call ends. LimpaRegistros leaves the pointer as it is, which means a
  // reused block goes on reading the same Bloco_0.
  TBloco_0* Bloco_0 = nullptr;  // its 0110 decides whether F205 is written; set by the file component
  // Held under their parents; the writer never writes nor counts them.
  TRegistroF509* RegistroF509New() { return LastOf(LastF010("F509").RegistroF500, "F509").RegistroF509.New(); }
  // Needs an F510 in the last F010, even though the record gets no line of its own.
  TRegistroF519* RegistroF519New() { return LastOf(LastF010("F519").RegistroF510, "F519").RegistroF519.New(); }
  TRegistroF569* RegistroF569New() { return LastOf(LastF010("F569").RegistroF560, "F569").RegistroF569.New(); }

  // Writes the block's lines once per generation; a second call adds nothing.
  void WriteRegistroF001();
  // Closes the block, so it belongs after WriteRegistroF001, when the lines to be totalled are
  // there. It does not depend on IND_MOV: a block without data is closed in the same way, after
  // its single F001 line.
  void WriteRegistroF990() { WriteClose(TRegistroF990::Rows()); }
  // Clears the tree, the written lines, the counts and the written_ flag together. Leaving out any
  // one would carry data of the last generation into the next, or keep the next from being
  // written. The dates of the period are not assigned here.
  void LimpaRegistros() override;
  // Lists the record types whose lines the writer counts, without F001 and F990. F509, F519 and
  // F569 are absent although they have counters, because no lines are written for them and an
  // entry would announce records the file does not contain. Whoever makes the writer put them out
  // has to add them here too.
  void AppendChildEntries(std::vector<Entry9900>& out) const {
    AppendEntries(out, {"F010", "F100", "F111", "F120", "F129", "F130", "F139", "F150", "F200", "F205", "F210",
                        "F211", "F500", "F510", "F525", "F550", "F559", "F560", "F600", "F700", "F800"});
  }

 private:
  // First step of every lookup below F010. It returns a reference into the tree, so changes made
  // through it are changes to the block's own data.
  TRegistroF010& LastF010(const char*) { return LastByIndex(f001_.RegistroF010); }
  // Second step, for records that hang one level below an F010 child. The caller resolves the F010
  // first and passes the list itself, which is why the method needs no access to the block and can
  // be static. It takes the list as const yet returns a record that can be changed: the const
  // covers the list, not the records it refers to.
  template <class List>
  static typename List::value_type& LastOf(const List& l, const char*) {
    return LastByIndex(l);
  }

  // Owns all records of the block. RegistroF001 and RegistroF001New both give access to this one
  // object, which keeps its address through LimpaRegistros because only its value is replaced.
  // Pointers to F010 and lower records do not carry over and have to be taken again.
  TRegistroF001 f001_;
  // Guards WriteRegistroF001 alone. It becomes true before the first line is written and false
  // again only in LimpaRegistros, so all records must be in the tree before the first call.
  bool written_ = false;
};

}  // namespace quinvo::sped::contribuicoes
