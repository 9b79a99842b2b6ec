// Money, quantities and rates reach the XML as exact decimals with the
// places of each element, also for values binary floating point holds only
// approximately.
#include <gtest/gtest.h>

#include <functional>

#include "nfe/xml/nfe_reader.h"
#include "nfe/xml/nfe_writer.h"
#include "nfe/testing/nfe_fixture.h"

namespace quinvo::nfe {
namespace {

// Checks that money, quantities and rates keep exact decimals from the assigned double to the XML
// text and back. The first test looks at Currency alone, the second sets one field of a filled
// document and searches the written XML for the element, and the third reads the XML into a second
// document and writes that again. Write runs the writer over a document and returns its text, so
// GerarXml has to come before Document.
std::string Write(TNFe& nfe) {
  TNFeXmlWriter w(nfe);
  w.GerarXml();
  return w.Document();
}

TEST(NFeAmounts, CurrencyHoldsFourExactDecimals) {
  struct Case {
    double value;
    // The amount counted in units of 0.0001: 2.675 gives 26750, and 0.00005 is half a unit and
    // gives 1.
    int64_t raw;
  } cases[] = {
      {0.1 + 0.2, 3000},                // 0.30000000000000004
      {1.1 * 3, 33000},                 // 3.3000000000000003
      {2.675, 26750},                   // 2.67499999999999982...
      {1.0049999999999999, 10050},      // the nearest double of 1.005
      {99999999999.9999, 999999999999999},
      {-0.1 - 0.2, -3000},
      {0.00005, 1},                     // half of the last place rounds away from zero
      {-0.00005, -1},
      {-2.675, -26750},
      {0.99995, 10000},                 // the half that carries into the whole part
      {500000000000.0001, 5000000000000001},  // beyond 2^52 once scaled
  };
  for (const auto& c : cases) EXPECT_EQ(Currency(c.value).Raw(), c.raw) << c.value;
  // Adding item values one by one keeps the exact total.
  Currency total;
  // Each 0.1 becomes 1000 units before it is added, so ten of them give exactly 10000. The same
  // sum in doubles ends just below 1.
  for (int i = 0; i < 10; ++i) total = total + 0.1;
  EXPECT_EQ(total.Raw(), 10000);
  Currency big;
  // One value is 1234567891 units, and a thousand of them must not drift by a single unit.
  for (int i = 0; i < 1000; ++i) big = big + 123456.7891;
  EXPECT_EQ(big.Raw(), 1234567891000);
}

TEST(NFeAmounts, ElementsGetExactDecimalsWithTheirPlaces) {
  struct Case {
    const char* what;
    // Changes one field of a document that test::FillNFe has already filled, so list elements such
    // as Det[0] or Vol[0] can be indexed directly.
    std::function<void(TNFe&)> set;
    const char* expected;
  } cases[] = {
      {"sum of 0.1 and 0.2, two places", [](TNFe& n) { n.Total.ICMSTot.vNF = 0.1 + 0.2; }, "<vNF>0.30</vNF>"},
      {"2.675 rounds up to 2.68", [](TNFe& n) { n.Det[0].Prod.vProd = 2.675; }, "<vProd>2.68</vProd>"},
      {"1.005 rounds up to 1.01", [](TNFe& n) { n.Det[0].Prod.vDesc = 1.005; }, "<vDesc>1.01</vDesc>"},
      {"0.125 rounds up to 0.13", [](TNFe& n) { n.Det[0].Imposto.ICMS.vICMS = 0.125; }, "<vICMS>0.13</vICMS>"},
      {"ten times 0.1 is 1.00",
       [](TNFe& n) {
         Currency t;
         // The sum runs in Currency, so the total handed to the writer is already an exact 1.
         for (int i = 0; i < 10; ++i) t = t + 0.1;
         n.Total.ICMSTot.vProd = t;
       },
       "<vProd>1.00</vProd>"},
      {"large quantity with four places", [](TNFe& n) { n.Det[0].Prod.qCom = 99999999999.9999; },
       "<qCom>99999999999.9999</qCom>"},
      {"taxable quantity with four places", [](TNFe& n) { n.Det[0].Prod.qTrib = 1234567.8901; },
       "<qTrib>1234567.8901</qTrib>"},
      {"large amount with two places", [](TNFe& n) { n.Total.ICMSTot.vBC = 9999999999999.99; },
       "<vBC>9999999999999.99</vBC>"},
      {"rate with four places", [](TNFe& n) { n.Det[0].Imposto.ICMS.pICMS = 0.1 + 0.2; },
       "<pICMS>0.3000</pICMS>"},
      {"unit value with ten places", [](TNFe& n) { n.Det[0].Prod.vUnCom = 0.1 + 0.2; },
       "<vUnCom>0.3000000000</vUnCom>"},
      {"unit value keeps its tenth place", [](TNFe& n) { n.Det[0].Prod.vUnTrib = 1.0000000001; },
       "<vUnTrib>1.0000000001</vUnTrib>"},
      {"unit value with fifteen digits", [](TNFe& n) { n.Det[0].Prod.vUnCom = 99999.1234567891; },
       "<vUnCom>99999.1234567891</vUnCom>"},
      {"weight with three places", [](TNFe& n) { n.Transp.Vol[0].pesoL = 0.0005; }, "<pesoL>0.001</pesoL>"},
      {"batch quantity with three places", [](TNFe& n) { n.Det[0].Prod.rastro[0].qLote = 2.0005; },
       "<qLote>2.001</qLote>"},
      {"tax-reform amount", [](TNFe& n) { n.Det[0].Imposto.IBSCBS.gIBSCBS.gCBS.vCBS = 0.1 + 0.2; },
       "<vCBS>0.30</vCBS>"},
      {"payment", [](TNFe& n) { n.pag[0].vPag = 33.1 + 0.1; }, "<vPag>33.20</vPag>"},
  };
  for (const auto& c : cases) {
    // A new document for each case keeps one case's value out of the next one's XML.
    TNFe nfe;
    test::FillNFe(nfe);
    c.set(nfe);
    std::string xml = Write(nfe);
    EXPECT_NE(xml.find(c.expected), std::string::npos) << c.what << "\n" << xml;
  }
}

// A value read back is the exact decimal of the text, and writing it again
// gives the same text.
TEST(NFeAmounts, ReadingKeepsTheExactDecimals) {
  TNFe nfe;
  test::FillNFe(nfe);
  nfe.Det[0].Prod.qCom = 99999999999.9999;
  nfe.Det[0].Prod.vProd = 2.675;
  nfe.Det[0].Prod.vUnCom = 0.1 + 0.2;
  nfe.Total.ICMSTot.vNF = 0.1 + 0.2;
  std::string xml = Write(nfe);
  TNFe back;
  TNFeXmlReader r(&back);
  r.SetArquivo(xml);
  r.LerXml();
  // Four places are written for qCom, so nothing is lost on the way back.
  EXPECT_EQ(back.Det[0].Prod.qCom.Raw(), 999999999999999);
  // The element has two places: 2.675 is written as 2.68 and comes back as 26800 units, not 26750.
  EXPECT_EQ(back.Det[0].Prod.vProd.Raw(), 26800);
  EXPECT_EQ(back.Total.ICMSTot.vNF.Raw(), 3000);
  // The text 0.3000000000 reads back as the double nearest to 0.3, while the assigned 0.1 + 0.2
  // was 0.30000000000000004.
  EXPECT_EQ(back.Det[0].Prod.vUnCom, 0.3);
  EXPECT_EQ(Write(back), xml);
}

}  // namespace
}  // namespace quinvo::nfe
