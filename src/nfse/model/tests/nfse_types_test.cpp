/*
 * Checks the conversions between enumerated values and the codes, captions and descriptions
 * written for them. The readers fall into families that report bad input differently: some set an
 * ok flag and return a fallback value, some raise EFiscException with a message naming the type,
 * and the provider lookup simply returns proNenhum. Callers therefore have to know which family a
 * reader belongs to, and the tests pin the behaviour of each along with the exact texts, accents
 * included.
 */
#include "nfse/model/nfse_classes.h"
#include "nfse/model/nfse_types.h"

#include <gtest/gtest.h>

#include <functional>

namespace quinvo::nfse {
namespace {

TEST(NFSeCodes, TableFamilyIgnoresCaseAndFallsBackToTheFirstValue) {
  bool ok = false;
  EXPECT_EQ(StrToTipoEmissao(ok, "c"), teContigenciaNFSe);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrTotpImunidade(ok, ""), timNenhum);
  EXPECT_TRUE(ok);
  // Same value as for the empty text above, which is a valid code; the flag alone tells the two
  // apart.
  EXPECT_EQ(StrTotpImunidade(ok, "7"), timNenhum);
  EXPECT_FALSE(ok);
  EXPECT_EQ(tpImunidadeToStr(timImunidade), "0");
  EXPECT_EQ(StrToStatusNFSe(ok, "x"), snNormal);
  EXPECT_FALSE(ok);
  // Values without a code write the empty text.
  EXPECT_EQ(tpRetPisCofinsToStr(trVazio), "");
  EXPECT_EQ(tpBMToStr(tbNenhum), "");
  EXPECT_EQ(mdPrestacaoToStr(mpNenhum), "");
  EXPECT_EQ(CSTToStr(cstVazio), "");
  EXPECT_EQ(StrToCST(ok, ""), cstVazio);
  EXPECT_TRUE(ok);
  EXPECT_EQ(CSTToStr(cst99), "99");
  // Blanks around the code are ignored here, unlike in the raising family, where " 1" is refused.
  EXPECT_EQ(StrToVersaoNTPadraoNacional(ok, "  009.1.01 "), ntPN009v101);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToVersaoNTPadraoNacional(ok, "009.1.03"), ntPNNenhuma);
  EXPECT_FALSE(ok);
}

TEST(NFSeCodes, ArrayFamilyIsExactAndRaisesNamingTheType) {
  EXPECT_EQ(indFinalToStr(ifSim), "1");
  EXPECT_EQ(indFinalToStr(ifNao), "0");
  EXPECT_EQ(StrTofinNFSe("2"), fnfsDebito);
  try {
    StrTofinNFSe(" 1");
    FAIL() << "no exception";
  } catch (const EFiscException& e) {
    // Two blanks after the colon: one belongs to the message, the other is the input's own, quoted
    // untrimmed.
    EXPECT_STREQ(e.what(), "Valor string inválido para TfinNFSe:  1");
  }
  // The tax-reform kinds: the lease adjustment's error has no accent; the
  // government operation has a non-raising reading beside the raising one.
  EXPECT_EQ(StrTotpAjusteBCLocImoveis("99"), tabl99);
  try {
    StrTotpAjusteBCLocImoveis("");
    FAIL() << "no exception";
  } catch (const EFiscException& e) {
    EXPECT_STREQ(e.what(), "Valor string invalido para TtpAjusteBCLocImoveis: ");
  }
  // Starts at a value other than togNenhum, so the check below can tell that a failed read leaves
  // the variable untouched instead of resetting it.
  TtpOperGovNFSe op = togFornecimento;
  EXPECT_FALSE(TryStrTotpOperGovNFSe("6", op));
  EXPECT_EQ(op, togFornecimento);
  // The empty text is a valid code for this type and does not raise, though it does for the lease
  // adjustment above.
  EXPECT_EQ(StrTotpOperGovNFSe(""), togNenhum);
  EXPECT_THROW(StrToIdLocalIncidencia("8"), EFiscException);
}

TEST(NFSeCodes, AdjustmentAndKeyKindsAreExactAndRaise) {
  EXPECT_EQ(StrTotpAjusteBC("101"), tajbc101);
  EXPECT_EQ(tpAjusteBCToStr(tajbc199), "199");
  EXPECT_EQ(StrTotipoChaveDFe("9"), tcOutro);
  const struct {
    // The readers return different types, so each call is wrapped in a function that discards the
    // result; just the exception matters.
    std::function<void()> ler;
    const char* mensagem;
  } casos[] = {
      {[] { StrTotpAjusteBC("1"); }, "Valor string invalido para TtpAjusteBC: 1"},
      {[] { StrTotipoChaveDFe("4"); }, "Valor string inválido para TtipoChaveDFe: 4"},
      {[] { StrTotipoChaveDFe(""); }, "Valor string inválido para TtipoChaveDFe: "},
  };
  for (const auto& c : casos) {
    try {
      c.ler();
      ADD_FAILURE() << "no exception: " << c.mensagem;
    } catch (const EFiscException& e) {
      EXPECT_STREQ(e.what(), c.mensagem);
    }
  }
}

TEST(NFSeCodes, PurposeAndWithholdingDescriptions) {
  EXPECT_EQ(finNFSeToDesc(fnfsRegular), "Regular");
  EXPECT_EQ(finNFSeToDesc(fnfsCredito), "Crédito");
  EXPECT_EQ(finNFSeToDesc(fnfsDebito), "Débito");
  EXPECT_EQ(tpRetPisCofinsToDesc(trpiscofinscsllNaoRetido), "PIS/COFINS/CSLL Não Retidos");
  EXPECT_EQ(tpRetPisCofinsToDesc(trpcNaoRetido), "PIS/COFINS Não Retidos");
  EXPECT_EQ(tpRetPisCofinsToDesc(trPisCsllRetidoCofinsNaoRetido), "COFINS Não Retido, PIS/CSLL Retidos");
  // The empty value has the description "-" but an empty code, so the two texts are not
  // interchangeable.
  EXPECT_EQ(tpRetPisCofinsToDesc(trVazio), "-");
  EXPECT_EQ(tpRetPisCofinsToStr(trVazio), "");
}

TEST(NFSeCodes, NatureOfOperationIsItsNumberWithoutSixteen) {
  EXPECT_EQ(NaturezaOperacaoToStr(no0), "0");
  EXPECT_EQ(NaturezaOperacaoToStr(no17), "17");
  EXPECT_EQ(NaturezaOperacaoToStr(no991), "991");
  EXPECT_EQ(NaturezaOperacaoToStr(noNenhum), "");
  EXPECT_EQ(StrToNaturezaOperacao("541"), no541);
  EXPECT_EQ(StrToNaturezaOperacao(""), noNenhum);
  // A new note starts at no1, not at the first number, no0, nor at the empty noNenhum.
  EXPECT_EQ(TNFSe{}.NaturezaOperacao, no1);
  try {
    // There is no value for 16, so the number is refused although its neighbour 17 exists.
    StrToNaturezaOperacao("16");
    FAIL() << "no exception";
  } catch (const EFiscException& e) {
    EXPECT_STREQ(e.what(), "Valor string inválido para TnfseNaturezaOperacao: 16");
  }
}

TEST(NFSeCodes, EventCodesKeepOnlyTheDigits) {
  bool ok = false;
  EXPECT_EQ(StrTotpEvento(ok, "101101"), teCancelamento);
  EXPECT_TRUE(ok);
  // The letter is dropped and 105102 is looked up.
  EXPECT_EQ(StrTotpEvento(ok, "e105102"), teCancelamentoSubstituicao);
  // No digits are left, so the fallback comes back. It equals the valid answer for 101101, which
  // means that a caller who ignores ok would take unreadable text for a cancellation.
  EXPECT_EQ(StrTotpEvento(ok, "abc"), teCancelamento);
  EXPECT_FALSE(ok);
  EXPECT_EQ(tpEventoToStr(teNenhum), "");
  EXPECT_EQ(tpEventoToDesc(teNenhum), "");
  EXPECT_EQ(tpEventoToDesc(teCancelamento), "Cancelamento de NFS-e");
  EXPECT_EQ(CodigoEvento(teCancelamentoPorOficio), "305101");
}

TEST(NFSeCodes, ProvidersCaptionsAndDescriptions) {
  // Names are read without the "pro" prefix and in either case, whereas NomeProvedor writes the
  // prefix.
  EXPECT_EQ(StrToProvedor("ginfes"), proGinfes);
  EXPECT_EQ(StrToProvedor("Inexistente"), proNenhum);
  EXPECT_EQ(StrToProvedor(""), proNenhum);
  EXPECT_EQ(StrToProvedor("PadraoNacional"), proPadraoNacional);
  EXPECT_EQ(NomeProvedor(proXTRTecnologia), "proXTRTecnologia");
  // Has to be raised together with the list whenever a provider is added.
  EXPECT_EQ(kQuantidadeProvedores, 149);
  EXPECT_EQ(MetodoToStr(tmRecepcionar), "Recepcionar Lote Assíncrono");
  EXPECT_EQ(MetodoToStr(tmObterDANFSE), "Obter DANFSE");
  EXPECT_EQ(ModoEnvioToStr(meLoteSincrono), "Enviar Lote Síncrono");
  EXPECT_EQ(VersaoNFSeToStr(ve302), "3.02");
  EXPECT_EQ(ParamMunicToStr(pmBeneficios), "Beneficios");
  EXPECT_EQ(cStatToDesc(101), "NFS-e de Substituição Gerada");
  // A status without a description comes back as its own number, so the text is not empty.
  EXPECT_EQ(cStatToDesc(104), "104");
  // The technical note can override the version passed in: v102 turns "1.01" into "1.02", while
  // v101 leaves "1.01".
  EXPECT_EQ(VersaoDPSPorNT(ntPN009v102, "1.01"), "1.02");
  EXPECT_EQ(VersaoDPSPorNT(ntPN009v101, "1.01"), "1.01");
}

}  // namespace
}  // namespace quinvo::nfse

namespace quinvo::nfse {
namespace {

// The captions of the printed forms: the listed values only, the rest empty.
TEST(NFSeCodes, PrintedCaptions) {
  EXPECT_EQ(SimNaoDescricao(snSim), "Sim");
  EXPECT_EQ(SimNaoDescricao(snNao), "Não");
  EXPECT_EQ(ResponsavelRetencaoDescricao(rtIntermediario), "2 - Intermediário");
  EXPECT_EQ(ResponsavelRetencaoDescricao(rtPrestador), "");
  EXPECT_EQ(RegimeEspecialTributacaoDescricao(retNenhum), "");
  EXPECT_EQ(RegimeEspecialTributacaoDescricao(retSimplesNacional), "9 - Simples Nacional");
  EXPECT_EQ(RegimeEspecialTributacaoDescricao(retOutros), "14 - Outros/Sem Vinculo");
  EXPECT_EQ(RegimeEspecialTributacaoDescricao(retMovimentoMensal), "");
  EXPECT_EQ(ExigibilidadeISSDescricao(exiISSFixo), "8 - ISS Fixo");
  EXPECT_EQ(TributacaoDescricao(ttIsentaISS), "C - Isenta de ISS");
  EXPECT_EQ(TributacaoDescricao(ttMEI), "M - Micro Empreendedor Individual(MEI)");
  EXPECT_EQ(NaturezaOperacaoDescricao(no1), "1 - Tributação no município");
  // The number in a caption is not the one in the value's name: no52 prints 9 and no114 prints
  // 104. A caption therefore cannot be derived from the code that NaturezaOperacaoToStr writes.
  EXPECT_EQ(NaturezaOperacaoDescricao(no52), "9 - Tributacao No Municipio Sem Retenção de ISS");
  EXPECT_EQ(NaturezaOperacaoDescricao(no114), "104 - ISS devido para origem prestado outro Município");
  EXPECT_EQ(NaturezaOperacaoDescricao(no7), "");
  EXPECT_EQ(NaturezaOperacaoDescricao(noNenhum), "");
  int comLegenda = 0;
  // Walks the values as integers, which relies on noNenhum being the last one; a value placed
  // after it would not be counted. The total catches a caption added or lost among the values not
  // checked by name above.
  for (int v = no0; v <= noNenhum; ++v)
    if (!NaturezaOperacaoDescricao(static_cast<TnfseNaturezaOperacao>(v)).empty()) ++comLegenda;
  EXPECT_EQ(comLegenda, 63);
}

}  // namespace
}  // namespace quinvo::nfse
