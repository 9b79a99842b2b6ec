// The XML document's finders and writing: the first child in any order of
// questions, libxml2's text from the direct writing, texts held back per
// document and per thread, element names and one well-formed document.
#include "dfe/xml/tests/xml_document_fixture.h"

using namespace quinvo::dfe;
using quinvo::dfe::xml_document_tests::Saida;
using quinvo::dfe::xml_document_tests::WriterOptions;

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
  // A child renamed before the last one found is found by its new name, and
  // no longer by its old one.
  doc.LoadFromXml("<g><a>1</a><b>2</b><d>3</d><x>4</x></g>");
  TFiscXMLNodeList& r = doc.Root()->Childrens();
  r.Find("b");
  r.Find("d");
  r[0]->SetName("x");
  ASSERT_NE(r.Find("x"), nullptr);
  EXPECT_EQ(r.Find("x")->Content(), "1");
  EXPECT_EQ(r.Find("a"), nullptr);
  r[1]->SetName("a");
  EXPECT_EQ(r.Find("a")->Content(), "2");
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
      {"an element handed out while the tree is let go", [&](TFiscXmlDocument& d) {
         auto e = d.CreateElement("e");
         e->AppendTextElement("a", "1");
         d.Root()->AppendTextElement("velho", "0");
         d.SetRoot(d.CreateElement("r"));
         e->AppendTextElement("b", std::string(300000, 'y'));  // larger than a block of the document
         for (int k = 0; k < 2000; ++k) e->AppendTextElement("c", std::to_string(k));
         d.Root()->AppendChild(std::move(e));
         d.Root()->AppendTextElement("d", "2");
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
  // The texts of an element handed out outlive the tree let go meanwhile.
  TFiscXmlDocument h("r");
  h.SetSaveOptions(WriterOptions());
  casos[std::size(casos) - 1].montar(h);
  const std::string longo = h.Xml();
  EXPECT_TRUE(longo.starts_with("<r><e><a>1</a><b>yyy")) << longo.substr(0, 40);
  EXPECT_TRUE(longo.ends_with("<c>1998</c><c>1999</c></e><d>2</d></r>"));
  EXPECT_EQ(longo.find("velho"), std::string::npos);
  // Indented output goes through libxml2, from the tree.
  g.SetSaveOptions(TSaveOptions{TSaveOptions::kFormat, TSaveOptions::kNoDecl});
  g.Root()->AppendTextElement("d", "8");
  EXPECT_NE(g.Xml().find("\n  <d>8</d>\n"), std::string::npos);
}

// A writer's tree of more elements than a few blocks hold, moved to another
// document that outlives the first: every element leaves the first one's
// blocks, wherever it lay.
TEST(FiscXmlDocument, ATreeOverSeveralBlocksMovesToAnotherDocument) {
  TFiscXmlDocument destino("d");
  destino.SetSaveOptions(WriterOptions());
  std::string esperado = "<d><r>";
  {
    TFiscXmlDocument origem("x");
    auto r = origem.CreateElement("r");
    for (int i = 0; i < 7000; ++i) {
      r->AddChild("g")->AppendTextElement("a", std::to_string(i));
      esperado += "<g><a>" + std::to_string(i) + "</a></g>";
    }
    destino.Root()->AppendChild(std::move(r));
  }
  esperado += "</r></d>";
  EXPECT_EQ(destino.Xml(), esperado);
  EXPECT_EQ(destino.Root()->Childrens().Find("r")->Childrens().Count(), 7000);
}

// A text element whose name is too long to be held back becomes a node at
// once, after the ones held back before it and before the ones after.
TEST(FiscXmlDocument, AVeryLongTextElementNameKeepsItsPlace) {
  const std::string nome(70000, 'n');
  TFiscXmlDocument d("r");
  d.SetSaveOptions(WriterOptions());
  d.Root()->AppendTextElement("a", "1");
  d.Root()->AddChild("g")->AppendTextElement("b", "2");
  d.Root()->AppendTextElement(nome, "x");
  d.Root()->AppendTextElement("c", "3");
  const std::string esperado = "<r><a>1</a><g><b>2</b></g><" + nome + ">x</" + nome + "><c>3</c></r>";
  EXPECT_EQ(d.Xml(), esperado);
  EXPECT_EQ(d.XmlLibXml2(), esperado);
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
