/*
 * Declares the enumerations together with constant tables that give each value its code, and the
 * functions that turn document text into a value and back. Tables built by CodigosTabela or
 * CodigosArray match by position, so the order of the enumerators is part of the data; those built
 * from explicit pairs are used where codes are missing, repeated or in another order. Two macros
 * stamp out the usual pair of converters, and the rest are written by hand when only one direction
 * is offered or the text needs extra work. The enumerations are unscoped, so all enumerator names
 * share one namespace and a new one must be unique across the header.
 */
#pragma once
// Enumerations of the service invoices (NFS-e) and their codes. Two families
// of converters live side by side and keep their different behaviour on a
// text that matches no code:
//  * the table family, StrToX(ok, text): any letter case, the first value of
//    the type with ok false when nothing matches, never raises;
//  * the array family, StrToX(text): exact, raises EFiscException
//    "Valor string inválido para <type>: <text>".
// XToStr gives the code of a value (the empty text for a value with none).
// No state, any thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/codes/code_table.h"

namespace quinvo::nfse {

using dfe::EFiscException;

// Table family: codes by ordinal, read without regard to letter case.
template <class E, std::size_t N>
constexpr dfe::TCodeTable<E, N> CodigosTabela(const std::string_view (&codes)[N]) {
  // The type name stays empty because this family reports failure through ok and puts no name in a
  // message. The table's length comes from the list of codes, not from the enumeration, so a
  // forgotten code shifts all the later ones by one value.
  auto t = dfe::MakeEnumCodes<E>({}, codes);
  // Changes a local copy during constant evaluation, so tables built by CodigosArray keep their
  // own rules.
  t.rules = dfe::kAnyCaseCodes;
  return t;
}

// Array family: codes by ordinal, exact, the type named in the error.
template <class E, std::size_t N>
constexpr dfe::TCodeTable<E, N> CodigosArray(std::string_view typeName, const std::string_view (&codes)[N]) {
  // The name passed in is what the error text shows, so it should be spelled exactly as the
  // enumeration is.
  return dfe::MakeEnumCodes<E>(typeName, codes);
}

// Defines two inline functions named after the stem: (StatusNFSe, kStatusNFSe) yields
// StatusNFSeToStr and StrToStatusNFSe. The enumeration is deduced from the table, which must
// therefore be declared before the macro is used. No semicolon follows a use, since the expansion
// ends with a function body.
#define QUINVO_NFSE_TABELA(Stem, table)                                                               \
  inline std::string Stem##ToStr(::quinvo::dfe::CodeEnumOf<decltype(table)> v) { return (table).ToStr(v); } \
  inline ::quinvo::dfe::CodeEnumOf<decltype(table)> StrTo##Stem(bool& ok, std::string_view s) {       \
    return (table).StrTo(ok, s);                                                                      \
  }
// Same naming as the macro above, but the reader has no ok argument: a caller that may meet
// unknown text has to catch EFiscException or use the table's TryStrTo.
#define QUINVO_NFSE_ARRAY(Stem, table)                                                                \
  inline std::string Stem##ToStr(::quinvo::dfe::CodeEnumOf<decltype(table)> v) { return (table).ToStr(v); } \
  inline ::quinvo::dfe::CodeEnumOf<decltype(table)> StrTo##Stem(std::string_view s) { return (table).StrTo(s); }

// ---- table family ----------------------------------------------------------

enum TStatusNFSe : uint8_t { snNormal, snCancelado, snSubstituido };
// Each code is the ordinal plus one. An unknown text comes back as snNormal, so ignoring ok would
// take an unreadable status for a normal invoice.
inline constexpr auto kStatusNFSe = CodigosTabela<TStatusNFSe>({"1", "2", "3"});
QUINVO_NFSE_TABELA(StatusNFSe, kStatusNFSe)

enum TVersaoNTPadraoNacional : uint8_t { ntPNNenhuma, ntPN009v101, ntPN009v102 };
// Only a reader is declared for this type, and by hand, because the macro's version would not
// trim.
inline constexpr auto kVersaoNTPadraoNacional =
    CodigosTabela<TVersaoNTPadraoNacional>({"0", "009.1.01", "009.1.02"});
// The text is trimmed first.
TVersaoNTPadraoNacional StrToVersaoNTPadraoNacional(bool& ok, std::string_view s);

enum TTipoEmissao : uint8_t { teNormalNFSe, teContigenciaNFSe };
// Letter codes, so "c" is read like "C". An unknown letter falls back to teNormalNFSe with ok
// false.
inline constexpr auto kTipoEmissao = CodigosTabela<TTipoEmissao>({"N", "C"});
QUINVO_NFSE_TABELA(TipoEmissao, kTipoEmissao)

enum TVersaoNFSe : uint8_t { ve100, ve101, ve102, ve103, ve200, ve201, ve202, ve203, ve204, ve302 };
// Versions stand in ascending order, so comparing values compares versions, ve103 < ve200. The
// list has gaps: "3.00" matches nothing and comes back as ve100 with ok false.
inline constexpr auto kVersaoNFSe =
    CodigosTabela<TVersaoNFSe>({"1.00", "1.01", "1.02", "1.03", "2.00", "2.01", "2.02", "2.03", "2.04", "3.02"});
QUINVO_NFSE_TABELA(VersaoNFSe, kVersaoNFSe)

enum TtpConsulta : uint8_t {
  tcPorNumero, tcPorFaixa, tcPorPeriodo, tcServicoPrestado, tcServicoTomado, tcPorCodigoVerificacao, tcPorChave
};
// The code is the ordinal plus one: tcPorChave has ordinal 6 and code "7". Casting the value to a
// number would give the wrong code.
inline constexpr auto ktpConsulta = CodigosTabela<TtpConsulta>({"1", "2", "3", "4", "5", "6", "7"});
QUINVO_NFSE_TABELA(tpConsulta, ktpConsulta)

enum TtpPeriodo : uint8_t { tpEmissao, tpCompetencia };
inline constexpr auto ktpPeriodo = CodigosTabela<TtpPeriodo>({"1", "2"});
// Only the reading direction is offered for this type, hence no macro.
inline TtpPeriodo StrTotpPeriodo(bool& ok, std::string_view s) { return ktpPeriodo.StrTo(ok, s); }

enum TtpRetorno : uint8_t { trXml, trPDF };
// The codes are words and letter case is ignored, so "pdf" gives trPDF. Any other text gives trXml
// with ok false.
inline constexpr auto ktpRetorno = CodigosTabela<TtpRetorno>({"XML", "PDF"});
inline TtpRetorno StrTotpRetorno(bool& ok, std::string_view s) { return ktpRetorno.StrTo(ok, s); }

enum TtpEmit : uint8_t { tePrestador, teTomador, teIntermediario };
// An unknown issuer kind is returned as tePrestador, with ok as the only sign of the failure.
inline constexpr auto ktpEmit = CodigosTabela<TtpEmit>({"1", "2", "3"});
QUINVO_NFSE_TABELA(tpEmit, ktpEmit)

enum TOptanteSN : uint8_t { osnNaoOptante, osnOptanteMEI, osnOptanteMEEPP };
// OptanteSNToDesc reads its texts by the same ordinals, so a new value needs both a code here and
// a text there.
inline constexpr auto kOptanteSN = CodigosTabela<TOptanteSN>({"1", "2", "3"});
QUINVO_NFSE_TABELA(OptanteSN, kOptanteSN)
std::string OptanteSNToDesc(TOptanteSN v);

enum TRegimeApuracaoSN : uint8_t { raFederaisMunicipalpeloSN, raFederaisSN, raFederaisMunicipalforaSN };
inline constexpr auto kRegimeApuracaoSN = CodigosTabela<TRegimeApuracaoSN>({"1", "2", "3"});
QUINVO_NFSE_TABELA(RegimeApuracaoSN, kRegimeApuracaoSN)

enum TcMotivo : uint8_t { cmDesenquadramento, cmEnquadramento, cmInclusao, cmExclusao, cmRejeicao, cmOutros };
// The last code breaks the sequence: cmOutros has ordinal 5 but code "99". A new reason belongs
// before it, with its code inserted at the same position.
inline constexpr auto kcMotivo = CodigosTabela<TcMotivo>({"01", "02", "03", "04", "05", "99"});
QUINVO_NFSE_TABELA(cMotivo, kcMotivo)

enum TtribISSQN : uint8_t { tiOperacaoTributavel, tiImunidade, tiExportacao, tiNaoIncidencia };
inline constexpr auto ktribISSQN = CodigosTabela<TtribISSQN>({"1", "2", "3", "4"});
QUINVO_NFSE_TABELA(tribISSQN, ktribISSQN)

enum TtpImunidade : uint8_t {
  timNenhum, timImunidade, timPatrimonio, timTemplos, timPatrimonioPartidos, timLivros, timFonogramas
};
// The empty code in front shifts the rest: timImunidade has ordinal 1 and code "0", timFonogramas
// ordinal 6 and code "5". Number and ordinal must not be mixed up.
inline constexpr auto ktpImunidade = CodigosTabela<TtpImunidade>({"", "0", "1", "2", "3", "4", "5"});
QUINVO_NFSE_TABELA(tpImunidade, ktpImunidade)

enum TtpRetISSQN : uint8_t { trNaoRetido, trRetidoPeloTomador, trRetidoPeloIntermediario };
inline constexpr auto ktpRetISSQN = CodigosTabela<TtpRetISSQN>({"1", "2", "3"});
QUINVO_NFSE_TABELA(tpRetISSQN, ktpRetISSQN)

enum TtpBM : uint8_t { tbIsencao, tbReducaoBCperc, tbReducaoBCvalor, tbAliquota, tbNenhum };
// Here the empty code is last, not first. An empty text thus means tbNenhum, while an unknown one
// falls back to tbIsencao with ok false, which is a real benefit kind.
inline constexpr auto ktpBM = CodigosTabela<TtpBM>({"1", "2", "3", "4", ""});
QUINVO_NFSE_TABELA(tpBM, ktpBM)

enum TtpSusp : uint8_t { tsNenhum, tsDecisaoJudicial, tsProcessoAdm };
// With the empty code in first place, an empty text and an unknown one both yield tsNenhum; ok
// separates the two.
inline constexpr auto ktpSusp = CodigosTabela<TtpSusp>({"", "1", "2"});
QUINVO_NFSE_TABELA(tpSusp, ktpSusp)

enum TtpRetPisCofins : uint8_t {
  // trVazio must stay last: tpRetPisCofinsToDesc takes the values below it as positions in its
  // list of texts.
  trpiscofinscsllNaoRetido, trpcRetido, trpcNaoRetido, trpiscofinscsllRetido, trpiscofinsRetidocsllNaoRetido,
  trPisRetidoCofinsCsllNaoRetido, trCofinsRetidoPisCsllNaoRetido, trCofinsCsllRetidoPisNaoRetido,
  trCsllRetidoPisCofinsNaoRetido, trPisCsllRetidoCofinsNaoRetido, trVazio
};
// For the ten real situations the code is the ordinal as one digit. trVazio is written as an empty
// text.
inline constexpr auto ktpRetPisCofins =
    CodigosTabela<TtpRetPisCofins>({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ""});
QUINVO_NFSE_TABELA(tpRetPisCofins, ktpRetPisCofins)
// The printed text of a withholding situation ("-" for trVazio).
std::string tpRetPisCofinsToDesc(TtpRetPisCofins v);

enum TindTotTrib : uint8_t { indNao, indSim };
// Ordinal and code agree here, "0" for no and "1" for yes. TindFinal below has them the other way
// round, so the two are not interchangeable.
inline constexpr auto kindTotTrib = CodigosTabela<TindTotTrib>({"0", "1"});
QUINVO_NFSE_TABELA(indTotTrib, kindTotTrib)

enum TambGer : uint8_t { agPrefeitura, agSistemaNacional };
// ambGerToDesc recognises agPrefeitura and describes everything else as the national system, so a
// third value would need a text of its own there.
inline constexpr auto kambGer = CodigosTabela<TambGer>({"1", "2"});
QUINVO_NFSE_TABELA(ambGer, kambGer)
std::string ambGerToDesc(TambGer v);

enum TtpEmis : uint8_t { tePadraoNacional, teProprio };
inline constexpr auto ktpEmis = CodigosTabela<TtpEmis>({"1", "2"});
QUINVO_NFSE_TABELA(tpEmis, ktpEmis)

enum TprocEmi : uint8_t { peWebService, peWebFisco, peAppFisco };
inline constexpr auto kprocEmi = CodigosTabela<TprocEmi>({"1", "2", "3"});
QUINVO_NFSE_TABELA(procEmi, kprocEmi)

enum TtpEvento : uint8_t {
  // The order is shared by kCodigosEvento here and kDescricoesEvento in the source file. teNenhum
  // must remain last: it has neither code nor description, and its ordinal is the bound that
  // guards both lists.
  teCancelamento, teCancelamentoSubstituicao, teAnaliseParaCancelamento, teCancelamentoDeferido,
  teCancelamentoIndeferido, teConfirmacaoPrestador, teConfirmacaoTomador, teConfirmacaoIntermediario,
  teConfirmacaoTacita, teRejeicaoPrestador, teRejeicaoTomador, teRejeicaoIntermediario, teAnulacaoRejeicao,
  teCancelamentoPorOficio, teBloqueioPorOficio, teDesbloqueioPorOficio, teNenhum
};
// A named array, not an inline list, because CodigoEvento also reads it directly to cut off the
// "e". There are sixteen codes for seventeen values, teNenhum being the one left out.
inline constexpr std::string_view kCodigosEvento[] = {
    "e101101", "e105102", "e101103", "e105104", "e105105", "e202201", "e203202", "e204203",
    "e205204", "e202205", "e203206", "e204207", "e205208", "e305101", "e305102", "e305103"};
inline constexpr auto ktpEvento = CodigosTabela<TtpEvento>(kCodigosEvento);
// Keeps the "e" of the stored code, giving "e101101", while CodigoEvento returns "101101". Pick
// the one the receiving field expects.
inline std::string tpEventoToStr(TtpEvento v) { return ktpEvento.ToStr(v); }
// Only the digits of the text count, with "e" in front: "101101" and
// "e101101" are both the cancellation.
TtpEvento StrTotpEvento(bool& ok, std::string_view s);
// Gives an empty text for teNenhum.
std::string tpEventoToDesc(TtpEvento v);
// The six digits of an event's code ("101101"); empty for teNenhum.
std::string CodigoEvento(TtpEvento v);

enum TParamMunic : uint8_t { pmAliquota, pmHistoricoAliquota, pmConvenio, pmRegimesEspeciais, pmRetencoes, pmBeneficios };
// The codes are words without accents. Only the writing direction gets a function below, so
// pmConvenio becomes "Convenio" but no reader is declared.
inline constexpr auto kParamMunic = CodigosTabela<TParamMunic>(
    {"Aliquota", "HistoricoAliquota", "Convenio", "RegimesEspeciais", "Retencoes", "Beneficios"});
inline std::string ParamMunicToStr(TParamMunic v) { return kParamMunic.ToStr(v); }

enum TNaoNIF : uint8_t { tnnNaoInformado, tnnDispensado, tnnNaoExigencia, tnnNenhum };
// The empty code belongs to tnnNenhum at the end, so "nothing given" differs from tnnNaoInformado,
// which is written as "0". An unknown text falls back to the latter with ok false.
inline constexpr auto kNaoNIF = CodigosTabela<TNaoNIF>({"0", "1", "2", ""});
QUINVO_NFSE_TABELA(NaoNIF, kNaoNIF)

enum TLocalPrestacao : uint8_t { lpMunicipio, lpForaMunicipio };
inline constexpr auto kLocalPrestacao = CodigosTabela<TLocalPrestacao>({"1", "2"});
QUINVO_NFSE_TABELA(LocalPrestacao, kLocalPrestacao)

enum TmodoEnvio : uint8_t { meAutomatico, meLoteAssincrono, meLoteSincrono, meUnitario, meTeste };
// These codes are display texts with accents, not numbers, so they must keep the same encoding as
// the rest of the source. meUnitario comes out as "Gerar NFSe".
inline constexpr auto kModoEnvio = CodigosTabela<TmodoEnvio>(
    {"Automatico", "Enviar Lote Assíncrono", "Enviar Lote Síncrono", "Gerar NFSe", "Teste de Envio de Lote"});
inline std::string ModoEnvioToStr(TmodoEnvio v) { return kModoEnvio.ToStr(v); }

enum TmdPrestacao : uint8_t {
  mpDesconhecido, mpTransfronteirico, mpConsumoBrasil, mpMovimentoTempPessoasFisicas, mpConsumoExterior,
  mpConsumoConcomitante, mpNenhum
};
// mpDesconhecido and mpNenhum are different answers: the first is written as "0", the second as an
// empty text.
inline constexpr auto kmdPrestacao = CodigosTabela<TmdPrestacao>({"0", "1", "2", "3", "4", "5", ""});
QUINVO_NFSE_TABELA(mdPrestacao, kmdPrestacao)

enum TvincPrest : uint8_t {
  vpSemVinculo, vpControlada, vpControladora, vpColigada, vpMatriz, vpFilial, vpOutro, vpDesconhecido
};
// vpDesconhecido has ordinal 7 but code "9"; up to vpOutro, "6", the ordinal is the code. "7" and
// "8" match nothing and give vpSemVinculo with ok false.
inline constexpr auto kvincPrest = CodigosTabela<TvincPrest>({"0", "1", "2", "3", "4", "5", "6", "9"});
QUINVO_NFSE_TABELA(vincPrest, kvincPrest)

enum TmecAFComexP : uint8_t {
  // Despite its name, mapsNenhum is a real answer with the code "01", and no value of this type
  // has an empty code.
  mapsDesconhecido, mapsNenhum, mapsACC, mapsACE, mapsBNDESPos, mapsBNDESPre, mapsFGE, mapsPROEXEqual,
  mapsPROEXFinanc
};
inline constexpr auto kmecAFComexP =
    CodigosTabela<TmecAFComexP>({"00", "01", "02", "03", "04", "05", "06", "07", "08"});
QUINVO_NFSE_TABELA(mecAFComexP, kmecAFComexP)

enum TmecAFComexT : uint8_t {
  matsDesconhecido, matsNenhum, matsAdmPublica, matsAlugueis, matsArredondamento, matsComissao, matsDespesas,
  matsEventosFIFASubsidiaria, matsEventosFIFA, matsFretes, matsMaterialAeronautico, matsPromocaoBens,
  matsPromocaoTuristicos, matsPromocaoBrasilExt, matsPromocaoServicoExt, matsRECINE, matsRECOPA, matsPatentes,
  matsREICOMP, matsREIDI, matsREPENEC, matsREPES, matsRETAERO, matsRETID, matsRoyalties, matsServicosAvaliacao,
  matsZPE
};
// The code is the ordinal in two digits, from "00" to "26" for matsZPE. A mechanism inserted in
// the middle would renumber nothing by itself: its code has to be put at the same position in this
// list.
inline constexpr auto kmecAFComexT = CodigosTabela<TmecAFComexT>(
    {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13",
     "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26"});
QUINVO_NFSE_TABELA(mecAFComexT, kmecAFComexT)

enum TMovTempBens : uint8_t { mtDesconhecido, mtNao, mtVincDeclImport, mtVincDeclExport };
// The fallback for an unknown text is mtDesconhecido, whose own code is "0"; ok false marks the
// difference.
inline constexpr auto kMovTempBens = CodigosTabela<TMovTempBens>({"0", "1", "2", "3"});
QUINVO_NFSE_TABELA(MovTempBens, kMovTempBens)

enum Tcateg : uint8_t { cLocacao, cSubLocacao, cArrendamento, cDireitoPassagem, cPermissao };
// Codes begin at "1" while ordinals begin at 0, so cPermissao is ordinal 4 and code "5".
inline constexpr auto kcateg = CodigosTabela<Tcateg>({"1", "2", "3", "4", "5"});
QUINVO_NFSE_TABELA(categ, kcateg)

enum Tobjeto : uint8_t { oFerrovia, oRodovia, oPostes, oCabos, oDutos, oCondutos };
inline constexpr auto kobjeto = CodigosTabela<Tobjeto>({"1", "2", "3", "4", "5", "6"});
QUINVO_NFSE_TABELA(objeto, kobjeto)

enum TcategVeic : uint8_t {
  cvDesconhecido, cvAutomovel, cvCaminhao, cvAutomovelComSemiReboque, cvCaminhaoComSemiReboque,
  cvAutomovelComReboque, cvCaminhaoComReboque, cvCaminhaoTratorComSemiReboque, cvMotocicleta, cvVeiculoEspecial,
  cvVeiculoIsento
};
// Code and ordinal agree, written in two digits: cvMotocicleta is 8 and "08", cvVeiculoIsento is
// 10 and "10".
inline constexpr auto kcategVeic =
    CodigosTabela<TcategVeic>({"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10"});
QUINVO_NFSE_TABELA(categVeic, kcategVeic)

enum Trodagem : uint8_t { trSimples, trDupla };
inline constexpr auto krodagem = CodigosTabela<Trodagem>({"1", "2"});
QUINVO_NFSE_TABELA(rodagem, krodagem)

// Kind of a deduction document (the provider base's codes; a provider may
// read others).
enum TtpDedRed : uint8_t {
  drAlimentacao, drMateriais, drProducaoExt, drReembolso, drRepasseConsorciado, drRepassePlanoSaude, drServicos,
  drSubEmpreitada, drProfissionalParceiro, drOutrasDeducoes
};
// The catch-all drOutrasDeducoes has ordinal 9 but code "99". Text "10" matches nothing and falls
// back to drAlimentacao with ok false.
inline constexpr auto ktpDedRed = CodigosTabela<TtpDedRed>({"1", "2", "3", "4", "5", "6", "7", "8", "9", "99"});
QUINVO_NFSE_TABELA(tpDedRed, ktpDedRed)

// Kind of an adjustment of the ISSQN base (technical note 009).
enum TtpAjusteBC : uint8_t {
  // The number in each name is its code, not its ordinal: tajbc99 is ordinal 6 and tajbc101 is
  // ordinal 7.
  tajbc2, tajbc5, tajbc6, tajbc7, tajbc8, tajbc9, tajbc99, tajbc101, tajbc102, tajbc103, tajbc104, tajbc105,
  tajbc199
};
// Array family; its error, like the lease adjustment's, has no accent.
inline constexpr auto ktpAjusteBC = CodigosArray<TtpAjusteBC>(
    "TtpAjusteBC", {"2", "5", "6", "7", "8", "9", "99", "101", "102", "103", "104", "105", "199"});
// Written by hand because the macro would also define StrTotpAjusteBC, which the source file
// implements with its own error text.
inline std::string tpAjusteBCToStr(TtpAjusteBC v) { return ktpAjusteBC.ToStr(v); }
TtpAjusteBC StrTotpAjusteBC(std::string_view s);

enum TtipoChaveDFe : uint8_t { tcNFSe, tcNFe, tcCTe, tcOutro };
// Array family: exact, raising on an unknown kind.
inline constexpr auto ktipoChaveDFe = CodigosArray<TtipoChaveDFe>("TtipoChaveDFe", {"1", "2", "3", "9"});
QUINVO_NFSE_ARRAY(tipoChaveDFe, ktipoChaveDFe)

enum TCST : uint8_t {
  // cstVazio comes first, which makes it the fallback for unknown text as well as the meaning of
  // the empty text. The digits in a name are the code, not the ordinal: cst49 is ordinal 11.
  cstVazio, cst00, cst01, cst02, cst03, cst04, cst05, cst06, cst07, cst08, cst09, cst49, cst50, cst51, cst52,
  cst53, cst54, cst55, cst56, cst60, cst61, cst62, cst63, cst64, cst65, cst66, cst67, cst70, cst71, cst72, cst73,
  cst74, cst75, cst98, cst99
};
// Must list one code per value in the same order as TCST. kCSTPis repeats these codes for its own
// type, so an added situation has to go into both.
inline constexpr auto kCST = CodigosTabela<TCST>(
    {"", "00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55",
     "56", "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"});
QUINVO_NFSE_TABELA(CST, kCST)

// ---- array family ----------------------------------------------------------

// The nature of the operation: its number as the code, noNenhum without one.
enum TnfseNaturezaOperacao : uint8_t {
  // The numbers have gaps, so a name's number is not its ordinal: no15 is followed by no17, which
  // has ordinal 16. Casting a number to this type would pick the wrong nature; use
  // StrToNaturezaOperacao.
  no0, no1, no2, no3, no4, no5, no6, no7, no8, no9, no10, no11, no12, no13, no14, no15, no17, no18, no50,
  no51, no52, no53, no54, no55, no56, no57, no58, no59, no60, no61, no62, no63, no64, no65, no66, no67, no68,
  no69, no70, no71, no72, no78, no79, no81, no91, no101, no102, no103, no104, no105, no106, no107, no108,
  no109, no110, no111, no112, no113, no114, no115, no116, no117, no118, no119, no121, no200, no201, no202,
  no203, no300, no301, no302, no304, no305, no400, no401, no501, no511, no512, no515, no521, no522, no539,
  no541, no549, no551, no601, no602, no603, no611, no612, no613, no615, no616, no621, no622, no701, no702,
  no704, no705, no711, no712, no901, no902, no911, no912, no921, no931, no951, no952, no971, no981, no991,
  noNenhum
};
// Positions must match the enumeration above, with the empty code at the end for noNenhum. A
// number that is not listed, such as "16", raises on reading. A nature added here does not gain a
// caption by itself; that needs a row in kLegendasNatureza.
inline constexpr auto kNaturezaOperacao = CodigosArray<TnfseNaturezaOperacao>(
    "TnfseNaturezaOperacao", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "17", "18",
                               "50", "51", "52", "53", "54", "55", "56", "57", "58", "59", "60",
                               "61", "62", "63", "64", "65", "66", "67", "68", "69", "70", "71",
                               "72", "78", "79", "81", "91", "101", "102", "103", "104", "105",
                               "106", "107", "108", "109", "110", "111", "112", "113", "114", "115",
                               "116", "117", "118", "119", "121", "200", "201", "202", "203", "300",
                               "301", "302", "304", "305", "400", "401", "501", "511", "512", "515",
                               "521", "522", "539", "541", "549", "551", "601", "602", "603", "611",
                               "612", "613", "615", "616", "621", "622", "701", "702", "704", "705",
                               "711", "712", "901", "902", "911", "912", "921", "931", "951", "952",
                               "971", "981", "991", ""});
QUINVO_NFSE_ARRAY(NaturezaOperacao, kNaturezaOperacao)

enum TfinNFSe : uint8_t { fnfsRegular, fnfsCredito, fnfsDebito };
inline constexpr auto kfinNFSe = CodigosArray<TfinNFSe>("TfinNFSe", {"0", "1", "2"});
QUINVO_NFSE_ARRAY(finNFSe, kfinNFSe)
std::string finNFSeToDesc(TfinNFSe v);

// "Yes" comes first, so ordinal and code are opposites: ifSim is 0 with code "1". Writing the
// ordinal would invert the answer, and a value-initialised variable means yes.
enum TindFinal : uint8_t { ifSim, ifNao };
inline constexpr auto kindFinal = CodigosArray<TindFinal>("TindFinal", {"1", "0"});
QUINVO_NFSE_ARRAY(indFinal, kindFinal)

enum TindDest : uint8_t { idTomadorAdquirenteDestinatarioIguais, idTomadorAdquirenteIguais };
inline constexpr auto kindDest = CodigosArray<TindDest>("TindDest", {"0", "1"});
QUINVO_NFSE_ARRAY(indDest, kindDest)

enum TIdLocalIncidencia : uint8_t {
  // Ordinal and code agree from 0 to 7, and there is no empty code that could stand for an unset
  // place.
  liMunicipio, liMunicipioAdquirente, liLocalEntrega, liLocalPrestacao, liLocalEvento, liLocalImovel,
  liLocalIncidenciaIBS, liViaExplorada
};
inline constexpr auto kIdLocalIncidencia =
    CodigosArray<TIdLocalIncidencia>("TIdLocalIncidencia", {"0", "1", "2", "3", "4", "5", "6", "7"});
QUINVO_NFSE_ARRAY(IdLocalIncidencia, kIdLocalIncidencia)

// Kind of a reimbursement, pass-through or apportionment document.
enum TtpReeRepRes : uint8_t { trrr01, trrr02, trrr03, trrr04, trrr99 };
// Matching is exact, so the leading zero is part of the code: "01" is read and "1" raises. trrr99
// has ordinal 4.
inline constexpr auto ktpReeRepRes = CodigosArray<TtpReeRepRes>("TtpReeRepRes", {"01", "02", "03", "04", "99"});
QUINVO_NFSE_ARRAY(tpReeRepRes, ktpReeRepRes)

// Kind of a base adjustment of a property lease; its error has no accent.
enum TtpAjusteBCLocImoveis : uint8_t { tabl01, tabl02, tabl03, tabl04, tabl99 };
inline constexpr auto ktpAjusteBCLocImoveis =
    CodigosArray<TtpAjusteBCLocImoveis>("TtpAjusteBCLocImoveis", {"01", "02", "03", "04", "99"});
// The reader stays out of line so that it can raise its own message; the array macro would define
// the same function name here.
inline std::string tpAjusteBCLocImoveisToStr(TtpAjusteBCLocImoveis v) { return ktpAjusteBCLocImoveis.ToStr(v); }
TtpAjusteBCLocImoveis StrTotpAjusteBCLocImoveis(std::string_view s);

// Kind of an operation with a government buyer.
enum TtpOperGovNFSe : uint8_t {
  togNenhum, togFornecimento, togRecebimentoPag, togFornecimentoRealizado, togRecebimentoPagPosterior,
  togFornecimentoRecebimento
};
// The empty code belongs to togNenhum, so an operation without a government buyer is written as an
// empty text and not as "0".
inline constexpr auto ktpOperGovNFSe =
    CodigosArray<TtpOperGovNFSe>("TtpOperGovNFSe", {"", "1", "2", "3", "4", "5"});
inline std::string tpOperGovNFSeToStr(TtpOperGovNFSe v) { return ktpOperGovNFSe.ToStr(v); }
// The quiet way to read this code: it returns false for an unknown text where StrTotpOperGovNFSe
// raises. Use it when the text may come from outside and a bad value should be reported, not
// thrown.
inline bool TryStrTotpOperGovNFSe(std::string_view s, TtpOperGovNFSe& v) { return ktpOperGovNFSe.TryStrTo(s, v); }
inline TtpOperGovNFSe StrTotpOperGovNFSe(std::string_view s) { return ktpOperGovNFSe.StrTo(s); }

enum TcMotivoEmisTI : uint8_t { meNenhum, meImportacao, meObrigadoEmitir, meEmitidoPorRecusa, meEmitidoPorRejeitar };
// meNenhum is written as an empty text, and from there on ordinal and code agree, meImportacao
// being 1 and "1".
inline constexpr auto kcMotivoEmisTI = CodigosArray<TcMotivoEmisTI>("TcMotivoEmisTI", {"", "1", "2", "3", "4"});
QUINVO_NFSE_ARRAY(cMotivoEmisTI, kcMotivoEmisTI)

enum TServicoAPIPadraoNacional : uint8_t {
  sapConsultarNFSeRPS, sapConsultarNFSePorChave, sapEnviarEvento, sapConsultarEvento, sapConsultarDFe,
  sapConsultarParam, sapObterDANFSE
};
// The codes are service names matched exactly, including letter case: "ConsultarDFe" is read,
// "consultardfe" raises.
inline constexpr auto kServicoAPIPadraoNacional = CodigosArray<TServicoAPIPadraoNacional>(
    "TServicoAPIPadraoNacional", {"ConsultarNFSeRPS", "ConsultarNFSePorChave", "EnviarEvento", "ConsultarEvento",
                                  "ConsultarDFe", "ConsultarParam", "ObterDANFSE"});
inline TServicoAPIPadraoNacional StrToServicoAPIPadraoNacional(std::string_view s) {
  return kServicoAPIPadraoNacional.StrTo(s);
}

// Whose address is the place of service: the taker's or the issuer's.
enum TLogradouroLocalPrestacaoServico : uint8_t { llpTomador, llpPrestador };
// Codes start at "1". As the array family raises, an empty text is an error here and does not
// silently become llpTomador.
inline constexpr auto kLogradouroLocalPrestacaoServico =
    CodigosArray<TLogradouroLocalPrestacaoServico>("TLogradouroLocalPrestacaoServico", {"1", "2"});
inline TLogradouroLocalPrestacaoServico StrToLogradouroLocalPrestacaoServico(std::string_view s) {
  return kLogradouroLocalPrestacaoServico.StrTo(s);
}

// ---- codes the providers give (no converter here) --------------------------

enum TStatusRPS : uint8_t { srNormal, srCancelado };
// snSim is the zero value, so a variable left value-initialised means yes. Set it explicitly where
// "no" is the intended default.
enum TnfseSimNao : uint8_t { snSim, snNao };
// Adds a third state to yes and no. kSimNaoOpc below gives snoNenhum the empty code, whereas
// StrToSimNao reads an empty text as no.
enum TnfseSimNaoOpc : uint8_t { snoSim, snoNao, snoNenhum };
enum TTipoRPS : uint8_t { trRPS, trNFConjugada, trCupom, trNone };
// kExigibilidadeISS and ExigibilidadeISSDescricao both go by this order, so a new value needs an
// entry in each at the same position.
enum TnfseExigibilidadeISS : uint8_t {
  exiExigivel, exiNaoIncidencia, exiIsencao, exiExportacao, exiImunidade, exiSuspensaDecisaoJudicial,
  exiSuspensaProcessoAdministrativo, exiISSFixo
};
// rtPrestador has no code in kResponsavelRetencao and no caption; a provider that supports it must
// supply its own code.
enum TnfseResponsavelRetencao : uint8_t { rtTomador, rtPrestador, rtIntermediario, rtNenhum };
// The last two values have no code in kSituacaoTributaria, so SituacaoTributariaToStr gives an
// empty text for them, the same as for stNenhum.
enum TnfseSituacaoTributaria : uint8_t {
  stRetencao, stNormal, stSubstituicao, stNenhum, stRetidoForaMunicipio, stDevidoForaMunicipioNaoRetido
};
// The order up to retOutros fixes both the code and the caption, which are looked up by ordinal.
// New regimes therefore go after it, or the numbers of the existing ones would shift.
enum TnfseRegimeEspecialTributacao : uint8_t {
  retNenhum, retMicroempresaMunicipal, retEstimativa, retSociedadeProfissionais, retCooperativa,
  retMicroempresarioIndividual, retMicroempresarioEmpresaPP, retLucroReal, retLucroPresumido, retSimplesNacional,
  retImune, retEmpresaIndividualRELI, retEmpresaPP, retMicroEmpresario, retOutros, retMovimentoMensal,
  retISSQNAutonomos, retISSQNSociedade, retNotarioRegistrador, retTribFaturamentoVariavel, retFixo, retIsencao,
  retExigibSuspensaJudicial, retExigibSuspensaAdm
};

// ---- the provider base's text codes ------------------------------------------
// Any letter case; an unknown text gives the table's first value with ok false.
// A provider may read other codes: its own converters call these by default.

enum TSituacaoLoteRps : uint8_t {
  // These four have the codes "1" to "4" and a description. The states below have neither in the
  // tables here, so a provider that reports them needs its own reader.
  sLoteNaoRecibo, sLoteNaoProcessado, sLoteProcessadoErro, sLoteProcessadoSucesso,
  // The states some providers add (a batch with warnings, in processing, validated, imported).
  sLoteProcessadoAviso, sLoteEmProcessamento, sLoteValidado, sLoteImportado
};
inline constexpr auto kSituacaoLoteRps = CodigosTabela<TSituacaoLoteRps>({"1", "2", "3", "4"});
QUINVO_NFSE_TABELA(SituacaoLoteRps, kSituacaoLoteRps)
std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps v);

// Used for reading only. snNao appears twice so that an empty text counts as no. Any other unknown
// text gives the first pair, snSim, with ok false, so a caller that skips the check would read
// rubbish as yes.
QUINVO_CODE_PAIRS(kSimNaoLeitura, TnfseSimNao, {{snSim, "1"}, {snNao, "2"}, {snNao, ""}});
// Written apart from the reading table, where snNao has two codes; here "no" is written as "2" and
// not as an empty text.
inline std::string SimNaoToStr(TnfseSimNao v) { return v == snSim ? "1" : "2"; }
inline TnfseSimNao StrToSimNao(bool& ok, std::string_view s) { return kSimNaoLeitura.StrTo(ok, s); }

// Four codes for six values. The empty text is stNenhum, while an unknown one falls back to
// stRetencao with ok false.
inline constexpr auto kSituacaoTributaria =
    CodigosTabela<TnfseSituacaoTributaria>({"1", "2", "3", ""});
inline std::string SituacaoTributariaToStr(TnfseSituacaoTributaria v) { return kSituacaoTributaria.ToStr(v); }
inline TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, std::string_view s) {
  return kSituacaoTributaria.StrTo(ok, s);
}
// "1 - Sim", "2 - Nao", "3 - Substituicao"; empty for the others.
std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria v);

// trNone has the code "0" although it is the last value, ordinal 3. An unknown text is returned as
// trRPS.
inline constexpr auto kTipoRPS = CodigosTabela<TTipoRPS>({"1", "2", "3", "0"});
QUINVO_NFSE_TABELA(TipoRPS, kTipoRPS)

inline constexpr auto kStatusRPS = CodigosTabela<TStatusRPS>({"1", "2"});
QUINVO_NFSE_TABELA(StatusRPS, kStatusRPS)

// retNenhum "", then "1" to "14" up to retOutros; later values have no code.
inline constexpr auto kRegimeEspecialTributacao = CodigosTabela<TnfseRegimeEspecialTributacao>(
    {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"});
// Only a reader is declared; "14" gives retOutros and "15" gives retNenhum with ok false.
inline TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
  return kRegimeEspecialTributacao.StrTo(ok, s);
}

// Explicit pairs, since rtPrestador has no code and a list by position could not skip it. An empty
// text is rtNenhum; an unknown one comes back as rtTomador with ok false. The writer is declared
// further down because it raises for the missing value.
QUINVO_CODE_PAIRS(kResponsavelRetencao, TnfseResponsavelRetencao,
                  {{rtTomador, "1"}, {rtIntermediario, "2"}, {rtNenhum, ""}});
inline TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, std::string_view s) {
  return kResponsavelRetencao.StrTo(ok, s);
}

// Codes are the ordinal plus one, so "8" is exiISSFixo, ordinal 7. "0" and the empty text match
// nothing and give exiExigivel with ok false.
inline constexpr auto kExigibilidadeISS = CodigosTabela<TnfseExigibilidadeISS>({"1", "2", "3", "4", "5", "6", "7", "8"});
inline TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, std::string_view s) {
  return kExigibilidadeISS.StrTo(ok, s);
}


// The codes of the general INI layout and of the own-layout providers.
enum TEmpreitadaGlobal : uint8_t { EgConstrucaoCivil, EgOutros };
inline constexpr auto kEmpreitadaGlobal = CodigosTabela<TEmpreitadaGlobal>({"1", "2"});
QUINVO_NFSE_TABELA(EmpreitadaGlobal, kEmpreitadaGlobal)

enum TnfseFrete : uint8_t { tfPrestador, tfTomador };
// Starts at "0", unlike most two-value codes in this header, so tfPrestador is "0" and tfTomador
// "1".
inline constexpr auto knfseFrete = CodigosTabela<TnfseFrete>({"0", "1"});
QUINVO_NFSE_TABELA(Frete, knfseFrete)

enum TnfseCanhoto : uint8_t { tcNenhum, tcCabecalho, tcRodape };
inline constexpr auto knfseCanhoto = CodigosTabela<TnfseCanhoto>({"0", "1", "2"});
QUINVO_NFSE_TABELA(Canhoto, knfseCanhoto)

enum TRegRec : uint8_t {
  regNenhum, regMovimento, regCancelado, regIsento, regImune, regNaoIncidencia, regEstimativa, regSocLiberal,
  regSimplesNacional, regMEI
};
// The codes skip numbers: "01", "05", "06" and "10" are absent. regNaoIncidencia has ordinal 5 and
// code "07", and "01" is read as regNenhum with ok false.
inline constexpr auto kRegRec =
    CodigosTabela<TRegRec>({"", "00", "02", "03", "04", "07", "08", "09", "11", "12"});
QUINVO_NFSE_TABELA(RegRec, kRegRec)

enum TFrmRec : uint8_t {
  frmNenhum, frmNormal, frmRetidoNaFonte, frmSimplesNacional, frmFixoAnual, frmSemRecolhimento,
  frmDevidoOutroMunicipio, frmFixoMensal
};
// "02" is missing, so frmRetidoNaFonte, "01", is followed by frmSimplesNacional, "03". The text
// "02" yields frmNenhum with ok false.
inline constexpr auto kFrmRec = CodigosTabela<TFrmRec>({"", "00", "01", "03", "04", "05", "06", "07"});
QUINVO_NFSE_TABELA(FrmRec, kFrmRec)

enum TOperacao : uint8_t { toSemDeducao, toComDeducaoMateriais, toImuneIsenta, toDevolucaoSimplesRemessa, toIntermediacao };
// The letters run from A to D and then jump to "J" for toIntermediacao. Lower case is accepted on
// reading; writing gives the capital.
inline constexpr auto kOperacao = CodigosTabela<TOperacao>({"A", "B", "C", "D", "J"});
QUINVO_NFSE_TABELA(Operacao, kOperacao)

enum TUnidade : uint8_t { tuHora, tuQtde, tuMetroQuadrado, tuMetro, tuUnidadeMigrada5, tuMetroCubico, tuQuilo };
// The code is the ordinal plus one. An unknown unit falls back to tuHora, so ok must be checked
// before a quantity is interpreted.
inline constexpr auto kUnidade = CodigosTabela<TUnidade>({"1", "2", "3", "4", "5", "6", "7"});
QUINVO_NFSE_TABELA(Unidade, kUnidade)

enum TTipoLancamento : uint8_t {
  tlDevidoNoMunicPrestador, tlDevidoNoMunicTomador, tlSimplesNacional, tlIsentoImune, tlCancelado
};
// The letters are not initials throughout: tlSimplesNacional is "P" and tlIsentoImune is "R". Look
// the code up instead of deriving it from the name.
inline constexpr auto kTipoLancamento = CodigosTabela<TTipoLancamento>({"N", "T", "P", "R", "C"});
QUINVO_NFSE_TABELA(TipoLancamento, kTipoLancamento)

// The PIS/COFINS situation of the values block: the codes of TCST.
enum TCSTPis : uint8_t {
  cstPisVazio, cstPis00, cstPis01, cstPis02, cstPis03, cstPis04, cstPis05, cstPis06, cstPis07, cstPis08, cstPis09,
  cstPis49, cstPis50, cstPis51, cstPis52, cstPis53, cstPis54, cstPis55, cstPis56, cstPis60, cstPis61, cstPis62,
  cstPis63, cstPis64, cstPis65, cstPis66, cstPis67, cstPis70, cstPis71, cstPis72, cstPis73, cstPis74, cstPis75,
  cstPis98, cstPis99
};
// Kept parallel to kCST, so equal positions mean equal codes in both types: cstPis49 and cst49 are
// each ordinal 11 with code "49". The types remain distinct to the compiler, and going from one to
// the other needs a cast or a trip through the text.
inline constexpr auto kCSTPis = CodigosTabela<TCSTPis>(
    {"", "00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55",
     "56", "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"});
QUINVO_NFSE_TABELA(CSTPis, kCSTPis)

enum TTipoPessoa : uint8_t { tpPFNaoIdentificada, tpPF, tpPJdoMunicipio, tpPJforaMunicipio, tpPJforaPais };
inline constexpr auto kTipoPessoa = CodigosTabela<TTipoPessoa>({"1", "2", "3", "4", "5"});
QUINVO_NFSE_TABELA(TipoPessoa, kTipoPessoa)

enum TSituacaoTrib : uint8_t {
  tsTributadaNoPrestador, tsTibutadaNoTomador, tsIsenta, tsImune, tsNaoTributada, tsFixo, tsOutroMunicipio
};
// tsFixo and tsOutroMunicipio have no pair, so they are written as an empty text and cannot be
// read back. An unknown text becomes tsTributadaNoPrestador with ok false.
QUINVO_CODE_PAIRS(kSituacaoTrib, TSituacaoTrib,
                  {{tsTributadaNoPrestador, "tp"}, {tsTibutadaNoTomador, "tt"}, {tsIsenta, "is"}, {tsImune, "im"},
                   {tsNaoTributada, "nt"}});
QUINVO_NFSE_TABELA(SituacaoTrib, kSituacaoTrib)

enum TTributacao : uint8_t {
  ttIsentaISS, ttNaoIncidencianoMunic, ttImune, ttExigibilidadeSusp, ttNaoTributavel, ttTributavel,
  ttTributavelFixo, ttTributavelSN, ttMEI
};
// TributacaoDescricao prints the same letters from a list in this order: ttTributavelFixo is
// ordinal 6, code "G" and caption "G - Tributável Fixo".
inline constexpr auto kTributacao = CodigosTabela<TTributacao>({"C", "E", "F", "K", "N", "T", "G", "H", "M"});
QUINVO_NFSE_TABELA(Tributacao, kTributacao)

// The captions the printed forms show for a code (empty for a value without
// one). Yes/no: "Sim" for snSim, "Não" for every other value.
std::string SimNaoDescricao(TnfseSimNao v);
// Empty for both rtPrestador and rtNenhum, so an empty caption does not show which of the two was
// set.
std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao v);
std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v);
std::string ExigibilidadeISSDescricao(TnfseExigibilidadeISS v);
std::string TributacaoDescricao(TTributacao v);
// Empty for the many natures without a row in the caption list, even though they have a code. Fall
// back to NaturezaOperacaoToStr if something must be printed.
std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao v);

enum TTipoDeducao : uint8_t {
  tdNenhum, tdMateriais, tdSubEmpreitada, tdValor, tdVeiculacao, tdPercentual, tdPercMateriais, tdIntermediacao,
  tdEquipamento, tdServicos, tdConstrucaoCivil, tdMercadorias, tdDeducaoVal, tdDecisJudicial,
  tdDeducaoIncentivoFiscal
};
// Pairs are needed because the codes do not follow the enumeration: tdPercentual has ordinal 5 and
// code "3", tdValor ordinal 3 and code "4". The kinds from tdEquipamento on, and tdSubEmpreitada,
// have no code here and are written as an empty text.
QUINVO_CODE_PAIRS(kTipoDeducao, TTipoDeducao,
                  {{tdNenhum, "1"}, {tdMateriais, "2"}, {tdPercentual, "3"}, {tdValor, "4"}, {tdPercMateriais, "5"},
                   {tdVeiculacao, "6"}, {tdIntermediacao, "7"}});
QUINVO_NFSE_TABELA(TipoDeducao, kTipoDeducao)

enum TDeducaoPor : uint8_t { dpNenhum, dpPercentual, dpValor };
// The codes are words, and the empty text means dpNenhum. Since letter case is ignored, "VALOR" is
// read as dpValor.
inline constexpr auto kDeducaoPor = CodigosTabela<TDeducaoPor>({"", "Percentual", "Valor"});
QUINVO_NFSE_TABELA(DeducaoPor, kDeducaoPor)

enum TTipoTributacaoRPS : uint8_t {
  ttTribnoMun, ttTribforaMun, ttTribnoMunIsento, ttTribforaMunIsento, ttTribnoMunImune, ttTribforaMunImune,
  ttTribnoMunSuspensa, ttTribforaMunSuspensa, ttExpServicos, ttSimplesNacional, ttRetidonoMun
};
// Nine codes for eleven values: the list ends at ttExpServicos with "P". ttSimplesNacional and
// ttRetidonoMun are written as an empty text, which would not be read back as either of them.
inline constexpr auto kTipoTributacaoRPS =
    CodigosTabela<TTipoTributacaoRPS>({"T", "F", "A", "B", "M", "N", "X", "V", "P"});
QUINVO_NFSE_TABELA(TipoTributacaoRPS, kTipoTributacaoRPS)

enum TnfseCondicaoPagamento : uint8_t {
  cpAVista, cpNaApresentacao, cpAPrazo, cpCartaoCredito, cpCartaoDebito, cpDeposito, cpCheque, cpPIX
};
// Debit and credit card stand in the opposite order to the enumeration, "4" for cpCartaoDebito and
// "5" for cpCartaoCredito, so the code cannot be computed from the ordinal. cpDeposito, cpCheque
// and cpPIX have no code and give an empty text.
QUINVO_CODE_PAIRS(kCondicaoPag, TnfseCondicaoPagamento,
                  {{cpAVista, "1"}, {cpNaApresentacao, "2"}, {cpAPrazo, "3"}, {cpCartaoDebito, "4"},
                   {cpCartaoCredito, "5"}});
QUINVO_NFSE_TABELA(CondicaoPag, kCondicaoPag)

inline constexpr auto kSimNaoOpc = CodigosTabela<TnfseSimNaoOpc>({"1", "2", ""});
QUINVO_NFSE_TABELA(SimNaoOpc, kSimNaoOpc)
// Raises EFiscException for a value with no code (rtPrestador).
std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao v);
// Unlike the withholding writer above, this one needs no check of its own, because all eight
// values have a code.
inline std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS v) { return kExigibilidadeISS.ToStr(v); }

// ---- settings and switches -------------------------------------------------

enum TStatusFiscNFSe : uint8_t {
  stNFSeIdle, stNFSeRecepcao, stNFSeConsultaSituacao, stNFSeConsulta, stNFSeCancelamento, stNFSeSubstituicao,
  stNFSeImprimir, stNFSeEmail, stNFSeAbrirSessao, stNFSeFecharSessao, stNFSeAguardaProcesso,
  stNFSeEnvioWebService, stNFSeGerarToken, stNFSeConsultarEvento, stNFSeConsultarDFe, stNFSeConsultarParam,
  stNFSeConsultarSeqRps, stNFSeConsultarLinkNFSe, stNFSEObterDANFSE
};
enum TtpXML : uint8_t { txmlRPS, txmlNFSe, txmlEspelho };
enum TFormatoArq : uint8_t { tfaXml, tfaJson, tfaTxt };
// taConfigProvedor is the zero value, so a value-initialised setting leaves the choice of signing
// to the provider's configuration.
enum TAssinaturas : uint8_t { taConfigProvedor, taAssinar, taNaoAssinar };
enum TLayout : uint8_t { loABRASF, loProprio, loPadraoNacional };
enum TFormatoDiscriminacao : uint8_t { fdNenhum, fdConsolidado, fdTabulado, fdJson };
enum TLayoutNFSe : uint8_t { lnfsProvedor, lnfsPadraoNacionalv1, lnfsPadraoNacionalv101 };

// The order is that of kCaptionsMetodo, and tmObterDANFSE must stay last because MetodoToStr and
// the length check both use it as the end. An operation added after it needs both bounds changed
// as well as a caption.
enum TMetodo : uint8_t {
  tmRecepcionar, tmConsultarSituacao, tmConsultarLote, tmConsultarNFSePorRps, tmConsultarNFSe,
  tmConsultarNFSePorFaixa, tmConsultarNFSeServicoPrestado, tmConsultarNFSeServicoTomado, tmCancelarNFSe, tmGerar,
  tmGerarLote, tmRecepcionarSincrono, tmSubstituirNFSe, tmAbrirSessao, tmFecharSessao, tmTeste, tmTodos,
  tmGerarToken, tmEnviarEvento, tmConsultarEvento, tmConsultarDFe, tmConsultarParam, tmConsultarSeqRps,
  tmConsultarLinkNFSe, tmConsultarNFSePorChave, tmObterDANFSE
};
// The caption of an operation ("Recepcionar Lote Assíncrono" ...).
std::string MetodoToStr(TMetodo v);

// The list file holds one macro call per provider, and whoever includes it decides what a call
// means: here an enumerator, in the source file a quoted name. A provider is therefore added in
// one place and both follow.
#define QUINVO_NFSE_PROVEDOR(name) name,
enum TnfseProvedor : uint8_t {
#include "nfse/model/provedores.inc"
};
#undef QUINVO_NFSE_PROVEDOR
// Counts from the last provider by name. When another is appended after it, this line must name
// the new one, or the length check in the source file stops the build. Loops and bounds over the
// providers rely on this number.
inline constexpr int kQuantidadeProvedores = proXTRTecnologia + 1;
// "pro" and the name, matched without regard to letter case; an unknown or
// empty name gives proNenhum.
TnfseProvedor StrToProvedor(std::string_view nome);
// The value's name ("proGinfes").
std::string_view NomeProvedor(TnfseProvedor p);

// ---- helpers ---------------------------------------------------------------

// A number written in digits only; 0 for anything else (empty, signs, letters
// or a number too large).
long long NumeroDoTexto(std::string_view s);
// An identifier from its first pair of consecutive digits on ("NFS" + key
// gives the key); empty when it has none.
std::string RemoverPrefixoChave(std::string_view id);

// ---- descriptions ----------------------------------------------------------

// 100 "NFS-e Gerada" ... 103; any other code as decimal text.
std::string cStatToDesc(int cStat);
// The DPS layout version of a technical-note level.
std::string VersaoDPSPorNT(TVersaoNTPadraoNacional nt, std::string_view versao);

}  // namespace quinvo::nfse
