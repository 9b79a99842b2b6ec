/*
 * Checks the NF-e writer from single fields up to whole documents. The field tests call AddNode
 * directly, on a bare probe of the base writer and on the NF-e writer, and compare element text
 * and alerts. The document tests go through Write, which runs a fresh writer over a model and
 * hands back text, alerts and file name. The writer also changes the model it is given (key,
 * numeric code, product name, GTIN), so several tests inspect the model after a write, and a later
 * write of the same model starts from those changed values. Some documents are also read back to
 * show that the reader recovers what was written.
 */
#include <gtest/gtest.h>
#include <functional>

#include "dfe/base/access_key.h"
#include "dfe/xml/fisc_xml_writer.h"
#include "nfe/xml/nfe_reader.h"
#include "nfe/xml/nfe_writer.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/base/testing/schema_sets.h"

namespace quinvo::nfe {
namespace {

struct Result {
  std::string xml;
  std::vector<std::string> alerts;
  std::string fileName;
};

// The setup callback runs after the document model is chosen and before GerarXml, so options and
// codes set there take effect in this run. An empty callback is skipped.
Result Write(TNFe& nfe, std::function<void(TNFeXmlWriter&)> setup = {}) {
  TNFeXmlWriter w(nfe);
  // Only 65 selects the NFC-e; every other value, including one never filled in, is written as
  // NF-e.
  w.SetModeloDF(nfe.Ide.modelo == 65 ? TModeloDF::moNFCe : TModeloDF::moNFe);
  if (setup) setup(w);
  w.GerarXml();
  return {w.Document(), w.ListaDeAlertas().Lines(), w.ObterNomeArquivo()};
}

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Field formatting: kinds, sizes, occurrences and the alerts they give.
class FieldProbe : public dfe::TFiscXmlWriter {
 public:
  // Builds nothing: the tests add single fields themselves and need just a class that can be
  // created.
  bool GerarXml() override { return true; }

 protected:
  // Supplies the base options, so the probe shows the field rules without any NF-e setting.
  std::unique_ptr<dfe::TFiscXmlWriterOptions> CreateOptions() const override {
    return std::make_unique<dfe::TFiscXmlWriterOptions>();
  }
};

// The numbers in each AddNode call are the minimum size, the maximum size and the occurrence. With
// occurrence 1 a zero is written as 0.00, with 0 it is left out, and with -1 even a filled value
// is left out. A broken rule gives an alert but keeps the element: 0.12345 with four decimals
// comes out as 0.1235, and 123456 stays whole against a maximum of 5.
TEST(NFeFieldWriter, FormatsByKindAndReportsBrokenRules) {
  struct Case {
    std::function<XNodePtr(FieldProbe&)> add;
    const char* xml;  // nullptr: no element
    const char* alert;  // nullptr: no alert
  } cases[] = {
      {[](FieldProbe& w) { return w.AddNode(dfe::tcDe2, "W16", "vNF", 1, 15, 1, 1234.5); }, "<vNF>1234.50</vNF>", nullptr},
      {[](FieldProbe& w) { return w.AddNode(dfe::tcDe4, "I10", "qCom", 1, 15, 1, 0.12345); }, "<qCom>0.1235</qCom>",
       "ID:I10/qCom() - Numero máximo de casas decimais permitidas 4 [0.12345]."},
      {[](FieldProbe& w) { return w.AddNode(dfe::tcDe10, "I10a", "vUnCom", 1, 21, 1, 1.2345678901); },
       "<vUnCom>1.2345678901</vUnCom>", nullptr},
      {[](FieldProbe& w) { return w.AddNode(dfe::tcDe3, "X31", "pesoL", 1, 15, 0, 0.0); }, nullptr, nullptr},
      {[](FieldProbe& w) { return w.AddNode(dfe::tcDe2, "W03", "vBC", 1, 15, 1, 0.0); }, "<vBC>0.00</vBC>", nullptr},
      {[](FieldProbe& w) { return w.AddNode(dfe::tcDe2, "W03", "vBC", 1, 5, 1, 123456.0, "Base"); },
       "<vBC>123456.00</vBC>", "ID:W03/vBC(Base) - Tamanho maior que o máximo permitido [123456]."},
      {[](FieldProbe& w) { return w.AddNode(dfe::tcInt, "B03", "cNF", 8, 8, 1, 42); }, "<cNF>00000042</cNF>", nullptr},
      {[](FieldProbe& w) { return w.AddNode(dfe::tcInt, "X", "qSelo", 1, 12, 0, 0); }, nullptr, nullptr},
      // A lone element dumps as <natOp/>; the document writes start and end tags.
      {[](FieldProbe& w) { return w.AddNode(dfe::tcStr, "B04", "natOp", 1, 60, 1, "", "Natureza"); }, "<natOp/>",
       "ID:B04/natOp(Natureza) - Nenhum valor informado."},
      {[](FieldProbe& w) { return w.AddNode(dfe::tcStr, "C04", "xFant", 1, 60, 0, "  "); }, nullptr, nullptr},
      {[](FieldProbe& w) { return w.AddNode(dfe::tcStr, "C03", "xNome", 2, 60, 1, "Ação  Ótica\nLtda"); },
       "<xNome>Acao Otica;Ltda</xNome>", nullptr},
      {[](FieldProbe& w) { return w.AddNode(dfe::tcStr, "I05c", "CEST", 7, 7, 1, "123"); }, "<CEST>123</CEST>",
       "ID:I05c/CEST() - Tamanho menor que o mínimo permitido [123]."},
      {[](FieldProbe& w) { return w.AddNode(dfe::tcEsp, "I08", "CFOP", 4, 4, 1, "51A2"); }, "<CFOP>51A2</CFOP>",
       "ID:I08/CFOP() - Conteúdo inválido."},
      {[](FieldProbe& w) { return w.AddNode(dfe::tcDat, "Y09", "dVenc", 10, 10, 1, dfe::EncodeDateTime(2026, 4, 1)); },
       "<dVenc>2026-04-01</dVenc>", nullptr},
      {[](FieldProbe& w) { return w.AddNode(dfe::tcDat, "D09", "dEmi", 10, 10, 0, dfe::TDateTime{}); }, nullptr, nullptr},
      {[](FieldProbe& w) { return w.AddNode(dfe::tcStr, "X", "neg", 1, 1, -1, "x"); }, nullptr, nullptr},
      {[](FieldProbe& w) { return w.AddNodeCNPJCPF("C02", "C02a", "111.444.777-35"); }, "<CPF>11144477735</CPF>", nullptr},
      {[](FieldProbe& w) { return w.AddNodeCNPJCPF("C02", "C02a", "11222333000182"); }, "<CNPJ>11222333000182</CNPJ>",
       "ID:C02/CNPJ(CNPJ) - Conteúdo inválido."},
  };
  for (const auto& c : cases) {
    // A new probe for each case, since alerts pile up in the writer and the checks below expect
    // one or none.
    FieldProbe w;
    auto node = c.add(w);
    if (c.xml) {
      ASSERT_TRUE(node) << c.xml;
      EXPECT_EQ(node->OuterXml(), c.xml);
    } else {
      // The message is evaluated only when the check fails, which is when node is not null, so the
      // dereference cannot hit an empty pointer.
      EXPECT_FALSE(node) << node->OuterXml();
    }
    if (c.alert) {
      // Stops here on a wrong count, so that the next line does not index an empty list.
      ASSERT_EQ(w.ListaDeAlertas().Count(), 1) << c.alert;
      // The whole line is compared, with the %TAGNIVEL% marker still in it as literal text.
      EXPECT_EQ(w.ListaDeAlertas()[0], std::string("TAG:%TAGNIVEL% ") + c.alert);
    } else {
      EXPECT_EQ(w.ListaDeAlertas().Count(), 0) << w.ListaDeAlertas().Text();
    }
  }
}

// The NF-e writer skips the text clean-up where it changes nothing; every
// value must still come out exactly as the base field writer gives it.
TEST(NFeFieldWriter, SkippingTheCleanUpNeverChangesTheText) {
  // Mixes texts the clean-up alters (accents, double or outer blanks, tabs, line breaks) with
  // texts it should leave alone, because a shortcut can go wrong in deciding which of the two it
  // has.
  const char* texts[] = {"Ação  Ótica\nLtda", "  a b  ", "plain-ASCII_1.5 & <x>", "a  b", "tab\tx", "linha\r\nnova",
                         "", "   ", "0001.7500", "ü"};
  const dfe::TFiscTipoCampo kinds[] = {dfe::tcStr, dfe::tcEsp, dfe::tcNumStr, dfe::tcStrOrig};
  for (auto kind : kinds) {
    for (const char* t : texts) {
      FieldProbe base;
      TNFe nfe;
      TNFeXmlWriter w(nfe);
      // Minimum 0 with occurrence 1 yields an element even for empty and blank texts, so both
      // nodes exist for every entry.
      auto a = base.AddNode(kind, "X01", "x", 0, 60, 1, std::string(t), "Texto");
      auto b = w.AddNode(kind, "X01", "x", 0, 60, 1, std::string(t), "Texto");
      ASSERT_TRUE(a && b) << t;
      EXPECT_EQ(b->OuterXml(), a->OuterXml()) << int(kind) << " [" << t << "]";
      EXPECT_EQ(w.ListaDeAlertas().Lines(), base.ListaDeAlertas().Lines()) << t;
    }
  }
  struct Num {
    dfe::TFiscTipoCampo kind;
    dfe::TFiscVariant value;
  } numbers[] = {{dfe::tcDe2, 1234.5},  {dfe::tcDe4, -0.12345}, {dfe::tcDe10, 1.2345678901}, {dfe::tcInt, 42},
                 {dfe::tcDat, dfe::TFiscVariant(dfe::EncodeDateTime(2026, 4, 1))},
                 {dfe::tcDatHor, dfe::TFiscVariant(dfe::EncodeDateTime(2026, 4, 1, 10, 5, 7))}};
  for (const auto& n : numbers) {
    FieldProbe base;
    TNFe nfe;
    TNFeXmlWriter w(nfe);
    auto a = base.AddNode(n.kind, "X02", "n", 1, 21, 1, n.value);
    auto b = w.AddNode(n.kind, "X02", "n", 1, 21, 1, n.value);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->OuterXml(), a->OuterXml());
  }
}

TEST(NFeWriterFrame, KeyFileNameAndRulesThatChangeTheDocument) {
  TNFe nfe;
  test::FillNFe(nfe);
  // The write must replace this short value with a complete key; the substr below then skips the
  // three letters of the NFe prefix.
  nfe.infNFe.ID = "1234";  // the issue code stores the number here first
  auto r = Write(nfe);
  std::string key = nfe.infNFe.ID.substr(3);
  EXPECT_TRUE(dfe::ValidarChaveAcesso(key));
  EXPECT_EQ(r.fileName, key + "-nfe.xml");
  // The check digit is the last character of the key and is also stored in the model.
  EXPECT_EQ(nfe.Ide.cDV, key.back() - '0');
  EXPECT_EQ(nfe.Ide.cNF, 12345678);
  // In the 44-digit key the numeric code follows state (2), year and month (4), CNPJ (14), model
  // (2), series (3), number (9) and emission type (1). These add up to 35, and the code takes the
  // next 8 digits.
  EXPECT_EQ(key.substr(35, 8), "12345678");
  // Unsigned document: no Signature with the default option.
  EXPECT_FALSE(Has(r.xml, "<Signature"));
  // The billing invoice with CamposFatObrigatorios writes the zero discount.
  EXPECT_TRUE(Has(r.xml, "<fat><nFat>1234</nFat><vOrig>33.20</vOrig><vDesc>0.00</vDesc><vLiq>33.20</vLiq></fat>"));
  auto off = Write(nfe, [](TNFeXmlWriter& w) { w.Opcoes().CamposFatObrigatorios = false; });
  EXPECT_TRUE(Has(off.xml, "<fat><nFat>1234</nFat><vOrig>33.20</vOrig><vLiq>33.20</vLiq></fat>"));

  // A zero code is drawn; -2 (read from a document with code 0) writes zeros.
  TNFe drawn;
  test::FillNFe(drawn);
  drawn.Ide.cNF = 0;
  Write(drawn);
  // The drawn code is stored in the model. Its value is not predictable, so the check asks only
  // that it is above zero.
  EXPECT_GT(drawn.Ide.cNF, 0);
  drawn.Ide.cNF = -2;
  auto zeros = Write(drawn);
  EXPECT_TRUE(Has(zeros.xml, "<cNF>00000000</cNF>"));

  // Homologation: recipient name replaced; NFC-e item 1 replaced too.
  TNFe homolog;
  test::FillNFCe(homolog);
  homolog.Ide.tpAmb = dfe::taHomologacao;
  auto h = Write(homolog);
  EXPECT_TRUE(Has(h.xml, "<xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>"));
  // Read from the model, not from the XML: the write overwrites the product's own description
  // there.
  EXPECT_EQ(homolog.Det[0].Prod.xProd, "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");

  // GTIN rule: empty codes become "SEM GTIN" after 1 December 2018 only.
  TNFe gtin;
  test::FillNFe(gtin);
  gtin.Det[0].Prod.cEAN = "";
  Write(gtin);
  EXPECT_EQ(gtin.Det[0].Prod.cEAN, "SEM GTIN");
  // The previous write left SEM GTIN in the model, so the code has to be emptied again for the
  // second date to be tested.
  gtin.Det[0].Prod.cEAN = "";
  // Nine in the morning of the limit day itself still counts as before the rule, so the element
  // stays empty.
  gtin.Ide.dEmi = dfe::EncodeDateTime(2018, 12, 1, 9);
  auto old = Write(gtin);
  EXPECT_TRUE(Has(old.xml, "<cEAN></cEAN>"));
}

// Field problems never stop the writer: an empty document still gives a
// document and the list of what is missing.
TEST(NFeWriterFrame, EmptyDocumentGivesAlertsNotExceptions) {
  // Only the version is set; every other field keeps its initial value.
  TNFe nfe;
  nfe.infNFe.Versao = 4.00;
  Result r;
  ASSERT_NO_THROW(r = Write(nfe));
  EXPECT_TRUE(Has(r.xml, "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe"));
  EXPECT_TRUE(Has(r.xml, "<natOp></natOp>"));
  bool natOp = false;
  for (const auto& a : r.alerts) natOp = natOp || Has(a, "ID:B04/natOp(Descrição da Natureza da Operação) - Nenhum valor informado.");
  EXPECT_TRUE(natOp);

  // No emission date and no contingency moment under a reason: the required
  // elements stay empty and are alerted, never written as the day 0 of 1899.
  nfe.Ide.xJust = "Falha de comunicacao com a SEFAZ autorizadora";
  ASSERT_NO_THROW(r = Write(nfe));
  EXPECT_TRUE(Has(r.xml, "<dhEmi></dhEmi>"));
  EXPECT_TRUE(Has(r.xml, "<dhCont></dhCont>"));
  EXPECT_FALSE(Has(r.xml, "1899"));
  // Captures r by reference and so searches the alerts of the second write, made just above.
  auto alerta = [&](const std::string& texto) {
    for (const auto& a : r.alerts)
      if (Has(a, texto)) return true;
    return false;
  };
  EXPECT_TRUE(alerta("ID:B09/dhEmi(Data de emissão) - Nenhum valor informado."));
  EXPECT_TRUE(alerta("ID:B28/dhCont(Data e Hora da entrada em contingência) - Nenhum valor informado."));
}

TEST(NFeWriterFrame, NFCeBuyerQrCodeAndAbroadAddresses) {
  TNFe nfce;
  test::FillNFCe(nfce);
  // A blank buyer makes the writer leave out the dest group, which the NFC-e test then relies on
  // when reading back.
  nfce.Dest = TDest();
  nfce.infNFeSupl.qrCode = std::string(70, 'a');  // no "?p=": CDATA
  auto r = Write(nfce);
  EXPECT_FALSE(Has(r.xml, "<dest>"));
  EXPECT_TRUE(Has(r.xml, "<qrCode><![CDATA[" + std::string(70, 'a') + "]]></qrCode>"));
  TNFe back;
  TNFeXmlReader reader(&back);
  reader.SetArquivo(r.xml);
  reader.LerXml();
  // The CDATA wrapping belongs to the XML alone; the reader returns the bare text.
  EXPECT_EQ(back.infNFeSupl.qrCode, std::string(70, 'a'));
  EXPECT_EQ(back.Dest.indIEDest, dfe::inNaoContribuinte);  // no dest group

  TNFe abroad;
  test::FillNFe(abroad);
  abroad.Dest.EnderDest.cPais = 249;
  abroad.Dest.EnderDest.xPais = "ESTADOS UNIDOS";
  // With a foreign country and no CNPJ or CPF, the writer must give an empty idEstrangeiro and put
  // 9999999, EXTERIOR and EX in the address, whatever municipality the fixture holds.
  abroad.Dest.CNPJCPF = "";
  auto a = Write(abroad);
  EXPECT_TRUE(Has(a.xml, "<idEstrangeiro></idEstrangeiro>"));
  EXPECT_TRUE(Has(a.xml, "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"));
}

TEST(NFeWriterFrame, AuthorisedDocumentWithProtocol) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  TNFe nfe;
  test::FillNFe(nfe);
  // Run for its effect on the model: the key is in place before the protocol is filled in.
  Write(nfe);
  test::FillProtocol(nfe);
  auto r = Write(nfe);
  // Searching backwards from position 0 can match only at the very start, so nothing may come
  // before the nfeProc wrapper.
  EXPECT_EQ(r.xml.rfind("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe", 0), 0u);
  EXPECT_TRUE(Has(r.xml, "<dhRecbto>2026-03-10T10:21:05-03:00</dhRecbto>"));
  EXPECT_EQ(test::ValidateAgainst(r.xml, test::UnsignedSchemaPath("procNFe_v4.00.xsd")), "");

  TNFe back;
  TNFeXmlReader reader(&back);
  reader.SetArquivo(r.xml);
  reader.LerXml();
  EXPECT_EQ(back.procNFe.nProt, "135260000123456");
  EXPECT_EQ(back.procNFe.cStat, 100);
  EXPECT_EQ(back.procNFe.dhRecbto, dfe::EncodeDateTime(2026, 3, 10, 10, 21, 5));
  // Equal texts show that the protocol and the wrapper survive the reading along with the invoice.
  EXPECT_EQ(Write(back).xml, r.xml);

  // A wrapper with the protocol only reads the protocol.
  TNFe onlyProt;
  TNFeXmlReader pr(&onlyProt);
  // No namespace and no NFe element: the reader must still succeed, and the invoice key stays
  // empty.
  pr.SetArquivo("<nfeProc><protNFe><infProt><tpAmb>2</tpAmb><nProt>1</nProt></infProt></protNFe></nfeProc>");
  EXPECT_TRUE(pr.LerXml());
  EXPECT_EQ(onlyProt.procNFe.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(onlyProt.infNFe.ID, "");
}

TEST(NFeWriterFrame, TechnicalResponsibleHash) {
  TNFe nfe;
  test::FillNFe(nfe);
  auto plain = Write(nfe);
  EXPECT_FALSE(Has(plain.xml, "<idCSRT>"));
  auto withCsrt = Write(nfe, [](TNFeXmlWriter& w) {
    // The identifier 1 is written with two digits, as 01.
    w.SetIdCSRT(1);
    w.SetCSRT("G8063QRRBKMR842YNCM5AFDRTA58DV81BMZI");
  });
  EXPECT_TRUE(Has(withCsrt.xml, "<idCSRT>01</idCSRT><hashCSRT>"));
  // The 10 is the length of the <hashCSRT> tag, so a points at the first character of the hash.
  auto a = withCsrt.xml.find("<hashCSRT>") + 10;
  // A SHA-1 digest has 20 bytes, and Base64 turns these into 28 characters, padding included.
  EXPECT_EQ(withCsrt.xml.find("</hashCSRT>") - a, 28u);
  EXPECT_FALSE(Has(withCsrt.xml, "G8063QRRBKMR842YNCM5AFDRTA58DV81BMZI"));  // the secret never reaches the XML
}

// The hash takes the code and the key as the bytes of the Windows code page,
// so a code with an accented letter hashes as the authority computes it.
TEST(NFeWriterFrame, TechnicalResponsibleHashOfAnAccentedCode) {
  TNFe nfe;
  test::FillNFe(nfe);
  auto w = Write(nfe, [](TNFeXmlWriter& x) {
    x.SetIdCSRT(1);
    // Each of the two accented letters is one byte in the Windows code page and two in UTF-8, so
    // the two encodings give different hashes.
    x.SetCSRT("CÓDIGOÇSRT");
  });
  // The key goes into the hash, so it is fixed first: if the fixture's key changes, the test stops
  // here instead of failing on a hash that no longer applies.
  ASSERT_NE(w.xml.find("Id=\"NFe35260311222333000181550010000012341123456785\""), std::string::npos);
  auto a = w.xml.find("<hashCSRT>") + 10;
  const std::string hash = w.xml.substr(a, w.xml.find("</hashCSRT>") - a);
  EXPECT_EQ(hash, "GzsGEy3fUDAzsTQqWK+OOUoPHVg=");  // not the hash of the UTF-8 bytes
}

}  // namespace
}  // namespace quinvo::nfe
