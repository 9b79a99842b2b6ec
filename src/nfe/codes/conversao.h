/*
 * Links the typed NF-e model to its text forms: code that writes XML turns a value into its code
 * with a ToStr function, code that reads brings it back through the StrTo partner, and printing
 * asks a ToDescricao function for words. Two failure styles stand side by side, so look at the
 * signature before calling: with a bool& ok the result counts only when ok comes back true, and
 * without one a bad code arrives as an exception. Some conversions run one way only, such as the
 * descriptions. A layout reaches its schema's text in two steps, through LayOutToSchema and then a
 * schema-to-text function.
 */
#pragma once
// Code conversions of the NF-e enumerations: value to XML code, code to value
// (paired tables report failure through ok; indexed tables raise
// EFiscException) and the texts the DANFE prints. No state; any thread.
#include <string>
#include <string_view>

#include "dfe/codes/code_table.h"
#include "dfe/codes/conversao.h"
#include "nfe/codes/nfe_types.h"

namespace quinvo::nfe {

using dfe::EFiscException;

// Printed text of a value from a text array in value order; empty outside it.
template <class E, std::size_t N>
std::string TextAt(const char* const (&texts)[N], E value) {
  // The cast to an unsigned type lets one comparison cover both ends: a value of -1 becomes a huge
  // index and fails the test below just as one past the end does.
  auto i = static_cast<std::size_t>(value);
  // The position in the array is the value itself, so inserting or reordering an enumerator
  // without doing the same to its texts prints the wrong words with no error.
  return i < N ? std::string(texts[i]) : std::string();
}

// Document level
std::string IndicadorPagamentoToStr(TIndicadorPagamento v);
// There is no flag to test here, so a caller reading untrusted XML has to be ready for the
// exception.
TIndicadorPagamento StrToIndicadorPagamento(std::string_view s);  // raises
std::string FinalidadeNFeToStr(TFinalidadeNFe v);
// The flag is an output: pass a variable and test it after the call, before using the value. The
// text is taken as a view, so it needs no terminating null and is not copied to make the call.
TFinalidadeNFe StrToFinalidadeNFe(bool& ok, std::string_view s);
std::string DestinoOperacaoToStr(TDestinoOperacao v);
TDestinoOperacao StrToDestinoOperacao(bool& ok, std::string_view s);
std::string ConsumidorFinalToStr(TConsumidorFinal v);
TConsumidorFinal StrToConsumidorFinal(bool& ok, std::string_view s);
std::string PresencaCompradorToStr(TPresencaComprador v);
TPresencaComprador StrToPresencaComprador(bool& ok, std::string_view s);
std::string indIntermedToStr(TindIntermed v);
TindIntermed StrToindIntermed(bool& ok, std::string_view s);
std::string CRTToStr(TCRT v);
TCRT StrToCRT(bool& ok, std::string_view s);
std::string cIndOpCNToStr(TcIndOpCN v);
TcIndOpCN StrTocIndOpCN(std::string_view s);  // raises
std::string ECFModRefToStr(TECFModRef v);
TECFModRef StrToECFModRef(bool& ok, std::string_view s);
std::string IndicadorProcessoToStr(TIndicadorProcesso v);
TIndicadorProcesso StrToIndicadorProcesso(bool& ok, std::string_view s);
std::string IndicadorProcessoToDescricao(TIndicadorProcesso v);
std::string tpAtoToStr(TtpAto v);
TtpAto StrTotpAto(bool& ok, std::string_view s);
std::string ModalidadeFreteToStr(TModalidadeFrete v);
TModalidadeFrete StrToModalidadeFrete(bool& ok, std::string_view s);
// The text is chosen from the value and the layout version together, so the caller passes the
// version of the document being printed.
std::string ModalidadeFreteToDescricao(TModalidadeFrete v, TVersaoDF versao);
std::string ModeloDFToStr(TModeloDF v);
TModeloDF StrToModeloDF(bool& ok, std::string_view s);
std::string ModeloDFToPrefixo(TModeloDF v);
std::string VersaoDFToStr(TVersaoDF v);
// Takes the version as a number, such as the versao attribute once parsed, and reports through ok
// one it does not recognise. VersaoDFToDbl goes the other way.
TVersaoDF DblToVersaoDF(bool& ok, double versao);
double VersaoDFToDbl(TVersaoDF v);
std::string VersaoQrCodeToStr(TVersaoQrCode v);
double VersaoQrCodeToDbl(TVersaoQrCode v);

// Payment and card
std::string TipoPagamentoToStr(TTipoPagamento v);
TTipoPagamento StrToTipoPagamento(bool& ok, std::string_view s);
// Besides the type it receives the free text that accompanies the payment, so the description need
// not come from the code alone.
std::string TipoPagamentoToDescricao(TTipoPagamento v, std::string_view xPag);
std::string BandeiraCartaoToStr(TBandeiraCartao v);
TBandeiraCartao StrToBandeiraCartao(bool& ok, std::string_view s);
std::string BandeiraCartaoToDescricao(TBandeiraCartao v);

// Item and product
std::string IndicadorTotalToStr(TIndicadorTotal v);
TIndicadorTotal StrToIndicadorTotal(bool& ok, std::string_view s);
std::string IndEscalaToStr(TIndEscala v);
TIndEscala StrToIndEscala(bool& ok, std::string_view s);
std::string cAtivSNToStr(TcAtivSN v);
TcAtivSN StrTocAtivSN(std::string_view s);  // raises
std::string indBemMovelUsadoToStr(TindBemMovelUsado v);
TindBemMovelUsado StrToindBemMovelUsado(std::string_view s);  // raises
std::string tpIdentProdToStr(TtpIdentProd v);
TtpIdentProd StrTotpIdentProd(std::string_view s);  // raises
std::string tpGuiaToStr(TtpGuia v);
TtpGuia StrTotpGuia(std::string_view s);  // raises
std::string TipoViaTranspToStr(TTipoViaTransp v);
TTipoViaTransp StrToTipoViaTransp(bool& ok, std::string_view s);
std::string TipoIntermedioToStr(TTipoIntermedio v);
TTipoIntermedio StrToTipoIntermedio(bool& ok, std::string_view s);
std::string TipoOperacaoToStr(TTipoOperacao v);
TTipoOperacao StrToTipoOperacao(bool& ok, std::string_view s);
std::string TipoOperacaoToDescricao(TTipoOperacao v);
std::string CondicaoVeiculoToStr(TCondicaoVeiculo v);
TCondicaoVeiculo StrToCondicaoVeiculo(bool& ok, std::string_view s);
std::string CondicaoVeiculoToDescricao(TCondicaoVeiculo v);
std::string TipoArmaToStr(TTipoArma v);
TTipoArma StrToTipoArma(bool& ok, std::string_view s);
std::string TipoArmaToDescricao(TTipoArma v);
std::string indImportToStr(TindImport v);
TindImport StrToindImport(bool& ok, std::string_view s);
// This and the vehicle descriptions after it take the raw field instead of an enumeration, so
// there is no parsing step before them. Fields received as int cannot tell "07" from "7"; the
// colour, the VIN and the fuel arrive as text and keep their leading zeros.
std::string RestricaoVeiculoToDescricao(int tpRest);
std::string CorDENATRANToDescricao(std::string_view cCorDENATRAN);
std::string VINToDescricao(std::string_view vin);
std::string EspecieVeiculoToDescricao(int espVeic);
std::string TipoVeiculoToDescricao(int tpVeic);
std::string CombustivelVeiculoToDescricao(std::string_view tpComb);

// Taxes
std::string DeterminacaoBaseIcmsToStr(TDeterminacaoBaseIcms v);
TDeterminacaoBaseIcms StrToDeterminacaoBaseIcms(bool& ok, std::string_view s);
std::string DeterminacaoBaseIcmsSTToStr(TDeterminacaoBaseIcmsST v);
TDeterminacaoBaseIcmsST StrToDeterminacaoBaseIcmsST(bool& ok, std::string_view s);
std::string MotivoDesoneracaoICMSToStr(TMotivoDesoneracaoICMS v);
TMotivoDesoneracaoICMS StrToMotivoDesoneracaoICMS(bool& ok, std::string_view s);
std::string motRedAdRemToStr(TmotRedAdRem v);
TmotRedAdRem StrTomotRedAdRem(bool& ok, std::string_view s);
std::string CstIpiToStr(TCstIpi v);
TCstIpi StrToCstIpi(bool& ok, std::string_view s);
std::string ISSQNcSitTribToStr(TISSQNcSitTrib v);
TISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, std::string_view s);
std::string indISSToStr(TindISS v);
TindISS StrToindISS(bool& ok, std::string_view s);
// PIS and COFINS have separate types for the same kind of indicator, hence two pairs; a change to
// one pair does not carry over to the other.
std::string IndSomaPISSTToStr(TIndSomaPISST v);
TIndSomaPISST StrToIndSomaPISST(bool& ok, std::string_view s);
std::string IndSomaCOFINSSTToStr(TIndSomaCOFINSST v);
TIndSomaCOFINSST StrToIndSomaCOFINSST(bool& ok, std::string_view s);

// Services, schemas and event messages
std::string LayOutToServico(TLayOut v);
TLayOut ServicoToLayOut(bool& ok, std::string_view s);
TSchemaNFe LayOutToSchema(TLayOut v);
// This function and the next take the same type and both return text, so the compiler cannot catch
// one used in place of the other. Choose by whether the schema belongs to an event.
std::string SchemaNFeToStr(TSchemaNFe v);
std::string SchemaEventoToStr(TSchemaNFe v);
std::string TipoAutorToStr(TTipoAutor v);
TTipoAutor StrToTipoAutor(bool& ok, std::string_view s);
std::string AutorizacaoToStr(TAutorizacao v);
TAutorizacao StrToAutorizacao(bool& ok, std::string_view s);
std::string tpMotivoToStr(TtpMotivo v);
TtpMotivo StrTotpMotivo(bool& ok, std::string_view s);
std::string IndOperacaoToStr(TIndOperacao v);
TIndOperacao StrToIndOperacao(bool& ok, std::string_view s);

// Six-digit NF-e event code to the shared event type; teNaoMapeado with ok
// false for any other text. Registered under the family "NFe" at start.
dfe::TFiscTipoEvento StrToTipoEvento(bool& ok, std::string_view s);
// Registers the NF-e converters (idempotent: the registry keeps the first).
void RegistrarConversoresEventoNFe();

}  // namespace quinvo::nfe
