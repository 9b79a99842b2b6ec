/*
 * Declares the record types that hang below the goods documents and their items, again as field
 * macros followed by registrations. Unlike blocks 1 and B, it has no opening or closing record,
 * because the parents that take in these lists are declared after it. Three types nest children of
 * their own: C110 holds C111 to C116, C140 holds C141 and C195 holds C197, and in each case the
 * children are registered first. TSpedVariant, TFiscOrigemProcesso, TFiscTipoTransporte and
 * TFiscIndBeneficio are among the types that must exist before this header is read.
 */
#pragma once
// Block C of the ICMS/IPI file: the children of the goods documents (C100)
// and of their items (C170). Included by registers.h before C100 and C170
// (see sped/txt/registers.h for the notation; ver>=10 is layout 011,
// ver>=12 013, ver>=20 021).

namespace quinvo::sped::fiscal {

// OPER of C105 uses this with the spec "n", which names no conversion, so the order counts: the
// values are 0, 1 and 2, in the order written. Append new kinds at the end.
enum class TFiscIndTipoOperacaoST : uint8_t { toCombustiveisLubrificantes, toLeasingVeiculos, toRecusadeRecebimento };
// COD_DA of C112 uses this with the spec "n": daEstadualArrecadacao is 0 and daGNRE is 1. C176 and
// C180 also have a COD_DA, but there it is a std::string, so the enum doesn't protect those fields
// and the caller supplies the text.
enum class TFiscDoctoArrecada : uint8_t { daEstadualArrecadacao, daGNRE };
// COD_DOC_IMP of C120 uses this with the spec "n", so diImportacao must stay 0,
// diSimplificadaImport 1 and diUnicaImport 2.
enum class TFiscDoctoImporta : uint8_t { diImportacao, diSimplificadaImport, diUnicaImport };
// IND_TIT of C140 uses the conversion TipoTitulo, and DESC_TIT next to it carries free text. In
// the same register QTD_PARC is a field of its own beside the C141 list, and nothing here ties the
// count to the number of C141 children.
enum class TFiscTipoTitulo : uint8_t { tcDuplicata, tcCheque, tcPromissoria, tcRecibo, tcOutros };
// IND_MED of C173 uses this with the spec "n", so the positions 0 to 4 matter. The negative list
// (2) comes before the positive one (3) and the neutral one (4); don't sort the names.
enum class TFiscTipoBaseMedicamento : uint8_t {
  bmCalcTabeladoSugerido, bmCalMargemAgregado, bmCalListNegativa, bmCalListaPositiva, bmCalListNeutra
};
// TP_PROD of C173 has the spec "n" as well: tpSimilar is 0, tpGenerico 1 and tpMarca 2. With no
// neutral entry, a zeroed C173 record says tpSimilar.
enum class TFiscTipoProduto : uint8_t { tpSimilar, tpGenerico, tpMarca };
// IND_ARM of C174 has the spec "n", with tafPermitido as 0 and tafRestrito as 1. A field left at
// zero therefore claims permitted use, so set it explicitly for each weapon.
enum class TFiscTipoArmaFogo : uint8_t { tafPermitido, tafRestrito };
// IND_VEIC_OPER of C175 uses the conversion IndVeicOper, unlike the "n" enums above. The positions
// run from 0 to 4 with tovVendaOutros last, and a new entry has to be added to the conversion too.
enum class TFiscIndVeicOper : uint8_t { tovVendaPConcess, tovFaturaDireta, tovVendaDireta, tovVendaDConcess, tovVendaOutros };

// Gates in the specs further down do more than append fields. C177 swaps its content: below ver 12
// it has COD_SELO_IPI and QT_SELO_IPI, and from ver 12 just COD_INF_ITEM, while one type declares
// all three members. C176 has 8 fields without a gate, 17 more behind a start date, and
// VL_UNIT_RES_FCP_ST behind both the date and ver>=12, so it can have 8, 25 or 26 fields. Fill in
// members according to the period and the layout, because a value in a field gated out has no
// place in the line.
#define RC101(F) \
  F(double, VL_FCP_UF_DEST, "v2") F(double, VL_ICMS_UF_DEST, "v2") F(double, VL_ICMS_UF_REM, "v2")
// Type and spec belong together. In C181 and C185 the TSpedVariant fields all use "f6~", while
// their double fields use forms such as "f6", "f6?" or "v6"; change one side and the other must
// follow. Registration order is free among registers without children, but C197 has to stay above
// C195, as C141 does above C140, although the numbers run the other way. A child added to C110
// must be registered before it and named in its last argument.
QUINVO_SPED_REGISTER(TRegistroC101, "C101", RC101)
#define RC105(F) \
  F(TFiscIndTipoOperacaoST, OPER, "n") F(std::string, UF, "t")
QUINVO_SPED_REGISTER(TRegistroC105, "C105", RC105)
#define RC111(F) \
  F(std::string, NUM_PROC, "t") F(TFiscOrigemProcesso, IND_PROC, "c:OrigemProcessoC111")
QUINVO_SPED_REGISTER(TRegistroC111, "C111", RC111)
#define RC112(F) \
  F(TFiscDoctoArrecada, COD_DA, "n") F(std::string, UF, "t") F(std::string, NUM_DA, "t") \
  F(std::string, COD_AUT, "t") F(double, VL_DA, "v2") F(Date, DT_VCTO, "d?") \
  F(Date, DT_PGTO, "d?")
QUINVO_SPED_REGISTER(TRegistroC112, "C112", RC112)
#define RC113(F) \
  F(TFiscIndOper, IND_OPER, "n") F(TFiscIndEmit, IND_EMIT, "n") F(std::string, COD_PART, "t") \
  F(std::string, COD_MOD, "t") F(std::string, SER, "t") F(std::string, SUB, "t") \
  F(std::string, NUM_DOC, "t") F(Date, DT_DOC, "d?") F(std::string, CHV_DOCe, "t ver>=10")
QUINVO_SPED_REGISTER(TRegistroC113, "C113", RC113)
#define RC114(F) \
  F(std::string, COD_MOD, "t") F(std::string, ECF_FAB, "t") F(std::string, ECF_CX, "t") \
  F(std::string, NUM_DOC, "t") F(Date, DT_DOC, "d?")
QUINVO_SPED_REGISTER(TRegistroC114, "C114", RC114)
#define RC115(F) \
  F(TFiscTipoTransporte, IND_CARGA, "c:TipoTransporte") F(std::string, CNPJ_COL, "t") F(std::string, IE_COL, "t") \
  F(std::string, CPF_COL, "t") F(std::string, COD_MUN_COL, "t") F(std::string, CNPJ_ENTG, "t") \
  F(std::string, IE_ENTG, "t") F(std::string, CPF_ENTG, "t") F(std::string, COD_MUN_ENTG, "t")
QUINVO_SPED_REGISTER(TRegistroC115, "C115", RC115)
#define RC116(F) \
  F(std::string, COD_MOD, "t") F(std::string, NR_SAT, "t") F(std::string, CHV_CFE, "t") \
  F(std::string, NUM_CFE, "t") F(Date, DT_DOC, "d?")
QUINVO_SPED_REGISTER(TRegistroC116, "C116", RC116)
#define RC110(F) \
  F(std::string, COD_INF, "t") F(std::string, TXT_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroC110, "C110", RC110, TRegistroC111List RegistroC111; TRegistroC112List RegistroC112; TRegistroC113List RegistroC113; TRegistroC114List RegistroC114; TRegistroC115List RegistroC115; TRegistroC116List RegistroC116;)
#define RC120(F) \
  F(TFiscDoctoImporta, COD_DOC_IMP, "n") F(std::string, NUM_DOC__IMP, "t") F(double, PIS_IMP, "v2?") \
  F(double, COFINS_IMP, "v2?") F(std::string, NUM_ACDRAW, "t")
QUINVO_SPED_REGISTER(TRegistroC120, "C120", RC120)
#define RC130(F) \
  F(double, VL_SERV_NT, "v2") F(double, VL_BC_ISSQN, "v2") F(double, VL_ISSQN, "v2") \
  F(double, VL_BC_IRRF, "v2") F(double, VL_IRRF, "v2") F(double, VL_BC_PREV, "v2") \
  F(double, VL_PREV, "v2")
QUINVO_SPED_REGISTER(TRegistroC130, "C130", RC130)
#define RC141(F) \
  F(std::string, NUM_PARC, "t") F(Date, DT_VCTO, "d?") F(double, VL_PARC, "v2")
QUINVO_SPED_REGISTER(TRegistroC141, "C141", RC141)
#define RC140(F) \
  F(TFiscIndEmit, IND_EMIT, "n") F(TFiscTipoTitulo, IND_TIT, "c:TipoTitulo") F(std::string, DESC_TIT, "t") \
  F(std::string, NUM_TIT, "t") F(int, QTD_PARC, "n2") F(double, VL_TIT, "v2")
QUINVO_SPED_REGISTER(TRegistroC140, "C140", RC140, TRegistroC141List RegistroC141;)
#define RC160(F) \
  F(std::string, COD_PART, "t") F(std::string, VEIC_ID, "t") F(int, QTD_VOL, "n") \
  F(double, PESO_BRT, "v2") F(double, PESO_LIQ, "v2") F(std::string, UF_ID, "t")
QUINVO_SPED_REGISTER(TRegistroC160, "C160", RC160)
#define RC165(F) \
  F(std::string, COD_PART, "t") F(std::string, VEIC_ID, "t") F(std::string, COD_AUT, "t") \
  F(std::string, NR_PASSE, "t") F(std::string, HORA, "t") F(std::string, TEMPER, "t") \
  F(int, QTD_VOL, "n") F(double, PESO_BRT, "v2") F(double, PESO_LIQ, "v2") \
  F(std::string, NOM_MOT, "t") F(std::string, CPF, "t") F(std::string, UF_ID, "t")
QUINVO_SPED_REGISTER(TRegistroC165, "C165", RC165)
#define RC171(F) \
  F(std::string, NUM_TANQUE, "t3") F(double, QTDE, "f3")
QUINVO_SPED_REGISTER(TRegistroC171, "C171", RC171)
#define RC172(F) \
  F(double, VL_BC_ISSQN, "v2") F(double, ALIQ_ISSQN, "v2") F(double, VL_ISSQN, "v2")
QUINVO_SPED_REGISTER(TRegistroC172, "C172", RC172)
#define RC173(F) \
  F(std::string, LOTE_MED, "t") F(double, QTD_ITEM, "f3") F(Date, DT_FAB, "d?") \
  F(Date, DT_VAL, "d?") F(TFiscTipoBaseMedicamento, IND_MED, "n") F(TFiscTipoProduto, TP_PROD, "n") \
  F(double, VL_TAB_MAX, "v2")
QUINVO_SPED_REGISTER(TRegistroC173, "C173", RC173)
#define RC174(F) \
  F(TFiscTipoArmaFogo, IND_ARM, "n") F(std::string, NUM_ARM, "t") F(std::string, DESCR_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroC174, "C174", RC174)
#define RC175(F) \
  F(TFiscIndVeicOper, IND_VEIC_OPER, "c:IndVeicOper") F(std::string, CNPJ, "t") F(std::string, UF, "t") \
  F(std::string, CHASSI_VEIC, "t")
QUINVO_SPED_REGISTER(TRegistroC175, "C175", RC175)
#define RC176(F) \
  F(std::string, COD_MOD_ULT_E, "t") F(std::string, NUM_DOC_ULT_E, "t") F(std::string, SER_ULT_E, "t") \
  F(Date, DT_ULT_E, "d?") F(std::string, COD_PART_ULT_E, "t") F(double, QUANT_ULT_E, "f3") \
  F(double, VL_UNIT_ULT_E, "f3") F(double, VL_UNIT_BC_ST, "f3") F(std::string, CHAVE_NFE_ULT_E, "t ini>=2017-01-01") \
  F(std::string, NUM_ITEM_ULT_E, "t ini>=2017-01-01") F(double, VL_UNIT_BC_ICMS_ULT_E, "f2? ini>=2017-01-01") F(double, ALIQ_ICMS_ULT_E, "f2? ini>=2017-01-01") \
  F(double, VL_UNIT_LIMITE_BC_ICMS_ULT_E, "f2? ini>=2017-01-01") F(double, VL_UNIT_ICMS_ULT_E, "f3? ini>=2017-01-01") F(double, ALIQ_ST_ULT_E, "f2? ini>=2017-01-01") \
  F(double, VL_UNIT_RES, "f3? ini>=2017-01-01") F(std::string, COD_RESP_RET, "t ini>=2017-01-01") F(int, COD_MOT_RES, "c:CodMotRes ini>=2017-01-01") \
  F(std::string, CHAVE_NFE_RET, "t ini>=2017-01-01") F(std::string, COD_PART_NFE_RET, "t ini>=2017-01-01") F(std::string, SER_NFE_RET, "t ini>=2017-01-01") \
  F(std::string, NUM_NFE_RET, "t ini>=2017-01-01") F(std::string, ITEM_NFE_RET, "t ini>=2017-01-01") F(std::string, COD_DA, "t ini>=2017-01-01") \
  F(std::string, NUM_DA, "t ini>=2017-01-01") F(double, VL_UNIT_RES_FCP_ST, "v3 ini>=2017-01-01 ver>=12")
QUINVO_SPED_REGISTER(TRegistroC176, "C176", RC176)
#define RC177(F) \
  F(std::string, COD_SELO_IPI, "t ver<12") F(double, QT_SELO_IPI, "v0 ver<12") F(std::string, COD_INF_ITEM, "t ver>=12")
QUINVO_SPED_REGISTER(TRegistroC177, "C177", RC177)
#define RC178(F) \
  F(std::string, CL_ENQ, "t") F(double, VL_UNID, "v2") F(double, QUANT_PAD, "f3")
QUINVO_SPED_REGISTER(TRegistroC178, "C178", RC178)
#define RC179(F) \
  F(double, BC_ST_ORIG_DEST, "v2") F(double, ICMS_ST_REP, "v2") F(double, ICMS_ST_COMPL, "v2") \
  F(double, BC_RET, "v2") F(double, ICMS_RET, "v2")
QUINVO_SPED_REGISTER(TRegistroC179, "C179", RC179)
#define RC180(F) \
  F(std::string, COD_RESP_RET, "t") F(double, QUANT_CONV, "f6") F(std::string, UNID, "t") \
  F(double, VL_UNIT_CONV, "f6") F(double, VL_UNIT_ICMS_OP_CONV, "f6") F(double, VL_UNIT_BC_ICMS_ST_CONV, "f6") \
  F(double, VL_UNIT_ICMS_ST_CONV, "f6") F(double, VL_UNIT_FCP_ST_CONV, "f6") F(std::string, COD_DA, "t") \
  F(std::string, NUM_DA, "t") F(std::string, COD_PROD, "t ver>=20")
QUINVO_SPED_REGISTER(TRegistroC180, "C180", RC180)
#define RC181(F) \
  F(std::string, COD_MOT_REST_COMPL, "t") F(double, QUANT_CONV, "v6") F(std::string, UNID, "t") \
  F(std::string, COD_MOD_SAIDA, "t") F(std::string, SERIE_SAIDA, "t") F(std::string, ECF_FAB_SAIDA, "t") \
  F(std::string, NUM_DOC_SAIDA, "t") F(std::string, CHV_DFE_SAIDA, "t") F(Date, DT_DOC_SAIDA, "d?") \
  F(std::string, NUM_ITEM_SAIDA, "t") F(double, VL_UNIT_CONV_SAIDA, "f6?") F(TSpedVariant, VL_UNIT_ICMS_OP_ESTOQUE_CONV_SAIDA, "f6~") \
  F(TSpedVariant, VL_UNIT_ICMS_ST_ESTOQUE_CONV_SAIDA, "f6~") F(TSpedVariant, VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV_SAIDA, "f6~") F(TSpedVariant, VL_UNIT_ICMS_NA_OPERACAO_CONV_SAIDA, "f6~") \
  F(TSpedVariant, VL_UNIT_ICMS_OP_CONV_SAIDA, "f6~") F(TSpedVariant, VL_UNIT_ICMS_ST_CONV_REST, "f6~") F(TSpedVariant, VL_UNIT_FCP_ST_CONV_REST, "f6~") \
  F(TSpedVariant, VL_UNIT_ICMS_ST_CONV_COMPL, "f6~") F(TSpedVariant, VL_UNIT_FCP_ST_CONV_COMPL, "f6~")
QUINVO_SPED_REGISTER(TRegistroC181, "C181", RC181)
#define RC185(F) \
  F(std::string, NUM_ITEM, "t") F(std::string, COD_ITEM, "t") F(std::string, CST_ICMS, "t") \
  F(std::string, CFOP, "t") F(std::string, COD_MOT_REST_COMPL, "t") F(double, QUANT_CONV, "f6") \
  F(std::string, UNID, "t") F(double, VL_UNIT_CONV, "f6") F(TSpedVariant, VL_UNIT_ICMS_NA_OPERACAO_CONV, "f6~") \
  F(TSpedVariant, VL_UNIT_ICMS_OP_CONV, "f6~") F(TSpedVariant, VL_UNIT_ICMS_OP_ESTOQUE_CONV, "f6~") F(TSpedVariant, VL_UNIT_ICMS_ST_ESTOQUE_CONV, "f6~") \
  F(TSpedVariant, VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV, "f6~") F(TSpedVariant, VL_UNIT_ICMS_ST_CONV_REST, "f6~") F(TSpedVariant, VL_UNIT_FCP_ST_CONV_REST, "f6~") \
  F(TSpedVariant, VL_UNIT_ICMS_ST_CONV_COMPL, "f6~") F(TSpedVariant, VL_UNIT_FCP_ST_CONV_COMPL, "f6~")
QUINVO_SPED_REGISTER(TRegistroC185, "C185", RC185)
#define RC186(F) \
  F(std::string, NUM_ITEM, "t") F(std::string, COD_ITEM, "t") F(std::string, CST_ICMS, "t") \
  F(std::string, CFOP, "t") F(std::string, COD_MOT_REST_COMPL, "t") F(double, QUANT_CONV, "f6") \
  F(std::string, UNID, "t") F(std::string, COD_MOD_ENTRADA, "t") F(std::string, SERIE_ENTRADA, "t") \
  F(std::string, NUM_DOC_ENTRADA, "t") F(std::string, CHV_DFE_ENTRADA, "t") F(Date, DT_DOC_ENTRADA, "d?") \
  F(std::string, NUM_ITEM_ENTRADA, "t") F(double, VL_UNIT_CONV_ENTRADA, "f6") F(double, VL_UNIT_ICMS_OP_CONV_ENTRADA, "f6") \
  F(double, VL_UNIT_BC_ICMS_ST_CONV_ENTRADA, "f6") F(double, VL_UNIT_ICMS_ST_CONV_ENTRADA, "f6") F(double, VL_UNIT_FCP_ST_CONV_ENTRADA, "f6")
QUINVO_SPED_REGISTER(TRegistroC186, "C186", RC186)
#define RC191(F) \
  F(double, VL_FCP_OP, "v2") F(double, VL_FCP_ST, "v2") F(double, VL_FCP_RET, "v2")
QUINVO_SPED_REGISTER(TRegistroC191, "C191", RC191)
#define RC197(F) \
  F(std::string, COD_AJ, "t") F(std::string, DESCR_COMPL_AJ, "t") F(std::string, COD_ITEM, "t") \
  F(double, VL_BC_ICMS, "v2") F(double, ALIQ_ICMS, "v2/6") F(double, VL_ICMS, "v2") \
  F(double, VL_OUTROS, "v2") F(TFiscIndBeneficio, IND_BENEFICIO, "c:IndBeneficio ver>=20")
QUINVO_SPED_REGISTER(TRegistroC197, "C197", RC197)
#define RC195(F) \
  F(std::string, COD_OBS, "t") F(std::string, TXT_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroC195, "C195", RC195, TRegistroC197List RegistroC197;)

}  // namespace quinvo::sped::fiscal
