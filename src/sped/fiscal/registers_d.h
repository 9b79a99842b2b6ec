#pragma once
// Block D of the ICMS/IPI file: transport documents (D100 and below).
// Included by registers.h (see sped/txt/registers.h for the notation).

namespace quinvo::sped::fiscal {

enum class TFiscTipoFreteRedespacho : uint8_t { frSemRedespacho, frPorContaEmitente, frPorContaDestinatario, frOutros, frNenhum };
enum class TFiscTipoVeiculo : uint8_t { tvEmbarcacao, tvEmpuradorRebocador };
enum class TFiscTipoNavegacao : uint8_t { tnInterior, tnCabotagem };
enum class TFiscTipoTarifa : uint8_t { tipExp, tipEnc, tipCI, tipOutra };
enum class TFiscTipoTransporte : uint8_t { ttRodoviario, ttFerroviario, ttRodoFerroviario, ttAquaviario, ttDutoviario, ttAereo, ttOutros };
enum class TFiscNaturezaFrete : uint8_t { nfNegociavel, nfNaoNegociavel };

#define RD101(F) F(double, VL_FCP_UF_DEST, "v2") F(double, VL_ICMS_UF_DEST, "v2") F(double, VL_ICMS_UF_REM, "v2")
QUINVO_SPED_REGISTER(TRegistroD101, "D101", RD101)
#define RD120(F) F(std::string, COD_MUN_ORIG, "t") F(std::string, COD_MUN_DEST, "t") F(std::string, VEIC_ID, "t") F(std::string, UF_ID, "t")
QUINVO_SPED_REGISTER(TRegistroD120, "D120", RD120)
#define RD110(F) F(int, NUN_ITEM, "n3") F(std::string, COD_ITEM, "t") F(double, VL_SERV, "v2") F(double, VL_OUT, "v2")
QUINVO_SPED_REGISTER(TRegistroD110, "D110", RD110, TRegistroD120List RegistroD120;)
#define RD130(F)                                                                                     \
  F(std::string, COD_PART_CONSG, "t") F(std::string, COD_PART_RED, "t")                              \
  F(TFiscTipoFreteRedespacho, IND_FRT_RED, "c:FreteRedespacho") F(std::string, COD_MUN_ORIG, "t")     \
  F(std::string, COD_MUN_DEST, "t") F(std::string, VEIC_ID, "t") F(double, VL_LIQ_FRT, "v2") F(double, VL_SEC_CAT, "v2") \
  F(double, VL_DESP, "v2") F(double, VL_PEDG, "v2") F(double, VL_OUT, "v2") F(double, VL_FRT, "v2") F(std::string, UF_ID, "t")
QUINVO_SPED_REGISTER(TRegistroD130, "D130", RD130)
#define RD140(F)                                                                                     \
  F(std::string, COD_PART_CONSG, "t") F(std::string, COD_MUN_ORIG, "t") F(std::string, COD_MUN_DEST, "t") \
  F(TFiscTipoVeiculo, IND_VEIC, "n") F(std::string, VEIC_ID, "t") F(TFiscTipoNavegacao, IND_NAV, "n")  \
  F(std::string, VIAGEM, "t") F(double, VL_FRT_LIQ, "v2") F(double, VL_DESP_PORT, "v2")               \
  F(double, VL_DESP_CAR_DESC, "v2") F(double, VL_OUT, "v2") F(double, VL_FRT_BRT, "v2") F(double, VL_FRT_MM, "v2")
QUINVO_SPED_REGISTER(TRegistroD140, "D140", RD140)
#define RD150(F)                                                                                     \
  F(std::string, COD_MUN_ORIG, "t") F(std::string, COD_MUN_DEST, "t") F(std::string, VEIC_ID, "t")   \
  F(std::string, VIAGEM, "t") F(TFiscTipoTarifa, IND_TFA, "c:TipoTarifa") F(double, VL_PESO_TX, "v2") \
  F(double, VL_TX_TERR, "v2") F(double, VL_TX_RED, "v2") F(double, VL_OUT, "v2") F(double, VL_TX_ADV, "v2")
QUINVO_SPED_REGISTER(TRegistroD150, "D150", RD150)
#define RD161(F)                                                                                     \
  F(TFiscTipoTransporte, IND_CARGA, "c:TipoTransporte") F(std::string, CNPJ_COL, "t") F(std::string, IE_COL, "t") \
  F(std::string, COD_MUN_COL, "t") F(std::string, CNPJ_ENTG, "t") F(std::string, IE_ENTG, "t")        \
  F(std::string, COD_MUN_ENTG, "t")
QUINVO_SPED_REGISTER(TRegistroD161, "D161", RD161)
#define RD162(F)                                                                                     \
  F(std::string, COD_MOD, "t") F(std::string, SER, "t") F(std::string, NUM_DOC, "t") F(Date, DT_DOC, "d?") \
  F(double, VL_DOC, "v2") F(double, VL_MERC, "v2") F(int, QTD_VOL, "n") F(double, PESO_BRT, "v2") F(double, PESO_LIQ, "v2")
QUINVO_SPED_REGISTER(TRegistroD162, "D162", RD162)
#define RD160(F)                                                                                     \
  F(std::string, DESPACHO, "t") F(std::string, CNPJ_CPF_REM, "t") F(std::string, IE_REM, "t")        \
  F(std::string, COD_MUN_ORI, "t") F(std::string, CNPJ_CPF_DEST, "t") F(std::string, IE_DEST, "t")    \
  F(std::string, COD_MUN_DEST, "t")
QUINVO_SPED_REGISTER(TRegistroD160, "D160", RD160, TRegistroD161List RegistroD161; TRegistroD162List RegistroD162;)
#define RD170(F)                                                                                     \
  F(std::string, COD_PART_CONSG, "t") F(std::string, COD_PART_RED, "t") F(std::string, COD_MUN_ORIG, "t") \
  F(std::string, COD_MUN_DEST, "t") F(std::string, OTM, "t") F(TFiscNaturezaFrete, IND_NAT_FRT, "n")  \
  F(double, VL_LIQ_FRT, "v2") F(double, VL_GRIS, "v2") F(double, VL_PDG, "v2") F(double, VL_OUT, "v2") \
  F(double, VL_FRT, "v2") F(std::string, VEIC_ID, "t") F(std::string, UF_ID, "t")
QUINVO_SPED_REGISTER(TRegistroD170, "D170", RD170)
#define RD180(F)                                                                                     \
  F(std::string, NUM_SEQ, "t") F(TFiscIndEmit, IND_EMIT, "n") F(std::string, CNPJ_EMIT, "t") F(std::string, UF_EMIT, "t") \
  F(std::string, IE_EMIT, "t") F(std::string, COD_MUN_ORIG, "t") F(std::string, CNPJ_CPF_TOM, "t")    \
  F(std::string, UF_TOM, "t") F(std::string, IE_TOM, "t") F(std::string, COD_MUN_DEST, "t") F(std::string, COD_MOD, "t") \
  F(std::string, SER, "t") F(std::string, SUB, "t") F(std::string, NUM_DOC, "t") F(Date, DT_DOC, "d?") F(double, VL_DOC, "v2")
QUINVO_SPED_REGISTER(TRegistroD180, "D180", RD180)
// The CFOP of D190: an assigned text is stored without blanks and
// punctuation ("5.353" is stored 5353).
class TCfopD190 {
 public:
  TCfopD190() = default;
  TCfopD190(std::string_view s) { Assign(s); }  // NOLINT: assigned like a text
  TCfopD190(const std::string& s) { Assign(s); }  // NOLINT
  TCfopD190(const char* s) { Assign(s); }  // NOLINT
  const std::string& str() const { return v_; }
  operator const std::string&() const { return v_; }  // NOLINT
  friend bool operator==(const TCfopD190& a, std::string_view b) { return a.v_ == b; }

 private:
  void Assign(std::string_view s) {
    v_.clear();
    for (char c : s)
      if (std::string_view(" (),-./").find(c) == std::string_view::npos) v_ += c;
  }
  std::string v_;
};

}  // namespace quinvo::sped::fiscal

namespace quinvo::sped {
inline FieldValue ToField(const fiscal::TCfopD190& v) { return v.str(); }
}  // namespace quinvo::sped

namespace quinvo::sped::fiscal {

#define RD190(F)                                                                                     \
  F(std::string, CST_ICMS, "t") F(TCfopD190, CFOP, "t") F(double, ALIQ_ICMS, "v2") F(double, VL_OPR, "v2") \
  F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_RED_BC, "v2") F(std::string, COD_OBS, "t")
QUINVO_SPED_REGISTER(TRegistroD190, "D190", RD190)
#define RD197(F)                                                                                     \
  F(std::string, COD_AJ, "t") F(std::string, DESCR_COMPL_AJ, "t") F(std::string, COD_ITEM, "t")      \
  F(double, VL_BC_ICMS, "v2") F(double, ALIQ_ICMS, "v2/6") F(double, VL_ICMS, "v2") F(double, VL_OUTROS, "v2") \
  F(TFiscIndBeneficio, IND_BENEFICIO, "c:IndBeneficio ver>=20")
QUINVO_SPED_REGISTER(TRegistroD197, "D197", RD197)
#define RD195(F) F(std::string, COD_OBS, "t") F(std::string, TXT_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroD195, "D195", RD195, TRegistroD197List RegistroD197;)
// Amounts up to VL_NT are written empty when zero on cancelled, denied and
// voided documents (the writer's rule).
#define RD100(F)                                                                                     \
  F(TFiscIndOper, IND_OPER, "n") F(TFiscIndEmit, IND_EMIT, "n") F(std::string, COD_PART, "t")        \
  F(std::string, COD_MOD, "t") F(TFiscCodSit, COD_SIT, "n2") F(std::string, SER, "t") F(std::string, SUB, "t") \
  F(std::string, NUM_DOC, "t") F(std::string, CHV_CTE, "t") F(Date, DT_DOC, "d?") F(Date, DT_A_P, "d?")  \
  F(std::string, TP_CT_e, "t") F(std::string, CHV_CTE_REF, "t") F(double, VL_DOC, "v2") F(double, VL_DESC, "v2") \
  F(TFiscIndFrt, IND_FRT, "c:IndFrtD") F(double, VL_SERV, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") \
  F(double, VL_NT, "v2") F(std::string, COD_INF, "t") F(std::string, COD_CTA, "t")                     \
  F(std::string, COD_MUN_ORIG, "t ini>=2018-01-01") F(std::string, COD_MUN_DEST, "t ini>=2018-01-01")
QUINVO_SPED_REGISTER(TRegistroD100, "D100", RD100, TRegistroD101List RegistroD101; TRegistroD110List RegistroD110;
                     TRegistroD130List RegistroD130; TRegistroD140List RegistroD140; TRegistroD150List RegistroD150;
                     TRegistroD160List RegistroD160; TRegistroD170List RegistroD170; TRegistroD180List RegistroD180;
                     TRegistroD190List RegistroD190; TRegistroD195List RegistroD195;)
QUINVO_SPED_REGISTER(TRegistroD990, "D990", QUINVO_SPED_CLOSE_D)

}  // namespace quinvo::sped::fiscal
