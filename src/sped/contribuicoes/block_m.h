#pragma once
// Block M: the period's PIS and COFINS contributions (M200 and M600).
#include <vector>

#include "sped/contribuicoes/codes.h"
#include "sped/contribuicoes/list_writer.h"

namespace quinvo::sped::contribuicoes {

#define RM200(F)                                                                                     \
  F(double, VL_TOT_CONT_NC_PER, "v2") F(double, VL_TOT_CRED_DESC, "v2") F(double, VL_TOT_CRED_DESC_ANT, "v2") \
  F(double, VL_TOT_CONT_NC_DEV, "v2") F(double, VL_RET_NC, "v2") F(double, VL_OUT_DED_NC, "v2")      \
  F(double, VL_CONT_NC_REC, "v2") F(double, VL_TOT_CONT_CUM_PER, "v2") F(double, VL_RET_CUM, "v2")   \
  F(double, VL_OUT_DED_CUM, "v2") F(double, VL_CONT_CUM_REC, "v2") F(double, VL_TOT_CONT_REC, "v2")
QUINVO_SPED_REGISTER(TRegistroM200, "M200", RM200)
QUINVO_SPED_REGISTER(TRegistroM600, "M600", RM200)

#define RM001(F) F(TFiscIndMov, IND_MOV, "n")
QUINVO_SPED_REGISTER(TRegistroM001, "M001", RM001, TRegistroM200 RegistroM200; TRegistroM600 RegistroM600;)
#define RM990(F) F(int, QTD_LIN_M, "n")
QUINVO_SPED_REGISTER(TRegistroM990, "M990", RM990)

class TBloco_M : public TBlocoSped {
 public:
  TRegistroM001& RegistroM001() { return m001_; }
  int QTD_LIN_M() const { return QtdLin(); }
  TRegistroM001* RegistroM001New() { return &m001_; }
  TRegistroM200* RegistroM200New() { return &m001_.RegistroM200; }
  TRegistroM600* RegistroM600New() { return &m001_.RegistroM600; }

  // Writes the block's lines once per generation; a second call adds nothing.
  void WriteRegistroM001() {
    if (written_) return;
    written_ = true;
    WriteReg(m001_, {DT_INI, DT_FIN, 0});
    if (m001_.IND_MOV != TFiscIndMov::imComDados) return;
    WriteReg(m001_.RegistroM200, {DT_INI, DT_FIN, 0});  // both always exist: written even when all zero
    AddCount("M200", 1);
    WriteReg(m001_.RegistroM600, {DT_INI, DT_FIN, 0});
    AddCount("M600", 1);
  }
  void WriteRegistroM990() { WriteClose(TRegistroM990::Rows()); }
  void LimpaRegistros() override {
    m001_ = TRegistroM001{};
    written_ = false;
    Conteudo.clear();
    ResetCounts();
  }
  void AppendChildEntries(std::vector<Entry9900>& out) const { AppendEntries(out, {"M200", "M600"}); }

 private:
  TRegistroM001 m001_;
  bool written_ = false;
};

}  // namespace quinvo::sped::contribuicoes
