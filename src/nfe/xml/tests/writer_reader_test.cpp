#include <gtest/gtest.h>

#include <functional>

#include "nfe/xml/nfe_reader.h"
#include "nfe/xml/nfe_writer.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/base/testing/schema_sets.h"

namespace quinvo::nfe {
namespace {

std::string Write(TNFe& nfe, TModeloDF modelo = TModeloDF::moNFe, std::vector<std::string>* alerts = nullptr) {
  TNFeXmlWriter w(nfe);
  w.SetModeloDF(modelo);
  w.GerarXml();
  if (alerts) *alerts = w.ListaDeAlertas().Lines();
  return w.Document();
}

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += x + "\n";
  return s;
}

TEST(NFeWriter, CompleteNFeIsSchemaValidAndRoundTrips) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  TNFe nfe;
  test::FillNFe(nfe);
  test::FillDummySignature(nfe);
  std::vector<std::string> alerts;
  std::string xml = Write(nfe, TModeloDF::moNFe, &alerts);
  EXPECT_EQ(test::ValidateAgainst(xml, test::UnsignedSchemaPath("nfe_v4.00.xsd")), "") << xml;
  EXPECT_TRUE(alerts.empty()) << Join(alerts);
  EXPECT_EQ(nfe.infNFe.ID.size(), 47u);
  EXPECT_EQ(nfe.infNFe.ID.substr(0, 3), "NFe");
  EXPECT_NE(xml.find("<dhEmi>2026-03-10T10:20:30-03:00</dhEmi>"), std::string::npos);
  EXPECT_NE(xml.find("<vUnCom>10.1234567891</vUnCom>"), std::string::npos);
  EXPECT_NE(xml.find("<qCom>2.5000</qCom>"), std::string::npos);
  EXPECT_NE(xml.find("<pICMS>18.0000</pICMS>"), std::string::npos);
  EXPECT_NE(xml.find("<CEST>1000100</CEST>"), std::string::npos);
  EXPECT_NE(xml.find("<xNome>Cliente &amp; Filhos Ltda</xNome>"), std::string::npos);
  EXPECT_NE(xml.find("<xMun>Sao Paulo</xMun>"), std::string::npos);  // accents removed
  EXPECT_EQ(xml.find("<?xml"), std::string::npos);

  TNFe back;
  TNFeXmlReader r(&back);
  r.SetArquivo(xml);
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(back.infNFe.ID, nfe.infNFe.ID);
  EXPECT_EQ(back.Det.Count(), 2);
  EXPECT_EQ(back.Det[1].Imposto.ICMS.CST, dfe::cst60);
  EXPECT_EQ(back.signature.DigestValue, nfe.signature.DigestValue);
  std::string again = Write(back);
  EXPECT_EQ(again, xml);
}

TEST(NFeWriter, NFCeIsSchemaValidAndRoundTrips) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  TNFe nfe;
  test::FillNFCe(nfe);
  std::vector<std::string> alerts;
  std::string xml = Write(nfe, TModeloDF::moNFCe, &alerts);
  EXPECT_EQ(test::ValidateAgainst(xml, test::UnsignedSchemaPath("nfe_v4.00.xsd")), "") << xml;
  EXPECT_TRUE(alerts.empty()) << Join(alerts);
  // The QR code holds "?p=", so it is plain text, not a CDATA section.
  EXPECT_EQ(xml.find("CDATA"), std::string::npos);
  EXPECT_NE(xml.find("<vTroco>5.10</vTroco>"), std::string::npos);
  EXPECT_EQ(xml.find("<IPI>"), std::string::npos);

  TNFe back;
  TNFeXmlReader r(&back);
  r.SetArquivo(xml);
  r.LerXml();
  EXPECT_EQ(back.pag.Count(), 2);
  EXPECT_DOUBLE_EQ(back.pag.vTroco, 5.1);
  EXPECT_EQ(back.pag[1].tBand, TBandeiraCartao::bcMasterCard);
  EXPECT_EQ(back.pag[0].tBand, TBandeiraCartao::bcNaoInformada);
  EXPECT_EQ(Write(back, TModeloDF::moNFCe), xml);
}

// Layout 3.10 keeps indPag in ide and writes each payment of an NFC-e as a
// pag element of its own; an NF-e of that layout has no payment group.
TEST(NFeWriter, OlderLayoutRoundTrips) {
  TNFe nfce;
  test::FillNFCe(nfce);
  nfce.infNFe.Versao = 3.10;
  nfce.Ide.indPag = TIndicadorPagamento::ipVista;
  std::string xml = Write(nfce, TModeloDF::moNFCe);
  EXPECT_NE(xml.find("versao=\"3.10\""), std::string::npos);
  EXPECT_NE(xml.find("<indPag>0</indPag>"), std::string::npos);
  EXPECT_NE(xml.find("</transp><pag><tPag>01</tPag>"), std::string::npos);
  EXPECT_EQ(xml.find("<vTroco>"), std::string::npos);
  EXPECT_EQ(xml.find("<urlChave>"), std::string::npos);
  EXPECT_EQ(xml.find("<infRespTec>"), std::string::npos);
  TNFe back;
  TNFeXmlReader r(&back);
  r.SetArquivo(xml);
  r.LerXml();
  EXPECT_EQ(back.pag.Count(), 2);
  EXPECT_EQ(Write(back, TModeloDF::moNFCe), xml);

  TNFe nfe;
  test::FillNFe(nfe);
  nfe.infNFe.Versao = 3.10;
  EXPECT_EQ(Write(nfe).find("<pag>"), std::string::npos);
}

// The reader's quick tree and the usual one (taken for a text holding a
// processing instruction) read the same model: both write back the text
// read, for the NF-e with and without the tax-reform groups and its
// signature, the NFC-e and the wrapper with the protocol.
TEST(NFeWriter, QuickAndUsualReadingGiveTheSameModel) {
  struct Caso {
    const char* nome;
    std::function<void(TNFe&)> montar;
    TModeloDF modelo;
  };
  const Caso casos[] = {
      {"NF-e", [](TNFe& n) { test::FillNFe(n); test::FillDummySignature(n); }, TModeloDF::moNFe},
      {"NF-e sem a reforma",
       [](TNFe& n) {
         test::FillNFe(n);
         for (int i = 0; i < n.Det.Count(); ++i) n.Det[i].Imposto.IBSCBS = TIBSCBS();
         n.Total.IBSCBSTot = TIBSCBSTot();
       },
       TModeloDF::moNFe},
      {"NFC-e", [](TNFe& n) { test::FillNFCe(n); }, TModeloDF::moNFCe},
      {"nfeProc",
       [](TNFe& n) {
         test::FillNFe(n);
         test::FillDummySignature(n);
         Write(n);
         test::FillProtocol(n);
       },
       TModeloDF::moNFe},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe nfe;
    c.montar(nfe);
    const std::string xml = Write(nfe, c.modelo);
    // After the root's start tag: the usual parse takes such a text.
    std::string comInstrucao = xml;
    comInstrucao.insert(comInstrucao.find('>') + 1, "<?nota x?>");
    for (const std::string& texto : {xml, comInstrucao}) {
      TNFe back;
      TNFeXmlReader r(&back);
      r.SetArquivo(texto);
      ASSERT_TRUE(r.LerXml());
      EXPECT_EQ(back.procNFe.nProt, nfe.procNFe.nProt);
      EXPECT_EQ(back.signature.SignatureValue, nfe.signature.SignatureValue);
      EXPECT_EQ(Write(back, c.modelo), xml);
    }
  }
}

}  // namespace
}  // namespace quinvo::nfe
