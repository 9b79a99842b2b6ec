#pragma once
// Block C of the ICMS/IPI file: single-copy bill consolidations (C700), CF-e
// (C800) and their daily consolidation (C860). Included by registers.h.

namespace quinvo::sped::fiscal {

#define RC791(F) F(std::string, UF, "t") F(double, VL_BC_ICMS_ST, "v2") F(double, VL_ICMS_ST, "v2")
QUINVO_SPED_REGISTER(TRegistroC791, "C791", RC791)
#define RC790(F)                                                                                     \
  F(std::string, CST_ICMS, "t3") F(std::string, CFOP, "t4") F(double, ALIQ_ICMS, "v2/6") F(double, VL_OPR, "v2") \
  F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_BC_ICMS_ST, "v2") F(double, VL_ICMS_ST, "v2") \
  F(double, VL_RED_BC, "v2") F(std::string, COD_OBS, "t")
QUINVO_SPED_REGISTER(TRegistroC790, "C790", RC790, TRegistroC791List RegistroC791;)
#define RC700(F)                                                                                     \
  F(std::string, COD_MOD, "t2") F(std::string, SER, "t4") F(int, NRO_ORD_INI, "n9") F(int, NRO_ORD_FIN, "n9") \
  F(Date, DT_DOC_INI, "d?") F(Date, DT_DOC_FIN, "d?") F(std::string, NOM_MEST, "t") F(std::string, CHV_COD_DIG, "t")
QUINVO_SPED_REGISTER(TRegistroC700, "C700", RC700, TRegistroC790List RegistroC790;)

// The ICMS-ST conversion of a CF-e item (C815) or of a consolidated item (C880).
#define RC815(F)                                                                                     \
  F(std::string, COD_MOT_REST_COMPL, "t") F(double, QUANT_CONV, "v6") F(std::string, UNID, "t") \
  F(double, VL_UNIT_CONV, "v6") F(TSpedVariant, VL_UNIT_ICMS_NA_OPERACAO_CONV, "v2/6~")        \
  F(TSpedVariant, VL_UNIT_ICMS_OP_CONV, "v2/6~") F(TSpedVariant, VL_UNIT_ICMS_OP_ESTOQUE_CONV, "v2/6~") \
  F(TSpedVariant, VL_UNIT_ICMS_ST_ESTOQUE_CONV, "v2/6~") F(TSpedVariant, VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV, "v2/6~") \
  F(TSpedVariant, VL_UNIT_ICMS_ST_CONV_REST, "f6~") F(TSpedVariant, VL_UNIT_FCP_ST_CONV_REST, "f6~")      \
  F(TSpedVariant, VL_UNIT_ICMS_ST_CONV_COMPL, "f6~") F(TSpedVariant, VL_UNIT_FCP_ST_CONV_COMPL, "f6~")
QUINVO_SPED_REGISTER(TRegistroC815, "C815", RC815)
QUINVO_SPED_REGISTER(TRegistroC880, "C880", RC815)
#define RC810(F)                                                                                     \
  F(std::string, NUM_ITEM, "t") F(std::string, COD_ITEM, "t") F(double, QTD, "v5") F(std::string, UNID, "t") \
  F(double, VL_ITEM, "v2") F(std::string, CST_ICMS, "t") F(std::string, CFOP, "t")
QUINVO_SPED_REGISTER(TRegistroC810, "C810", RC810, TRegistroC815 RegistroC815;)
#define RC850(F)                                                                                     \
  F(std::string, CST_ICMS, "t3") F(std::string, CFOP, "t4") F(double, ALIQ_ICMS, "v2/6") F(double, VL_OPR, "v2") \
  F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(std::string, COD_OBS, "t")
QUINVO_SPED_REGISTER(TRegistroC850, "C850", RC850)
QUINVO_SPED_REGISTER(TRegistroC890, "C890", RC850)
#define RC857(F)                                                                                     \
  F(std::string, COD_AJ, "t") F(std::string, DESCR_COMPL_AJ, "t") F(std::string, COD_ITEM, "t")      \
  F(double, VL_BC_ICMS, "v2") F(double, ALIQ_ICMS, "v2/6") F(double, VL_ICMS, "v2") F(double, VL_OUTROS, "v2")
QUINVO_SPED_REGISTER(TRegistroC857, "C857", RC857)
QUINVO_SPED_REGISTER(TRegistroC897, "C897", RC857)
#define RC855(F) F(std::string, COD_OBS, "t") F(std::string, TXT_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroC855, "C855", RC855, TRegistroC857List RegistroC857;)
QUINVO_SPED_REGISTER(TRegistroC895, "C895", RC855, TRegistroC897List RegistroC897;)
#define RC800(F)                                                                                     \
  F(std::string, COD_MOD, "t2") F(TFiscCodSit, COD_SIT, "n2") F(std::string, NUM_CFE, "t6") F(Date, DT_DOC, "d") \
  F(double, VL_CFE, "v2") F(TSpedVariant, VL_PIS, "v2~") F(TSpedVariant, VL_COFINS, "v2~") F(std::string, CNPJ_CPF, "t") \
  F(std::string, NR_SAT, "t9") F(std::string, CHV_CFE, "t") F(double, VL_DESC, "v2") F(double, VL_MERC, "v2")   \
  F(double, VL_OUT_DA, "v2") F(double, VL_ICMS, "v2") F(TSpedVariant, VL_PIS_ST, "v2~") F(TSpedVariant, VL_COFINS_ST, "v2~")
// A cancelled, denied or voided CF-e: the date and the amounts empty when zero.
#define RC800CANCELADO(F)                                                                            \
  F(_, COD_MOD, "t2") F(_, COD_SIT, "n2") F(_, NUM_CFE, "t6") F(_, DT_DOC, "d?") F(_, VL_CFE, "v2?")   \
  F(_, VL_PIS, "v2~") F(_, VL_COFINS, "v2~") F(_, CNPJ_CPF, "t") F(_, NR_SAT, "t9") F(_, CHV_CFE, "t")  \
  F(_, VL_DESC, "v2?") F(_, VL_MERC, "v2?") F(_, VL_OUT_DA, "v2?") F(_, VL_ICMS, "v2?") F(_, VL_PIS_ST, "v2~") \
  F(_, VL_COFINS_ST, "v2~")
QUINVO_SPED_REGISTER(TRegistroC800, "C800", RC800, TRegistroC810List RegistroC810; TRegistroC850List RegistroC850;
                     TRegistroC855List RegistroC855;)
QUINVO_SPED_VIEW(TRegistroC800Cancelado, TRegistroC800, RC800CANCELADO)
#define RC870(F)                                                                                     \
  F(std::string, COD_ITEM, "t") F(double, QTD, "v5") F(std::string, UNID, "t") F(std::string, CST_ICMS, "t") \
  F(std::string, CFOP, "t")
QUINVO_SPED_REGISTER(TRegistroC870, "C870", RC870, TRegistroC880 RegistroC880;)
#define RC860(F)                                                                                     \
  F(std::string, COD_MOD, "t2") F(std::string, NR_SAT, "t") F(Date, DT_DOC, "d?") F(std::string, DOC_INI, "t") \
  F(std::string, DOC_FIN, "t")
QUINVO_SPED_REGISTER(TRegistroC860, "C860", RC860, TRegistroC870List RegistroC870; TRegistroC890List RegistroC890;
                     TRegistroC895List RegistroC895;)

}  // namespace quinvo::sped::fiscal
