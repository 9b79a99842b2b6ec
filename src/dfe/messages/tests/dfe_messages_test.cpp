/*
 * Checks the messages as exact text and, where the published schemas are installed, against those
 * schemas too. The request tests fill the public fields and compare the result of GerarXML; the
 * answer tests put XML into XmlRetorno and look at the fields after LerXml. The schema checks
 * stand last in their tests, so a machine without the schemas has already run the text comparisons
 * when it reports a skip.
 */
#include "dfe/messages/dfe_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/dsig/schema_cache.h"
#include "dfe/text/date_time_text.h"
#include "platform/base/testing/schema_sets.h"

namespace quinvo::dfe {
namespace {

// Returns the message the validator leaves in erro; the callers compare it with an empty text, so
// a failure shows the validator's reason in the test output.
std::string Validar(const std::string& xml, const std::string& xsd) {
  std::string erro;
  ValidarXmlComSchema(xml, schema_sets::File(xsd), erro);
  return erro;
}

TEST(ConsStatServ, NamesItsFileAfterTheMomentItIsAsked) {
  TConsStatServ c("4.00", true, "", "xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
  // The clock is read before and after the call, and the name must lie between the two readings,
  // so a second that ticks over in the middle does not fail the test.
  const std::string antes = texto::FormatarDataHora(NowLocal(), "yyyymmddhhnnss");
  const std::string nome = c.ObterNomeArquivo();
  const std::string depois = texto::FormatarDataHora(NowLocal(), "yyyymmddhhnnss");
  ASSERT_EQ(nome.size(), 14u + std::string("-ped-sta.xml").size());
  EXPECT_EQ(nome.substr(14), "-ped-sta.xml");
  // Text comparison is enough here because the stamp has a fixed width and runs from year down to
  // second.
  EXPECT_GE(nome.substr(0, 14), antes);
  EXPECT_LE(nome.substr(0, 14), depois);
}

TEST(ConsStatServ, WritesTheGroupTagAndTheStateOnlyWhenAsked) {
  TConsStatServ cte("4.00", true, "CTe", "xmlns=\"http://www.portalfiscal.inf.br/cte\"");
  cte.tpAmb = taProducao;
  cte.cUF = 35;
  EXPECT_EQ(cte.GerarXML(),
            "<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>1</tpAmb>"
            "<cUF>35</cUF><xServ>STATUS</xServ></consStatServCTe>");
  TConsStatServ mdfe("3.00", false, "MDFe", "xmlns=\"http://www.portalfiscal.inf.br/mdfe\"");
  // The state is set although the constructor turned it off, to show that the flag and not the
  // value keeps cUF out of the MDF-e request.
  mdfe.cUF = 35;
  EXPECT_EQ(mdfe.GerarXML(),
            "<consStatServMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>2</tpAmb>"
            "<xServ>STATUS</xServ></consStatServMDFe>");
  if (!schema_sets::Present()) GTEST_SKIP() << "published schemas missing: " << schema_sets::Folder();
  EXPECT_EQ(Validar(cte.GerarXML(), "cte/v4_0/consStatServCTe_v4.00.xsd"), "");
  EXPECT_EQ(Validar(mdfe.GerarXML(), "mdfe/v3_0/consStatServMDFe_v3.00.xsd"), "");
}

TEST(RetConsStatServ, ReadsEveryFieldAndFailsOnEmptyOrBrokenAnswers) {
  TRetConsStatServ r("CTe");
  r.XmlRetorno =
      "<retConsStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>1</tpAmb>"
      "<verAplic>SP-CTe-2026</verAplic><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF>"
      "<dhRecbto>2026-03-10T10:21:05-03:00</dhRecbto><tMed>2</tMed><dhRetorno>2026-03-10T11:00:00-03:00</dhRetorno>"
      "<xObs>janela</xObs></retConsStatServCTe>";
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, "4.00");
  EXPECT_EQ(r.tpAmb, taProducao);
  EXPECT_EQ(r.verAplic, "SP-CTe-2026");
  EXPECT_EQ(r.cStat, 107);
  EXPECT_EQ(r.xMotivo, "Servico em Operacao");
  EXPECT_EQ(r.cUF, 35);
  EXPECT_EQ(r.tMed, 2);
  EXPECT_EQ(r.xObs, "janela");
  DateTimeParts p = DecodeDateTime(r.dhRecbto);
  // Hour and minute are folded into one number: 10 * 100 + 21 = 1021, the time as written in the
  // answer.
  EXPECT_EQ(p.hour * 100 + p.minute, 1021);
  EXPECT_EQ(DecodeDateTime(r.dhRetorno).hour, 11);

  // Two ways to fail: no text at all, and XML cut off inside cStat. The cut text already shows a
  // "1", so the check that cStat is still 0 proves that nothing was taken from it.
  for (const char* ruim : {"", "<retConsStatServCTe><cStat>1"}) {
    TRetConsStatServ x;
    x.XmlRetorno = ruim;
    EXPECT_FALSE(x.LerXml()) << ruim;
    EXPECT_EQ(x.cStat, 0);
  }
}

TEST(RetEnvDFe, ReadsTheReceiptOfABatch) {
  TretEnvDFe r;
  r.XmlRetorno =
      "<retEnviMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
      "<verAplic>SVRS</verAplic><cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo>"
      "<infRec><nRec>351000000012345</nRec><dhRecbto>2026-03-10T10:21:05-03:00</dhRecbto><tMed>1</tMed></infRec>"
      "</retEnviMDFe>";
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, "3.00");
  EXPECT_EQ(r.tpAmb, taHomologacao);
  EXPECT_EQ(r.cStat, 103);
  EXPECT_EQ(r.cUF, 35);
  EXPECT_EQ(r.verAplic, "SVRS");
  EXPECT_EQ(r.infRec.nRec, "351000000012345");
  EXPECT_EQ(r.infRec.tMed, 1);
  // The seconds of 10:21:05 show that the receipt's time was read from inside infRec.
  EXPECT_EQ(DecodeDateTime(r.infRec.dhRecbto).second, 5);

  TretEnvDFe rejeitado;  // a rejection carries no receipt
  rejeitado.XmlRetorno = "<retEnviMDFe versao=\"3.00\"><cStat>215</cStat><xMotivo>Falha no schema</xMotivo></retEnviMDFe>";
  // Reading succeeds although the batch was refused: the result tells whether the XML could be
  // read, and cStat carries the service's verdict.
  ASSERT_TRUE(rejeitado.LerXml());
  EXPECT_EQ(rejeitado.cStat, 215);
  EXPECT_EQ(rejeitado.infRec.nRec, "");
}

TEST(DistDFeInt, PartyAndQueryForms) {
  const std::string ns = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";
  TDistDFeInt ult("1.00", true, "chCTe", "consChCTe", ns);
  ult.cUFAutor = 35;
  // Fourteen digits remain once the punctuation is gone, so the party is written as a CNPJ.
  ult.CNPJCPF = "11.222.333/0001-81";
  ult.ultNSU = "42";
  EXPECT_EQ(ult.GerarXML(),
            "<distDFeInt " + ns + " versao=\"1.00\"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>11222333000181</CNPJ>"
            "<distNSU><ultNSU>000000000000042</ultNSU></distNSU></distDFeInt>");
  TDistDFeInt um("1.00", false, "chMDFe", "consChMDFe", ns);
  um.cUFAutor = 35;
  um.CNPJCPF = "111.444.777-35";
  // Both numbers are filled in; the expected text holds only NSU 7, so the single-NSU query takes
  // precedence over ultNSU.
  um.NSU = "7";
  um.ultNSU = "99";
  const std::string u = um.GerarXML();
  EXPECT_EQ(u.find("cUFAutor"), std::string::npos);
  EXPECT_NE(u.find("<CPF>11144477735</CPF><consNSU><NSU>000000000000007</NSU></consNSU>"), std::string::npos);
  TDistDFeInt ruim("1.00", true, "chCTe", "consChCTe", ns);
  // Three digits are no complete document, yet they are filled to an 11-digit CPF, and the letters
  // in ultNSU turn into zero.
  ruim.CNPJCPF = "123";
  ruim.ultNSU = "abc";
  EXPECT_NE(ruim.GerarXML().find("<CPF>00000000123</CPF><distNSU><ultNSU>000000000000000</ultNSU>"), std::string::npos);
  // A blank inside an NSU makes it no number (0); a key of blanks is still a
  // key, so the key group goes instead of the last-NSU query.
  struct Caso {
    std::string nsu, chave, esperado;
  };
  for (const Caso& c : std::vector<Caso>{
           {"1 2", "", "<consNSU><NSU>000000000000000</NSU></consNSU>"},
           {"", "   ", "<consChCTe><chCTe>   </chCTe></consChCTe>"},
           {"", "", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
       }) {
    // The group and tag names come from the constructor, which is why the key case expects
    // consChCTe around chCTe.
    TDistDFeInt q("1.00", false, "chCTe", "consChCTe", ns);
    q.CNPJCPF = "11144477735";
    q.NSU = c.nsu;
    q.Chave = c.chave;
    EXPECT_NE(q.GerarXML().find("<CPF>11144477735</CPF>" + c.esperado), std::string::npos) << c.nsu << "|" << c.chave;
  }
  if (!schema_sets::Present()) GTEST_SKIP() << "published schemas missing";
  EXPECT_EQ(Validar(ult.GerarXML(), "cte_dist_dfe/v1_0/distDFeInt_v1.00.xsd"), "");
  // The schema check is repeated with NSU filled, since the first request only covers the last-NSU
  // form.
  TDistDFeInt porNSU("1.00", true, "chCTe", "consChCTe", ns);
  porNSU.cUFAutor = 35;
  porNSU.CNPJCPF = "11144477735";
  porNSU.NSU = "7";
  EXPECT_EQ(Validar(porNSU.GerarXML(), "cte_dist_dfe/v1_0/distDFeInt_v1.00.xsd"), "");
}

}  // namespace
}  // namespace quinvo::dfe
