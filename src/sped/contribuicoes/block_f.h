#pragma once
// Block F: other operations of each establishment (F010): operations giving
// rise to credits or contributions (F100) and the cash and accrual
// consolidations of companies under the presumed-profit regime (F500, F510,
// F560). F509, F519 and F569 have no line format and are refused.
#include <string>
#include <vector>

#include "sped/contribuicoes/codes.h"
#include "sped/contribuicoes/list_writer.h"

namespace quinvo::sped::contribuicoes {

#define RF_PROC(F) F(std::string, NUM_PROC, "t") F(TFiscOrigemProcesso, IND_PROC, "c:OrigemProcesso")
QUINVO_SPED_REGISTER(TRegistroF111, "F111", RF_PROC)

#define RF100(F)                                                                                     \
  F(TFiscIndTpOperacaoReceita, IND_OPER, "c:IndTpOperacaoReceita") F(std::string, COD_PART, "t")    \
  F(std::string, COD_ITEM, "t") F(Date, DT_OPER, "d?") F(double, VL_OPER, "v2")                      \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_BC_PIS, "v:0.0000") F(double, ALIQ_PIS, "v:0.0000") \
  F(double, VL_PIS, "v2") F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_BC_COFINS, "v:0.0000") \
  F(double, ALIQ_COFINS, "v:0.0000") F(double, VL_COFINS, "v2") F(TFiscNatBcCred, NAT_BC_CRED, "c:NatBcCred") \
  F(TFiscIndOrigCred, IND_ORIG_CRED, "c:IndOrigCred") F(std::string, COD_CTA, "t")                  \
  F(std::string, COD_CCUS, "t") F(std::string, DESC_DOC_OPER, "t")
QUINVO_SPED_REGISTER(TRegistroF100, "F100", RF100, TRegistroF111List RegistroF111;)

#define RF500(F)                                                                                     \
  F(double, VL_REC_CAIXA, "v2") F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_DESC_PIS, "v2")     \
  F(double, VL_BC_PIS, "f2") F(double, ALIQ_PIS, "f4") F(double, VL_PIS, "v2")                       \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_DESC_COFINS, "v2") F(double, VL_BC_COFINS, "f2") \
  F(double, ALIQ_COFINS, "f4") F(double, VL_COFINS, "v2") F(std::string, COD_MOD, "t")               \
  F(int64_t, CFOP, "n4?") F(std::string, COD_CTA, "t") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroF500, "F500", RF500)

#define RF510(F)                                                                                     \
  F(double, VL_REC_CAIXA, "v2") F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_DESC_PIS, "v2")     \
  F(double, QUANT_BC_PIS, "v2") F(double, ALIQ_PIS_QUANT, "v2") F(double, VL_PIS, "v2")              \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_DESC_COFINS, "v2") F(double, QUANT_BC_COFINS, "v2") \
  F(double, ALIQ_COFINS_QUANT, "v2") F(double, VL_COFINS, "v2") F(std::string, COD_MOD, "t")         \
  F(int64_t, CFOP, "n4") F(std::string, COD_CTA, "t") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroF510, "F510", RF510)

#define RF560(F)                                                                                     \
  F(double, VL_REC_COMP, "v2") F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_DESC_PIS, "v2")      \
  F(double, QUANT_BC_PIS, "f3") F(double, ALIQ_PIS_QUANT, "f4") F(double, VL_PIS, "v2")              \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_DESC_COFINS, "v2") F(double, QUANT_BC_COFINS, "f3") \
  F(double, ALIQ_COFINS_QUANT, "f4") F(double, VL_COFINS, "v2") F(std::string, COD_MOD, "t")         \
  F(int64_t, CFOP, "n4?") F(std::string, COD_CTA, "t") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroF560, "F560", RF560)

#define RF010(F) F(std::string, CNPJ, "t14")
QUINVO_SPED_REGISTER(TRegistroF010, "F010", RF010, TRegistroF100List RegistroF100; TRegistroF500List RegistroF500;
                     TRegistroF510List RegistroF510; TRegistroF560List RegistroF560;)

#define RF001(F) F(TFiscIndMov, IND_MOV, "n")
QUINVO_SPED_REGISTER(TRegistroF001, "F001", RF001, TRegistroF010List RegistroF010;)
#define RF990(F) F(int, QTD_LIN_F, "n")
QUINVO_SPED_REGISTER(TRegistroF990, "F990", RF990)

class TBloco_F : public TBlocoSped {
 public:
  TRegistroF001& RegistroF001() { return f001_; }
  int QTD_LIN_F() const { return QtdLin(); }
  TRegistroF001* RegistroF001New() { return &f001_; }
  TRegistroF010* RegistroF010New() { return f001_.RegistroF010.New(); }
  // Each appends under the last parent and raises when there is none.
  TRegistroF100* RegistroF100New() { return LastF010("F100").RegistroF100.New(); }
  TRegistroF111* RegistroF111New();
  TRegistroF500* RegistroF500New() { return LastF010("F500").RegistroF500.New(); }
  TRegistroF510* RegistroF510New() { return LastF010("F510").RegistroF510.New(); }
  TRegistroF560* RegistroF560New() { return LastF010("F560").RegistroF560.New(); }
  // No line format exists for these: refused rather than silently dropped.
  [[noreturn]] void RegistroF509New() const { NoLayout("F509"); }
  [[noreturn]] void RegistroF519New() const { NoLayout("F519"); }
  [[noreturn]] void RegistroF569New() const { NoLayout("F569"); }

  // Writes the block's lines once per generation; a second call adds nothing.
  void WriteRegistroF001();
  void WriteRegistroF990() { WriteClose(TRegistroF990::Rows()); }
  void LimpaRegistros() override;
  void AppendChildEntries(std::vector<Entry9900>& out) const {
    AppendEntries(out, {"F010", "F100", "F111", "F500", "F510", "F560"});
  }

 private:
  TRegistroF010& LastF010(const char* codigo);

  TRegistroF001 f001_;
  bool written_ = false;
};

}  // namespace quinvo::sped::contribuicoes
