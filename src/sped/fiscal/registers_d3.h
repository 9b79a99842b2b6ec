/*
 * Turns column lists into register classes: an RDnnn macro gives the type, name and format text of
 * its columns in file order, and QUINVO_SPED_REGISTER joins such a list to a register code and to
 * the member lists of child registers. Records nest through those members, as D695 holds D696 and
 * D696 holds D697, so children are declared before their parents. Registers with equal columns
 * share one list, so an edit to it reaches them all. TRegistroD001 at the end gathers the
 * top-level lists, among them TRegistroD100List, which must be declared before this header is
 * read.
 */
#pragma once
// Block D of the ICMS/IPI file: passenger tickets (D300, D350), daily
// movement summaries (D400), communication documents and their
// consolidations (D500, D600, D695) and the electronic communication
// invoice (D700, D750, from layout 017). Included by registers.h after
// registers_d.h (see sped/txt/registers.h for the notation; ver>=18 is
// layout 019, ver>=20 021).

namespace quinvo::sped::fiscal {

// Kind of revenue of a D510 item, held in IND_REC. No enumerator has an explicit value, so they
// number 0 to 6 in order of declaration: recServicoPrestado is 0 and recTerceiroOutras is 6.
// Inserting one in the middle renumbers those after it, which matters to code that casts or stores
// the number. The column names a conversion of its own, "c:IndReceita", instead of the plain "n"
// used for IND_OPER, so a new value has to be known to that conversion as well.
enum class TFiscIndReceita : uint8_t {
  recServicoPrestado, recCobrancaDebitos, recVendaMerc, recServicoPrePago, recOutrasProprias,
  recTerceiroCoFaturamento, recTerceiroOutras
};
// Kind of service in IND_SERV, the first column of D530. The values run from spTelefonia, 0, to
// spOutros, 5, purely by position. The column is formatted through "c:ServicoPrestado", not "n",
// so the position must not be taken for the code that goes into the file; spOutros being 5 here
// says nothing about its text there. A value added after spOutros keeps the present numbers, while
// one added before it moves spOutros to 6.
enum class TFiscServicoPrestado : uint8_t {
  spTelefonia, spComunicacaoDados, spTVAssinatura, spAcessoInternet, spMultimidia, spOutros
};
// Class of subscriber for TP_ASSINANTE, the last column of D500. assNenhum comes first and so
// holds zero, which makes a zeroed field mean that no class was given; keep it first. The others
// follow from assComercialIndustrial, 1, to assOutros, 6. The column has a numeric format, "n?",
// with no named conversion in between, so here the order of the enumerators is part of the data
// and reordering them would change what a stored or written number means.
enum class TFiscTpAssinante : uint8_t {
  assNenhum, assComercialIndustrial, assPodrPublico, assResidencial, assPublico, assSemiPublico, assOutros
};
// Purpose of issue of the electronic invoice, held in FIN_DOCe of D700. ffcNaoDefinida takes zero,
// so an unset purpose stays distinct from ffcNormal, which is 1; ffcSubstituicao is 2 and
// ffcAjuste 3. The column goes through the named form "c:FinEmissaoFaturaEletronica", the same
// name that the ToStr function below carries, so a change to these values concerns both.
enum class TFiscFinEmissaoFaturaEletronica : uint8_t { ffcNaoDefinida, ffcNormal, ffcSubstituicao, ffcAjuste };
// Billing type for TIP_FAT of D700: normal is 0, centralized 1 and cofaturamento 2. Unlike
// FIN_DOCe just before it in the list, it has the plain "n" format, and there is no enumerator for
// an undefined type: a zeroed field reads as normal billing, so code that needs to tell "not
// filled in" from "normal" cannot do it by this value. Keep the order, since the numbers come from
// it.
enum class TFiscTipoFaturamentoDocumentoEletronico : uint8_t {
  tfdeFaturamentoNormal, tfdeFaturamentoCentralizado, tfdeCofaturamento
};
// Payment form for IND_PREPAGO of D750. The field name invites reading it as a yes/no flag, but
// fpgPrePago is 0 and fpgPosPago is 1, so a test for non-zero picks the postpaid case. Compare
// with the enumerators instead; being an enum class, the type does not convert to bool or int by
// itself. The column uses the numeric format "n", so swapping the two names would turn the meaning
// round.
enum class TFiscIndicadorFormaPagto : uint8_t { fpgPrePago, fpgPosPago };


// Gives the text for a purpose of issue. A scoped enum has no implicit conversion to a number or a
// string, so a named function is needed. The result is returned by value and belongs to the
// caller. ffcNaoDefinida is a valid argument too, being an enumerator like the rest, so an
// implementation has to settle what text it gives.
std::string FinEmissaoFaturaEletronicaToStr(TFiscFinEmissaoFaturaEletronica v);

// ---- D300: consolidated passenger tickets ----
#define RD301(F) F(std::string, NUM_DOC_CANC, "t")
// RD301 is passed by name, without its (F), so that the register macro can apply the list with an
// F of its own choosing. Child members go in the last argument, ended by semicolons; a comma there
// would be taken by the preprocessor as the start of another argument. Order counts: D300 names
// TRegistroD301List and TRegistroD310List, so both registers stand above it, and in the same way
// D370 precedes D365, which precedes D355 and then D350. The list macros ignore the namespace and
// stay defined after this header, so their names must not clash with those of other headers.
QUINVO_SPED_REGISTER(TRegistroD301, "D301", RD301)
#define RD310(F) F(std::string, COD_MUN_ORIG, "t") F(double, VL_SERV, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2")
QUINVO_SPED_REGISTER(TRegistroD310, "D310", RD310)
#define RD300(F)                                                                                     \
  F(std::string, COD_MOD, "t") F(std::string, SER, "t") F(std::string, SUB, "t") F(std::string, NUM_DOC_INI, "t") \
  F(std::string, NUM_DOC_FIN, "t") F(std::string, CST_ICMS, "t") F(std::string, CFOP, "t") F(double, ALIQ_ICMS, "v2") \
  F(Date, DT_DOC, "d?") F(double, VL_OPR, "v2") F(double, VL_DESC, "v2") F(double, VL_SERV, "v2")        \
  F(double, VL_SEG, "v2") F(double, VL_OUT_DESP, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") \
  F(double, VL_RED_BC, "v2") F(std::string, COD_OBS, "t") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroD300, "D300", RD300, TRegistroD301List RegistroD301; TRegistroD310List RegistroD310;)

// ---- D350: fiscal-printer passenger tickets ----
#define RD360(F) F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2")
QUINVO_SPED_REGISTER(TRegistroD360, "D360", RD360)
#define RD370(F)                                                                                     \
  F(std::string, COD_MUN_ORIG, "t") F(double, VL_SERV, "v2") F(int, QTD_BILH, "n") F(double, VL_BC_ICMS, "v2") \
  F(double, VL_ICMS, "v2")
QUINVO_SPED_REGISTER(TRegistroD370, "D370", RD370)
#define RD365(F)                                                                                     \
  F(std::string, COD_TOT_PAR, "t") F(double, VLR_ACUM_TOT, "v2") F(std::string, NR_TOT, "t") F(std::string, DESCR_NR_TOT, "t")
QUINVO_SPED_REGISTER(TRegistroD365, "D365", RD365, TRegistroD370List RegistroD370;)
#define RD390(F)                                                                                     \
  F(std::string, CST_ICMS, "t") F(std::string, CFOP, "t") F(double, ALIQ_ICMS, "v2") F(double, VL_OPR, "v2") \
  F(double, VL_BC_ISSQN, "v2") F(double, ALIQ_ISSQN, "v2") F(double, VL_ISSQN, "v2") F(double, VL_BC_ICMS, "v2") \
  F(double, VL_ICMS, "v2") F(std::string, COD_OBS, "t")
QUINVO_SPED_REGISTER(TRegistroD390, "D390", RD390)
#define RD355(F)                                                                                     \
  F(Date, DT_DOC, "d?") F(int, CRO, "n3") F(int, CRZ, "n6") F(int, NUM_COO_FIN, "n6") F(double, GT_FIN, "v2") \
  F(double, VL_BRT, "v2")
QUINVO_SPED_REGISTER(TRegistroD355, "D355", RD355, TRegistroD360List RegistroD360; TRegistroD365List RegistroD365;
                     TRegistroD390List RegistroD390;)
#define RD350(F) F(std::string, COD_MOD, "t") F(std::string, ECF_MOD, "t") F(std::string, ECF_FAB, "t") F(std::string, ECF_CX, "t")
QUINVO_SPED_REGISTER(TRegistroD350, "D350", RD350, TRegistroD355List RegistroD355;)

// ---- D400: daily movement summary ----
#define RD411(F) F(std::string, NUM_DOC_CANC, "t")
QUINVO_SPED_REGISTER(TRegistroD411, "D411", RD411)
#define RD410(F)                                                                                     \
  F(std::string, COD_MOD, "t") F(std::string, SER, "t") F(std::string, SUB, "t") F(std::string, NUM_DOC_INI, "t") \
  F(std::string, NUM_DOC_FIN, "t") F(Date, DT_DOC, "d?") F(std::string, CST_ICMS, "t") F(std::string, CFOP, "t") \
  F(double, ALIQ_ICMS, "v2") F(double, VL_OPR, "v2") F(double, VL_DESC, "v2") F(double, VL_SERV, "v2")   \
  F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2")
QUINVO_SPED_REGISTER(TRegistroD410, "D410", RD410, TRegistroD411List RegistroD411;)
#define RD420(F) F(std::string, COD_MUN_ORIG, "t") F(double, VL_SERV, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2")
QUINVO_SPED_REGISTER(TRegistroD420, "D420", RD420)
#define RD400(F)                                                                                     \
  F(std::string, COD_PART, "t") F(std::string, COD_MOD, "t") F(TFiscCodSit, COD_SIT, "n2") F(std::string, SER, "t") \
  F(std::string, SUB, "t") F(std::string, NUM_DOC, "t") F(Date, DT_DOC, "d?") F(double, VL_DOC, "v2")     \
  F(double, VL_DESC, "v2") F(double, VL_SERV, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2")  \
  F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroD400, "D400", RD400, TRegistroD410List RegistroD410; TRegistroD420List RegistroD420;)

// ---- D500: communication and telecommunication documents ----
#define RD510(F)                                                                                     \
  F(std::string, NUM_ITEM, "t") F(std::string, COD_ITEM, "t") F(std::string, COD_CLASS, "t") F(double, QTD, "v3") \
  F(std::string, UNID, "t") F(double, VL_ITEM, "v2") F(double, VL_DESC, "v2") F(std::string, CST_ICMS, "t3")  \
  F(std::string, CFOP, "t4") F(double, VL_BC_ICMS, "v2") F(double, ALIQ_ICMS, "v2") F(double, VL_ICMS, "v2")  \
  F(double, VL_BC_ICMS_UF, "v2") F(double, VL_ICMS_UF, "v2") F(TFiscIndReceita, IND_REC, "c:IndReceita")     \
  F(std::string, COD_PART, "t") F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroD510, "D510", RD510)
#define RD530(F)                                                                                     \
  F(TFiscServicoPrestado, IND_SERV, "c:ServicoPrestado") F(Date, DT_INI_SERV, "d?") F(Date, DT_FIN_SERV, "d?") \
  F(std::string, PER_FISCAL, "t") F(std::string, COD_AREA, "t") F(std::string, TERMINAL, "t")
QUINVO_SPED_REGISTER(TRegistroD530, "D530", RD530)
// The analytic totals of D500, D600 (D690) and D695 (D696).
#define RD590(F)                                                                                     \
  F(std::string, CST_ICMS, "t3") F(std::string, CFOP, "t4") F(double, ALIQ_ICMS, "v2/6") F(double, VL_OPR, "v2") \
  F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_BC_ICMS_UF, "v2") F(double, VL_ICMS_UF, "v2") \
  F(double, VL_RED_BC, "v2") F(std::string, COD_OBS, "t")
QUINVO_SPED_REGISTER(TRegistroD590, "D590", RD590)
// Amounts VL_DOC to VL_ICMS are written empty when zero on cancelled, denied
// and voided documents (the writer's rule).
#define RD500(F)                                                                                     \
  F(TFiscIndOper, IND_OPER, "n") F(TFiscIndEmit, IND_EMIT, "n") F(std::string, COD_PART, "t")        \
  F(std::string, COD_MOD, "t") F(TFiscCodSit, COD_SIT, "n2") F(std::string, SER, "t") F(std::string, SUB, "t") \
  F(std::string, NUM_DOC, "t") F(Date, DT_DOC, "d?") F(Date, DT_A_P, "d?") F(double, VL_DOC, "v2")      \
  F(double, VL_DESC, "v2") F(double, VL_SERV, "v2") F(double, VL_SERV_NT, "v2") F(double, VL_TERC, "v2") \
  F(double, VL_DA, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(std::string, COD_INF, "t") \
  F(double, VL_PIS, "v2?") F(double, VL_COFINS, "v2?") F(std::string, COD_CTA, "t")                   \
  F(TFiscTpAssinante, TP_ASSINANTE, "n?")
QUINVO_SPED_REGISTER(TRegistroD500, "D500", RD500, TRegistroD510List RegistroD510; TRegistroD530List RegistroD530;
                     TRegistroD590List RegistroD590;)

// ---- D600: consolidation of communication documents ----
#define RD610(F)                                                                                     \
  F(int, COD_CLASS, "n") F(std::string, COD_ITEM, "t") F(double, QTD, "v3") F(std::string, UNID, "t") F(double, VL_ITEM, "v2")
QUINVO_SPED_REGISTER(TRegistroD610, "D610", RD610)
QUINVO_SPED_REGISTER(TRegistroD690, "D690", RD590)
#define RD600(F)                                                                                     \
  F(std::string, COD_MOD, "t") F(std::string, COD_MUN, "t7") F(std::string, SER, "t4") F(int, SUB, "n3") \
  F(int, COD_CONS, "n2") F(int, QTD_CONS, "n") F(Date, DT_DOC, "d?") F(double, VL_DOC, "v2")          \
  F(double, VL_DESC, "v2") F(double, VL_SERV, "v2") F(double, VL_SERV_NT, "v2") F(double, VL_TERC, "v2") \
  F(double, VL_DA, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_PIS, "v2")    \
  F(double, VL_COFINS, "v2")
QUINVO_SPED_REGISTER(TRegistroD600, "D600", RD600, TRegistroD610List RegistroD610; TRegistroD690List RegistroD690;)

// ---- D695: consolidation of documents issued in several copies ----
#define RD697(F) F(std::string, UF, "t2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2")
QUINVO_SPED_REGISTER(TRegistroD697, "D697", RD697)
QUINVO_SPED_REGISTER(TRegistroD696, "D696", RD590, TRegistroD697List RegistroD697;)
#define RD695(F)                                                                                     \
  F(std::string, COD_MOD, "t") F(std::string, SER, "t") F(int, NRO_ORD_INI, "n9") F(int, NRO_ORD_FIN, "n9") \
  F(Date, DT_DOC_INI, "d?") F(Date, DT_DOC_FIN, "d?") F(std::string, NOM_MEST, "t") F(std::string, CHV_COD_DIG, "t")
QUINVO_SPED_REGISTER(TRegistroD695, "D695", RD695, TRegistroD696List RegistroD696;)

// ---- D700: electronic communication invoice (model 62) ----
#define RD731(F) F(double, VL_FCP_OP, "v2")
QUINVO_SPED_REGISTER(TRegistroD731, "D731", RD731)
QUINVO_SPED_REGISTER(TRegistroD761, "D761", RD731)
#define RD730(F)                                                                                     \
  F(std::string, CST_ICMS, "t3") F(std::string, CFOP, "t4") F(double, ALIQ_ICMS, "v2/6") F(double, VL_OPR, "v2") \
  F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_RED_BC, "v2") F(std::string, COD_OBS, "t")
QUINVO_SPED_REGISTER(TRegistroD730, "D730", RD730, TRegistroD731List RegistroD731;)
QUINVO_SPED_REGISTER(TRegistroD760, "D760", RD730, TRegistroD761List RegistroD761;)
#define RD737(F)                                                                                     \
  F(std::string, COD_AJ, "t") F(std::string, DESCR_COMPL_AJ, "t") F(std::string, COD_ITEM, "t")      \
  F(double, VL_BC_ICMS, "v2") F(double, ALIQ_ICMS, "v2/6") F(double, VL_ICMS, "v2") F(double, VL_OUTROS, "v2") \
  F(TFiscIndBeneficio, IND_BENEFICIO, "c:IndBeneficio ver>=20")
QUINVO_SPED_REGISTER(TRegistroD737, "D737", RD737)
#define RD735(F) F(std::string, COD_OBS, "t") F(std::string, TXT_COMPL, "t")
QUINVO_SPED_REGISTER(TRegistroD735, "D735", RD735, TRegistroD737List RegistroD737;)
// FIN_DOCe and TIP_FAT are one-character fields from layout 019 on (the
// writer's rule).
#define RD700(F)                                                                                     \
  F(TFiscIndOper, IND_OPER, "n") F(TFiscIndEmit, IND_EMIT, "n") F(std::string, COD_PART, "t")        \
  F(std::string, COD_MOD, "t2") F(TFiscCodSit, COD_SIT, "n2") F(std::string, SER, "t") F(std::string, NUM_DOC, "t9") \
  F(Date, DT_DOC, "d?") F(Date, DT_E_S, "d?") F(double, VL_DOC, "v2") F(double, VL_DESC, "v2")        \
  F(double, VL_SERV, "v2") F(double, VL_SERV_NT, "v2") F(double, VL_TERC, "v2") F(double, VL_DA, "v2") \
  F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(std::string, COD_INF, "t") F(double, VL_PIS, "v2?") \
  F(double, VL_COFINS, "v2?") F(std::string, CHV_DOCe, "t")                                            \
  F(TFiscFinEmissaoFaturaEletronica, FIN_DOCe, "c:FinEmissaoFaturaEletronica")                         \
  F(TFiscTipoFaturamentoDocumentoEletronico, TIP_FAT, "n") F(std::string, COD_MOD_DOC_REF, "t") \
  F(std::string, CHV_DOCe_REF, "t") F(std::string, HASH_DOC_REF, "t") F(std::string, SER_DOC_REF, "t") \
  F(std::string, NUM_DOC_REF, "t") F(std::string, MES_DOC_REF, "t") F(std::string, COD_MUN_DEST, "t")  \
  F(double, DED, "v2? ver>=18")
QUINVO_SPED_REGISTER(TRegistroD700, "D700", RD700, TRegistroD730List RegistroD730; TRegistroD735List RegistroD735;)
// VL_PIS and VL_COFINS empty when zero from layout 019 on (the writer's rule).
#define RD750(F)                                                                                     \
  F(std::string, COD_MOD, "t2") F(std::string, SER, "t") F(Date, DT_DOC, "d?") F(double, QTD_CONS, "v2") \
  F(TFiscIndicadorFormaPagto, IND_PREPAGO, "n") F(double, VL_DOC, "v2") F(double, VL_SERV, "v2")        \
  F(double, VL_SERV_NT, "v2") F(double, VL_TERC, "v2") F(double, VL_DESC, "v2") F(double, VL_DA, "v2")   \
  F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2") \
  F(double, DED, "v2? ver>=18")
QUINVO_SPED_REGISTER(TRegistroD750, "D750", RD750, TRegistroD760List RegistroD760;)

QUINVO_SPED_REGISTER_FROM(TRegistroD001, TOpenBlocos, "D001", QUINVO_SPED_OPEN, TRegistroD100List RegistroD100;
                     TRegistroD300List RegistroD300; TRegistroD350List RegistroD350; TRegistroD400List RegistroD400;
                     TRegistroD500List RegistroD500; TRegistroD600List RegistroD600; TRegistroD695List RegistroD695;
                     TRegistroD700List RegistroD700; TRegistroD750List RegistroD750;)

}  // namespace quinvo::sped::fiscal
