#pragma once
// Block C: goods documents of each establishment (C010), with their
// complements and items. Written in passes: each pass writes only what was
// appended since the last one and frees the written documents.
#include <string>
#include <vector>

#include "sped/contribuicoes/codes.h"
#include "sped/contribuicoes/list_writer.h"

namespace quinvo::sped::contribuicoes {

#define RC110(F) F(std::string, COD_INF, "t") F(std::string, TXT_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroC110, "C110", RC110)
#define RC111(F) F(std::string, NUM_PROC, "t") F(TFiscOrigemProcesso, IND_PROC, "c:OrigemProcesso")
QUINVO_SPED_REGISTER(TRegistroC111, "C111", RC111)
#define RC120(F)                                                                                     \
  F(TFiscDoctoImporta, COD_DOC_IMP, "c:DoctoImporta") F(std::string, NUM_DOC__IMP, "t")             \
  F(double, PIS_IMP, "v2") F(double, COFINS_IMP, "v2") F(std::string, NUM_ACDRAW, "t20")
QUINVO_SPED_REGISTER(TRegistroC120, "C120", RC120)

// VL_PIS and VL_COFINS start at 0 (written 0,00); a Null is an empty field.
#define RC170(F)                                                                                     \
  F(std::string, NUM_ITEM, "t") F(std::string, COD_ITEM, "t") F(std::string, DESCR_COMPL, "t")      \
  F(TSpedVariant, QTD, "v:#0.00000~") F(std::string, UNID, "t") F(double, VL_ITEM, "v2")             \
  F(double, VL_DESC, "v2") F(TFiscIndMovFisica, IND_MOV, "c:IndMovFisica")                          \
  F(TFiscCstIcms, CST_ICMS, "c:CstIcms") F(std::string, CFOP, "t4") F(std::string, COD_NAT, "t")    \
  F(double, VL_BC_ICMS, "v2") F(double, ALIQ_ICMS, "v2") F(double, VL_ICMS, "v2")                    \
  F(double, VL_BC_ICMS_ST, "v2") F(double, ALIQ_ST, "v2") F(double, VL_ICMS_ST, "v2")                \
  F(TFiscApuracaoIPI, IND_APUR, "c:ApuracaoIPI") F(TFiscCstIpi, CST_IPI, "c:CstIpi")                \
  F(std::string, COD_ENQ, "t") F(double, VL_BC_IPI, "v2?") F(double, ALIQ_IPI, "v2?")                \
  F(double, VL_IPI, "v2?") F(TFiscCstPis, CST_PIS, "c:CstPis") F(TSpedVariant, VL_BC_PIS, "v2~")     \
  F(TSpedVariant, ALIQ_PIS_PERC, "v:#0.0000~") F(TSpedVariant, QUANT_BC_PIS, "v:#0.000~")           \
  F(TSpedVariant, ALIQ_PIS_R, "v:#0.0000~") F(TSpedVariant, VL_PIS, "v2", 0.0)                       \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(TSpedVariant, VL_BC_COFINS, "v2~")                 \
  F(TSpedVariant, ALIQ_COFINS_PERC, "v:#0.0000~") F(TSpedVariant, QUANT_BC_COFINS, "v:#0.000~")     \
  F(TSpedVariant, ALIQ_COFINS_R, "v:#0.0000~") F(TSpedVariant, VL_COFINS, "v2", 0.0)                 \
  F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC170, "C170", RC170)

#define RC175(F)                                                                                     \
  F(std::string, CFOP, "t4") F(TSpedVariant, VL_OPR, "v2~") F(TSpedVariant, VL_DESC, "v2~")          \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(TSpedVariant, VL_BC_PIS, "v2~")                             \
  F(TSpedVariant, ALIQ_PIS, "v:#0.0000~") F(TSpedVariant, QUANT_BC_PIS, "v:#0.000~")                \
  F(TSpedVariant, ALIQ_PIS_QUANT, "v:#0.0000~") F(TSpedVariant, VL_PIS, "v2~")                      \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(TSpedVariant, VL_BC_COFINS, "v2~")                 \
  F(TSpedVariant, ALIQ_COFINS, "v:#0.0000~") F(TSpedVariant, QUANT_BC_COFINS, "v:#0.000~")          \
  F(TSpedVariant, ALIQ_COFINS_QUANT, "v:#0.0000~") F(TSpedVariant, VL_COFINS, "v2~")                \
  F(std::string, COD_CTA, "t") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroC175, "C175", RC175)

#define RC100(F)                                                                                     \
  F(TFiscIndTipoOper, IND_OPER, "c:IndTipoOper") F(TFiscEmitente, IND_EMIT, "c:Emitente")           \
  F(std::string, COD_PART, "t") F(std::string, COD_MOD, "t") F(TFiscCodSit, COD_SIT, "c:CodSit")    \
  F(std::string, SER, "t") F(std::string, NUM_DOC, "t") F(std::string, CHV_NFE, "t")                \
  F(Date, DT_DOC, "d?") F(Date, DT_E_S, "d?") F(double, VL_DOC, "v2") F(TFiscIndPgto, IND_PGTO, "c:IndPgto") \
  F(double, VL_DESC, "v2") F(double, VL_ABAT_NT, "v2") F(double, VL_MERC, "v2")                      \
  F(TFiscIndFrt, IND_FRT, "c:IndFrt") F(double, VL_FRT, "v2") F(double, VL_SEG, "v2")               \
  F(double, VL_OUT_DA, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2")                    \
  F(double, VL_BC_ICMS_ST, "v2") F(double, VL_ICMS_ST, "v2") F(double, VL_IPI, "v2")                 \
  F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2") F(double, VL_PIS_ST, "v2") F(double, VL_COFINS_ST, "v2")
QUINVO_SPED_REGISTER(TRegistroC100, "C100", RC100, TRegistroC110List RegistroC110;
                     TRegistroC111List RegistroC111; TRegistroC120List RegistroC120;
                     TRegistroC170List RegistroC170; TRegistroC175List RegistroC175;)

#define RC010(F) F(std::string, CNPJ, "t14") F(TFiscIndEscrituracao, IND_ESCRI, "c:IndEscri")
QUINVO_SPED_REGISTER(TRegistroC010, "C010", RC010, TRegistroC100List RegistroC100;)

#define RC001(F) F(TFiscIndMov, IND_MOV, "n")
QUINVO_SPED_REGISTER(TRegistroC001, "C001", RC001, TRegistroC010List RegistroC010;)
#define RC990(F) F(int, QTD_LIN_C, "n")
QUINVO_SPED_REGISTER(TRegistroC990, "C990", RC990)

class TBloco_C : public TBlocoSped {
 public:
  TRegistroC001& RegistroC001() { return c001_; }
  int QTD_LIN_C() const { return QtdLin(); }
  TFiscCodVer* CodVer = nullptr;  // COD_VER of block 0's 0000, set by the file component

  TRegistroC001* RegistroC001New() { return &c001_; }
  TRegistroC010* RegistroC010New() { return c001_.RegistroC010.New(); }
  // Each appends under the last parent and raises when there is none.
  TRegistroC100* RegistroC100New();
  TRegistroC110* RegistroC110New() { return LastC100("C110").RegistroC110.New(); }
  TRegistroC111* RegistroC111New() { return LastC100("C111").RegistroC111.New(); }
  TRegistroC120* RegistroC120New() { return LastC100("C120").RegistroC120.New(); }
  TRegistroC170* RegistroC170New() { return LastC100("C170").RegistroC170.New(); }
  TRegistroC175* RegistroC175New() { return LastC100("C175").RegistroC175.New(); }

  // The C001 line once, then the registers appended since the last call.
  void WriteRegistroC001();
  void WriteRegistroC990() { WriteClose(TRegistroC990::Rows()); }
  void LimpaRegistros() override;
  void AppendChildEntries(std::vector<Entry9900>& out) const;

 private:
  TRegistroC010& LastC010(const char* codigo);
  TRegistroC100& LastC100(const char* codigo);
  LineContext Ctx() const;
  void WriteChildren(TRegistroC010& c010);
  void WriteC100(const TRegistroC100& r, const LineContext& ctx);

  TRegistroC001 c001_;
  bool opened_ = false;
};

}  // namespace quinvo::sped::contribuicoes
