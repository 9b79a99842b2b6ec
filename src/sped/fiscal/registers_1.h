/*
 * Declares the record types for the 1xxx registers as field lists handed to registration macros,
 * with no logic of its own. An R-numbered macro lists one register's fields as F(type, name,
 * spec), and the registration after it turns that list into a type that may also hold lists of
 * child registers. Children come before parents, because a parent names the child's List type:
 * 1110, then 1105, then 1100. The tree ends in TRegistro1001, which gathers the top-level lists.
 * Date, TFiscCodSit, TFiscIndBeneficio and TOpenBlocos are used but not declared here, so they
 * must be declared before this header is included.
 */
#pragma once
// Block 1 of the ICMS/IPI file: the other information of the period.
// Included by registers.h (see sped/txt/registers.h for the notation);
// ver>=12 is layout 013, ver>=13 014, ver>=17 018, ver>=20 021.


namespace quinvo::sped::fiscal {

// IND_DOC of register 1100 uses this type with the spec "n", which names no conversion, so treat
// the order of the enumerators as part of the file format. The values run 0, 1, 2, which makes
// docDeclaracaoUnicaExportacao 2. Append new kinds at the end, since one inserted earlier would
// shift the numbers after it.
enum class TFiscTipoDocto : uint8_t { docDeclaracaoExportacao, docDeclaracaoSimplesExportacao, docDeclaracaoUnicaExportacao };
// NAT_EXP of 1100 also has the bare "n" spec, so the positions matter here too: exDireta is 0 and
// exIndireta is 1. There is no neutral entry, so a zeroed field can't be told from a deliberate
// exDireta.
enum class TFiscExportacao : uint8_t { exDireta, exIndireta };
// TP_CHC of 1100 names the conversion ConhecEmbarque in its spec, so don't take the position here
// for the code in the file. Positions run from ceAWB = 0 to ceCOutros = 21, without gaps. A new
// entry needs its counterpart in that conversion, and putting it before ceCOutros changes the
// position of ceCOutros. Zero is ceAWB and not "no document", so code that fills 1100 has to set
// this field on purpose.
enum class TFiscConhecEmbarque : uint8_t {
  ceAWB, ceMAWB, ceHAWB, ceCOMAT, ceRExpressas, ceEtiqREspressas, ceHrExpressas, ceAV7, ceBL, ceMBL, ceHBL, ceCTR,
  ceDSIC, ceComatBL, ceRWB, ceHRWB, ceTifDta, ceCP2, ceNaoIATA, ceMNaoIATA, ceHNaoIATA, ceCOutros
};
// TIPO_MEDICAO of 1350 takes this with the spec "n", so keep medAnalogico at 0 and medDigital at
// 1. The value belongs to the 1350 record as a whole; the child lists 1360 and 1370 have no such
// field.
enum class TFiscMedicao : uint8_t { medAnalogico, medDigital };
// IND_REC of 1510 uses this with the spec "n", where trPropria is 0 and trTerceiro is 1. The field
// sits on the item and not on the parent 1500, so items of one document can carry different
// values.
enum class TFiscIndRec : uint8_t { trPropria, trTerceiro };
// COD_CONS of 1500 goes with the conversion ClasseConsumo. The eight names are in alphabetical
// order, from ccComercial = 0 to ccServicoPublico = 7, so the position follows the spelling and
// says nothing about the code. Unlike the two enums below, this one has no "Nenhum" entry, and a
// zeroed field reads as ccComercial.
enum class TFiscClasseConsumo : uint8_t {
  ccComercial, ccConsumoProprio, ccIluminacaoPublica, ccIndustrial, ccPoderPublico, ccResidencial, ccRural, ccServicoPublico
};
// TP_LIGACAO of 1500 names the conversion TpLigacao1500, whose name carries the register number,
// so don't assume that another register shares it. tlNenhum comes first, which lets a zeroed field
// mean that no connection type was given; keep it at 0.
enum class TFiscTpLigacao : uint8_t { tlNenhum, tlMonofasico, tlBifasico, tlTrifasico };
// COD_GRUPO_TENSAO of 1500 uses the conversion GrupoTensao. The positions don't follow the digits
// in the names: gtA3 is 3, gtA3a is 4 and gtA4 is therefore 5, while gtB107 is 7 and gtB209 is 9.
// Don't calculate a group from its number. gtNenhum has to stay first so that zero keeps meaning
// no group.
enum class TFiscGrupoTensao : uint8_t {
  gtNenhum, gtA1, gtA2, gtA3, gtA3a, gtA4, gtAS, gtB107, gtB108, gtB209, gtB2Rural, gtB2Irrigacao, gtB3, gtB4a, gtB4b
};
// COD_DISP of 1700 uses the conversion Dispositivo. The child 1710 holds just a first and a last
// document number, so the device of a range is known from the 1700 record it hangs under; ranges
// for different devices need separate 1700 parents.
enum class TFiscDispositivo : uint8_t { cdaFormSeguranca, cdaFSDA, cdaNFe, cdaFormContinuo, cdaBlocos, cdaJogosSoltos };

// SPED lines are positional, so the order of the F entries is the order of the fields, and a gate
// in the spec decides whether a field belongs to the layout. Nine fields here have no gate, three
// need ver>=12 and one needs ver>=13: ver 11 gives 9 fields, ver 12 gives 12 and ver 13 gives 13.
// Register 1391 grows the same way, from 16 to 19 at ver 13 and to 22 at ver 17. The gated fields
// stand at the end, so earlier positions don't move. CAP_TANQUE in 1310 is gated by a start date
// (ini) instead of a version.
#define R1010(F) F(std::string, IND_EXP, "t") F(std::string, IND_CCRF, "t") F(std::string, IND_COMB, "t") F(std::string, IND_USINA, "t") F(std::string, IND_VA, "t") F(std::string, IND_EE, "t") F(std::string, IND_CART, "t") F(std::string, IND_FORM, "t") F(std::string, IND_AER, "t") F(std::string, IND_GIAF1, "t ver>=12") F(std::string, IND_GIAF3, "t ver>=12") F(std::string, IND_GIAF4, "t ver>=12") F(std::string, IND_REST_RESSARC_COMPL_ICMS, "t ver>=13")
// The arguments are the type name, the register code as text, the field macro and, for a parent,
// its child lists. Those lists are member declarations separated by semicolons and without commas,
// so 1350 can pass both Registro1360 and Registro1370 as one argument. A register without
// children, like this one, leaves that argument out. To add a child register, declare it above its
// parent and add its List to the parent's last argument; for a new top-level register the parent
// is TRegistro1001, which is why that one stands almost at the end, followed by 1990.
QUINVO_SPED_REGISTER(TRegistro1010, "1010", R1010)
#define R1110(F) F(std::string, COD_PART, "t") F(std::string, COD_MOD, "t") F(std::string, SER, "t") F(std::string, NUM_DOC, "t") F(Date, DT_DOC, "d?") F(std::string, CHV_NFE, "t") F(std::string, NR_MEMO, "t") F(double, QTD, "f3") F(std::string, UNID, "t")
QUINVO_SPED_REGISTER(TRegistro1110, "1110", R1110)
#define R1105(F) F(std::string, COD_MOD, "t") F(std::string, SERIE, "t") F(std::string, NUM_DOC, "t") F(std::string, CHV_NFE, "t") F(Date, DT_DOC, "d?") F(std::string, COD_ITEM, "t")
QUINVO_SPED_REGISTER(TRegistro1105, "1105", R1105, TRegistro1110List Registro1110;)
#define R1100(F) F(TFiscTipoDocto, IND_DOC, "n") F(std::string, NRO_DE, "t") F(Date, DT_DE, "d?") F(TFiscExportacao, NAT_EXP, "n") F(std::string, NRO_RE, "t") F(Date, DT_RE, "d?") F(std::string, CHC_EMB, "t") F(Date, DT_CHC, "d?") F(Date, DT_AVB, "d?") F(TFiscConhecEmbarque, TP_CHC, "c:ConhecEmbarque") F(std::string, PAIS, "t")
QUINVO_SPED_REGISTER(TRegistro1100, "1100", R1100, TRegistro1105List Registro1105;)
#define R1210(F) F(std::string, TIPO_UTIL, "t") F(std::string, NR_DOC, "t") F(double, VL_CRED_UTIL, "v2") F(std::string, CHV_DOCe, "t")
QUINVO_SPED_REGISTER(TRegistro1210, "1210", R1210)
#define R1200(F) F(std::string, COD_AJ_APUR, "t") F(double, SLD_CRED, "v2") F(double, CRED_APR, "v2") F(double, CRED_RECEB, "v2") F(double, CRED_UTIL, "v2") F(double, SLD_CRED_FIM, "v2")
QUINVO_SPED_REGISTER(TRegistro1200, "1200", R1200, TRegistro1210List Registro1210;)
#define R1255(F) F(std::string, COD_MOT_REST_COMPL, "t") F(double, VL_CREDITO_ICMS_OP_MOT, "v2") F(double, VL_ICMS_ST_REST_MOT, "v2") F(double, VL_FCP_ST_REST_MOT, "v2") F(double, VL_ICMS_ST_COMPL_MOT, "v2") F(double, VL_FCP_ST_COMPL_MOT, "v2")
QUINVO_SPED_REGISTER(TRegistro1255, "1255", R1255)
#define R1250(F) F(double, VL_CREDITO_ICMS_OP, "v2") F(double, VL_ICMS_ST_REST, "v2") F(double, VL_FCP_ST_REST, "v2") F(double, VL_ICMS_ST_COMPL, "v2") F(double, VL_FCP_ST_COMPL, "v2")
QUINVO_SPED_REGISTER(TRegistro1250, "1250", R1250, TRegistro1255List Registro1255;)
#define R1320(F) F(std::string, NUM_BICO, "t") F(std::string, NR_INTERV, "t") F(std::string, MOT_INTERV, "t") F(std::string, NOM_INTERV, "t") F(std::string, CNPJ_INTERV, "t") F(std::string, CPF_INTERV, "t") F(double, VAL_FECHA, "f3") F(double, VAL_ABERT, "f3") F(double, VOL_AFERI, "f3") F(double, VOL_VENDAS, "f3")
QUINVO_SPED_REGISTER(TRegistro1320, "1320", R1320)
#define R1310(F) F(std::string, NUM_TANQUE, "t") F(double, ESTQ_ABERT, "f3") F(double, VOL_ENTR, "f3") F(double, VOL_DISP, "f3") F(double, VOL_SAIDAS, "f3") F(double, ESTQ_ESCR, "f3") F(double, VAL_AJ_PERDA, "f3") F(double, VAL_AJ_GANHO, "f3") F(double, FECH_FISICO, "f3") F(int, CAP_TANQUE, "n6 ini>=2026-01-01")
QUINVO_SPED_REGISTER(TRegistro1310, "1310", R1310, TRegistro1320List Registro1320;)
#define R1300(F) F(std::string, COD_ITEM, "t") F(Date, DT_FECH, "d?") F(double, ESTQ_ABERT, "f3") F(double, VOL_ENTR, "f3") F(double, VOL_DISP, "f3") F(double, VOL_SAIDAS, "f3") F(double, ESTQ_ESCR, "f3") F(double, VAL_AJ_PERDA, "f3") F(double, VAL_AJ_GANHO, "f3") F(double, FECH_FISICO, "f3")
QUINVO_SPED_REGISTER(TRegistro1300, "1300", R1300, TRegistro1310List Registro1310;)
#define R1360(F) F(std::string, NUM_LACRE, "t") F(Date, DT_APLICACAO, "d?")
QUINVO_SPED_REGISTER(TRegistro1360, "1360", R1360)
#define R1370(F) F(std::string, NUM_BICO, "t") F(std::string, COD_ITEM, "t") F(std::string, NUM_TANQUE, "t")
QUINVO_SPED_REGISTER(TRegistro1370, "1370", R1370)
#define R1350(F) F(std::string, SERIE, "t") F(std::string, FABRICANTE, "t") F(std::string, MODELO, "t") F(TFiscMedicao, TIPO_MEDICAO, "n")
QUINVO_SPED_REGISTER(TRegistro1350, "1350", R1350, TRegistro1360List Registro1360; TRegistro1370List Registro1370;)
#define R1391(F) F(Date, DT_REGISTRO, "d?") F(double, QTD_MOID, "v2") F(double, ESTQ_INI, "v2") F(double, QTD_PRODUZ, "v2") F(double, ENT_ANID_HID, "v2") F(double, OUTR_ENTR, "v2") F(double, PERDA, "v2") F(double, CONS, "v2") F(double, SAI_ANI_HID, "v2") F(double, SAIDAS, "v2") F(double, ESTQ_FIN, "v2") F(double, ESTQ_INI_MEL, "v2") F(double, PROD_DIA_MEL, "v2") F(double, UTIL_MEL, "v2") F(double, PROD_ALC_MEL, "v2") F(std::string, OBS, "t") F(std::string, COD_ITEM, "t ver>=13") F(int, TP_RESIDUO, "n2 ver>=13") F(double, QTD_RESIDUO, "v2 ver>=13") F(double, QTD_RESIDUO_DDG, "v2 ver>=17") F(double, QTD_RESIDUO_WDG, "v2 ver>=17") F(double, QTD_RESIDUO_CANA, "v2 ver>=17")
QUINVO_SPED_REGISTER(TRegistro1391, "1391", R1391)
#define R1390(F) F(std::string, COD_PROD, "t")
QUINVO_SPED_REGISTER(TRegistro1390, "1390", R1390, TRegistro1391List Registro1391;)
#define R1400(F) F(std::string, COD_ITEM, "t off") F(std::string, COD_ITEM_IPM, "t") F(std::string, MUN, "t") F(double, VALOR, "v2")
QUINVO_SPED_REGISTER(TRegistro1400, "1400", R1400)
#define R1510(F) F(std::string, NUM_ITEM, "t") F(std::string, COD_ITEM, "t") F(std::string, COD_CLASS, "t") F(double, QTD, "f3") F(std::string, UNID, "t") F(double, VL_ITEM, "v2") F(double, VL_DESC, "v2") F(std::string, CST_ICMS, "t3") F(std::string, CFOP, "t4") F(double, VL_BC_ICMS, "v2") F(double, ALIQ_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_BC_ICMS_ST, "v2") F(double, ALIQ_ST, "v2") F(double, VL_ICMS_ST, "v2") F(TFiscIndRec, IND_REC, "n") F(std::string, COD_PART, "t") F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistro1510, "1510", R1510)
#define R1500(F) F(std::string, IND_OPER, "t") F(std::string, IND_EMIT, "t") F(std::string, COD_PART, "t") F(std::string, COD_MOD, "t") F(TFiscCodSit, COD_SIT, "n2") F(std::string, SER, "t") F(std::string, SUB, "t") F(TFiscClasseConsumo, COD_CONS, "c:ClasseConsumo") F(std::string, NUM_DOC, "t") F(Date, DT_DOC, "d?") F(Date, DT_E_S, "d?") F(double, VL_DOC, "v2") F(double, VL_DESC, "v2") F(double, VL_FORN, "v2") F(double, VL_SERV_NT, "v2") F(double, VL_TERC, "v2") F(double, VL_DA, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_BC_ICMS_ST, "v2") F(double, VL_ICMS_ST, "v2") F(std::string, COD_INF, "t") F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2") F(TFiscTpLigacao, TP_LIGACAO, "c:TpLigacao1500") F(TFiscGrupoTensao, COD_GRUPO_TENSAO, "c:GrupoTensao")
QUINVO_SPED_REGISTER(TRegistro1500, "1500", R1500, TRegistro1510List Registro1510;)
#define R1600(F) F(std::string, COD_PART, "t") F(double, TOT_CREDITO, "v2") F(double, TOT_DEBITO, "v2")
QUINVO_SPED_REGISTER(TRegistro1600, "1600", R1600)
#define R1601(F) F(std::string, COD_PART_IP, "t") F(std::string, COD_PART_IT, "t") F(double, TOT_VS, "v2") F(double, TOT_ISS, "v2") F(double, TOT_OUTROS, "v2")
QUINVO_SPED_REGISTER(TRegistro1601, "1601", R1601)
#define R1710(F) F(std::string, NUM_DOC_INI, "t12") F(std::string, NUM_DOC_FIN, "t12")
QUINVO_SPED_REGISTER(TRegistro1710, "1710", R1710)
#define R1700(F) F(TFiscDispositivo, COD_DISP, "c:Dispositivo") F(std::string, COD_MOD, "t2") F(std::string, SER, "t4") F(std::string, SUB, "t3") F(std::string, NUM_DOC_INI, "t12") F(std::string, NUM_DOC_FIN, "t12") F(std::string, NUM_AUT, "t60")
QUINVO_SPED_REGISTER(TRegistro1700, "1700", R1700, TRegistro1710List Registro1710;)
#define R1800(F) F(double, VL_CARGA, "v2?") F(double, VL_PASS, "v2?") F(double, VL_FAT, "v2?") F(double, IND_RAT, "v2/6?") F(double, VL_ICMS_ANT, "v2?") F(double, VL_BC_ICMS, "v2?") F(double, VL_ICMS_APUR, "v2?") F(double, VL_BC_ICMS_APUR, "v2?") F(double, VL_DIF, "v2?")
QUINVO_SPED_REGISTER(TRegistro1800, "1800", R1800)
#define R1922(F) F(std::string, NUM_DA, "t") F(std::string, NUM_PROC, "t") F(std::string, IND_PROC, "t") F(std::string, PROC, "t") F(std::string, TXT_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistro1922, "1922", R1922)
#define R1923(F) F(std::string, COD_PART, "t") F(std::string, COD_MOD, "t") F(std::string, SER, "t") F(std::string, SUB, "t") F(std::string, NUM_DOC, "t") F(Date, DT_DOC, "d?") F(std::string, COD_ITEM, "t") F(double, VL_AJ_ITEM, "v2") F(std::string, CHV_DOCe, "t")
QUINVO_SPED_REGISTER(TRegistro1923, "1923", R1923)
#define R1921(F) F(std::string, COD_AJ_APUR, "t") F(std::string, DESCR_COMPL_AJ, "t") F(double, VL_AJ_APUR, "v2") F(TFiscIndBeneficio, IND_BENEFICIO, "c:IndBeneficio ver>=20")
QUINVO_SPED_REGISTER(TRegistro1921, "1921", R1921, TRegistro1922List Registro1922; TRegistro1923List Registro1923;)
#define R1925(F) F(std::string, COD_INF_ADIC, "t") F(double, VL_INF_ADIC, "v2") F(std::string, DESCR_COMPL_AJ, "t")
QUINVO_SPED_REGISTER(TRegistro1925, "1925", R1925)
#define R1926(F) F(std::string, COD_OR, "t") F(double, VL_OR, "v2") F(Date, DT_VCTO, "d?") F(std::string, COD_REC, "t") F(std::string, NUM_PROC, "t") F(std::string, IND_PROC, "t") F(std::string, PROC, "t") F(std::string, TXT_COMPL, "t") F(std::string, MES_REF, "t")
QUINVO_SPED_REGISTER(TRegistro1926, "1926", R1926)
#define R1920(F) F(double, VL_TOT_TRANSF_DEBITOS_OA, "v2") F(double, VL_TOT_AJ_DEBITOS_OA, "v2") F(double, VL_ESTORNOS_CRED_OA, "v2") F(double, VL_TOT_TRANSF_CREDITOS_OA, "v2") F(double, VL_TOT_AJ_CREDITOS_OA, "v2") F(double, VL_ESTORNOS_DEB_OA, "v2") F(double, VL_SLD_CREDOR_ANT_OA, "v2") F(double, VL_SLD_APURADO_OA, "v2") F(double, VL_TOT_DED, "v2") F(double, VL_ICMS_RECOLHER_OA, "v2") F(double, VL_SLD_CREDOR_TRANSP_OA, "v2") F(double, DEB_ESP_OA, "v2")
QUINVO_SPED_REGISTER(TRegistro1920, "1920", R1920, TRegistro1921List Registro1921; TRegistro1925List Registro1925; TRegistro1926List Registro1926;)
#define R1910(F) F(Date, DT_INI, "d?") F(Date, DT_FIN, "d?")
QUINVO_SPED_REGISTER(TRegistro1910, "1910", R1910, TRegistro1920List Registro1920;)
#define R1900(F) F(std::string, IND_APUR_ICMS, "t1") F(std::string, DESCR_COMPL_OUT_APUR, "t")
QUINVO_SPED_REGISTER(TRegistro1900, "1900", R1900, TRegistro1910List Registro1910;)
#define R1960(F) F(std::string, IND_AP, "t") F(double, G1_01, "v2") F(double, G1_02, "v2") F(double, G1_03, "v2") F(double, G1_04, "v2") F(double, G1_05, "v2") F(double, G1_06, "v2") F(double, G1_07, "v2") F(double, G1_08, "v2") F(double, G1_09, "v2") F(double, G1_10, "v2") F(double, G1_11, "v2")
QUINVO_SPED_REGISTER(TRegistro1960, "1960", R1960)
#define R1975(F) F(double, ALIQ_IMP_BASE, "v2") F(double, G3_10, "v2") F(double, G3_11, "v2") F(double, G3_12, "v2")
QUINVO_SPED_REGISTER(TRegistro1975, "1975", R1975)
#define R1970(F) F(std::string, IND_AP, "t") F(double, G3_01, "v2") F(double, G3_02, "v2") F(double, G3_03, "v2") F(double, G3_04, "v2") F(double, G3_05, "v2") F(double, G3_06, "v2") F(double, G3_07, "v2") F(double, G3_T, "v2") F(double, G3_08, "v2") F(double, G3_09, "v2")
QUINVO_SPED_REGISTER(TRegistro1970, "1970", R1970, TRegistro1975List Registro1975;)
#define R1980(F) F(std::string, IND_AP, "t") F(double, G4_01, "v2") F(double, G4_02, "v2") F(double, G4_03, "v2") F(double, G4_04, "v2") F(double, G4_05, "v2") F(double, G4_06, "v2") F(double, G4_07, "v2") F(double, G4_08, "v2") F(double, G4_09, "v2") F(double, G4_10, "v2") F(double, G4_11, "v2") F(double, G4_12, "v2")
QUINVO_SPED_REGISTER(TRegistro1980, "1980", R1980)
QUINVO_SPED_REGISTER_FROM(TRegistro1001, TOpenBlocos, "1001", QUINVO_SPED_OPEN, TRegistro1010List Registro1010; TRegistro1100List Registro1100; TRegistro1200List Registro1200; TRegistro1250List Registro1250; TRegistro1300List Registro1300; TRegistro1350List Registro1350; TRegistro1390List Registro1390; TRegistro1400List Registro1400; TRegistro1500List Registro1500; TRegistro1600List Registro1600; TRegistro1601List Registro1601; TRegistro1700List Registro1700; TRegistro1800List Registro1800; TRegistro1900List Registro1900; TRegistro1960List Registro1960; TRegistro1970List Registro1970; TRegistro1980List Registro1980;)
QUINVO_SPED_REGISTER(TRegistro1990, "1990", QUINVO_SPED_CLOSE_1)

}  // namespace quinvo::sped::fiscal
