#pragma once
// Block P: the social security contribution on gross revenue, by
// establishment (P010) and consolidated by period and revenue code (P200).
// Written only for periods before 2025, and with data only when block 0
// wrote a 0145.
#include <string>
#include <vector>

#include "sped/contribuicoes/codes.h"
#include "sped/contribuicoes/list_writer.h"

namespace quinvo::sped::contribuicoes {

#define RP110(F)                                                                                     \
  F(std::string, NUM_CAMPO, "t") F(std::string, COD_DET, "t") F(double, DET_VALOR, "v2") F(std::string, INF_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroP110, "P110", RP110)
#define RP199(F) F(std::string, NUM_PROC, "t") F(std::string, IND_PROC, "t")
QUINVO_SPED_REGISTER(TRegistroP199, "P199", RP199)
#define RP100(F)                                                                                     \
  F(Date, DT_INI, "d?") F(Date, DT_FIM, "d?") F(double, VL_REC_TOT_EST, "v2") F(std::string, COD_ATIV_ECON, "t") \
  F(double, VL_REC_ATIV_ESTAB, "v2") F(double, VL_EXC, "v2") F(double, VL_BC_CONT, "v2")              \
  F(double, ALIQ_CONT, "v2") F(double, VL_CONT_APU, "v2") F(std::string, COD_CTA, "t") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroP100, "P100", RP100, TRegistroP110List RegistroP110; TRegistroP199List RegistroP199;)
#define RP010(F) F(std::string, CNPJ, "t14")
QUINVO_SPED_REGISTER(TRegistroP010, "P010", RP010, TRegistroP100List RegistroP100;)
#define RP210(F)                                                                                     \
  F(std::string, IND_AJ, "t") F(double, VL_AJ, "v2") F(std::string, COD_AJ, "t") F(std::string, NUM_DOC, "t") \
  F(std::string, DESCR_AJ, "t") F(Date, DT_REF, "d?")
QUINVO_SPED_REGISTER(TRegistroP210, "P210", RP210)
#define RP200(F)                                                                                     \
  F(std::string, PER_REF, "t") F(double, VL_TOT_CONT_APU, "v2") F(double, VL_TOT_AJ_REDUC, "v2")      \
  F(double, VL_TOT_AJ_ACRES, "v2") F(double, VL_TOT_CONT_DEV, "v2") F(std::string, COD_REC, "t")
QUINVO_SPED_REGISTER(TRegistroP200, "P200", RP200, TRegistroP210List RegistroP210;)
QUINVO_SPED_REGISTER_FROM(TRegistroP001, TOpenBlocos, "P001", QUINVO_EPC_OPEN, TRegistroP010List RegistroP010; TRegistroP200List RegistroP200;)
#define RP990(F) F(int, QTD_LIN_P, "n")
QUINVO_SPED_REGISTER(TRegistroP990, "P990", RP990)

class TBloco_P : public TBlocoSped {
 public:
  TRegistroP001& RegistroP001() { return p001_; }
  int QTD_LIN_P() const { return QtdLin(); }
  // P990 as it stands: the lines of the block written so far.
  TRegistroP990 RegistroP990() const { return {QtdLin()}; }
  // The counters of the 9900 entries, one per register type.
  QUINVO_SPED_CONTADOR_DE(RegistroP010Count, "P010")
  QUINVO_SPED_CONTADOR_DE(RegistroP100Count, "P100")
  QUINVO_SPED_CONTADOR_DE(RegistroP110Count, "P110")
  QUINVO_SPED_CONTADOR_DE(RegistroP199Count, "P199")
  QUINVO_SPED_CONTADOR_DE(RegistroP200Count, "P200")
  QUINVO_SPED_CONTADOR_DE(RegistroP210Count, "P210")
  TRegistroP001* RegistroP001New() { return &p001_; }
  TRegistroP010* RegistroP010New() { return p001_.RegistroP010.New(); }
  TRegistroP200* RegistroP200New() { return p001_.RegistroP200.New(); }
  // Each appends under the last parent; with none, the list index error.
  TRegistroP100* RegistroP100New();
  TRegistroP110* RegistroP110New() { return LastP100().RegistroP110.New(); }
  TRegistroP199* RegistroP199New() { return LastP100().RegistroP199.New(); }
  TRegistroP210* RegistroP210New();

  // Writes the block's tree and adds to the counters on every call. Both write nothing for a period that begins in 2025 or later: the
  // contribution on gross revenue left the layout then.
  void WriteRegistroP001();
  void WriteRegistroP990() {
    if (NoLeiaute()) WriteClose(TRegistroP990::Rows());
  }
  void LimpaRegistros() override;
  void AppendChildEntries(std::vector<Entry9900>& out) const {
    AppendEntries(out, {"P010", "P100", "P110", "P199", "P200", "P210"});
  }

 private:
  TRegistroP100& LastP100();
  bool NoLeiaute() const { return DT_INI < Date{2025, 1, 1}; }

  TRegistroP001 p001_;
};

}  // namespace quinvo::sped::contribuicoes
