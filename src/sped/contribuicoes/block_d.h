/*
 * Holds one block of the tax file as a tree of records, fills it from the top down and writes it
 * out as lines. Field-list macros hand QUINVO_SPED_REGISTER the type, name and format of the
 * fields, and TBloco_D owns the tree from its D001 root. Callers set D001, append a D010, then
 * append documents and their details, and the New methods look up the last parent for them.
 * WriteRegistroD001 then walks the tree, WriteRegistroD990 closes the block, and
 * AppendChildEntries hands over the counts once the lines are written. LimpaRegistros empties the
 * block for another generation.
 */
#pragma once
// Block D: transport and communication services of each establishment
// (D010): transport documents (D100), their daily summaries (D200),
// consolidated tickets (D300), ECF summaries (D350), communication bills
// (D500) and their consolidation (D600), each with its PIS/COFINS detail.
#include <string>
#include <vector>

#include "sped/contribuicoes/codes.h"
#include "sped/contribuicoes/list_writer.h"

namespace quinvo::sped::contribuicoes {

// The process reference that closes each family (D111, D209, D309, D359,
// D509, D609).
#define RDPROC(F) F(std::string, NUM_PROC, "t") F(TFiscOrigemProcesso, IND_PROC, "c:OrigemProcesso")
// The macro takes the record type, its code and its field list, and an optional last argument adds
// child members. It also brings the Rows() table, the Values() row and a list type, here
// TRegistroD111List. Children are registered before their parents because a parent holds its lists
// by value: TRegistroD100 below can name TRegistroD111List only after this line. RDPROC serves all
// six process records, so a change to it alters each of them.
QUINVO_SPED_REGISTER(TRegistroD111, "D111", RDPROC)
QUINVO_SPED_REGISTER(TRegistroD209, "D209", RDPROC)
QUINVO_SPED_REGISTER(TRegistroD309, "D309", RDPROC)
QUINVO_SPED_REGISTER(TRegistroD359, "D359", RDPROC)
QUINVO_SPED_REGISTER(TRegistroD509, "D509", RDPROC)
QUINVO_SPED_REGISTER(TRegistroD609, "D609", RDPROC)

#define PC_RD101(F)                                                                                     \
  F(TFiscNaturezaFrtContratado, IND_NAT_FRT, "c:NatFrt") F(double, VL_ITEM, "v2")                   \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(TFiscNatBcCred, NAT_BC_CRED, "c:NatBcCred")                 \
  F(double, VL_BC_PIS, "v2") F(double, ALIQ_PIS, "f4") F(double, VL_PIS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroD101, "D101", PC_RD101)
#define RD105(F)                                                                                     \
  F(TFiscNaturezaFrtContratado, IND_NAT_FRT, "c:NatFrt") F(double, VL_ITEM, "v2")                   \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(TFiscNatBcCred, NAT_BC_CRED, "c:NatBcCred")        \
  F(double, VL_BC_COFINS, "v2") F(double, ALIQ_COFINS, "f4") F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroD105, "D105", RD105)

// The amounts of a cancelled, denied or voided D100 are empty when zero.
#define PC_RD100(F)                                                                                     \
  F(std::string, IND_OPER, "t") F(TFiscIndEmit, IND_EMIT, "c:IndEmit") F(std::string, COD_PART, "t")  \
  F(std::string, COD_MOD, "t") F(TFiscCodSit, COD_SIT, "c:CodSit") F(std::string, SER, "t")         \
  F(std::string, SUB, "t") F(std::string, NUM_DOC, "t") F(std::string, CHV_CTE, "t")                \
  F(Date, DT_DOC, "d?") F(Date, DT_A_P, "d?") F(std::string, TP_CT_e, "t") F(std::string, CHV_CTE_REF, "t") \
  F(double, VL_DOC, "v2") F(double, VL_DESC, "v2") F(TFiscIndFrt, IND_FRT, "c:IndFrtD")              \
  F(double, VL_SERV, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") F(double, VL_NT, "v2") \
  F(std::string, COD_INF, "t") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroD100, "D100", PC_RD100,
                     TRegistroD101List RegistroD101; TRegistroD105List RegistroD105; TRegistroD111List RegistroD111;)

#define RD201(F)                                                                                     \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_ITEM, "v2") F(double, VL_BC_PIS, "v2")            \
  F(double, ALIQ_PIS, "f4") F(double, VL_PIS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroD201, "D201", RD201)
#define RD205(F)                                                                                     \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_ITEM, "v2") F(double, VL_BC_COFINS, "v2") \
  F(double, ALIQ_COFINS, "f4") F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroD205, "D205", RD205)
#define RD200(F)                                                                                     \
  F(std::string, COD_MOD, "t") F(TFiscCodSit, COD_SIT, "n2") F(std::string, SER, "t")               \
  F(std::string, SUB, "t") F(int64_t, NUM_DOC_INI, "n9") F(int64_t, NUM_DOC_FIN, "n9")               \
  F(int, CFOP, "n4") F(Date, DT_REF, "d?") F(double, VL_DOC, "v2") F(double, VL_DESC, "v2")
QUINVO_SPED_REGISTER(TRegistroD200, "D200", RD200,
                     TRegistroD201List RegistroD201; TRegistroD205List RegistroD205; TRegistroD209List RegistroD209;)

#define PC_RD300(F)                                                                                     \
  F(std::string, COD_MOD, "t") F(std::string, SER, "t") F(int, SUB, "n3") F(int64_t, NUM_DOC_INI, "n6") \
  F(int64_t, NUM_DOC_FIN, "n6") F(int, CFOP, "n4") F(Date, DT_REF, "d?") F(double, VL_DOC, "v2")      \
  F(double, VL_DESC, "v2") F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_BC_PIS, "v2")            \
  F(double, ALIQ_PIS, "f4") F(double, VL_PIS, "v2") F(TFiscCstCofins, CST_COFINS, "c:CstCofins")     \
  F(double, VL_BC_COFINS, "v2") F(double, ALIQ_COFINS, "f4") F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroD300, "D300", PC_RD300, TRegistroD309List RegistroD309;)

#define PC_RD350(F)                                                                                     \
  F(std::string, COD_MOD, "t") F(std::string, ECF_MOD, "t") F(std::string, ECF_FAB, "t")            \
  F(Date, DT_DOC, "d?") F(int, CRO, "n3") F(int, CRZ, "n6") F(int, NUM_COO_FIN, "n6")                \
  F(double, GT_FIN, "f2") F(double, VL_BRT, "f2") F(TFiscCstPis, CST_PIS, "c:CstPis")                \
  F(TSpedVariant, VL_BC_PIS, "v2~") F(TSpedVariant, ALIQ_PIS, "f4~")                         \
  F(TSpedVariant, QUANT_BC_PIS, "v2~") F(TSpedVariant, ALIQ_PIS_QUANT, "f4~")                \
  F(TSpedVariant, VL_PIS, "v2~") F(TFiscCstCofins, CST_COFINS, "c:CstCofins")                       \
  F(TSpedVariant, VL_BC_COFINS, "v2~") F(TSpedVariant, ALIQ_COFINS, "f4~")                   \
  F(TSpedVariant, QUANT_BC_COFINS, "v2~") F(TSpedVariant, ALIQ_COFINS_QUANT, "f4~")          \
  F(TSpedVariant, VL_COFINS, "v2~") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroD350, "D350", PC_RD350, TRegistroD359List RegistroD359;)

#define RD501(F)                                                                                     \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(double, VL_ITEM, "v2") F(TFiscNatBcCred, NAT_BC_CRED, "c:NatBcCred") \
  F(double, VL_BC_PIS, "v2") F(double, ALIQ_PIS, "f4") F(double, VL_PIS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroD501, "D501", RD501)
#define RD505(F)                                                                                     \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(double, VL_ITEM, "v2")                             \
  F(TFiscNatBcCred, NAT_BC_CRED, "c:NatBcCred") F(double, VL_BC_COFINS, "v2") F(double, ALIQ_COFINS, "f4") \
  F(double, VL_COFINS, "v2") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroD505, "D505", RD505)
#define PC_RD500(F)                                                                                     \
  F(TFiscIndOper, IND_OPER, "c:IndOper") F(TFiscIndEmit, IND_EMIT, "c:IndEmit") F(std::string, COD_PART, "t") \
  F(std::string, COD_MOD, "t") F(TFiscCodSit, COD_SIT, "c:CodSitD500") F(std::string, SER, "t")     \
  F(int, SUB, "n3") F(int64_t, NUM_DOC, "n9") F(Date, DT_DOC, "d?") F(Date, DT_A_P, "d?")            \
  F(double, VL_DOC, "v2") F(double, VL_DESC, "v2") F(double, VL_SERV, "v2") F(double, VL_SERV_NT, "v2") \
  F(double, VL_TERC, "v2") F(double, VL_DA, "v2") F(double, VL_BC_ICMS, "v2") F(double, VL_ICMS, "v2") \
  F(std::string, COD_INF, "t") F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2")                    \
  F(std::string, CHV_DOC_E, "t ini>=2025-04-01")
QUINVO_SPED_REGISTER(TRegistroD500, "D500", PC_RD500,
                     TRegistroD501List RegistroD501; TRegistroD505List RegistroD505; TRegistroD509List RegistroD509;)

#define RD601(F)                                                                                     \
  F(int, COD_CLASS, "n4") F(TSpedVariant, VL_ITEM, "v2~") F(TSpedVariant, VL_DESC, "v2~")           \
  F(TFiscCstPis, CST_PIS, "c:CstPis") F(TSpedVariant, VL_BC_PIS, "v2~") F(TSpedVariant, ALIQ_PIS, "f4~") \
  F(TSpedVariant, VL_PIS, "v2~") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroD601, "D601", RD601)
#define RD605(F)                                                                                     \
  F(int, COD_CLASS, "n4") F(TSpedVariant, VL_ITEM, "v2~") F(TSpedVariant, VL_DESC, "v2~")           \
  F(TFiscCstCofins, CST_COFINS, "c:CstCofins") F(TSpedVariant, VL_BC_COFINS, "v2~")                 \
  F(TSpedVariant, ALIQ_COFINS, "f4~") F(TSpedVariant, VL_COFINS, "v2~") F(std::string, COD_CTA, "t")
QUINVO_SPED_REGISTER(TRegistroD605, "D605", RD605)
#define PC_RD600(F)                                                                                     \
  F(std::string, COD_MOD, "t") F(int, COD_MUN, "n7") F(std::string, SER, "t") F(int, SUB, "n3")     \
  F(TFiscIndRec, IND_REC, "n") F(int64_t, QTD_CONS, "n10") F(Date, DT_DOC_INI, "d?")                 \
  F(Date, DT_DOC_FIN, "d?") F(double, VL_DOC, "v2") F(double, VL_DESC, "v2") F(double, VL_SERV, "v2") \
  F(double, VL_SERV_NT, "v2") F(double, VL_TERC, "v2") F(double, VL_DA, "v2") F(double, VL_BC_ICMS, "v2") \
  F(double, VL_ICMS, "v2") F(double, VL_PIS, "v2") F(double, VL_COFINS, "v2")
QUINVO_SPED_REGISTER(TRegistroD600, "D600", PC_RD600,
                     TRegistroD601List RegistroD601; TRegistroD605List RegistroD605; TRegistroD609List RegistroD609;)

#define RD010(F) F(std::string, CNPJ, "t14")
QUINVO_SPED_REGISTER(TRegistroD010, "D010", RD010,
                     TRegistroD100List RegistroD100; TRegistroD200List RegistroD200; TRegistroD300List RegistroD300;
                     TRegistroD350List RegistroD350; TRegistroD500List RegistroD500; TRegistroD600List RegistroD600;)
QUINVO_SPED_REGISTER_FROM(TRegistroD001, TOpenBlocos, "D001", QUINVO_EPC_OPEN, TRegistroD010List RegistroD010;)
#define RD990(F) F(int, QTD_LIN_D, "n")
QUINVO_SPED_REGISTER(TRegistroD990, "D990", RD990)

class TBloco_D : public TBlocoSped {
 public:
  // Gives a reference to the root itself, the same object RegistroD001New points to. IND_MOV must
  // be imComDados when WriteRegistroD001 runs, or the records below D001 are held but not written.
  TRegistroD001& RegistroD001() { return d001_; }
  // The same figure that RegistroD990() carries; it grows while the block is being written, so it
  // is final only afterwards.
  int QTD_LIN_D() const { return QtdLin(); }
  // D990 as it stands: the lines of the block written so far.
  TRegistroD990 RegistroD990() const { return {QtdLin()}; }
  // The counters of the 9900 entries, one per register type.
  QUINVO_SPED_CONTADOR_DE(RegistroD010Count, "D010")
  QUINVO_SPED_CONTADOR_DE(RegistroD100Count, "D100")
  QUINVO_SPED_CONTADOR_DE(RegistroD101Count, "D101")
  QUINVO_SPED_CONTADOR_DE(RegistroD105Count, "D105")
  QUINVO_SPED_CONTADOR_DE(RegistroD111Count, "D111")
  QUINVO_SPED_CONTADOR_DE(RegistroD200Count, "D200")
  QUINVO_SPED_CONTADOR_DE(RegistroD201Count, "D201")
  QUINVO_SPED_CONTADOR_DE(RegistroD205Count, "D205")
  QUINVO_SPED_CONTADOR_DE(RegistroD209Count, "D209")
  QUINVO_SPED_CONTADOR_DE(RegistroD300Count, "D300")
  QUINVO_SPED_CONTADOR_DE(RegistroD309Count, "D309")
  QUINVO_SPED_CONTADOR_DE(RegistroD350Count, "D350")
  QUINVO_SPED_CONTADOR_DE(RegistroD359Count, "D359")
  QUINVO_SPED_CONTADOR_DE(RegistroD500Count, "D500")
  QUINVO_SPED_CONTADOR_DE(RegistroD501Count, "D501")
  QUINVO_SPED_CONTADOR_DE(RegistroD505Count, "D505")
  QUINVO_SPED_CONTADOR_DE(RegistroD509Count, "D509")
  QUINVO_SPED_CONTADOR_DE(RegistroD600Count, "D600")
  QUINVO_SPED_CONTADOR_DE(RegistroD601Count, "D601")
  QUINVO_SPED_CONTADOR_DE(RegistroD605Count, "D605")
  QUINVO_SPED_CONTADOR_DE(RegistroD609Count, "D609")
  TRegistroD001* RegistroD001New() { return &d001_; }
  // The new D010 becomes the parent for the document methods below. Calling D010, D100, D010, D100
  // leaves one D100 under each establishment, so all documents of one establishment have to be
  // added before the next D010.
  TRegistroD010* RegistroD010New() { return d001_.RegistroD010.New(); }
  // Each appends under the last parent; with none, the list's index error.
  TRegistroD100* RegistroD100New() { return LastD010("D100").RegistroD100.New(); }
  // Each document family has its own list, so the order of calls between families is not kept: a
  // D200 added before a D100 is still written after it. Within one family the lines follow the
  // list.
  TRegistroD200* RegistroD200New() { return LastD010("D200").RegistroD200.New(); }
  TRegistroD300* RegistroD300New() { return LastD010("D300").RegistroD300.New(); }
  TRegistroD350* RegistroD350New() { return LastD010("D350").RegistroD350.New(); }
  TRegistroD500* RegistroD500New() { return LastD010("D500").RegistroD500.New(); }
  TRegistroD600* RegistroD600New() { return LastD010("D600").RegistroD600.New(); }
  // Two lookups come before the append: the last D010, then the last D100 in it. A D100 under an
  // earlier D010 is not considered, so a fresh D010 needs its own D100 before any D101, D105 or
  // D111 can be added.
  TRegistroD101* RegistroD101New() { return Last(&TRegistroD010::RegistroD100, "D101", "D100").RegistroD101.New(); }
  TRegistroD105* RegistroD105New() { return Last(&TRegistroD010::RegistroD100, "D105", "D100").RegistroD105.New(); }
  TRegistroD111* RegistroD111New() { return Last(&TRegistroD010::RegistroD100, "D111", "D100").RegistroD111.New(); }
  // The D200 details go to the last D200 even if a D100 was added in between, because the lookup
  // reads only the D200 list. Add the details of one D200 before appending the next, which takes
  // over as parent.
  TRegistroD201* RegistroD201New() { return Last(&TRegistroD010::RegistroD200, "D201", "D200").RegistroD201.New(); }
  TRegistroD205* RegistroD205New() { return Last(&TRegistroD010::RegistroD200, "D205", "D200").RegistroD205.New(); }
  TRegistroD209* RegistroD209New() { return Last(&TRegistroD010::RegistroD200, "D209", "D200").RegistroD209.New(); }
  // D309 is the only child type of D300, as D359 is of D350; the contribution amounts of these two
  // families sit in the parent record itself.
  TRegistroD309* RegistroD309New() { return Last(&TRegistroD010::RegistroD300, "D309", "D300").RegistroD309.New(); }
  TRegistroD359* RegistroD359New() { return Last(&TRegistroD010::RegistroD350, "D359", "D350").RegistroD359.New(); }
  // D501, D505 and D509 are kept in three separate lists. The writer puts out all D501 of a
  // document, then all D505, then all D509, however the calls were mixed.
  TRegistroD501* RegistroD501New() { return Last(&TRegistroD010::RegistroD500, "D501", "D500").RegistroD501.New(); }
  TRegistroD505* RegistroD505New() { return Last(&TRegistroD010::RegistroD500, "D505", "D500").RegistroD505.New(); }
  TRegistroD509* RegistroD509New() { return Last(&TRegistroD010::RegistroD500, "D509", "D500").RegistroD509.New(); }
  // Works like the D500 children, with D600 as the parent: D601 comes out first, then D605, then
  // D609.
  TRegistroD601* RegistroD601New() { return Last(&TRegistroD010::RegistroD600, "D601", "D600").RegistroD601.New(); }
  TRegistroD605* RegistroD605New() { return Last(&TRegistroD010::RegistroD600, "D605", "D600").RegistroD605.New(); }
  TRegistroD609* RegistroD609New() { return Last(&TRegistroD010::RegistroD600, "D609", "D600").RegistroD609.New(); }

  // Writes the block's lines once per generation; a second call adds nothing.
  void WriteRegistroD001();
  // Hands over only the row table of D990, with no count from here. Call it after
  // WriteRegistroD001, since the closing line totals what the block has written. It does not look
  // at written_, so the guard of the opening method does not cover a repeated call here.
  void WriteRegistroD990() { WriteClose(TRegistroD990::Rows()); }
  // Has to run between two generations, because written_ stays true until then. DT_INI and DT_FIN
  // are not assigned here, so the caller sets the period for the next run.
  void LimpaRegistros() override;
  // Names the same 21 record types as the counters above, in ascending order, without D001 and
  // D990. Call it after WriteRegistroD001, which is where the counts are added. A new record type
  // needs an entry here as well as a counter, or its lines would be missing from the totals.
  void AppendChildEntries(std::vector<Entry9900>& out) const {
    AppendEntries(out, {"D010", "D100", "D101", "D105", "D111", "D200", "D201", "D205", "D209", "D300", "D309",
                        "D350", "D359", "D500", "D501", "D505", "D509", "D600", "D601", "D605", "D609"});
  }

 private:
  // An empty parent list fails with the list's own index error.
  TRegistroD010& LastD010(const char*) { return LastByIndex(d001_.RegistroD010); }
  // Takes the list as a pointer to a member of D010, so one template serves all document families;
  // List is deduced from that pointer. For D101 the call passes &TRegistroD010::RegistroD100:
  // LastD010 picks the last establishment, .* selects its D100 list, and LastByIndex returns the
  // final D100. With two D010 records of which only the first has a D100, the lookup ends in the
  // empty list of the second and fails.
  template <class List>
  typename List::value_type& Last(List TRegistroD010::*lista, const char*, const char* pai) {
    return LastByIndex(LastD010(pai).*lista);
  }
  // The message holds one %s, which is filled with the code. The accepted codes differ by record,
  // so each caller passes its own list: "18" is valid for D300 but not for D350, and "2E" the
  // other way round.
  void CheckModelo(const char* mensagem, const std::string& cod_mod, const char* modelos);
  // D100 has its own writer because its amounts depend on COD_SIT; the other records of the block
  // go through WriteReg or WriteList.
  void WriteD100(const TRegistroD100& r, const LineContext& ctx);

  // Root and owner of the whole tree. LimpaRegistros assigns a fresh value in place, so the
  // address from RegistroD001New stays the same, but the lists below are replaced and pointers to
  // D010 and lower records have to be fetched anew.
  TRegistroD001 d001_;
  // True from the start of WriteRegistroD001 until LimpaRegistros. Records appended in between are
  // kept in the tree but get no line.
  bool written_ = false;
};

}  // namespace quinvo::sped::contribuicoes
