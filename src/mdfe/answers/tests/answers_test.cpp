/*
 * Feeds hand-built answers to the two readers and checks the fields they fill, and also saves some
 * of those answers to disk. One builder produces the situation answer with a variable status,
 * environment and tail, so each case differs from the others in one place only. The later checks
 * reuse one object across readings, to show what survives a failed one.
 */
#include "mdfe/answers/ret_cons_sit.h"
#include "platform/base/testing/test_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quinvo::mdfe {
namespace {

// The answers read here, left in test-output/mdfe-answers/ for the readers'
// fuzz harness to start from.
void Guarda(const std::string& nome, const std::string& xml) {
  // The stream is a temporary, so the data is flushed and closed when the statement ends. Binary
  // mode keeps the bytes equal on every platform, and a failed write raises nothing and does not
  // fail the test.
  std::ofstream(quinvo::test_output::Folder("mdfe-answers") / nome, std::ios::binary) << xml;
}

// Only the outer cStat and tpAmb vary. The inner protocol stays at 100 and environment 2, so with
// 217 the group is still in the text and its absence from the object comes from the outer status.
std::string Situacao(int cStat, const std::string& extra = {}, const std::string& tpAmb = "2") {
  return "<retConsSitMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>" + tpAmb +
         "</tpAmb><verAplic>SVRS</verAplic><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Motivo</xMotivo><cUF>35</cUF><protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb>"
         "<verAplic>SVRS</verAplic><chMDFe>35260311222333000181580010000001231123456780</chMDFe><dhRecbto>"
         "2026-03-10T10:21:05-03:00</dhRecbto><nProt>935260000012345</nProt><digVal>AAAA</digVal><cStat>100"
         "</cStat><xMotivo>Autorizado</xMotivo></infProt><procInfraSA><nProtDTe>P1</nProtDTe></procInfraSA>"
         "</protMDFe>" +
         extra + "</retConsSitMDFe>";
}

const std::string kEvento =
    "<procEventoMDFe versao=\"3.00\"><eventoMDFe versao=\"3.00\"><infEvento Id=\"ID1101123526\"><cOrgao>35"
    "</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chMDFe>3526</chMDFe><tpEvento>110112</tpEvento>"
    "<nSeqEvento>1</nSeqEvento></infEvento></eventoMDFe><retEventoMDFe versao=\"3.00\"><infEvento><tpAmb>2"
    "</tpAmb><cStat>135</cStat></infEvento></retEventoMDFe></procEventoMDFe>";

TEST(MDFeAnswers, SituationReadsTheProtocolOnlyForTheStatesThatCarryIt) {
  for (int cStat : {100, 101, 132}) {
    TRetConsSitMDFe r;
    // Two copies of the event prove that the list grows; the checks then look at index 1, the
    // second entry.
    r.XmlRetorno = Situacao(cStat, kEvento + kEvento);
    ASSERT_TRUE(r.LerXml()) << cStat;
    EXPECT_EQ(r.protMDFe.nProt, "935260000012345");
    EXPECT_EQ(r.procInfraSA.nProtDTe, "P1");
    EXPECT_NE(r.XMLprotMDFe.find("<protMDFe"), std::string::npos);
    ASSERT_EQ(r.procEventoMDFe.Count(), 2);
    EXPECT_EQ(r.procEventoMDFe[1].RetEventoMDFe.InfEvento.tpEvento, dfe::teEncerramento);
    EXPECT_EQ(r.procEventoMDFe[1].RetEventoMDFe.cStat, 135);
  }
  {
    // The answer's texts are read whole, whatever their length.
    std::string longo = Situacao(100);
    const std::string motivo(300, 'M');
    // The 16 is the length of the searched text, 9 for the tag, 6 for Motivo and 1 for the
    // bracket; verAplic gives 10 + 4 + 1 = 15. The find stops at the first match, which is the
    // header's because the header comes before protMDFe.
    longo.replace(longo.find("<xMotivo>Motivo<"), 16, "<xMotivo>" + motivo + "<");
    longo.replace(longo.find("<verAplic>SVRS<"), 15, "<verAplic>" + std::string(30, 'V') + "<");
    TRetConsSitMDFe l;
    l.XmlRetorno = longo;
    ASSERT_TRUE(l.LerXml());
    EXPECT_EQ(l.xMotivo, motivo);
    EXPECT_EQ(l.verAplic, std::string(30, 'V'));
  }
  Guarda("retConsSitMDFe-100.xml", Situacao(100, kEvento + kEvento));
  Guarda("procEventoMDFe.xml", kEvento);
  TRetConsSitMDFe r;
  r.XmlRetorno = Situacao(217);
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.protMDFe.nProt, "");
  EXPECT_EQ(r.XMLprotMDFe, "");
  EXPECT_EQ(r.cStat, 217);
  EXPECT_EQ(r.cUF, 35);

  // A refused environment stops the reading; the events of before stay.
  TRetConsSitMDFe e;
  e.XmlRetorno = Situacao(100, kEvento);
  ASSERT_TRUE(e.LerXml());
  // Same object as before, now with tpAmb 3: the header raises before the list is cleared, so the
  // single event of the first reading is still counted.
  e.XmlRetorno = Situacao(100, "", "3");
  EXPECT_FALSE(e.LerXml());
  EXPECT_EQ(e.procEventoMDFe.Count(), 1);
  e.XmlRetorno = "";
  EXPECT_FALSE(e.LerXml());
}

TEST(MDFeAnswers, NotClosedListsTheUnprefixedManifests) {
  TRetConsMDFeNaoEnc r;
  // The prefix m is bound to the same namespace as the default one, so only the prefix sets K2
  // apart. It is skipped, which puts K3 at index 1.
  r.XmlRetorno =
      "<retConsMDFeNaoEnc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" xmlns:m=\"http://www.portalfiscal.inf.br/"
      "mdfe\" versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>SVRS</verAplic><cStat>111</cStat><xMotivo>Consulta "
      "realizada</xMotivo><cUF>3a5</cUF><infMDFe><chMDFe>K1</chMDFe><nProt>P1</nProt></infMDFe><m:infMDFe>"
      "<chMDFe>K2</chMDFe></m:infMDFe><infMDFe><chMDFe>K3</chMDFe><nProt>P3</nProt></infMDFe></retConsMDFeNaoEnc>";
  Guarda("retConsMDFeNaoEnc.xml", r.XmlRetorno);
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.cStat, 111);
  EXPECT_EQ(r.cUF, 35) << "an integer keeps its digits only";
  ASSERT_EQ(r.InfMDFe.Count(), 2);
  EXPECT_EQ(r.InfMDFe[1].chMDFe, "K3");
  EXPECT_EQ(r.InfMDFe[1].nProt, "P3");
}

}  // namespace
}  // namespace quinvo::mdfe
