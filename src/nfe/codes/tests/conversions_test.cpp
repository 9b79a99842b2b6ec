/*
 * Checks that NF-e enumerators and their text codes convert both ways, and pins what each
 * converter answers to text that is no code. Two styles are exercised: converters that report
 * through a bool and still return a fallback value, and converters that throw EFiscException
 * naming the type and the text. The loops cast integers to enumerators, so they rely on values
 * numbered from zero without gaps. Later cases follow a service name through layout to schema,
 * then cover event codes, descriptions and the differing results of the FiscConversaoNFe
 * functions.
 */
#include "nfe/codes/conversions.h"
#include <functional>

#include <gtest/gtest.h>

#include "nfe/codes/legacy_conversions.h"
#include "dfe/events/event_registry.h"

namespace quinvo::nfe {
namespace {

// Every value of each paired table converts to its code and back.
template <class E>
void RoundTrip(std::string (*toStr)(E), E (*strTo)(bool&, std::string_view), int count) {
  // The count is passed by hand, so an enumerator appended to a type stays untested until its
  // count is raised.
  for (int i = 0; i < count; ++i) {
    auto v = static_cast<E>(i);
    // Starts false in each pass, so a converter that forgets to set the flag on success fails the
    // check below.
    bool ok = false;
    // The string from toStr is a temporary that lives to the end of this statement, long enough
    // for the string_view parameter.
    EXPECT_EQ(strTo(ok, toStr(v)), v) << "value " << i << " code '" << toStr(v) << "'";
    EXPECT_TRUE(ok) << i;
  }
}

TEST(NFeCodes, PairedTablesRoundTrip) {
  RoundTrip(FinalidadeNFeToStr, StrToFinalidadeNFe, 6);
  RoundTrip(DestinoOperacaoToStr, StrToDestinoOperacao, 3);
  RoundTrip(ConsumidorFinalToStr, StrToConsumidorFinal, 2);
  RoundTrip(PresencaCompradorToStr, StrToPresencaComprador, 7);
  RoundTrip(indIntermedToStr, StrToindIntermed, 3);
  RoundTrip(CRTToStr, StrToCRT, 4);
  RoundTrip(ECFModRefToStr, StrToECFModRef, 4);
  RoundTrip(IndicadorProcessoToStr, StrToIndicadorProcesso, 6);
  RoundTrip(tpAtoToStr, StrTotpAto, 6);
  RoundTrip(ModalidadeFreteToStr, StrToModalidadeFrete, 6);
  RoundTrip(ModeloDFToStr, StrToModeloDF, 2);
  RoundTrip(TipoPagamentoToStr, StrToTipoPagamento, 24);
  RoundTrip(BandeiraCartaoToStr, StrToBandeiraCartao, 28);
  RoundTrip(IndicadorTotalToStr, StrToIndicadorTotal, 2);
  RoundTrip(IndEscalaToStr, StrToIndEscala, 3);
  RoundTrip(TipoViaTranspToStr, StrToTipoViaTransp, 13);
  RoundTrip(TipoIntermedioToStr, StrToTipoIntermedio, 3);
  RoundTrip(TipoOperacaoToStr, StrToTipoOperacao, 4);
  RoundTrip(CondicaoVeiculoToStr, StrToCondicaoVeiculo, 3);
  RoundTrip(TipoArmaToStr, StrToTipoArma, 2);
  RoundTrip(indImportToStr, StrToindImport, 2);
  RoundTrip(DeterminacaoBaseIcmsToStr, StrToDeterminacaoBaseIcms, 5);
  RoundTrip(DeterminacaoBaseIcmsSTToStr, StrToDeterminacaoBaseIcmsST, 7);
  RoundTrip(MotivoDesoneracaoICMSToStr, StrToMotivoDesoneracaoICMS, 14);
  RoundTrip(motRedAdRemToStr, StrTomotRedAdRem, 2);
  RoundTrip(CstIpiToStr, StrToCstIpi, 14);
  RoundTrip(ISSQNcSitTribToStr, StrToISSQNcSitTrib, 5);
  RoundTrip(indISSToStr, StrToindISS, 7);
  RoundTrip(IndSomaPISSTToStr, StrToIndSomaPISST, 3);
  RoundTrip(IndSomaCOFINSSTToStr, StrToIndSomaCOFINSST, 3);
  RoundTrip(TipoAutorToStr, StrToTipoAutor, 7);
  RoundTrip(AutorizacaoToStr, StrToAutorizacao, 3);
  RoundTrip(tpMotivoToStr, StrTotpMotivo, 4);
  RoundTrip(IndOperacaoToStr, StrToIndOperacao, 3);
}

// These converters have no flag. A text outside the table must raise, and the message must quote
// it unchanged.
TEST(NFeCodes, IndexedTablesRoundTripAndRaise) {
  // Four values return intact although the text "3" raises below, so the codes are not simply the
  // index of the value.
  for (int i = 0; i < 4; ++i) {
    auto v = static_cast<TIndicadorPagamento>(i);
    EXPECT_EQ(StrToIndicadorPagamento(IndicadorPagamentoToStr(v)), v);
  }
  for (int i = 0; i < 6; ++i) EXPECT_EQ(StrTocAtivSN(cAtivSNToStr(static_cast<TcAtivSN>(i))), static_cast<TcAtivSN>(i));
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(StrTotpIdentProd(tpIdentProdToStr(static_cast<TtpIdentProd>(i))), static_cast<TtpIdentProd>(i));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(StrTotpGuia(tpGuiaToStr(static_cast<TtpGuia>(i))), static_cast<TtpGuia>(i));
  // Both "0" and the empty text read as ibmuNenhum, but it is written only as empty. Reading "0"
  // and writing it back therefore gives "", not "0".
  EXPECT_EQ(StrToindBemMovelUsado("0"), TindBemMovelUsado::ibmuNenhum);
  EXPECT_EQ(StrToindBemMovelUsado(""), TindBemMovelUsado::ibmuNenhum);
  EXPECT_EQ(indBemMovelUsadoToStr(TindBemMovelUsado::ibmuNenhum), "");

  // Each row wraps its call in a function without result, so converters with different return
  // types fit in one array. The " 0" row shows that blanks are not trimmed, hence the two spaces
  // in its message.
  struct Bad {
    std::function<void()> call;
    const char* message;
  } bad[] = {
      {[] { StrToIndicadorPagamento("3"); }, "Valor string inválido para TIndicadorPagamento: 3"},
      {[] { StrToIndicadorPagamento(" 0"); }, "Valor string inválido para TIndicadorPagamento:  0"},
      {[] { StrTocIndOpCN("01"); }, "Valor string inválido para TcIndOpCN: 01"},
      {[] { StrTocAtivSN("1"); }, "Valor string inválido para TcAtivSN: 1"},
      {[] { StrToindBemMovelUsado("4"); }, "Valor string inválido para TindBemMovelUsado: 4"},
      {[] { StrTotpIdentProd("1"); }, "Valor string inválido para TtpIdentProd: 1"},
      {[] { StrTotpGuia("8"); }, "Valor string inválido para TtpGuia: 8"},
  };
  for (const auto& b : bad) {
    try {
      b.call();
      // Reached only when the call returns without raising. An exception of another type is not
      // caught here and fails the whole test.
      ADD_FAILURE() << b.message;
    } catch (const EFiscException& e) {
      // The std::string makes this compare characters rather than two pointers.
      EXPECT_EQ(std::string(e.what()), b.message);
    }
  }
}

TEST(NFeCodes, FallbacksOfTextsThatAreNoCode) {
  // One flag serves all the calls below, so converters must write it in both directions: "5"
  // leaves it false and "2b" has to set it back to true.
  bool ok = true;
  // Empty text is accepted as crtRegimeNormal, while "5" yields the same value with the flag
  // false. Only the flag tells a default from a refusal.
  EXPECT_EQ(StrToCRT(ok, ""), TCRT::crtRegimeNormal);
  EXPECT_TRUE(ok);
  EXPECT_EQ(CRTToStr(TCRT::crtRegimeNormal), "3");
  EXPECT_EQ(StrToCRT(ok, "5"), TCRT::crtRegimeNormal);
  EXPECT_FALSE(ok);
  // Letter case does not matter here: "2b" finds ECFModRef2B.
  EXPECT_EQ(StrToECFModRef(ok, "2b"), TECFModRef::ECFModRef2B);
  EXPECT_TRUE(ok);
  // Seven values pass the round trip, yet "6" is refused, so the codes do not run from 0 to 6.
  EXPECT_EQ(StrToPresencaComprador(ok, "6"), TPresencaComprador::pcNao);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToindIntermed(ok, ""), TindIntermed::iiSemOperacao);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToModeloDF(ok, "59"), TModeloDF::moNFe);
  EXPECT_FALSE(ok);
  // The fallback is an ordinary payment type, so a caller that ignores the flag would record cash
  // for an unknown code.
  EXPECT_EQ(StrToTipoPagamento(ok, "3"), TTipoPagamento::fpDinheiro);
  EXPECT_FALSE(ok);
  // Empty text is the valid code of bcNaoInformada, whereas the unknown "28" falls back to bcVisa.
  // The two cases must not be merged.
  EXPECT_EQ(StrToBandeiraCartao(ok, ""), TBandeiraCartao::bcNaoInformada);
  EXPECT_TRUE(ok);
  EXPECT_EQ(BandeiraCartaoToStr(TBandeiraCartao::bcNaoInformada), "");
  EXPECT_EQ(BandeiraCartaoToDescricao(TBandeiraCartao::bcNaoInformada), "");
  EXPECT_EQ(StrToBandeiraCartao(ok, "28"), TBandeiraCartao::bcVisa);
  EXPECT_FALSE(ok);
  // Empty text is refused for this type, unlike the types above where it is a code of its own.
  EXPECT_EQ(StrToIndicadorTotal(ok, ""), TIndicadorTotal::itNaoSomaTotalNFe);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToIndEscala(ok, "s"), TIndEscala::ieRelevante);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToIndEscala(ok, "X"), TIndEscala::ieRelevante);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToDeterminacaoBaseIcms(ok, "4"), TDeterminacaoBaseIcms::dbiMargemValorAgregado);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToDeterminacaoBaseIcmsST(ok, ""), TDeterminacaoBaseIcmsST::dbisNaoInformado);
  EXPECT_TRUE(ok);
  EXPECT_EQ(DeterminacaoBaseIcmsSTToStr(TDeterminacaoBaseIcmsST::dbisNaoInformado), "");
  // The codes have a gap: "13" drops to mdiTaxi, while "16" gets a value of its own.
  EXPECT_EQ(StrToMotivoDesoneracaoICMS(ok, "13"), TMotivoDesoneracaoICMS::mdiTaxi);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToMotivoDesoneracaoICMS(ok, "16"), TMotivoDesoneracaoICMS::mdiOlimpiadaRio2016);
  EXPECT_EQ(StrToISSQNcSitTrib(ok, "n"), TISSQNcSitTrib::ISSQNcSitTribNORMAL);
  EXPECT_EQ(StrToTipoAutor(ok, "4"), TTipoAutor::taEmpresaEmitente);
  EXPECT_FALSE(ok);
}

TEST(NFeCodes, VersionsServicesAndSchemas) {
  // Numbers match by range, not by equality: 3.09 stays in ve300 and 3.10 starts ve310. A number
  // below the lowest range, such as 1, gives ve200 and still counts as success.
  struct {
    double number;
    TVersaoDF versao;
  } versions[] = {{1, TVersaoDF::ve200},    {2.5, TVersaoDF::ve200}, {3.05, TVersaoDF::ve300},
                  {3.09, TVersaoDF::ve300}, {3.10, TVersaoDF::ve310}, {3.1, TVersaoDF::ve310},
                  {4, TVersaoDF::ve400},    {4.01, TVersaoDF::ve400}};
  for (const auto& v : versions) {
    bool ok = false;
    EXPECT_EQ(DblToVersaoDF(ok, v.number), v.versao) << v.number;
    EXPECT_TRUE(ok);
  }
  // The same freight value reads differently by layout version, so the version must come from the
  // document being described.
  EXPECT_EQ(ModalidadeFreteToDescricao(TModalidadeFrete::mfContaDestinatario, TVersaoDF::ve310), "1 - DEST/REM");
  EXPECT_EQ(ModalidadeFreteToDescricao(TModalidadeFrete::mfContaDestinatario, TVersaoDF::ve400), "1 - DESTINATARIO");
  EXPECT_EQ(ModeloDFToPrefixo(TModeloDF::moNFe), "NFe");

  EXPECT_EQ(LayOutToServico(TLayOut::LayNFeEventoAN), "RecepcaoEvento");
  EXPECT_EQ(LayOutToServico(TLayOut::LayURLConsultaNFCe), "");
  bool ok = false;
  EXPECT_EQ(ServicoToLayOut(ok, "nfeautorizacao"), TLayOut::LayNfeAutorizacao);
  EXPECT_TRUE(ok);
  // An unknown service returns LayNfeRecepcao, a real layout. TFiscNFe::NomeServicoToNomeSchema
  // depends on the false flag to answer with an empty name instead.
  EXPECT_EQ(ServicoToLayOut(ok, "NfeConsulta"), TLayOut::LayNfeRecepcao);
  EXPECT_FALSE(ok);
  struct {
    const char* service;
    const char* schema;
  } schemas[] = {{"NfeRetAutorizacao", "retEnviNFe"}, {"RecepcaoEvento", "envEvento"}, {"EventoEPEC", "eventoEPEC"}};
  // Runs the chain used to name schema files: "RecepcaoEvento" gives its layout, then its schema,
  // then "envEvento".
  for (const auto& s : schemas) EXPECT_EQ(SchemaNFeToStr(LayOutToSchema(ServicoToLayOut(ok, s.service))), s.schema);
  EXPECT_EQ(SchemaNFeToStr(TSchemaNFe::schErro), "Erro");
  EXPECT_EQ(SchemaEventoToStr(TSchemaNFe::schEnvEventoCancNFe), "");
  EXPECT_EQ(SchemaEventoToStr(TSchemaNFe::schEnvEPEC), "e110140");
}

TEST(NFeCodes, EventCodesAndRegistry) {
  bool ok = false;
  EXPECT_EQ(StrToTipoEvento(ok, "110112"), dfe::teCancSubst);
  EXPECT_TRUE(ok);
  // teNaoMapeado comes back both for an unknown code and for its own code "-99999"; the flag is
  // false only for the unknown one.
  EXPECT_EQ(StrToTipoEvento(ok, "110114"), dfe::teNaoMapeado);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToTipoEvento(ok, "-99999"), dfe::teNaoMapeado);
  EXPECT_TRUE(ok);
  // Registers the NF-e converters before the shared registry is asked for a code under the name
  // "nfe".
  RegistrarConversoresEventoNFe();
  EXPECT_EQ(dfe::StrToTpEventoDFe(ok, "110111", "nfe"), dfe::teCancelamento);
  EXPECT_TRUE(ok);
}

TEST(NFeCodes, DescriptionsAndLegacyTwins) {
  // The free text replaces the description only for fpOutro and only when it is not empty;
  // fpCheque ignores "x".
  EXPECT_EQ(TipoPagamentoToDescricao(TTipoPagamento::fpOutro, "Permuta"), "Permuta");
  EXPECT_EQ(TipoPagamentoToDescricao(TTipoPagamento::fpOutro, ""), "Outro");
  EXPECT_EQ(TipoPagamentoToDescricao(TTipoPagamento::fpCheque, "x"), "Cheque");
  // An unknown code is kept in front of the message, so 5 gives "5NÃO DEFINIDO". A short but valid
  // colour such as "7" is matched to entry 07.
  EXPECT_EQ(RestricaoVeiculoToDescricao(5), "5NÃO DEFINIDO");
  EXPECT_EQ(CorDENATRANToDescricao("17"), "17NÃO DEFINIDA");
  EXPECT_EQ(CorDENATRANToDescricao("7"), "07-GRENÁ");
  EXPECT_EQ(CorDENATRANToDescricao("ab"), "abNÃO DEFINIDA");
  EXPECT_EQ(VINToDescricao("r"), "NÃO DEFINIDA");
  EXPECT_EQ(CombustivelVeiculoToDescricao("06"), "06-ELETRICO/F INTERNA");
  EXPECT_EQ(CombustivelVeiculoToDescricao(""), "NÃO DEFINIDO");
  EXPECT_EQ(TipoVeiculoToDescricao(0), "0NÃO DEFINIDO");

  namespace L = FiscConversaoNFe;
  EXPECT_EQ(L::IndicadorPagamentoToStr(TIndicadorPagamento::ipNenhum), "");
  EXPECT_EQ(L::IndicadorPagamentoCodigo(TIndicadorPagamento::ipPrazo), "1");
  EXPECT_EQ(L::DeterminacaoBaseIcmsToStr(TDeterminacaoBaseIcms::dbiNenhum), "");
  EXPECT_EQ(L::AutorizacaoToStr(TAutorizacao::taNaoInformar), "");
  EXPECT_EQ(L::IndicadorTotalToStr(TIndicadorTotal::itSomaTotalNFe), "1");
  EXPECT_EQ(L::CstIpiToStr(TCstIpi::ipi01), CstIpiToStr(TCstIpi::ipi01));
  // This form writes to its argument only when there is a description, so the previous text
  // survives bcNaoInformada.
  std::string kept = "antes";
  L::BandeiraCartaoToDescricao(TBandeiraCartao::bcNaoInformada, kept);
  EXPECT_EQ(kept, "antes");
  L::BandeiraCartaoToDescricao(TBandeiraCartao::bcElo, kept);
  EXPECT_EQ(kept, "Elo");
  bool ok = false;
  EXPECT_EQ(L::DblToVersaoDF(ok, 3.09), TVersaoDF::ve300);
}

}  // namespace
}  // namespace quinvo::nfe
