#pragma once
// Block 0: the file's opening, the company, its regime and the reference
// tables of each establishment (participants, units, items, natures, texts).
#include <memory>
#include <string>

#include "sped/contribuicoes/codes.h"
#include "sped/contribuicoes/list_writer.h"

namespace quinvo::sped::contribuicoes {

#define PC_R0000(F)                                                                                     \
  F(TFiscCodVer, COD_VER, "c:CodVer") F(TFiscTipoEscrit, TIPO_ESCRIT, "c:TipoEscrit")               \
  F(TFiscIndSitEsp, IND_SIT_ESP, "c:IndSitEsp") F(std::string, NUM_REC_ANTERIOR, "t")               \
  F(Date, DT_INI, "d?") F(Date, DT_FIN, "d?") F(std::string, NOME, "t") F(std::string, CNPJ, "t")    \
  F(std::string, UF, "t") F(int64_t, COD_MUN, "n7") F(std::string, SUFRAMA, "t9?")                  \
  F(TFiscIndNatPJ, IND_NAT_PJ, "c:IndNatPJ") F(TFiscIndAtiv, IND_ATIV, "c:IndAtiv")
QUINVO_SPED_REGISTER(TRegistro0000, "0000", PC_R0000)

#define R0035(F) F(std::string, COD_SCP, "t14") F(std::string, DESC_SCP, "t") F(std::string, INF_COMP, "t")
QUINVO_SPED_REGISTER(TRegistro0035, "0035", R0035)

#define PC_R0100(F)                                                                                     \
  F(std::string, NOME, "t") F(std::string, CPF, "t") F(std::string, CRC, "t") F(std::string, CNPJ, "t") \
  F(std::string, CEP, "t8") F(std::string, ENDERECO, "t") F(std::string, NUM, "t")                  \
  F(std::string, COMPL, "t") F(std::string, BAIRRO, "t") F(std::string, FONE, "t10")                \
  F(std::string, FAX, "t10?") F(std::string, EMAIL, "t") F(int64_t, COD_MUN, "n7")
QUINVO_SPED_REGISTER(TRegistro0100, "0100", PC_R0100)

#define R0111(F)                                                                                     \
  F(double, REC_BRU_NCUM_TRIB_MI, "v2") F(double, REC_BRU_NCUM_NT_MI, "v2")                         \
  F(double, REC_BRU_NCUM_EXP, "v2") F(double, REC_BRU_CUM, "v2") F(double, REC_BRU_TOTAL, "v2")
QUINVO_SPED_REGISTER(TRegistro0111, "0111", R0111)

// IND_REG_CUM exists from layout 2.01 on (version ordinal 3).
#define R0110(F)                                                                                     \
  F(TFiscCodIncTrib, COD_INC_TRIB, "c:CodIncTrib") F(TFiscIndAproCred, IND_APRO_CRED, "c:IndAproCred") \
  F(TFiscCodTipoCont, COD_TIPO_CONT, "c:CodTipoCont") F(TFiscIndRegCum, IND_REG_CUM, "c:IndRegCum ver>=3")
QUINVO_SPED_REGISTER(TRegistro0110, "0110", R0110, TRegistro0111 Registro0111;)

#define R0120(F) F(std::string, MES_DISPENSA, "t6") F(std::string, INF_COMP, "t")
QUINVO_SPED_REGISTER(TRegistro0120, "0120", R0120)

#define R0145(F)                                                                                     \
  F(std::string, COD_INC_TRIB, "t") F(double, VL_REC_TOT, "v2") F(double, VL_REC_ATIV, "v2")         \
  F(double, VL_REC_DEMAIS_ATIV, "v2") F(std::string, INFO_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistro0145, "0145", R0145)

// COD_MUN is written only for a Brazilian participant (the writer fills it).
#define PC_R0150(F)                                                                                     \
  F(std::string, COD_PART, "t") F(std::string, NOME, "t") F(std::string, COD_PAIS, "t")             \
  F(std::string, CNPJ, "t") F(std::string, CPF, "t") F(std::string, IE, "t") F(int64_t, COD_MUN, "t7") \
  F(std::string, SUFRAMA, "t") F(std::string, ENDERECO, "t") F(std::string, NUM, "t")               \
  F(std::string, COMPL, "t") F(std::string, BAIRRO, "t")
QUINVO_SPED_REGISTER(TRegistro0150, "0150", PC_R0150)

#define PC_R0190(F) F(std::string, UNID, "t") F(std::string, DESCR, "t")
QUINVO_SPED_REGISTER(TRegistro0190, "0190", PC_R0190)

#define PC_R0205(F)                                                                                     \
  F(std::string, DESCR_ANT_ITEM, "t") F(Date, DT_INI, "d?") F(Date, DT_FIM, "d?") F(std::string, COD_ANT_ITEM, "t")
QUINVO_SPED_REGISTER(TRegistro0205, "0205", PC_R0205)
#define PC_R0206(F) F(std::string, COD_COMB, "t")
QUINVO_SPED_REGISTER(TRegistro0206, "0206", PC_R0206)
#define R0208(F)                                                                                     \
  F(TFiscIndCodIncidencia, COD_TAB, "c:IndCodIncidencia") F(std::string, COD_GRU, "t") F(std::string, MARCA_COM, "t")
QUINVO_SPED_REGISTER(TRegistro0208, "0208", R0208)

#define PC_R0200(F)                                                                                     \
  F(std::string, COD_ITEM, "t") F(std::string, DESCR_ITEM, "t") F(std::string, COD_BARRA, "t")      \
  F(std::string, COD_ANT_ITEM, "t") F(std::string, UNID_INV, "t") F(TFiscTipoItem, TIPO_ITEM, "c:TipoItem") \
  F(std::string, COD_NCM, "t") F(std::string, EX_IPI, "t") F(std::string, COD_GEN, "t")             \
  F(std::string, COD_LST, "t") F(TSpedVariant, ALIQ_ICMS, "v2~")
QUINVO_SPED_REGISTER(TRegistro0200, "0200", PC_R0200, TRegistro0205List Registro0205; TRegistro0206 Registro0206;
                     TRegistro0208 Registro0208;)

#define PC_R0400(F) F(std::string, COD_NAT, "t") F(std::string, DESCR_NAT, "t")
QUINVO_SPED_REGISTER(TRegistro0400, "0400", PC_R0400)
#define PC_R0450(F) F(std::string, COD_INF, "t") F(std::string, TXT, "t")
QUINVO_SPED_REGISTER(TRegistro0450, "0450", PC_R0450)

#define PC_R0500(F)                                                                                     \
  F(Date, DT_ALT, "d?") F(TFiscNaturezaConta, COD_NAT_CC, "c:NaturezaConta") F(TFiscIndCTA, IND_CTA, "c:IndCTA") \
  F(std::string, NIVEL, "t") F(std::string, COD_CTA, "t") F(std::string, NOME_CTA, "t")              \
  F(std::string, COD_CTA_REF, "t") F(std::string, CNPJ_EST, "t")
QUINVO_SPED_REGISTER(TRegistro0500, "0500", PC_R0500)
#define PC_R0600(F) F(Date, DT_ALT, "d?") F(std::string, COD_CCUS, "t") F(std::string, CCUS, "t")
QUINVO_SPED_REGISTER(TRegistro0600, "0600", PC_R0600)
// The revenue totals of the period by block, two decimals whatever the
// file's amount mask; a total is always written, an unassigned non-taxed
// revenue is an empty field.
#define R0900(F)                                                                                     \
  F(double, REC_TOTAL_BLOCO_A, "f2") F(TSpedVariant, REC_NRB_BLOCO_A, "f2~")                         \
  F(double, REC_TOTAL_BLOCO_C, "f2") F(TSpedVariant, REC_NRB_BLOCO_C, "f2~")                         \
  F(double, REC_TOTAL_BLOCO_D, "f2") F(TSpedVariant, REC_NRB_BLOCO_D, "f2~")                         \
  F(double, REC_TOTAL_BLOCO_F, "f2") F(TSpedVariant, REC_NRB_BLOCO_F, "f2~")                         \
  F(double, REC_TOTAL_BLOCO_I, "f2") F(TSpedVariant, REC_NRB_BLOCO_I, "f2~")                         \
  F(double, REC_TOTAL_BLOCO_1, "f2") F(TSpedVariant, REC_NRB_BLOCO_1, "f2~")                         \
  F(double, REC_TOTAL_PERIODO, "f2") F(TSpedVariant, REC_TOTAL_NRB_PERIODO, "f2~")
QUINVO_SPED_REGISTER(TRegistro0900, "0900", R0900)

#define R0140(F)                                                                                     \
  F(std::string, COD_EST, "t") F(std::string, NOME, "t") F(std::string, CNPJ, "t") F(std::string, UF, "t") \
  F(std::string, IE, "t") F(int64_t, COD_MUN, "n7") F(std::string, IM, "t") F(std::string, SUFRAMA, "t")
QUINVO_SPED_REGISTER(TRegistro0140, "0140", R0140, TRegistro0145 Registro0145; TRegistro0150List Registro0150;
                     TRegistro0190List Registro0190; TRegistro0200List Registro0200;
                     TRegistro0400List Registro0400; TRegistro0450List Registro0450;)

QUINVO_SPED_REGISTER_FROM(TRegistro0001, TOpenBlocos, "0001", QUINVO_EPC_OPEN, TRegistro0035List Registro0035;
                     TRegistro0100List Registro0100; TRegistro0110 Registro0110;
                     TRegistro0120List Registro0120; TRegistro0140List Registro0140;
                     TRegistro0500List Registro0500; TRegistro0600List Registro0600;
                     std::unique_ptr<TRegistro0900> Registro0900;)

#define R0990(F) F(int, QTD_LIN_0, "n")
QUINVO_SPED_REGISTER(TRegistro0990, "0990", R0990)

// Searches of the reference lists, from the first item: true at the first
// match. A participant is sought by CNPJ (14 characters), CPF (11) or code.
bool LocalizaRegistro(const TRegistro0150List& list, const std::string& Value);
bool LocalizaRegistro(const TRegistro0190List& list, const std::string& Value);  // UNID
bool LocalizaRegistro(const TRegistro0200List& list, const std::string& Value);  // COD_ITEM
bool LocalizaRegistro(const TRegistro0400List& list, const std::string& Value);  // COD_NAT
bool LocalizaRegistro(const TRegistro0500List& list, const std::string& Value);  // COD_CTA

class TBloco_0 : public TBlocoSped {
 public:
  TRegistro0000& Registro0000() { return r0000_; }
  TRegistro0001& Registro0001() { return r0001_; }
  int QTD_LIN_0() const { return QtdLin(); }
  TRegistro0990 Registro0990() const { return TRegistro0990{QtdLin()}; }
  // The lines written of each child register.
  QUINVO_SPED_CONTADOR(0035)
  QUINVO_SPED_CONTADOR(0100)
  QUINVO_SPED_CONTADOR(0110)
  QUINVO_SPED_CONTADOR(0111)
  QUINVO_SPED_CONTADOR(0120)
  QUINVO_SPED_CONTADOR(0140)
  QUINVO_SPED_CONTADOR(0145)
  QUINVO_SPED_CONTADOR(0150)
  QUINVO_SPED_CONTADOR(0190)
  QUINVO_SPED_CONTADOR(0200)
  QUINVO_SPED_CONTADOR(0205)
  QUINVO_SPED_CONTADOR(0206)
  QUINVO_SPED_CONTADOR(0208)
  QUINVO_SPED_CONTADOR(0400)
  QUINVO_SPED_CONTADOR(0450)
  QUINVO_SPED_CONTADOR(0500)
  QUINVO_SPED_CONTADOR(0600)
  QUINVO_SPED_CONTADOR(0900)

  TRegistro0000* Registro0000New() { return &r0000_; }
  TRegistro0001* Registro0001New() { return &r0001_; }
  TRegistro0035* Registro0035New() { return r0001_.Registro0035.New(); }
  TRegistro0100* Registro0100New() { return r0001_.Registro0100.New(); }
  TRegistro0110* Registro0110New() { return &r0001_.Registro0110; }
  TRegistro0111* Registro0111New() { return &r0001_.Registro0110.Registro0111; }
  TRegistro0120* Registro0120New() { return r0001_.Registro0120.New(); }
  TRegistro0140* Registro0140New() { return r0001_.Registro0140.New(); }
  // Under the last 0140; without one, the list's index error.
  TRegistro0145* Registro0145New();
  // The registers below hang under the last 0140 and raise without one.
  TRegistro0150* Registro0150New();
  TRegistro0190* Registro0190New();
  TRegistro0200* Registro0200New();
  TRegistro0400* Registro0400New();
  TRegistro0450* Registro0450New();
  // Under the last 0200 of the last 0140: without a 0140 (or, for 0206 and
  // 0208, without a 0200 under it) the list's index error; a 0205 under a
  // 0140 without a 0200 raises the refusal naming its parent.
  TRegistro0205* Registro0205New();
  TRegistro0206* Registro0206New();
  TRegistro0208* Registro0208New();
  TRegistro0500* Registro0500New() { return r0001_.Registro0500.New(); }
  TRegistro0600* Registro0600New() { return r0001_.Registro0600.New(); }
  // The one 0900, created at the first call.
  TRegistro0900* Registro0900New() {
    if (!r0001_.Registro0900) r0001_.Registro0900 = std::make_unique<TRegistro0900>();
    return r0001_.Registro0900.get();
  }

  void WriteRegistro0000();
  void WriteRegistro0001();
  void WriteRegistro0990();
  void LimpaRegistros() override;

  // The 9900 entries of the block's child registers, in layout order.
  void AppendChildEntries(std::vector<Entry9900>& out) const;

 private:
  TRegistro0140& Last0140(const char* codigo);
  void Write0200(const TRegistro0200& r, const LineContext& ctx);
  LineContext Ctx() const;
  void Write0110();
  void Write0140(TRegistro0140& r);

  TRegistro0000 r0000_;
  TRegistro0001 r0001_;
};

}  // namespace quinvo::sped::contribuicoes
