#pragma once
// Block A: service documents (A100) of each establishment (A010), with their
// complements, processes, imports and items. Written in passes like block C.
#include <string>
#include <vector>

#include "sped/contribuicoes/codes.h"
#include "sped/contribuicoes/list_writer.h"

namespace quinvo::sped::contribuicoes {

#define RA110(F) F(std::string, COD_INF, "t") F(std::string, TXT_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroA110, "A110", RA110)
#define RA111(F) F(std::string, NUM_PROC, "t") F(TFiscOrigemProcesso, IND_PROC, "c:OrigemProcesso")
QUINVO_SPED_REGISTER(TRegistroA111, "A111", RA111)
#define RA120(F)                                                                                     \
  F(double, VL_TOT_SERV, "v2") F(double, VL_BC_PIS, "v2") F(double, VL_PIS_IMP, "v2") F(Date, DT_PAG_PIS, "d?") \
  F(double, VL_BC_COFINS, "v2") F(double, VL_COFINS_IMP, "v2") F(Date, DT_PAG_COFINS, "d?")           \
  F(TFiscLocalExecServico, LOC_EXE_SERV, "n")
QUINVO_SPED_REGISTER(TRegistroA120, "A120", RA120)
#define RA170(F)                                                                                     \
  F(int, NUM_ITEM, "n") F(std::string, COD_ITEM, "t") F(std::string, DESCR_COMPL, "t") F(double, VL_ITEM, "v2") \
  F(double, VL_DESC, "v2") F(TFiscNatBcCred, NAT_BC_CRED, "c:NatBcCred")                            \
  F(TFiscIndOrigCred, IND_ORIG_CRED, "c:IndOrigCred") F(TFiscCstPis, CST_PIS, "c:CstPis")            \
  F(double, VL_BC_PIS, "v2") F(double, ALIQ_PIS, "v:0.0000") F(double, VL_PIS, "v2")                 \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_BC_COFINS, "v2") F(double, ALIQ_COFINS, "v:0.0000") \
  F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t") F(std::string, COD_CCUS, "t")
QUINVO_SPED_REGISTER(TRegistroA170, "A170", RA170)

#define RA100(F)                                                                                     \
  F(TFiscIndOper, IND_OPER, "n") F(TFiscIndEmit, IND_EMIT, "n") F(std::string, COD_PART, "t")       \
  F(TFiscCodSit, COD_SIT, "c:CodSitServico") F(std::string, SER, "t") F(std::string, SUB, "t")      \
  F(std::string, NUM_DOC, "t") F(std::string, CHV_NFSE, "t") F(Date, DT_DOC, "d?") F(Date, DT_EXE_SERV, "d?") \
  F(double, VL_DOC, "v2") F(TFiscIndPgto, IND_PGTO, "c:IndPgtoServico") F(double, VL_DESC, "v2")     \
  F(double, VL_BC_PIS, "v2") F(double, VL_PIS, "v2") F(double, VL_BC_COFINS, "v2") F(double, VL_COFINS, "v2") \
  F(double, VL_PIS_RET, "v2") F(double, VL_COFINS_RET, "v2") F(double, VL_ISS, "v2")
QUINVO_SPED_REGISTER(TRegistroA100, "A100", RA100, TRegistroA110List RegistroA110;
                     TRegistroA111List RegistroA111; TRegistroA120List RegistroA120;
                     TRegistroA170List RegistroA170;)

#define RA010(F) F(std::string, CNPJ, "t14")
QUINVO_SPED_REGISTER(TRegistroA010, "A010", RA010, TRegistroA100List RegistroA100;)
QUINVO_SPED_REGISTER_FROM(TRegistroA001, TOpenBlocos, "A001", QUINVO_EPC_OPEN, TRegistroA010List RegistroA010;)
#define RA990(F) F(int, QTD_LIN_A, "n")
QUINVO_SPED_REGISTER(TRegistroA990, "A990", RA990)

class TBloco_A : public TBlocoSped {
 public:
  TRegistroA001& RegistroA001() { return a001_; }
  int QTD_LIN_A() const { return QtdLin(); }
  // A990 as it stands: the lines of the block written so far.
  TRegistroA990 RegistroA990() const { return {QtdLin()}; }
  // The counters of the 9900 entries, one per register type.
  QUINVO_SPED_CONTADOR_DE(RegistroA010Count, "A010")
  QUINVO_SPED_CONTADOR_DE(RegistroA100Count, "A100")
  QUINVO_SPED_CONTADOR_DE(RegistroA110Count, "A110")
  QUINVO_SPED_CONTADOR_DE(RegistroA111Count, "A111")
  QUINVO_SPED_CONTADOR_DE(RegistroA120Count, "A120")
  QUINVO_SPED_CONTADOR_DE(RegistroA170Count, "A170")
  TRegistroA001* RegistroA001New() { return &a001_; }
  TRegistroA010* RegistroA010New() { return a001_.RegistroA010.New(); }
  // Each appends under the last parent and raises when there is none.
  TRegistroA100* RegistroA100New();
  TRegistroA110* RegistroA110New() { return LastA100("A110").RegistroA110.New(); }
  TRegistroA111* RegistroA111New() { return LastA100("A111").RegistroA111.New(); }
  TRegistroA120* RegistroA120New() { return LastA100("A120").RegistroA120.New(); }
  TRegistroA170* RegistroA170New() { return LastA100("A170").RegistroA170.New(); }

  // The A001 line once, then the registers appended since the last call.
  void WriteRegistroA001();
  void WriteRegistroA990() { WriteClose(TRegistroA990::Rows()); }
  void LimpaRegistros() override;
  void AppendChildEntries(std::vector<Entry9900>& out) const {
    AppendEntries(out, {"A010", "A100", "A110", "A111", "A120", "A170"});
  }

 private:
  TRegistroA010& LastA010(const char* codigo);
  TRegistroA100& LastA100(const char* codigo);
  void WriteDocuments(TRegistroA010& a010);

  TRegistroA001 a001_;
  bool opened_ = false;
};

}  // namespace quinvo::sped::contribuicoes
