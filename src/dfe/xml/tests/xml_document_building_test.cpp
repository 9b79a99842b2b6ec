// The XML document: building and serialising, names and finders, contents,
// attributes and namespaces, parsing and loading, the refused entities and
// doctypes, cursors, removal, files and streams.
#include <cerrno>
#include <system_error>

#include "dfe/xml/tests/xml_document_fixture.h"

using namespace quinvo::dfe;
using quinvo::dfe::xml_document_tests::Saida;
using quinvo::dfe::xml_document_tests::WriterOptions;

// Checks the XML document class through its public interface: each test owns its documents,
// changes or loads them through node wrappers, and compares the serialised text, node values or
// pointers with exact expectations. Refusals arrive as EFiscXmlException, and most tests compare
// the message or check that the earlier tree is still there. Tests that write files place them
// under the Saida folder. Two tests touch process-wide state: one changes libxml2's global
// switches and puts them back, another measures the memory peak of the whole process.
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
  // Never given content, so it shows the effect of the options: the same node is written as an
  // open and close pair under WriterOptions and as a self-closed tag under the second set.
  inf->AddChild("vazio");
  inf->AddChild("xNome")->SetContent("A & B <C>");
  EXPECT_EQ(doc.Xml(),
            "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe123\" versao=\"4.00\">"
            "<vazio></vazio><xNome>A &amp; B &lt;C&gt;</xNome></infNFe></NFe>");
  // Default options: declaration and indentation.
  doc.SetSaveOptions(TSaveOptions{TSaveOptions::kFormat, TSaveOptions::kAsXml});
  std::string x = doc.Xml();
  // rfind with position 0 can match only at the start of the text, which makes this a prefix
  // check.
  EXPECT_EQ(x.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NFe", 0), 0u);
  EXPECT_NE(x.find("\n  <infNFe"), std::string::npos);
  EXPECT_NE(x.find("<vazio/>"), std::string::npos);
}

TEST(FiscXmlDocument, QualifiedNamesAndFinders) {
  TFiscXmlDocument doc("raiz");
  // The prefix ns4 is declared nowhere, so the colon stays inside the stored name. Find compares
  // with that whole name and misses "tag"; FindAnyNs compares the part after the colon and finds
  // it.
  TFiscXmlNode* q = doc.Root()->AddChild("ns4:tag");
  EXPECT_EQ(q->Name(), "ns4:tag");
  EXPECT_EQ(q->LocalName(), "tag");
  EXPECT_EQ(doc.Root()->Childrens().Find("tag"), nullptr);
  EXPECT_EQ(doc.Root()->Childrens().FindAnyNs("tag"), q);

  TFiscXmlDocument lido;
  // Here p is declared, so libxml2 splits the prefix off and the node's name is just "b". That is
  // why Find("p:b") below gives null and Find("b") gives the prefixed element, the first of the
  // two in document order.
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
  // SetContent adds to what is there, unlike SetText further down, which replaces it.
  a->SetContent(" dois");
  EXPECT_EQ(a->Content(), "um dois");
  EXPECT_EQ(a->Childrens().Count(), 1);  // the two texts are one libxml2 text node

  TFiscXmlNode* b = doc.Root()->AddChild("b");
  // Once the content holds a CDATA section only the section is kept: "antes" and "depois" are
  // dropped and the element ends with a single child.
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
  // Walks the child list anew on each call, so a call after a further append shows whether a list
  // already read picks up the new element.
  auto nomes = [&] {
    std::string r;
    for (TFiscXmlNode* c : g->Childrens()) r += c->Name() + ";";
    return r;
  };
  EXPECT_EQ(nomes(), "a;b;c;vazio;e;");
  // Compares pointers, not names: building the list must reuse the wrappers that AddChild
  // returned, because callers still hold them.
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
  // Setting an existing attribute overwrites its value in place, so the count stays at 1.
  r->SetAttribute("versao", "4.00");
  ASSERT_EQ(r->Attributes().Count(), 1);
  EXPECT_EQ(r->Attributes()["versao"]->Content(), "4.00");
  // Renaming keeps the value. The old name then gives null, and only the new one finds the
  // attribute.
  r->Attributes()["versao"]->SetName("ver");
  EXPECT_EQ(r->Attributes().Items("versao"), nullptr);
  EXPECT_EQ(r->Attributes()["ver"]->Content(), "4.00");

  r->SetNamespace("urn:um");
  try {
    // An element can declare only one default namespace, so the second call must throw and not
    // replace "urn:um".
    r->SetNamespace("urn:dois");
    FAIL() << "second default namespace accepted";
  } catch (const EFiscXmlException& e) {
    EXPECT_STREQ(e.what(), "Erro ao adicionar namespace");
  }
  // Pairs each wrong call with the exact message it must give. The actions capture r and doc by
  // reference and run in the loop below, while both are still alive.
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
         // The root of another document is a valid node but not a child of r, so Remove has to
         // look for it in its own list before it detaches anything.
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
  // Add declares the namespace and also puts the element in it, so the root itself is written as
  // p:r.
  TFiscXmlNamespace* ns = doc.Root()->Namespaces().Add("urn:a", "p");
  EXPECT_EQ(doc.Xml(), "<p:r xmlns:p=\"urn:a\"></p:r>");
  // The element refers to the declaration, so one change of prefix shows both in the declaration
  // and in the element's name.
  ns->SetPrefixo("q");
  ns->SetContent("urn:b");
  EXPECT_EQ(doc.Xml(), "<q:r xmlns:q=\"urn:b\"></q:r>");
  // Removing the declaration must also take the element out of that namespace. Otherwise the node
  // would keep pointing at a declaration that is no longer its own.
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
  // The bytes E7 and E3 are ç and ã in ISO-8859-1; each becomes two bytes in the UTF-8 text
  // compared here.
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
  // The new text has to parse completely before the old tree is let go. The assertion stops the
  // test before a null root is read.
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
  // Tries two routes to the secret file: the entity xxe names it directly, while the parameter
  // entity ext pulls in the external DTD, which defines dtdent with the same target.
  const std::string xxe = "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY xxe SYSTEM \"file://" + segredo +
                          "\"> <!ENTITY % ext SYSTEM \"file://" + dtd + "\"> %ext;]>\n<a><b>&xxe;</b><c>&dtdent;</c></a>";
  // Even with the process-wide switches that other libxml2 users may set.
  int antesSubst = xmlSubstituteEntitiesDefault(1);
  // The call above returned the earlier setting. Both values are kept because these switches are
  // global and would change how later tests in the process parse.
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
  // A refused document leaves each round through continue, so this is the restore that such a run
  // reaches.
  xmlSubstituteEntitiesDefault(antesSubst);
  xmlLoadExtDtdDefaultValue = antesLoad;
}

TEST(FiscXmlDocument, EntityExpansionBombIsRefused) {
  std::string x = "<?xml version=\"1.0\"?><!DOCTYPE z [<!ENTITY e0 \"lol\">";
  // Each entity holds ten references to the one before it, so e9 stands for 10^9 copies of "lol",
  // about 3 GB, from a very short input.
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
  // Passes on either outcome: a refusal, or a text kept under a million bytes. The root is read
  // only when the load succeeded, since a refused load leaves this new document without one.
  if (!recusado) EXPECT_LT(doc.Root()->Content().size(), 1000000u);
}

// An internal subset with one 20 KB entity used 50,000 times: read whole, a
// 1 GB text.
std::string DoctypeBomb(const std::string& root) {
  std::string x = "<?xml version=\"1.0\"?><!DOCTYPE " + root + " [<!ENTITY big \"" + std::string(20000, 'x') +
                  "\">]><" + root + "><xMotivo>";
  // Five characters per reference, so the input itself stays near 270 KB.
  for (int i = 0; i < 50000; ++i) x += "&big;";
  return x + "</xMotivo></" + root + ">";
}

long PeakRssMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // On Linux ru_maxrss is in kilobytes, hence the division. It is a high-water mark that never
  // goes down, so a difference between two readings shows only growth beyond the earlier peak.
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
  // Read after the case strings are built, so their own memory is not counted against the limit of
  // 100.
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
    // The same text goes through all three ways in: loading, the bare parse function, which
    // returns null and gives its reason in erro, and ImportXml on an existing node.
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
  // A fragment may have several top-level nodes. The loose text and the comment are dropped, while
  // the text inside x comes along with its element.
  doc.Root()->ImportXml("texto<x a=\"1\">um</x><!-- c --><y/>");
  EXPECT_EQ(doc.Xml(), "<r><x a=\"1\">um</x><y></y></r>");
  // An empty fragment adds nothing and does not throw, so x and y remain the only children.
  doc.Root()->ImportXml("");
  EXPECT_EQ(doc.Root()->Childrens().Count(), 2);
  EXPECT_THROW(doc.Root()->ImportXml("<sem-fim>"), EFiscXmlException);
}

TEST(FiscXmlDocument, CursorsRestartAfterTheLastItem) {
  TFiscXmlDocument doc;
  doc.LoadFromXml("<r><a/><b/></r>");
  TFiscXmlNode* n = doc.Root();
  TFiscXmlNode* vazio = doc.Root()->Childrens()[0];
  // A deliberately non-null value, never dereferenced here, so the check below proves that
  // GetNextChild sets the cursor to null when there is no child.
  TFiscXmlNode* filho = reinterpret_cast<TFiscXmlNode*>(1);
  EXPECT_FALSE(vazio->GetNextChild(filho));
  EXPECT_EQ(filho, nullptr);
  std::string nomes;
  // The false that ends the first pass leaves the cursor ready to start over, so the second pass
  // gives "ab" again.
  for (int passada = 0; passada < 2; ++passada)
    while (n->GetNextChild(filho)) nomes += filho->Name();
  EXPECT_EQ(nomes, "abab");
  auto e = n->Childrens().GetEnumerator();
  int k = 0;
  while (e->MoveNext()) ++k;
  EXPECT_EQ(k, 2);
}

TEST(FiscXmlDocument, RemoveAndReleaseDetachedNodes) {
  // Held by pointer so that the document can be destroyed before an element it created: outro goes
  // before it, solto after it.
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
  // There is nothing to compare: a wrong release order would show as a crash or as a memory
  // checker's report.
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
  // No ".tmp" file may remain beside the target once the save has succeeded.
  EXPECT_FALSE(std::filesystem::exists(arq + ".tmp"));
  TFiscXmlDocument lido;
  lido.LoadFromFile(arq);
  EXPECT_EQ(lido.Root()->Childrens().FindAnyNs("a")->Content(), "Ação");
  std::stringstream ss;
  lido.SaveToStream(ss);
  TFiscXmlDocument deStream;
  deStream.LoadFromStream(ss);
  EXPECT_EQ(deStream.Root()->Name(), "r");
  // A file that cannot be written fails with the system's reason, and the
  // file there stays whole.
  auto erroAoGravar = [&](const std::string& destino) {
    try {
      doc.SaveToFile(destino);
    } catch (const EFiscXmlException& e) {
      return std::string(e.what());
    }
    // Returned when the save unexpectedly succeeds, so the comparison with the system's message
    // fails instead of passing unnoticed.
    return std::string("(gravado)");
  };
  // Three causes, three reasons: a parent folder that does not exist, a regular file used as a
  // folder, and a target that is itself a folder. Comparing with system_category avoids fixing the
  // wording of the messages here.
  EXPECT_EQ(erroAoGravar(Saida("sem-pasta") + "/x/doc.xml"), std::system_category().message(ENOENT));
  const std::string arquivoComum = Saida("comum.txt");
  { std::ofstream(arquivoComum) << "x"; }
  EXPECT_EQ(erroAoGravar(arquivoComum + "/doc.xml"), std::system_category().message(ENOTDIR));
  std::filesystem::create_directories(Saida("pasta.xml"));
  EXPECT_EQ(erroAoGravar(Saida("pasta.xml")), std::system_category().message(EISDIR));
  EXPECT_TRUE(std::filesystem::is_directory(Saida("pasta.xml")));
  // A file libxml2 cannot open or parse fails with libxml2's own message;
  // the document keeps its tree.
  const std::string faltando = Saida("nao-existe.xml");
  try {
    lido.LoadFromFile(faltando);
    ADD_FAILURE() << "a missing file was loaded";
  } catch (const EFiscXmlException& e) {
    // The wording is libxml2's, so a libxml2 that phrases it differently makes this check fail.
    EXPECT_EQ(std::string(e.what()), "failed to load external entity \"" + faltando + "\"");
  }
  const std::string quebrado = Saida("quebrado.xml");
  { std::ofstream(quebrado) << "<r><a></r>"; }
  auto erroDe = [&](auto carregar) {
    try {
      carregar();
    } catch (const EFiscXmlException& e) {
      return std::string(e.what());
    }
    return std::string("(carregado)");
  };
  const std::string doTexto = erroDe([&] { lido.LoadFromXml("<r><a></r>"); });
  EXPECT_NE(doTexto.find("Premature end of data in tag r"), std::string::npos) << doTexto;
  // The same broken text must give the same message from a file as from a string.
  EXPECT_EQ(erroDe([&] { lido.LoadFromFile(quebrado); }), doTexto);
  EXPECT_EQ(lido.Root()->Childrens().FindAnyNs("a")->Content(), "Ação");
  // Loaded from a file as from a text: a document type declaration is refused.
  const std::string comDoctype = Saida("doctype.xml");
  { std::ofstream(comDoctype) << "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>"; }
  EXPECT_THROW(lido.LoadFromFile(comDoctype), EFiscXmlException);
  EXPECT_EQ(lido.Root()->Name(), "r");
  EXPECT_NE(lido.Root()->Childrens().FindAnyNs("a"), nullptr);
}

TEST(FiscXmlDocument, TypedContents) {
  TFiscXmlDocument doc;
  doc.LoadFromXml("<r><i>42</i><d>12.5</d><t>2024-03-05T14:07:09</t><x>abc</x></r>");
  auto& c = doc.Root()->Childrens();
  EXPECT_EQ(c.Find("i")->AsInteger(), 42);
  EXPECT_DOUBLE_EQ(c.Find("d")->AsDouble(), 12.5);
  // In this pattern mm is the month and nn the minutes, so 03 is read as March and 07 as minutes.
  auto t = c.Find("t")->AsDateTime("yyyy-mm-ddThh:nn:ss");
  EXPECT_EQ(t, texto::CriarDataHora(2024, 3, 5, 14, 7, 9));
  // Text that is not a number throws; it is not turned into zero.
  EXPECT_THROW(c.Find("x")->AsInteger(), EConvertError);
  EXPECT_THROW(c.Find("x")->AsDouble(), EConvertError);
}

TEST(FiscXmlDocument, SetRootReplacesTree) {
  TFiscXmlDocument doc("velho");
  doc.SetSaveOptions(WriterOptions());
  TFiscXmlNodePtr novo = doc.CreateElement("novo");
  novo->AddChild("f");
  // The document takes over the element with its subtree, so novo is empty after the move and f
  // appears under the new root.
  doc.SetRoot(std::move(novo));
  EXPECT_EQ(doc.Xml(), "<novo><f></f></novo>");
  doc.Clear();
  EXPECT_EQ(doc.Root(), nullptr);
}
