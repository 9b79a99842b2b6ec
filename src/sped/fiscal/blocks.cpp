/*
 * Turns enumeration ordinals into the codes written in the fiscal file, mostly through constant
 * arrays whose position is the ordinal. The Conv functions share one signature, so FindConversion
 * can hand them out by name, and many of the typed ToStr functions cast their enumerator and call
 * the same Conv function. The line context matters for freight and payment codes, which depend on
 * the start date of the period. The arrays hold no enumerator names, so their order must follow
 * the enumerations exactly.
 */
#include "sped/fiscal/blocks.h"

#include "sped/fiscal/registers.h"

#include <array>
#include <map>

namespace quinvo::sped::fiscal {

namespace {

// Looks up an ordinal in a table whose size is part of its type, so the limit follows the table
// when an entry is added. The negative test comes before the cast, because a negative number cast
// to size_t becomes a huge one. The text in what names the enumeration in the error.
template <size_t N>
std::string FromTable(const std::array<const char*, N>& t, int64_t ordinal, const char* what) {
  if (ordinal < 0 || static_cast<size_t>(ordinal) >= N)
    throw EFiscSPEDFiscalException(std::string(what) + " com valor inválido.");
  return t[static_cast<size_t>(ordinal)];
}

// The position is one less than the layout number: ordinal 0 gives "001" and ordinal 16 gives
// "017". A new layout goes at the end, in step with the enumeration.
constexpr std::array<const char*, 21> kCodVer = {"001", "002", "003", "004", "005", "006", "007",
                                                 "008", "009", "010", "011", "012", "013", "014",
                                                 "015", "016", "017", "018", "019", "020", "021"};
// The last entry is a valid ordinal that writes an empty field; ordinal 5 is the first to throw.
constexpr std::array<const char*, 5> kIndPerfil = {"A", "B", "C", "D", ""};
// Codes equal the ordinal up to "10"; ordinal 11 then jumps to "99", so the number can't simply be
// formatted.
constexpr std::array<const char*, 12> kTipoItem = {"00", "01", "02", "03", "04", "05",
                                                   "06", "07", "08", "09", "10", "99"};
constexpr std::array<const char*, 6> kMotInv = {"01", "02", "03", "04", "05", "06"};
// IND_FRT per period: before 2012, 2012 to 2017, from 2018.
constexpr std::array<std::array<const char*, 7>, 3> kIndFrt = {{
    {"1", "2", "0", "1", "2", "9", ""},
    {"0", "1", "2", "0", "1", "9", ""},
    {"0", "1", "2", "3", "4", "9", ""},
}};

// IND_PGTO: before July 2012, from July 2012.
constexpr std::array<std::array<const char*, 5>, 2> kIndPgto = {{
    {"0", "1", "", "9", ""},
    {"0", "1", "2", "", ""},
}};
// IND_APUR of C170: no IPI period is a single blank (an empty field once trimmed).
constexpr std::array<const char*, 3> kApuracaoIPI = {"0", "1", " "};

// The unnamed context is there to match the common signature; this conversion doesn't depend on
// the period.
std::string ConvCodVer(int64_t o, const LineContext&) { return FromTable(kCodVer, o, "TFiscVersaoLeiauteSPEDFiscal"); }
std::string ConvIndPerfil(int64_t o, const LineContext&) { return FromTable(kIndPerfil, o, "TFiscIndPerfil"); }
// Passes through the typed function so that the choice of the period's row is made in one place.
std::string ConvIndFrt(int64_t o, const LineContext& c) { return IndFrtToStr(static_cast<TFiscIndFrt>(o), c.DT_INI); }
std::string ConvIndPgto(int64_t o, const LineContext& c) { return IndPgtoToStr(static_cast<TFiscIndPgto>(o), c.DT_INI); }
std::string ConvApuracaoIPI(int64_t o, const LineContext&) { return FromTable(kApuracaoIPI, o, "TFiscApuracaoIPI"); }
std::string ConvTipoItem(int64_t o, const LineContext&) { return FromTable(kTipoItem, o, "TFiscTipoItem"); }
// Three tables serve the same enumeration, since fields differ in how they write it. They part at
// ordinal 3, "3" or "9", and at ordinal 5, empty or "9".
constexpr std::array<const char*, 6> kOrigemProcesso = {"0", "1", "2", "3", "9", ""};
std::string ConvOrigemProcesso(int64_t o, const LineContext&) {
  return FromTable(kOrigemProcesso, o, "TFiscOrigemProcesso");
}
constexpr std::array<const char*, 6> kOrigemProcessoNum = {"0", "1", "2", "3", "9", "9"};
std::string ConvOrigemProcessoNum(int64_t o, const LineContext&) {
  return FromTable(kOrigemProcessoNum, o, "TFiscOrigemProcesso");
}
// IND_PROC of C111: SECEX/RFB, other and none all write 9.
constexpr std::array<const char*, 6> kOrigemProcessoC111 = {"0", "1", "2", "9", "9", "9"};
std::string ConvOrigemProcessoC111(int64_t o, const LineContext&) {
  return FromTable(kOrigemProcessoC111, o, "TFiscOrigemProcesso");
}
constexpr std::array<const char*, 5> kOrigemDocto = {"0", "1", "2", "3", "9"};
std::string ConvOrigemDocto(int64_t o, const LineContext&) { return FromTable(kOrigemDocto, o, "TFiscOrigemDocto"); }
// The empty entry comes first, so codes are shifted by one: ordinal 1 writes "0", ordinal 4 writes
// "3" and ordinal 5 writes "9".
constexpr std::array<const char*, 6> kIndBeneficio = {"", "0", "1", "2", "3", "9"};
std::string ConvIndBeneficio(int64_t o, const LineContext&) {
  if (o < 0 || o >= static_cast<int64_t>(kIndBeneficio.size()))
    throw EFiscSPEDFiscalException("TFiscIndBeneficio com valor inválido");  // the message has no full stop
  return kIndBeneficio[static_cast<size_t>(o)];
}
constexpr std::array<const char*, 9> kMovimentoBens = {"SI", "IM", "IA", "CI", "MC", "BA", "AT", "PE", "OT"};
std::string ConvMovimentoBens(int64_t o, const LineContext&) {
  return FromTable(kMovimentoBens, o, "TFiscMovimentoBens");
}
// Deduction and process have equal codes today but are separate enumerations, so a change to one
// table leaves the other alone.
constexpr std::array<const char*, 4> kIndicadorDeducao = {"0", "1", "2", "9"};
constexpr std::array<const char*, 4> kIndicadorProcesso = {"0", "1", "2", "9"};
constexpr std::array<const char*, 3> kIndicadorObrigacao = {"0", "1", "2"};
std::string ConvIndicadorDeducao(int64_t o, const LineContext&) {
  return FromTable(kIndicadorDeducao, o, "TFiscIndicadorDeducao");
}
std::string ConvIndicadorProcesso(int64_t o, const LineContext&) {
  return FromTable(kIndicadorProcesso, o, "TFiscIndicadorProcesso");
}
std::string ConvIndicadorObrigacao(int64_t o, const LineContext&) {
  return FromTable(kIndicadorObrigacao, o, "TFiscIndicadorObrigacao");
}
// The codes have gaps at 05 and 15 and jump from 20 to 91, so ordinal and code drift apart:
// ordinal 3 gives "04", 4 gives "06", 13 gives "16" and 18 gives "91".
constexpr std::array<const char*, 22> kConhecEmbarque = {"01", "02", "03", "04", "06", "07", "08", "09",
                                                         "10", "11", "12", "13", "14", "16", "17", "18",
                                                         "19", "20", "91", "92", "93", "99"};
std::string ConvConhecEmbarque(int64_t o, const LineContext&) {
  return FromTable(kConhecEmbarque, o, "TFiscConhecEmbarque");
}
// Ordinal plus one, in two digits: ordinal 0 is "01" and ordinal 7 is "08".
constexpr std::array<const char*, 8> kClasseConsumo = {"01", "02", "03", "04", "05", "06", "07", "08"};
std::string ConvClasseConsumo(int64_t o, const LineContext&) {
  return FromTable(kClasseConsumo, o, "TFiscClasseConsumo");
}
// TP_LIGACAO of 1500: none and single-phase both write 1.
constexpr std::array<const char*, 4> kTpLigacao1500 = {"1", "1", "2", "3"};
std::string ConvTpLigacao1500(int64_t o, const LineContext&) { return FromTable(kTpLigacao1500, o, "TFiscTpLigacao"); }
std::string ConvGrupoTensao(int64_t o, const LineContext&) {
  if (o < 0 || o > 14) throw EFiscSPEDFiscalException("TFiscGrupoTensao com valor inválido.");
  // Adding 100 and dropping the first digit pads to two digits: 7 becomes "107" and then "07", 14
  // becomes "114" and then "14". Ordinal 0 is the undefined group and gives an empty field.
  return o == 0 ? "" : std::to_string(100 + o).substr(1);
}
constexpr std::array<const char*, 6> kDispositivo = {"00", "01", "02", "03", "04", "05"};
std::string ConvDispositivo(int64_t o, const LineContext&) { return FromTable(kDispositivo, o, "TFiscDispositivo"); }
// IND_FRT of D100: before July 2012, from July 2012.
constexpr std::array<std::array<const char*, 7>, 2> kIndFrtD = {{
    {"1", "2", "0", "1", "2", "9", ""},
    {"0", "1", "2", "0", "1", "9", ""},
}};
std::string ConvIndFrtD(int64_t o, const LineContext& c) {
  // The row follows the start of the period: 30/06/2012 takes the first, 01/07/2012 the second.
  // Ordinal 0 is written "1" before the change and "0" after it. There is no third period here,
  // unlike in kIndFrt.
  return FromTable(kIndFrtD[c.DT_INI < Date{2012, 7, 1} ? 0 : 1], o, "TFiscIndFrt");
}
// Ordinal 3 jumps to "9" and ordinal 4 is a valid value with an empty field.
constexpr std::array<const char*, 5> kFreteRedespacho = {"0", "1", "2", "9", ""};
std::string ConvFreteRedespacho(int64_t o, const LineContext&) {
  return FromTable(kFreteRedespacho, o, "TFiscTipoFreteRedespacho");
}
constexpr std::array<const char*, 4> kTipoTarifa = {"0", "1", "2", "9"};
std::string ConvTipoTarifa(int64_t o, const LineContext&) { return FromTable(kTipoTarifa, o, "TFiscTipoTarifa"); }
// Ordinals 0 to 5 are their own code; ordinal 6 is written "9".
constexpr std::array<const char*, 7> kTipoTransporte = {"0", "1", "2", "3", "4", "5", "9"};
std::string ConvTipoTransporte(int64_t o, const LineContext&) {
  return FromTable(kTipoTransporte, o, "TFiscTipoTransporte");
}
// Two-digit codes with a jump at the end: ordinal 4 is written "99".
constexpr std::array<const char*, 5> kTipoTitulo = {"00", "01", "02", "03", "99"};
std::string ConvTipoTitulo(int64_t o, const LineContext&) { return FromTable(kTipoTitulo, o, "TFiscTipoTitulo"); }
constexpr std::array<const char*, 5> kIndVeicOper = {"0", "1", "2", "3", "9"};
std::string ConvIndVeicOper(int64_t o, const LineContext&) { return FromTable(kIndVeicOper, o, "TFiscIndVeicOper"); }
// COD_MOT_RES of C176: 0 none, 1 to 6 and 9.
std::string ConvCodMotRes(int64_t o, const LineContext&) {
  if (o == 0) return "";
  // Here the number is the code itself, not a position in a table, so 7 and 8 fall in the gap and
  // throw along with negative values and those above 9.
  if ((o >= 1 && o <= 6) || o == 9) return std::to_string(o);
  throw EFiscSPEDFiscalException("COD_MOT_RES com valor inválido.");
}
std::string ConvMotInv(int64_t o, const LineContext&) {
  // An ordinal outside the table doesn't throw as in FromTable but falls back to "01": ordinal 2
  // gives "03", ordinal 6 gives "01".
  return o >= 0 && o < 6 ? kMotInv[static_cast<size_t>(o)] : "01";
}

// The undefined purpose is ordinal 0 and writes an empty field; from 1 on, code and ordinal agree.
constexpr std::array<const char*, 4> kFinalidadeDocE = {"", "1", "2", "3"};
std::string ConvFinalidadeDocE(int64_t o, const LineContext&) {
  return FromTable(kFinalidadeDocE, o, "TFiscFinalidadeEmissaoDocumentoEletronico");
}
std::string ConvFinEmissaoFatura(int64_t o, const LineContext&) {
  // Code and ordinal differ throughout: 1 writes "0", 2 writes "3" and 3 writes "4". The empty
  // text for ordinal 0 is what the D700 writer replaces with "0".
  static constexpr std::array<const char*, 4> t = {"", "0", "3", "4"};
  if (o < 0 || o >= static_cast<int64_t>(t.size()))
    throw EFiscSPEDFiscalException("TFiscFinEmissaoFaturaEletronica com valor inválido");  // no full stop
  return t[static_cast<size_t>(o)];
}
// Ordinal 6 is written "9", skipping 6 to 8; kServicoPrestado below makes a similar jump from "4"
// to "9".
constexpr std::array<const char*, 7> kIndReceita = {"0", "1", "2", "3", "4", "5", "9"};
std::string ConvIndReceita(int64_t o, const LineContext&) { return FromTable(kIndReceita, o, "TFiscIndReceita"); }
constexpr std::array<const char*, 6> kServicoPrestado = {"0", "1", "2", "3", "4", "9"};
std::string ConvServicoPrestado(int64_t o, const LineContext&) {
  return FromTable(kServicoPrestado, o, "TFiscServicoPrestado");
}

}  // namespace

// Pads to two digits by the same step as the voltage group: 8 becomes "108" and then "08". It
// relies on values from 0 to 99, as there is no range test.
std::string CodSitToStr(TFiscCodSit v) { return std::to_string(100 + static_cast<int>(v)).substr(1); }
std::string FinalidadeEmissaoDocumentoEletronicoToStr(TFiscFinalidadeEmissaoDocumentoEletronico v) {
  // An empty context is enough because this conversion ignores it. Conversions that read DT_INI
  // need the real one.
  return ConvFinalidadeDocE(static_cast<int64_t>(v), {});
}
int IndicadorDestinatarioAcessanteToInt(TFiscIndicadorDestinatarioAcessante v) {
  static constexpr std::array<int, 3> t = {1, 2, 9};
  // The cast turns a negative value into a very large one, so the single test below covers both
  // ends. Ordinals 0, 1 and 2 give 1, 2 and 9.
  auto o = static_cast<size_t>(v);
  if (o >= t.size()) throw EFiscSPEDFiscalException("TFiscIndicadorDestinatarioAcessante com valor inválido.");
  return t[o];
}
std::string FinEmissaoFaturaEletronicaToStr(TFiscFinEmissaoFaturaEletronica v) {
  return ConvFinEmissaoFatura(static_cast<int64_t>(v), {});
}

std::string CodVerToStr(TFiscVersaoLeiauteSPEDFiscal v) { return ConvCodVer(static_cast<int64_t>(v), {}); }
std::string IndPerfilToStr(TFiscIndPerfil v) { return ConvIndPerfil(static_cast<int64_t>(v), {}); }
std::string TipoItemToStr(TFiscTipoItem v) { return ConvTipoItem(static_cast<int64_t>(v), {}); }
std::string IndBeneficioToStr(TFiscIndBeneficio v) { return ConvIndBeneficio(static_cast<int64_t>(v), {}); }
std::string MotInvToStr(TFiscMotInv v) { return ConvMotInv(static_cast<int64_t>(v), {}); }

// The ordinal is the code and isn't tested, whereas IndEmitToStr below goes through a table and
// throws for anything other than 0 and 1.
std::string IndOperToStr(TFiscIndOper v) { return std::to_string(static_cast<int>(v)); }
std::string IndEmitToStr(TFiscIndEmit v) {
  static constexpr std::array<const char*, 2> t = {"0", "1"};
  return FromTable(t, static_cast<int64_t>(v), "TFiscIndEmit");
}
std::string GrupoTensaoToStr(TFiscGrupoTensao v) { return ConvGrupoTensao(static_cast<int64_t>(v), {}); }
std::string MovimentoBensToStr(TFiscMovimentoBens v) { return ConvMovimentoBens(static_cast<int64_t>(v), {}); }
// Takes a plain integer because the reason is a number, not an enumeration; 0 gives an empty text.
std::string CodMotResToStr(int v) { return ConvCodMotRes(v, {}); }
std::string IndicadorDeducaoToStr(TFiscIndicadorDeducao v) {
  return ConvIndicadorDeducao(static_cast<int64_t>(v), {});
}
std::string IndicadorProcessoToStr(TFiscIndicadorProcesso v) {
  return ConvIndicadorProcesso(static_cast<int64_t>(v), {});
}
std::string IndicadorObrigacaoToStr(TFiscIndicadorObrigacao v) {
  return ConvIndicadorObrigacao(static_cast<int64_t>(v), {});
}
// Gives the plain ordinal, so "none" is 0 here, while ConvTpLigacao1500 writes it as "1".
int TpLigacaoToInt(TFiscTpLigacao v) { return static_cast<int>(v); }
std::string IndicadorFormaPagtoToStr(TFiscIndicadorFormaPagto v) { return std::to_string(static_cast<int>(v)); }
std::string TipoFaturamentoDocumentoEletronicoToStr(TFiscTipoFaturamentoDocumentoEletronico v) {
  return std::to_string(static_cast<int>(v));
}
std::string IndTipoOperacaoSTToStr(TFiscIndTipoOperacaoST v) {
  static constexpr std::array<const char*, 3> t = {"0", "1", "2"};
  return FromTable(t, static_cast<int64_t>(v), "TFiscIndTipoOperacaoST");
}

// The period's start date picks the row, with 01/07/2012 as the first day of the second. Ordinal 2
// is empty before that day and "2" from then on; ordinal 3 is "9" before and empty after.
std::string IndPgtoToStr(TFiscIndPgto v, const Date& dt_ini) {
  return FromTable(kIndPgto[dt_ini < Date{2012, 7, 1} ? 0 : 1], static_cast<int64_t>(v), "TFiscIndPgto");
}

std::string IndFrtToStr(TFiscIndFrt v, const Date& dt_ini) {
  // The earliest limit is tested first, so the second test sees just dates from 2012 on. Ordinal 3
  // shows the effect: "1" for a start in 2011, "0" for 31/12/2017 and "3" for 01/01/2018.
  size_t period = dt_ini < Date{2012, 1, 1} ? 0 : dt_ini < Date{2018, 1, 1} ? 1 : 2;
  return FromTable(kIndFrt[period], static_cast<int64_t>(v), "TFiscIndFrt");
}

// For "D110" and "D100" this gives "O registro D110 deve ser filho do registro D100, e não existe
// nenhum D100 pai!". The parent's code appears twice, so it must be passed without extra words.
std::string ParentMsg(const std::string& child, const std::string& parent) {
  return "O registro " + child + " deve ser filho do registro " + parent + ", e não existe nenhum " + parent +
         " pai!";
}

// Matches the name exactly, case included. An unknown name gives a null pointer and not an
// exception, so a caller has to test the result before calling it.
Conversion FindConversion(std::string_view name) {
  // Built once, on the first call. The keys are views of string literals, which live as long as
  // the program, so nothing is copied. A new conversion needs an entry here to be found by name,
  // and the key needn't match the function's name: "FinalidadeEmissaoDocumentoEletronico" leads to
  // ConvFinalidadeDocE.
  static const std::map<std::string_view, Conversion> table = {
      {"CodVer", &ConvCodVer}, {"IndPerfil", &ConvIndPerfil}, {"IndFrt", &ConvIndFrt},
      {"TipoItem", &ConvTipoItem}, {"MotInv", &ConvMotInv}, {"OrigemProcesso", &ConvOrigemProcesso},
      {"IndPgto", &ConvIndPgto}, {"ApuracaoIPI", &ConvApuracaoIPI},
      {"OrigemProcessoNum", &ConvOrigemProcessoNum}, {"OrigemProcessoC111", &ConvOrigemProcessoC111}, {"OrigemDocto", &ConvOrigemDocto},
      {"IndBeneficio", &ConvIndBeneficio}, {"MovimentoBens", &ConvMovimentoBens},
      {"IndicadorDeducao", &ConvIndicadorDeducao}, {"IndicadorProcesso", &ConvIndicadorProcesso},
      {"IndicadorObrigacao", &ConvIndicadorObrigacao}, {"ConhecEmbarque", &ConvConhecEmbarque},
      {"ClasseConsumo", &ConvClasseConsumo}, {"TpLigacao1500", &ConvTpLigacao1500}, {"GrupoTensao", &ConvGrupoTensao},
      {"Dispositivo", &ConvDispositivo}, {"IndFrtD", &ConvIndFrtD}, {"FreteRedespacho", &ConvFreteRedespacho},
      {"TipoTitulo", &ConvTipoTitulo}, {"IndVeicOper", &ConvIndVeicOper}, {"CodMotRes", &ConvCodMotRes},
      {"TipoTarifa", &ConvTipoTarifa}, {"TipoTransporte", &ConvTipoTransporte},
      {"FinalidadeEmissaoDocumentoEletronico", &ConvFinalidadeDocE},
      {"FinEmissaoFaturaEletronica", &ConvFinEmissaoFatura}, {"IndReceita", &ConvIndReceita},
      {"ServicoPrestado", &ConvServicoPrestado},
  };
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second;
}

}  // namespace quinvo::sped::fiscal
