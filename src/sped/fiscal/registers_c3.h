#pragma once
// Block C of the ICMS/IPI file: consumer invoices and their daily summaries
// (C300, C350), fiscal printers (C400, C495), utility bills (C500) and their
// daily consolidation (C600). Included by registers.h (see
// sped/txt/registers.h for the notation; ver>=13 is layout 014, ver>=15 016,
// ver>=20 021).

namespace quinvo::sped::fiscal {

enum class TFiscFinalidadeEmissaoDocumentoEletronico : uint8_t {
  fedcNaoDefinida, fedcNormal, fedcSubstituicao, fedcNormalComAjuste
};
enum class TFiscIndicadorDestinatarioAcessante : uint8_t {
  iedaContribuinteICMS, iedaContribuinteIsentoInscricaoCadastroICMS, iedaNaoContribuinte
};


std::string FinalidadeEmissaoDocumentoEletronicoToStr(TFiscFinalidadeEmissaoDocumentoEletronico v);
int IndicadorDestinatarioAcessanteToInt(TFiscIndicadorDestinatarioAcessante v);

// The ICMS-ST conversion of an item (C330, and with the item's CST and CFOP
// C380, C430 and C480).
#define QUINVO_SPED_CONV_ST(F)                                                                       \
  F(std::string, COD_MOT_REST_COMPL, "t") F(double, QUANT_CONV, "v6") F(std::string, UNID, "t")      \
  F(double, VL_UNIT_CONV, "v6") F(double, VL_UNIT_ICMS_NA_OPERACAO_CONV, "v6")                       \
  F(double, VL_UNIT_ICMS_OP_CONV, "v6") F(double, VL_UNIT_ICMS_OP_ESTOQUE_CONV, "v6")               \
  F(double, VL_UNIT_ICMS_ST_ESTOQUE_CONV, "v6") F(double, VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV, "v6")    \
  F(TSpedVariant, VL_UNIT_ICMS_ST_CONV_REST, "f6~") F(TSpedVariant, VL_UNIT_FCP_ST_CONV_REST, "f6~") \
  F(TSpedVariant, VL_UNIT_ICMS_ST_CONV_COMPL, "f6~") F(TSpedVariant, VL_UNIT_FCP_ST_CONV_COMPL, "f6~")
#define QUINVO_SPED_CONV_ST_CST(F) QUINVO_SPED_CONV_ST(F) F(std::string, CST_ICMS, "t") F(std::string, CFOP, "t")

// ---- C300: daily summary of consumer invoices (model 02) ----
QUINVO_SPED_REGISTER(TRegistroC330, "C330", QUINVO_SPED_CONV_ST)
#define RC321(F)                                                                                     \
  F(std::string, COD_ITEM, "t") F(double, QTD, "f3") F(std::string, UNID, "t") F(double, VL_ITEM, "v2") \
  F(double, VL_DESC, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_PIS, "v2") \
  F(double, VL_COFINS, "v2")
QUINVO_SPED_REGISTER(TRegistroC321, "C321", RC321, TRegistroC330List RegistroC330;)
#define RC320(F)                                                                                     \
  F(std::string, CST_ICMS, "t3") F(std::string, CFOP, "t4") F(double, ALIQ_ICMS, "v2/6") F(double, VL_OPR, "v2") \
  F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_RED_BC, "v2") F(std::string, COD_OBS, "t")
QUINVO_SPED_REGISTER(TRegistroC320, "C320", RC320, TRegistroC321List RegistroC321;)
#define RC310(F) F(std::string, NUM_DOC_CANC, "t")
QUINVO_SPED_REGISTER(TRegistroC310, "C310", RC310)
#define RC300(F)                                                                                     \
  F(std::string, COD_MOD, "t2") F(std::string, SER, "t") F(std::string, SUB, "t") F(std::string, NUM_DOC_INI, "t") \
  F(std::string, NUM_DOC_FIN, "t") F(Date, DT_DOC, "d?") F(double, VL_DOC, "v2") F(double, VL_PIS, "v2")  \
  F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC300, "C300", RC300, TRegistroC310List RegistroC310; TRegistroC320List RegistroC320;)

// ---- C350: consumer invoice ----
QUINVO_SPED_REGISTER(TRegistroC380, "C380", QUINVO_SPED_CONV_ST_CST)
#define RC370(F)                                                                                     \
  F(std::string, NUM_ITEM, "t3") F(std::string, COD_ITEM, "t") F(double, QTD, "f3") F(std::string, UNID, "t") \
  F(double, VL_ITEM, "v3") F(double, VL_DESC, "v3")
QUINVO_SPED_REGISTER(TRegistroC370, "C370", RC370, TRegistroC380List RegistroC380;)
#define RC390(F)                                                                                     \
  F(std::string, CST_ICMS, "t3") F(std::string, CFOP, "t4") F(double, ALIQ_ICMS, "v2") F(double, VL_OPR, "v2") \
  F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_RED_BC, "v2") F(std::string, COD_OBS, "t")
QUINVO_SPED_REGISTER(TRegistroC390, "C390", RC390)
#define RC350(F)                                                                                     \
  F(std::string, SER, "t") F(std::string, SUB_SER, "t") F(std::string, NUM_DOC, "t") F(Date, DT_DOC, "d?") \
  F(std::string, CNPJ_CPF, "t") F(double, VL_MERC, "v2") F(double, VL_DOC, "v2") F(double, VL_DESC, "v2") \
  F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC350, "C350", RC350, TRegistroC370List RegistroC370; TRegistroC390List RegistroC390;)

// ---- C400: fiscal printer ----
QUINVO_SPED_REGISTER(TRegistroC430, "C430", QUINVO_SPED_CONV_ST_CST)
QUINVO_SPED_REGISTER(TRegistroC480, "C480", QUINVO_SPED_CONV_ST_CST)
#define RC410(F) F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2")
QUINVO_SPED_REGISTER(TRegistroC410, "C410", RC410)
#define RC425(F)                                                                                     \
  F(std::string, COD_ITEM, "t") F(double, QTD, "f3") F(std::string, UNID, "t") F(double, VL_ITEM, "v2") \
  F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2")
QUINVO_SPED_REGISTER(TRegistroC425, "C425", RC425, TRegistroC430List RegistroC430;)
#define RC420(F)                                                                                     \
  F(std::string, COD_TOT_PAR, "t") F(double, VLR_ACUM_TOT, "v2") F(int, NR_TOT, "n2?") F(std::string, DESCR_NR_TOT, "t")
QUINVO_SPED_REGISTER(TRegistroC420, "C420", RC420, TRegistroC425List RegistroC425;)
#define RC465(F) F(std::string, CHV_CFE, "t") F(std::string, NUM_CCF, "t")
QUINVO_SPED_REGISTER(TRegistroC465, "C465", RC465)
#define RC470(F)                                                                                     \
  F(std::string, COD_ITEM, "t") F(double, QTD, "f3") F(double, QTD_CANC, "f3") F(std::string, UNID, "t") \
  F(double, VL_ITEM, "v2") F(std::string, CST_ICMS, "t3") F(std::string, CFOP, "t4") F(double, ALIQ_ICMS, "v2/6") \
  F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2")
QUINVO_SPED_REGISTER(TRegistroC470, "C470", RC470, TRegistroC480List RegistroC480;)
// NUM_DOC has nine digits from October 2013 on, six before (C460Antigo).
#define RC460(F)                                                                                     \
  F(std::string, COD_MOD, "t") F(TFiscCodSit, COD_SIT, "n2") F(std::string, NUM_DOC, "t9") F(Date, DT_DOC, "d?") \
  F(double, VL_DOC, "v2?") F(double, VL_PIS, "v2?") F(double, VL_COFINS, "v2?") F(std::string, CPF_CNPJ, "t") \
  F(std::string, NOM_ADQ, "t")
#define RC460ANTIGO(F)                                                                               \
  F(_, COD_MOD, "t") F(_, COD_SIT, "n2") F(_, NUM_DOC, "t6") F(_, DT_DOC, "d?") F(_, VL_DOC, "v2?")      \
  F(_, VL_PIS, "v2?") F(_, VL_COFINS, "v2?") F(_, CPF_CNPJ, "t") F(_, NOM_ADQ, "t")
QUINVO_SPED_REGISTER(TRegistroC460, "C460", RC460, TRegistroC465List RegistroC465; TRegistroC470List RegistroC470;)
QUINVO_SPED_VIEW(TRegistroC460Antigo, TRegistroC460, RC460ANTIGO)
#define RC490(F)                                                                                     \
  F(std::string, CST_ICMS, "t3") F(std::string, CFOP, "t4") F(double, ALIQ_ICMS, "v2/6") F(double, VL_OPR, "v2") \
  F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(std::string, COD_OBS, "t")
QUINVO_SPED_REGISTER(TRegistroC490, "C490", RC490)
// NUM_COO_FIN has nine digits from October 2013 on, six before (C405Antigo).
#define RC405(F)                                                                                     \
  F(Date, DT_DOC, "d?") F(int, CRO, "n3") F(int, CRZ, "n6") F(int, NUM_COO_FIN, "n9") F(double, GT_FIN, "v2") \
  F(double, VL_BRT, "v2")
#define RC405ANTIGO(F)                                                                               \
  F(_, DT_DOC, "d?") F(_, CRO, "n3") F(_, CRZ, "n6") F(_, NUM_COO_FIN, "n6") F(_, GT_FIN, "v2") F(_, VL_BRT, "v2")
QUINVO_SPED_REGISTER(TRegistroC405, "C405", RC405, TRegistroC410List RegistroC410; TRegistroC420List RegistroC420;
                     TRegistroC460List RegistroC460; TRegistroC490List RegistroC490;)
QUINVO_SPED_VIEW(TRegistroC405Antigo, TRegistroC405, RC405ANTIGO)
#define RC400(F) F(std::string, COD_MOD, "t") F(std::string, ECF_MOD, "t") F(std::string, ECF_FAB, "t") F(std::string, ECF_CX, "t")
QUINVO_SPED_REGISTER(TRegistroC400, "C400", RC400, TRegistroC405List RegistroC405;)
// Whether a printer of the list has that serial number (exact comparison).
inline bool LocalizaRegistro(const TRegistroC400List& list, const std::string& pECF_FAB) {
  for (const auto& r : list)
    if (r->ECF_FAB == pECF_FAB) return true;
  return false;
}
#define RC495(F)                                                                                     \
  F(double, ALIQ_ICMS, "v2/6") F(std::string, COD_ITEM, "t") F(double, QTD, "f3") F(double, QTD_CANC, "f3") \
  F(std::string, UNID, "t") F(double, VL_ITEM, "v2") F(double, VL_DESC, "v2") F(double, VL_CANC, "v2")      \
  F(double, VL_ACMO, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_ISEN, "v2")    \
  F(double, VL_NT, "v2") F(double, VL_ICMS_ST, "v2")
QUINVO_SPED_REGISTER(TRegistroC495, "C495", RC495)

// ---- C500: utility bill (electricity, gas, water, NF3e, NFCom) ----
#define RC510(F)                                                                                     \
  F(std::string, NUM_ITEM, "t3") F(std::string, COD_ITEM, "t") F(std::string, COD_CLASS, "t4") F(double, QTD, "f3") \
  F(std::string, UNID, "t") F(double, VL_ITEM, "v2") F(double, VL_DESC, "v2") F(std::string, CST_ICMS, "t3")    \
  F(std::string, CFOP, "t4") F(double, VL_BC_ICMS, "v2") F(double, ALIQ_ICMS, "v2") F(double, VL_ICMS, "v2")     \
  F(double, VL_BC_ICMS_ST, "v2") F(double, ALIQ_ST, "v2") F(double, VL_ICMS_ST, "v2") F(TFiscIndRec, IND_REC, "n") \
  F(std::string, COD_PART, "t") F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC510, "C510", RC510)
#define RC591(F) F(double, VL_FCP_OP, "v2") F(double, VL_FCP_ST, "v2")
QUINVO_SPED_REGISTER(TRegistroC591, "C591", RC591)
#define RC590(F)                                                                                     \
  F(std::string, CST_ICMS, "t3") F(std::string, CFOP, "t4") F(double, ALIQ_ICMS, "v2/6") F(double, VL_OPR, "v2") \
  F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_BC_ICMS_ST, "v2") F(double, VL_ICMS_ST, "v2") \
  F(double, VL_RED_BC, "v2") F(std::string, COD_OBS, "t")
QUINVO_SPED_REGISTER(TRegistroC590, "C590", RC590, TRegistroC591List RegistroC591;)
#define RC597(F)                                                                                     \
  F(std::string, COD_AJ, "t") F(std::string, DESCR_COMPL_AJ, "t") F(std::string, COD_ITEM, "t")      \
  F(double, VL_BC_ICMS, "v2") F(double, ALIQ_ICMS, "v2/6") F(double, VL_ICMS, "v2") F(double, VL_OUTROS, "v2") \
  F(TFiscIndBeneficio, IND_BENEFICIO, "c:IndBeneficio ver>=20")
QUINVO_SPED_REGISTER(TRegistroC597, "C597", RC597)
#define RC595(F) F(std::string, COD_OBS, "t") F(std::string, TXT_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroC595, "C595", RC595, TRegistroC597List RegistroC597;)
// FIN_DOCe only on models 66 and 76 and IND_DEST only on exits (the writer's
// rule).
#define RC500(F)                                                                                      \
  F(TFiscIndOper, IND_OPER, "n") F(TFiscIndEmit, IND_EMIT, "n") F(std::string, COD_PART, "t")           \
  F(std::string, COD_MOD, "t2") F(TFiscCodSit, COD_SIT, "n2") F(std::string, SER, "t") F(std::string, SUB, "t") \
  F(std::string, COD_CONS, "t") F(std::string, NUM_DOC, "t9") F(Date, DT_DOC, "d?") F(Date, DT_E_S, "d?")   \
  F(double, VL_DOC, "v2") F(double, VL_DESC, "v2") F(double, VL_FORN, "v2") F(double, VL_SERV_NT, "v2")     \
  F(double, VL_TERC, "v2") F(double, VL_DA, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2")      \
  F(double, VL_BC_ICMS_ST, "v2") F(double, VL_ICMS_ST, "v2") F(std::string, COD_INF, "t") F(double, VL_PIS, "v2?") \
  F(double, VL_COFINS, "v2?") F(TFiscTpLigacao, TP_LIGACAO, "n?") F(TFiscGrupoTensao, COD_GRUPO_TENSAO, "c:GrupoTensao") \
  F(std::string, CHV_DOCe, "t ver>=13") F(TFiscFinalidadeEmissaoDocumentoEletronico, FIN_DOCe, "c:FinalidadeEmissaoDocumentoEletronico ver>=13") \
  F(std::string, CHV_DOCe_REF, "t ver>=13") F(TFiscIndicadorDestinatarioAcessante, IND_DEST, "n? ver>=13")  \
  F(std::string, COD_MUN_DEST, "t ver>=13") F(std::string, COD_CTA, "t ver>=13")                           \
  F(std::string, COD_MOD_DOC_REF, "t ver>=15") F(std::string, HASH_DOC_REF, "t ver>=15")                   \
  F(std::string, SER_DOC_REF, "t ver>=15") F(std::string, NUM_DOC_REF, "t ver>=15")                        \
  F(std::string, MES_DOC_REF, "t ver>=15") F(TSpedVariant, ENER_INJET, "v2~ ver>=15")                      \
  F(TSpedVariant, OUTRAS_DED, "v2~ ver>=15")
QUINVO_SPED_REGISTER(TRegistroC500, "C500", RC500, TRegistroC510List RegistroC510; TRegistroC590List RegistroC590;
                     TRegistroC595List RegistroC595;)

// ---- C600: daily consolidation of utility bills ----
#define RC601(F) F(std::string, NUM_DOC_CANC, "t")
QUINVO_SPED_REGISTER(TRegistroC601, "C601", RC601)
#define RC610(F)                                                                                     \
  F(std::string, COD_CLASS, "t4") F(std::string, COD_ITEM, "t") F(double, QTD, "v2/3") F(std::string, UNID, "t") \
  F(double, VL_ITEM, "v2") F(double, VL_DESC, "v2") F(std::string, CST_ICMS, "t3") F(std::string, CFOP, "t4")   \
  F(double, ALIQ_ICMS, "v3") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_BC_ICMS_ST, "v2") \
  F(double, VL_ICMS_ST, "v2") F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC610, "C610", RC610)
#define RC690(F)                                                                                     \
  F(std::string, CST_ICMS, "t3") F(std::string, CFOP, "t4") F(double, ALIQ_ICMS, "v2/6") F(double, VL_OPR, "v2") \
  F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_RED_BC, "v2") F(double, VL_BC_ICMS_ST, "v2") \
  F(double, VL_ICMS_ST, "v2") F(std::string, COD_OBS, "t")
QUINVO_SPED_REGISTER(TRegistroC690, "C690", RC690)
#define RC600(F)                                                                                      \
  F(std::string, COD_MOD, "t2") F(std::string, COD_MUN, "t7") F(std::string, SER, "t4") F(std::string, SUB, "t3") \
  F(std::string, COD_CONS, "t2") F(int, QTD_CONS, "n") F(int, QTD_CANC, "n") F(Date, DT_DOC, "d?")          \
  F(double, VL_DOC, "v2") F(double, VL_DESC, "v2") F(int, CONS, "n") F(double, VL_FORN, "v2")               \
  F(double, VL_SERV_NT, "v2") F(double, VL_TERC, "v2") F(double, VL_DA, "v2") F(double, VL_BC_ICMS, "v2")   \
  F(double, VL_ICMS, "v2") F(double, VL_BC_ICMS_ST, "v2") F(double, VL_ICMS_ST, "v2") F(double, VL_PIS, "v2") \
  F(double, VL_COFINS, "v2")
QUINVO_SPED_REGISTER(TRegistroC600, "C600", RC600, TRegistroC601List RegistroC601; TRegistroC610List RegistroC610;
                     TRegistroC690List RegistroC690;)

}  // namespace quinvo::sped::fiscal
