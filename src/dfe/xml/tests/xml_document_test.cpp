#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dfe/text/date_time_text.h"
#include "dfe/xml/fisc_xml_document.h"

using namespace quinvo::dfe;

namespace {

std::string Saida(const std::string& nome) {
  const char* base = std::getenv("QUINVO_TEST_OUTPUT");
  std::filesystem::path p = base ? base : std::filesystem::temp_directory_path().string();
  p /= "dfe_xml";
  std::filesystem::create_directories(p);
  return (p / nome).string();
}

TSaveOptions WriterOptions() { return TSaveOptions{TSaveOptions::kNoDecl, TSaveOptions::kNoEmpty}; }

}  // namespace

TEST(FiscXmlDocument, EmptyNameHasNoRootAndSerialisesDeclarationOnly) {
  TFiscXmlDocument doc;
  EXPECT_EQ(doc.Root(), nullptr);
  EXPECT_EQ(doc.SaveOptions().Number(), 33);
  EXPECT_EQ(doc.Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

TEST(FiscXmlDocument, BuildsAndSerialisesWithWriterOptions) {
  TFiscXmlDocument doc("NFe", "http://www.portalfiscal.inf.br/nfe");
  doc.SetSaveOptions(WriterOptions());
  TFiscXmlNode* inf = doc.Root()->AddChild("infNFe");
  inf->SetAttribute("Id", "NFe123");
  inf->SetAttribute("versao", "4.00");
  inf->AddChild("vazio");
  inf->AddChild("xNome")->SetContent("A & B <C>");
  EXPECT_EQ(doc.Xml(),
            "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe123\" versao=\"4.00\">"
            "<vazio></vazio><xNome>A &amp; B &lt;C&gt;</xNome></infNFe></NFe>");
  // Default options: declaration and indentation.
  doc.SetSaveOptions(TSaveOptions{TSaveOptions::kFormat, TSaveOptions::kAsXml});
  std::string x = doc.Xml();
  EXPECT_EQ(x.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NFe", 0), 0u);
  EXPECT_NE(x.find("\n  <infNFe"), std::string::npos);
  EXPECT_NE(x.find("<vazio/>"), std::string::npos);
}

TEST(FiscXmlDocument, QualifiedNamesAndFinders) {
  TFiscXmlDocument doc("raiz");
  TFiscXmlNode* q = doc.Root()->AddChild("ns4:tag");
  EXPECT_EQ(q->Name(), "ns4:tag");
  EXPECT_EQ(q->LocalName(), "tag");
  EXPECT_EQ(doc.Root()->Childrens().Find("tag"), nullptr);
  EXPECT_EQ(doc.Root()->Childrens().FindAnyNs("tag"), q);

  TFiscXmlDocument lido;
  lido.LoadFromXml("<a xmlns:p=\"urn:x\"><p:b>1</p:b><b>2</b><c/></a>");
  auto& filhos = lido.Root()->Childrens();
  EXPECT_EQ(filhos.Find("p:b"), nullptr);
  ASSERT_NE(filhos.Find("b"), nullptr);
  EXPECT_EQ(filhos.Find("b")->Content(), "1");
  EXPECT_EQ(filhos.FindAnyNs("b")->Content(), "1");
  auto todos = filhos.FindAllAnyNs("b");
  ASSERT_EQ(todos.size(), 2u);
  EXPECT_EQ(todos[1]->Content(), "2");
  EXPECT_TRUE(filhos.FindAll("zz").empty());
  EXPECT_TRUE(filhos.FindAllAnyNs("zz").empty());
  EXPECT_EQ(filhos.FindAnyNs("zz"), nullptr);
}

TEST(FiscXmlDocument, ContentAppendsAndCData) {
  TFiscXmlDocument doc("r");
  doc.SetSaveOptions(WriterOptions());
  TFiscXmlNode* a = doc.Root()->AddChild("a");
  a->SetContent("um");
  a->SetContent(" dois");
  EXPECT_EQ(a->Content(), "um dois");
  EXPECT_EQ(a->Childrens().Count(), 1);  // the two texts are one libxml2 text node

  TFiscXmlNode* b = doc.Root()->AddChild("b");
  b->SetContent("antes<![CDATA[<x>&</x>]]>depois");
  ASSERT_EQ(b->Childrens().Count(), 1);
  EXPECT_EQ(b->Childrens()[0]->NodeType(), ntCData);
  EXPECT_EQ(b->OuterXml(), "<b><![CDATA[<x>&</x>]]></b>");

  TFiscXmlNode* c = doc.Root()->AddChild("c");
  c->SetText("velho");
  c->SetText("novo");
  EXPECT_EQ(c->Content(), "novo");
  EXPECT_EQ(c->Childrens().Count(), 1);
}

// Leaf elements appended without wrappers, between elements appended with
// them and before and after the children are listed: the list shows every
// child in order and keeps the wrappers handed out.
TEST(FiscXmlDocument, TextElementsWithoutWrappersJoinTheChildren) {
  TFiscXmlDocument d("g");
  TFiscXmlNode* g = d.Root();
  g->AppendTextElement("a", "1");
  TFiscXmlNode* b = g->AddChild("b");
  g->AppendTextElement("c", "x <![CDATA[<y>]]> z");
  g->AppendTextElement("vazio", "", false);
  TFiscXmlNode* e = g->AddChild("e");
  auto nomes = [&] {
    std::string r;
    for (TFiscXmlNode* c : g->Childrens()) r += c->Name() + ";";
    return r;
  };
  EXPECT_EQ(nomes(), "a;b;c;vazio;e;");
  EXPECT_EQ(g->Childrens().Find("b"), b);
  EXPECT_EQ(g->Childrens().Find("e"), e);
  g->AppendTextElement("f", "2");  // after the list was read
  EXPECT_EQ(nomes(), "a;b;c;vazio;e;f;");
  EXPECT_EQ(g->Childrens().Find("e"), e);
  EXPECT_EQ(g->Childrens().Find("c")->Content(), "<y>");
  EXPECT_EQ(d.Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<g>\n  <a>1</a>\n  <b/>\n  <c><![CDATA[<y>]]></c>\n  <vazio/>\n  <e/>\n  <f>2</f>\n</g>\n");
  EXPECT_THROW(g->AppendTextElement("", "x"), EFiscXmlException);
}

TEST(FiscXmlDocument, AttributesNamespacesAndErrors) {
  TFiscXmlDocument doc("r");
  TFiscXmlNode* r = doc.Root();
  r->SetAttribute("versao", "1.00");
  r->SetAttribute("versao", "4.00");
  ASSERT_EQ(r->Attributes().Count(), 1);
  EXPECT_EQ(r->Attributes()["versao"]->Content(), "4.00");
  r->Attributes()["versao"]->SetName("ver");
  EXPECT_EQ(r->Attributes().Items("versao"), nullptr);
  EXPECT_EQ(r->Attributes()["ver"]->Content(), "4.00");

  r->SetNamespace("urn:um");
  try {
    r->SetNamespace("urn:dois");
    FAIL() << "second default namespace accepted";
  } catch (const EFiscXmlException& e) {
    EXPECT_STREQ(e.what(), "Erro ao adicionar namespace");
  }
  struct Caso {
    std::function<void()> acao;
    const char* mensagem;
  } casos[] = {
      {[&] { r->SetNamespace("  "); }, "Erro Namespace não pode ser vazio ou nulo"},
      {[&] { r->SetName(""); }, "O nome do nó não pode ser vazio."},
      {[&] { r->Attributes()["ver"]->SetName(""); }, "O nome do atributo não pode ser vazio."},
      {[&] { TFiscXmlNode n(nullptr, doc.Root()->XmlNode()); }, "XmlDocument não pode ser nulo."},
      {[&] { TFiscXmlNode n(&doc, nullptr); }, "XmlNode não pode ser nulo."},
      {[&] {
         TFiscXmlDocument outro("x");
         r->Childrens().Remove(outro.Root());
       },
       "Item não se encontra na lista."},
  };
  for (auto& c : casos) {
    try {
      c.acao();
      ADD_FAILURE() << "no exception for " << c.mensagem;
    } catch (const EFiscXmlException& e) {
      EXPECT_STREQ(e.what(), c.mensagem);
    }
  }
}

TEST(FiscXmlDocument, NamespaceListAndPrefixChangeKeepNodesValid) {
  TFiscXmlDocument doc("r");
  doc.SetSaveOptions(WriterOptions());
  TFiscXmlNamespace* ns = doc.Root()->Namespaces().Add("urn:a", "p");
  EXPECT_EQ(doc.Xml(), "<p:r xmlns:p=\"urn:a\"></p:r>");
  ns->SetPrefixo("q");
  ns->SetContent("urn:b");
  EXPECT_EQ(doc.Xml(), "<q:r xmlns:q=\"urn:b\"></q:r>");
  doc.Root()->Namespaces().Remove(ns);
  EXPECT_EQ(doc.Xml(), "<r></r>");
}

TEST(FiscXmlDocument, ParsedDocumentKeepsAccentsAndWhitespaceNodes) {
  TFiscXmlDocument doc;
  doc.LoadFromXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>Ação</b>\n</a>");
  EXPECT_EQ(doc.Root()->Childrens().Count(), 3);  // blank, b, blank
  EXPECT_EQ(doc.Root()->Childrens().FindAnyNs("b")->Content(), "Ação");
  // A document declared in another encoding reads back as UTF-8.
  doc.LoadFromXml(std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>A\xE7\xE3o</a>"));
  EXPECT_EQ(doc.Root()->Content(), "Ação");
}

TEST(FiscXmlDocument, LoadReplacesTreeAndFailedParseKeepsIt) {
  TFiscXmlDocument doc;
  doc.LoadFromXml("<um><x>1</x></um>");
  doc.LoadFromXml("<dois/>");
  EXPECT_EQ(doc.Root()->Name(), "dois");
  try {
    doc.LoadFromXml("<tres><sem-fim></tres>");
    FAIL();
  } catch (const EFiscXmlException& e) {
    EXPECT_FALSE(std::string(e.what()).empty());
  }
  ASSERT_NE(doc.Root(), nullptr);
  EXPECT_EQ(doc.Root()->Name(), "dois");
}

TEST(FiscXmlDocument, ExternalEntitiesAndDtdsAreNeverLoaded) {
  std::string segredo = Saida("segredo.txt");
  {
    std::ofstream f(segredo);
    f << "SEGREDO-DO-SERVIDOR";
  }
  std::string dtd = Saida("externo.dtd");
  {
    std::ofstream f(dtd);
    f << "<!ENTITY dtdent SYSTEM \"file://" << segredo << "\">";
  }
  const std::string xxe = "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY xxe SYSTEM \"file://" + segredo +
                          "\"> <!ENTITY % ext SYSTEM \"file://" + dtd + "\"> %ext;]>\n<a><b>&xxe;</b><c>&dtdent;</c></a>";
  // Even with the process-wide switches that other libxml2 users may set.
  int antesSubst = xmlSubstituteEntitiesDefault(1);
  int antesLoad = xmlLoadExtDtdDefaultValue;
  xmlLoadExtDtdDefaultValue = XML_DETECT_IDS | XML_COMPLETE_ATTRS;
  for (int rodada = 0; rodada < 2; ++rodada) {
    TFiscXmlDocument doc;
    try {
      doc.LoadFromXml(xxe);
    } catch (const EFiscXmlException&) {
      continue;  // refusing the document is as good as not expanding it
    }
    EXPECT_EQ(doc.Root()->Content().find("SEGREDO"), std::string::npos);
    EXPECT_EQ(doc.Xml().find("SEGREDO"), std::string::npos);
    TFiscXmlNode* r = doc.Root();
    r->ImportXml("<d>x</d>");
    EXPECT_EQ(doc.Xml().find("SEGREDO"), std::string::npos);
    xmlSubstituteEntitiesDefault(antesSubst);
    xmlLoadExtDtdDefaultValue = antesLoad;
  }
  xmlSubstituteEntitiesDefault(antesSubst);
  xmlLoadExtDtdDefaultValue = antesLoad;
}

TEST(FiscXmlDocument, EntityExpansionBombIsRefused) {
  std::string x = "<?xml version=\"1.0\"?><!DOCTYPE z [<!ENTITY e0 \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    x += "<!ENTITY e" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) x += "&e" + std::to_string(i - 1) + ";";
    x += "\">";
  }
  x += "]><z>&e9;</z>";
  TFiscXmlDocument doc;
  bool recusado = false;
  try {
    doc.LoadFromXml(x);
  } catch (const EFiscXmlException&) {
    recusado = true;
  }
  if (!recusado) EXPECT_LT(doc.Root()->Content().size(), 1000000u);
}

// An internal subset with one 20 KB entity used 50,000 times: read whole, a
// 1 GB text.
std::string DoctypeBomb(const std::string& root) {
  std::string x = "<?xml version=\"1.0\"?><!DOCTYPE " + root + " [<!ENTITY big \"" + std::string(20000, 'x') +
                  "\">]><" + root + "><xMotivo>";
  for (int i = 0; i < 50000; ++i) x += "&big;";
  return x + "</xMotivo></" + root + ">";
}

long PeakRssMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

TEST(FiscXmlDocument, AnyDoctypeIsRefused) {
  const std::string casos[] = {
      DoctypeBomb("a"),
      "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
      "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\"><a/>",
      "<!DOCTYPE a PUBLIC \"-//X//DTD X//EN\" \"a.dtd\"><a/>",
      "<!DOCTYPE a><a/>",
  };
  const long antes = PeakRssMiB();
  for (const std::string& x : casos) {
    SCOPED_TRACE(x.substr(0, 60));
    TFiscXmlDocument doc("anterior");
    try {
      doc.LoadFromXml(x);
      ADD_FAILURE() << "accepted";
    } catch (const EFiscXmlException& e) {
      EXPECT_STREQ(e.what(), "Documento XML com DOCTYPE não é aceito");
    }
    EXPECT_EQ(doc.Root()->Name(), "anterior");  // the previous content stays
    std::string erro;
    EXPECT_EQ(FiscXmlParseSeguro(x, erro), nullptr);
    EXPECT_EQ(erro, kDoctypeRefused);
    EXPECT_THROW(doc.Root()->ImportXml(x), EFiscXmlException);
  }
  EXPECT_LT(PeakRssMiB() - antes, 100);
  // The word alone, as text or in a comment, is no declaration.
  TFiscXmlDocument doc;
  doc.LoadFromXml("<!-- <!DOCTYPE a> --><a>&lt;!DOCTYPE b&gt;<![CDATA[<!DOCTYPE c>]]></a>");
  EXPECT_EQ(doc.Root()->Content(), "<!DOCTYPE b><!DOCTYPE c>");
}

TEST(FiscXmlDocument, ImportXmlCopiesElementsOnly) {
  TFiscXmlDocument doc("r");
  doc.SetSaveOptions(WriterOptions());
  doc.Root()->ImportXml("texto<x a=\"1\">um</x><!-- c --><y/>");
  EXPECT_EQ(doc.Xml(), "<r><x a=\"1\">um</x><y></y></r>");
  doc.Root()->ImportXml("");
  EXPECT_EQ(doc.Root()->Childrens().Count(), 2);
  EXPECT_THROW(doc.Root()->ImportXml("<sem-fim>"), EFiscXmlException);
}

TEST(FiscXmlDocument, CursorsRestartAfterTheLastItem) {
  TFiscXmlDocument doc;
  doc.LoadFromXml("<r><a/><b/></r>");
  TFiscXmlNode* n = doc.Root();
  TFiscXmlNode* vazio = doc.Root()->Childrens()[0];
  TFiscXmlNode* filho = reinterpret_cast<TFiscXmlNode*>(1);
  EXPECT_FALSE(vazio->GetNextChild(filho));
  EXPECT_EQ(filho, nullptr);
  std::string nomes;
  for (int passada = 0; passada < 2; ++passada)
    while (n->GetNextChild(filho)) nomes += filho->Name();
  EXPECT_EQ(nomes, "abab");
  auto e = n->Childrens().GetEnumerator();
  int k = 0;
  while (e->MoveNext()) ++k;
  EXPECT_EQ(k, 2);
}

TEST(FiscXmlDocument, RemoveAndReleaseDetachedNodes) {
  auto doc = std::make_unique<TFiscXmlDocument>("r");
  doc->SetSaveOptions(WriterOptions());
  doc->Root()->AddChild("a");
  TFiscXmlNode* b = doc->Root()->AddChild("b");
  doc->Root()->Childrens().Remove(b);
  EXPECT_EQ(doc->Xml(), "<r><a></a></r>");
  // Elements never appended are released with the document or by their owner.
  TFiscXmlNodePtr solto = doc->CreateElement("solto");
  solto->AddChild("filho")->SetContent("x");
  TFiscXmlNodePtr outro = doc->CreateElement("outro");
  outro.reset();
  doc.reset();
  solto.reset();
  SUCCEED();
}

TEST(FiscXmlDocument, OuterAndInnerXml) {
  TFiscXmlDocument doc;
  doc.LoadFromXml("<r><a x=\"1\">t</a><b/></r>");
  EXPECT_EQ(doc.Root()->InnerXml(), "<a x=\"1\">t</a><b/>");
  EXPECT_EQ(doc.Root()->Childrens()[0]->OuterXml(), "<a x=\"1\">t</a>");
}

TEST(FiscXmlDocument, FilesAndStreams) {
  std::string arq = Saida("doc.xml");
  TFiscXmlDocument doc("r");
  doc.Root()->AddChild("a")->SetContent("Ação");
  doc.SaveToFile(arq);
  EXPECT_FALSE(std::filesystem::exists(arq + ".tmp"));
  TFiscXmlDocument lido;
  lido.LoadFromFile(arq);
  EXPECT_EQ(lido.Root()->Childrens().FindAnyNs("a")->Content(), "Ação");
  std::stringstream ss;
  lido.SaveToStream(ss);
  TFiscXmlDocument deStream;
  deStream.LoadFromStream(ss);
  EXPECT_EQ(deStream.Root()->Name(), "r");
  EXPECT_THROW(lido.LoadFromFile(Saida("nao-existe.xml")), EFiscXmlException);
}

TEST(FiscXmlDocument, TypedContents) {
  TFiscXmlDocument doc;
  doc.LoadFromXml("<r><i>42</i><d>12.5</d><t>2024-03-05T14:07:09</t><x>abc</x></r>");
  auto& c = doc.Root()->Childrens();
  EXPECT_EQ(c.Find("i")->AsInteger(), 42);
  EXPECT_DOUBLE_EQ(c.Find("d")->AsDouble(), 12.5);
  auto t = c.Find("t")->AsDateTime("yyyy-mm-ddThh:nn:ss");
  EXPECT_EQ(t, texto::CriarDataHora(2024, 3, 5, 14, 7, 9));
  EXPECT_THROW(c.Find("x")->AsInteger(), EConvertError);
  EXPECT_THROW(c.Find("x")->AsDouble(), EConvertError);
}

TEST(FiscXmlDocument, SetRootReplacesTree) {
  TFiscXmlDocument doc("velho");
  doc.SetSaveOptions(WriterOptions());
  TFiscXmlNodePtr novo = doc.CreateElement("novo");
  novo->AddChild("f");
  doc.SetRoot(std::move(novo));
  EXPECT_EQ(doc.Xml(), "<novo><f></f></novo>");
  doc.Clear();
  EXPECT_EQ(doc.Root(), nullptr);
}

namespace {

// Every list of the node, read now, holds one wrapper per libxml2 child,
// attribute and declaration, in order; the same down the whole subtree.
void EspelhaArvore(TFiscXmlNode* n, const std::string& onde = "raiz") {
  xmlNodePtr x = n->XmlNode();
  ASSERT_NE(x, nullptr) << onde;
  int i = 0;
  if (x->type != XML_ENTITY_REF_NODE) {
    for (xmlNodePtr c = x->children; c; c = c->next, ++i) {
      ASSERT_LT(i, n->Childrens().Count()) << onde;
      TFiscXmlNode* w = n->Childrens()[i];
      ASSERT_EQ(w->XmlNode(), c) << onde << " filho " << i;
      EXPECT_EQ(w->Document(), n->Document()) << onde;
      EspelhaArvore(w, onde + "/" + w->Name());
    }
  }
  EXPECT_EQ(n->Childrens().Count(), i) << onde;
  if (x->type != XML_ELEMENT_NODE) return;
  int a = 0;
  for (xmlAttrPtr p = x->properties; p; p = p->next, ++a) {
    ASSERT_LT(a, n->Attributes().Count()) << onde;
    EXPECT_EQ(n->Attributes().Items(a)->Name(), reinterpret_cast<const char*>(p->name)) << onde;
    EXPECT_EQ(n->Attributes().Items(a)->Node(), n) << onde;
  }
  EXPECT_EQ(n->Attributes().Count(), a) << onde;
  int d = 0;
  for (xmlNsPtr s = x->nsDef; s; s = s->next, ++d) {
    ASSERT_LT(d, n->Namespaces().Count()) << onde;
    EXPECT_EQ(n->Namespaces().Items(d)->Content(), reinterpret_cast<const char*>(s->href)) << onde;
  }
  EXPECT_EQ(n->Namespaces().Count(), d) << onde;
}

}  // namespace

TEST(FiscXmlDocument, WrappersMadeOnFirstUseKeepTheirIdentity) {
  TFiscXmlDocument doc;
  doc.LoadFromXml("<r xmlns=\"urn:r\" xmlns:p=\"urn:p\" a=\"1\" b=\"2\"><x>1</x><p:y>2</p:y><x>3</x></r>");
  TFiscXmlNode* r = doc.Root();
  const TFiscXmlNode& cr = *r;
  TFiscXmlNode* x0 = cr.Childrens()[0];  // first read through the const side
  TFiscXmlNode* y = r->Childrens()[1];
  TFiscXmlNode* x2 = r->Childrens()[2];
  EXPECT_EQ(r->Childrens().Find("x"), x0);
  EXPECT_EQ(r->Childrens().FindAnyNs("y"), y);
  EXPECT_EQ(r->Childrens().FindAll("x"), (TFiscXmlNodeArray{x0, x2}));
  EXPECT_EQ(*r->Childrens().begin(), x0);
  auto e = r->Childrens().GetEnumerator();
  ASSERT_TRUE(e->MoveNext());
  EXPECT_EQ(e->Current(), x0);
  TFiscXmlNode* cursor = nullptr;
  ASSERT_TRUE(r->GetNextChild(cursor));
  EXPECT_EQ(cursor, x0);

  // Grandchildren: made on first use, the same afterwards, also when the
  // text grows (libxml2 merges it into the existing text node).
  TFiscXmlNode* texto = x0->Childrens()[0];
  EXPECT_EQ(x0->Childrens().FindAnyNs("text"), texto);
  x0->SetContent("+");
  ASSERT_EQ(x0->Childrens().Count(), 1);
  EXPECT_EQ(x0->Childrens()[0], texto);
  EXPECT_EQ(texto->Content(), "1+");

  TFiscXmlAttribute* a = r->Attributes()["a"];
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(r->Attributes().Items(0), a);
  r->SetAttribute("a", "9");
  r->SetAttribute("c", "3");
  ASSERT_EQ(r->Attributes().Count(), 3);
  EXPECT_EQ(r->Attributes()["a"], a);
  EXPECT_EQ(a->Content(), "9");
  TFiscXmlAttribute* cursorAtt = nullptr;
  ASSERT_TRUE(r->GetNextAttribute(cursorAtt));
  EXPECT_EQ(cursorAtt, a);

  ASSERT_EQ(r->Namespaces().Count(), 2);
  TFiscXmlNamespace* ns0 = r->Namespaces().Items(0);
  TFiscXmlNamespace* cursorNs = nullptr;
  ASSERT_TRUE(r->GetNextNamespace(cursorNs));
  EXPECT_EQ(cursorNs, ns0);
  EXPECT_EQ(ns0->Node(), r);
  EspelhaArvore(r);
  EXPECT_EQ(r->Childrens()[0], x0);
  EXPECT_EQ(r->Childrens()[1], y);
}

// Each change runs once on a tree whose lists were never read and once more
// after they were; the lists must then mirror the tree, one wrapper per node.
TEST(FiscXmlDocument, ChangesBeforeAndAfterTheListsAreFirstRead) {
  struct Caso {
    const char* nome;
    const char* xml;
    std::function<void(TFiscXmlNode*, int)> mudanca;  // with the round, 1 or 2
    const char* depoisDaPrimeira;
    const char* depoisDaSegunda;
  } casos[] = {
      {"AddChild", "<r><a/>t</r>", [](TFiscXmlNode* r, int) { r->AddChild("n"); }, "<r><a></a>t<n></n></r>",
       "<r><a></a>t<n></n><n></n></r>"},
      {"SetContent merged into the last text", "<r><a/>t</r>", [](TFiscXmlNode* r, int) { r->SetContent("u"); },
       "<r><a></a>tu</r>", "<r><a></a>tuu</r>"},
      {"SetContent as a new text", "<r><a/></r>", [](TFiscXmlNode* r, int) { r->SetContent("u"); },
       "<r><a></a>u</r>", "<r><a></a>uu</r>"},
      {"SetContent with CDATA", "<r>t</r>", [](TFiscXmlNode* r, int) { r->SetContent("<![CDATA[c]]>"); },
       "<r>t<![CDATA[c]]></r>", "<r>t<![CDATA[c]]><![CDATA[c]]></r>"},
      {"SetText merged into a later text", "<r>a<b/>c</r>", [](TFiscXmlNode* r, int) { r->SetText("z"); },
       "<r><b></b>cz</r>", "<r><b></b>z</r>"},
      {"ImportXml", "<r><a/></r>", [](TFiscXmlNode* r, int) { r->ImportXml("<b k=\"1\">x</b>"); },
       "<r><a></a><b k=\"1\">x</b></r>", "<r><a></a><b k=\"1\">x</b><b k=\"1\">x</b></r>"},
      {"AppendChild of a detached element",
       "<r><a/></r>",
       [](TFiscXmlNode* r, int) {
         TFiscXmlNodePtr n = r->Document()->CreateElement("n");
         n->SetAttribute("k", "v");
         n->AddChild("f")->SetContent("1");
         TFiscXmlNode* raw = n.get();
         EXPECT_EQ(r->AppendChild(std::move(n)), raw);
         EXPECT_EQ(r->Childrens()[r->Childrens().Count() - 1], raw);
       },
       "<r><a></a><n k=\"v\"><f>1</f></n></r>", "<r><a></a><n k=\"v\"><f>1</f></n><n k=\"v\"><f>1</f></n></r>"},
      {"SetAttribute", "<r a=\"1\"/>",
       [](TFiscXmlNode* r, int rodada) {
         r->SetAttribute("a", std::to_string(rodada + 1));
         r->SetAttribute("b", "2");
         EXPECT_EQ(r->Attributes()["a"]->Content(), std::to_string(rodada + 1));
       },
       "<r a=\"2\" b=\"2\"></r>", "<r a=\"3\" b=\"2\"></r>"},
      {"SetNamespace", "<r xmlns:p=\"urn:p\"/>",
       [](TFiscXmlNode* r, int rodada) { r->SetNamespace("urn:q" + std::to_string(rodada), "q" + std::to_string(rodada)); },
       "<r xmlns:p=\"urn:p\" xmlns:q1=\"urn:q1\"></r>",
       "<r xmlns:p=\"urn:p\" xmlns:q1=\"urn:q1\" xmlns:q2=\"urn:q2\"></r>"},
      {"Namespaces().Add", "<r xmlns:p=\"urn:p\"/>",
       [](TFiscXmlNode* r, int rodada) {
         TFiscXmlNamespace* ns = r->Namespaces().Add("urn:q" + std::to_string(rodada), "q" + std::to_string(rodada));
         EXPECT_EQ(r->Namespaces().Items(r->Namespaces().Count() - 1), ns);
       },
       "<q1:r xmlns:p=\"urn:p\" xmlns:q1=\"urn:q1\"></q1:r>",
       "<q2:r xmlns:p=\"urn:p\" xmlns:q1=\"urn:q1\" xmlns:q2=\"urn:q2\"></q2:r>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TFiscXmlDocument doc;
    doc.SetSaveOptions(WriterOptions());
    doc.LoadFromXml(c.xml);
    TFiscXmlNode* r = doc.Root();
    c.mudanca(r, 1);
    EXPECT_EQ(doc.Xml(), c.depoisDaPrimeira);
    EspelhaArvore(r);
    // No change removes an element: their wrappers stay the same objects.
    std::vector<TFiscXmlNode*> elementos;
    for (TFiscXmlNode* f : r->Childrens())
      if (f->NodeType() == ntElement) elementos.push_back(f);
    c.mudanca(r, 2);
    EXPECT_EQ(doc.Xml(), c.depoisDaSegunda);
    EspelhaArvore(r);
    std::vector<TFiscXmlNode*> agora;
    for (TFiscXmlNode* f : r->Childrens()) agora.push_back(f);
    for (TFiscXmlNode* f : elementos) EXPECT_NE(std::find(agora.begin(), agora.end(), f), agora.end());
  }
}

// Run with leak detection: each document is released with lists never read,
// partly read, or read and then cut off.
TEST(FiscXmlDocument, TreesWithListsNeverReadAreReleasedWhole) {
  const std::string xml =
      "<r xmlns=\"urn:r\" a=\"1\"><g k=\"1\"><h><i>1</i><i>2</i></h></g><g k=\"2\"><h><i>3</i></h></g>texto</r>";
  {
    TFiscXmlDocument nuncaLido;
    nuncaLido.LoadFromXml(xml);
  }
  {
    TFiscXmlDocument doc;
    doc.SetSaveOptions(WriterOptions());
    doc.LoadFromXml(xml);
    // One path read down to a leaf, the rest never read.
    TFiscXmlNode* i = doc.Root()->Childrens()[0]->Childrens()[0]->Childrens().Find("i");
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->Content(), "1");
    // A branch whose lists were read in part is cut off with its subtree.
    doc.Root()->Childrens().Remove(doc.Root()->Childrens()[0]);
    EXPECT_EQ(doc.Xml(), "<r xmlns=\"urn:r\" a=\"1\"><g k=\"2\"><h><i>3</i></h></g>texto</r>");
    // Loading over a partly read tree replaces it.
    TFiscXmlNode* h = doc.Root()->Childrens()[0]->Childrens()[0];
    EXPECT_EQ(h->Childrens().Count(), 1);
    doc.LoadFromXml("<s><t/></s>");
    EXPECT_EQ(doc.Root()->Childrens().Count(), 1);
  }
  {
    // Elements never appended, their subtrees never read, outliving or not
    // the document they came from.
    auto doc = std::make_unique<TFiscXmlDocument>();
    doc->LoadFromXml(xml);
    TFiscXmlNodePtr solto = doc->CreateElement("solto");
    solto->ImportXml("<a><b><c>1</c></b></a>");
    TFiscXmlNodePtr outro = doc->CreateElement("outro");
    outro->ImportXml("<a><b/></a>");
    outro.reset();
    doc.reset();
    solto.reset();
  }
}

// An element made before a load moves to the loaded libxml2 document, so it
// can still be appended, or released, after the old one is gone.
TEST(FiscXmlDocument, ElementMadeBeforeALoadSurvivesIt) {
  TFiscXmlDocument doc("velho");
  doc.SetSaveOptions(WriterOptions());
  TFiscXmlNodePtr anexado = doc.CreateElement("anexado");
  anexado->AddChild("f")->SetContent("x");
  TFiscXmlNodePtr largado = doc.CreateElement("largado");
  largado->SetAttribute("k", "v");
  doc.LoadFromXml("<novo><a/></novo>");
  EXPECT_EQ(anexado->XmlNode()->doc, doc.XmlDoc());
  EXPECT_EQ(anexado->Childrens()[0]->XmlNode()->doc, doc.XmlDoc());
  EXPECT_EQ(largado->XmlNode()->doc, doc.XmlDoc());
  doc.Root()->AppendChild(std::move(anexado));
  EXPECT_EQ(doc.Xml(), "<novo><a></a><anexado><f>x</f></anexado></novo>");
  largado.reset();
  EXPECT_EQ(doc.Xml(), "<novo><a></a><anexado><f>x</f></anexado></novo>");
}

// Names live in each built document's dictionary: nodes moved to another
// document (built, loaded, or loaded over) take copies along, so whichever
// document goes first, no name is freed twice or read after its dictionary
// is gone (the sanitizer build checks both).
TEST(FiscXmlDocument, NodesMovedBetweenDocumentsFreedInEveryOrder) {
  enum Move { AppendBuilt, AppendLoaded, AppendFromLoaded, MadeRootOfOther, SurvivesALoad };
  struct Case {
    const char* name;
    Move move;
  } cases[] = {{"built to built", AppendBuilt},
               {"built to loaded", AppendLoaded},
               {"loaded to built", AppendFromLoaded},
               {"built made the root of another", MadeRootOfOther},
               {"built, then its document loaded over", SurvivesALoad}};
  for (const auto& c : cases) {
    for (bool origemPrimeiro : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (origemPrimeiro ? ", source freed first" : ", target freed first"));
      auto origem = std::make_unique<TFiscXmlDocument>("origem");
      auto destino = std::make_unique<TFiscXmlDocument>("destino");
      origem->SetSaveOptions(WriterOptions());
      destino->SetSaveOptions(WriterOptions());
      if (c.move == AppendLoaded) destino->LoadFromXml("<destino/>");
      if (c.move == AppendFromLoaded) origem->LoadFromXml("<origem/>");
      TFiscXmlNodePtr el = origem->CreateElement("grupo");
      el->SetAttribute("atributo", "v");
      el->AppendTextElement("campo", "1");
      TFiscXmlNode* sub = el->AddChild("sub");
      sub->SetAttribute("outro", "w");
      std::string esperado = "<grupo atributo=\"v\"><campo>1</campo><sub outro=\"w\"></sub></grupo>";
      TFiscXmlDocument* dono = destino.get();
      switch (c.move) {
        case AppendBuilt:
        case AppendLoaded:
        case AppendFromLoaded:
          destino->Root()->AppendChild(std::move(el));
          esperado = "<destino>" + esperado + "</destino>";
          break;
        case MadeRootOfOther:
          destino->SetRoot(std::move(el));
          break;
        case SurvivesALoad:
          origem->LoadFromXml("<carregado/>");
          origem->Root()->AppendChild(std::move(el));
          esperado = "<carregado>" + esperado + "</carregado>";
          dono = origem.get();
          break;
      }
      EXPECT_EQ(dono->Xml(), esperado);
      // Changed after the move: names and attributes given again.
      TFiscXmlNode* g = c.move == MadeRootOfOther ? dono->Root() : dono->Root()->Childrens().Find("grupo");
      ASSERT_NE(g, nullptr);
      g->SetAttribute("atributo", "x");
      // The wrapper taken before the move still stands for its element.
      EXPECT_EQ(g->Childrens().Find("sub"), sub);
      sub->SetName("renomeado");
      // One document freed, the other read and freed after it.
      if (origemPrimeiro) {
        origem.reset();
      } else {
        destino.reset();
      }
      TFiscXmlDocument* resta = origemPrimeiro ? destino.get() : origem.get();
      EXPECT_EQ(resta->Xml().find("<renomeado outro=\"w\">") != std::string::npos, resta == dono);
      origem.reset();
      destino.reset();
    }
  }
}

// A writer's tree handed to code that frees and changes nodes as libxml2's
// own, as the signer does: the elements made before and after, appended
// before and after, are libxml2's from then on, and the wrappers taken
// before still stand for their elements. Elements handed out outlive the
// tree they were made beside; libxml2 merging an element into a text frees
// it as its own.
TEST(FiscXmlDocument, TreeHandedOverHoldsOnlyLibxml2sNodes) {
  TFiscXmlDocument d("r");
  d.SetSaveOptions(WriterOptions());
  TFiscXmlNode* a = d.Root()->AddChild("a");
  a->AppendTextElement("x", "1");
  d.Root()->AddChild("b")->AddChild("c");
  TFiscXmlNodePtr depois = d.CreateElement("depois");
  xmlDocPtr x = d.XmlDoc();
  a->SetAttribute("k", "v");
  a->AddChild("nova");
  d.Root()->AppendChild(std::move(depois));
  EXPECT_EQ(d.Xml(), "<r><a k=\"v\"><x>1</x><nova></nova></a><b><c></c></b><depois></depois></r>");
  d.SoltarInvolucros();
  // Freed by libxml2: under the address sanitizer a node of any other
  // memory is a failure.
  std::vector<xmlNodePtr> fora;
  for (xmlNodePtr n = xmlDocGetRootElement(x)->children; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (std::strcmp(reinterpret_cast<const char*>(n->name), "a") != 0) fora.push_back(n);
    else
      for (xmlNodePtr f = n->children; f; f = f->next)
        if (std::strcmp(reinterpret_cast<const char*>(f->name), "nova") == 0) fora.push_back(f);
  }
  ASSERT_EQ(fora.size(), 3u);
  for (xmlNodePtr n : fora) {
    xmlUnlinkNode(n);
    xmlFreeNode(n);
  }
  EXPECT_EQ(d.Xml(), "<r><a k=\"v\"><x>1</x></a></r>");

  TFiscXmlDocument e("r");
  e.SetSaveOptions(WriterOptions());
  TFiscXmlNodePtr solto = e.CreateElement("solto");
  solto->AppendTextElement("f", "1");
  e.Root()->AddChild("g");
  e.Clear();
  e.SetRoot(e.CreateElement("novo"));
  e.Root()->AppendChild(std::move(solto));
  e.Root()->SetContent("abc");
  TFiscXmlNode* texto = e.Root()->Childrens()[1];
  ASSERT_EQ(texto->NodeType(), ntText);
  EXPECT_EQ(texto->AppendChild(e.CreateElement("fundido")), nullptr);
  EXPECT_EQ(e.Xml(), "<novo><solto><f>1</f></solto>abc</novo>");
}

// Find gives the first child of a name whatever was asked before (it
// starts after the last child found), also after the list changed.
TEST(FiscXmlDocument, FindGivesTheFirstChildInAnyOrderOfQuestions) {
  TFiscXmlDocument doc;
  doc.LoadFromXml("<g><a>1</a><b>2</b><c>3</c><a>4</a><d>5</d><b>6</b></g>");
  TFiscXMLNodeList& l = doc.Root()->Childrens();
  struct Q {
    const char* name;
    const char* content;  // null: none
  } perguntas[] = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "5"}, {"a", "1"}, {"d", "5"}, {"b", "2"},
                   {"x", nullptr}, {"c", "3"}, {"b", "2"}, {"a", "1"}, {"", nullptr}};
  for (const auto& q : perguntas) {
    SCOPED_TRACE(q.name);
    TFiscXmlNode* n = l.Find(q.name);
    if (!q.content) {
      EXPECT_EQ(n, nullptr);
    } else {
      ASSERT_NE(n, nullptr);
      EXPECT_EQ(n->Content(), q.content);
    }
  }
  // The first "a" removed: the next one is the first now; an appended "e"
  // and a text element appended without a wrapper are found.
  l.Find("d");
  l.Remove(l.Find("a"));
  EXPECT_EQ(l.Find("a")->Content(), "4");
  EXPECT_EQ(l.Find("b")->Content(), "2");
  doc.Root()->AddChild("e")->SetContent("7");
  EXPECT_EQ(l.Find("e")->Content(), "7");
  EXPECT_EQ(l.Find("c")->Content(), "3");
  doc.Root()->AppendTextElement("f", "8");
  EXPECT_EQ(l.Find("f")->Content(), "8");
  EXPECT_EQ(l.Find("a")->Content(), "4");
  // Names sharing length and first and last letters.
  doc.LoadFromXml("<g><vBC>1</vBC><vIC>2</vIC><vBC>3</vBC></g>");
  TFiscXMLNodeList& m = doc.Root()->Childrens();
  EXPECT_EQ(m.Find("vIC")->Content(), "2");
  EXPECT_EQ(m.Find("vBC")->Content(), "1");
}

// The writers' form is written directly; for every kind of tree it takes it
// gives libxml2's text, and for the rest it hands over to libxml2.
TEST(FiscXmlDocument, DirectWritingGivesLibxml2sText) {
  const char* casos[] = {
      "<a xmlns=\"urn:x\" xmlns:p=\"urn:p\"><p:b p:c=\"1\" d=\"x&quot;y&lt;&gt;&amp;&#10;&#9;&#13;z\">t</p:b></a>",
      "<a><b>A &amp; B &lt;C&gt; &#13; \"aspas\" 'apóstrofo' ação</b><c/><d></d></a>",
      "<a><b><![CDATA[<x>&amp;</x>]]></b><!-- nota --><c>1</c>texto solto</a>",
      "<a v=\"ação\"><b/></a>",              // non-ASCII attribute: libxml2 writes it
      "<a><?pi dados?><b/></a>",             // processing instruction: libxml2 writes it
      "<a><b xmlns=\"urn:y\"><c xmlns=\"\">x</c></b></a>",
  };
  for (bool semVazios : {true, false}) {
    for (const char* xml : casos) {
      TFiscXmlDocument doc;
      doc.LoadFromXml(xml);
      TSaveOptions opcoes{TSaveOptions::kNoDecl};
      if (semVazios) opcoes.Include(TSaveOptions::kNoEmpty);
      doc.SetSaveOptions(opcoes);
      EXPECT_EQ(doc.Xml(), doc.XmlLibXml2()) << xml << " " << semVazios;
    }
  }
  // A tree built by the writers, with a text element appended straight.
  TFiscXmlDocument doc("NFe", "http://www.portalfiscal.inf.br/nfe");
  doc.SetSaveOptions(WriterOptions());
  TFiscXmlNode* inf = doc.Root()->AddChild("infNFe");
  inf->SetAttribute("Id", "NFe1");
  inf->AppendTextElement("xNome", "Razão & Cia <Ltda>");
  inf->AppendTextElement("vazio", "", false);
  inf->AddChild("qr")->SetContent("<![CDATA[https://x?p=1&q=2]]>");
  EXPECT_EQ(doc.Xml(), doc.XmlLibXml2());
  EXPECT_EQ(doc.Xml(),
            "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\"><xNome>Razão &amp; Cia &lt;Ltda&gt;"
            "</xNome><vazio></vazio><qr><![CDATA[https://x?p=1&q=2]]></qr></infNFe></NFe>");
}

// Text elements appended by AppendTextElement are written straight from
// their buffer until something asks for the tree: the text must be the one
// their nodes give, whatever comes between them.
// A document's held-back texts are kept for the next document of the thread
// once it goes: what the next one writes must hold nothing of them.
TEST(FiscXmlDocument, HeldBackTextsOfOneDocumentNeverReachTheNext) {
  for (bool arvorePedida : {false, true}) {
    for (int vez = 0; vez < 3; ++vez) {
      {
        TFiscXmlDocument a("r");
        a.SetSaveOptions(WriterOptions());
        TFiscXmlNode* g = a.Root()->AddChild("g");
        g->AddChild("antes");
        for (int k = 0; k < 40; ++k) g->AppendTextElement("a", std::string(static_cast<std::size_t>(k * 7), 'x'));
        a.Root()->AddChild("h")->AppendTextElement("b", "1");
        if (arvorePedida) ASSERT_NE(a.XmlDoc(), nullptr);
      }
      TFiscXmlDocument b("r");
      b.SetSaveOptions(WriterOptions());
      TFiscXmlNode* g = b.Root()->AddChild("g");
      g->AppendTextElement("c", "2");
      g->AddChild("d")->AppendTextElement("e", "3");
      EXPECT_EQ(b.Xml(), "<r><g><c>2</c><d><e>3</e></d></g></r>") << arvorePedida << " " << vez;
      EXPECT_EQ(b.Root()->Childrens().Find("g")->Childrens().Count(), 2);
    }
  }
}

TEST(FiscXmlDocument, WrappersLetGoOnAnotherThreadOrAtItsEnd) {
  // A document made on one thread and let go on another after the first has
  // ended, and one let go at its thread's end after the thread's store of
  // freed wrappers: nothing is lost or freed twice, and the documents made
  // afterwards write as before.
  auto montar = [](TFiscXmlDocument& d, int grupos) {
    d.SetSaveOptions(WriterOptions());
    for (int i = 0; i < grupos; ++i) d.Root()->AddChild("g")->AppendTextElement("a", std::to_string(i));
  };
  std::unique_ptr<TFiscXmlDocument> levado;
  std::thread t([&] {
    thread_local std::unique_ptr<TFiscXmlDocument> noFim;
    noFim = std::make_unique<TFiscXmlDocument>("r");
    // More groups than the first block of elements holds: the document's
    // blocks outlive the thread's store of blocks.
    montar(*noFim, 300);
    levado = std::make_unique<TFiscXmlDocument>("r");
    montar(*levado, 50);
    for (int vez = 0; vez < 3; ++vez) {
      TFiscXmlDocument local("r");
      montar(local, 20);
    }
  });
  t.join();
  ASSERT_EQ(levado->Root()->Childrens().Count(), 50);
  EXPECT_EQ(levado->Root()->Childrens().Items(49)->Childrens().Find("a")->Content(), "49");
  levado.reset();
  for (int vez = 0; vez < 3; ++vez) {
    TFiscXmlDocument d("r");
    montar(d, 2);
    EXPECT_EQ(d.Xml(), "<r><g><a>0</a></g><g><a>1</a></g></r>") << vez;
  }
}

TEST(FiscXmlDocument, ElementNamesComeFromTheTextGivenWhereverItLies) {
  // Names are looked up by where the caller's text lies: the same place
  // holding another name, a shorter or longer one, a name cut by a NUL, and
  // names made after the document took another text's dictionary all name
  // their elements as given.
  TFiscXmlDocument d("r");
  d.SetSaveOptions(WriterOptions());
  char lugar[8] = "abc";
  d.Root()->AddChild(std::string_view(lugar, 3));
  lugar[0] = 'x';
  d.Root()->AddChild(std::string_view(lugar, 3));
  d.Root()->AddChild(std::string_view(lugar, 2));
  std::memcpy(lugar, "xbcd", 4);
  d.Root()->AddChild(std::string_view(lugar, 4));
  d.Root()->AddChild(std::string_view("n\0m", 3));
  d.Root()->AddChild("abc");
  EXPECT_EQ(d.Xml(), "<r><abc></abc><xbc></xbc><xb></xb><xbcd></xbcd><n></n><abc></abc></r>");

  d.LoadFromXml("<s><abc/></s>");
  d.Root()->AddChild(std::string_view(lugar, 4));
  d.Root()->AddChild("abc");
  EXPECT_EQ(d.Xml(), "<s><abc></abc><xbcd></xbcd><abc></abc></s>");
}

TEST(FiscXmlDocument, TextElementsHeldBackWriteAsTheirNodes) {
  using namespace std::string_view_literals;
  const std::string nomeLongo(70, 'n');
  struct TCaso {
    const char* nome;
    std::function<void(TFiscXmlDocument&)> montar;
  };
  const TCaso casos[] = {
      {"texts", [&](TFiscXmlDocument& d) {
         TFiscXmlNode* g = d.Root();
         g->AppendTextElement("a", "A & B <C> \r x");
         g->AppendTextElement("vazio", "");
         g->AppendTextElement("sem", "x", false);
         g->AppendTextElement("c", "x <![CDATA[<y>]]> z");
         g->AppendTextElement("cv", "<![CDATA[");
         g->AppendTextElement("nul", "ab\0cd"sv);
         g->AppendTextElement("nul0", "\0x"sv);
         g->AppendTextElement(nomeLongo, "longo");
       }},
      {"groups among the texts", [&](TFiscXmlDocument& d) {
         TFiscXmlNode* g = d.Root();
         g->AppendTextElement("a", "1");
         auto antes = d.CreateElement("antes");
         antes->AppendTextElement("x", "2");
         g->AppendChild(std::move(antes));
         g->AppendTextElement("b", "3");
         TFiscXmlNode* depois = g->AddChild("depois");
         depois->AppendTextElement("y", "4");
         depois->AddChild("z")->AppendTextElement("w", "5");
         depois->AppendTextElement("v", "6");
         g->AppendTextElement("c", "7");
       }},
      {"a group first, texts after", [&](TFiscXmlDocument& d) {
         TFiscXmlNode* g = d.Root();
         g->AddChild("primeiro")->SetAttribute("k", "1");
         g->AppendTextElement("a", "1");
         g->AddChild("segundo");
         g->AppendTextElement("b", "2");
       }},
      {"text and CDATA after texts", [&](TFiscXmlDocument& d) {
         TFiscXmlNode* g = d.Root();
         g->SetContent("t0");
         g->AppendTextElement("a", "1");
         g->SetContent("t1");
         g->AppendTextElement("b", "2");
         g->AppendChild(d.CreateCDATA("<c>"));
         g->AppendTextElement("c", "3");
         g->SetContent("<![CDATA[d]]>");
       }},
      {"the list read between texts", [&](TFiscXmlDocument& d) {
         TFiscXmlNode* g = d.Root();
         g->AppendTextElement("a", "1");
         EXPECT_EQ(g->Childrens().Count(), 1);
         g->AppendTextElement("b", "2");
         g->AddChild("c");
         EXPECT_EQ(g->Childrens().Find("b")->Content(), "2");
         g->AppendTextElement("d", "3");
       }},
      {"an element from another document", [&](TFiscXmlDocument& d) {
         TFiscXmlDocument outro("x");
         auto e = outro.CreateElement("e");
         e->AppendTextElement("a", "1");
         e->AddChild("f")->AppendTextElement("b", "2");
         e->AppendTextElement("c", "3");
         d.Root()->AppendTextElement("antes", "0");
         d.Root()->AppendChild(std::move(e));
         auto largado = outro.CreateElement("largado");
         largado->AppendTextElement("z", "9");
       }},
      {"wrappers let go between texts", [&](TFiscXmlDocument& d) {
         d.Root()->AppendTextElement("a", "1");
         d.Root()->AddChild("g")->AppendTextElement("b", "2");
         d.SoltarInvolucros();
         d.Root()->AppendTextElement("c", "3");
         d.Root()->Childrens().Find("g")->AppendTextElement("d", "4");
       }},
  };
  for (const TCaso& c : casos) {
    for (bool semVazios : {true, false}) {
      TSaveOptions opcoes{TSaveOptions::kNoDecl};
      if (semVazios) opcoes.Include(TSaveOptions::kNoEmpty);
      TFiscXmlDocument direto("r");
      direto.SetSaveOptions(opcoes);
      c.montar(direto);
      TFiscXmlDocument arvore("r");
      arvore.SetSaveOptions(opcoes);
      c.montar(arvore);
      ASSERT_NE(arvore.XmlDoc(), nullptr);  // the tree made first
      TFiscXmlDocument nos("r");  // every leaf a node as it comes
      nos.SetSaveOptions(opcoes);
      nos.SetFolhasComoNos(true);
      c.montar(nos);
      const std::string texto = direto.Xml();
      EXPECT_EQ(texto, arvore.Xml()) << c.nome << " " << semVazios;
      EXPECT_EQ(texto, nos.Xml()) << c.nome << " " << semVazios;
      EXPECT_EQ(texto, direto.XmlLibXml2()) << c.nome << " " << semVazios;
      EXPECT_EQ(texto, direto.Xml()) << c.nome << " " << semVazios;
    }
  }
  TFiscXmlDocument d("r");
  d.SetSaveOptions(WriterOptions());
  casos[0].montar(d);
  EXPECT_EQ(d.Xml(), "<r><a>A &amp; B &lt;C&gt; &#13; x</a><vazio></vazio><sem></sem><c><![CDATA[<y>]]></c>"
                     "<cv><![CDATA[]]></cv><nul>ab</nul><nul0></nul0><" + nomeLongo + ">longo</" + nomeLongo +
                     "></r>");
  d.SetSaveOptions(TSaveOptions{TSaveOptions::kNoDecl});
  EXPECT_NE(d.Xml().find("<vazio/><sem/>"), std::string::npos);
  EXPECT_NE(d.Xml().find("<nul0></nul0>"), std::string::npos);  // a text child, though empty
  TFiscXmlDocument g("r");
  g.SetSaveOptions(WriterOptions());
  casos[1].montar(g);
  EXPECT_EQ(g.Xml(), "<r><a>1</a><antes><x>2</x></antes><b>3</b><depois><y>4</y><z><w>5</w></z><v>6</v></depois>"
                     "<c>7</c></r>");
  // The tree, once asked for, holds them in the same order.
  std::string nomes;
  for (TFiscXmlNode* c : g.Root()->Childrens()) nomes += c->Name() + ";";
  EXPECT_EQ(nomes, "a;antes;b;depois;c;");
  EXPECT_EQ(g.Root()->Childrens().Find("depois")->Content(), "456");
  // Indented output goes through libxml2, from the tree.
  g.SetSaveOptions(TSaveOptions{TSaveOptions::kFormat, TSaveOptions::kNoDecl});
  g.Root()->AppendTextElement("d", "8");
  EXPECT_NE(g.Xml().find("\n  <d>8</d>\n"), std::string::npos);
}

TEST(FiscXmlDocument, OneWellFormedDocumentIsXmlAndNothingElse) {
  const struct {
    const char* texto;
    bool xml;
  } casos[] = {
      {"<a/>", true},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a xmlns:p=\"urn:p\"><p:b>1</p:b></a>", true},
      {"<![CDATA[x]]>", false},
      {"", false},
      {"/consulta/1234/15", false},
      // a message's fields without their root element
      {"<numero>1</numero><serie>A</serie>", false},
      // a prefix declared nowhere
      {"<eis:Chave>1</eis:Chave>", false},
      // documents one after another
      {"<?xml version=\"1.0\"?><a/><?xml version=\"1.0\"?><a/>", false},
      {"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false},
      {"<a><b></a>", false},
  };
  for (const auto& c : casos) EXPECT_EQ(IsXmlDocument(c.texto), c.xml) << c.texto;
}
