/*
 * Declares a chain of registers from the period down to the item: G001 holds G110, G110 holds G125
 * for the asset movements, G125 holds G130 documents and G126 instalments, and G130 holds G140
 * items. Conditions in the format texts make columns come and go with the layout, while the
 * classes keep all their members.
 */
#pragma once
// Block G of the ICMS/IPI file: the credit control of fixed assets.
// Included by registers.h (see sped/txt/registers.h for the notation);
// ver>=2 is layout 003, ver>=3 layout 004, ver>=13 layout 014.

namespace quinvo::sped::fiscal {

// Movement type in TIPO_MOV of G125, numbered 0 to 8 by position. The column is converted by
// "c:MovimentoBens", so a value added here needs an entry there too.
enum class TFiscMovimentoBens : uint8_t { mbcSI, mbcIM, mbcIA, mbcCI, mbcMC, mbcBA, mbcAT, mbcPE, mbcOT };

// Six of the eight columns need ver>=13, so a G140 has two columns at ver 12 and eight at ver 13.
#define RG140(F)                                                                                     \
  F(std::string, NUM_ITEM, "t3") F(std::string, COD_ITEM, "t") F(double, QTDE, "v2 ver>=13")        \
  F(std::string, UNID, "t ver>=13") F(double, VL_ICMS_OP_APLICADO, "v2 ver>=13")                     \
  F(double, VL_ICMS_ST_APLICADO, "v2 ver>=13") F(double, VL_ICMS_FRT_APLICADO, "v2 ver>=13")         \
  F(double, VL_ICMS_DIF_APLICADO, "v2 ver>=13")
// Declared before G130, which names its List type. In G110 the gated columns sit mid-list:
// SALDO_IN_ICMS is the fourth column at ver 2 but the third at ver 3, once MODO_CIAP is gone.
QUINVO_SPED_REGISTER(TRegistroG140, "G140", RG140)
#define RG130(F)                                                                                     \
  F(TFiscIndEmit, IND_EMIT, "n") F(std::string, COD_PART, "t") F(std::string, COD_MOD, "t")          \
  F(std::string, SERIE, "t") F(std::string, NUM_DOC, "t") F(std::string, CHV_NFE_CTE, "t") F(Date, DT_DOC, "d?") \
  F(std::string, NUM_DA, "t ver>=13")
QUINVO_SPED_REGISTER(TRegistroG130, "G130", RG130, TRegistroG140List RegistroG140;)
#define RG126(F)                                                                                     \
  F(Date, DT_INI, "d?") F(Date, DT_FIN, "d?") F(int, NUM_PARC, "n3") F(double, VL_PARC_PASS, "v2")   \
  F(double, VL_TRIB_OC, "v2") F(double, VL_TOTAL, "v2") F(double, IND_PER_SAI, "f8") F(double, VL_PARC_APROP, "v2")
QUINVO_SPED_REGISTER(TRegistroG126, "G126", RG126)
#define RG125(F)                                                                                     \
  F(std::string, COD_IND_BEM, "t") F(Date, DT_MOV, "d?") F(TFiscMovimentoBens, TIPO_MOV, "c:MovimentoBens") \
  F(double, VL_IMOB_ICMS_OP, "v2") F(double, VL_IMOB_ICMS_ST, "v2") F(double, VL_IMOB_ICMS_FRT, "v2")  \
  F(double, VL_IMOB_ICMS_DIF, "v2") F(int, NUM_PARC, "n3") F(double, VL_PARC_PASS, "v2")            \
  F(double, VL_PARC_APROP, "v2 ver<3")
QUINVO_SPED_REGISTER(TRegistroG125, "G125", RG125, TRegistroG130List RegistroG130; TRegistroG126List RegistroG126;)
#define RG110(F)                                                                                     \
  F(Date, DT_INI, "d?") F(Date, DT_FIN, "d?") F(std::string, MODO_CIAP, "t ver<3")                   \
  F(double, SALDO_IN_ICMS, "v2") F(double, SALDO_FN_ICMS, "v2 ver<3") F(double, SOM_PARC, "v2")       \
  F(double, VL_TRIB_EXP, "v2") F(double, VL_TOTAL, "v2") F(double, IND_PER_SAI, "f8") F(double, ICMS_APROP, "v2") \
  F(double, SOM_ICMS_OC, "v2")
QUINVO_SPED_REGISTER(TRegistroG110, "G110", RG110, TRegistroG125List RegistroG125;)
QUINVO_SPED_REGISTER_FROM(TRegistroG001, TOpenBlocos, "G001", QUINVO_SPED_OPEN, TRegistroG110List RegistroG110;)
QUINVO_SPED_REGISTER(TRegistroG990, "G990", QUINVO_SPED_CLOSE_G)

}  // namespace quinvo::sped::fiscal
