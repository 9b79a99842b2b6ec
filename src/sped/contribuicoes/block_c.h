#pragma once
// Block C: goods documents of each establishment (C010), with their
// complements and items. Written in passes: each pass writes only what was
// appended since the last one and frees the written documents.
#include <string>
#include <vector>

#include <array>
#include <functional>

#include "sped/contribuicoes/codes.h"
#include "sped/contribuicoes/list_writer.h"

namespace quinvo::sped::contribuicoes {

#define PC_RC110(F) F(std::string, COD_INF, "t") F(std::string, TXT_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroC110, "C110", PC_RC110)
#define PC_RC111(F) F(std::string, NUM_PROC, "t") F(TFiscOrigemProcesso, IND_PROC, "c:OrigemProcesso")
QUINVO_SPED_REGISTER(TRegistroC111, "C111", PC_RC111)
#define PC_RC120(F)                                                                                     \
  F(TFiscDoctoImporta, COD_DOC_IMP, "c:DoctoImporta") F(std::string, NUM_DOC__IMP, "t")             \
  F(double, PIS_IMP, "v2") F(double, COFINS_IMP, "v2") F(std::string, NUM_ACDRAW, "t20")
QUINVO_SPED_REGISTER(TRegistroC120, "C120", PC_RC120)

// VL_PIS and VL_COFINS start at 0 (written 0,00); a Null is an empty field.
#define PC_RC170(F)                                                                                     \
  F(std::string, NUM_ITEM, "t") F(std::string, COD_ITEM, "t") F(std::string, DESCR_COMPL, "t")      \
  F(TSpedVariant, QTD, "f5~") F(std::string, UNID, "t") F(double, VL_ITEM, "v2")             \
  F(double, VL_DESC, "v2") F(TFiscIndMovFisica, IND_MOV, "c:IndMovFisica")                          \
  F(TFiscCstIcms, CST_ICMS, "c:CstIcms") F(std::string, CFOP, "t4") F(std::string, COD_NAT, "t")    \
  F(double, VL_BC_ICMS, "v2") F(double, ALIQ_ICMS, "v2") F(double, VL_ICMS, "v2")                    \
  F(double, VL_BC_ICMS_ST, "v2") F(double, ALIQ_ST, "v2") F(double, VL_ICMS_ST, "v2")                \
  F(TFiscApuracaoIPI, IND_APUR, "c:ApuracaoIPI") F(TFiscCstIpi, CST_IPI, "c:CstIpi")                \
  F(std::string, COD_ENQ, "t") F(double, VL_BC_IPI, "v2?") F(double, ALIQ_IPI, "v2?")                \
  F(double, VL_IPI, "v2?") F(TFiscCstPis, CST_PIS, "c:CstPis") F(TSpedVariant, VL_BC_PIS, "f2~")     \
  F(TSpedVariant, ALIQ_PIS_PERC, "f4~") F(TSpedVariant, QUANT_BC_PIS, "f3~")                         \
  F(TSpedVariant, ALIQ_PIS_R, "f4~") F(TSpedVariant, VL_PIS, "v2", 0.0)                       \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(TSpedVariant, VL_BC_COFINS, "f2~")                 \
  F(TSpedVariant, ALIQ_COFINS_PERC, "f4~") F(TSpedVariant, QUANT_BC_COFINS, "f3~")                   \
  F(TSpedVariant, ALIQ_COFINS_R, "f4~") F(TSpedVariant, VL_COFINS, "v2", 0.0)                 \
  F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroC170, "C170", PC_RC170)

#define PC_RC175(F)                                                                                     \
  F(std::string, CFOP, "t4") F(TSpedVariant, VL_OPR, "v2~") F(TSpedVariant, VL_DESC, "v2~")          \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(TSpedVariant, VL_BC_PIS, "v2~")                             \
  F(TSpedVariant, ALIQ_PIS, "v4/8~") F(TSpedVariant, QUANT_BC_PIS, "v3~")                            \
  F(TSpedVariant, ALIQ_PIS_QUANT, "v4~") F(TSpedVariant, VL_PIS, "v2~")                      \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(TSpedVariant, VL_BC_COFINS, "v2~")                 \
  F(TSpedVariant, ALIQ_COFINS, "v4/8~") F(TSpedVariant, QUANT_BC_COFINS, "v3~")                      \
  F(TSpedVariant, ALIQ_COFINS_QUANT, "v4~") F(TSpedVariant, VL_COFINS, "v2~")                \
  F(std::string, COD_CTA, "t") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroC175, "C175", PC_RC175)

#define PC_RC100(F)                                                                                     \
  F(TFiscIndTipoOper, IND_OPER, "c:IndTipoOper") F(TFiscEmitente, IND_EMIT, "c:Emitente")           \
  F(std::string, COD_PART, "t") F(std::string, COD_MOD, "t") F(TFiscCodSit, COD_SIT, "c:CodSit")    \
  F(std::string, SER, "t") F(std::string, NUM_DOC, "t") F(std::string, CHV_NFE, "t")                \
  F(Date, DT_DOC, "d?") F(Date, DT_E_S, "d?") F(double, VL_DOC, "v2") F(TFiscIndPgto, IND_PGTO, "c:IndPgto") \
  F(double, VL_DESC, "v2") F(double, VL_ABAT_NT, "v2") F(double, VL_MERC, "v2")                      \
  F(TFiscIndFrt, IND_FRT, "c:IndFrt") F(double, VL_FRT, "v2") F(double, VL_SEG, "v2")               \
  F(double, VL_OUT_DA, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2")                    \
  F(double, VL_BC_ICMS_ST, "v2") F(double, VL_ICMS_ST, "v2") F(double, VL_IPI, "v2")                 \
  F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2") F(double, VL_PIS_ST, "v2") F(double, VL_COFINS_ST, "v2")
QUINVO_SPED_REGISTER(TRegistroC100, "C100", PC_RC100, TRegistroC110List RegistroC110;
                     TRegistroC111List RegistroC111; TRegistroC120List RegistroC120;
                     TRegistroC170List RegistroC170; TRegistroC175List RegistroC175;)

}  // namespace quinvo::sped::contribuicoes

#include "sped/contribuicoes/registers_c.h"

namespace quinvo::sped::contribuicoes {

#define RC010(F) F(std::string, CNPJ, "t14") F(TFiscIndEscrituracao, IND_ESCRI, "c:IndEscri")
QUINVO_SPED_REGISTER(TRegistroC010, "C010", RC010, TRegistroC100List RegistroC100; TRegistroC180List RegistroC180;
                     TRegistroC190List RegistroC190; TRegistroC380List RegistroC380; TRegistroC395List RegistroC395;
                     TRegistroC400List RegistroC400; TRegistroC490List RegistroC490; TRegistroC500List RegistroC500;
                     TRegistroC600List RegistroC600; TRegistroC860List RegistroC860;)

QUINVO_SPED_REGISTER_FROM(TRegistroC001, TOpenBlocos, "C001", QUINVO_EPC_OPEN, TRegistroC010List RegistroC010;)
#define RC990(F) F(int, QTD_LIN_C, "n")
QUINVO_SPED_REGISTER(TRegistroC990, "C990", RC990)

class TBloco_C : public TBlocoSped {
 public:
  TRegistroC001& RegistroC001() { return c001_; }
  int QTD_LIN_C() const { return QtdLin(); }
  TRegistroC990 RegistroC990() const { return TRegistroC990{QtdLin()}; }
  // The registers written of each type (C800 to C830 stay 0: never written).
  QUINVO_SPED_COUNTER(C010)
  QUINVO_SPED_COUNTER(C100)
  QUINVO_SPED_COUNTER(C110)
  QUINVO_SPED_COUNTER(C111)
  QUINVO_SPED_COUNTER(C120)
  QUINVO_SPED_COUNTER(C170)
  QUINVO_SPED_COUNTER(C175)
  QUINVO_SPED_COUNTER(C180)
  QUINVO_SPED_COUNTER(C181)
  QUINVO_SPED_COUNTER(C185)
  QUINVO_SPED_COUNTER(C188)
  QUINVO_SPED_COUNTER(C190)
  QUINVO_SPED_COUNTER(C191)
  QUINVO_SPED_COUNTER(C195)
  QUINVO_SPED_COUNTER(C198)
  QUINVO_SPED_COUNTER(C199)
  QUINVO_SPED_COUNTER(C380)
  QUINVO_SPED_COUNTER(C381)
  QUINVO_SPED_COUNTER(C385)
  QUINVO_SPED_COUNTER(C395)
  QUINVO_SPED_COUNTER(C396)
  QUINVO_SPED_COUNTER(C400)
  QUINVO_SPED_COUNTER(C405)
  QUINVO_SPED_COUNTER(C481)
  QUINVO_SPED_COUNTER(C485)
  QUINVO_SPED_COUNTER(C489)
  QUINVO_SPED_COUNTER(C490)
  QUINVO_SPED_COUNTER(C491)
  QUINVO_SPED_COUNTER(C495)
  QUINVO_SPED_COUNTER(C499)
  QUINVO_SPED_COUNTER(C500)
  QUINVO_SPED_COUNTER(C501)
  QUINVO_SPED_COUNTER(C505)
  QUINVO_SPED_COUNTER(C509)
  QUINVO_SPED_COUNTER(C600)
  QUINVO_SPED_COUNTER(C601)
  QUINVO_SPED_COUNTER(C605)
  QUINVO_SPED_COUNTER(C609)
  QUINVO_SPED_COUNTER(C800)
  QUINVO_SPED_COUNTER(C810)
  QUINVO_SPED_COUNTER(C820)
  QUINVO_SPED_COUNTER(C830)
  QUINVO_SPED_COUNTER(C860)
  QUINVO_SPED_COUNTER(C870)
  QUINVO_SPED_COUNTER(C880)
  QUINVO_SPED_COUNTER(C890)
  TFiscCodVer* CodVer = nullptr;  // COD_VER of block 0's 0000, set by the file component

  TRegistroC001* RegistroC001New() { return &c001_; }
  TRegistroC010* RegistroC010New() { return c001_.RegistroC010.New(); }
  // Each appends under the last parent; without one, the list's index error.
  TRegistroC100* RegistroC100New();
  TRegistroC110* RegistroC110New() { return LastC100().RegistroC110.New(); }
  TRegistroC111* RegistroC111New() { return LastC100().RegistroC111.New(); }
  TRegistroC120* RegistroC120New() { return LastC100().RegistroC120.New(); }
  TRegistroC170* RegistroC170New() { return LastC100().RegistroC170.New(); }
  TRegistroC175* RegistroC175New() { return LastC100().RegistroC175.New(); }
  TRegistroC180* RegistroC180New() { return LastC010().RegistroC180.New(); }
  TRegistroC181* RegistroC181New() { return LastByIndex(LastC010().RegistroC180).RegistroC181.New(); }
  TRegistroC185* RegistroC185New() { return LastByIndex(LastC010().RegistroC180).RegistroC185.New(); }
  TRegistroC188* RegistroC188New() { return LastByIndex(LastC010().RegistroC180).RegistroC188.New(); }
  TRegistroC190* RegistroC190New() { return LastC010().RegistroC190.New(); }
  TRegistroC191* RegistroC191New() { return LastByIndex(LastC010().RegistroC190).RegistroC191.New(); }
  TRegistroC195* RegistroC195New() { return LastByIndex(LastC010().RegistroC190).RegistroC195.New(); }
  TRegistroC198* RegistroC198New() { return LastByIndex(LastC010().RegistroC190).RegistroC198.New(); }
  TRegistroC199* RegistroC199New() { return LastByIndex(LastC010().RegistroC190).RegistroC199.New(); }
  TRegistroC380* RegistroC380New() { return LastC010().RegistroC380.New(); }
  TRegistroC381* RegistroC381New() { return LastByIndex(LastC010().RegistroC380).RegistroC381.New(); }
  TRegistroC385* RegistroC385New() { return LastByIndex(LastC010().RegistroC380).RegistroC385.New(); }
  TRegistroC395* RegistroC395New() { return LastC010().RegistroC395.New(); }
  TRegistroC396* RegistroC396New() { return LastByIndex(LastC010().RegistroC395).RegistroC396.New(); }
  TRegistroC400* RegistroC400New() { return LastC010().RegistroC400.New(); }
  TRegistroC405* RegistroC405New() { return LastByIndex(LastC010().RegistroC400).RegistroC405.New(); }
  TRegistroC481* RegistroC481New() { return LastC405().RegistroC481.New(); }
  TRegistroC485* RegistroC485New() { return LastC405().RegistroC485.New(); }
  TRegistroC489* RegistroC489New() { return LastByIndex(LastC010().RegistroC400).RegistroC489.New(); }
  TRegistroC490* RegistroC490New() { return LastC010().RegistroC490.New(); }
  TRegistroC491* RegistroC491New() { return LastByIndex(LastC010().RegistroC490).RegistroC491.New(); }
  TRegistroC495* RegistroC495New() { return LastByIndex(LastC010().RegistroC490).RegistroC495.New(); }
  TRegistroC499* RegistroC499New() { return LastByIndex(LastC010().RegistroC490).RegistroC499.New(); }
  TRegistroC500* RegistroC500New() { return LastC010().RegistroC500.New(); }
  TRegistroC501* RegistroC501New() { return LastByIndex(LastC010().RegistroC500).RegistroC501.New(); }
  TRegistroC505* RegistroC505New() { return LastByIndex(LastC010().RegistroC500).RegistroC505.New(); }
  TRegistroC509* RegistroC509New() { return LastByIndex(LastC010().RegistroC500).RegistroC509.New(); }
  TRegistroC600* RegistroC600New() { return LastC010().RegistroC600.New(); }
  TRegistroC601* RegistroC601New() { return LastByIndex(LastC010().RegistroC600).RegistroC601.New(); }
  TRegistroC605* RegistroC605New() { return LastByIndex(LastC010().RegistroC600).RegistroC605.New(); }
  TRegistroC609* RegistroC609New() { return LastByIndex(LastC010().RegistroC600).RegistroC609.New(); }
  TRegistroC860* RegistroC860New() { return LastC010().RegistroC860.New(); }
  TRegistroC870* RegistroC870New() { return LastByIndex(LastC010().RegistroC860).RegistroC870.New(); }
  TRegistroC880* RegistroC880New() { return LastByIndex(LastC010().RegistroC860).RegistroC880.New(); }
  TRegistroC890* RegistroC890New() { return LastByIndex(LastC010().RegistroC860).RegistroC890.New(); }
  // The CF-e one by one has no line layout in this file: refused.
  [[noreturn]] void RegistroC800New() const { NoLayout("C800"); }
  [[noreturn]] void RegistroC810New() const { NoLayout("C810"); }
  [[noreturn]] void RegistroC820New() const { NoLayout("C820"); }
  [[noreturn]] void RegistroC830New() const { NoLayout("C830"); }

  // Before-write handlers of C481, C485, C491 and C495 (kept across runs).
  TWriteRegistroC481Event OnBeforeWriteRegistroC481;
  TWriteRegistroC485Event OnBeforeWriteRegistroC485;
  TWriteRegistroC491Event OnBeforeWriteRegistroC491;
  TWriteRegistroC495Event OnBeforeWriteRegistroC495;

  // The C001 line once, then the registers appended since the last call.
  void WriteRegistroC001();
  void WriteRegistroC990() { WriteClose(TRegistroC990::Rows()); }
  void LimpaRegistros() override;
  void AppendChildEntries(std::vector<Entry9900>& out) const;

 private:
  // The last register of a parent list; an empty one fails with the list's
  // index error, nothing appended.
  TRegistroC010& LastC010() { return LastByIndex(c001_.RegistroC010); }
  TRegistroC100& LastC100() { return LastByIndex(LastC010().RegistroC100); }
  TRegistroC405& LastC405() {
    return LastByIndex(LastByIndex(LastC010().RegistroC400).RegistroC405);
  }
  template <class View, class R, class Handler>
  void WriteDetails(const RegisterList<R>& list, const Handler& handler, const std::array<const char*, 5>& campos,
                    const LineContext& ctx);
  void WriteConsolidations(TRegistroC010& c010, const LineContext& ctx);
  void WriteRetail(TRegistroC010& c010, const LineContext& ctx);
  void WriteUtilities(TRegistroC010& c010, const LineContext& ctx);
  LineContext Ctx() const;
  void WriteChildren(TRegistroC010& c010);
  void WriteC100(const TRegistroC100& r, const LineContext& ctx);

  TRegistroC001 c001_;
  bool opened_ = false;
};

}  // namespace quinvo::sped::contribuicoes
