/*
 * Places each CT-e enumeration beside the table that gives its members their codes, and declares
 * the lookups for models, versions, layouts and schemas. Most tables pair a member with its code,
 * so codes may have gaps and the first row serves as the fallback. kModeloNF, kclassDuto and
 * ktpContratacao list bare codes instead, matched to members by position, and their readers raise
 * instead of clearing ok. The enumerations are unscoped, so all member names share one namespace
 * and must differ even where prefixes such as tc, tm, tp and td recur.
 */
#pragma once
// The enumerations of the CT-e family (CT-e model 57, CT-e OS 67, GTV-e 64
// and the simplified CT-e) with their code texts (XML and INI), the texts the
// DACTE prints and the service, schema, model and version names. Each
// enumeration is one table; the named routines are generated from it.
//
// XxxToStr gives the code text ("" for a value without one); StrToXxx(ok,
// text) reads a code without regard to letter case and, when nothing matches,
// clears ok and gives the table's first member. StrToModeloNF, StrToclassDuto
// and StrTotpContratacao read exactly and raise
// "Valor string inválido para <type>: <text>".
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/codes/code_table.h"
#include "dfe/codes/conversions.h"

namespace quinvo::cte {

using dfe::TFiscTipoEvento;
using dfe::TModal;

// ---- document content ----
enum TTipoCTe : uint8_t { tcNormal, tcComplemento, tcAnulacao, tcSubstituto, tcGTVe, tcCTeSimp, tcSubstCTeSimpl };
// An unknown code reads as tcNormal with ok false, so a caller that ignores ok would take a bad
// document type for an ordinary CT-e.
QUINVO_CODE_PAIRS(kTipoCTe, TTipoCTe,
                  {{tcNormal, "0", "NORMAL"},
                   {tcComplemento, "1", "COMPLEMENTO"},
                   {tcAnulacao, "2", "ANULAÇÃO"},
                   {tcSubstituto, "3", "SUBSTITUTO"},
                   {tcGTVe, "4", "GTVe"},
                   {tcCTeSimp, "5", "CTe Simplificado"},
                   {tcSubstCTeSimpl, "6", "CTe Simplificado Substituto"}});
QUINVO_CODES_OK(TipoCTe, kTipoCTe)
QUINVO_CODE_TEXT(TipoCTeToTexto, kTipoCTe)

enum TFormaPagamento : uint8_t { fpPago, fpAPagar, fpOutros };
// The fallback is fpPago: without a look at ok, an unreadable code passes for a paid freight.
QUINVO_CODE_PAIRS(kFormaPagamento, TFormaPagamento,
                  {{fpPago, "0", "PAGO"}, {fpAPagar, "1", "A PAGAR"}, {fpOutros, "2", "OUTROS"}});
QUINVO_CODES_OK(FormaPagamento, kFormaPagamento)
QUINVO_CODE_TEXT(FormaPagamentoToTexto, kFormaPagamento)

enum TTipoServico : uint8_t {
  tsNormal, tsSubcontratacao, tsRedespacho, tsIntermediario, tsMultimodal, tsTranspPessoas, tsTranspValores,
  tsExcessoBagagem, tsGTV
};
// There is no code "5", so from tsTranspPessoas on the member's number and its code differ: that
// member is 5 and its code "6". Convert through the table, not with a cast.
QUINVO_CODE_PAIRS(kTipoServico, TTipoServico,
                  {{tsNormal, "0", "NORMAL"},
                   {tsSubcontratacao, "1", "SUBCONTRATAÇÃO"},
                   {tsRedespacho, "2", "REDESPACHO"},
                   {tsIntermediario, "3", "REDESP. INTERMEDIÁRIO"},
                   {tsMultimodal, "4", "VINC. A MULTIMODAL"},
                   {tsTranspPessoas, "6", "TRANSP. PESSOAS"},
                   {tsTranspValores, "7", "TRANSP. VALORES"},
                   {tsExcessoBagagem, "8", "EXCESSO BAGAGEM"},
                   {tsGTV, "9", "GTV"}});
QUINVO_CODES_OK(TipoServico, kTipoServico)
QUINVO_CODE_TEXT(TipoServicoToTexto, kTipoServico)

enum TRetira : uint8_t { rtSim, rtNao };
// Yes is "0" and no is "1", the reverse of kLotacao. A TRetira used as a condition would therefore
// be inverted, since rtSim is zero.
QUINVO_CODE_PAIRS(kRetira, TRetira, {{rtSim, "0"}, {rtNao, "1"}});
QUINVO_CODES_OK(Retira, kRetira)

enum TTomador : uint8_t { tmRemetente, tmExpedidor, tmRecebedor, tmDestinatario, tmOutros };
// The first four members point at a party of the document. tmOutros does not, so TomadorDe in the
// contingency key needs the taker's own group for it.
QUINVO_CODE_PAIRS(kTomador, TTomador,
                  {{tmRemetente, "0", "REMETENTE"},
                   {tmExpedidor, "1", "EXPEDIDOR"},
                   {tmRecebedor, "2", "RECEBEDOR"},
                   {tmDestinatario, "3", "DESTINATARIO"},
                   {tmOutros, "4", "OUTROS"}});
QUINVO_CODES_OK(Tomador, kTomador)
QUINVO_CODE_TEXT(TomadorToTexto, kTomador)

enum TCRT : uint8_t { crtNenhum, crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtSimplesNacionalMEI };
// The empty text is a code here: an absent value reads as crtNenhum with ok true, and crtNenhum is
// written as "".
QUINVO_CODE_PAIRS(kCRTCTe, TCRT,
                  {{crtNenhum, ""},
                   {crtSimplesNacional, "1"},
                   {crtSimplesExcessoReceita, "2"},
                   {crtRegimeNormal, "3"},
                   {crtSimplesNacionalMEI, "4"}});
QUINVO_CODES_OK(CRTCTe, kCRTCTe)

enum TTipoDataPeriodo : uint8_t { tdSemData, tdNaData, tdAteData, tdApartirData, tdNoPeriodo, tdNaoInformado };
// tdNaoInformado has the number 5 but the code "-1", which the unsigned base type could not hold.
// A zeroed field means tdSemData, not tdNaoInformado.
QUINVO_CODE_PAIRS(kTipoDataPeriodo, TTipoDataPeriodo,
                  {{tdSemData, "0"},
                   {tdNaData, "1"},
                   {tdAteData, "2"},
                   {tdApartirData, "3"},
                   {tdNoPeriodo, "4"},
                   {tdNaoInformado, "-1"}});
QUINVO_CODES_OK(TipoDataPeriodo, kTipoDataPeriodo)

enum TTipoHorarioIntervalo : uint8_t {
  thSemHorario, thNoHorario, thAteHorario, thApartirHorario, thNoIntervalo, thNaoInformado
};
// The codes match those of kTipoDataPeriodo one for one, yet the types stay separate, so a date
// code and a time code each need their own reader.
QUINVO_CODE_PAIRS(kTipoHorarioIntervalo, TTipoHorarioIntervalo,
                  {{thSemHorario, "0"},
                   {thNoHorario, "1"},
                   {thAteHorario, "2"},
                   {thApartirHorario, "3"},
                   {thNoIntervalo, "4"},
                   {thNaoInformado, "-1"}});
QUINVO_CODES_OK(TipoHorarioIntervalo, kTipoHorarioIntervalo)

enum TModeloNF : uint8_t { moNF011AAvulsa, moNFProdutor };
// Position decides: member 0 is "01" and member 1 is "04". A new member must be added at the same
// place in both lists. The reader is exact, so "1" raises.
inline constexpr auto kModeloNF = dfe::MakeEnumCodes<TModeloNF>("TModeloNF", {"01", "04"});
QUINVO_CODES_TO_STR(ModeloNF, kModeloNF)
QUINVO_CODES_STR_TO(ModeloNF, kModeloNF)

enum TTipoDocumento : uint8_t { tdDeclaracao, tdDutoviario, tdCFeSAT, tdNFCe, tdOutros };
// Codes are compared as text with both digits. "0" does not match "00": it still returns
// tdDeclaracao, but only as the fallback, with ok false.
QUINVO_CODE_PAIRS(kTipoDocumento, TTipoDocumento,
                  {{tdDeclaracao, "00"}, {tdDutoviario, "10"}, {tdCFeSAT, "59"}, {tdNFCe, "65"}, {tdOutros, "99"}});
QUINVO_CODES_OK(TipoDocumento, kTipoDocumento)

enum TTipoDocumentoAnterior : uint8_t {
  daCTRC, daCTAC, daACT, daNF7, daNF27, daCAN, daCTMC, daATRE, daDTA, daCAI, daCCPI, daCA, daTIF, daBL, daOutros
};
// Number and code agree from 0 to 13 and then part: daOutros is member 14 with the code "99".
QUINVO_CODE_PAIRS(kTipoDocumentoAnterior, TTipoDocumentoAnterior,
                  {{daCTRC, "00"}, {daCTAC, "01"}, {daACT, "02"}, {daNF7, "03"}, {daNF27, "04"},
                   {daCAN, "05"}, {daCTMC, "06"}, {daATRE, "07"}, {daDTA, "08"}, {daCAI, "09"},
                   {daCCPI, "10"}, {daCA, "11"}, {daTIF, "12"}, {daBL, "13"}, {daOutros, "99"}});
QUINVO_CODES_OK(TipoDocumentoAnterior, kTipoDocumentoAnterior)

enum TRspSeg : uint8_t {
  rsRemetente, rsExpedidor, rsRecebedor, rsDestinatario, rsEmitenteCTe, rsTomadorServico
};
// Codes "0" to "3" name the same parties as in kTomador, but "4" is the issuer here and another
// taker there, so a value must not be cast from one type to the other.
QUINVO_CODE_PAIRS(kRspSeg, TRspSeg,
                  {{rsRemetente, "0", "REMETENTE"},
                   {rsExpedidor, "1", "EXPEDIDOR"},
                   {rsRecebedor, "2", "RECEBEDOR"},
                   {rsDestinatario, "3", "DESTINATARIO"},
                   {rsEmitenteCTe, "4", "EMITENTE"},
                   {rsTomadorServico, "5", "TOMADOR SERVICO"}});
QUINVO_CODES_OK(RspSeg, kRspSeg)
QUINVO_CODE_TEXT(RspSegToTexto, kRspSeg)

enum TLotacao : uint8_t { ltNao, ltSim };
// No comes first, so the number of the member works as a truth value and an unknown code falls
// back to ltNao.
QUINVO_CODE_PAIRS(kLotacao, TLotacao, {{ltNao, "0"}, {ltSim, "1"}});
QUINVO_CODES_OK(Lotacao, kLotacao)

enum TTipoPropriedade : uint8_t { tpProprio, tpTerceiro };
// Letter case is ignored on reading, so "t" gives tpTerceiro, while writing gives the capital
// letter.
QUINVO_CODE_PAIRS(kTipoPropriedade, TTipoPropriedade, {{tpProprio, "P"}, {tpTerceiro, "T"}});
QUINVO_CODES_OK(TipoPropriedade, kTipoPropriedade)

enum TTipoVeiculo : uint8_t { tvTracao, tvReboque };
QUINVO_CODE_PAIRS(kTipoVeiculo, TTipoVeiculo, {{tvTracao, "0"}, {tvReboque, "1"}});
QUINVO_CODES_OK(TipoVeiculo, kTipoVeiculo)

// Air cargo handling: short codes when written, two-digit codes when read.
enum TpInfManu : uint8_t {
  imCEEAV, imAPCDEA, imSAC, imAPDENR, imAPQI, imGSR, imNR, imAPCC, imAAGA,
  imPI965, imPI966, imPI967, imPI968, imPI969, imPI970, imOUTRO
};
// The six imPI members have no row, so TpInfManuToStr gives "" for them. A caller that writes the
// code has to expect the empty text.
QUINVO_CODE_PAIRS(kTpInfManuEscrita, TpInfManu,
                  {{imCEEAV, "1"}, {imAPCDEA, "2"}, {imSAC, "3"}, {imAPDENR, "4"}, {imAPQI, "5"}, {imGSR, "6"},
                   {imNR, "7"}, {imAPCC, "8"}, {imAAGA, "9"}, {imOUTRO, "99"}});
// Apart from "99", no code is shared with the writing table. What is written as "8" is not read
// back: "8" gives imCEEAV with ok false, and only "08" gives imAPCC.
QUINVO_CODE_PAIRS(kTpInfManuLeitura, TpInfManu,
                  {{imCEEAV, "01"}, {imAPCDEA, "02"}, {imSAC, "03"}, {imAPDENR, "04"}, {imAPQI, "05"},
                   {imGSR, "06"}, {imNR, "07"}, {imAPCC, "08"}, {imAAGA, "09"}, {imPI965, "10"},
                   {imPI966, "11"}, {imPI967, "12"}, {imPI968, "13"}, {imPI969, "14"}, {imPI970, "15"},
                   {imOUTRO, "99"}});
// Only the writing half is generated here, because the reader below goes through the other table.
QUINVO_CODES_TO_STR(TpInfManu, kTpInfManuEscrita)
inline TpInfManu StrToTpInfManu(bool& ok, std::string_view s) { return kTpInfManuLeitura.StrTo(ok, s); }

enum TpUniMed : uint8_t { umKG, umKGG, umLitros, umTI, umUnidades };
// Codes start at 1 while members start at 0: umKG is member 0 with the code "1", and "0" is no
// code at all.
QUINVO_CODE_PAIRS(kUniMed, TpUniMed, {{umKG, "1"}, {umKGG, "2"}, {umLitros, "3"}, {umTI, "4"}, {umUnidades, "5"}});
QUINVO_CODES_OK(UniMed, kUniMed)

enum TDirecao : uint8_t { drNorte, drLeste, drSul, drOeste };
// The letters are the Portuguese initials, L for east and O for west. "E" and "W" match nothing
// and fall back to drNorte with ok false.
QUINVO_CODE_PAIRS(kDirecao, TDirecao, {{drNorte, "N"}, {drLeste, "L"}, {drSul, "S"}, {drOeste, "O"}});
QUINVO_CODES_OK(Direcao, kDirecao)

enum TTipoTrafego : uint8_t { ttProprio, ttMutuo, ttRodoferroviario, ttRodoviario };
QUINVO_CODE_PAIRS(kTipoTrafego, TTipoTrafego,
                  {{ttProprio, "0"}, {ttMutuo, "1"}, {ttRodoferroviario, "2"}, {ttRodoviario, "3"}});
QUINVO_CODES_OK(TipoTrafego, kTipoTrafego)

enum TTrafegoMutuo : uint8_t { tmOrigem, tmDestino };
// Unlike kTipoTrafego, this table starts at "1", so "0" gives tmOrigem only as the fallback.
QUINVO_CODE_PAIRS(kTrafegoMutuo, TTrafegoMutuo, {{tmOrigem, "1"}, {tmDestino, "2"}});
QUINVO_CODES_OK(TrafegoMutuo, kTrafegoMutuo)

enum TclassDuto : uint8_t { tcdNenhum, tcdGasoduto, tcdMineroduto, tcdOleoduto };
// The leading empty code makes StrToclassDuto("") return tcdNenhum instead of raising. The type
// name passed here appears in the message of the exception, which callers may see and the tests
// compare.
inline constexpr auto kclassDuto = dfe::MakeEnumCodes<TclassDuto>("TclassDuto", {"", "1", "2", "3"});
QUINVO_CODES_TO_STR(classDuto, kclassDuto)
QUINVO_CODES_STR_TO(classDuto, kclassDuto)

enum TtpContratacao : uint8_t { tcNenhum, tcPontaPonto, tcCapacidadeEntrada, tcCapacidadeSaida };
// Position and code agree: "2" is member 2, tcCapacidadeEntrada. "4" lies past the end and raises.
inline constexpr auto ktpContratacao = dfe::MakeEnumCodes<TtpContratacao>("TtpContratacao", {"", "1", "2", "3"});
QUINVO_CODES_TO_STR(tpContratacao, ktpContratacao)
QUINVO_CODES_STR_TO(tpContratacao, ktpContratacao)

enum TindNegociavel : uint8_t { inNaoNegociavel, inNegociavel };
QUINVO_CODE_PAIRS(kindNegociavel, TindNegociavel, {{inNaoNegociavel, "0"}, {inNegociavel, "1"}});
QUINVO_CODES_OK(indNegociavel, kindNegociavel)

enum TtpFretamento : uint8_t { tfNenhum, tfEventual, tpContinuo };
// An empty text is valid here too, but this reader reports through ok, unlike those of kclassDuto
// and ktpContratacao.
QUINVO_CODE_PAIRS(ktpFretamento, TtpFretamento, {{tfNenhum, ""}, {tfEventual, "1"}, {tpContinuo, "2"}});
QUINVO_CODES_OK(tpFretamento, ktpFretamento)

enum TEspecie : uint8_t { teNumerario, teCheque, teMoeda, teOutros };
// The te prefix is also that of the dfe event types, which cte_conversions.cpp reaches through a
// using directive. A member added here under the name of an event type would hide it there.
QUINVO_CODE_PAIRS(kEspecie, TEspecie, {{teNumerario, "1"}, {teCheque, "2"}, {teMoeda, "3"}, {teOutros, "4"}});
QUINVO_CODES_OK(Especie, kEspecie)

enum TtpNumerario : uint8_t { tnNacional, tnEstrangeiro };
QUINVO_CODE_PAIRS(ktpNumerario, TtpNumerario, {{tnNacional, "1"}, {tnEstrangeiro, "2"}});
QUINVO_CODES_OK(tpNumerario, ktpNumerario)

enum TtpComp : uint8_t { tcCustodia, tcEmbarque, tcTempodeespera, tcMalote, tcAdValorem, tcOutros };
QUINVO_CODE_PAIRS(ktpComp, TtpComp,
                  {{tcCustodia, "1"}, {tcEmbarque, "2"}, {tcTempodeespera, "3"}, {tcMalote, "4"}, {tcAdValorem, "5"},
                   {tcOutros, "6"}});
QUINVO_CODES_OK(tpComp, ktpComp)

enum TtpPrest : uint8_t { tpTotal, tpParcial };
QUINVO_CODE_PAIRS(ktpPrest, TtpPrest, {{tpTotal, "1"}, {tpParcial, "2"}});
QUINVO_CODES_OK(tpPrest, ktpPrest)

enum TtpMotivo : uint8_t { tmNaoEncontrado, tmRecusa, tmInexistente, tmOutro };
// The printed texts are in mixed case, unlike the capitals of most other tables, and
// tpMotivoToTexto hands them out as they stand.
QUINVO_CODE_PAIRS(ktpMotivo, TtpMotivo,
                  {{tmNaoEncontrado, "1", "Não Encontrado"},
                   {tmRecusa, "2", "Recusa"},
                   {tmInexistente, "3", "Inexistente"},
                   {tmOutro, "4", "Outro"}});
QUINVO_CODES_OK(tpMotivo, ktpMotivo)
QUINVO_CODE_TEXT(tpMotivoToTexto, ktpMotivo)

// ---- component and services ----
enum TModeloCTe : uint8_t { moCTe, moGTVe, moCTeOS, moCTeSimp };
// A new version has to be added in four places: kVersao, the switch of VersaoCTeToDbl, the list in
// DblToVersaoCTe and VersaoModalToStr, which would otherwise write it as "2.00".
enum TVersaoCTe : uint8_t { ve200, ve300, ve400 };
// Each member needs a row in kLayouts, and no compile-time check enforces it. Without one,
// LayOutToServico gives "" and LayOutToSchema gives schErro.
enum TLayOutCTe : uint8_t {
  LayCTeRecepcao, LayCTeRetRecepcao, LayCTeCancelamento, LayCTeInutilizacao, LayCTeConsulta, LayCTeStatusServico,
  LayCTeCadastro, LayCTeEvento, LayCTeEventoAN, LayCTeDistDFeInt, LayCTeRecepcaoOS, LayCTeRecepcaoSinc,
  LayCTeRecepcaoGTVe, LayCTeURLQRCode, LayURLConsultaCTe, LayCTeRecepcaoSimp
};
// The values index the array of names in cte_conversions.cpp. Add a member at the same place in
// both, and when it goes last, change the static_assert there to name it.
enum TSchemaCTe : uint8_t {
  schErro, schCTe, schCTeOS, schGTVe, schcancCTe, schInutCTe, schEventoCTe, schCTeSimp, schconsReciCTe,
  schconsSitCTe, schconsStatServCTe, schconsCad, schcteModalAereo, schcteModalAquaviario, schcteModalDutoviario,
  schcteModalFerroviario, schcteModalRodoviario, schcteMultiModal, schevEPECCTe, schevCancCTe, schevRegMultimodal,
  schevCCeCTe, schdistDFeInt, schcteModalRodoviarioOS, schevPrestDesacordo, schevGTV, schevCECTe, schevCancCECTe,
  schevCancPrestDesacordo, schevIECTe, schevCancIECTe, schevVincPgto, schevCancVincPgto, schevApropriaCredPres,
  schevEstornoApropCredPres
};
enum TStatusFiscCTe : uint8_t {
  stCTeIdle, stCTeStatusServico, stCTeRecepcao, stCTeRetRecepcao, stCTeConsulta, stCTeCancelamento,
  stCTeInutilizacao, stCTeRecibo, stCTeCadastro, stCTeEmail, stCTeCCe, stCTeEvento, stCTeDistDFeInt,
  stCTeEnvioWebService
};
enum TTamanhoPapel : uint8_t { tpA4, tpA4_2vias, tpA5 };

// moCTe and moCTeSimp "57", moGTVe "64", moCTeOS "67".
std::string ModeloCTeToStr(TModeloCTe m);
// "57", "64", "67"; anything else ok false and moCTe.
TModeloCTe StrToModeloCTe(bool& ok, std::string_view s);
// "CTe", "GTVe", "CTeOS", "CTeSimp".
std::string ModeloCTeToPrefixo(TModeloCTe m);

std::string VersaoCTeToStr(TVersaoCTe v);
// Expects the full text of the code: "3.00" reads as ve300, while "3" gives ve200 with ok false.
TVersaoCTe StrToVersaoCTe(bool& ok, std::string_view s);
// Gives 0 for a value outside the enumeration, which DblToVersaoCTe in turn rejects.
double VersaoCTeToDbl(TVersaoCTe v);
// Exactly 2, 3 or 4; anything else ok false and ve200.
TVersaoCTe DblToVersaoCTe(bool& ok, double d);
// versaoModal of the modal group: the CT-e version for any of the six modals.
std::string VersaoModalToStr(TVersaoCTe v, TModal m);

// Gives "" for the two URL layouts, which have no service name, and for a value without a row.
std::string LayOutToServico(TLayOutCTe l);
// Ignores letter case and takes the first match. The empty name succeeds with LayCTeURLQRCode, so
// LayURLConsultaCTe is never returned.
TLayOutCTe ServicoToLayOut(bool& ok, std::string_view s);
// schErro stands both for the URL layouts and for a value without a row, so the result cannot tell
// the two apart.
TSchemaCTe LayOutToSchema(TLayOutCTe l);
// The member's name without "sch": the stem of the schema file name.
std::string SchemaCTeToStr(TSchemaCTe s);

// CT-e event code to the shared event type; unknown: ok false, teNaoMapeado.
TFiscTipoEvento StrToTpEventoCTe(bool& ok, std::string_view s);
// Registers StrToTpEventoCTe as the event decoder of the family "CTe" (done
// once at start; calling it again changes nothing).
void RegistrarConversoresEventoCTe();

}  // namespace quinvo::cte
