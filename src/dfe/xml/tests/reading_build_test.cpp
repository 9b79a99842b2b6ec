// The tree built for reading only against the one of the usual load: the
// same nodes, names, namespaces, attributes and texts, the same messages for
// what cannot be read, and the usual load for what the quick build leaves.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <string>

#include "dfe/base/exception.h"
#include "dfe/xml/fisc_xml_document.h"

using namespace quinvo::dfe;

namespace {

std::string Texto(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : "(null)"; }

// Every node of the tree with what a reader can see of it.
void Descrever(const xmlNode* n, std::string& out, int nivel) {
  for (; n; n = n->next) {
    out += std::string(static_cast<std::size_t>(nivel) * 2, ' ') + std::to_string(n->type) + " " + Texto(n->name);
    if (n->type == XML_ELEMENT_NODE) {
      if (n->ns) out += " {" + Texto(n->ns->prefix) + "=" + Texto(n->ns->href) + "}";
      for (const xmlNs* d = n->nsDef; d; d = d->next) out += " xmlns:" + Texto(d->prefix) + "=" + Texto(d->href);
      for (const xmlAttr* a = n->properties; a; a = a->next) {
        out += " @" + Texto(a->name);
        if (a->ns) out += "{" + Texto(a->ns->href) + "}";
        out += "=";
        for (const xmlNode* t = a->children; t; t = t->next) out += "[" + std::to_string(t->type) + Texto(t->content) + "]";
      }
    } else {
      out += " [" + Texto(n->content) + "]";
    }
    out += "\n";
    if (n->type == XML_ELEMENT_NODE) Descrever(n->children, out, nivel + 1);
  }
}

// The same through the wrappers, in the order a reader asks: searches by
// name before the list is walked, then each child by its place.
void DescreverInvolucros(const TFiscXmlNode* n, std::string& out) {
  const TFiscXMLNodeList& filhos = n->Childrens();
  out += n->Name() + " " + std::to_string(n->NodeType()) + " [" + n->Content() + "] " +
         std::to_string(filhos.Count()) + "\n";
  if (n->NodeType() != ntElement) return;
  for (const char* nome : {"b", "c", "ide", "Signature", "text"}) {
    const TFiscXmlNode* f = filhos.Find(nome);
    out += std::string(nome) + "=" + (f ? f->Name() + ":" + f->Content() : "-") + " " +
           std::to_string(filhos.FindAll(nome).size()) + " " + std::to_string(filhos.FindAllAnyNs(nome).size()) + " " +
           (filhos.FindAnyNs(nome) == f ? "=" : "!") + "\n";
  }
  for (int i = 0; i < filhos.Count(); ++i) {
    ASSERT_EQ(filhos.Items(i)->XmlNode(), i == 0 ? n->XmlNode()->children : filhos.Items(i - 1)->XmlNode()->next);
    DescreverInvolucros(filhos[i], out);
  }
  out += n->InnerXml() + "\n";
}

std::string Involucros(const TFiscXmlDocument& d) {
  std::string out;
  if (d.Root()) DescreverInvolucros(d.Root(), out);
  return out;
}

std::string Arvore(const TFiscXmlDocument& d) {
  std::string out;
  Descrever(d.XmlDoc() ? d.XmlDoc()->children : nullptr, out, 0);
  return out;
}

TEST(FiscXmlReadingBuild, SameTreeAsTheUsualLoad) {
  const std::string longo(100000, 'x');  // given by the parser in pieces
  struct Caso {
    std::string xml;
    bool rapido;  // built by the quick build
  };
  const Caso casos[] = {
      {"<a/>", true},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
       "versao=\"4.00\"><NFe><infNFe Id=\"NFe35\" versao=\"4.00\"><ide><cUF>35</cUF>"
       "<natOp>Venda &amp; servi&#231;o &lt;a&gt;</natOp><xNome>Jos\xC3\xA9 da Concei\xC3\xA7\xC3\xA3o Ltda</xNome>"
       "<vazio></vazio><branco> </branco></ide></infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
       "<SignedInfo><Reference URI=\"#NFe35\"><DigestValue>abc=</DigestValue></Reference></SignedInfo>"
       "</Signature></NFe></nfeProc>",
       true},
      {"<a>\r\n  <b x=\"1\"\ty='2' z=\"\">t</b>\r\n  <!-- nota -->\n  <c/>\n</a>\n", true},
      {"<p:a xmlns:p=\"u1\" xmlns=\"d\"><p:b xmlns:p=\"u2\" p:x=\"1\" y=\"2\"><c/><p:c/></p:b><p:d/><e xmlns=\"\"/></p:a>", true},
      {"<!-- antes --><a><![CDATA[<x>]]>y<![CDATA[z]]><![CDATA[w]]>v&#x41;</a><!-- depois -->", true},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b=\"x\">\xE7\xE3o</a>", true},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b=\"\xE9\"/>", false},
      {"<a><b>" + longo + "</b><c>" + longo + "&amp;" + longo + "</c></a>", true},
      {"<a><b>" + std::string(300000, 'y') + "</b><c>z</c></a>", true},  // a text larger than a block
      // Left to the usual load.
      {"<a><?pi x?><b/></a>", false},
      {"<?xml version=\"1.0\"?><?estilo x?><a/>", false},
      {"<a b=\"x&amp;y\" c=\"1\"/>", false},
      {"<a b=\"x&#10;y\"/>", false},
      {"<a b=\"x\ny\"/>", false},
      {"<a xml:id=\"k\"/>", false},
      {"<a><p:b/></a>", false},
      {"<a q:c=\"1\"/>", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xml.substr(0, 80));
    TFiscXmlDocument usual, leitura;
    usual.LoadFromXml(c.xml);
    leitura.CarregarParaLeitura(c.xml);
    EXPECT_EQ(leitura.SomenteLeitura(), c.rapido);
    EXPECT_EQ(Arvore(leitura), Arvore(usual));
    EXPECT_EQ(Involucros(leitura), Involucros(usual));
    EXPECT_EQ(leitura.XmlLibXml2(), usual.XmlLibXml2());
    ASSERT_NE(leitura.Root(), nullptr);
    EXPECT_EQ(leitura.Root()->Content(), usual.Root()->Content());
    // Let go whole; the document takes a further load.
    leitura.Clear();
    EXPECT_EQ(leitura.Root(), nullptr);
    leitura.CarregarParaLeitura("<z>1</z>");
    EXPECT_EQ(leitura.Root()->Content(), "1");
    leitura.LoadFromXml(c.xml);
    EXPECT_FALSE(leitura.SomenteLeitura());
    EXPECT_EQ(Arvore(leitura), Arvore(usual));
  }
}

TEST(FiscXmlReadingBuild, FailuresGiveTheUsualMessagesAndKeepTheTree) {
  const std::string casos[] = {
      "", "texto", "<a><b></a>", "<a>", "<a>&x;</a>", "<a/><b/>", "<a b=\"1\" b=\"2\"/>", "<a>\xFF\xFE</a>",
      "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "<!DOCTYPE a><a/>",
      "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\"><a/>",
      "<a>" + std::string(300, '\0') + "</a>",
  };
  for (const std::string& x : casos) {
    SCOPED_TRACE(x.substr(0, 60));
    std::string esperado;
    try {
      TFiscXmlDocument usual;
      usual.LoadFromXml(x);
      ADD_FAILURE() << "accepted";
    } catch (const EFiscXmlException& e) {
      esperado = e.what();
    }
    TFiscXmlDocument doc;
    doc.CarregarParaLeitura("<anterior>1</anterior>");
    try {
      doc.CarregarParaLeitura(x);
      ADD_FAILURE() << "accepted";
    } catch (const EFiscXmlException& e) {
      EXPECT_EQ(e.what(), esperado);
    }
    ASSERT_NE(doc.Root(), nullptr);
    EXPECT_EQ(doc.Root()->Name(), "anterior");
    EXPECT_EQ(doc.Root()->Content(), "1");
  }
  TFiscXmlDocument doc;
  EXPECT_THROW(doc.CarregarParaLeitura("<!DOCTYPE a><a/>"), EFiscXmlException);
  try {
    doc.CarregarParaLeitura("<!DOCTYPE a><a/>");
  } catch (const EFiscXmlException& e) {
    EXPECT_STREQ(e.what(), kDoctypeRefused);
  }
}

}  // namespace

// The one-pass searches give what a Find or FindAll of each name gives, in
// a tree built for reading and in the usual one, with names repeated,
// absent, sharing a first letter and among text and comment nodes.
TEST(FiscXmlReadingBuild, OnePassSearchesAgreeWithFindAndFindAll) {
  const std::string xml =
      "<a>\n <b>1</b><!-- c --><bb>2</bb><c/>text<b>3</b><d><e/></d><bb>4</bb>\n</a>";
  const char* const nomes[] = {"b", "bb", "c", "x", "d", "text"};
  for (const bool leituraRapida : {true, false}) {
    SCOPED_TRACE(leituraRapida ? "reading tree" : "usual tree");
    TFiscXmlDocument d;
    if (leituraRapida) d.CarregarParaLeitura(xml);
    else d.LoadFromXml(xml);
    ASSERT_NE(d.Root(), nullptr);
    const TFiscXMLNodeList& filhos = d.Root()->Childrens();
    TFiscXmlNode* primeiros[std::size(nomes)];
    TFiscXmlNodeArray todos[std::size(nomes)];
    filhos.FindEach(nomes, primeiros);
    filhos.FindAllEach(nomes, todos);
    for (std::size_t k = 0; k < std::size(nomes); ++k) {
      SCOPED_TRACE(nomes[k]);
      EXPECT_EQ(primeiros[k], filhos.Find(nomes[k]));
      EXPECT_EQ(todos[k], filhos.FindAll(nomes[k]));
    }
    EXPECT_EQ(todos[0].size(), 2u);
    EXPECT_EQ(todos[0][1]->Content(), "3");
    EXPECT_EQ(primeiros[3], nullptr);
  }
}
