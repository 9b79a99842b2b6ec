/*
 * Describes the records of the block as field-list macros, each handed to QUINVO_SPED_REGISTER
 * with a type name, a register code and, where there are children, the lists that hold them. Read
 * the tree from the bottom up: K001 holds one K010 and a list of K100, and each K100 holds the ten
 * second-level lists. A child must be defined before the record whose members name its List type,
 * so K100 and K001 come near the end. RK291 serves K291, K292, K301 and K302, so a field changed
 * there changes four records. K200 and K280 fix their quantities at f3; the other quantities use
 * fQ.
 */
#pragma once
// Block K of the ICMS/IPI file: production and stock control. Included by
// registers.h (see sped/txt/registers.h for the notation; fQ is three
// decimals up to layout 012 and six from 013 on).

namespace quinvo::sped::fiscal {

// The names count from 0 in this order, so itlSimplificado is 0, itlCompleto 1 and
// itlRestritoSaldoEstoque 2. Putting a new name in front or in the middle would shift the numbers
// of those after it; a new one goes at the end. TBloco_K reads the choice back through
// LeiauteK010.
enum class TFiscIndTipoLeiaute : uint8_t { itlSimplificado, itlCompleto, itlRestritoSaldoEstoque };
// The fourth argument, which no other field list spelled out here passes, gives the starting
// value. It matters because K010 is a plain member of K001 and can be read when nobody has filled
// it in: LeiauteK010 then returns itlSimplificado.
#define RK010(F) F(TFiscIndTipoLeiaute, IND_TIPO_LEIAUTE, "n", TFiscIndTipoLeiaute::itlSimplificado)
// No member list follows the fields, since K010 has no children. K001 embeds this type itself and
// not a list of it, so there is one K010 per block, and filling it a second time overwrites the
// first values.
QUINVO_SPED_REGISTER(TRegistroK010, "K010", RK010)
#define RK200(F)                                                                                     \
  F(Date, DT_EST, "d?") F(std::string, COD_ITEM, "t") F(double, QTD, "f3") F(TFiscIndEstoque, IND_EST, "n") \
  F(std::string, COD_PART, "t")
QUINVO_SPED_REGISTER(TRegistroK200, "K200", RK200)
#define RK215(F) F(std::string, COD_ITEM_DES, "t") F(double, QTD_DES, "fQ")
QUINVO_SPED_REGISTER(TRegistroK215, "K215", RK215)
#define RK210(F)                                                                                     \
  F(Date, DT_INI_OS, "d?") F(Date, DT_FIN_OS, "d?") F(std::string, COD_DOC_OS, "t")                  \
  F(std::string, COD_ITEM_ORI, "t") F(double, QTD_ORI, "fQ")
QUINVO_SPED_REGISTER(TRegistroK210, "K210", RK210, TRegistroK215List RegistroK215;)
#define RK220(F)                                                                                     \
  F(Date, DT_MOV, "d?") F(std::string, COD_ITEM_ORI, "t") F(std::string, COD_ITEM_DEST, "t")         \
  F(double, QTD, "fQ") F(double, QTD_DEST, "fQ ini>=2018-01-01")
QUINVO_SPED_REGISTER(TRegistroK220, "K220", RK220)
#define RK235(F) F(Date, DT_SAIDA, "d?") F(std::string, COD_ITEM, "t") F(double, QTD, "fQ") F(std::string, COD_INS_SUBST, "t")
QUINVO_SPED_REGISTER(TRegistroK235, "K235", RK235)
#define RK230(F)                                                                                     \
  F(Date, DT_INI_OP, "d?") F(Date, DT_FIN_OP, "d?") F(std::string, COD_DOC_OP, "t") F(std::string, COD_ITEM, "t") \
  F(double, QTD_ENC, "fQ")
QUINVO_SPED_REGISTER(TRegistroK230, "K230", RK230, TRegistroK235List RegistroK235;)
#define RK255(F) F(Date, DT_CONS, "d?") F(std::string, COD_ITEM, "t") F(double, QTD, "fQ") F(std::string, COD_INS_SUBST, "t")
QUINVO_SPED_REGISTER(TRegistroK255, "K255", RK255)
#define RK250(F) F(Date, DT_PROD, "d?") F(std::string, COD_ITEM, "t") F(double, QTD, "fQ")
QUINVO_SPED_REGISTER(TRegistroK250, "K250", RK250, TRegistroK255List RegistroK255;)
#define RK265(F) F(std::string, COD_ITEM, "t") F(double, QTD_CONS, "fQ") F(double, QTD_RET, "fQ")
QUINVO_SPED_REGISTER(TRegistroK265, "K265", RK265)
#define RK260(F)                                                                                     \
  F(std::string, COD_OP_OS, "t") F(std::string, COD_ITEM, "t") F(Date, DT_SAIDA, "d?") F(double, QTD_SAIDA, "fQ") \
  F(Date, DT_RET, "d?") F(double, QTD_RET, "fQ")
QUINVO_SPED_REGISTER(TRegistroK260, "K260", RK260, TRegistroK265List RegistroK265;)
#define RK275(F)                                                                                     \
  F(std::string, COD_ITEM, "t") F(double, QTD_COR_POS, "fQ?") F(double, QTD_COR_NEG, "fQ?") F(std::string, COD_INS_SUBST, "t")
QUINVO_SPED_REGISTER(TRegistroK275, "K275", RK275)
#define RK270(F)                                                                                     \
  F(Date, DT_INI_AP, "d?") F(Date, DT_FIN_AP, "d?") F(std::string, COD_OP_OS, "t") F(std::string, COD_ITEM, "t") \
  F(double, QTD_COR_POS, "fQ?") F(double, QTD_COR_NEG, "fQ?") F(std::string, ORIGEM, "t")
QUINVO_SPED_REGISTER(TRegistroK270, "K270", RK270, TRegistroK275List RegistroK275;)
#define RK280(F)                                                                                     \
  F(Date, DT_EST, "d?") F(std::string, COD_ITEM, "t") F(double, QTD_COR_POS, "f3?") F(double, QTD_COR_NEG, "f3?") \
  F(TFiscIndEstoque, IND_EST, "n") F(std::string, COD_PART, "t")
QUINVO_SPED_REGISTER(TRegistroK280, "K280", RK280)
#define RK291(F) F(std::string, COD_ITEM, "t") F(double, QTD, "fQ")
QUINVO_SPED_REGISTER(TRegistroK291, "K291", RK291)
QUINVO_SPED_REGISTER(TRegistroK292, "K292", RK291)
#define RK290(F) F(Date, DT_INI_OP, "d?") F(Date, DT_FIN_OP, "d?") F(std::string, COD_DOC_OP, "t")
QUINVO_SPED_REGISTER(TRegistroK290, "K290", RK290, TRegistroK291List RegistroK291; TRegistroK292List RegistroK292;)
QUINVO_SPED_REGISTER(TRegistroK301, "K301", RK291)
QUINVO_SPED_REGISTER(TRegistroK302, "K302", RK291)
#define RK300(F) F(Date, DT_PROD, "d?")
QUINVO_SPED_REGISTER(TRegistroK300, "K300", RK300, TRegistroK301List RegistroK301; TRegistroK302List RegistroK302;)
#define RK100(F) F(Date, DT_INI, "d?") F(Date, DT_FIN, "d?")
QUINVO_SPED_REGISTER(TRegistroK100, "K100", RK100, TRegistroK200List RegistroK200; TRegistroK210List RegistroK210;
                     TRegistroK220List RegistroK220; TRegistroK230List RegistroK230; TRegistroK250List RegistroK250;
                     TRegistroK260List RegistroK260; TRegistroK270List RegistroK270; TRegistroK280List RegistroK280;
                     TRegistroK290List RegistroK290; TRegistroK300List RegistroK300;)
QUINVO_SPED_REGISTER_FROM(TRegistroK001, TOpenBlocos, "K001", QUINVO_SPED_OPEN, TRegistroK010 RegistroK010; TRegistroK100List RegistroK100;)
QUINVO_SPED_REGISTER(TRegistroK990, "K990", QUINVO_SPED_CLOSE_K)

}  // namespace quinvo::sped::fiscal
