/*
 * Builds the Block E register classes from column lists and hangs them on TRegistroE001 in four
 * branches, E100, E200, E300 and E500. E100 holds a single E110 as a plain member, while E200,
 * E300 and E500 hold lists of their assessments. Some registers share a list, as E220 takes RE111
 * and E300 takes RE200. E113 and E310 also have a view: a second column order over the same class,
 * so the data is filled once and the layout or period decides which order applies.
 */
#pragma once
// Block E of the ICMS/IPI file: the assessment of ICMS, of ICMS withheld by
// substitution, of the rate difference and poverty fund, and of IPI.
// Included by registers.h (see sped/txt/registers.h for the notation).

namespace quinvo::sped::fiscal {

// Adjustments: E111 and E220 share their fields, as do E112/E230/E312,
// E113/E240/E531 and E116/E250/E316.
#define RE111(F)                                                                                     \
  F(std::string, COD_AJ_APUR, "t") F(std::string, DESCR_COMPL_AJ, "t") F(double, VL_AJ_APUR, "v2")  \
  F(TFiscIndBeneficio, IND_BENEFICIO, "c:IndBeneficio ver>=20")
// Columns of E112 alone. They match RE230 in names, types and order; what sets them apart is the
// conversion of IND_PROC, "c:OrigemProcesso" here. Folding the two lists into one would therefore
// change how the process origin is converted in one of the registers.
#define RE112(F)                                                                                     \
  F(std::string, NUM_DA, "t") F(std::string, NUM_PROC, "t") F(TFiscOrigemProcesso, IND_PROC, "c:OrigemProcesso") \
  F(std::string, PROC, "t") F(std::string, TXT_COMPL, "t")
// Shared by E230 and E312, so a column added here appears in both the substitution and the rate
// difference branch. IND_PROC has the same enum as in E112 but goes through "c:OrigemProcessoNum";
// a new TFiscOrigemProcesso value has to be covered by both conversions.
#define RE230(F)                                                                                     \
  F(std::string, NUM_DA, "t") F(std::string, NUM_PROC, "t")                                         \
  F(TFiscOrigemProcesso, IND_PROC, "c:OrigemProcessoNum") F(std::string, PROC, "t") F(std::string, TXT_COMPL, "t")
// CHV_NFE closes E113 only for periods from 2017 on.
#define RE113(F)                                                                                     \
  F(std::string, COD_PART, "t") F(std::string, COD_MOD, "t") F(std::string, SER, "t") F(std::string, SUB, "t") \
  F(std::string, NUM_DOC, "t") F(Date, DT_DOC, "d?") F(std::string, COD_ITEM, "t") F(double, VL_AJ_ITEM, "v2") \
  F(std::string, CHV_NFE, "t ini>=2017-01-01")
// Layout 003 put the key between the date and the item, whatever the period.
#define RE113V3(F)                                                                                   \
  F(_, COD_PART, "t") F(_, COD_MOD, "t") F(_, SER, "t") F(_, SUB, "t") F(_, NUM_DOC, "t") F(_, DT_DOC, "d?") \
  F(_, CHV_NFE, "t") F(_, COD_ITEM, "t") F(_, VL_AJ_ITEM, "v2")
// Columns of E240, equal to those of RE113 but for the condition on CHV_NFE: here the layout
// decides (ver>=4, layout 005), there the start of the period. For a period starting on 2016-12-01
// under a later layout, E240 thus has nine columns and E113 eight. Keep the key last, so that
// leaving it out does not move the columns before it.
#define RE240(F)                                                                                     \
  F(std::string, COD_PART, "t") F(std::string, COD_MOD, "t") F(std::string, SER, "t") F(std::string, SUB, "t") \
  F(std::string, NUM_DOC, "t") F(Date, DT_DOC, "d?") F(std::string, COD_ITEM, "t") F(double, VL_AJ_ITEM, "v2") \
  F(std::string, CHV_NFE, "t ver>=4")
// Columns of E531, the documents behind an IPI adjustment in E530. The names and order are again
// those of RE113, but CHV_NFE has no condition, so the key's column is there in any layout and
// period. A change common to E113, E240 and E531 has to be made in three lists.
#define RE531(F)                                                                                     \
  F(std::string, COD_PART, "t") F(std::string, COD_MOD, "t") F(std::string, SER, "t") F(std::string, SUB, "t") \
  F(std::string, NUM_DOC, "t") F(Date, DT_DOC, "d?") F(std::string, COD_ITEM, "t") F(double, VL_AJ_ITEM, "v2") \
  F(std::string, CHV_NFE, "t")
// Additional amounts of E110, next to its E111 adjustments and E116 obligations. The amount stands
// before the description here, whereas in RE111 the description comes first; the order of the list
// is the order of the columns, so the two must not be aligned for looks.
#define RE115(F) F(std::string, COD_INF_ADIC, "t") F(double, VL_INF_ADIC, "v2") F(std::string, DESCR_COMPL_AJ, "t")
// Shared by E116 and E250, the obligations of the own ICMS and of the substitution assessment.
// MES_REF depends on ver>=3, layout 004: at ver 2 the register has eight columns, from ver 3 on
// nine. It is the last column, so the others keep their places.
#define RE116(F)                                                                                     \
  F(std::string, COD_OR, "t") F(double, VL_OR, "v2") F(Date, DT_VCTO, "d?") F(std::string, COD_REC, "t") \
  F(std::string, NUM_PROC, "t") F(TFiscOrigemProcesso, IND_PROC, "c:OrigemProcesso") F(std::string, PROC, "t") \
  F(std::string, TXT_COMPL, "t") F(std::string, MES_REF, "t ver>=3")
// The columns of RE116 for E316, except that MES_REF is unconditional, so there are nine whatever
// the layout. E316 hangs on E310, beside E311.
#define RE316(F)                                                                                     \
  F(std::string, COD_OR, "t") F(double, VL_OR, "v2") F(Date, DT_VCTO, "d?") F(std::string, COD_REC, "t") \
  F(std::string, NUM_PROC, "t") F(TFiscOrigemProcesso, IND_PROC, "c:OrigemProcesso") F(std::string, PROC, "t") \
  F(std::string, TXT_COMPL, "t") F(std::string, MES_REF, "t")

// Leaves come first because E111 names the List types of E112 and E113. The view after E113 adds
// no data: its list has "_" for the types and repeats member names of TRegistroE113, so renaming a
// member in RE113 means renaming it in RE113V3 too. The view moves CHV_NFE from ninth to seventh
// place. E310 works alike: 21 active columns against 13 in the view, and VL_RECOL and
// VL_SLD_CRED_TRANSPORTAR stay in RE310 as "off" so that the class has the members which the view
// names.
QUINVO_SPED_REGISTER(TRegistroE112, "E112", RE112)
QUINVO_SPED_REGISTER(TRegistroE113, "E113", RE113)
QUINVO_SPED_VIEW(TRegistroE113Leiaute003, TRegistroE113, RE113V3)
QUINVO_SPED_REGISTER(TRegistroE111, "E111", RE111, TRegistroE112List RegistroE112; TRegistroE113List RegistroE113;)
QUINVO_SPED_REGISTER(TRegistroE115, "E115", RE115)
QUINVO_SPED_REGISTER(TRegistroE116, "E116", RE116)
#define RE110(F)                                                                                     \
  F(double, VL_TOT_DEBITOS, "v2") F(double, VL_AJ_DEBITOS, "v2") F(double, VL_TOT_AJ_DEBITOS, "v2")  \
  F(double, VL_ESTORNOS_CRED, "v2") F(double, VL_TOT_CREDITOS, "v2") F(double, VL_AJ_CREDITOS, "v2") \
  F(double, VL_TOT_AJ_CREDITOS, "v2") F(double, VL_ESTORNOS_DEB, "v2") F(double, VL_SLD_CREDOR_ANT, "v2") \
  F(double, VL_SLD_APURADO, "v2") F(double, VL_TOT_DED, "v2") F(double, VL_ICMS_RECOLHER, "v2")      \
  F(double, VL_SLD_CREDOR_TRANSPORTAR, "v2") F(double, DEB_ESP, "v2")
QUINVO_SPED_REGISTER(TRegistroE110, "E110", RE110, TRegistroE111List RegistroE111; TRegistroE115List RegistroE115;
                     TRegistroE116List RegistroE116;)
#define RE100(F) F(Date, DT_INI, "d?") F(Date, DT_FIN, "d?")
QUINVO_SPED_REGISTER(TRegistroE100, "E100", RE100, TRegistroE110 RegistroE110;)

// ---- substitution (E200) ----
QUINVO_SPED_REGISTER(TRegistroE230, "E230", RE230)
QUINVO_SPED_REGISTER(TRegistroE240, "E240", RE240)
QUINVO_SPED_REGISTER(TRegistroE220, "E220", RE111, TRegistroE230List RegistroE230; TRegistroE240List RegistroE240;)
QUINVO_SPED_REGISTER(TRegistroE250, "E250", RE116)
#define RE210(F)                                                                                     \
  F(TFiscMovimentoST, IND_MOV_ST, "n") F(double, VL_SLD_CRED_ANT_ST, "v2") F(double, VL_DEVOL_ST, "v2") \
  F(double, VL_RESSARC_ST, "v2") F(double, VL_OUT_CRED_ST, "v2") F(double, VL_AJ_CREDITOS_ST, "v2")  \
  F(double, VL_RETENCAO_ST, "v2") F(double, VL_OUT_DEB_ST, "v2") F(double, VL_AJ_DEBITOS_ST, "v2")   \
  F(double, VL_SLD_DEV_ANT_ST, "v2") F(double, VL_DEDUCOES_ST, "v2") F(double, VL_ICMS_RECOL_ST, "v2") \
  F(double, VL_SLD_CRED_ST_TRANSPORTAR, "v2") F(double, DEB_ESP_ST, "v2")
QUINVO_SPED_REGISTER(TRegistroE210, "E210", RE210, TRegistroE220List RegistroE220; TRegistroE250List RegistroE250;)
#define RE200(F) F(std::string, UF, "t") F(Date, DT_INI, "d?") F(Date, DT_FIN, "d?")
QUINVO_SPED_REGISTER(TRegistroE200, "E200", RE200, TRegistroE210List RegistroE210;)

// ---- rate difference and poverty fund (E300) ----
#define RE311(F) F(std::string, COD_AJ_APUR, "t") F(std::string, DESCR_COMPL_AJ, "t") F(double, VL_AJ_APUR, "v2")
#define RE313(F)                                                                                     \
  F(std::string, COD_PART, "t") F(std::string, COD_MOD, "t") F(std::string, SER, "t") F(std::string, SUB, "t") \
  F(std::string, NUM_DOC, "t") F(std::string, CHV_DOCe, "t") F(Date, DT_DOC, "d?") F(std::string, COD_ITEM, "t") \
  F(double, VL_AJ_ITEM, "v2")
QUINVO_SPED_REGISTER(TRegistroE312, "E312", RE230)
QUINVO_SPED_REGISTER(TRegistroE313, "E313", RE313)
QUINVO_SPED_REGISTER(TRegistroE311, "E311", RE311, TRegistroE312List RegistroE312; TRegistroE313List RegistroE313;)
QUINVO_SPED_REGISTER(TRegistroE316, "E316", RE316)
// Periods ending from 2017 on: the rate difference and the poverty fund
// apart; up to 2016 the shorter layout of the same register, whose last
// two amounts the later layout leaves out ("off").
#define RE310(F)                                                                                     \
  F(TFiscMovimentoDIFAL, IND_MOV_DIFAL, "n") F(double, VL_SLD_CRED_ANT_DIF, "v2")                    \
  F(double, VL_TOT_DEBITOS_DIFAL, "v2") F(double, VL_OUT_DEB_DIFAL, "v2") F(double, VL_TOT_CREDITOS_DIFAL, "v2") \
  F(double, VL_OUT_CRED_DIFAL, "v2") F(double, VL_SLD_DEV_ANT_DIFAL, "v2") F(double, VL_DEDUCOES_DIFAL, "v2") \
  F(double, VL_RECOL_DIFAL, "v2") F(double, VL_SLD_CRED_TRANSPORTAR_DIFAL, "v2") F(double, DEB_ESP_DIFAL, "v2") \
  F(double, VL_SLD_CRED_ANT_FCP, "v2") F(double, VL_TOT_DEB_FCP, "v2") F(double, VL_OUT_DEB_FCP, "v2")   \
  F(double, VL_TOT_CRED_FCP, "v2") F(double, VL_OUT_CRED_FCP, "v2") F(double, VL_SLD_DEV_ANT_FCP, "v2")  \
  F(double, VL_DEDUCOES_FCP, "v2") F(double, VL_RECOL_FCP, "v2") F(double, VL_SLD_CRED_TRANSPORTAR_FCP, "v2") \
  F(double, DEB_ESP_FCP, "v2") F(double, VL_RECOL, "v2 off") F(double, VL_SLD_CRED_TRANSPORTAR, "v2 off")
#define RE310UPTO2016(F)                                                                             \
  F(_, IND_MOV_DIFAL, "n") F(_, VL_SLD_CRED_ANT_DIF, "v2") F(_, VL_TOT_DEBITOS_DIFAL, "v2")         \
  F(_, VL_OUT_DEB_DIFAL, "v2") F(_, VL_TOT_DEB_FCP, "v2") F(_, VL_TOT_CREDITOS_DIFAL, "v2")         \
  F(_, VL_TOT_CRED_FCP, "v2") F(_, VL_OUT_CRED_DIFAL, "v2") F(_, VL_SLD_DEV_ANT_DIFAL, "v2")        \
  F(_, VL_DEDUCOES_DIFAL, "v2") F(_, VL_RECOL, "v2") F(_, VL_SLD_CRED_TRANSPORTAR, "v2") F(_, DEB_ESP_DIFAL, "v2")
QUINVO_SPED_REGISTER(TRegistroE310, "E310", RE310, TRegistroE311List RegistroE311; TRegistroE316List RegistroE316;)
QUINVO_SPED_VIEW(TRegistroE310Ate2016, TRegistroE310, RE310UPTO2016)
QUINVO_SPED_REGISTER(TRegistroE300, "E300", RE200, TRegistroE310List RegistroE310;)

// ---- IPI (E500) ----
#define RE510(F)                                                                                     \
  F(std::string, CFOP, "t4") F(std::string, CST_IPI, "t") F(double, VL_CONT_IPI, "v2") F(double, VL_BC_IPI, "v2") \
  F(double, VL_IPI, "v2")
QUINVO_SPED_REGISTER(TRegistroE510, "E510", RE510)
QUINVO_SPED_REGISTER(TRegistroE531, "E531", RE531)
#define RE530(F)                                                                                     \
  F(TFiscTipoAjuste, IND_AJ, "n") F(double, VL_AJ, "v2") F(std::string, COD_AJ, "t")                \
  F(TFiscOrigemDocto, IND_DOC, "c:OrigemDocto") F(std::string, NUM_DOC, "t") F(std::string, DESCR_AJ, "t")
QUINVO_SPED_REGISTER(TRegistroE530, "E530", RE530, TRegistroE531List RegistroE531;)
#define RE520(F)                                                                                     \
  F(double, VL_SD_ANT_IPI, "v2") F(double, VL_DEB_IPI, "v2") F(double, VL_CRED_IPI, "v2") F(double, VL_OD_IPI, "v2") \
  F(double, VL_OC_IPI, "v2") F(double, VL_SC_IPI, "v2") F(double, VL_SD_IPI, "v2")
QUINVO_SPED_REGISTER(TRegistroE520, "E520", RE520, TRegistroE530List RegistroE530;)
#define RE500(F) F(TFiscApuracaoIPI, IND_APUR, "n") F(Date, DT_INI, "d?") F(Date, DT_FIN, "d?")
QUINVO_SPED_REGISTER(TRegistroE500, "E500", RE500, TRegistroE510List RegistroE510; TRegistroE520List RegistroE520;)

QUINVO_SPED_REGISTER_FROM(TRegistroE001, TOpenBlocos, "E001", QUINVO_SPED_OPEN, TRegistroE100List RegistroE100;
                     TRegistroE200List RegistroE200; TRegistroE300List RegistroE300; TRegistroE500List RegistroE500;)
QUINVO_SPED_REGISTER(TRegistroE990, "E990", QUINVO_SPED_CLOSE_E)

}  // namespace quinvo::sped::fiscal
