/*
 * Checks the code tables at their edges: unknown codes, empty codes, letter case and values
 * outside an enumeration. Since the fallback of a table is also one of its valid values, most
 * checks look at the pair of result and ok, not at the result alone. The event cases also go
 * through the shared registry, which depends on the registration made at program start.
 */
#include "mdfe/codes/conversions.h"

#include <gtest/gtest.h>

#include "dfe/events/event_registry.h"

namespace quinvo::mdfe {
namespace {

using namespace quinvo::dfe;

TEST(MDFeCodes, EventCodesMapToTheSharedTypeAndUnknownGiveTheFirst) {
  // The code -99999 and the unknown 110113 both give teNaoMapeado; the first is a listed row and
  // sets ok, the second is not and clears it.
  struct Caso {
    const char* codigo;
    TFiscTipoEvento tipo;
    bool ok;
  } casos[] = {{"110112", teEncerramento, true},   {"110111", teCancelamento, true},
               {"110118", teAlteracaoPagtoServMDFe, true}, {"310112", teEncerramentoFisco, true},
               {"-99999", teNaoMapeado, true},     {"110113", teNaoMapeado, false},
               {"", teNaoMapeado, false}};
  for (const auto& c : casos) {
    // Starts as the opposite of the expected value, so a conversion that never writes ok fails the
    // check.
    bool ok = !c.ok;
    EXPECT_EQ(StrToTipoEvento(ok, c.codigo), c.tipo) << c.codigo;
    EXPECT_EQ(ok, c.ok) << c.codigo;
  }
  // Writing back goes through the shared table with the same codes.
  EXPECT_EQ(TipoEventoToStr(teEncerramento), "110112");
  // The family converter is registered at start and found in any case.
  bool ok = false;
  EXPECT_EQ(StrToTpEventoDFe(ok, "110114", "mdfe"), teInclusaoCondutor);
  EXPECT_TRUE(ok);
}

TEST(MDFeCodes, ServiceLayoutsAndSchemas) {
  bool ok = false;
  EXPECT_EQ(ServicoToLayOutMDFe(ok, "mdferecepcao"), LayMDFeRecepcao);
  EXPECT_TRUE(ok);
  // Gives the same layout as the valid name above; the difference shows only in ok.
  EXPECT_EQ(ServicoToLayOutMDFe(ok, "NFeRecepcao"), LayMDFeRecepcao);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ServicoToLayOutMDFe(ok, ""), LayMDFeRecepcao);
  EXPECT_FALSE(ok) << "the URL entries have no service name to match";
  EXPECT_EQ(ServicoToLayOutMDFe(ok, "RecepcaoEvento"), LayMDFeEvento);
  EXPECT_TRUE(ok);

  EXPECT_EQ(LayOutMDFeToServico(LayMDFeURLQRCode), "");
  EXPECT_EQ(LayOutMDFeToSchema(LayMDFeURLQRCode), schErro);
  EXPECT_EQ(LayOutMDFeToServico(LayMDFeRecepcaoSinc), "MDFeRecepcaoSinc");
  EXPECT_EQ(LayOutMDFeToSchema(LayMDFeRecepcaoSinc), schMDFe);
  EXPECT_EQ(LayOutMDFeToSchema(LayMDFeConsNaoEnc), schconsMDFeNaoEnc);

  // Last value of the enumeration: a name missing from or added to the table before it would shift
  // this result.
  EXPECT_EQ(SchemaMDFeToStr(schevAlteracaoPagtoServMDFe), "evAlteracaoPagtoServMDFe");
  EXPECT_EQ(SchemaMDFeToStr(schconsSitMDFe), "consSitMDFe");
  EXPECT_EQ(SchemaMDFeToStr(schErro), "Erro");
  EXPECT_EQ(SchemaMDFeToStr(schmdfeModalRodoviario), "mdfeModalRodoviario");
}

TEST(MDFeCodes, LayoutVersions) {
  bool ok = false;
  EXPECT_EQ(DblToVersaoMDFe(ok, 3.0), ve300);
  EXPECT_TRUE(ok);
  // The comparison is exact, so even a tiny excess over 3 falls to ve100 with ok false.
  EXPECT_EQ(DblToVersaoMDFe(ok, 3.00001), ve100);
  EXPECT_FALSE(ok);
  EXPECT_EQ(DblToVersaoMDFe(ok, 1), ve100);
  EXPECT_TRUE(ok);
  EXPECT_EQ(VersaoMDFeToDbl(ve300), 3);
  EXPECT_EQ(VersaoMDFeToStr(ve300), "3.00");
  EXPECT_EQ(VersaoModalMDFeToStr(ve300, moAquaviario), "3.00");
  EXPECT_EQ(VersaoModalMDFeToStr(ve100, moFerroviario), "1.00");
  // The cast makes a value past the last modal, 3, which must give an empty text even though the
  // version is valid.
  EXPECT_EQ(VersaoModalMDFeToStr(ve300, static_cast<TModalMDFe>(9)), "");
}

TEST(MDFeCodes, TablesWithAnEmptyCodeAndUnknownCodes) {
  bool ok = false;
  EXPECT_EQ(categCombVeicToStr(tcVeicCom5Eixos), "07");
  // The code 05 lies inside the numeric range of the table but has no row, so it counts as
  // unknown. The empty text gives the same tcNenhum below, yet as a listed code.
  EXPECT_EQ(StrTocategCombVeic(ok, "05"), tcNenhum);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrTocategCombVeic(ok, ""), tcNenhum);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrTotpValePed(ok, ""), tvpNenhum);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrTotpAntecip(ok, "2"), taPermiteAnteciparComConfirmacao);
  EXPECT_EQ(TransportadorMDFeToStr(ttNenhum), "0");
  // The manifest's own indicator writes "no" as nothing; the shared one "0".
  EXPECT_EQ(IndAltoDesempToStr(tiNao), "");
  EXPECT_EQ(IndicadorToStr(tiNao), "0");
  EXPECT_EQ(StrToIndAltoDesemp(ok, ""), tiNao);
  EXPECT_TRUE(ok);
  // An unlisted code reads as the first value, without raising.
  EXPECT_EQ(StrToCarga(ok, "13"), tcGranelSolido);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToTpEmitenteMDFe(ok, "9"), teTransportadora);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToComp(ok, "99"), tcOutros);
  EXPECT_TRUE(ok);
  EXPECT_EQ(RspSegMDFeToTexto(rsTomadorServico), "TOMADOR SERVICO");
  EXPECT_EQ(RspSegMDFeToStr(rsTomadorServico), "2");
}

}  // namespace
}  // namespace quinvo::mdfe
