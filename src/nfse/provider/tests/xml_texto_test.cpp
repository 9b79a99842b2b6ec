// The XML text routines the NFS-e providers share: declarations, element
// content, cut-outs between markers and line breaks.
#include <gtest/gtest.h>

#include <string>

#include "nfse/provider/xml_texto.h"

namespace quinvo::nfse {
namespace {

const std::string kUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

TEST(NFSeXmlTexto, Declaracoes) {
  const std::string dec = "<?xml version=\"1.0\"?>";
  // Only the first declaration, wherever it stands; every copy on request.
  EXPECT_EQ(RetirarDeclaracaoXml(dec + "<a/>"), "<a/>");
  EXPECT_EQ(RetirarDeclaracaoXml(" \r\n" + dec + "<a/>"), " \r\n<a/>");
  EXPECT_EQ(RetirarDeclaracaoXml(dec + "<a>" + dec + "</a>"), "<a>" + dec + "</a>");
  EXPECT_EQ(RetirarDeclaracaoXml(dec + "<a>" + dec + "</a>", true), "<a></a>");
  EXPECT_EQ(RetirarDeclaracaoXml("<a>x</a>"), "<a>x</a>");
  EXPECT_EQ(RetirarDeclaracaoXml("<?xml sem fim <a/>"), "<?xml sem fim <a/>");

  EXPECT_EQ(InserirDeclaracaoXml("<a/>", kUtf8), kUtf8 + "<a/>");
  EXPECT_EQ(InserirDeclaracaoXml(dec + "<a/>", kUtf8), dec + "<a/>");
  EXPECT_EQ(InserirDeclaracaoXml("<a/>", "xml version=\"1.0\""), "<a/>");

  // Kept when the first 50 characters declare UTF-8 in any case; otherwise the
  // declaration gives way to the UTF-8 one.
  const std::string minusculo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>";
  EXPECT_EQ(IncluirDeclaracaoUtf8(minusculo), minusculo);
  EXPECT_EQ(IncluirDeclaracaoUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>"), kUtf8 + "<a/>");
  EXPECT_EQ(IncluirDeclaracaoUtf8("<a/>"), kUtf8 + "<a/>");

  EXPECT_EQ(ConverterXmlParaUtf8(minusculo), kUtf8 + "<a/>");
  EXPECT_EQ(ConverterXmlParaUtf8("texto simples"), "texto simples");
  EXPECT_EQ(ConverterXmlParaUtf8(dec), "");
}

TEST(NFSeXmlTexto, ConteudoDoElemento) {
  struct Caso {
    std::string texto, nome;
    bool inteiro, semCaixa, prefixo;
    std::string esperado;
  };
  const Caso casos[] = {
      {"<r><Numero>12</Numero></r>", "Numero", false, true, true, "12"},
      {"<r><Numero>12</Numero></r>", "Numero", true, true, true, "<Numero>12</Numero>"},
      {"<r><NUMERO>12</NUMERO></r>", "numero", false, true, true, "12"},
      {"<r><NUMERO>12</NUMERO></r>", "numero", false, false, true, ""},
      // A longer name that starts with the one sought is another element.
      {"<r><NumeroLote>9</NumeroLote><Numero>12</Numero></r>", "Numero", false, true, true, "12"},
      {"<r><Numero a=\"1\">12</Numero></r>", "Numero", false, true, true, "12"},
      // The prefixed element only when no unprefixed one exists, and only with the switch.
      {"<p:r><p:Numero>1</p:Numero><Numero>2</Numero></p:r>", "Numero", false, true, true, "2"},
      {"<p:r><p:Numero>1</p:Numero></p:r>", "Numero", false, true, true, "1"},
      {"<p:r><p:Numero>1</p:Numero></p:r>", "Numero", true, true, true, "<p:Numero>1</p:Numero>"},
      {"<p:r><p:Numero>1</p:Numero></p:r>", "Numero", false, true, false, ""},
      // An empty element found does not send the search to the prefixed one.
      {"<r><Numero></Numero><p:Numero>1</p:Numero></r>", "Numero", false, true, true, ""},
      // Nested elements of the same name stay inside the content.
      {"<a><b><a>x</a></b></a>", "a", false, true, true, "<b><a>x</a></b>"},
      {"<r><Numero/></r>", "Numero", false, true, true, ""},
      {"<r><Numero>12</r>", "Numero", false, true, true, ""},
      {"<r/>", "Numero", false, true, true, ""},
      {"<r/>", "", false, true, true, ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(LerConteudoElemento(c.texto, c.nome, c.inteiro, c.semCaixa, c.prefixo), c.esperado)
        << c.texto << " / " << c.nome;
}

TEST(NFSeXmlTexto, TrechoEntreMarcas) {
  const std::string t = "x<Pedido>1</Pedido><Pedido>2</Pedido>";
  EXPECT_EQ(ExtrairTrechoEntre(t, "<Pedido>", "</Pedido>", true), "<Pedido>1</Pedido>");
  EXPECT_EQ(ExtrairTrechoEntre(t, "<Pedido>", "</Pedido>", false), "1");
  EXPECT_EQ(ExtrairTrechoEntre(t, "<Outro>", "</Pedido>", true), "");
  EXPECT_EQ(ExtrairTrechoEntre("</Pedido><Pedido>1", "<Pedido>", "</Pedido>", true), "");
  // The end marker is sought after the start marker, never inside it.
  EXPECT_EQ(ExtrairTrechoEntre("<a>b<a>", "<a>", "<a>", false), "b");
}

TEST(NFSeXmlTexto, QuebrasDeLinha) {
  EXPECT_EQ(TrocarQuebrasDeLinha("a\r\nb\rc\nd", ";"), "a;b;c;d");
  EXPECT_EQ(TrocarQuebrasDeLinha("a\r\n\r\nb", ""), "ab");
  EXPECT_EQ(TrocarQuebrasDeLinha(" \r\n ", ";"), " \r\n ");
  EXPECT_EQ(TrocarQuebrasDeLinha("sem quebra", ";"), "sem quebra");
}

// The entities both ways: decoded ("&amp;" first, so "&amp;lt;" ends as
// "<"; the accented letters of Portuguese), or the five XML characters
// written as entities.
TEST(NFSeXmlTexto, EntidadesHtml) {
  const struct {
    const char *texto, *decodificado, *codificado;
  } casos[] = {
      {"a &amp;lt;b&amp;gt;", "a <b>", "a &amp;amp;lt;b&amp;amp;gt;"},
      {"S&atilde;o Jo&atilde;o &#45; &Aacute;gua &ccedil;", "São João - Água ç",
       "S&amp;atilde;o Jo&amp;atilde;o &amp;#45; &amp;Aacute;gua &amp;ccedil;"},
      {"\"x\" & 'y'", "\"x\" & 'y'", "&quot;x&quot; &amp; &#39;y&#39;"},
      {"&quot;&#39;&apos;", "\"''", "&amp;quot;&amp;#39;&amp;apos;"},
      {"sem entidades", "sem entidades", "sem entidades"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TrocarEntidadesHtml(c.texto, true), c.decodificado) << c.texto;
    EXPECT_EQ(TrocarEntidadesHtml(c.texto, false), c.codificado) << c.texto;
  }
}

}  // namespace
}  // namespace quinvo::nfse
