/*
 * Describes registers of the ICMS/IPI file as field lists and turns each list into a type that
 * holds its fields and the lists of its children. The nested lists form the tree that a block
 * writer walks, starting from the opening register. A child type must be defined before its
 * parent, which is why the block headers are included in the middle: C100, C170 and C001 hold
 * lists of types defined there. Around the tables stand lookups that tell whether a code is
 * already registered, or at which position.
 */
#pragma once
// The register tables of the ICMS/IPI file (see sped/txt/registers.h for the
// notation). Children come after the fields of their parent.
#include <memory>
#include <string>

#include "sped/fiscal/blocks.h"

namespace quinvo::sped::fiscal {

using sped::TSpedVariant;

// ---- Opening and closing registers of every block ----
#define QUINVO_SPED_OPEN(F) F(TFiscIndMov, IND_MOV, "n")
// A field list is a macro that applies F to a type, a name and a format for each field, so one
// list can serve several expansions. Each closing register has this single field, with its own
// name per block.
#define QUINVO_SPED_CLOSE_0(F) F(int, QTD_LIN_0, "n")
#define QUINVO_SPED_CLOSE_B(F) F(int, QTD_LIN_B, "n")
// Used far below, by C990, after the block headers have been included. Defining the closing lists
// up here makes them visible in those headers as well.
#define QUINVO_SPED_CLOSE_C(F) F(int, QTD_LIN_C, "n")
#define QUINVO_SPED_CLOSE_D(F) F(int, QTD_LIN_D, "n")
#define QUINVO_SPED_CLOSE_E(F) F(int, QTD_LIN_E, "n")
#define QUINVO_SPED_CLOSE_G(F) F(int, QTD_LIN_G, "n")
// The field of H990, the line that WriteRegistroX990 closes the inventory block with.
#define QUINVO_SPED_CLOSE_H(F) F(int, QTD_LIN_H, "n")
#define QUINVO_SPED_CLOSE_K(F) F(int, QTD_LIN_K, "n")
#define QUINVO_SPED_CLOSE_1(F) F(int, QTD_LIN_1, "n")
// Counts for 9990, the closing of block 9 alone; the total of the file has its own list, next.
#define QUINVO_SPED_CLOSE_9(F) F(int, QTD_LIN_9, "n")
// The name has no block suffix because 9999 closes the whole file, not a block.
#define QUINVO_SPED_CLOSE_FILE(F) F(int, QTD_LIN, "n")

// ---- Block 0 ----
#define R0000(F)                                                                                      \
  F(TFiscVersaoLeiauteSPEDFiscal, COD_VER, "c:CodVer") F(TFiscCodFin, COD_FIN, "n1") F(Date, DT_INI, "d?") \
  F(Date, DT_FIN, "d?") F(std::string, NOME, "t") F(std::string, CNPJ, "t") F(std::string, CPF, "t")    \
  F(std::string, UF, "t") F(std::string, IE, "t") F(int64_t, COD_MUN, "n7") F(std::string, IM, "t")     \
  F(std::string, SUFRAMA, "t") F(TFiscIndPerfil, IND_PERFIL, "c:IndPerfil") F(TFiscIndAtiv, IND_ATIV, "n1")
// The order of the fields is their position in the line: FiscalFileCheck reads COD_VER as field 1
// and DT_INI as field 3, and it relies in the same way on the order in 0190, 0400, 0450, C100 and
// C190. A field put in the middle of one of these lists shifts the numbers used there. A format
// such as c:CodVer names a conversion that FindConversion must know, so a rename has to be made on
// both sides. IND_PERFIL is also read by the writer of block H.
QUINVO_SPED_REGISTER(TRegistro0000, "0000", R0000)
#define R0002(F) F(std::string, CLAS_ESTAB_IND, "t")
QUINVO_SPED_REGISTER(TRegistro0002, "0002", R0002)
#define R0005(F)                                                                                     \
  F(std::string, FANTASIA, "t") F(std::string, CEP, "t8") F(std::string, ENDERECO, "t")              \
  F(std::string, NUM, "t") F(std::string, COMPL, "t") F(std::string, BAIRRO, "t") F(std::string, FONE, "t") \
  F(std::string, FAX, "t") F(std::string, EMAIL, "t")
QUINVO_SPED_REGISTER(TRegistro0005, "0005", R0005)
#define R0015(F) F(std::string, UF_ST, "t") F(std::string, IE_ST, "t")
QUINVO_SPED_REGISTER(TRegistro0015, "0015", R0015)
#define R0100(F)                                                                                     \
  F(std::string, NOME, "t") F(std::string, CPF, "t") F(std::string, CRC, "t") F(std::string, CNPJ, "t") \
  F(std::string, CEP, "t8") F(std::string, ENDERECO, "t") F(std::string, NUM, "t") F(std::string, COMPL, "t") \
  F(std::string, BAIRRO, "t") F(std::string, FONE, "t") F(std::string, FAX, "t") F(std::string, EMAIL, "t") \
  F(int64_t, COD_MUN, "n7")
QUINVO_SPED_REGISTER(TRegistro0100, "0100", R0100)
#define R0175(F) F(Date, DT_ALT, "d?") F(std::string, NR_CAMPO, "t2") F(std::string, CONT_ANT, "t")
QUINVO_SPED_REGISTER(TRegistro0175, "0175", R0175)
#define R0150(F)                                                                                     \
  F(std::string, COD_PART, "t") F(std::string, NOME, "t") F(std::string, COD_PAIS, "t")              \
  F(std::string, CNPJ, "t") F(std::string, CPF, "t") F(std::string, IE, "t") F(int64_t, COD_MUN, "n7") \
  F(std::string, SUFRAMA, "t") F(std::string, ENDERECO, "t") F(std::string, NUM, "t")                \
  F(std::string, COMPL, "t") F(std::string, BAIRRO, "t")
QUINVO_SPED_REGISTER(TRegistro0150, "0150", R0150, TRegistro0175List Registro0175;)
#define R0190(F) F(std::string, UNID, "t") F(std::string, DESCR, "t")
QUINVO_SPED_REGISTER(TRegistro0190, "0190", R0190)
#define R0205(F) F(std::string, DESCR_ANT_ITEM, "t") F(Date, DT_INI, "d?") F(Date, DT_FIN, "d?") F(std::string, COD_ANT_ITEM, "t")
QUINVO_SPED_REGISTER(TRegistro0205, "0205", R0205)
#define R0206(F) F(std::string, COD_COMB, "t")
QUINVO_SPED_REGISTER(TRegistro0206, "0206", R0206)
#define R0210(F) F(std::string, COD_ITEM_COMP, "t") F(double, QTD_COMP, "f6") F(double, PERDA, "f4")
QUINVO_SPED_REGISTER(TRegistro0210, "0210", R0210)
#define R0220(F) F(std::string, UNID_CONV, "t") F(double, FAT_CONV, "f6") F(std::string, COD_BARRA, "t ver>=15")
QUINVO_SPED_REGISTER(TRegistro0220, "0220", R0220)
#define R0221(F) F(std::string, COD_ITEM_ATOMICO, "t") F(double, QTDE_CONTIDA, "f6")
QUINVO_SPED_REGISTER(TRegistro0221, "0221", R0221)
#define R0200(F)                                                                                      \
  F(std::string, COD_ITEM, "t") F(std::string, DESCR_ITEM, "t") F(std::string, COD_BARRA, "t")        \
  F(std::string, COD_ANT_ITEM, "t") F(std::string, UNID_INV, "t") F(TFiscTipoItem, TIPO_ITEM, "c:TipoItem") \
  F(std::string, COD_NCM, "t") F(std::string, EX_IPI, "t") F(std::string, COD_GEN, "t")              \
  F(std::string, COD_LST, "t") F(TSpedVariant, ALIQ_ICMS, "v2~") F(std::string, CEST, "t ini>=2017-01-01")
QUINVO_SPED_REGISTER(TRegistro0200, "0200", R0200, TRegistro0205List Registro0205; TRegistro0206List Registro0206;
                     TRegistro0210List Registro0210; TRegistro0220List Registro0220; TRegistro0221List Registro0221;)
#define R0305(F) F(std::string, COD_CCUS, "t") F(std::string, FUNC, "t") F(int, VIDA_UTIL, "f0")
QUINVO_SPED_REGISTER(TRegistro0305, "0305", R0305)
#define R0300(F)                                                                                     \
  F(std::string, COD_IND_BEM, "t") F(int, IDENT_MERC, "n1") F(std::string, DESCR_ITEM, "t")          \
  F(std::string, COD_PRNC, "t") F(std::string, COD_CTA, "t") F(double, NR_PARC, "f0")
QUINVO_SPED_REGISTER(TRegistro0300, "0300", R0300, TRegistro0305 Registro0305;)
#define R0400(F) F(std::string, COD_NAT, "t") F(std::string, DESCR_NAT, "t")
QUINVO_SPED_REGISTER(TRegistro0400, "0400", R0400)
#define R0450(F) F(std::string, COD_INF, "t") F(std::string, TXT, "t")
QUINVO_SPED_REGISTER(TRegistro0450, "0450", R0450)
#define R0460(F) F(std::string, COD_OBS, "t") F(std::string, TXT, "t")
QUINVO_SPED_REGISTER(TRegistro0460, "0460", R0460)
#define R0500(F)                                                                                     \
  F(Date, DT_ALT, "d?") F(std::string, COD_NAT_CC, "t2") F(std::string, IND_CTA, "t1") F(std::string, NIVEL, "t") \
  F(std::string, COD_CTA, "t") F(std::string, NOME_CTA, "t")
QUINVO_SPED_REGISTER(TRegistro0500, "0500", R0500)
#define R0600(F) F(Date, DT_ALT, "d?") F(std::string, COD_CCUS, "t") F(std::string, CCUS, "t")
QUINVO_SPED_REGISTER(TRegistro0600, "0600", R0600)
QUINVO_SPED_REGISTER_FROM(TRegistro0001, TOpenBlocos, "0001", QUINVO_SPED_OPEN, TRegistro0190List Registro0190;
                     TRegistro0200List Registro0200; TRegistro0100 Registro0100; TRegistro0005 Registro0005;
                     TRegistro0150List Registro0150; TRegistro0015List Registro0015; TRegistro0300List Registro0300;
                     TRegistro0600List Registro0600; TRegistro0400List Registro0400; TRegistro0500List Registro0500;
                     TRegistro0460List Registro0460; TRegistro0450List Registro0450;)
QUINVO_SPED_REGISTER(TRegistro0990, "0990", QUINVO_SPED_CLOSE_0)

// Whether a register of the list has the key (exact comparison). A
// participant is looked up by CNPJ when the key has 14 characters, by CPF
// when it has 11 and by COD_PART otherwise.
template <class List, class Key>
bool LocalizaPor(const List& list, Key key, const std::string& value) {
  // A plain scan from the front, so the cost grows with the list; a caller that tests each code
  // before adding it pays for the whole list every time the code is new. The elements are
  // pointers, hence the dereference before the member pointer is applied.
  for (const auto& r : list)
    if ((*r).*key == value) return true;
  // An empty list ends here. An empty value is no special case: it matches a register whose key is
  // empty.
  return false;
}
// Only the length picks the field, and there is no second try on another one. Pass CNPJ and CPF as
// bare digits: a CPF with dots and dash has 14 characters and would be sought among the CNPJs, and
// a punctuated CNPJ has 18 and would be sought in COD_PART.
inline bool LocalizaRegistro(const TRegistro0150List& list, const std::string& value) {
  if (value.size() == 14) return LocalizaPor(list, &TRegistro0150::CNPJ, value);
  if (value.size() == 11) return LocalizaPor(list, &TRegistro0150::CPF, value);
  // Other lengths land here, the empty text included, which finds a participant without a code.
  return LocalizaPor(list, &TRegistro0150::COD_PART, value);
}
// The type of the list picks the overload, so callers use one name for every table. Units are
// compared as written: UN and un are two different units.
inline bool LocalizaRegistro(const TRegistro0190List& list, const std::string& pUNID) {
  return LocalizaPor(list, &TRegistro0190::UNID, pUNID);
}
// Looks at COD_ITEM only; an item known by its COD_ANT_ITEM or COD_BARRA is not found.
inline bool LocalizaRegistro(const TRegistro0200List& list, const std::string& pCOD_ITEM) {
  return LocalizaPor(list, &TRegistro0200::COD_ITEM, pCOD_ITEM);
}
// The 0206 list belongs to a single 0200 item, so the answer holds for that item and not for the
// whole block.
inline bool LocalizaRegistro(const TRegistro0206List& list, const std::string& pCOD_COMB) {
  return LocalizaPor(list, &TRegistro0206::COD_COMB, pCOD_COMB);
}
// Searches the asset's own code; COD_PRNC, which also sits in 0300, is not looked at.
inline bool LocalizaRegistro(const TRegistro0300List& list, const std::string& pCOD_IND_BEM) {
  return LocalizaPor(list, &TRegistro0300::COD_IND_BEM, pCOD_IND_BEM);
}
// Compares the code alone, so the same code with another DESCR_NAT still counts as registered.
inline bool LocalizaRegistro(const TRegistro0400List& list, const std::string& pCOD_NAT) {
  return LocalizaPor(list, &TRegistro0400::COD_NAT, pCOD_NAT);
}
// With two arguments the answer is yes or no. The overload with a third argument returns a
// position as text instead, and can also search by TXT.
inline bool LocalizaRegistro(const TRegistro0450List& list, const std::string& pCOD_INF) {
  return LocalizaPor(list, &TRegistro0450::COD_INF, pCOD_INF);
}
// Same pair of overloads as for 0450, but on a separate list: a code present in 0450 says nothing
// about 0460.
inline bool LocalizaRegistro(const TRegistro0460List& list, const std::string& pCOD_OBS) {
  return LocalizaPor(list, &TRegistro0460::COD_OBS, pCOD_OBS);
}
// The position, counted from 1, of the first text (ABuscaTxt on) or code
// equal to AValue; an empty text when none is.
template <class List, class Key>
std::string PosicaoPor(const List& list, Key key, const std::string& AValue, bool ABuscaTxt) {
  // Raised before each comparison, so the first register has position 1 and not 0.
  size_t pos = 0;
  for (const auto& r : list) {
    ++pos;
    // With ABuscaTxt on, the key is ignored and TXT is read by name, so the template fits only
    // registers that have a TXT field, as 0450 and 0460 do. For the codes A, B, B a search for B
    // returns 2: the scan stops at the first match and a later duplicate is not reported.
    if ((ABuscaTxt ? (*r).TXT : (*r).*key) == AValue) return std::to_string(pos);
  }
  // Not found is an empty text, not 0, so test the result with empty() before turning it into a
  // number.
  return {};
}
// The result is the place in the list at the time of the call, not COD_INF: codes 10 and 20 have
// positions 1 and 2. It can serve as a code only if the caller numbers the registers in the order
// they are added.
inline std::string LocalizaRegistro(const TRegistro0450List& list, const std::string& AValue, bool ABuscaTxt) {
  return PosicaoPor(list, &TRegistro0450::COD_INF, AValue, ABuscaTxt);
}
// Searching by TXT lets a caller reuse an observation already registered. The text must be equal
// to the last character; a different case or a trailing space makes it a new one.
inline std::string LocalizaRegistro(const TRegistro0460List& list, const std::string& AValue, bool ABuscaTxt) {
  return PosicaoPor(list, &TRegistro0460::COD_OBS, AValue, ABuscaTxt);
}

}  // namespace quinvo::sped::fiscal

#include "sped/fiscal/registers_e.h"
#include "sped/fiscal/registers_g.h"
#include "sped/fiscal/registers_b.h"
#include "sped/fiscal/registers_1.h"
#include "sped/fiscal/registers_k.h"
#include "sped/fiscal/registers_d.h"
#include "sped/fiscal/registers_d3.h"
#include "sped/fiscal/registers_c.h"
#include "sped/fiscal/registers_c3.h"
#include "sped/fiscal/registers_c8.h"

namespace quinvo::sped::fiscal {

// The code texts of the coded fields whose enumerations live in the block
// headers above (the writers use the same tables through FindConversion).
std::string IndOperToStr(TFiscIndOper v);
std::string IndEmitToStr(TFiscIndEmit v);
// The enumeration comes from a block header, so this group of declarations has to stay below the
// includes.
std::string GrupoTensaoToStr(TFiscGrupoTensao v);
std::string MovimentoBensToStr(TFiscMovimentoBens v);
// The restitution reason of C176: 0 none, 1 to 6 and 9.
std::string CodMotResToStr(int v);
std::string IndicadorDeducaoToStr(TFiscIndicadorDeducao v);
std::string IndicadorProcessoToStr(TFiscIndicadorProcesso v);
std::string IndicadorObrigacaoToStr(TFiscIndicadorObrigacao v);
// Gives a number where its neighbours give text, so a caller that builds a line has to format it.
int TpLigacaoToInt(TFiscTpLigacao v);
std::string IndicadorFormaPagtoToStr(TFiscIndicadorFormaPagto v);
std::string TipoFaturamentoDocumentoEletronicoToStr(TFiscTipoFaturamentoDocumentoEletronico v);
std::string IndTipoOperacaoSTToStr(TFiscIndTipoOperacaoST v);

// ---- Block H (inventory) ----
#define RH011(F) F(std::string, CNPJ, "t")
// Defined ahead of H010, which holds a list of it. The writer puts it out only for periods
// starting in July 2012 or later.
QUINVO_SPED_REGISTER(TRegistroH011, "H011", RH011)
#define RH020(F) F(std::string, CST_ICMS, "t") F(double, BC_ICMS, "v2") F(double, VL_ICMS, "v2")
QUINVO_SPED_REGISTER(TRegistroH020, "H020", RH020)
#define RH030(F) F(double, VL_ICMS_OP, "f6") F(double, VL_BC_ICMS_ST, "f6") F(double, VL_ICMS_ST, "f6") F(double, VL_FCP, "f6")
QUINVO_SPED_REGISTER(TRegistroH030, "H030", RH030)
#define RH010(F)                                                                                     \
  F(std::string, COD_ITEM, "t") F(std::string, UNID, "t") F(double, QTD, "f3") F(double, VL_UNIT, "f6") \
  F(double, VL_ITEM, "v2") F(TFiscIndProp, IND_PROP, "n") F(std::string, COD_PART, "t")             \
  F(std::string, TXT_COMPL, "t") F(std::string, COD_CTA, "t") F(double, VL_ITEM_IR, "v2 ini>=2015-01-01")
QUINVO_SPED_REGISTER(TRegistroH010, "H010", RH010, TRegistroH011List RegistroH011; TRegistroH020List RegistroH020;
                     TRegistroH030List RegistroH030;)
inline bool LocalizaRegistro(const TRegistroH010List& list, const std::string& pCOD_ITEM) {
  // The list is that of one H005, so an item counted on another inventory date is not seen. An
  // item held in several ways, with different IND_PROP or COD_PART, is found as soon as one of its
  // registers is there.
  return LocalizaPor(list, &TRegistroH010::COD_ITEM, pCOD_ITEM);
}
// MOT_INV only from layout 005 and periods ending from July 2012 on.
#define RH005(F) F(Date, DT_INV, "d?") F(double, VL_INV, "v2") F(TFiscMotInv, MOT_INV, "c:MotInv ver>=4 fin>=2012-07-01")
// In the conditions ver counts layouts from zero, as the enumeration does: ver>=4 starts at
// vlVersao104, and the ver>=12 of C170 at vlVersao112, the layout of 2019. Both conditions of
// MOT_INV must hold: January to June 2012 has version 104 but ends too early, while July 2012 has
// version 105 and ends late enough. Below version 104 the writer of block H adds a fixed reason
// for profile D by itself, so a change to the ver limit here must be matched there.
QUINVO_SPED_REGISTER(TRegistroH005, "H005", RH005, TRegistroH010List RegistroH010;)
QUINVO_SPED_REGISTER_FROM(TRegistroH001, TOpenBlocos, "H001", QUINVO_SPED_OPEN, TRegistroH005List RegistroH005;)
QUINVO_SPED_REGISTER(TRegistroH990, "H990", QUINVO_SPED_CLOSE_H)

// ---- Blocks written with their opening and closing only ----
#define RC170(F)                                                                                      \
  F(std::string, NUM_ITEM, "t") F(std::string, COD_ITEM, "t") F(std::string, DESCR_COMPL, "t")          \
  F(double, QTD, "v:#0.00000") F(std::string, UNID, "t") F(double, VL_ITEM, "v2") F(double, VL_DESC, "v2") \
  F(TFiscIndMovFisica, IND_MOV, "n") F(std::string, CST_ICMS, "t3") F(std::string, CFOP, "t4")          \
  F(std::string, COD_NAT, "t") F(double, VL_BC_ICMS, "v2") F(double, ALIQ_ICMS, "v2") F(double, VL_ICMS, "v2") \
  F(double, VL_BC_ICMS_ST, "v2") F(double, ALIQ_ST, "v2") F(double, VL_ICMS_ST, "v2")                   \
  F(TFiscApuracaoIPI, IND_APUR, "c:ApuracaoIPI") F(std::string, CST_IPI, "t2?") F(std::string, COD_ENQ, "t") \
  F(double, VL_BC_IPI, "v2") F(double, ALIQ_IPI, "v2") F(double, VL_IPI, "v2") F(std::string, CST_PIS, "t2?") \
  F(double, VL_BC_PIS, "v2?") F(double, ALIQ_PIS_PERC, "v:#0.0000?") F(double, QUANT_BC_PIS, "v:#0.000?")  \
  F(double, ALIQ_PIS_R, "v:#0.0000?") F(double, VL_PIS, "v2?") F(std::string, CST_COFINS, "t2?")          \
  F(double, VL_BC_COFINS, "v2?") F(double, ALIQ_COFINS_PERC, "v:#0.0000?") F(double, QUANT_BC_COFINS, "v:#0.000?") \
  F(double, ALIQ_COFINS_R, "v:#0.0000?") F(double, VL_COFINS, "v2?") F(std::string, COD_CTA, "t")        \
  F(double, VL_ABAT_NT, "v2? ver>=12")
QUINVO_SPED_REGISTER(TRegistroC170, "C170", RC170, TRegistroC171List RegistroC171; TRegistroC172List RegistroC172;
                     TRegistroC173List RegistroC173; TRegistroC174List RegistroC174; TRegistroC175List RegistroC175;
                     TRegistroC176List RegistroC176; TRegistroC177List RegistroC177; TRegistroC178List RegistroC178;
                     TRegistroC179List RegistroC179; TRegistroC180List RegistroC180; TRegistroC181List RegistroC181;)
#define RC190(F)                                                                                      \
  F(std::string, CST_ICMS, "t3") F(std::string, CFOP, "t4") F(double, ALIQ_ICMS, "v2/6") F(double, VL_OPR, "v2") \
  F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_BC_ICMS_ST, "v2") F(double, VL_ICMS_ST, "v2") \
  F(double, VL_RED_BC, "v2") F(double, VL_IPI, "v2") F(std::string, COD_OBS, "t")
QUINVO_SPED_REGISTER(TRegistroC190, "C190", RC190, TRegistroC191List RegistroC191;)
// Amounts up to VL_IPI are written empty when zero on cancelled, denied and
// voided documents (the writer's rule); PIS and COFINS always so.
#define RC100(F)                                                                                      \
  F(TFiscIndOper, IND_OPER, "n") F(TFiscIndEmit, IND_EMIT, "n") F(std::string, COD_PART, "t")           \
  F(std::string, COD_MOD, "t") F(TFiscCodSit, COD_SIT, "n2") F(std::string, SER, "t") F(std::string, NUM_DOC, "t") \
  F(std::string, CHV_NFE, "t") F(Date, DT_DOC, "d?") F(Date, DT_E_S, "d?") F(double, VL_DOC, "v2")      \
  F(TFiscIndPgto, IND_PGTO, "c:IndPgto") F(double, VL_DESC, "v2") F(double, VL_ABAT_NT, "v2")            \
  F(double, VL_MERC, "v2") F(TFiscIndFrt, IND_FRT, "c:IndFrt") F(double, VL_FRT, "v2") F(double, VL_SEG, "v2") \
  F(double, VL_OUT_DA, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_BC_ICMS_ST, "v2") \
  F(double, VL_ICMS_ST, "v2") F(double, VL_IPI, "v2") F(double, VL_PIS, "v2?") F(double, VL_COFINS, "v2?") \
  F(double, VL_PIS_ST, "v2?") F(double, VL_COFINS_ST, "v2?")
QUINVO_SPED_REGISTER(TRegistroC100, "C100", RC100, TRegistroC101List RegistroC101; TRegistroC105List RegistroC105;
                     TRegistroC110List RegistroC110; TRegistroC120List RegistroC120; TRegistroC130List RegistroC130;
                     TRegistroC140List RegistroC140; TRegistroC160List RegistroC160; TRegistroC165List RegistroC165;
                     TRegistroC170List RegistroC170; TRegistroC185List RegistroC185; TRegistroC186List RegistroC186;
                     TRegistroC190List RegistroC190; TRegistroC195List RegistroC195;)
QUINVO_SPED_REGISTER_FROM(TRegistroC001, TOpenBlocos, "C001", QUINVO_SPED_OPEN, TRegistroC100List RegistroC100;
                     TRegistroC300List RegistroC300; TRegistroC350List RegistroC350; TRegistroC400List RegistroC400;
                     TRegistroC495List RegistroC495; TRegistroC500List RegistroC500; TRegistroC600List RegistroC600;
                     TRegistroC700List RegistroC700; TRegistroC800List RegistroC800; TRegistroC860List RegistroC860;)
QUINVO_SPED_REGISTER(TRegistroC990, "C990", QUINVO_SPED_CLOSE_C)

// ---- Block 9 ----
QUINVO_SPED_REGISTER_FROM(TRegistro9001, TOpenBlocos, "9001", QUINVO_SPED_OPEN,
                          TRegistro9001() { IND_MOV = TFiscIndMov::imComDados; })
#define R9900(F) F(std::string, REG_BLC, "t") F(int, QTD_REG_BLC, "n")
QUINVO_SPED_REGISTER(TRegistro9900, "9900", R9900)
QUINVO_SPED_REGISTER(TRegistro9990, "9990", QUINVO_SPED_CLOSE_9)
QUINVO_SPED_REGISTER(TRegistro9999, "9999", QUINVO_SPED_CLOSE_FILE)

}  // namespace quinvo::sped::fiscal
