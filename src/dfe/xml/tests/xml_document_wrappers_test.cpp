// The XML document's wrappers over libxml2's nodes: made on first use,
// changed before and after the lists are read, released whole, kept over a
// load and freed in every order when moved between documents.
#include "dfe/xml/tests/xml_document_fixture.h"

using namespace quinvo::dfe;
using quinvo::dfe::xml_document_tests::Saida;
using quinvo::dfe::xml_document_tests::WriterOptions;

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
