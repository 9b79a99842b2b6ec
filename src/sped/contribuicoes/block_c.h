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

// VL_PIS and VL_COFINS are read as numbers: unassigned is 0,00, a Null stops
// the writing.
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
  F(TSpedVariant, ALIQ_PIS_R, "f4~") F(TSpedVariant, VL_PIS, "v2")                       \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(TSpedVariant, VL_BC_COFINS, "f2~")                 \
  F(TSpedVariant, ALIQ_COFINS_PERC, "f4~") F(TSpedVariant, QUANT_BC_COFINS, "f3~")                   \
  F(TSpedVariant, ALIQ_COFINS_R, "f4~") F(TSpedVariant, VL_COFINS, "v2")                 \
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
                     TRegistroC600List RegistroC600; TRegistroC860List RegistroC860;
                     TRegistroC800List RegistroC800;)

QUINVO_SPED_REGISTER_FROM(TRegistroC001, TOpenBlocos, "C001", QUINVO_EPC_OPEN, TRegistroC010List RegistroC010;)
#define RC990(F) F(int, QTD_LIN_C, "n")
QUINVO_SPED_REGISTER(TRegistroC990, "C990", RC990)

class TBloco_C : public TBlocoSped {
 public:
  TRegistroC001& RegistroC001() { return c001_; }
  int QTD_LIN_C() const { return QtdLin(); }
  // C990 as it stands: the lines of the block written so far.
  TRegistroC990 RegistroC990() const { return {QtdLin()}; }
  // The counters of the 9900 entries, one per register type.
  QUINVO_SPED_CONTADOR_DE(RegistroC010Count, "C010")
  QUINVO_SPED_CONTADOR_DE(RegistroC100Count, "C100")
  QUINVO_SPED_CONTADOR_DE(RegistroC110Count, "C110")
  QUINVO_SPED_CONTADOR_DE(RegistroC111Count, "C111")
  QUINVO_SPED_CONTADOR_DE(RegistroC120Count, "C120")
  QUINVO_SPED_CONTADOR_DE(RegistroC170Count, "C170")
  QUINVO_SPED_CONTADOR_DE(RegistroC175Count, "C175")
  QUINVO_SPED_CONTADOR_DE(RegistroC180Count, "C180")
  QUINVO_SPED_CONTADOR_DE(RegistroC181Count, "C181")
  QUINVO_SPED_CONTADOR_DE(RegistroC185Count, "C185")
  QUINVO_SPED_CONTADOR_DE(RegistroC188Count, "C188")
  QUINVO_SPED_CONTADOR_DE(RegistroC190Count, "C190")
  QUINVO_SPED_CONTADOR_DE(RegistroC191Count, "C191")
  QUINVO_SPED_CONTADOR_DE(RegistroC195Count, "C195")
  QUINVO_SPED_CONTADOR_DE(RegistroC198Count, "C198")
  QUINVO_SPED_CONTADOR_DE(RegistroC199Count, "C199")
  QUINVO_SPED_CONTADOR_DE(RegistroC380Count, "C380")
  QUINVO_SPED_CONTADOR_DE(RegistroC381Count, "C381")
  QUINVO_SPED_CONTADOR_DE(RegistroC385Count, "C385")
  QUINVO_SPED_CONTADOR_DE(RegistroC395Count, "C395")
  QUINVO_SPED_CONTADOR_DE(RegistroC396Count, "C396")
  QUINVO_SPED_CONTADOR_DE(RegistroC400Count, "C400")
  QUINVO_SPED_CONTADOR_DE(RegistroC405Count, "C405")
  QUINVO_SPED_CONTADOR_DE(RegistroC481Count, "C481")
  QUINVO_SPED_CONTADOR_DE(RegistroC485Count, "C485")
  QUINVO_SPED_CONTADOR_DE(RegistroC489Count, "C489")
  QUINVO_SPED_CONTADOR_DE(RegistroC490Count, "C490")
  QUINVO_SPED_CONTADOR_DE(RegistroC491Count, "C491")
  QUINVO_SPED_CONTADOR_DE(RegistroC495Count, "C495")
  QUINVO_SPED_CONTADOR_DE(RegistroC499Count, "C499")
  QUINVO_SPED_CONTADOR_DE(RegistroC500Count, "C500")
  QUINVO_SPED_CONTADOR_DE(RegistroC501Count, "C501")
  QUINVO_SPED_CONTADOR_DE(RegistroC505Count, "C505")
  QUINVO_SPED_CONTADOR_DE(RegistroC509Count, "C509")
  QUINVO_SPED_CONTADOR_DE(RegistroC600Count, "C600")
  QUINVO_SPED_CONTADOR_DE(RegistroC601Count, "C601")
  QUINVO_SPED_CONTADOR_DE(RegistroC605Count, "C605")
  QUINVO_SPED_CONTADOR_DE(RegistroC609Count, "C609")
  QUINVO_SPED_CONTADOR_DE(RegistroC800Count, "C800")
  QUINVO_SPED_CONTADOR_DE(RegistroC810Count, "C810")
  QUINVO_SPED_CONTADOR_DE(RegistroC820Count, "C820")
  QUINVO_SPED_CONTADOR_DE(RegistroC830Count, "C830")
  QUINVO_SPED_CONTADOR_DE(RegistroC860Count, "C860")
  QUINVO_SPED_CONTADOR_DE(RegistroC870Count, "C870")
  QUINVO_SPED_CONTADOR_DE(RegistroC880Count, "C880")
  QUINVO_SPED_CONTADOR_DE(RegistroC890Count, "C890")
  TFiscCodVer* CodVer = nullptr;  // COD_VER of block 0's 0000, set by the file component

  TRegistroC001* RegistroC001New() { return &c001_; }
  TRegistroC010* RegistroC010New() { return c001_.RegistroC010.New(); }
  // Each appends under the last parent; with none, the list's index error.
  TRegistroC100* RegistroC100New();
  TRegistroC110* RegistroC110New() { return LastC100("C110").RegistroC110.New(); }
  TRegistroC111* RegistroC111New() { return LastC100("C111").RegistroC111.New(); }
  TRegistroC120* RegistroC120New() { return LastC100("C120").RegistroC120.New(); }
  TRegistroC170* RegistroC170New() { return LastC100("C170").RegistroC170.New(); }
  TRegistroC175* RegistroC175New() { return LastC100("C175").RegistroC175.New(); }
  TRegistroC180* RegistroC180New() { return LastC010("C180").RegistroC180.New(); }
  TRegistroC181* RegistroC181New() { return LastOf(LastC010("C181").RegistroC180, "C181").RegistroC181.New(); }
  TRegistroC185* RegistroC185New() { return LastOf(LastC010("C185").RegistroC180, "C185").RegistroC185.New(); }
  TRegistroC188* RegistroC188New() { return LastOf(LastC010("C188").RegistroC180, "C188").RegistroC188.New(); }
  TRegistroC190* RegistroC190New() { return LastC010("C190").RegistroC190.New(); }
  TRegistroC191* RegistroC191New() { return LastOf(LastC010("C191").RegistroC190, "C191").RegistroC191.New(); }
  TRegistroC195* RegistroC195New() { return LastOf(LastC010("C195").RegistroC190, "C195").RegistroC195.New(); }
  TRegistroC198* RegistroC198New() { return LastOf(LastC010("C198").RegistroC190, "C198").RegistroC198.New(); }
  TRegistroC199* RegistroC199New() { return LastOf(LastC010("C199").RegistroC190, "C199").RegistroC199.New(); }
  TRegistroC380* RegistroC380New() { return LastC010("C380").RegistroC380.New(); }
  TRegistroC381* RegistroC381New() { return LastOf(LastC010("C381").RegistroC380, "C381").RegistroC381.New(); }
  TRegistroC385* RegistroC385New() { return LastOf(LastC010("C385").RegistroC380, "C385").RegistroC385.New(); }
  TRegistroC395* RegistroC395New() { return LastC010("C395").RegistroC395.New(); }
  TRegistroC396* RegistroC396New() { return LastOf(LastC010("C396").RegistroC395, "C396").RegistroC396.New(); }
  TRegistroC400* RegistroC400New() { return LastC010("C400").RegistroC400.New(); }
  TRegistroC405* RegistroC405New() { return LastOf(LastC010("C405").RegistroC400, "C405").RegistroC405.New(); }
  TRegistroC481* RegistroC481New() { return LastC405("C481").RegistroC481.New(); }
  TRegistroC485* RegistroC485New() { return LastC405("C485").RegistroC485.New(); }
  TRegistroC489* RegistroC489New() { return LastOf(LastC010("C489").RegistroC400, "C489").RegistroC489.New(); }
  TRegistroC490* RegistroC490New() { return LastC010("C490").RegistroC490.New(); }
  TRegistroC491* RegistroC491New() { return LastOf(LastC010("C491").RegistroC490, "C491").RegistroC491.New(); }
  TRegistroC495* RegistroC495New() { return LastOf(LastC010("C495").RegistroC490, "C495").RegistroC495.New(); }
  TRegistroC499* RegistroC499New() { return LastOf(LastC010("C499").RegistroC490, "C499").RegistroC499.New(); }
  TRegistroC500* RegistroC500New() { return LastC010("C500").RegistroC500.New(); }
  TRegistroC501* RegistroC501New() { return LastOf(LastC010("C501").RegistroC500, "C501").RegistroC501.New(); }
  TRegistroC505* RegistroC505New() { return LastOf(LastC010("C505").RegistroC500, "C505").RegistroC505.New(); }
  TRegistroC509* RegistroC509New() { return LastOf(LastC010("C509").RegistroC500, "C509").RegistroC509.New(); }
  TRegistroC600* RegistroC600New() { return LastC010("C600").RegistroC600.New(); }
  TRegistroC601* RegistroC601New() { return LastOf(LastC010("C601").RegistroC600, "C601").RegistroC601.New(); }
  TRegistroC605* RegistroC605New() { return LastOf(LastC010("C605").RegistroC600, "C605").RegistroC605.New(); }
  TRegistroC609* RegistroC609New() { return LastOf(LastC010("C609").RegistroC600, "C609").RegistroC609.New(); }
  TRegistroC860* RegistroC860New() { return LastC010("C860").RegistroC860.New(); }
  TRegistroC870* RegistroC870New() { return LastOf(LastC010("C870").RegistroC860, "C870").RegistroC870.New(); }
  TRegistroC880* RegistroC880New() { return LastOf(LastC010("C880").RegistroC860, "C880").RegistroC880.New(); }
  TRegistroC890* RegistroC890New() { return LastOf(LastC010("C890").RegistroC860, "C890").RegistroC890.New(); }
  // The CF-e one by one is held in the tree but never written nor counted.
  TRegistroC800* RegistroC800New() { return LastC010("C800").RegistroC800.New(); }
  TRegistroC810* RegistroC810New() { return LastOf(LastC010("C810").RegistroC800, "C810").RegistroC810.New(); }
  TRegistroC820* RegistroC820New() { return LastOf(LastC010("C820").RegistroC800, "C820").RegistroC820.New(); }
  TRegistroC830* RegistroC830New() { return LastOf(LastC010("C830").RegistroC800, "C830").RegistroC830.New(); }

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
  TRegistroC010& LastC010(const char* codigo);
  TRegistroC100& LastC100(const char* codigo);
  TRegistroC405& LastC405(const char* codigo) {
    return LastOf(LastOf(LastC010(codigo).RegistroC400, codigo).RegistroC405, codigo);
  }
  // The last register of a parent list read by index: an empty list fails
  // with the list's own index error and nothing is appended.
  template <class List>
  static typename List::value_type& LastOf(const List& l, const char*) {
    return LastByIndex(l);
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
