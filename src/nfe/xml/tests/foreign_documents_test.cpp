// Documents written by other systems, read and written back: the rewrite
// must stay valid against the published layout and keep what was read (the
// rate per unit of the selective tax under either spelling, the UTC offset of
// each date-time, an invoice without number, the protocol's Id).
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/base/testing/schema_sets.h"
#include "nfe/xml/nfe_reader.h"
#include "nfe/xml/nfe_writer.h"
#include "nfe/testing/nfe_fixture.h"

namespace quinvo::nfe {
namespace {

std::string Write(TNFe& nfe) {
  TNFeXmlWriter w(nfe);
  w.GerarXml();
  return w.Document();
}

// An authorised NF-e whose first item carries the selective tax.
void Authorised(TNFe& nfe) {
  test::FillNFe(nfe);
  auto& is = nfe.Det[0].Imposto.ISel;
  is.CSTIS = "000";
  is.cClassTribIS = "000001";
  is.vBCIS = 24;
  is.pIS = 1;
  is.vIS = 0.24;
  nfe.Total.ISTot.vIS = 0.24;
  Write(nfe);  // fills the key
  test::FillProtocol(nfe);
}

std::string Replaced(std::string xml, const std::string& from, const std::string& to) {
  auto p = xml.find(from);
  if (p == std::string::npos) ADD_FAILURE() << "not in the document: " << from;
  else xml.replace(p, from.size(), to);
  return xml;
}

struct Case {
  const char* name;
  std::function<void(TNFe&)> change;                      // on the model before the first write
  std::vector<std::pair<std::string, std::string>> edits;  // what the other system wrote instead
  std::function<void(const TNFe&)> check;                 // on the model read
  std::vector<std::string> holds;                          // in the rewrite
  std::vector<std::string> lacks;                          // not in the rewrite
};

TEST(NFeForeignDocuments, RewriteIsValidAndKeepsWhatWasRead) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  ASSERT_EQ(test::UnsignedSchemas().error, "");
  const std::vector<Case> cases = {
      {"rate per unit of the selective tax, published spelling",
       [](TNFe& n) { n.Det[0].Imposto.ISel.adRemIS = 1.2345; },
       {},
       [](const TNFe& n) { EXPECT_DOUBLE_EQ(n.Det[0].Imposto.ISel.adRemIS, 1.2345); },
       {"<pIS>1.00</pIS><pISEspec>1.2345</pISEspec><vIS>0.24</vIS>"},
       {"adRemIS"}},
      {"rate per unit of the selective tax, older spelling",
       {},
       {{"<pIS>1.00</pIS>", "<pIS>1.00</pIS><adRemIS>0.5000</adRemIS>"}},
       [](const TNFe& n) { EXPECT_DOUBLE_EQ(n.Det[0].Imposto.ISel.adRemIS, 0.5); },
       {"<pIS>1.00</pIS><pISEspec>0.5000</pISEspec><vIS>0.24</vIS>"},
       {"adRemIS"}},
      {"issue and exit date-times of another offset",
       {},
       {{"<dhEmi>2026-03-10T10:20:30-03:00</dhEmi>", "<dhEmi>2026-03-10T10:20:30-02:00</dhEmi>"},
        {"<dhSaiEnt>2026-03-10T14:00:00-03:00</dhSaiEnt>", "<dhSaiEnt>2026-03-10T14:00:00+01:00</dhSaiEnt>"}},
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.dEmi, dfe::EncodeDateTime(2026, 3, 10, 10, 20, 30));
         EXPECT_EQ(n.Ide.dhEmiFuso, "-02:00");
         EXPECT_EQ(n.Ide.dhSaiEntFuso, "+01:00");
       },
       {"<dhEmi>2026-03-10T10:20:30-02:00</dhEmi>", "<dhSaiEnt>2026-03-10T14:00:00+01:00</dhSaiEnt>"},
       {}},
      {"receipt date-time of another offset",
       {},
       {{"<dhRecbto>2026-03-10T10:21:05-03:00</dhRecbto>", "<dhRecbto>2026-03-10T10:21:05-04:00</dhRecbto>"}},
       [](const TNFe& n) {
         EXPECT_EQ(n.procNFe.dhRecbto, dfe::EncodeDateTime(2026, 3, 10, 10, 21, 5));
         EXPECT_EQ(n.procNFe.dhRecbtoFuso, "-04:00");
       },
       {"<dhRecbto>2026-03-10T10:21:05-04:00</dhRecbto>"},
       {}},
      {"contingency date-time of another offset",
       [](TNFe& n) {
         n.Ide.tpEmis = dfe::teContingencia;
         n.Ide.dhCont = dfe::EncodeDateTime(2026, 3, 10, 9, 0, 0);
         n.Ide.xJust = "Falha de comunicacao com a SEFAZ autorizadora";
       },
       {{"<dhCont>2026-03-10T09:00:00-03:00</dhCont>", "<dhCont>2026-03-10T09:00:00-05:00</dhCont>"}},
       [](const TNFe& n) { EXPECT_EQ(n.Ide.dhContFuso, "-05:00"); },
       {"<dhCont>2026-03-10T09:00:00-05:00</dhCont>"},
       {}},
      {"invoice without number",
       [](TNFe& n) { n.Cobr.Fat.nFat.clear(); },
       {},
       [](const TNFe& n) { EXPECT_DOUBLE_EQ(n.Cobr.Fat.vOrig, 33.2); },
       {"<fat><vOrig>33.20</vOrig><vDesc>0.00</vDesc><vLiq>33.20</vLiq></fat>"},
       {"<nFat>"}},
      {"invoice number left empty by the other system",
       {},
       {{"<nFat>1234</nFat>", "<nFat></nFat>"}},
       [](const TNFe& n) { EXPECT_EQ(n.Cobr.Fat.nFat, ""); },
       {"<fat><vOrig>33.20</vOrig>"},
       {"<nFat>"}},
      {"Id of the protocol",
       {},
       {{"<infProt>", "<infProt Id=\"ID135260000123456\">"}},
       [](const TNFe& n) { EXPECT_EQ(n.procNFe.Id, "ID135260000123456"); },
       {"<infProt Id=\"ID135260000123456\"><tpAmb>1</tpAmb>"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TNFe nfe;
    Authorised(nfe);
    if (c.change) c.change(nfe);
    std::string foreign = Write(nfe);
    for (const auto& [from, to] : c.edits) foreign = Replaced(foreign, from, to);

    TNFe back;
    TNFeXmlReader r(&back);
    r.SetArquivo(foreign);
    ASSERT_TRUE(r.LerXml());
    c.check(back);
    std::string again = Write(back);
    EXPECT_EQ(test::ValidateAgainst(again, test::UnsignedSchemaPath("procNFe_v4.00.xsd")), "") << again;
    for (const auto& piece : c.holds) EXPECT_NE(again.find(piece), std::string::npos) << piece << "\n" << again;
    for (const auto& piece : c.lacks) EXPECT_EQ(again.find(piece), std::string::npos) << piece;
    // Written once more, the document no longer changes.
    TNFe third;
    TNFeXmlReader r2(&third);
    r2.SetArquivo(again);
    ASSERT_TRUE(r2.LerXml());
    EXPECT_EQ(Write(third), again);
  }
}

// A protocol that carries an Id is written with it; a new document takes
// the offset of its date-times from the time-zone setting.
TEST(NFeForeignDocuments, NewDocumentsTakeIdAndOffsetFromTheModelAndSettings) {
  TNFe nfe;
  Authorised(nfe);
  nfe.procNFe.Id = "ID135260000000001";
  std::string xml = Write(nfe);
  EXPECT_NE(xml.find("<infProt Id=\"ID135260000000001\">"), std::string::npos);
  EXPECT_NE(xml.find("<dhEmi>2026-03-10T10:20:30-03:00</dhEmi>"), std::string::npos);
  EXPECT_NE(xml.find("<dhRecbto>2026-03-10T10:21:05-03:00</dhRecbto>"), std::string::npos);
  // An offset that is no offset is not kept: the setting gives it.
  nfe.Ide.dhEmiFuso = "03:00";
  EXPECT_NE(Write(nfe).find("<dhEmi>2026-03-10T10:20:30-03:00</dhEmi>"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::nfe
