/*
 * Builds small XML documents with the field writer and validates their text with libxml2 against
 * schema files. Validar loads the schema, parses the text and validates it, folding the outcome
 * into one string that a test compares with "". TStatusWriter builds its tree in GerarXml, so a
 * test sets uf before that call and reads Document().Xml() after it.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <string>

#include "dfe/xml/fisc_xml_writer.h"
#include "platform/base/testing/schema_sets.h"

using namespace quinvo::dfe;

namespace {

// Validates the text against a published schema; gives "" or the errors.
std::string Validar(const std::string& xml, const std::string& xsd) {
  xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(xsd.c_str());
  xmlSchemaPtr schema = xmlSchemaParse(pc);
  // The parsed schema does not depend on its parser context, so the context is released before the
  // null check and both outcomes are covered.
  xmlSchemaFreeParserCtxt(pc);
  if (!schema) return "schema not loaded: " + xsd;
  std::string erro;
  xmlDocPtr doc = FiscXmlParseSeguro(xml, erro);
  if (!doc) {
    xmlSchemaFree(schema);
    return erro;
  }
  std::string erros;
  xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
  // libxml2 takes a plain function pointer, so the lambda captures nothing and reaches erros
  // through ctx; several errors are joined without a separator.
  xmlSchemaSetValidStructuredErrors(
      vc, [](void* ctx, xmlErrorPtr e) { *static_cast<std::string*>(ctx) += e->message ? e->message : "?"; }, &erros);
  int r = xmlSchemaValidateDoc(vc, doc);
  // The validation context refers to the schema, so it goes first.
  xmlSchemaFreeValidCtxt(vc);
  xmlFreeDoc(doc);
  xmlSchemaFree(schema);
  // A nonzero result without a message still gives "invalid", so a failure cannot read as "".
  return r == 0 ? std::string() : (erros.empty() ? "invalid" : erros);
}

const std::string kSchemas = quinvo::schema_sets::File("nfe/v4_0") + "/";

class TStatusWriter : public TFiscXmlWriter {
 public:
  std::string uf = "35";
  bool GerarXml() override {
    auto raiz = CreateElement("consStatServ", "http://www.portalfiscal.inf.br/nfe");
    raiz->SetAttribute("versao", "4.00");
    raiz->AppendChild(AddNode(tcStr, "FP03", "tpAmb", 1, 1, 1, 2, "Ambiente"));
    raiz->AppendChild(AddNode(tcInt, "FP04", "cUF", 2, 2, 1, uf, "UF"));
    raiz->AppendChild(AddNode(tcStr, "FP05", "xServ", 1, 6, 1, "STATUS", "Serviço"));
    // The move hands the tree to the document; raiz is empty afterwards.
    Document().SetRoot(std::move(raiz));
    return true;
  }

 protected:
  std::unique_ptr<TFiscXmlWriterOptions> CreateOptions() const override {
    return std::make_unique<TFiscXmlWriterOptions>();
  }
};

}  // namespace

TEST(FiscXmlSchema, WriterOutputValidatesAgainstThePublishedSchema) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  TStatusWriter w;
  ASSERT_TRUE(w.GerarXml());
  const std::string xml = w.Document().Xml();
  EXPECT_EQ(xml,
            "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
            "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
  EXPECT_EQ(Validar(xml, kSchemas + "consStatServ_v4.00.xsd"), "");
  EXPECT_EQ(w.ListaDeAlertas().Count(), 0);

  // A state code of one digit is padded by the field writer, so it still validates.
  TStatusWriter w2;
  w2.uf = "5";
  w2.GerarXml();
  EXPECT_NE(w2.Document().Xml().find("<cUF>05</cUF>"), std::string::npos);
}

TEST(FiscXmlSchema, GeneratedSignatureValidatesAgainstXmlDsig) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  TSignature sig;
  sig.URI = "#NFe35240311222333000181550010000000011000000014";
  sig.DigestValue = "ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk=";
  sig.SignatureValue = "c2lnbmF0dXJl";
  sig.X509Certificate = "Y2VydA==";
  TStatusWriter w;
  // The signature becomes the root itself, since it is validated alone.
  w.Document().SetRoot(w.GerarSignature(sig));
  EXPECT_EQ(Validar(w.Document().Xml(), kSchemas + "xmldsig-core-schema_v1.01.xsd"), "");
  EXPECT_EQ(Validar(sig.GerarXML(), kSchemas + "xmldsig-core-schema_v1.01.xsd"), "");
}
