// The direct canonical walk against libxml2's canonicaliser.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

#include "dfe/dsig/canonical_text.h"
#include "dfe/xml/fisc_xml_document.h"

using namespace quinvo::dfe;

namespace {

// Lets unique_ptr release the tree with xmlFreeDoc, also when an ASSERT leaves the test early.
struct DocDel {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocDel>;

// XML_PARSE_NOCDATA turns CDATA sections into text nodes while parsing, so a case that needs the
// section itself must pass other options. Text that is not well formed gives a null Doc, which the
// tests assert against.
Doc Parse(const std::string& s, int opcoes = XML_PARSE_NONET | XML_PARSE_NOCDATA) {
  return Doc(xmlReadMemory(s.data(), static_cast<int>(s.size()), nullptr, nullptr, opcoes));
}

// First element of that local name, in document order.
xmlNodePtr Find(xmlNodePtr n, const char* name) {
  // Goes through n and its later siblings, each with its subtree before the next, so a call on an
  // inner node may also find a match that lies after it, outside its subtree. A null n gives null.
  for (; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST name)) return n;
    if (xmlNodePtr r = Find(n->children, name)) return r;
  }
  return nullptr;
}

// Runs both canonicalisers over the same tree in both modes and compares the bytes. libxml2's
// output is the reference, so no expected text is written out. In the first case the attributes
// must come out as Id, a, versao, since uppercase letters sort before lowercase ones.
TEST(CanonicalText, SameBytesAsLibxml2) {
  const std::string nfe = "http://www.portalfiscal.inf.br/nfe";
  struct Case {
    const char* name;
    std::string xml;
    const char* apex;     // null: the whole document
    const char* exclude;  // null: nothing left out
  } cases[] = {
      {"inherited default namespace, sorted and escaped attributes",
       "<NFe xmlns=\"" + nfe + "\"><infNFe versao=\"4.00\" Id=\"NFe1\" a=\"x&amp;&lt;&gt;&quot;&#9;&#10;&#13;\">"
       "<xNome>A &amp; B &lt;c&gt; &#13;d\nx</xNome><q>\xC3\xA7</q><e></e><e/></infNFe>"
       "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><a Algorithm=\"x\"/></SignedInfo>"
       "</Signature></NFe>",
       "infNFe", nullptr},
      {"a subset whose nearest default namespace is its parent's", "", "SignedInfo", nullptr},
      {"prefixes declared above and below, one redeclared the same, one changed",
       "<r xmlns=\"urn:a\" xmlns:p=\"urn:p\" xmlns:z=\"urn:z\"><s xmlns:q=\"urn:q\" xmlns:p=\"urn:p\">"
       "<p:t xmlns:z=\"urn:other\"><q:u z=\"1\" b=\"2\" a=\"3\"/></p:t><v xmlns=\"urn:b\"><w/></v></s></r>",
       "s", nullptr},
      {"the signature inside the subset is left out, blanks around it stay",
       "<doc xmlns=\"urn:x\"><inf Id=\"i\"><a>1</a> <Signature xmlns=\"urn:sig\"><b>2</b></Signature>\n<c/></inf></doc>",
       nullptr, "Signature"},
      {"comments dropped, CDATA as text",
       "<!-- head --><doc xmlns=\"urn:x\"><!-- in --><a><![CDATA[x<y&z>]]></a></doc><!-- tail -->", nullptr, nullptr},
      {"no namespace at all", "<a><b c=\"d\">e</b></a>", "b", nullptr},
  };
  // The second case reuses the first document: its apex, SignedInfo, must take the default
  // namespace of Signature and not that of the outer NFe.
  cases[1].xml = cases[0].xml;
  for (const auto& c : cases) {
    for (bool exclusivo : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (exclusivo ? " (exclusive)" : " (inclusive)"));
      Doc doc = Parse(c.xml);
      ASSERT_TRUE(doc);
      xmlNodePtr root = xmlDocGetRootElement(doc.get());
      // A null apex asks for the whole document, which is how the comments before and after the
      // root come into play.
      xmlNodePtr apex = c.apex ? Find(root, c.apex) : nullptr;
      xmlNodePtr exclude = c.exclude ? Find(root, c.exclude) : nullptr;
      std::string direto;
      // Calls the direct walk itself: Canonicalizar would fall back to libxml2 and hide a refusal.
      ASSERT_TRUE(CanonicalizarDireto(doc.get(), apex, exclude, exclusivo, direto));
      EXPECT_EQ(direto, CanonicalizarPelaLibXml2(doc.get(), apex, exclude, exclusivo));
    }
  }
}

// Each tree holds one thing the walk refuses. An xml:lang on an ancestor, for example, is copied
// onto the apex by inclusive canonicalisation, so looking at the apex's own attributes would not
// be enough.
TEST(CanonicalText, TreesItDoesNotHandleGoToLibxml2) {
  struct Case {
    const char* name;
    const char* xml;
    const char* apex;
  } cases[] = {
      {"xml: attribute on an ancestor", "<r xml:lang=\"pt\"><a>1</a></r>", "a"},
      {"qualified attribute", "<r xmlns:p=\"urn:p\"><a p:x=\"1\"/></r>", "a"},
      {"undeclared default", "<r xmlns=\"urn:a\"><a xmlns=\"\"><b/></a></r>", "a"},
      {"processing instruction", "<r><a><?pi x?></a></r>", "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Doc doc = Parse(c.xml);
    ASSERT_TRUE(doc);
    xmlNodePtr apex = Find(xmlDocGetRootElement(doc.get()), c.apex);
    std::string out;
    // out is unspecified after a refusal, so only the returned value is checked.
    EXPECT_FALSE(CanonicalizarDireto(doc.get(), apex, nullptr, false, out));
    // Either way the signer gets libxml2's bytes.
    EXPECT_EQ(Canonicalizar(doc.get(), apex, nullptr, false), CanonicalizarPelaLibXml2(doc.get(), apex, nullptr, false));
  }
}

// The signer writes the signed element's content from its canonical text
// when the two writings agree: wherever the walk says so, the document's
// text is the serialiser's to the byte; wherever they differ, it says not.
TEST(CanonicalText, TheApexContentIsGivenOnlyWhereItIsTheSerialisersText) {
  const std::string nfe = "http://www.portalfiscal.inf.br/nfe";
  // Wraps the element under test in an NFe root and puts a Signature after it, as a sibling
  // outside the apex.
  const auto doc = [&](const std::string& inf) {
    return "<NFe xmlns=\"" + nfe + "\">" + inf +
           "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/></Signature></NFe>";
  };
  struct Case {
    const char* name;
    std::string xml;
    // The modes differ for a prefix declared on the root and used below the apex: inclusive writes
    // the declaration on the apex's start tag, leaving the content free of it, while exclusive
    // writes it on p:y, inside the content.
    bool inclusivo, exclusivo;  // the content given in each mode
    const char* exclude = nullptr;
    int opcoes = XML_PARSE_NONET | XML_PARSE_NOCDATA;
  } cases[] = {
      {"an NF-e's content: sorted attributes, escaped text, UTF-8, empty elements",
       doc("<infNFe Id=\"NFe1\" versao=\"4.00\"><ide><cUF>35</cUF></ide><xNome>A &amp; B &lt;c&gt; \"d\"</xNome>"
           "<q b=\"1\" c=\"x&amp;&lt;&quot;\">\xC3\xA7</q><e></e><e/>\n</infNFe>"),
       true, true},
      {"attributes out of order", doc("<infNFe Id=\"NFe1\"><a z=\"1\" b=\"2\"/></infNFe>"), false, false},
      {"a carriage return in a text", doc("<infNFe Id=\"NFe1\"><a>x&#13;y</a></infNFe>"), false, false},
      {"a tab in a value", doc("<infNFe Id=\"NFe1\"><a b=\"x&#9;\"/></infNFe>"), false, false},
      {"a line feed in a value", doc("<infNFe Id=\"NFe1\"><a b=\"x&#10;\"/></infNFe>"), false, false},
      {"a greater-than in a value", doc("<infNFe Id=\"NFe1\"><a b=\"x&gt;\"/></infNFe>"), false, false},
      {"a value that is not ASCII", doc("<infNFe Id=\"NFe1\"><a b=\"\xC3\xA7\"/></infNFe>"), false, false},
      {"a comment", doc("<infNFe Id=\"NFe1\"><a>1</a><!-- c --></infNFe>"), false, false},
      {"a CDATA section", doc("<infNFe Id=\"NFe1\"><a><![CDATA[x]]></a></infNFe>"), false, false, nullptr,
       XML_PARSE_NONET},
      {"a namespace declared below the apex", doc("<infNFe Id=\"NFe1\"><x xmlns:p=\"urn:p\"><p:y/></x></infNFe>"),
       false, false},
      {"a prefix of an ancestor used below the apex",
       "<NFe xmlns=\"" + nfe + "\" xmlns:p=\"urn:p\"><infNFe Id=\"NFe1\"><p:y/></infNFe></NFe>", true, false},
      {"the excluded node inside the apex",
       doc("<infNFe Id=\"NFe1\"><a>1</a><Signature xmlns=\"urn:sig\"/></infNFe>"), false, false, "Signature"},
  };
  for (const auto& c : cases) {
    for (bool exclusivo : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (exclusivo ? " (exclusive)" : " (inclusive)"));
      Doc d = Parse(c.xml, c.opcoes);
      ASSERT_TRUE(d);
      xmlNodePtr root = xmlDocGetRootElement(d.get());
      xmlNodePtr apex = Find(root, "infNFe");
      // With no node named, the Signature beside the apex is excluded, which leaves the apex's
      // content whole. The ancestor-prefix case has no Signature, so there exclude is null.
      xmlNodePtr exclude = c.exclude ? Find(apex, c.exclude) : Find(root, "Signature");
      // Starts at 0 and not at npos, so that a call which left it unset would fail the cases that
      // expect npos.
      std::size_t conteudo = 0;
      const std::string canonico = Canonicalizar(d.get(), apex, exclude, exclusivo, &conteudo);
      // Checked whether or not an offset is given: asking for it must not change the canonical
      // bytes.
      EXPECT_EQ(canonico, CanonicalizarPelaLibXml2(d.get(), apex, exclude, exclusivo));
      EXPECT_EQ(conteudo != std::string::npos, exclusivo ? c.exclusivo : c.inclusivo);
      // With npos there is no content to reuse, and substr would throw on it.
      if (conteudo == std::string::npos) continue;
      std::string inteiro, composto;
      ASSERT_TRUE(SerializarDireto(d.get(), true, inteiro));
      // Writes the document again with the apex's content taken from the tail of the canonical
      // text. The tail starts after the apex's start tag because that tag may differ: the
      // canonical one repeats the default namespace inherited from NFe, which the serialiser
      // leaves on the root.
      ASSERT_TRUE(SerializarDireto(d.get(), true, composto, apex, std::string_view(canonico).substr(conteudo)));
      EXPECT_EQ(composto, inteiro);
    }
  }
}

}  // namespace
