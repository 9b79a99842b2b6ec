#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <libxml/dict.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/xml/fisc_xml_arena.h"
#include "dfe/xml/fisc_xml_document.h"
#include "dfe/xml/fisc_xml_scan.h"

namespace quinvo::dfe {
namespace {

// The text of a run of nodes and their trees: names with their namespace,
// attributes, texts.
std::string Descrever(const xmlNode* n, bool irmaos = true) {
  std::string s;
  for (; n; n = irmaos ? n->next : nullptr) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      s += '"' + std::string(reinterpret_cast<const char*>(n->content)) + '"';
      continue;
    }
    if (n->type != XML_ELEMENT_NODE) continue;
    s += reinterpret_cast<const char*>(n->name);
    if (n->ns && n->ns->href) s += "{" + std::string(reinterpret_cast<const char*>(n->ns->href)) + "}";
    for (const xmlAttr* a = n->properties; a; a = a->next) {
      xmlChar* v = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
      s += " @" + std::string(reinterpret_cast<const char*>(a->name)) + "=" + reinterpret_cast<const char*>(v);
      xmlFree(v);
    }
    s += "(" + Descrever(n->children) + ")";
  }
  return s;
}

// Elements named g… are groups, d… are gone into, the rest passed over;
// every call is written down.
class TGravador : public TLeitorPorGrupos {
 public:
  std::string log;
  int recomecos = 0;
  std::string falharEm;  // a group whose reading raises

  TPasso Abrir(int profundidade, std::string_view nome, std::string_view uri,
               std::span<const TAtributo> atributos) override {
    log += std::to_string(profundidade) + ":" + std::string(nome);
    if (!uri.empty()) log += "{" + std::string(uri) + "}";
    for (const TAtributo& a : atributos) log += " @" + std::string(a.nome) + "=" + std::string(a.valor);
    log += ";";
    if (profundidade == 0 || nome.starts_with("d")) return TPasso::Descer;
    return nome.starts_with("g") ? TPasso::Grupo : TPasso::Pular;
  }
  void Grupo(const TFiscXmlNode& grupo) override {
    if (grupo.Name() == falharEm) throw std::runtime_error("falhou em " + falharEm);
    log += "[" + Descrever(grupo.XmlNode(), false) + "];";
  }
  void Recomecar() override {
    ++recomecos;
    log.clear();
  }
};

TEST(FiscXmlReadingByGroups, GroupsAreReadInDocumentOrderAndTheUsualWayOnlyWhereTheEventsCannotGiveThem) {
  struct Caso {
    const char* xml;
    const char* log;
    bool usual;  // read again the usual way
  } casos[] = {
      {"<r xmlns=\"urn:a\" v=\"1\"><g1><x>1</x><y a=\"b\">t</y></g1><p><g9/></p><d><g2><x>2 &amp; 3</x></g2></d>"
       "<!-- nota --><g3/></r>",
       "0:r{urn:a} @v=1;1:g1{urn:a};[g1{urn:a}(x{urn:a}(\"1\")y{urn:a} @a=b(\"t\"))];1:p{urn:a};1:d{urn:a};"
       "2:g2{urn:a};[g2{urn:a}(x{urn:a}(\"2 & 3\"))];1:g3{urn:a};[g3{urn:a}()];",
       false},
      // A group declaring its own namespace, texts in pieces and a CDATA.
      {"<r><g1 xmlns=\"urn:b\"><x>a<![CDATA[<b>]]></x></g1></r>", "0:r;1:g1{urn:b};[g1{urn:b}(x{urn:b}(\"a\"\"<b>\"))];",
       false},
      // An attribute holding a reference, above the groups and inside one.
      {"<r v=\"a&amp;b\"><g1/></r>", "0:r @v=a&b;1:g1;[g1()];", true},
      {"<r><g1 v=\"a&#38;b\"/></r>", "0:r;1:g1 @v=a&b;[g1 @v=a&b()];", true},
      // A prefix declared above the group and used inside it.
      {"<r xmlns:q=\"urn:q\"><g1><q:x>1</q:x></g1></r>", "0:r;1:g1;[g1(x{urn:q}(\"1\"))];", true},
      // A processing instruction.
      {"<r><g1><?pi x?><x>1</x></g1></r>", "0:r;1:g1;[g1(x(\"1\"))];", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xml);
    TFiscXmlDocument doc;
    TGravador g;
    doc.LerPorGrupos(c.xml, g);
    EXPECT_EQ(g.log, c.log);
    EXPECT_EQ(g.recomecos, c.usual ? 1 : 0);
    // The document then holds the text read, parsed when asked for.
    ASSERT_NE(doc.Root(), nullptr);
    EXPECT_EQ(doc.Root()->LocalName(), "r");
  }
}

TEST(FiscXmlReadingByGroups, FailuresAreTheUsualReadingsAfterARestart) {
  // Text that is no XML, or a DOCTYPE: the usual messages, nothing read.
  for (const std::string x : {"", "<r><g1><x>1</x></g1><g2>", "<r/><s/>", "<!DOCTYPE r><r><g1/></r>"}) {
    SCOPED_TRACE(x);
    std::string esperado;
    try {
      TFiscXmlDocument usual;
      usual.CarregarParaLeitura(x);
      ADD_FAILURE() << "accepted";
    } catch (const EFiscXmlException& e) {
      esperado = e.what();
    }
    TFiscXmlDocument doc;
    doc.CarregarParaLeitura("<anterior/>");
    TGravador g;
    try {
      doc.LerPorGrupos(x, g);
      ADD_FAILURE() << "accepted";
    } catch (const EFiscXmlException& e) {
      EXPECT_EQ(e.what(), esperado);
    }
    EXPECT_EQ(g.recomecos, 1);
    EXPECT_EQ(g.log, "");
    EXPECT_EQ(doc.Root(), nullptr);
  }
  // The reader's own exception comes out of the usual reading, which meets
  // the groups before it again.
  TFiscXmlDocument doc;
  TGravador g;
  g.falharEm = "g2";
  try {
    doc.LerPorGrupos("<r><g1><x>1</x></g1><g2/><g3/></r>", g);
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "falhou em g2");
  }
  EXPECT_EQ(g.recomecos, 1);
  EXPECT_EQ(g.log, "0:r;1:g1;[g1(x(\"1\"))];1:g2;");
}

TEST(FiscXmlReadingByGroups, ManyGroupsReuseTheSameBlocks) {
  // Far more text than one block of the tree: every group is let go of
  // before the next is built (under the address sanitizer a group read
  // after it was let go of would be caught).
  std::string xml = "<r>";
  long long esperado = 0;
  for (int i = 0; i < 20000; ++i) {
    xml += "<g><v>" + std::to_string(i) + "</v><t>" + std::string(40, 'x') + "</t></g>";
    esperado += i;
  }
  xml += "</r>";
  struct TSoma : TLeitorPorGrupos {
    long long soma = 0;
    int grupos = 0, recomecos = 0;
    TPasso Abrir(int p, std::string_view, std::string_view, std::span<const TAtributo>) override {
      return p == 0 ? TPasso::Descer : TPasso::Grupo;
    }
    void Grupo(const TFiscXmlNode& g) override {
      ++grupos;
      soma += std::stoll(g.Childrens().Find("v")->Content());
    }
    void Recomecar() override { ++recomecos; }
  } s;
  TFiscXmlDocument doc;
  doc.LerPorGrupos(xml, s);
  EXPECT_EQ(s.recomecos, 0);
  EXPECT_EQ(s.grupos, 20000);
  EXPECT_EQ(s.soma, esperado);
}


// The calls the whole tree gives, by the same rules as TGravador; or the
// usual reading's message.
std::string Usual(const std::string& xml) {
  try {
    TFiscXmlDocument doc;
    doc.CarregarParaLeitura(xml);
    std::string log;
    auto percorrer = [&](auto& self, const xmlNode* n, int profundidade) -> void {
      const std::string nome = reinterpret_cast<const char*>(n->name);
      log += std::to_string(profundidade) + ":" + nome;
      if (n->ns && n->ns->href) log += "{" + std::string(reinterpret_cast<const char*>(n->ns->href)) + "}";
      for (const xmlAttr* a = n->properties; a; a = a->next) {
        xmlChar* v = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
        log += " @" + std::string(reinterpret_cast<const char*>(a->name)) + "=" + reinterpret_cast<const char*>(v);
        xmlFree(v);
      }
      log += ";";
      if (profundidade == 0 || nome.starts_with("d")) {
        for (const xmlNode* c = n->children; c; c = c->next)
          if (c->type == XML_ELEMENT_NODE) self(self, c, profundidade + 1);
      } else if (nome.starts_with("g")) {
        log += "[" + Descrever(n, false) + "];";
      }
    };
    percorrer(percorrer, doc.Root()->XmlNode(), 0);
    return log;
  } catch (const EFiscXmlException& e) {
    return std::string("erro: ") + e.what();
  }
}

TEST(FiscXmlReadingByGroups, TheTextScanGivesWhatTheParserGivesAndLeavesItTheRest) {
  struct Caso {
    std::string xml;
    bool varrido;  // read by the scan itself, without the parser
  } casos[] = {
      {"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n<!-- c --><r xmlns=\"urn:a\"><g1 v='x>y'><x/></g1></r>\n<!-- fim -->\n", true},
      {"\xEF\xBB\xBF<r><g1><x>a\r\nb\rc</x></g1></r>", true},
      {"<r><g1><x>&#x41;&#66;&lt;&gt;&amp;&quot;&apos;&#x10348;</x></g1></r>", true},
      {"<r><g1><x><![CDATA[a]]><![CDATA[b\r\n]]>c<!-- n -->d</x></g1></r>", true},
      {"<r xmlns:q=\"urn:q\"><q:g1><q:x>1</q:x><y xmlns=\"urn:y\"><z/></y></q:g1></r>", true},
      {"<r><d1>t\xC3\xA9xto<g2 a=\"\xE2\x82\xAC\"/><p1><g3/></p1></d1></r>", true},
      {"<r><g-1.a><x>1</x></g-1.a ></r>", true},
      // What the scan leaves to the parser, read the same.
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><g1><x>\xE9</x></g1></r>", false},
      {"<r><g1 a=\"1\tb\"/></r>", false},
      {"<r xmlns=\"urn:a\"><g1 xmlns=\"\"><x/></g1></r>", false},
      {"<r><g\xC3\xA9/></r>", false},
      {"<r><g1><x>&#0;</x></g1></r>", false},
      {"<r><g1><x>&nbsp;</x></g1></r>", false},
      {"<r><g1><x>a]]>b</x></g1></r>", false},
      {"<r><g1><!-- a -- b --></g1></r>", false},
      {"<r><g1><x>\xFF</x></g1></r>", false},
      {"<r><g1><x>\x01</x></g1></r>", false},
      {"<r><g1><x>1</y></g1></r>", false},
      {"<r><g1 a=\"1\" a=\"2\"/></r>", false},
      {"<r><g1 a=1/></r>", false},
      {"<r/>x", false},
      {"<r/><s/>", false},
      {"<r><g1><x>1</x></g1>", false},
      {std::string("<r>") + [] {
         std::string s;
         for (int i = 0; i < 300; ++i) s += "<d>";
         for (int i = 0; i < 300; ++i) s += "</d>";
         return s;
       }() + "</r>",
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xml);
    const std::string esperado = Usual(c.xml);
    TFiscXmlDocument doc;
    TGravador g;
    std::string log;
    try {
      doc.LerPorGrupos(c.xml, g);
      log = g.log;
    } catch (const EFiscXmlException& e) {
      log = std::string("erro: ") + e.what();
    }
    EXPECT_EQ(log, esperado);

    // The scan alone: the whole text read, or given up with nothing kept.
    TArenaLeitura arena;
    xmlDocPtr d = xmlNewDoc(BAD_CAST "1.0");
    d->dict = xmlDictCreate();
    TGravador direto;
    const TEntregarGrupo entregar = [](TFiscXmlDocument*, xmlNodePtr raiz, TLeitorPorGrupos& l) {
      auto& gr = static_cast<TGravador&>(l);
      gr.log += "[" + Descrever(raiz, false) + "];";
    };
    const TResultadoVarredura r = VarrerPorGrupos(c.xml, arena, d, direto, entregar, nullptr);
    EXPECT_EQ(d->children, nullptr);
    xmlFreeDoc(d);
    EXPECT_EQ(r == TResultadoVarredura::Lida, c.varrido);
    if (c.varrido) EXPECT_EQ(direto.log, esperado);
  }
}

TEST(FiscXmlReadingByGroups, NamesAlikeOrManyKeepTheirOwnSpelling) {
  // Names a quick look could take for one another: one byte apart in the
  // middle of a long name, at either end of a short one, of every length;
  // then far more names than the scan keeps at hand.
  std::vector<std::string> nomes = {"abcdefgh_X_ijklmnop", "abcdefgh_Y_ijklmnop", "abcdefghXijklmnopqrstuvwxyz0123",
                                    "abcdefghYijklmnopqrstuvwxyz0123", "a", "b", "ab", "ac", "abc", "axc",
                                    "abcd", "abce", "xbcd", "abcdefg", "abcXefg", "abcdefgh", "abcdefgX"};
  for (int i = 0; i < 3000; ++i) nomes.push_back("n" + std::to_string(i));
  // Each name again, after all the others.
  nomes.insert(nomes.end(), nomes.begin(), nomes.begin() + 17);
  std::string xml = "<r><g1>", esperado = "0:r;1:g1;[g1(";
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    const std::string& n = nomes[i];
    xml += "<" + n + ">" + std::to_string(i) + "</" + n + ">";
    esperado += n + "(\"" + std::to_string(i) + "\")";
  }
  xml += "</g1></r>";
  esperado += ")];";
  TFiscXmlDocument doc;
  TGravador g;
  doc.LerPorGrupos(xml, g);
  EXPECT_EQ(g.recomecos, 0);
  EXPECT_EQ(g.log, esperado);
}

}  // namespace
}  // namespace quinvo::dfe
