#pragma once
// Block I: revenues, deductions and details of financial and insurance
// institutions, by establishment (I010). Written only from 2014 on.
#include <string>
#include <vector>

#include "sped/contribuicoes/codes.h"
#include "sped/contribuicoes/list_writer.h"

namespace quinvo::sped::contribuicoes {

// The three registers below share this list, so a change here alters I199, I299 and I399 together.
#define RI_PROC(F) F(std::string, NUM_PROC, "t") F(TFiscOrigemProcesso, IND_PROC, "c:OrigemProcesso")
// Registers are declared from the leaves up, because a parent's extra members name the List type
// of its children.
QUINVO_SPED_REGISTER(TRegistroI199, "I199", RI_PROC)
QUINVO_SPED_REGISTER(TRegistroI299, "I299", RI_PROC)
QUINVO_SPED_REGISTER(TRegistroI399, "I399", RI_PROC)

#define RI300(F)                                                                                     \
  F(std::string, COD_COMP, "t") F(double, DET_VALOR, "v2") F(std::string, COD_CTA, "t") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroI300, "I300", RI300, TRegistroI399List RegistroI399;)

#define RI200(F)                                                                                     \
  F(std::string, NUM_CAMPO, "t2") F(std::string, COD_DET, "t5") F(double, DET_VALOR, "v2")            \
  F(std::string, COD_CTA, "t") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroI200, "I200", RI200, TRegistroI299List RegistroI299; TRegistroI300List RegistroI300;)

#define RI100(F)                                                                                     \
  F(double, VL_REC, "v2") F(TFiscCstPisCofins, CST_PIS_COFINS, "c:CstPisCofins")                    \
  F(double, VL_TOT_DED_GER, "v2") F(double, VL_TOT_DED_ESP, "v2") F(double, VL_BC_PIS, "v2")         \
  F(double, ALIQ_PIS, "v2/8") F(double, VL_PIS, "v2") F(double, VL_BC_COFINS, "v2")                   \
  F(double, ALIQ_COFINS, "v2/8") F(double, VL_COFINS, "v2") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroI100, "I100", RI100, TRegistroI199List RegistroI199; TRegistroI200List RegistroI200;)

#define RI010(F) F(std::string, CNPJ, "t14") F(int, IND_ATIV, "n2") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroI010, "I010", RI010, TRegistroI100List RegistroI100;)

QUINVO_SPED_REGISTER_FROM(TRegistroI001, TOpenBlocos, "I001", QUINVO_EPC_OPEN, TRegistroI010List RegistroI010;)
#define RI990(F) F(int, QTD_LIN_I, "n")
QUINVO_SPED_REGISTER(TRegistroI990, "I990", RI990)

class TBloco_I : public TBlocoSped {
 public:
  // Same object that RegistroI001New returns; its IND_MOV must be imComDados or the establishments
  // are not written.
  TRegistroI001& RegistroI001() { return i001_; }
  int QTD_LIN_I() const { return QtdLin(); }
  // I990 as it stands: the lines of the block written so far.
  TRegistroI990 RegistroI990() const { return {QtdLin()}; }
  // The counters of the 9900 entries, one per register type.
  QUINVO_SPED_CONTADOR_DE(RegistroI010Count, "I010")
  QUINVO_SPED_CONTADOR_DE(RegistroI100Count, "I100")
  QUINVO_SPED_CONTADOR_DE(RegistroI199Count, "I199")
  QUINVO_SPED_CONTADOR_DE(RegistroI200Count, "I200")
  QUINVO_SPED_CONTADOR_DE(RegistroI299Count, "I299")
  QUINVO_SPED_CONTADOR_DE(RegistroI300Count, "I300")
  QUINVO_SPED_CONTADOR_DE(RegistroI399Count, "I399")
  TRegistroI001* RegistroI001New() { return &i001_; }
  // Starts a new establishment: the I100 records added next go under it.
  TRegistroI010* RegistroI010New() { return i001_.RegistroI010.New(); }
  // Each appends under the last parent and raises when there is none.
  TRegistroI100* RegistroI100New();
  TRegistroI199* RegistroI199New();
  TRegistroI200* RegistroI200New();
  TRegistroI299* RegistroI299New();
  TRegistroI300* RegistroI300New();
  TRegistroI399* RegistroI399New();

  // May be called again after more I100 records are added; the I001 line itself is not repeated.
  void WriteRegistroI001();
  void WriteRegistroI990() { WriteClose(TRegistroI990::Rows()); }
  void LimpaRegistros() override;
  // Adds the codes to out, parents before children; I001 and I990 are not among them.
  void AppendChildEntries(std::vector<Entry9900>& out) const {
    AppendEntries(out, {"I010", "I100", "I199", "I200", "I299", "I300", "I399"});
  }

 private:
  // In these three lookups codigo is the child being added, used for the error when the parent
  // list is empty.
  TRegistroI010& LastI010(const char* codigo);
  TRegistroI100& LastI100(const char* codigo);
  TRegistroI200& LastI200(const char* codigo);
  void WriteRevenues(TRegistroI010& r);

  TRegistroI001 i001_;
  // True once I001 has been written, until LimpaRegistros.
  bool opened_ = false;
};

}  // namespace quinvo::sped::contribuicoes
