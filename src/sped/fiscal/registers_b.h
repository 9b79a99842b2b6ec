/*
 * Declares the record types of block B with the same scheme of field macros and registrations, at
 * most two levels deep below the opening record. B020 holds B025, B030 holds B035 and B500 holds
 * B510, so those children are registered first; TRegistroB001 then collects the eight top-level
 * lists, and B990 closes the block. The tax bases, rates and amounts are independent fields, and
 * nothing here derives one from another or adds up children. TFiscIndOper, TFiscIndEmit and
 * TFiscCodSit must already be declared when this header is read.
 */
#pragma once
// Block B of the ICMS/IPI file: the service tax of the Federal District.
// Included by registers.h (see sped/txt/registers.h for the notation).

namespace quinvo::sped::fiscal {

// IND_DED of B460 uses this through the conversion IndicadorDeducao. There is no entry for "not
// set": zero is tidCompensacaoISS, so every B460 record states some kind of deduction.
enum class TFiscIndicadorDeducao : uint8_t { tidCompensacaoISS, tidBeneficioFiscal, tidDecisaoAdministrativa, tidOutros };
// IND_PROC of B460 uses the conversion IndicadorProcesso and stands beside the text fields
// NUM_PROC and PROC. Zero is tipSefin, so an empty NUM_PROC doesn't by itself leave the origin
// blank in the record.
enum class TFiscIndicadorProcesso : uint8_t { tipSefin, tipJusticaFederal, tipJusticaEstadual, tipOutros };
// IND_OBR of B460 uses the conversion IndicadorObrigacao. It is the last field of the register,
// after COD_INF_OBS, although it qualifies the deduction; keep it there, since the position
// identifies it.
enum class TFiscIndicadorObrigacao : uint8_t { tioISSProprio, tioISSSubstituto, tioISSUniprofissionais };

// B025 and B035 are both registered from this list, so a field added, moved or gated here changes
// both lines at once. If the two layouts ever differ, B035 needs a macro of its own. The backslash
// must be the last character on each continued line, and the final line has none.
#define RB025(F)                                                                                     \
  F(double, VL_CONT_P, "v2") F(double, VL_BC_ISS_P, "v2") F(double, ALIQ_ISS, "v2") F(double, VL_ISS_P, "v2") \
  F(double, VL_ISNT_ISS_P, "v2") F(std::string, COD_SERV, "t")
// The code "B025" comes from this argument and not from the macro name, which is how the next
// registration can reuse RB025 for "B035". The two are distinct types despite their equal fields,
// and B020 and B030 each name their own child's List type.
QUINVO_SPED_REGISTER(TRegistroB025, "B025", RB025)
QUINVO_SPED_REGISTER(TRegistroB035, "B035", RB025)
#define RB020(F)                                                                                     \
  F(TFiscIndOper, IND_OPER, "n") F(TFiscIndEmit, IND_EMIT, "n") F(std::string, COD_PART, "t")        \
  F(std::string, COD_MOD, "t") F(TFiscCodSit, COD_SIT, "n2") F(std::string, SER, "t") F(std::string, NUM_DOC, "t") \
  F(std::string, CHV_NFE, "t") F(Date, DT_DOC, "d?") F(std::string, COD_MUN_SERV, "t") F(double, VL_CONT, "v2") \
  F(double, VL_MAT_TERC, "v2") F(double, VL_SUB, "v2") F(double, VL_ISNT_ISS, "v2") F(double, VL_DED_BC, "v2") \
  F(double, VL_BC_ISS, "v2") F(double, VL_BC_ISS_RT, "v2") F(double, VL_ISS_RT, "v2") F(double, VL_ISS, "v2") \
  F(std::string, COD_INF_OBS, "t")
QUINVO_SPED_REGISTER(TRegistroB020, "B020", RB020, TRegistroB025List RegistroB025;)
#define RB030(F)                                                                                     \
  F(std::string, COD_MOD, "t") F(std::string, SER, "t") F(std::string, NUM_DOC_INI, "t")             \
  F(std::string, NUM_DOC_FIN, "t") F(Date, DT_DOC, "d?") F(double, QTD_CANC, "v2") F(double, VL_CONT, "v2?") \
  F(double, VL_ISNT_ISS, "v2?") F(double, VL_BC_ISS, "v2?") F(double, VL_ISS, "v2?") F(std::string, COD_INF_OBS, "t")
QUINVO_SPED_REGISTER(TRegistroB030, "B030", RB030, TRegistroB035List RegistroB035;)
#define RB350(F)                                                                                     \
  F(std::string, COD_CTD, "t") F(std::string, CTA_ISS, "t") F(std::string, CTA_COSIF, "t8")          \
  F(double, QTD_OCOR, "v2") F(std::string, COD_SERV, "t4") F(double, VL_CONT, "v2") F(double, VL_BC_ISS, "v2") \
  F(double, ALIQ_ISS, "v2") F(double, VL_ISS, "v2") F(std::string, COD_INF_OBS, "t")
QUINVO_SPED_REGISTER(TRegistroB350, "B350", RB350)
#define RB420(F)                                                                                     \
  F(double, VL_CONT, "v2") F(double, VL_BC_ISS, "v2") F(double, ALIQ_ISS, "v2") F(double, VL_ISNT_ISS, "v2") \
  F(double, VL_ISS, "v2") F(std::string, COD_SERV, "t")
QUINVO_SPED_REGISTER(TRegistroB420, "B420", RB420)
#define RB440(F)                                                                                     \
  F(TFiscIndOper, IND_OPER, "n") F(std::string, COD_PART, "t") F(double, VL_CONT_RT, "v2")           \
  F(double, VL_BC_ISS_RT, "v2") F(double, VL_ISS_RT, "v2")
QUINVO_SPED_REGISTER(TRegistroB440, "B440", RB440)
#define RB460(F)                                                                                     \
  F(TFiscIndicadorDeducao, IND_DED, "c:IndicadorDeducao") F(double, VL_DED, "v2") F(std::string, NUM_PROC, "t") \
  F(TFiscIndicadorProcesso, IND_PROC, "c:IndicadorProcesso") F(std::string, PROC, "t")                \
  F(std::string, COD_INF_OBS, "t") F(TFiscIndicadorObrigacao, IND_OBR, "c:IndicadorObrigacao")
QUINVO_SPED_REGISTER(TRegistroB460, "B460", RB460)
#define RB470(F)                                                                                     \
  F(double, VL_CONT, "v2") F(double, VL_MAT_TERC, "v2") F(double, VL_MAT_PROP, "v2") F(double, VL_SUB, "v2") \
  F(double, VL_ISNT, "v2") F(double, VL_DED_BC, "v2") F(double, VL_BC_ISS, "v2") F(double, VL_BC_ISS_RT, "v2") \
  F(double, VL_ISS, "v2") F(double, VL_ISS_RT, "v2") F(double, VL_DED, "v2") F(double, VL_ISS_REC, "v2")      \
  F(double, VL_ISS_ST, "v2") F(double, VL_ISS_REC_UNI, "v2")
QUINVO_SPED_REGISTER(TRegistroB470, "B470", RB470)
#define RB510(F)                                                                                     \
  F(std::string, IND_PROF, "t") F(std::string, IND_ESC, "t") F(std::string, IND_SOC, "t") F(std::string, CPF, "t") \
  F(std::string, NOME, "t")
QUINVO_SPED_REGISTER(TRegistroB510, "B510", RB510)
#define RB500(F) F(double, VL_REC, "v2") F(double, QTD_PROF, "v2") F(double, VL_OR, "v2")
QUINVO_SPED_REGISTER(TRegistroB500, "B500", RB500, TRegistroB510List RegistroB510;)
QUINVO_SPED_REGISTER_FROM(TRegistroB001, TOpenBlocos, "B001", QUINVO_SPED_OPEN, TRegistroB020List RegistroB020;
                     TRegistroB030List RegistroB030; TRegistroB350List RegistroB350; TRegistroB420List RegistroB420;
                     TRegistroB440List RegistroB440; TRegistroB460List RegistroB460; TRegistroB470List RegistroB470;
                     TRegistroB500List RegistroB500;)
QUINVO_SPED_REGISTER(TRegistroB990, "B990", QUINVO_SPED_CLOSE_B)

}  // namespace quinvo::sped::fiscal
