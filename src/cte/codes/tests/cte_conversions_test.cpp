/*
 * Checks the tables against literal codes and texts, then the lookups built on them and the
 * registration of the event reader. Where a test carries an ok flag, the same variable goes
 * through several reads, so a check of it speaks only for the read just before. The flag often
 * holds the opposite value beforehand, which shows that the reader really sets it.
 */
#include "cte/codes/cte_conversions.h"

#include <gtest/gtest.h>

#include "dfe/events/event_registry.h"

namespace quinvo::cte {
namespace {

// Covers a gap in the codes, a lower-case letter, a negative code and the empty text, with both
// outcomes of ok.
TEST(CTeCodes, ReadsWithoutCaseAndFallsBackToTheFirstMember) {
  bool ok = true;
  EXPECT_EQ(StrToTipoServico(ok, "5"), tsNormal);  // there is no code 5
  EXPECT_FALSE(ok);
  EXPECT_EQ(TipoServicoToStr(tsTranspPessoas), "6");
  EXPECT_EQ(StrToTipoServico(ok, "9"), tsGTV);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToTipoPropriedade(ok, "t"), tpTerceiro);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToTipoDataPeriodo(ok, "-1"), tdNaoInformado);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TipoHorarioIntervaloToStr(thNaoInformado), "-1");
  // The empty text is a code only where a table has it.
  EXPECT_EQ(StrToCRTCTe(ok, ""), crtNenhum);
  EXPECT_TRUE(ok);
  // kTomador has no empty code, so the same input that succeeded for the CRT falls back to the
  // first member here.
  EXPECT_EQ(StrToTomador(ok, ""), tmRemetente);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrTotpFretamento(ok, "2"), tpContinuo);
  EXPECT_EQ(TipoDocumentoAnteriorToStr(daBL), "13");
  EXPECT_EQ(StrToTipoDocumento(ok, "59"), tdCFeSAT);
}

TEST(CTeCodes, PrintedTexts) {
  EXPECT_EQ(TipoCTeToTexto(tcAnulacao), "ANULAÇÃO");
  EXPECT_EQ(TipoServicoToTexto(tsIntermediario), "REDESP. INTERMEDIÁRIO");
  EXPECT_EQ(TomadorToTexto(tmDestinatario), "DESTINATARIO");
  EXPECT_EQ(RspSegToTexto(rsTomadorServico), "TOMADOR SERVICO");
  EXPECT_EQ(FormaPagamentoToTexto(fpAPagar), "A PAGAR");
  EXPECT_EQ(tpMotivoToTexto(tmNaoEncontrado), "Não Encontrado");
}

TEST(CTeCodes, RaisingReadersAreExactAndNameTheType) {
  EXPECT_EQ(StrToclassDuto(""), tcdNenhum);
  EXPECT_EQ(StrToclassDuto("3"), tcdOleoduto);
  EXPECT_EQ(StrTotpContratacao("2"), tcCapacidadeEntrada);
  EXPECT_EQ(StrToModeloNF("04"), moNFProdutor);
  // The lambdas capture nothing and so convert to plain function pointers, which lets one array
  // hold readers of different result types.
  struct {
    void (*ler)();
    const char* mensagem;
  } casos[] = {
      {[] { StrToclassDuto("x"); }, "Valor string inválido para TclassDuto: x"},
      {[] { StrTotpContratacao("4"); }, "Valor string inválido para TtpContratacao: 4"},
      {[] { StrToModeloNF("1"); }, "Valor string inválido para TModeloNF: 1"},
  };
  for (const auto& c : casos) {
    try {
      c.ler();
      // Reached only when the reader returns instead of raising, and the expected message tells
      // which case it was.
      ADD_FAILURE() << c.mensagem;
    } catch (const dfe::EFiscException& e) {
      // Compares the whole message, so the type name given to the table and the rejected text are
      // both pinned.
      EXPECT_STREQ(e.what(), c.mensagem);
    }
  }
}

TEST(CTeCodes, AirHandlingHasTwoCodeTables) {
  bool ok = true;
  // imPI967 exists only in the reading table, hence the empty text here and the successful read of
  // "12" at the end.
  EXPECT_EQ(TpInfManuToStr(imPI967), "");
  EXPECT_EQ(TpInfManuToStr(imAPCC), "8");
  EXPECT_EQ(TpInfManuToStr(imOUTRO), "99");
  // "8" is what imAPCC is written as, yet the reader wants "08" and answers with its fallback.
  EXPECT_EQ(StrToTpInfManu(ok, "8"), imCEEAV);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToTpInfManu(ok, "08"), imAPCC);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToTpInfManu(ok, "12"), imPI967);
}

TEST(CTeCodes, ModelsVersionsAndServices) {
  bool ok = false;
  EXPECT_EQ(ModeloCTeToStr(moCTeSimp), "57");
  EXPECT_EQ(ModeloCTeToStr(moCTeOS), "67");
  EXPECT_EQ(StrToModeloCTe(ok, "57"), moCTe);
  EXPECT_TRUE(ok);
  // "65" is the model of the NFC-e, a real code but not one of this family.
  EXPECT_EQ(StrToModeloCTe(ok, "65"), moCTe);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ModeloCTeToPrefixo(moCTeSimp), "CTeSimp");
  EXPECT_EQ(ModeloCTeToPrefixo(moGTVe), "GTVe");

  EXPECT_EQ(DblToVersaoCTe(ok, 3.0), ve300);
  EXPECT_TRUE(ok);
  // ok enters the loop as true from the read before, so the first pass shows that a rejected
  // number clears it. 3.1 and 4.01 show that nothing is rounded to a version.
  for (double d : {3.1, 4.01, 0.0}) {
    EXPECT_EQ(DblToVersaoCTe(ok, d), ve200) << d;
    EXPECT_FALSE(ok) << d;
  }
  EXPECT_EQ(VersaoCTeToStr(ve400), "4.00");
  EXPECT_EQ(StrToVersaoCTe(ok, "3.00"), ve300);
  EXPECT_EQ(VersaoModalToStr(ve400, dfe::mdMultimodal), "4.00");
  EXPECT_EQ(VersaoModalToStr(ve200, dfe::mdRodoviario), "2.00");
  // The cast makes a modal beyond mdMultimodal, the only way to reach the empty result.
  EXPECT_EQ(VersaoModalToStr(ve400, static_cast<dfe::TModal>(9)), "");

  EXPECT_EQ(LayOutToServico(LayCTeConsulta), "CTeConsultaProtocolo");
  EXPECT_EQ(LayOutToServico(LayCTeURLQRCode), "");
  EXPECT_EQ(ServicoToLayOut(ok, "recepcaoeventoan"), LayCTeEventoAN);
  EXPECT_TRUE(ok);
  // The reverse of the table: the empty name is the first URL layout's.
  EXPECT_EQ(ServicoToLayOut(ok, ""), LayCTeURLQRCode);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ServicoToLayOut(ok, "CTeNenhum"), LayCTeRecepcao);
  EXPECT_FALSE(ok);
  EXPECT_EQ(LayOutToSchema(LayCTeRecepcaoSinc), schCTe);
  EXPECT_EQ(LayOutToSchema(LayURLConsultaCTe), schErro);
  EXPECT_EQ(SchemaCTeToStr(schevCancPrestDesacordo), "evCancPrestDesacordo");
  EXPECT_EQ(SchemaCTeToStr(schdistDFeInt), "distDFeInt");
}

// Reads first through the local function and then through the shared decoder, whose family name is
// accepted as "cte" as well as "CTe".
TEST(CTeCodes, EventCodesAreRegisteredForTheFamily) {
  bool ok = true;
  EXPECT_EQ(StrToTpEventoCTe(ok, "210200"), dfe::teNaoMapeado);  // an NF-e code
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToTpEventoCTe(ok, "610110"), dfe::tePrestDesacordo);
  EXPECT_TRUE(ok);
  // Registered at program start: the shared decoder knows the family before
  // anyone asks for it, and registering again changes nothing.
  EXPECT_EQ(dfe::StrToTpEventoDFe(ok, "110180", "cte"), dfe::teComprEntrega);
  EXPECT_TRUE(ok);
  RegistrarConversoresEventoCTe();
  EXPECT_EQ(dfe::StrToTpEventoDFe(ok, "110191", "CTe"), dfe::teCancInsucessoEntregaCTe);
  EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace quinvo::cte
