/*
 * Declares the data types of block C as macro field lists: each F row gives a member its type, its
 * name and the format code it is written with, and QUINVO_SPED_REGISTER joins a list with the
 * register's code and its child lists. The Tratado views name the members of an existing register
 * again with other format codes, so they carry _ in place of a type. Nothing is included here, so
 * the macros, the value types, the code enums and std::function must be declared before this
 * header is read. Children come before their parent, which holds their lists.
 */
#pragma once
// Block C below each establishment, besides the goods documents: NF-e
// consolidations (C180, C190), consumer sales and fiscal printers (C380,
// C395, C400, C490), utility bills and their consolidation (C500, C600) and
// the CF-e SAT summaries (C860). Included by block_c.h (see
// sped/txt/registers.h for the notation; ver>=6 is layout 3.20).

namespace quinvo::sped::contribuicoes {

// The process reference that closes a family (C188, C198, C489, C499, C509,
// C609, C890).
#define RC_PROC(F) F(std::string, NUM_PROC, "t") F(TFiscOrigemProcesso, IND_PROC, "c:OrigemProcesso")

// ---- C180 / C190: NF-e consolidated by item ----
#define PC_RC181(F)                                                                                     \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(std::string, CFOP, "t4") F(double, VL_ITEM, "v2")            \
  F(TSpedVariant, VL_DESC, "v2~") F(TSpedVariant, VL_BC_PIS, "v2~") F(TSpedVariant, ALIQ_PIS, "f4~")  \
  F(TSpedVariant, QUANT_BC_PIS, "v3~") F(TSpedVariant, ALIQ_PIS_QUANT, "f4~") F(TSpedVariant, VL_PIS, "v2~") \
  F(std::string, COD_CTA, "t")
// Must precede C180, whose declaration names TRegistroC181List. A TSpedVariant with a ~ code can
// leave its field empty, while a double such as VL_ITEM always holds a number, so changing one
// type to the other changes what a missing value looks like in the file. Format codes differ
// between registers that look alike: QUANT_BC_PIS is v3~ here, v2/3~ in C191 and f3~ in C481, and
// CFOP is text here but an int in C191. Rows therefore cannot be copied from one register to
// another without checking each code.
QUINVO_SPED_REGISTER(TRegistroC181, "C181", PC_RC181)
#define PC_RC185(F)                                                                                     \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(std::string, CFOP, "t4") F(double, VL_ITEM, "v2")   \
  F(TSpedVariant, VL_DESC, "v2~") F(TSpedVariant, VL_BC_COFINS, "v2~") F(TSpedVariant, ALIQ_COFINS, "f4~") \
  F(TSpedVariant, QUANT_BC_COFINS, "v3~") F(TSpedVariant, ALIQ_COFINS_QUANT, "f4~")                  \
  F(TSpedVariant, VL_COFINS, "v2~") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC185, "C185", PC_RC185)
QUINVO_SPED_REGISTER(TRegistroC188, "C188", RC_PROC)
#define PC_RC180(F)                                                                                     \
  F(std::string, COD_MOD, "t2") F(Date, DT_DOC_INI, "d?") F(Date, DT_DOC_FIN, "d?") F(std::string, COD_ITEM, "t") \
  F(std::string, COD_NCM, "t") F(std::string, EX_IPI, "t") F(double, VL_TOT_ITEM, "v2")
QUINVO_SPED_REGISTER(TRegistroC180, "C180", PC_RC180, TRegistroC181List RegistroC181; TRegistroC185List RegistroC185;
                     TRegistroC188List RegistroC188;)

#define PC_RC191(F)                                                                                     \
  F(std::string, CNPJ_CPF_PART, "t") F(TFiscCstPis, CST_PIS, "c:CstPis") F(int, CFOP, "n4")          \
  F(double, VL_ITEM, "v2") F(TSpedVariant, VL_DESC, "v2~") F(TSpedVariant, VL_BC_PIS, "v2/2~")        \
  F(TSpedVariant, ALIQ_PIS, "f4~") F(TSpedVariant, QUANT_BC_PIS, "v2/3~") F(TSpedVariant, ALIQ_PIS_QUANT, "f4~") \
  F(TSpedVariant, VL_PIS, "v2~") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC191, "C191", PC_RC191)
// VL_COFINS is an amount, never empty (unlike VL_PIS of C191).
#define PC_RC195(F)                                                                                     \
  F(std::string, CNPJ_CPF_PART, "t") F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(int, CFOP, "n4") \
  F(double, VL_ITEM, "v2") F(TSpedVariant, VL_DESC, "v2~") F(TSpedVariant, VL_BC_COFINS, "v2/2~")     \
  F(TSpedVariant, ALIQ_COFINS, "f4~") F(TSpedVariant, QUANT_BC_COFINS, "v2/3~")                      \
  F(TSpedVariant, ALIQ_COFINS_QUANT, "f4~") F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC195, "C195", PC_RC195)
QUINVO_SPED_REGISTER(TRegistroC198, "C198", RC_PROC)
#define RC199(F)                                                                                     \
  F(TFiscDoctoImporta, COD_DOC_IMP, "c:DoctoImporta") F(std::string, NUM_DOC__IMP, "t")             \
  F(double, VL_PIS_IMP, "v2") F(double, VL_COFINS_IMP, "v2") F(std::string, NUM_ACDRAW, "t")
QUINVO_SPED_REGISTER(TRegistroC199, "C199", RC199)
#define PC_RC190(F)                                                                                     \
  F(std::string, COD_MOD, "t2") F(Date, DT_REF_INI, "d?") F(Date, DT_REF_FIN, "d?") F(std::string, COD_ITEM, "t") \
  F(std::string, COD_NCM, "t") F(std::string, EX_IPI, "t") F(double, VL_TOT_ITEM, "v2")
QUINVO_SPED_REGISTER(TRegistroC190, "C190", PC_RC190, TRegistroC191List RegistroC191; TRegistroC195List RegistroC195;
                     TRegistroC198List RegistroC198; TRegistroC199List RegistroC199;)

// ---- C380 / C395: consumer sales invoices ----
#define RC381(F)                                                                                     \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(std::string, COD_ITEM, "t") F(double, VL_ITEM, "v2")         \
  F(TSpedVariant, VL_BC_PIS, "v2~") F(TSpedVariant, ALIQ_PIS, "f4~") F(TSpedVariant, QUANT_BC_PIS, "v2/3~") \
  F(TSpedVariant, ALIQ_PIS_QUANT, "f4~") F(TSpedVariant, VL_PIS, "v2~") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC381, "C381", RC381)
#define RC385(F)                                                                                     \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(std::string, COD_ITEM, "t") F(double, VL_ITEM, "v2") \
  F(TSpedVariant, VL_BC_COFINS, "v2~") F(TSpedVariant, ALIQ_COFINS, "f4~")                           \
  F(TSpedVariant, QUANT_BC_COFINS, "v2/3~") F(TSpedVariant, ALIQ_COFINS_QUANT, "f4~")                \
  F(TSpedVariant, VL_COFINS, "v2~") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC385, "C385", RC385)
#define RC380(F)                                                                                     \
  F(std::string, COD_MOD, "t2") F(Date, DT_DOC_INI, "d?") F(Date, DT_DOC_FIN, "d?") F(int, NUM_DOC_INI, "n6?") \
  F(int, NUM_DOC_FIN, "n6?") F(double, VL_DOC, "v2") F(double, VL_DOC_CANC, "v2")
QUINVO_SPED_REGISTER(TRegistroC380, "C380", RC380, TRegistroC381List RegistroC381; TRegistroC385List RegistroC385;)
#define RC396(F)                                                                                     \
  F(std::string, COD_ITEM, "t") F(double, VL_ITEM, "v2") F(double, VL_DESC, "v2")                    \
  F(TFiscNatBcCred, NAT_BC_CRED, "c:NatBcCred") F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_BC_PIS, "v2") \
  F(double, ALIQ_PIS, "f4") F(double, VL_PIS, "v2") F(TFiscCstCofins, CST_COFINS, "c:CstCofins")     \
  F(double, VL_BC_COFINS, "v2") F(double, ALIQ_COFINS, "f4") F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC396, "C396", RC396)
#define RC395(F)                                                                                     \
  F(std::string, COD_MOD, "t") F(std::string, COD_PART, "t") F(std::string, SER, "t") F(std::string, SUB_SER, "t") \
  F(std::string, NUM_DOC, "t") F(Date, DT_DOC, "d?") F(double, VL_DOC, "v2")
QUINVO_SPED_REGISTER(TRegistroC395, "C395", RC395, TRegistroC396List RegistroC396;)

// ---- C400 / C490: fiscal printers ----
// The five PIS (COFINS) values of C481, C485, C491 and C495 are written by
// VDFill without a before-write handler; with one, by the handler's flags
// (the ...Tratado layouts).
#define RC481(F)                                                                                     \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_ITEM, "v2") F(TSpedVariant, VL_BC_PIS, "f2~")     \
  F(TSpedVariant, ALIQ_PIS, "f4~") F(TSpedVariant, QUANT_BC_PIS, "f3~") F(TSpedVariant, ALIQ_PIS_QUANT, "f4~") \
  F(TSpedVariant, VL_PIS, "f2~") F(std::string, COD_ITEM, "t") F(std::string, COD_CTA, "t")
#define RC481TRATADO(F)                                                                              \
  F(_, CST_PIS, "c:CstPis") F(_, VL_ITEM, "v2") F(_, VL_BC_PIS, "f2") F(_, ALIQ_PIS, "f4")          \
  F(_, QUANT_BC_PIS, "f3") F(_, ALIQ_PIS_QUANT, "f4") F(_, VL_PIS, "v2") F(_, COD_ITEM, "t") F(_, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC481, "C481", RC481)
QUINVO_SPED_VIEW(TRegistroC481Tratado, TRegistroC481, RC481TRATADO)
#define RC485(F)                                                                                     \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_ITEM, "v2") F(TSpedVariant, VL_BC_COFINS, "f2~") \
  F(TSpedVariant, ALIQ_COFINS, "f4~") F(TSpedVariant, QUANT_BC_COFINS, "f3~")                        \
  F(TSpedVariant, ALIQ_COFINS_QUANT, "f4~") F(TSpedVariant, VL_COFINS, "f2~") F(std::string, COD_ITEM, "t") \
  F(std::string, COD_CTA, "t")
#define RC485TRATADO(F)                                                                              \
  F(_, CST_COFINS, "c:CstCofins") F(_, VL_ITEM, "v2") F(_, VL_BC_COFINS, "f2") F(_, ALIQ_COFINS, "f4") \
  F(_, QUANT_BC_COFINS, "f3") F(_, ALIQ_COFINS_QUANT, "f4") F(_, VL_COFINS, "v2") F(_, COD_ITEM, "t") \
  F(_, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC485, "C485", RC485)
QUINVO_SPED_VIEW(TRegistroC485Tratado, TRegistroC485, RC485TRATADO)
#define PC_RC405(F)                                                                                     \
  F(Date, DT_DOC, "d?") F(int, CRO, "n3") F(int, CRZ, "n6") F(int, NUM_COO_FIN, "n6") F(double, GT_FIN, "v2") \
  F(double, VL_BRT, "v2")
QUINVO_SPED_REGISTER(TRegistroC405, "C405", PC_RC405, TRegistroC481List RegistroC481; TRegistroC485List RegistroC485;)
QUINVO_SPED_REGISTER(TRegistroC489, "C489", RC_PROC)
#define PC_RC400(F) F(std::string, COD_MOD, "t") F(std::string, ECF_MOD, "t") F(std::string, ECF_FAB, "t") F(int, ECF_CX, "n3")
QUINVO_SPED_REGISTER(TRegistroC400, "C400", PC_RC400, TRegistroC405List RegistroC405; TRegistroC489List RegistroC489;)

#define RC491(F)                                                                                     \
  F(std::string, COD_ITEM, "t") F(TFiscCstPis, CST_PIS, "c:CstPis") F(int, CFOP, "n4") F(double, VL_ITEM, "v2") \
  F(TSpedVariant, VL_BC_PIS, "f2~") F(TSpedVariant, ALIQ_PIS, "f4~") F(TSpedVariant, QUANT_BC_PIS, "f3~") \
  F(TSpedVariant, ALIQ_PIS_QUANT, "f4~") F(TSpedVariant, VL_PIS, "f2~") F(std::string, COD_CTA, "t")
#define RC491TRATADO(F)                                                                              \
  F(_, COD_ITEM, "t") F(_, CST_PIS, "c:CstPis") F(_, CFOP, "n4") F(_, VL_ITEM, "v2") F(_, VL_BC_PIS, "f2") \
  F(_, ALIQ_PIS, "f4") F(_, QUANT_BC_PIS, "f3") F(_, ALIQ_PIS_QUANT, "f4") F(_, VL_PIS, "v2") F(_, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC491, "C491", RC491)
QUINVO_SPED_VIEW(TRegistroC491Tratado, TRegistroC491, RC491TRATADO)
#define PC_RC495(F)                                                                                     \
  F(std::string, COD_ITEM, "t") F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(int, CFOP, "n4")      \
  F(double, VL_ITEM, "v2") F(TSpedVariant, VL_BC_COFINS, "f2~") F(TSpedVariant, ALIQ_COFINS, "f4~")   \
  F(TSpedVariant, QUANT_BC_COFINS, "f3~") F(TSpedVariant, ALIQ_COFINS_QUANT, "f4~")                  \
  F(TSpedVariant, VL_COFINS, "f2~") F(std::string, COD_CTA, "t")
#define RC495TRATADO(F)                                                                              \
  F(_, COD_ITEM, "t") F(_, CST_COFINS, "c:CstCofins") F(_, CFOP, "n4") F(_, VL_ITEM, "v2")           \
  F(_, VL_BC_COFINS, "f2") F(_, ALIQ_COFINS, "f4") F(_, QUANT_BC_COFINS, "f3") F(_, ALIQ_COFINS_QUANT, "f4") \
  F(_, VL_COFINS, "v2") F(_, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC495, "C495", PC_RC495)
QUINVO_SPED_VIEW(TRegistroC495Tratado, TRegistroC495, RC495TRATADO)
QUINVO_SPED_REGISTER(TRegistroC499, "C499", RC_PROC)
#define PC_RC490(F) F(Date, DT_DOC_INI, "d?") F(Date, DT_DOC_FIN, "d?") F(std::string, COD_MOD, "t")
QUINVO_SPED_REGISTER(TRegistroC490, "C490", PC_RC490, TRegistroC491List RegistroC491; TRegistroC495List RegistroC495;
                     TRegistroC499List RegistroC499;)

// ---- C500 / C600: utility bills ----
#define RC501(F)                                                                                     \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_ITEM, "v2") F(TFiscNatBcCred, NAT_BC_CRED, "c:NatBcCred") \
  F(double, VL_BC_PIS, "v2") F(double, ALIQ_PIS, "f4") F(double, VL_PIS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC501, "C501", RC501)
#define RC505(F)                                                                                     \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_ITEM, "v2") F(TFiscNatBcCred, NAT_BC_CRED, "c:NatBcCred") \
  F(double, VL_BC_COFINS, "v2") F(double, ALIQ_COFINS, "f4") F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC505, "C505", RC505)
QUINVO_SPED_REGISTER(TRegistroC509, "C509", RC_PROC)
#define PC_RC500(F)                                                                                     \
  F(std::string, COD_PART, "t") F(std::string, COD_MOD, "t2") F(TFiscCodSit, COD_SIT, "c:CodSit")    \
  F(std::string, SER, "t") F(int, SUB, "n3") F(int64_t, NUM_DOC, "n9") F(Date, DT_DOC, "d?") F(Date, DT_ENT, "d?") \
  F(double, VL_DOC, "v2") F(double, VL_ICMS, "v2") F(std::string, COD_INF, "t") F(double, VL_PIS, "v2") \
  F(double, VL_COFINS, "v2") F(std::string, CHV_DOCe, "t ver>=6")
QUINVO_SPED_REGISTER(TRegistroC500, "C500", PC_RC500, TRegistroC501List RegistroC501; TRegistroC505List RegistroC505;
                     TRegistroC509List RegistroC509;)

#define PC_RC601(F)                                                                                     \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_ITEM, "v2") F(double, VL_BC_PIS, "v2") F(double, ALIQ_PIS, "f4") \
  F(double, VL_PIS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC601, "C601", PC_RC601)
#define RC605(F)                                                                                     \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_ITEM, "v2") F(double, VL_BC_COFINS, "v2") \
  F(double, ALIQ_COFINS, "f4") F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC605, "C605", RC605)
QUINVO_SPED_REGISTER(TRegistroC609, "C609", RC_PROC)
#define PC_RC600(F)                                                                                      \
  F(std::string, COD_MOD, "t2") F(int64_t, COD_MUN, "n7") F(std::string, SER, "t4") F(int, SUB, "n3")    \
  F(int, COD_CONS, "n2") F(int, QTD_CONS, "n") F(int, QTD_CANC, "n") F(Date, DT_DOC, "d?")              \
  F(double, VL_DOC, "v2") F(double, VL_DESC, "v2") F(int, CONS, "n") F(double, VL_FORN, "v2")           \
  F(double, VL_SERV_NT, "v2") F(double, VL_TERC, "v2") F(double, VL_DA, "v2") F(double, VL_BC_ICMS, "v2") \
  F(double, VL_ICMS, "v2") F(double, VL_BC_ICMS_ST, "v2") F(double, VL_ICMS_ST, "v2") F(double, VL_PIS, "v2") \
  F(double, VL_COFINS, "v2")
QUINVO_SPED_REGISTER(TRegistroC600, "C600", PC_RC600, TRegistroC601List RegistroC601; TRegistroC605List RegistroC605;
                     TRegistroC609List RegistroC609;)

// ---- C860: CF-e SAT summaries (from May 2015) ----
// The Variants are read as numbers: an unassigned one is 0,00, a Null stops
// the writing. A zero rate under CST 05 is written empty (the writer's rule).
#define PC_RC870(F)                                                                                     \
  F(std::string, COD_ITEM, "t") F(std::string, CFOP, "t4") F(TSpedVariant, VL_ITEM, "v2")           \
  F(TSpedVariant, VL_DESC, "v2") F(TFiscCstPis, CST_PIS, "c:CstPis") F(TSpedVariant, VL_BC_PIS, "v2") \
  F(TSpedVariant, ALIQ_PIS, "f4") F(TSpedVariant, VL_PIS, "v2") F(TFiscCstCofins, CST_COFINS, "c:CstCofins") \
  F(TSpedVariant, VL_BC_COFINS, "v2") F(TSpedVariant, ALIQ_COFINS, "f4") F(TSpedVariant, VL_COFINS, "v2") \
  F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC870, "C870", PC_RC870)
#define RC880(F)                                                                                     \
  F(std::string, COD_ITEM, "t") F(std::string, CFOP, "t4") F(TSpedVariant, VL_ITEM, "v2")           \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(TSpedVariant, QUANT_BC_PIS, "v3") F(TSpedVariant, ALIQ_PIS_QUANT, "v4") \
  F(TSpedVariant, VL_PIS, "v2") F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(TSpedVariant, QUANT_BC_COFINS, "v3") \
  F(TSpedVariant, ALIQ_COFINS_QUANT, "v4") F(TSpedVariant, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC880, "C880", RC880)
QUINVO_SPED_REGISTER(TRegistroC890, "C890", RC_PROC)
#define PC_RC860(F)                                                                                     \
  F(std::string, COD_MOD, "t2") F(int64_t, NR_SAT, "n9") F(Date, DT_DOC, "d?") F(int, DOC_INI, "n6")  \
  F(int, DOC_FIM, "n6")
QUINVO_SPED_REGISTER(TRegistroC860, "C860", PC_RC860, TRegistroC870List RegistroC870; TRegistroC880List RegistroC880;
                     TRegistroC890List RegistroC890;)

// ---- C800: one CF-e with its items; held in the tree, never written ----
#define RC810(F)                                                                                     \
  F(std::string, CFOP, "t") F(double, VL_ITEM, "v2") F(std::string, COD_ITEM, "t")                   \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(TSpedVariant, VL_BC_PIS, "v2~") F(TSpedVariant, ALIQ_PIS, "f4~") \
  F(TSpedVariant, VL_PIS, "v2~") F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(TSpedVariant, VL_BC_COFINS, "v2~") \
  F(TSpedVariant, ALIQ_COFINS, "f4~") F(TSpedVariant, VL_COFINS, "v2~") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC810, "C810", RC810)
#define RC820(F)                                                                                     \
  F(std::string, CFOP, "t") F(double, VL_ITEM, "v2") F(std::string, COD_ITEM, "t")                   \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(TSpedVariant, QUANT_BC_PIS, "v2~") F(TSpedVariant, ALIQ_PIS_QUANT, "f4~") \
  F(TSpedVariant, VL_PIS, "v2~") F(TFiscCstCofins, CST_COFINS, "c:CstCofins")                       \
  F(TSpedVariant, QUANT_BC_COFINS, "v2~") F(TSpedVariant, ALIQ_COFINS_QUANT, "f4~") F(TSpedVariant, VL_COFINS, "v2~") \
  F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC820, "C820", RC820)
QUINVO_SPED_REGISTER(TRegistroC830, "C830", RC_PROC)
#define RC800(F)                                                                                     \
  F(std::string, COD_MOD, "t") F(TFiscCodSit, COD_SIT, "c:CodSit") F(int, NUM_CFE, "n") F(Date, DT_DOC, "d?") \
  F(TSpedVariant, VL_PIS, "v2~") F(TSpedVariant, VL_COFINS, "v2~") F(TSpedVariant, VL_CFE, "v2~")    \
  F(std::string, CNPJ_CPF, "t") F(std::string, NR_SAT, "t") F(std::string, CHV_CFE, "t")             \
  F(TSpedVariant, VL_DESC, "v2~") F(TSpedVariant, VL_MERC, "v2~") F(TSpedVariant, VL_OUT_DA, "v2~")  \
  F(TSpedVariant, VL_PIS_ST, "v2~") F(TSpedVariant, VL_ICMS, "v2~") F(TSpedVariant, VL_COFINS_ST, "v2~")
QUINVO_SPED_REGISTER(TRegistroC800, "C800", RC800, TRegistroC810List RegistroC810; TRegistroC820List RegistroC820;
                     TRegistroC830List RegistroC830;)

// Before-write handlers of the fiscal-printer details: they may change the
// register and set the flags that write a zero value as an empty field.
using TWriteRegistroC481Event = std::function<void(TRegistroC481& AC481, bool& ANullVL_BC_PIS,
                                                   bool& ANullALIQ_PIS, bool& ANullQUANT_BC_PIS,
                                                   bool& ANullALIQ_PIS_QUANT, bool& ANullVL_PIS)>;
using TWriteRegistroC485Event = std::function<void(TRegistroC485& AC485, bool& ANullVL_BC_COFINS,
                                                   bool& ANullALIQ_COFINS, bool& ANullQUANT_BC_COFINS,
                                                   bool& ANullALIQ_COFINS_QUANT, bool& ANullVL_COFINS)>;
using TWriteRegistroC491Event = std::function<void(TRegistroC491& AC491, bool& ANullVL_BC_PIS,
                                                   bool& ANullALIQ_PIS, bool& ANullQUANT_BC_PIS,
                                                   bool& ANullALIQ_PIS_QUANT, bool& ANullVL_PIS)>;
using TWriteRegistroC495Event = std::function<void(TRegistroC495& AC495, bool& ANullVL_BC_COFINS,
                                                   bool& ANullALIQ_COFINS, bool& ANullQUANT_BC_COFINS,
                                                   bool& ANullALIQ_COFINS_QUANT, bool& ANullVL_COFINS)>;

}  // namespace quinvo::sped::contribuicoes
