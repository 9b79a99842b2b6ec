#pragma once
// Block 1: complementary information: judicial and administrative
// proceedings, adjustments of the base, the control of PIS and COFINS credits
// and withholdings carried between periods, contributions of earlier periods
// taken up late, the real-estate incorporation regime and the consolidation
// of the documents issued in the period.
#include <string>
#include <vector>

#include "sped/contribuicoes/codes.h"
#include "sped/contribuicoes/list_writer.h"

namespace quinvo::sped::contribuicoes {

#define R1011(F)                                                                                     \
  F(std::string, REG_REF, "t") F(std::string, CHAVE_DOC, "t") F(std::string, COD_PART, "t")          \
  F(std::string, COD_ITEM, "t") F(Date, DT_OPER, "d?") F(double, VL_OPER, "v2") F(int, CST_PIS, "n2")  \
  F(TSpedVariant, VL_BC_PIS, "f4~") F(TSpedVariant, ALIQ_PIS, "f4~")                   \
  F(TSpedVariant, VL_PIS, "f2~") F(int, CST_COFINS, "n2") F(TSpedVariant, VL_BC_COFINS, "f4~") \
  F(TSpedVariant, ALIQ_COFINS, "f4~") F(TSpedVariant, VL_COFINS, "f2~")                  \
  F(int, CST_PIS_SUSP, "n2") F(TSpedVariant, VL_BC_PIS_SUSP, "f4~")                           \
  F(TSpedVariant, ALIQ_PIS_SUSP, "f4~") F(TSpedVariant, VL_PIS_SUSP, "f2~")              \
  F(int, CST_COFINS_SUSP, "n2") F(TSpedVariant, VL_BC_COFINS_SUSP, "f4~")                     \
  F(TSpedVariant, ALIQ_COFINS_SUSP, "f4~") F(TSpedVariant, VL_COFINS_SUSP, "f2~")        \
  F(std::string, COD_CTA, "t") F(std::string, COD_CCUS, "t") F(std::string, DESC_DOC_OPER, "t")
QUINVO_SPED_REGISTER(TRegistro1011, "1011", R1011)
#define PC_R1010(F)                                                                                     \
  F(std::string, NUM_PROC, "t") F(std::string, ID_SEC_JUD, "t") F(std::string, ID_VARA, "t")         \
  F(int, IND_NAT_ACAO, "n2") F(std::string, DESC_DEC_JUD, "t") F(Date, DT_SENT_JUD, "d?")
QUINVO_SPED_REGISTER(TRegistro1010, "1010", PC_R1010, TRegistro1011List Registro1011;)

#define R1020(F) F(std::string, NUM_PROC, "t") F(int, IND_NAT_ACAO, "n2") F(Date, DT_DEC_ADM, "d?")
QUINVO_SPED_REGISTER(TRegistro1020, "1020", R1020)

#define R1050(F)                                                                                     \
  F(Date, DT_REF, "d?") F(TFiscTabCodAjBaseCalcContrib, IND_AJ_BC, "c:TabCodAjBaseCalcContrib")      \
  F(std::string, CNPJ, "t14") F(double, VL_AJ_TOT, "v2") F(double, VL_AJ_CST01, "v2")                \
  F(double, VL_AJ_CST02, "v2") F(double, VL_AJ_CST03, "v2") F(double, VL_AJ_CST04, "v2")             \
  F(double, VL_AJ_CST05, "v2") F(double, VL_AJ_CST06, "v2") F(double, VL_AJ_CST07, "v2")             \
  F(double, VL_AJ_CST08, "v2") F(double, VL_AJ_CST09, "v2") F(double, VL_AJ_CST49, "v2")             \
  F(double, VL_AJ_CST99, "v2") F(TFiscIndicadorApropAjuste, IND_APROP, "c:IndicadorApropAjuste")     \
  F(std::string, NUM_REC, "t") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistro1050, "1050", R1050)

// The credit controls of PIS (1100) and COFINS (1500) share one layout, as
// do their documents (1101/1501, apart from the tax's own fields) and the
// apportionment of an extemporaneous credit (1102/1502).
#define PC_R1100(F)                                                                                     \
  F(int, PER_APU_CRED, "n6") F(int, ORIG_CRED, "n2") F(std::string, CNPJ_SUC, "t") F(int, COD_CRED, "n3") \
  F(double, VL_CRED_APU, "v2") F(double, VL_CRED_EXT_APU, "v2") F(double, VL_TOT_CRED_APU, "v2")     \
  F(double, VL_CRED_DESC_PA_ANT, "v2") F(double, VL_CRED_PER_PA_ANT, "v2")                           \
  F(double, VL_CRED_DCOMP_PA_ANT, "v2") F(double, SD_CRED_DISP_EFD, "v2") F(double, VL_CRED_DESC_EFD, "v2") \
  F(double, VL_CRED_PER_EFD, "v2") F(double, VL_CRED_DCOMP_EFD, "v2") F(double, VL_CRED_TRANS, "v2") \
  F(double, VL_CRED_OUT, "v2") F(double, SLD_CRED_FIM, "v2")
#define R1101(TAX, F)                                                                                \
  F(std::string, COD_PART, "t") F(std::string, COD_ITEM, "t") F(std::string, COD_MOD, "t")           \
  F(std::string, SER, "t") F(std::string, SUB_SER, "t") F(int, NUM_DOC, "n") F(Date, DT_OPER, "d?")   \
  F(std::string, CHV_NFE, "t") F(double, VL_OPER, "v2") F(int, CFOP, "n4") F(std::string, NAT_BC_CRED, "t") \
  F(int, IND_ORIG_CRED, "n") F(int, CST_##TAX, "n2") F(double, VL_BC_##TAX, "f3")                    \
  F(double, ALIQ_##TAX, "f4") F(double, VL_##TAX, "v2") F(std::string, COD_CTA, "t")                 \
  F(std::string, COD_CCUS, "t") F(std::string, DESC_COMPL, "t") F(int, PER_ESCRIT, "n6") F(std::string, CNPJ, "t")
#define R1101_PIS(F) R1101(PIS, F)
#define R1101_COFINS(F) R1101(COFINS, F)
#define R1102(TAX, F)                                                                                \
  F(TSpedVariant, VL_CRED_##TAX##_TRIB_MI, "f2~") F(TSpedVariant, VL_CRED_##TAX##_NT_MI, "f2~") \
  F(TSpedVariant, VL_CRED_##TAX##_EXP, "f2~")
#define R1102_PIS(F) R1102(PIS, F)
#define R1102_COFINS(F) R1102(COFINS, F)
QUINVO_SPED_REGISTER(TRegistro1102, "1102", R1102_PIS)
QUINVO_SPED_REGISTER(TRegistro1101, "1101", R1101_PIS, TRegistro1102 Registro1102;)
QUINVO_SPED_REGISTER(TRegistro1100, "1100", PC_R1100, TRegistro1101List Registro1101;)
QUINVO_SPED_REGISTER(TRegistro1502, "1502", R1102_COFINS)
QUINVO_SPED_REGISTER(TRegistro1501, "1501", R1101_COFINS, TRegistro1502 Registro1502;)
QUINVO_SPED_REGISTER(TRegistro1500, "1500", PC_R1100, TRegistro1501List Registro1501;)

// Contributions of earlier periods taken up late (1200 PIS, 1600 COFINS),
// their detail and the credits used against them.
#define PC_R1200(TAX, F)                                                                                \
  F(int, PER_APUR_ANT, "n6") F(std::string, NAT_CONT_REC, "t") F(double, VL_CONT_APUR, "v2")         \
  F(double, VL_CRED_##TAX##_DESC, "v2") F(double, VL_CONT_DEV, "v2") F(double, VL_OUT_DED, "v2")     \
  F(double, VL_CONT_EXT, "v2") F(double, VL_MUL, "v2") F(double, VL_JUR, "v2") F(Date, DT_RECOL, "d?")
#define R1200_PIS(F) PC_R1200(PIS, F)
#define R1200_COFINS(F) PC_R1200(COFINS, F)
#define R1220(F) F(int, PER_APU_CRED, "n6") F(int, ORIG_CRED, "n2") F(int, COD_CRED, "n3") F(double, VL_CRED, "v2")
// The PIS detail writes its base and rate as amounts, the COFINS one with
// three and four decimals.
#define PC_R1210(F)                                                                                     \
  F(std::string, CNPJ, "t") F(TFiscCstPis, CST_PIS, "c:CstPis") F(std::string, COD_PART, "t")        \
  F(Date, DT_OPER, "d?") F(double, VL_OPER, "v2") F(double, VL_BC_PIS, "v2") F(double, ALIQ_PIS, "v2") \
  F(double, VL_PIS, "v2") F(std::string, COD_CTA, "t") F(std::string, DESC_COMPL, "t")
#define R1610(F)                                                                                     \
  F(std::string, CNPJ, "t") F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(std::string, COD_PART, "t") \
  F(Date, DT_OPER, "d?") F(double, VL_OPER, "v2") F(double, VL_BC_COFINS, "f3") F(double, ALIQ_COFINS, "f4") \
  F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t") F(std::string, DESC_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistro1210, "1210", PC_R1210)
QUINVO_SPED_REGISTER(TRegistro1220, "1220", R1220)
QUINVO_SPED_REGISTER(TRegistro1200, "1200", R1200_PIS, TRegistro1210List Registro1210; TRegistro1220List Registro1220;)
QUINVO_SPED_REGISTER(TRegistro1610, "1610", R1610)
QUINVO_SPED_REGISTER(TRegistro1620, "1620", R1220)
QUINVO_SPED_REGISTER(TRegistro1600, "1600", R1200_COFINS,
                     TRegistro1610List Registro1610; TRegistro1620List Registro1620;)

// Withholdings at source: PIS (1300) and COFINS (1700).
#define PC_R1300(F)                                                                                     \
  F(int, IND_NAT_RET, "n2") F(int, PR_REC_RET, "n6") F(double, VL_RET_APU, "v2") F(double, VL_RET_DED, "v2") \
  F(double, VL_RET_PER, "v2") F(double, VL_RET_DCOMP, "v2") F(double, SLD_RET, "v2")
QUINVO_SPED_REGISTER(TRegistro1300, "1300", PC_R1300)
QUINVO_SPED_REGISTER(TRegistro1700, "1700", PC_R1300)

#define R1809(F) F(std::string, NUM_PROC, "t") F(TFiscOrigemProcesso, IND_PROC, "c:OrigemProcesso")
QUINVO_SPED_REGISTER(TRegistro1809, "1809", R1809)
#define PC_R1800(F)                                                                                     \
  F(std::string, INC_IMOB, "t") F(double, REC_RECEB_RET, "v2") F(double, REC_FIN_RET, "v2")          \
  F(double, BC_RET, "v2") F(double, ALIQ_RET, "v2") F(double, VL_REC_UNI, "v2") F(Date, DT_REC_UNI, "d?") \
  F(std::string, COD_REC, "t")
QUINVO_SPED_REGISTER(TRegistro1800, "1800", PC_R1800, TRegistro1809List Registro1809;)

#define PC_R1900(F)                                                                                     \
  F(std::string, CNPJ, "t") F(std::string, COD_MOD, "t") F(std::string, SER, "t") F(std::string, SUB_SER, "t") \
  F(TFiscCodSitF, COD_SIT, "c:CodSitF") F(double, VL_TOT_REC, "v2") F(int, QUANT_DOC, "n")           \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(int, CFOP, "n4?") \
  F(std::string, INF_COMPL, "t") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistro1900, "1900", PC_R1900)

QUINVO_SPED_REGISTER_FROM(TRegistro1001, TOpenBlocos, "1001", QUINVO_EPC_OPEN,
                     TRegistro1010List Registro1010; TRegistro1020List Registro1020; TRegistro1050List Registro1050;
                     TRegistro1100List Registro1100; TRegistro1200List Registro1200; TRegistro1300List Registro1300;
                     TRegistro1500List Registro1500; TRegistro1600List Registro1600; TRegistro1700List Registro1700;
                     TRegistro1800List Registro1800; TRegistro1900List Registro1900;)
#define R1990(F) F(int, QTD_LIN_1, "n")
QUINVO_SPED_REGISTER(TRegistro1990, "1990", R1990)

class TBloco_1 : public TBlocoSped {
 public:
  TRegistro1001& Registro1001() { return r1001_; }
  int QTD_LIN_1() const { return QtdLin(); }
  // 1990 as it stands: the lines of the block written so far.
  TRegistro1990 Registro1990() const { return {QtdLin()}; }
  // The counters of the 9900 entries, one per register type.
  QUINVO_SPED_CONTADOR_DE(Registro1010Count, "1010")
  QUINVO_SPED_CONTADOR_DE(Registro1011Count, "1011")
  QUINVO_SPED_CONTADOR_DE(Registro1020Count, "1020")
  QUINVO_SPED_CONTADOR_DE(Registro1050Count, "1050")
  QUINVO_SPED_CONTADOR_DE(Registro1100Count, "1100")
  QUINVO_SPED_CONTADOR_DE(Registro1101Count, "1101")
  QUINVO_SPED_CONTADOR_DE(Registro1102Count, "1102")
  QUINVO_SPED_CONTADOR_DE(Registro1200Count, "1200")
  QUINVO_SPED_CONTADOR_DE(Registro1210Count, "1210")
  QUINVO_SPED_CONTADOR_DE(Registro1220Count, "1220")
  QUINVO_SPED_CONTADOR_DE(Registro1300Count, "1300")
  QUINVO_SPED_CONTADOR_DE(Registro1500Count, "1500")
  QUINVO_SPED_CONTADOR_DE(Registro1501Count, "1501")
  QUINVO_SPED_CONTADOR_DE(Registro1502Count, "1502")
  QUINVO_SPED_CONTADOR_DE(Registro1600Count, "1600")
  QUINVO_SPED_CONTADOR_DE(Registro1610Count, "1610")
  QUINVO_SPED_CONTADOR_DE(Registro1620Count, "1620")
  QUINVO_SPED_CONTADOR_DE(Registro1700Count, "1700")
  QUINVO_SPED_CONTADOR_DE(Registro1800Count, "1800")
  QUINVO_SPED_CONTADOR_DE(Registro1809Count, "1809")
  QUINVO_SPED_CONTADOR_DE(Registro1900Count, "1900")
  TRegistro1001* Registro1001New() { return &r1001_; }
  TRegistro1010* Registro1010New() { return r1001_.Registro1010.New(); }
  TRegistro1020* Registro1020New() { return r1001_.Registro1020.New(); }
  TRegistro1050* Registro1050New() { return r1001_.Registro1050.New(); }
  TRegistro1100* Registro1100New() { return r1001_.Registro1100.New(); }
  TRegistro1200* Registro1200New() { return r1001_.Registro1200.New(); }
  TRegistro1300* Registro1300New() { return r1001_.Registro1300.New(); }
  TRegistro1500* Registro1500New() { return r1001_.Registro1500.New(); }
  TRegistro1600* Registro1600New() { return r1001_.Registro1600.New(); }
  TRegistro1700* Registro1700New() { return r1001_.Registro1700.New(); }
  TRegistro1800* Registro1800New() { return r1001_.Registro1800.New(); }
  TRegistro1900* Registro1900New() { return r1001_.Registro1900.New(); }
  // Each appends under the last parent; with none, the list index error.
  TRegistro1011* Registro1011New() { return LastByIndex(r1001_.Registro1010).Registro1011.New(); }
  TRegistro1101* Registro1101New() { return LastByIndex(r1001_.Registro1100).Registro1101.New(); }
  TRegistro1210* Registro1210New() { return LastByIndex(r1001_.Registro1200).Registro1210.New(); }
  TRegistro1220* Registro1220New() { return LastByIndex(r1001_.Registro1200).Registro1220.New(); }
  TRegistro1501* Registro1501New() { return LastByIndex(r1001_.Registro1500).Registro1501.New(); }
  TRegistro1610* Registro1610New() { return LastByIndex(r1001_.Registro1600).Registro1610.New(); }
  TRegistro1620* Registro1620New() { return LastByIndex(r1001_.Registro1600).Registro1620.New(); }
  TRegistro1809* Registro1809New() { return LastByIndex(r1001_.Registro1800).Registro1809.New(); }
  // The one apportionment of the last document of the last credit control.
  TRegistro1102* Registro1102New() {
    return &LastByIndex(LastByIndex(r1001_.Registro1100).Registro1101).Registro1102;
  }
  TRegistro1502* Registro1502New() {
    return &LastByIndex(LastByIndex(r1001_.Registro1500).Registro1501).Registro1502;
  }

  void WriteRegistro1001();
  void WriteRegistro1990() { WriteClose(TRegistro1990::Rows()); }
  void LimpaRegistros() override;
  void AppendChildEntries(std::vector<Entry9900>& out) const {
    AppendEntries(out, {"1010", "1011", "1020", "1050", "1100", "1101", "1102", "1200", "1210", "1220", "1300",
                        "1500", "1501", "1502", "1600", "1610", "1620", "1700", "1800", "1809", "1900"});
  }

 private:
  TRegistro1001 r1001_;
};

}  // namespace quinvo::sped::contribuicoes
