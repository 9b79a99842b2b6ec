// Rules of the product group that change what is written: the GTIN check,
// the homologation description, the CEST with its companions, the product
// identification group and the exit date of an NFC-e.
#include <gtest/gtest.h>

#include "nfe/testing/nfe_fixture.h"
#include "nfe/xml/nfe_writer.h"

namespace quinvo::nfe {
namespace {

// Holds copies of both outputs, so they can be examined after the writer inside Write is gone.
struct Result {
  std::string xml;
  std::vector<std::string> alerts;
};

// The model has to be chosen before GerarXml runs. It follows the document: 65 selects the NFC-e,
// any other number the NF-e.
Result Write(TNFe& nfe) {
  TNFeXmlWriter w(nfe);
  w.ModeloDF = nfe.Ide.modelo == 65 ? TModeloDF::moNFCe : TModeloDF::moNFe;
  w.GerarXml();
  return {w.Document(), w.ListaDeAlertas().Lines()};
}

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Counts the alert lines that contain the part; a line that holds it twice still counts once.
int Count(const std::vector<std::string>& alerts, const std::string& part) {
  int n = 0;
  for (const auto& a : alerts) n += Has(a, part) ? 1 : 0;
  return n;
}

TEST(NFeProductRules, BarcodeWithWrongCheckDigitIsWrittenWithAnAlert) {
  TNFe nfe;
  test::FillNFe(nfe);
  // The first twelve digits, weighted 1 and 3 in turn, add up to 135; 5 more reach 140, hence a
  // check digit of 5 where 0 is given.
  nfe.Det[0].Prod.cEAN = "7891234567890";      // check digit should be 5
  nfe.Det[0].Prod.cEANTrib = "7891234567895";  // valid
  auto out = Write(nfe);
  EXPECT_TRUE(Has(out.xml, "<cEAN>7891234567890</cEAN>"));
  EXPECT_TRUE(Has(out.xml, "<cEANTrib>7891234567895</cEANTrib>"));
  EXPECT_EQ(Count(out.alerts, "ID:I03/cEAN"), 1);
  EXPECT_EQ(Count(out.alerts, "ID:I12/cEANTrib"), 0);
}

TEST(NFeProductRules, HomologationDescriptionOnlyForTheFirstItemOfSimplifiedDocuments) {
  const std::string kText = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
  struct Case {
    dfe::TFiscTipoImpressao tpImp;
    bool replaced;
  };
  for (const Case c : {Case{dfe::tiRetrato, false}, Case{dfe::tiSimplificadoTipo2, true}}) {
    SCOPED_TRACE(static_cast<int>(c.tpImp));
    TNFe nfe;
    test::FillNFe(nfe);
    nfe.Ide.tpAmb = dfe::taHomologacao;
    nfe.Ide.tpImp = c.tpImp;
    auto out = Write(nfe);
    EXPECT_EQ(Has(out.xml, "<xProd>" + kText + "</xProd>"), c.replaced);
    // The replacement is made in the caller's object as well as in the text, so the original
    // description is gone from nfe after writing.
    EXPECT_EQ(nfe.Det[0].Prod.xProd == kText, c.replaced);
    EXPECT_EQ(nfe.Det[1].Prod.xProd, "Arruela lisa");
  }
}

TEST(NFeProductRules, TaxSubstitutionCodeCarriesScaleAndMaker) {
  TNFe nfe;
  test::FillNFe(nfe);
  auto& p = nfe.Det[0].Prod;
  // The dots are accepted here and dropped in the text: 28.038.00 comes out as 2803800.
  p.CEST = "28.038.00";
  p.indEscala = TIndEscala::ieNaoRelevante;
  p.CNPJFab = "11222333000181";
  EXPECT_TRUE(Has(Write(nfe).xml, "<CEST>2803800</CEST><indEscala>N</indEscala><CNPJFab>11222333000181</CNPJFab>"));
  // indEscala and CNPJFab keep their values; emptying the code alone must take all three elements
  // out.
  p.CEST = "";
  auto out = Write(nfe);
  // The text is cut at the first closing prod tag, so elements of later items cannot disturb the
  // checks.
  auto first = out.xml.substr(0, out.xml.find("</prod>"));
  EXPECT_FALSE(Has(first, "<CEST>"));
  EXPECT_FALSE(Has(first, "<indEscala>"));
  EXPECT_FALSE(Has(first, "<CNPJFab>"));
}

TEST(NFeProductRules, ProductIdentification) {
  TNFe nfe;
  test::FillNFe(nfe);
  EXPECT_FALSE(Has(Write(nfe).xml, "<identProd>"));
  auto& id = nfe.Det[0].Prod.identProd;
  // One field is enough to open the group. The closing prod tag in the expected string also fixes
  // identProd as the last group of the product.
  id.indAutomotor = dfe::tieSim;
  EXPECT_TRUE(Has(Write(nfe).xml, "<identProd><indAutomotor>" + dfe::IndicadorExToStr(dfe::tieSim) +
                                      "</indAutomotor></identProd></prod>"));
  // Type and numbers are written ahead of indAutomotor, though they are set after it here.
  id.tpIdentProd = TtpIdentProd::tipIMEI;
  id.cIdentProdLista.New().cIdentProd = "356938035643809";
  id.cIdentProdLista.New().cIdentProd = "356938035643817";
  EXPECT_TRUE(Has(Write(nfe).xml,
                  "<identProd><tpIdentProd>04</tpIdentProd><cIdentProd>356938035643809</cIdentProd>"
                  "<cIdentProd>356938035643817</cIdentProd><indAutomotor>"));
}

TEST(NFeProductRules, ExitDateOnlyForTheNFe) {
  TNFe nfce;
  test::FillNFCe(nfce);
  // Given the exit date that the NF-e below is expected to show, so its absence from the text
  // comes from the model and not from an empty field.
  nfce.Ide.dSaiEnt = dfe::EncodeDateTime(2026, 3, 10, 14, 0, 0);
  EXPECT_FALSE(Has(Write(nfce).xml, "<dhSaiEnt>"));
  TNFe nfe;
  test::FillNFe(nfe);
  EXPECT_TRUE(Has(Write(nfe).xml, "<dhSaiEnt>2026-03-10T14:00:00-03:00</dhSaiEnt>"));
}

}  // namespace
}  // namespace quinvo::nfe
