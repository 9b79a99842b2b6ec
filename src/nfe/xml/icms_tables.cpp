/*
 * Lays out, as compile-time rows, the XML fields of an item's ICMS situations, each row tying a
 * member of TICMS to its tag, layout id, sizes and occurrences. Nothing here reads or writes XML:
 * a caller picks spans and walks their rows. Groups that differ only in ids or occurrences get
 * separate arrays from small constexpr builders, and some tables copy rows of others by index. One
 * long table gathers the fields for reading. The arrays stay private to the unnamed namespace, and
 * the constants at the end expose them as spans over the same storage.
 */
#include "nfe/xml/icms_tables.h"

#include <array>

#include "nfe/codes/conversions.h"
#include "nfe/model/nfe_classes.h"

namespace quinvo::nfe::tables {

using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcStr;
using dfe::grupo::Campo;
using dfe::grupo::CampoCodigo;
using dfe::grupo::CampoTaxa;
using dfe::grupo::TCampo;

namespace {

using I = TICMS;

// indDeduzDeson read: "1" yes, "0" no, anything else none.
dfe::TIndicadorEx IndicadorDeducao(bool& ok, std::string_view texto) {
  // Starting from tieNenhum gives the function a defined result even if the parser leaves v
  // untouched.
  dfe::TIndicadorEx v = dfe::tieNenhum;
  // ok carries the parser's verdict apart from the value, so a refused text can be told from one
  // that was accepted.
  ok = dfe::TryStrToIndicadorEx(texto, v);
  return v;
}

// The three numbers after the tag are the minimum size, the maximum size and the occurrences,
// where 1 makes the tag required and 0 optional. So qBCMono has four decimals, a size from 1 to 15
// and must be present. The member is a template argument: renaming it in TICMS stops the build
// here, while a misspelt tag string would still compile.
constexpr TCampo kMono02Campos[] = {
    Campo<&I::qBCMono>(tcDe4, "N15", "qBCMono", 1, 15, 1, "Quantidade tributada"),
    Campo<&I::adRemICMS>(tcDe4, "N15", "adRemICMS", 1, 7, 1, "Alíquota ad rem do imposto"),
    Campo<&I::vICMSMono>(tcDe2, "N17", "vICMSMono", 1, 15, 1, "Valor do ICMS próprio"),
};
// Kinds, sizes and ids match the run above, and N15 occurs twice within it, so the tag and not the
// id tells the rows apart.
constexpr TCampo kMonoRetenCampos[] = {
    Campo<&I::qBCMonoReten>(tcDe4, "N15", "qBCMonoReten", 1, 15, 1, "Quantidade tributada sujeita a retenção"),
    Campo<&I::adRemICMSReten>(tcDe4, "N15", "adRemICMSReten", 1, 7, 1, "Alíquota ad rem do imposto com retenção "),
    Campo<&I::vICMSMonoReten>(tcDe2, "N17", "vICMSMonoReten", 1, 15, 1, "Valor do ICMS com retenção"),
};
// Both rows are required, so the table suits only an item that has a reduction, and the caller
// decides that. motRedAdRem passes through two converters, to text and from text. The reading
// table copies row 0 by index, so pRedAdRem must stay first.
constexpr TCampo kMonoRedAdRemCampos[] = {
    Campo<&I::pRedAdRem>(tcDe2, "N15", "pRedAdRem", 1, 5, 1,
                         "Percentual de redução do valor da alíquota adrem do ICMS"),
    CampoCodigo<&I::motRedAdRem, &motRedAdRemToStr, &StrTomotRedAdRem>(tcStr, "N33b", "motRedAdRem", 1, 1, 1,
                                                                       "Motivo da redução do adrem"),
};
// Only qBCMono is required. adRemICMS keeps the tag, id and size it has in the ICMS02 run but is
// optional here, so that row cannot be shared.
constexpr TCampo kMonoOpCampos[] = {
    Campo<&I::qBCMono>(tcDe4, "N15", "qBCMono", 1, 15, 1, "Quantidade tributada"),
    Campo<&I::adRemICMS>(tcDe4, "N15", "adRemICMS", 1, 7, 0, "Alíquota ad rem do imposto"),
    Campo<&I::vICMSMonoOp>(tcDe2, "N15", "vICMSMonoOp", 1, 15, 0, "Valor do ICMS da operação"),
};
// CampoTaxa names neither a kind nor a maximum, so its two numbers are the minimum size and the
// occurrences: 1 and 0 make an optional pDif. A table of its own lets the caller pick the kind for
// this value alone.
constexpr TCampo kMonoPDifCampos[] = {
    CampoTaxa<&I::pDif>("N15", "pDif", 1, 0, "Percentual do diferimento"),
};
// The rows follow the group's tag order and not the ids, which run N43, N39, N15, N15. The reading
// table skips index 1 because it already has vICMSMono from the ICMS02 run.
constexpr TCampo kMonoDifCampos[] = {
    Campo<&I::vICMSMonoDif>(tcDe2, "N43", "vICMSMonoDif", 1, 15, 0, "Valor do ICMS diferido"),
    Campo<&I::vICMSMono>(tcDe2, "N39", "vICMSMono", 1, 15, 0, "Valor do ICMS próprio"),
    Campo<&I::qBCMonoDif>(tcDe4, "N15", "qBCMonoDif", 1, 15, 0, "Quantidade tributada diferida"),
    Campo<&I::adRemICMSDif>(tcDe4, "N15", "adRemICMSDif", 1, 7, 0, "Alíquota ad rem do imposto diferido"),
};
// The members ending in Ret are distinct from those ending in Reten, so this run and the ICMS15
// one cannot replace each other. All three rows are required once the table is used.
constexpr TCampo kMonoRetCampos[] = {
    Campo<&I::qBCMonoRet>(tcDe4, "N15", "qBCMonoRet", 1, 15, 1, "Quantidade tributada retida anteriormente"),
    Campo<&I::adRemICMSRet>(tcDe4, "N15", "adRemICMSRet", 1, 7, 1, "Alíquota ad rem do imposto retido anteriormente"),
    Campo<&I::vICMSMonoRet>(tcDe2, "N17", "vICMSMonoRet", 1, 15, 1, "Valor do ICMS retido anteriormente"),
};

// Other tables pick rows from here by position: 0 modBCST, 1 pMVAST, 2 pRedBCST, 3 vBCST, 4
// pICMSST, 5 vICMSST. Inserting or moving a row would silently change ICMS90's run, the old ICMS60
// body and the reading table, so their indexes must move with it.
constexpr TCampo kSTCampos[] = {
    CampoCodigo<&I::modBCST, &DeterminacaoBaseIcmsSTToStr, &StrToDeterminacaoBaseIcmsST>(
        tcStr, "N18", "modBCST", 1, 1, 1, "Modalidade de determinação da BC do ICMS ST"),
    CampoTaxa<&I::pMVAST>("N19", "pMVAST", 1, 0, "Percentual da margem de valor Adicionado do ICMS ST"),
    CampoTaxa<&I::pRedBCST>("N20", "pRedBCST", 1, 0, "Percentual da Redução de BC do ICMS ST"),
    Campo<&I::vBCST>(tcDe2, "N21", "vBCST", 1, 15, 1, "Valor da BC do ICMS ST"),
    CampoTaxa<&I::pICMSST>("N22", "pICMSST", 1, 1, "Alíquota do imposto do ICMS ST"),
    Campo<&I::vICMSST>(tcDe2, "N23", "vICMSST", 1, 15, 1, "Valor do ICMS Substituição Tributaria"),
};
// The optional run of ICMS90 is copied from these rows further down, so a change of id or size
// here reaches it too.
constexpr TCampo kFCPSTCampos[] = {
    Campo<&I::vBCFCPST>(tcDe2, "N23a", "vBCFCPST", 1, 15, 1,
                        "Valor da Base de Cálculo do FCP por Substituição Tributária"),
    CampoTaxa<&I::pFCPST>("N23b", "pFCPST", 1, 1, "Percentual do FCP retido por Substituição Tributária"),
    Campo<&I::vFCPST>(tcDe2, "N23d", "vFCPST", 1, 15, 1, "Valor do FCP retido por Substituição Tributária"),
};
// Rate and credit are both required and so appear as a pair; leaving the credit out means not
// using the table.
constexpr TCampo kCredSNCampos[] = {
    CampoTaxa<&I::pCredSN>("N29", "pCredSN", 1, 1, "Alíquota aplicável de cálculo do crédito (Simples Nacional)."),
    Campo<&I::vCredICMSSN>(
        tcDe2, "N30", "vCredICMSSN", 1, 15, 1,
        "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)"),
};
// pRedBCEfet is required with the other three, unlike pRedBCST in the substitution run, which may
// be absent.
constexpr TCampo kEfetivoCampos[] = {
    CampoTaxa<&I::pRedBCEfet>("N34", "pRedBCEfet", 1, 1, "Percentual de redução da base de cálculo efetiva"),
    Campo<&I::vBCEfet>(tcDe2, "N35", "vBCEfet", 1, 15, 1, "Valor da base de cálculo efetiva"),
    CampoTaxa<&I::pICMSEfet>("N36", "pICMSEfet", 1, 1, "Alíquota do ICMS efetiva"),
    Campo<&I::vICMSEfet>(tcDe2, "N37", "vICMSEfet", 1, 15, 1, "Valor do ICMS efetivo"),
};

// The poverty fund run, whose ids follow the group it stands in.
constexpr std::array<TCampo, 3> FCP(const char* base, const char* taxa, const char* valor) {
  // A std::array is returned because a C array cannot be. Only the ids vary: FCP("N23a", "N23b",
  // "N23d") gives vBCFCP the id N23a, pFCP N23b and vFCP N23d, with kinds and sizes unchanged.
  return {Campo<&I::vBCFCP>(tcDe2, base, "vBCFCP", 1, 15, 1, "Valor da Base de Cálculo do FCP"),
          CampoTaxa<&I::pFCP>(taxa, "pFCP", 1, 1, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"),
          Campo<&I::vFCP>(tcDe2, valor, "vFCP", 1, 15, 1,
                          "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)")};
}
// Storing the result in a named constexpr array gives the rows static storage. A span made
// straight from the builder's temporary would point at rows that no longer exist.
constexpr auto kFCPCampos = FCP("N17a", "N17b", "N17c");
// The substitution fund's rows carry these same three ids, so an id alone does not say which of
// the two funds is meant.
constexpr auto kFCP70Campos = FCP("N23a", "N23b", "N23d");
// The fund retained before, its basis id following the group.
constexpr std::array<TCampo, 3> FCPSTRet(const char* base) {
  // Only the basis id is a parameter; the rate stays N27b and the amount N27d. FCPSTRet("N23a")
  // therefore yields N23a, N27b, N27d.
  return {Campo<&I::vBCFCPSTRet>(tcDe2, base, "vBCFCPSTRet", 1, 15, 1,
                                 "Valor da Base de Cálculo do FCP por Substituição Tributária"),
          CampoTaxa<&I::pFCPSTRet>("N27b", "pFCPSTRet", 1, 1,
                                   "Percentual do FCP retido anteriormente por Substituição Tributária"),
          Campo<&I::vFCPSTRet>(tcDe2, "N27d", "vFCPSTRet", 1, 15, 1,
                               "Valor do FCP retido por Substituição Tributária")};
}
// The reading table takes its rows from this variant, which also serves ICMSSN500 because the tags
// and members are the same.
constexpr auto kFCPSTRet60Campos = FCPSTRet("N23a");
constexpr auto kFCPSTRetSNCampos = FCPSTRet("N27a");
// motDesICMSST shares its converters with motDesICMS, so a new code in them affects both fields,
// but it has its own member.
constexpr TCampo kDesonSTCampos[] = {
    Campo<&I::vICMSSTDeson>(tcDe2, "N33a", "vICMSSTDeson", 1, 15, 1, "Valor do ICMS- ST desonerado"),
    CampoCodigo<&I::motDesICMSST, &MotivoDesoneracaoICMSToStr, &StrToMotivoDesoneracaoICMS>(
        tcStr, "N33b", "motDesICMSST", 1, 2, 1, "Motivo da desoneração do ICMS- ST"),
};
// pBCOp (N25) stands before UFST (N24). Sorting the rows by id would change the order in which a
// walk of the span meets them.
constexpr TCampo kPartilhaCampos[] = {
    CampoTaxa<&I::pBCOp>("N25", "pBCOp", 1, 1, "Percentual da BC operação própria"),
    Campo<&I::UFST>(tcStr, "N24", "UFST", 2, 2, 1, "UF para qual é devido o ICMS ST"),
};
constexpr TCampo kPrevistoCampos[] = {
    Campo<&I::vICMSPrevisto>(tcDe2, "N31", "vICMSPrevisto", 1, 15, 1, "Valor do ICMS Previsto"),
};


// The situation bodies. Groups that differ only in the occurrences of a run
// (ICMS51 by state, the retained run forced by a rejection rule) take them
// from a builder, one table per variant.
constexpr TCampo kOrigCST[] = {
    CampoCodigo<&I::orig, &dfe::OrigemMercadoriaToStr, &dfe::StrToOrigemMercadoria>(tcStr, "N11", "orig", 1, 1, 1,
                                                                         "Origem da mercadoria"),
    CampoCodigo<&I::CST, &dfe::CSTICMSToStr, &dfe::StrToCSTICMS>(tcStr, "N12", "CST", 2, 2, 1,
                                                      "Código da situação tributária "),
};
// Only the occurrences of orig vary. CSOSN is required in both variants and has exactly three
// characters, against two for CST.
constexpr std::array<TCampo, 2> OrigCSOSN(int ocorrenciasOrig) {
  return {CampoCodigo<&I::orig, &dfe::OrigemMercadoriaToStr, &dfe::StrToOrigemMercadoria>(
              tcStr, "N11", "orig", 1, 1, ocorrenciasOrig, "Origem da mercadoria"),
          CampoCodigo<&I::CSOSN, &dfe::CSOSNIcmsToStr, &dfe::StrToCSOSNIcms>(
              tcStr, "N12a", "CSOSN", 3, 3, 1, "Código de Situação da Operação – Simples Nacional")};
}
// The reading table takes row 1, CSOSN, from here and orig from the CST pair, so that orig is
// listed once.
constexpr auto kOrigCSOSNCampos = OrigCSOSN(1);
constexpr auto kOrigOpcCSOSNCampos = OrigCSOSN(0);

// There is no default for the occurrences, so each table has to state whether modBC is required.
constexpr TCampo ModBC(int ocorrencias) {
  return CampoCodigo<&I::modBC, &DeterminacaoBaseIcmsToStr, &StrToDeterminacaoBaseIcms>(
      tcStr, "N13", "modBC", 1, 1, ocorrencias, "Modalidade de determinação da BC do ICMS");
}
// The default keeps plain tables short: VBC() is a required row, while VBC(o) follows the variant
// being built.
constexpr TCampo VBC(int ocorrencias = 1) {
  return Campo<&I::vBC>(tcDe2, "N15", "vBC", 1, 15, ocorrencias, "Valor da BC do ICMS");
}
// The row fixes no number of decimals, in contrast with the amounts beside it, which are set to
// two.
constexpr TCampo PICMS(int ocorrencias = 1) {
  return CampoTaxa<&I::pICMS>("N16", "pICMS", 1, ocorrencias, "Alíquota do imposto");
}
constexpr TCampo VICMS(int ocorrencias = 1) {
  return Campo<&I::vICMS>(tcDe2, "N17", "vICMS", 1, 15, ocorrencias, "Valor do ICMS");
}
// ICMS10 sharing the operation does not use this builder, since its reduction has a fixed kind and
// a maximum of 5.
constexpr TCampo PRedBC(int ocorrencias) {
  return CampoTaxa<&I::pRedBC>("N14", "pRedBC", 1, ocorrencias, "Percentual da Redução de BC");
}
// Optional wherever it is used, so it is a constant and not a builder. When present it takes 8 to
// 10 characters.
constexpr TCampo kCBenefRBC =
    Campo<&I::cBenefRBC>(tcStr, "N14a", "cBenefRBC", 8, 10, 0,
                         "Código de Benefício Fiscal na UF aplicado ao item quando houver RBC.");

// The bodies below differ from this one mainly in where pRedBC stands: after vBC in ICMS10Part,
// ICMS90 and ICMSSN900, before it in ICMS20 and ICMS51.
constexpr TCampo k00Campos[] = {ModBC(1), VBC(), PICMS(), VICMS()};
// ICMS10 sharing the operation (ICMSPart) has a reduction, two decimals.
constexpr TCampo k10PartCampos[] = {
    ModBC(1), VBC(), Campo<&I::pRedBC>(tcDe2, "N14", "pRedBC", 1, 5, 0, "Percentual da Redução de BC"), PICMS(),
    VICMS()};
constexpr TCampo k20Campos[] = {ModBC(1), PRedBC(1), VBC(), PICMS(), VICMS()};
// o reaches each row except cBenefRBC: with 0 all nine are optional, with 1 eight are required and
// cBenefRBC still is not. The 9 in the return type must match the list, because a tenth row would
// not compile and a missing one could leave a default row at the end.
constexpr std::array<TCampo, 9> ICMS51(int o) {
  return {ModBC(o),
          PRedBC(o),
          kCBenefRBC,
          VBC(o),
          PICMS(o),
          Campo<&I::vICMSOp>(tcDe2, "N16a", "vICMSOp", 1, 15, o, "Valor do ICMS"),
          CampoTaxa<&I::pDif>("N16b", "pDif", 1, o, "Percentual do diferimento"),
          Campo<&I::vICMSDif>(tcDe2, "N16c", "vICMSDif", 1, 15, o, "Valor do ICMS"),
          VICMS(o)};
}
constexpr auto k51Campos = ICMS51(0);
// Order and ids equal those of k51Campos, so a caller can swap the two tables by state without
// other changes.
constexpr auto k51UFCampos = ICMS51(1);
// The deferred rate and amount are required together, while vFCPEfet may be absent.
constexpr TCampo kFCPDifCampos[] = {
    CampoTaxa<&I::pFCPDif>("N17d", "pFCPDif", 1, 1,
                           "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"),
    Campo<&I::vFCPDif>(tcDe2, "N17e", "vFCPDif", 1, 15, 1,
                       "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido"),
    Campo<&I::vFCPEfet>(tcDe2, "N17f", "vFCPEfet", 1, 15, 0,
                        "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"),
};
// The body stops at pICMS because the deferral run, when used, stands between it and vICMS. The
// amount then comes from kValorICMSCampos, so the three tables have to be applied in that order.
constexpr TCampo k90Campos[] = {ModBC(1), VBC(), PRedBC(0), kCBenefRBC, PICMS()};
// The tags are those of ICMS51 with ids one letter later: vICMSOp is N16b here and N16a there,
// pDif N16c against N16b, vICMSDif N16d against N16c. All three are required, so the run is
// written or left out as a whole.
constexpr TCampo k90DifCampos[] = {
    Campo<&I::vICMSOp>(tcDe2, "N16b", "vICMSOp", 1, 15, 1, "Valor do ICMS"),
    CampoTaxa<&I::pDif>("N16c", "pDif", 1, 1, "Percentual do diferimento"),
    Campo<&I::vICMSDif>(tcDe2, "N16d", "vICMSDif", 1, 15, 1, "Valor do ICMS"),
};
constexpr TCampo kValorICMSCampos[] = {VICMS()};
// No run interrupts this body, so vICMS closes it directly, and there is no cBenefRBC row.
constexpr TCampo kSN900Campos[] = {ModBC(1), VBC(), PRedBC(0), PICMS(), VICMS()};

// ICMS90 writes pMVAST with two decimals up to 5 digits.
constexpr TCampo kST90Campos[] = {
    kSTCampos[0],
    Campo<&I::pMVAST>(tcDe2, "N19", "pMVAST", 1, 5, 0, "Percentual da margem de valor Adicionado do ICMS ST"),
    kSTCampos[2],
    kSTCampos[3],
    kSTCampos[4],
    kSTCampos[5],
};
// The optional runs of ICMS90.
constexpr auto kFCPOpcCampos = [] {
  // This is a second call and not a copy of kFCPCampos, so the ids in the two places have to be
  // kept equal by hand.
  auto r = FCP("N17a", "N17b", "N17c");
  // Only the local array changes, which leaves kFCPCampos required. The lambda runs at compile
  // time and its result is constant.
  for (auto& c : r) c.ocorrencias = 0;
  return r;
}();
// A C array cannot initialise a std::array as a whole, so the rows are listed one by one; a fourth
// row added to kFCPSTCampos would not arrive here by itself.
constexpr auto kFCPSTOpcCampos = [] {
  std::array<TCampo, 3> r{kFCPSTCampos[0], kFCPSTCampos[1], kFCPSTCampos[2]};
  for (auto& c : r) c.ocorrencias = 0;
  return r;
}();

// The relief of the ICMS, whose ids follow the group; indDeduzDeson from
// layout 4.00.
constexpr std::array<TCampo, 3> Desoneracao(const char* valor, const char* motivo, const char* deduz) {
  // Value and motive are required as a pair. indDeduzDeson is optional, names tieNenhum as its
  // default and reads through IndicadorDeducao, which reports the same value when the text is
  // refused.
  return {Campo<&I::vICMSDeson>(tcDe2, valor, "vICMSDeson", 1, 15, 1, "Valor do ICMS Desoneração"),
          CampoCodigo<&I::motDesICMS, &MotivoDesoneracaoICMSToStr, &StrToMotivoDesoneracaoICMS>(
              tcStr, motivo, "motDesICMS", 1, 2, 1, "Motivo da desoneração do ICMS"),
          dfe::grupo::CampoCodigoOuPadrao<&I::indDeduzDeson, &dfe::IndicadorExToStr, &IndicadorDeducao,
                                          dfe::tieNenhum>(tcStr, deduz, "indDeduzDeson", 1, 1, 0, "", 4.00)};
}
// The reading table copies its relief rows from here, so they carry N27a, N28 and N28b even when
// the group being read numbers them N13a to N13c.
constexpr auto kDesonCampos = Desoneracao("N27a", "N28", "N28b");
constexpr auto kDeson40Campos = Desoneracao("N13a", "N13b", "N13c");
// ICMS40 of the layouts before 3.10: the value, and its motive when given.
constexpr TCampo k40AntigoCampos[] = {
    Campo<&I::vICMS>(tcDe2, "N17", "vICMS", 1, 15, 0, "Valor do ICMS"),
    CampoCodigo<&I::motDesICMS, &MotivoDesoneracaoICMSToStr, &StrToMotivoDesoneracaoICMS>(
        tcStr, "N28", "motDesICMS", 1, 1, 0, "Motivo da desoneração do ICMS"),
};

// The substitution retained before: ICMS60 and ICMSSN500 (pST N26.1,
// required), ICMSST (pST N26a, required only under rejection 938);
// vICMSSubstituto is required under rejection 938. pST and vICMSSubstituto
// from layout 4.00.
constexpr std::array<TCampo, 4> Retido(const char* idPST, int ocorrenciasPST, int ocorrenciasSubstituto,
                                       const char* descricaoBase) {
  // The reading table picks these rows by position: 0 vBCSTRet, 1 pST, 2 vICMSSubstituto, 3
  // vICMSSTRet. The two middle rows carry version 4.00 and the outer two have no version limit.
  return {Campo<&I::vBCSTRet>(tcDe2, "N26", "vBCSTRet", 1, 15, 1, descricaoBase),
          CampoTaxa<&I::pST>(idPST, "pST", 1, ocorrenciasPST, "Alíquota suportada pelo Consumidor Final", 4.00),
          Campo<&I::vICMSSubstituto>(tcDe2, "N26b", "vICMSSubstituto", 1, 15, ocorrenciasSubstituto,
                                     "Valor do ICMS Substituto", 4.00),
          Campo<&I::vICMSSTRet>(tcDe2, "N27", "vICMSSTRet", 1, 15, 1,
                                "Valor do ICMS Substituição Tributaria Retido")};
}
constexpr auto kRetido60Campos = Retido("N26.1", 1, 0, "Valor da BC do ICMS ST Retido");
constexpr auto kRetido60R938Campos = Retido("N26.1", 1, 1, "Valor da BC do ICMS ST Retido");
// Both middle rows are optional here and both become required in the variant below, whereas the
// ICMS60 pair differs only in vICMSSubstituto.
constexpr auto kRetidoSTCampos = Retido("N26a", 0, 0, "BC do ICMS ST retido");
constexpr auto kRetidoSTR938Campos = Retido("N26a", 1, 1, "BC do ICMS ST retido");
// ICMS60 of the layouts before 2.00.
constexpr TCampo k60AntigoCampos[] = {kSTCampos[3], kSTCampos[5]};
// ICMSST: the fund retained before (each optional) and the destination.
constexpr TCampo kFCPSTRetSTCampos[] = {
    Campo<&I::vBCFCPSTRet>(tcDe2, "N27a", "vBCFCPSTRet", 1, 15, 0, "Valor da Base de Cálculo do FCP"),
    CampoTaxa<&I::pFCPSTRet>("N27b", "pFCPSTRet", 1, 0,
                             "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"),
    Campo<&I::vFCPSTRet>(tcDe2, "N27c", "vFCPSTRet", 1, 15, 0,
                         "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"),
};
constexpr TCampo kSTDestinoCampos[] = {
    Campo<&I::vBCSTDest>(tcDe2, "N31", "vBCSTDest", 1, 15, 1, "BC do ICMS ST da UF de destino"),
    Campo<&I::vICMSSTDest>(tcDe2, "N32", "vICMSSTDest", 1, 15, 1, "BC do ICMS ST da UF de destino"),
};

// Every field of the ICMS situations once, as the reader takes them from
// whichever group the document holds.
constexpr TCampo kLeituraCampos[] = {
    kOrigCST[0],
    kOrigCST[1],
    kOrigCSOSNCampos[1],
    ModBC(1),
    kDesonCampos[1],
    kCBenefRBC,
    kMono02Campos[0],
    kMono02Campos[1],
    kMono02Campos[2],
    kMonoRetenCampos[0],
    kMonoRetenCampos[1],
    kMonoRetenCampos[2],
    kMonoOpCampos[2],
    kMonoDifCampos[0],
    kMonoDifCampos[2],
    kMonoDifCampos[3],
    kMonoRetCampos[0],
    kMonoRetCampos[1],
    kMonoRetCampos[2],
    kSTCampos[0],
    kSTCampos[1],
    kSTCampos[2],
    kSTCampos[3],
    kSTCampos[4],
    kSTCampos[5],
    kFCPSTCampos[0],
    kFCPSTCampos[1],
    kFCPSTCampos[2],
    kCredSNCampos[0],
    kCredSNCampos[1],
    kEfetivoCampos[0],
    kEfetivoCampos[1],
    kEfetivoCampos[2],
    kEfetivoCampos[3],
    kFCPCampos[0],
    kFCPCampos[1],
    kFCPCampos[2],
    kFCPSTRet60Campos[0],
    kFCPSTRet60Campos[1],
    kFCPSTRet60Campos[2],
    kDesonSTCampos[0],
    kDesonSTCampos[1],
    kPartilhaCampos[0],
    kPartilhaCampos[1],
    kPrevistoCampos[0],
    k90DifCampos[1],
    kRetido60Campos[1],
    kFCPDifCampos[0],
    PRedBC(1),
    VBC(),
    PICMS(),
    k90DifCampos[0],
    k90DifCampos[2],
    VICMS(),
    kRetido60Campos[0],
    kRetido60Campos[3],
    kDesonCampos[0],
    kSTDestinoCampos[0],
    kSTDestinoCampos[1],
    kRetido60Campos[2],
    kFCPDifCampos[1],
    kFCPDifCampos[2],
    kMonoRedAdRemCampos[0],
    kDesonCampos[2],
};

}  // namespace

// These constants get external linkage from the extern declarations in the header; without that
// include, a const at namespace scope would be local to this file and other files would fail to
// link. Each span takes its length from the array, so adding a row needs no change here.
const std::span<const TCampo> kICMSMono02 = kMono02Campos;
const std::span<const TCampo> kICMSMonoReten = kMonoRetenCampos;
const std::span<const TCampo> kICMSMonoRedAdRem = kMonoRedAdRemCampos;
const std::span<const TCampo> kICMSMonoOp = kMonoOpCampos;
const std::span<const TCampo> kICMSMonoPDif = kMonoPDifCampos;
const std::span<const TCampo> kICMSMonoDif = kMonoDifCampos;
const std::span<const TCampo> kICMSMonoRet = kMonoRetCampos;
const std::span<const TCampo> kICMSST = kSTCampos;
const std::span<const TCampo> kICMSFCPST = kFCPSTCampos;
const std::span<const TCampo> kICMSCredSN = kCredSNCampos;
const std::span<const TCampo> kICMSEfetivo = kEfetivoCampos;
// A std::array converts to a span just as a C array does, so callers cannot tell which tables came
// from a builder.
const std::span<const TCampo> kICMSFCP = kFCPCampos;
const std::span<const TCampo> kICMSFCP70 = kFCP70Campos;
const std::span<const TCampo> kICMSFCPSTRet60 = kFCPSTRet60Campos;
const std::span<const TCampo> kICMSFCPSTRetSN = kFCPSTRetSNCampos;
const std::span<const TCampo> kICMSDesonST = kDesonSTCampos;
const std::span<const TCampo> kICMSPartilha = kPartilhaCampos;
const std::span<const TCampo> kICMSPrevisto = kPrevistoCampos;

const std::span<const TCampo> kICMSOrigCST = kOrigCST;
const std::span<const TCampo> kICMSOrigCSOSN = kOrigCSOSNCampos;
const std::span<const TCampo> kICMSOrigOpcCSOSN = kOrigOpcCSOSNCampos;
const std::span<const TCampo> kICMS00 = k00Campos;
const std::span<const TCampo> kICMS10Part = k10PartCampos;
const std::span<const TCampo> kICMS20 = k20Campos;
const std::span<const TCampo> kICMS51 = k51Campos;
const std::span<const TCampo> kICMS51UF = k51UFCampos;
const std::span<const TCampo> kICMSFCPDif = kFCPDifCampos;
const std::span<const TCampo> kICMS90 = k90Campos;
const std::span<const TCampo> kICMS90Dif = k90DifCampos;
const std::span<const TCampo> kICMSValor = kValorICMSCampos;
const std::span<const TCampo> kICMSSN900 = kSN900Campos;
const std::span<const TCampo> kICMSST90 = kST90Campos;
const std::span<const TCampo> kICMSFCPOpc = kFCPOpcCampos;
const std::span<const TCampo> kICMSFCPSTOpc = kFCPSTOpcCampos;
const std::span<const TCampo> kICMSDeson = kDesonCampos;
const std::span<const TCampo> kICMSDeson40 = kDeson40Campos;
const std::span<const TCampo> kICMS40Antigo = k40AntigoCampos;
const std::span<const TCampo> kICMSRetido60 = kRetido60Campos;
const std::span<const TCampo> kICMSRetido60R938 = kRetido60R938Campos;
const std::span<const TCampo> kICMSRetidoST = kRetidoSTCampos;
const std::span<const TCampo> kICMSRetidoSTR938 = kRetidoSTR938Campos;
const std::span<const TCampo> kICMS60Antigo = k60AntigoCampos;
const std::span<const TCampo> kICMSFCPSTRetST = kFCPSTRetSTCampos;
const std::span<const TCampo> kICMSSTDestino = kSTDestinoCampos;
// For a tag that several groups share, the copied row has the id and occurrences of just one of
// them: pDif arrives from ICMS90 as N16c and required, though ICMS51 numbers it N16b and may leave
// it out. A field added to a writing table is not read through this span until its row is added to
// the list as well.
const std::span<const TCampo> kICMSLeitura = kLeituraCampos;

}  // namespace quinvo::nfe::tables
