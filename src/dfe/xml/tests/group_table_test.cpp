#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/states/date_time.h"
#include "dfe/xml/fisc_group_table.h"
#include "dfe/xml/fisc_xml_writer.h"

using namespace quinvo::dfe;

namespace {

struct TGrupoTeste {
  std::string nome;
  int quantidade = 0;
  double valor = 0;
  TDateTime data{};
  double novo = 0;
};

constexpr grupo::TCampo kCampos[] = {
    grupo::Campo<&TGrupoTeste::nome>(tcStr, "A01", "nome", 1, 10, 1, "Nome"),
    grupo::Campo<&TGrupoTeste::quantidade>(tcInt, "A02", "qtd", 1, 3, 0, "Quantidade"),
    grupo::Campo<&TGrupoTeste::valor>(tcDe2, "A03", "valor", 1, 15, 1, "Valor"),
    grupo::Campo<&TGrupoTeste::data>(tcDat, "A04", "data", 10, 10, 0, "Data"),
    grupo::Campo<&TGrupoTeste::novo>(tcDe4, "A05", "novo", 1, 15, 0, "Campo da versão 2", 2.0),
};

class TWriter : public TFiscXmlWriter {
 public:
  bool GerarXml() override { return true; }
  std::string Escrito(const TGrupoTeste& g, double versao) {
    auto raiz = Document().CreateElement("g");
    grupo::Escrever(*this, raiz.get(), kCampos, g, versao);
    Document().SetRoot(std::move(raiz));
    return Document().Xml();
  }

 protected:
  std::unique_ptr<TFiscXmlWriterOptions> CreateOptions() const override {
    return std::make_unique<TFiscXmlWriterOptions>();
  }
};

TEST(FiscGroupTable, WritesByTheTableAndVersion) {
  TGrupoTeste g;
  g.nome = " Ana ";
  g.quantidade = 0;  // optional zero: left out
  g.valor = 12.5;
  g.data = EncodeDateTime(2026, 3, 10);
  g.novo = 1.25;
  struct {
    double versao;
    const char* xml;
  } casos[] = {
      {1.0, "<g><nome>Ana</nome><valor>12.50</valor><data>2026-03-10</data></g>"},
      {2.0, "<g><nome>Ana</nome><valor>12.50</valor><data>2026-03-10</data><novo>1.2500</novo></g>"},
      {0, "<g><nome>Ana</nome><valor>12.50</valor><data>2026-03-10</data><novo>1.2500</novo></g>"},
  };
  for (const auto& c : casos) {
    TWriter w;
    EXPECT_EQ(w.Escrito(g, c.versao), c.xml) << c.versao;
    EXPECT_EQ(w.ListaDeAlertas().Count(), 0);
  }
}

TEST(FiscGroupTable, ChecksGiveTheWritersAlertsWithoutWriting) {
  TGrupoTeste g;
  g.nome = "nome longo demais";
  g.valor = 1.234;
  TWriter w;
  grupo::Verificar(w, kCampos, g);
  auto alertas = w.ListaDeAlertas().Lines();
  ASSERT_EQ(alertas.size(), 2u);
  EXPECT_NE(alertas[0].find("ID:A01/nome(Nome) - Tamanho maior que o máximo permitido"), std::string::npos);
  EXPECT_NE(alertas[1].find("ID:A03/valor(Valor) - Numero máximo de casas decimais permitidas 2"), std::string::npos);
  EXPECT_FALSE(w.Opcoes().SomenteValidar());
  // A required empty text is written empty and reported.
  TWriter v;
  EXPECT_EQ(v.Escrito(TGrupoTeste{}, 1), "<g><nome></nome><valor>0.00</valor></g>");
  ASSERT_EQ(v.ListaDeAlertas().Count(), 1);
  EXPECT_NE(v.ListaDeAlertas().Lines()[0].find("Nenhum valor informado"), std::string::npos);
}

TEST(FiscGroupTable, ReadsEveryFieldAndEmptiesMissingOnes) {
  TFiscXmlDocument d;
  d.LoadFromXml(
      "<g><outro>x</outro><valor> 7.25 </valor><nome>José</nome><data>2026-01-31</data><nome>segundo</nome>"
      "<qtd>abc</qtd></g>");
  TGrupoTeste g;
  g.novo = 9;  // missing: emptied
  grupo::Ler(d.Root(), kCampos, g);
  EXPECT_EQ(g.nome, "José");  // the first element of the tag
  EXPECT_EQ(g.quantidade, 0);  // no integer
  EXPECT_DOUBLE_EQ(g.valor, 7.25);
  EXPECT_EQ(g.data, EncodeDateTime(2026, 1, 31));
  EXPECT_EQ(g.novo, 0);
}

// Long tables (the ICMS reader's has every field of the situations) are
// read in full, whatever the order of the children, each field taking the
// first element of its tag; the fields are read in table order.
TEST(FiscGroupTable, ReadsLongTablesInAnyOrder) {
  struct TLidos {
    std::vector<std::string> textos;
  };
  for (std::size_t tamanho : {70u, 200u}) {
    std::vector<std::string> tags;
    for (std::size_t i = 0; i < tamanho; ++i) tags.push_back("f" + std::to_string(i));
    std::vector<grupo::TCampo> campos;
    for (const auto& t : tags)
      campos.push_back(grupo::TCampo{tcStr, "X", t.c_str(), 0, 9, 0, "", 0, nullptr,
                                     [](void* g, std::string_view texto, TFiscTipoCampo) {
                                       if (!texto.empty()) static_cast<TLidos*>(g)->textos.emplace_back(texto);
                                     }});
    const std::string ultimo = tags.back(), meio = tags[tamanho / 2];
    TFiscXmlDocument d;
    d.LoadFromXml("<g><" + ultimo + ">a</" + ultimo + "><f0>b</f0><" + meio + ">c</" + meio + "><f1>d</f1><" + ultimo +
                  ">repetido</" + ultimo + "></g>");
    TLidos lidos;
    grupo::Ler(d.Root(), campos, lidos);
    EXPECT_EQ(lidos.textos, (std::vector<std::string>{"b", "d", "c", "a"})) << tamanho;
  }
}

// A conversion that fails the reading stops it at its place in the table:
// the fields before it are filled, those after it keep what they held,
// whatever the order of the elements (a missing element converts there too).
struct TAntesDepois {
  std::string antes, depois;
  int codigo = 0;
};
int CodigoOuFalha(std::string_view t) {
  if (t != "1" && t != "2") throw std::runtime_error("código recusado");
  return t == "1" ? 1 : 2;
}
constexpr grupo::TCampo kAntesDepois[] = {
    grupo::Campo<&TAntesDepois::antes>(tcStr, "", "antes", 0, 9, 0, ""),
    grupo::detalhe::Montar(tcStr, "", "codigo", 0, 0, 0, "", 0, nullptr,
                           [](void* g, std::string_view t, TFiscTipoCampo) {
                             static_cast<TAntesDepois*>(g)->codigo = CodigoOuFalha(t);
                           }),
    grupo::Campo<&TAntesDepois::depois>(tcStr, "", "depois", 0, 9, 0, ""),
};

TEST(FiscGroupTable, AFailingFieldLeavesTheFieldsAfterItUnread) {
  struct {
    const char* xml;
    bool falha;
    TAntesDepois esperado;
  } casos[] = {
      {"<g><depois>d</depois><codigo>9</codigo><antes>a</antes></g>", true, {"a", "velho", 0}},
      {"<g><depois>d</depois><antes>a</antes></g>", true, {"a", "velho", 0}},
      {"<g><depois>d</depois><codigo>2</codigo><antes>a</antes></g>", false, {"a", "d", 2}},
  };
  for (const auto& c : casos) {
    TFiscXmlDocument d;
    d.LoadFromXml(c.xml);
    TAntesDepois g{"velho", "velho", 0};
    bool falhou = false;
    try {
      grupo::Ler(d.Root(), kAntesDepois, g);
    } catch (const std::runtime_error&) {
      falhou = true;
    }
    EXPECT_EQ(falhou, c.falha) << c.xml;
    EXPECT_EQ(g.antes, c.esperado.antes) << c.xml;
    EXPECT_EQ(g.depois, c.esperado.depois) << c.xml;
    EXPECT_EQ(g.codigo, c.esperado.codigo) << c.xml;
  }
}

// Read by qualified name, a child carrying a prefix is none of the fields;
// the plain reading takes it by its local name.
TEST(FiscGroupTable, QualifiedReadingSkipsPrefixedChildren) {
  TFiscXmlDocument d;
  d.LoadFromXml("<g xmlns:x=\"urn:x\"><x:nome>prefixado</x:nome><valor>2</valor><x:qtd>3</x:qtd></g>");
  TGrupoTeste q, l;
  grupo::LerQualificado(d.Root(), kCampos, q);
  grupo::Ler(d.Root(), kCampos, l);
  EXPECT_EQ(q.nome, "");
  EXPECT_EQ(q.quantidade, 0);
  EXPECT_DOUBLE_EQ(q.valor, 2);
  EXPECT_EQ(l.nome, "prefixado");
  EXPECT_EQ(l.quantidade, 3);
}

// Tags alike in length and in their first and last characters are still
// told apart, in and out of table order.
struct TParecidos {
  std::string a, b, c, d;
};
constexpr grupo::TCampo kParecidos[] = {
    grupo::Campo<&TParecidos::a>(tcStr, "P01", "vBC", 0, 9, 0, "A"),
    grupo::Campo<&TParecidos::b>(tcStr, "P02", "vCC", 0, 9, 0, "B"),
    grupo::Campo<&TParecidos::c>(tcStr, "P03", "vBCST", 0, 9, 0, "C"),
    grupo::Campo<&TParecidos::d>(tcStr, "P04", "vICC", 0, 9, 0, "D"),
};

TEST(FiscGroupTable, TellsAlikeTagsApart) {
  struct {
    const char* xml;
    TParecidos esperado;
  } casos[] = {
      {"<g><vBC>1</vBC><vCC>2</vCC><vBCST>3</vBCST><vICC>4</vICC></g>", {"1", "2", "3", "4"}},
      {"<g><vICC>4</vICC><vCC>2</vCC><vBC>1</vBC><vBCST>3</vBCST></g>", {"1", "2", "3", "4"}},
      {"<g><vBCC>x</vBCC><vCC>2</vCC><vIC>y</vIC><vCC>z</vCC></g>", {"", "2", "", ""}},
  };
  for (const auto& c : casos) {
    TFiscXmlDocument d;
    d.LoadFromXml(c.xml);
    TParecidos lido{"antes", "antes", "antes", "antes"};
    grupo::Ler(d.Root(), kParecidos, lido);
    EXPECT_EQ(lido.a, c.esperado.a) << c.xml;
    EXPECT_EQ(lido.b, c.esperado.b) << c.xml;
    EXPECT_EQ(lido.c, c.esperado.c) << c.xml;
    EXPECT_EQ(lido.d, c.esperado.d) << c.xml;
  }
}

enum class TCor { Azul, Verde };
std::string CorParaTexto(TCor c) { return c == TCor::Verde ? "2" : "1"; }
TCor TextoParaCor(bool& ok, std::string_view s) {
  ok = s == "1" || s == "2";
  return s == "2" ? TCor::Verde : TCor::Azul;  // Azul stands for an unknown code
}

struct TComCodigo {
  TCor cor = TCor::Azul;
};

constexpr grupo::TCampo kCodigo[] = {
    grupo::CampoCodigo<&TComCodigo::cor, &CorParaTexto, &TextoParaCor>(tcStr, "B01", "cor", 1, 1, 1, "Cor"),
};

TEST(FiscGroupTable, CodesGoThroughTheirConversions) {
  TWriter w;
  auto raiz = w.Document().CreateElement("g");
  grupo::Escrever(w, raiz.get(), kCodigo, TComCodigo{TCor::Verde});
  w.Document().SetRoot(std::move(raiz));
  EXPECT_EQ(w.Document().Xml(), "<g><cor>2</cor></g>");
  struct {
    const char* xml;
    TCor cor;
  } casos[] = {{"<g><cor>2</cor></g>", TCor::Verde}, {"<g><cor>9</cor></g>", TCor::Azul}, {"<g/>", TCor::Azul}};
  for (const auto& c : casos) {
    TFiscXmlDocument d;
    d.LoadFromXml(c.xml);
    TComCodigo g{TCor::Verde};
    grupo::Ler(d.Root(), kCodigo, g);
    EXPECT_EQ(g.cor, c.cor) << c.xml;
  }
}

// An item of a list: its number an attribute that keeps the position when it
// holds no number, codes read only when present or only when known, or
// falling back to a given value.
struct TItem {
  int nItem = 0;
  std::string id;
  TCor cor = TCor::Azul;
  TCor tom = TCor::Azul;
  TCor fundo = TCor::Azul;
};

constexpr grupo::TCampo kItem[] = {
    grupo::ComoAtributo(grupo::CampoSeValido<&TItem::nItem>(tcInt, "", "nItem", 1, 3, 1, "")),
    grupo::SePresente(grupo::ComoAtributo(grupo::Campo<&TItem::id>(tcStrOrig, "", "id", 0, 0, 1, ""))),
    grupo::SePresente(grupo::CampoCodigoConhecido<&TItem::cor, &CorParaTexto, &TextoParaCor>(tcStr, "C01", "cor", 1,
                                                                                              1, 1, "Cor")),
    grupo::CampoCodigoOuPadrao<&TItem::tom, &CorParaTexto, &TextoParaCor, TCor::Verde>(tcStr, "C02", "tom", 1, 1, 0,
                                                                                       "Tom"),
    grupo::SePresente(grupo::CampoCodigo<&TItem::fundo, &CorParaTexto, &TextoParaCor>(tcStr, "C03", "fundo", 1, 1, 0,
                                                                                      "Fundo")),
};

TEST(FiscGroupTable, AttributesAndCodesReadWhenPresentOrKnown) {
  {
    TWriter w;
    auto raiz = w.Document().CreateElement("item");
    TItem item{12, "", TCor::Verde, TCor::Azul, TCor::Verde};
    grupo::Escrever(w, raiz.get(), kItem, item);
    w.Document().SetRoot(std::move(raiz));
    // The required attribute is written even empty; attributes go through no field check.
    EXPECT_EQ(w.Document().Xml(), "<item nItem=\"12\" id=\"\"><cor>2</cor><tom>1</tom><fundo>2</fundo></item>");
    EXPECT_EQ(w.ListaDeAlertas().Count(), 0);
  }
  struct {
    const char* xml;
    int nItem;
    const char* id;
    TCor cor, tom, fundo;
  } casos[] = {
      {"<item nItem=\"7\" id=\" a \"><cor>1</cor><tom>1</tom><fundo>1</fundo></item>", 7, " a ", TCor::Azul,
       TCor::Azul, TCor::Azul},
      // Missing: the number keeps the position, the id and the present-only
      // codes keep what the item had, the code with a fallback takes it.
      {"<item/>", 5, "antes", TCor::Verde, TCor::Verde, TCor::Verde},
      // Malformed number and unknown codes: position, member kept, fallback,
      // and the plain code's own reading of an unknown one.
      {"<item nItem=\"x9\"><cor>9</cor><tom>9</tom><fundo>9</fundo></item>", 5, "antes", TCor::Verde, TCor::Verde,
       TCor::Azul},
      // A child element does not stand for an attribute field.
      {"<item><nItem>3</nItem><id>b</id></item>", 5, "antes", TCor::Verde, TCor::Verde, TCor::Verde},
  };
  for (const auto& c : casos) {
    TFiscXmlDocument d;
    d.LoadFromXml(c.xml);
    TItem item{5, "antes", TCor::Verde, TCor::Azul, TCor::Verde};
    grupo::Ler(d.Root(), kItem, item);
    EXPECT_EQ(item.nItem, c.nItem) << c.xml;
    EXPECT_EQ(item.id, c.id) << c.xml;
    EXPECT_EQ(item.cor, c.cor) << c.xml;
    EXPECT_EQ(item.tom, c.tom) << c.xml;
    EXPECT_EQ(item.fundo, c.fundo) << c.xml;
  }
}

// Child groups: each its own table over a member, written when its first
// field is above zero (a text: not blank), read when its element is there.
struct TFilho {
  double quantidade = 0, valor = 0;
};
struct TRotulo {
  std::string texto;
};
struct TPai {
  TFilho primeiro, segundo;
  TRotulo rotulo;
  double total = 0;
};
constexpr grupo::TCampo kFilho[] = {
    grupo::Campo<&TFilho::quantidade>(tcDe4, "F01", "qtd", 1, 15, 0, "Quantidade"),
    grupo::Campo<&TFilho::valor>(tcDe2, "F02", "valor", 1, 5, 1, "Valor"),
};
constexpr grupo::TCampo kRotulo[] = {
    grupo::Campo<&TRotulo::texto>(tcStr, "R01", "texto", 1, 10, 1, "Texto"),
};
constexpr grupo::TCampo kPai[] = {
    grupo::CampoGrupo<&TPai::primeiro, kFilho>("primeiro"),
    grupo::CampoGrupo<&TPai::segundo, kFilho>("segundo"),
    grupo::CampoGrupo<&TPai::rotulo, kRotulo>("rotulo"),
    grupo::Campo<&TPai::total>(tcDe2, "P01", "total", 1, 15, 1, "Total"),
};

TEST(FiscGroupTable, ChildGroupsByTheirFirstFieldAndReadWhenPresent) {
  struct {
    const char* nome;
    TPai pai;
    const char* xml;
  } casos[] = {
      {"both children and the label", {{2, 1.5}, {1, 3}, {"a"}, 4.5},
       "<g><primeiro><qtd>2.0000</qtd><valor>1.50</valor></primeiro><segundo><qtd>1.0000</qtd><valor>3.00</valor>"
       "</segundo><rotulo><texto>a</texto></rotulo><total>4.50</total></g>"},
      {"a zero, a negative first field and a blank label leave theirs out", {{0, 9}, {-1, 2}, {"  "}, 0},
       "<g><total>0.00</total></g>"},
  };
  for (const auto& c : casos) {
    TWriter w;
    auto raiz = w.Document().CreateElement("g");
    grupo::Escrever(w, raiz.get(), kPai, c.pai);
    w.Document().SetRoot(std::move(raiz));
    EXPECT_EQ(w.Document().Xml(), c.xml) << c.nome;
    EXPECT_EQ(w.ListaDeAlertas().Count(), 0) << c.nome;
  }

  // A child group's fields are checked like any other, also without writing.
  TPai longo{{1, 123456.5}, {}, {"texto longo demais"}, 0};
  TWriter v;
  grupo::Verificar(v, kPai, longo);
  auto alertas = v.ListaDeAlertas().Lines();
  ASSERT_EQ(alertas.size(), 2u);
  EXPECT_NE(alertas[0].find("ID:F02/valor(Valor) - Tamanho maior que o máximo permitido"), std::string::npos);
  EXPECT_NE(alertas[1].find("ID:R01/texto(Texto)"), std::string::npos);

  // The writer may put a child group down whatever its first field holds.
  TWriter s;
  auto raiz = s.Document().CreateElement("g");
  grupo::EscreverSubgrupo(s, raiz.get(), kPai[1], &longo);
  s.Document().SetRoot(std::move(raiz));
  EXPECT_EQ(s.Document().Xml(), "<g><segundo><valor>0.00</valor></segundo></g>");

  // Read: a child present fills its member (its missing fields empty), a
  // missing one leaves it as it was.
  TFiscXmlDocument d;
  d.LoadFromXml("<g><segundo><valor>7.25</valor></segundo><total>1</total></g>");
  TPai lido{{5, 6}, {8, 9}, {"antes"}, 0};
  grupo::Ler(d.Root(), kPai, lido);
  EXPECT_EQ(lido.primeiro.quantidade, 5);
  EXPECT_EQ(lido.primeiro.valor, 6);
  EXPECT_EQ(lido.segundo.quantidade, 0);
  EXPECT_DOUBLE_EQ(lido.segundo.valor, 7.25);
  EXPECT_EQ(lido.rotulo.texto, "antes");
  EXPECT_EQ(lido.total, 1);
}

}  // namespace

// A child group read by its name: the first child of that name, as
// Childrens().Find gives it; nothing read when there is none.
TEST(FiscGroupTable, ReadsTheFirstChildOfAName) {
  TFiscXmlDocument d;
  d.LoadFromXml("<p><gx><nome>a</nome></gx><g><nome>primeiro</nome></g><g><nome>segundo</nome></g></p>");
  TGrupoTeste g;
  EXPECT_TRUE(grupo::LerFilho(d.Root(), "g", kCampos, g));
  EXPECT_EQ(g.nome, "primeiro");
  TGrupoTeste nada;
  nada.nome = "mantido";
  EXPECT_FALSE(grupo::LerFilho(d.Root(), "h", kCampos, nada));
  EXPECT_EQ(nada.nome, "mantido");
  EXPECT_FALSE(grupo::LerFilho(nullptr, "g", kCampos, nada));
}

// Children looked for among the tree's nodes are the ones the wrappers'
// lists find: the first of each name (texts and comments have names too),
// a prefixed name by its local part, and the leaves a writer holds back
// made nodes first, in a parsed, a quick-read and a written tree.
TEST(FiscGroupTable, FindsChildrenAmongTheNodesAsTheListsDo) {
  constexpr std::string_view kTexto = "<p>t<a>1</a><b/><!--n--><a>2</a><c><nome>c</nome></c></p>";
  TFiscXmlDocument lido, rapido, escrito("p");
  lido.LoadFromXml(kTexto);
  rapido.CarregarParaLeitura(kTexto);
  TFiscXmlNode* raiz = escrito.Root();
  raiz->AppendTextElement("b", "0");
  raiz->AppendChild(escrito.CreateElement("x:c"))->AppendTextElement("nome", "xc");
  raiz->AppendTextElement("a", "1");
  raiz->AddChild("c")->AppendTextElement("nome", "c");
  raiz->AppendTextElement("a", "2");
  static const char* const kNomes[] = {"a", "c", "b", "z", "text", "comment"};
  for (TFiscXmlDocument* d : {&lido, &rapido, &escrito}) {
    SCOPED_TRACE(d == &lido ? "parsed" : d == &rapido ? "quick-read" : "written");
    const TFiscXmlNode* r = d->Root();
    // Through the nodes first, so that no list settles the leaves for them.
    grupo::TNo nos[std::size(kNomes)];
    grupo::FilhosDoNo(grupo::No(r), kNomes, nos);
    const grupo::TNo semPrefixo = grupo::FilhoDoNoEmQualquerNs(grupo::No(r), "c");
    TGrupoTeste g;
    EXPECT_TRUE(grupo::LerFilhoDoNo(grupo::No(r), "c", kCampos, g));
    EXPECT_FALSE(grupo::LerFilhoDoNo(grupo::No(r), "z", kCampos, g));
    TFiscXmlNode* achados[std::size(kNomes)];
    r->Childrens().FindEach(kNomes, achados);
    for (std::size_t k = 0; k < std::size(kNomes); ++k) {
      SCOPED_TRACE(kNomes[k]);
      EXPECT_EQ(nos[k], achados[k] ? achados[k]->XmlNode() : nullptr);
      EXPECT_EQ(grupo::FilhoDoNo(grupo::No(r), kNomes[k]), nos[k]);
    }
    ASSERT_NE(achados[0], nullptr);
    EXPECT_EQ(achados[0]->Content(), "1");
    EXPECT_EQ(semPrefixo, r->Childrens().FindAnyNs("c")->XmlNode());
    EXPECT_EQ(g.nome, "c");
  }
  EXPECT_EQ(grupo::No(nullptr), nullptr);
  grupo::TNo nenhum[2] = {nullptr, nullptr};
  static const char* const kDois[] = {"a", "b"};
  grupo::FilhosDoNo(nullptr, kDois, nenhum);
  EXPECT_EQ(nenhum[0], nullptr);
  EXPECT_EQ(grupo::FilhoDoNoEmQualquerNs(nullptr, "a"), nullptr);
}
