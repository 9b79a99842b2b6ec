/*
 * Turns enumeration members into the code texts of the layout. A member travels as its ordinal:
 * kTables joins a conversion name to a list of codes indexed by that ordinal and to a policy for
 * ordinals outside the list, and Code applies the two. FindConversion resolves a name to a
 * function for the register tables, while the Codigo functions go through Named, which searches
 * the table on each call. IndPgto and IndFrtD also depend on the start of the period, so they
 * stand outside kTables.
 */
#include "sped/contribuicoes/codes.h"

#include <span>

#include "platform/base/exception.h"

namespace quinvo::sped::contribuicoes {

namespace {

// What a conversion writes for an ordinal outside its table.
enum class Outside { Raise, Ordinal, TwoDigits, Empty };

// One row of kTables. A row with Outside::Raise needs a type_word, because Code appends it to the
// error message; rows with another policy leave it null.
struct CodeTable {
  std::string_view name;
  std::span<const char* const> codes;
  Outside outside;
  const char* type_word;  // for Outside::Raise
};

// In this list and those below, the position is the member's ordinal, so a code has to move
// together with its member. Two versions share a code: vlVersao101 and vlVersao200 both give 002,
// so the text does not lead back to a single member.
constexpr const char* kCodVer[] = {"001", "002", "002", "003", "004", "005", "006"};
constexpr const char* kTipoEscrit[] = {"0", "1"};
// Ordinal 5 is indNenhum and its empty text leaves the field blank. The lists below that end in an
// empty text do the same for their last ordinal.
constexpr const char* kSitEsp[] = {"0", "1", "2", "3", "4", ""};
constexpr const char* kNatPJ[] = {"00", "01", "02", "03", "04", "05", ""};
// The last code breaks the sequence: indAtivoOutros is ordinal 5 but gives 9, so the ordinal
// cannot be written in place of the code.
constexpr const char* kAtiv[] = {"0", "1", "2", "3", "4", "9"};
constexpr const char* kTipoItem[] = {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "99"};
constexpr const char* kOrigemProcesso[] = {"1", "3", "9", ""};
constexpr const char* kIndFrt[] = {"0", "1", "2", "3", "4", "9", ""};
constexpr const char* kZeroOne[] = {"0", "1"};
constexpr const char* kOneTwo[] = {"1", "2"};
constexpr const char* kApuracaoIPI[] = {"0", "1", ""};
constexpr const char* kCstPisCofins[] = {"01", "06", "07", "08", "09", "49", "99", ""};
constexpr const char* kOneTwoThree[] = {"1", "2", "3"};
constexpr const char* kRegCum[] = {"1", "2", "9"};
constexpr const char* kIndOrigCred[] = {"0", "1", ""};
// An empty text inside a list is an ordinal without a code: 1 gives an empty field, while 2 still
// gives 02.
constexpr const char* kCodSitServico[] = {"00", "", "02"};
constexpr const char* kIndPgtoServico[] = {"0", "1", "9", ""};
constexpr const char* kNatFrt[] = {"0", "1", "2", "3", "4", "5", "9"};
// The empty slots at 4 and 5 keep the later codes in place, so that ordinal 6 gives 06 and 8 gives
// 08.
constexpr const char* kCodSitD500[] = {"00", "01", "02", "03", "", "", "06", "07", "08"};
constexpr const char* kCodSitF[] = {"00", "02", "99"};
constexpr const char* kTabCodAjBc[] = {"01", "02", "21", "25", "41", "42"};
constexpr const char* kApropAjuste[] = {"01", "02", "03"};
constexpr const char* kNaturezaConta[] = {"01", "02", "03", "04", "05", "09"};
constexpr const char* kIndCTA[] = {"S", "A"};
// The empty first slot makes position and number agree: codIndTabI is ordinal 1 and gives 01, and
// codIndTabNaoTem's place at 0 stays blank.
constexpr const char* kCodIncidencia[] = {"", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};
constexpr const char* kCodCont[] = {"01", "02", "03", "04", "31", "32", "51", "52", "53", "54", "70", "71", "72", "99"};
constexpr const char* kIndTipCoop[] = {"01", "02", "03", "04", "05", "06", "99"};
constexpr const char* kCodAj[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "25"};
constexpr const char* kNatCredDesc[] = {"01", "02", "03", "04"};
constexpr const char* kIdentBemImob[] = {"01", "03", "04", "05", "06", "99"};
constexpr const char* kIndUtilBemImob[] = {"1", "2", "3", "9"};
constexpr const char* kIndNrParc[] = {"1", "2", "3", "4", "5", "9"};
constexpr const char* kIndRecF525[] = {"01", "02", "03", "04", "05", "99"};
constexpr const char* kIndNatRetFonte[] = {"01", "02", "03", "04", "05", "99"};
constexpr const char* kIndOrigemDiversas[] = {"01", "02", "03", "04", "99"};
// Three runs in the order of the enumeration, with 9, 8 and 9 codes. They are not parallel, as 109
// occurs in the first run only and 307 in the third only, so a code cannot be computed from the
// ordinal. For example, ccRNTMIAliqBasica is ordinal 9 and gives 201.
constexpr const char* kCodCred[] = {"101", "102", "103", "104", "105", "106", "108", "109", "199",
                                    "201", "202", "203", "204", "205", "206", "208", "299",
                                    "301", "302", "303", "304", "305", "306", "307", "308", "399"};
// Marks a row that has no list of its own. Code recognizes it by address, not by content, so such
// rows must refer to this very array.
constexpr const char* kNone[] = {""};

// Names must stay unique: Named stops at the first match while Lookup keeps the last, so a
// duplicate would make the two ways in disagree. The order of the rows is free, since rows are
// found by name.
constexpr CodeTable kTables[] = {
    {"CodVer", kCodVer, Outside::Raise, "TFiscCodVer"},
    {"TipoEscrit", kTipoEscrit, Outside::Ordinal, nullptr},
    {"IndSitEsp", kSitEsp, Outside::Empty, nullptr},
    {"IndNatPJ", kNatPJ, Outside::Empty, nullptr},
    {"IndAtiv", kAtiv, Outside::Empty, nullptr},
    {"TipoItem", kTipoItem, Outside::Empty, nullptr},
    {"CodSit", kNone, Outside::TwoDigits, nullptr},
    {"IndTipoOper", kNone, Outside::Ordinal, nullptr},
    {"Emitente", kZeroOne, Outside::Ordinal, nullptr},
    {"IndFrt", kIndFrt, Outside::Ordinal, nullptr},
    {"OrigemProcesso", kOrigemProcesso, Outside::Empty, nullptr},
    {"DoctoImporta", kZeroOne, Outside::Ordinal, nullptr},
    {"IndMovFisica", kZeroOne, Outside::Ordinal, nullptr},
    {"ApuracaoIPI", kApuracaoIPI, Outside::Ordinal, nullptr},
    {"IndEscri", kOneTwo, Outside::Ordinal, nullptr},
    {"CodIncTrib", kOneTwoThree, Outside::Ordinal, nullptr},
    {"IndAproCred", kOneTwo, Outside::Ordinal, nullptr},
    {"CodTipoCont", kOneTwo, Outside::Ordinal, nullptr},
    {"IndRegCum", kRegCum, Outside::Ordinal, nullptr},
    {"IndTpOperacaoReceita", kNone, Outside::Ordinal, nullptr},
    {"NatBcCred", kNone, Outside::TwoDigits, nullptr},
    {"IndOrigCred", kIndOrigCred, Outside::Ordinal, nullptr},
    {"CodSitServico", kCodSitServico, Outside::Empty, nullptr},
    {"IndPgtoServico", kIndPgtoServico, Outside::Empty, nullptr},
    {"CstIcms", kCstIcmsCodes, Outside::Empty, nullptr},
    {"CstIpi", kCstIpiCodes, Outside::Empty, nullptr},
    {"CstPis", kCstPisCodes, Outside::Empty, nullptr},
    {"CstCofins", kCstCofinsCodes, Outside::Empty, nullptr},
    {"CstPisCofins", kCstPisCofins, Outside::Empty, nullptr},
    {"NatFrt", kNatFrt, Outside::Empty, nullptr},
    {"IndOper", kZeroOne, Outside::Empty, nullptr},
    {"IndEmit", kZeroOne, Outside::Empty, nullptr},
    {"CodSitD500", kCodSitD500, Outside::Empty, nullptr},
    {"NaturezaConta", kNaturezaConta, Outside::Empty, nullptr},
    {"IndCTA", kIndCTA, Outside::Empty, nullptr},
    {"IndCodIncidencia", kCodIncidencia, Outside::Empty, nullptr},
    {"CodSitF", kCodSitF, Outside::Raise, "TFiscCodSitF"},
    {"TabCodAjBaseCalcContrib", kTabCodAjBc, Outside::Raise, "TFiscTabCodAjBaseCalcContrib"},
    {"IndicadorApropAjuste", kApropAjuste, Outside::Raise, "TFiscIndicadorApropAjuste"},
    {"CodCont", kCodCont, Outside::Raise, "TFiscCodCont"},
    {"IdentBemImob", kIdentBemImob, Outside::Empty, nullptr},
    {"IndUtilBemImob", kIndUtilBemImob, Outside::Empty, nullptr},
    {"IndNrParc", kIndNrParc, Outside::Empty, nullptr},
    {"Ind_Rec", kIndRecF525, Outside::Empty, nullptr},
    {"IndNatRetFonte", kIndNatRetFonte, Outside::Empty, nullptr},
    {"IndNatRecF600", kZeroOne, Outside::Empty, nullptr},  // 9: none
    {"IndOrigemDiversas", kIndOrigemDiversas, Outside::Empty, nullptr},
    {"IndNatDeducao", kZeroOne, Outside::Empty, nullptr},
    {"CodCred", kCodCred, Outside::Empty, nullptr},
    {"IndTipCoop", kIndTipCoop, Outside::Raise, "TFiscIndTipCoop"},
    {"CodAj", kCodAj, Outside::Raise, "TFiscCodAj"},
    {"IndAJ", kNone, Outside::Ordinal, nullptr},
    {"IndCredOri", kZeroOne, Outside::Ordinal, nullptr},
    {"IndDescCred", kZeroOne, Outside::Ordinal, nullptr},
    {"NatCredDesc", kNatCredDesc, Outside::Empty, nullptr},
};

// Takes the code from the row's list when the ordinal falls inside it, and otherwise follows the
// row's policy. With CodCont, 4 gives 31 and 14 raises; with CodIncTrib, 2 gives 3 and an ordinal
// of 5, outside the list, is written as 5.
std::string Code(const CodeTable& t, int64_t ordinal) {
  // Tested before the policy, since TwoDigits would turn the empty member into 00.
  if (t.name == "NatBcCred" && ordinal == 0) return {};  // bccVazio
  // The test against kNone is needed because that array has one element: without it, ordinal 0 of
  // CodSit would give an empty text instead of 00.
  if (ordinal >= 0 && static_cast<size_t>(ordinal) < t.codes.size() && t.codes.data() != kNone)
    return t.codes[static_cast<size_t>(ordinal)];
  switch (t.outside) {
    case Outside::Raise:
      throw Exception(std::string("Valor informado inválido para ser convertido em ") + t.type_word);
    case Outside::Ordinal: return std::to_string(ordinal);
    // Pads to two characters: 6 becomes 06 and 13 stays 13.
    case Outside::TwoDigits: {
      std::string s = std::to_string(ordinal);
      return s.size() < 2 ? "0" + s : s;
    }
    case Outside::Empty: break;
  }
  return {};
}

// One function is made per row, with the row number fixed at compile time, because a conversion
// receives just the ordinal and the context and has no argument for a table. The context is
// ignored here.
template <size_t I>
std::string ByTable(int64_t ordinal, const LineContext&) {
  return Code(kTables[I], ordinal);
}

// The payment indicator "no payment" changed its code in July 2012.
std::string IndPgto(int64_t ordinal, const LineContext& ctx) {
  switch (ordinal) {
    case 0: return "0";
    case 1: return "1";
    // The start of the period decides: one starting on 30 June 2012 gives 9, one starting on 1
    // July 2012 gives 2.
    case 2: return ctx.DT_INI < Date{2012, 7, 1} ? "9" : "2";
    default: return {};
  }
}

// Declared ahead because IndFrtD calls it before its definition.
std::string Named(std::string_view name, int64_t ordinal);

// IND_FRT of the transport documents: the codes were renumbered in July 2012.
constexpr const char* kIndFrtAntes2012[] = {"1", "2", "0", "", "", "9", ""};
// From July 2012 on this is the plain IndFrt conversion. Before that, tfPorContaEmitente gives 1
// instead of 0 and tfPorContaTerceiros gives 0 instead of 2, while the two tfProprio members have
// no code and leave the field empty. Outside the enumeration the branches differ too: the older
// one gives an empty text, the newer one the ordinal.
std::string IndFrtD(int64_t ordinal, const LineContext& ctx) {
  if (ctx.DT_INI >= Date{2012, 7, 1}) return Named("IndFrt", ordinal);
  if (ordinal < 0 || static_cast<size_t>(ordinal) >= std::size(kIndFrtAntes2012)) return {};
  return kIndFrtAntes2012[ordinal];
}

// Compares the name with each row at compile-time indexes, since ByTable needs its index as a
// constant and a run-time loop could not supply one. Without a match the result stays null.
template <size_t... I>
Conversion Lookup(std::string_view name, std::index_sequence<I...>) {
  Conversion found = nullptr;
  ((kTables[I].name == name ? (found = &ByTable<I>, 0) : 0), ...);
  return found;
}

// An unknown name gives an empty text, not an error, so a misspelled name in a caller shows up
// only as a blank field.
std::string Named(std::string_view name, int64_t ordinal) {
  for (const auto& t : kTables)
    if (t.name == name) return Code(t, ordinal);
  return {};
}

}  // namespace

// The two conversions that depend on the period are tested by name first, because kTables has no
// row for them.
Conversion FindConversion(std::string_view name) {
  if (name == "IndPgto") return &IndPgto;
  if (name == "IndFrtD") return &IndFrtD;
  return Lookup(name, std::make_index_sequence<std::size(kTables)>{});
}

// Raises for a value past vlVersao320, since the CodVer row has the Raise policy.
std::string CodigoCodVer(TFiscVersaoLeiauteSPEDContribuicoes v) { return Named("CodVer", static_cast<int64_t>(v)); }
std::string CodigoCodSit(TFiscCodSit v) { return Named("CodSit", static_cast<int64_t>(v)); }
std::string CodigoOrigemProcesso(TFiscOrigemProcesso v) {
  return Named("OrigemProcesso", static_cast<int64_t>(v));
}
std::string CodigoCstPis(TFiscCstPis v) { return Named("CstPis", static_cast<int64_t>(v)); }
std::string CodigoCstCofins(TFiscCstCofins v) { return Named("CstCofins", static_cast<int64_t>(v)); }
std::string CodigoCstPisCofins(TFiscCstPisCofins v) { return Named("CstPisCofins", static_cast<int64_t>(v)); }
std::string CodigoCstIcms(TFiscCstIcms v) { return Named("CstIcms", static_cast<int64_t>(v)); }
std::string CodigoCstIpi(TFiscCstIpi v) { return Named("CstIpi", static_cast<int64_t>(v)); }
std::string CodigoIndTipoOper(TFiscIndTipoOper v) { return Named("IndTipoOper", static_cast<int64_t>(v)); }
std::string CodigoIndFrt(TFiscIndFrt v) { return Named("IndFrt", static_cast<int64_t>(v)); }

// bccVazio gives an empty text; the other members give their ordinal in two digits, so
// bccAqBensRevenda gives 01.
std::string CodigoNatBcCred(TFiscNatBcCred v) { return Named("NatBcCred", static_cast<int64_t>(v)); }
std::string CodigoIndOrigCred(TFiscIndOrigCred v) { return Named("IndOrigCred", static_cast<int64_t>(v)); }
std::string CodigoCodSitF(TFiscCodSitF v) { return Named("CodSitF", static_cast<int64_t>(v)); }
std::string CodigoIndTpOperacaoReceita(TFiscIndTpOperacaoReceita v) {
  return Named("IndTpOperacaoReceita", static_cast<int64_t>(v));
}
std::string CodigoIndAJ(TFiscIndAJ v) { return Named("IndAJ", static_cast<int64_t>(v)); }
std::string CodigoCodCont(TFiscCodCont v) { return Named("CodCont", static_cast<int64_t>(v)); }
std::string CodigoIndTipCoop(TFiscIndTipCoop v) { return Named("IndTipCoop", static_cast<int64_t>(v)); }
std::string CodigoCodAj(TFiscCodAj v) { return Named("CodAj", static_cast<int64_t>(v)); }
std::string CodigoTabCodAjBaseCalcContrib(TFiscTabCodAjBaseCalcContrib v) {
  return Named("TabCodAjBaseCalcContrib", static_cast<int64_t>(v));
}
std::string CodigoIndicadorApropAjuste(TFiscIndicadorApropAjuste v) {
  return Named("IndicadorApropAjuste", static_cast<int64_t>(v));
}
std::string CodigoIdentBemImob(TFiscIdentBemImob v) { return Named("IdentBemImob", static_cast<int64_t>(v)); }
std::string CodigoIndUtilBemImob(TFiscIndUtilBemImob v) { return Named("IndUtilBemImob", static_cast<int64_t>(v)); }
std::string CodigoIndNrParc(TFiscIndNrParc v) { return Named("IndNrParc", static_cast<int64_t>(v)); }

// Stores the ordinal of the version, not its code: vlVersao101 is passed on as 1, although its
// code is 002.
LineContext Context(const Date& dt_ini, const Date& dt_fin, TFiscVersaoLeiauteSPEDContribuicoes ver) {
  return LineContext{dt_ini, dt_fin, static_cast<int>(ver)};
}

}  // namespace quinvo::sped::contribuicoes
