/*
 * Pins the typed reading of element content, the reading of signatures and the CNPJ/CPF pair, and
 * the text routines, by literal input and expected result. The typed cases go through Ler, which
 * loads a small document and asks ObterConteudoTag for one kind; the other tests call the routines
 * directly. No state passes between tests, so each can run alone.
 */
#include <gtest/gtest.h>
#include <utility>

#include "dfe/text/date_time_text.h"
#include "dfe/xml/fisc_xml_base.h"

using namespace quinvo::dfe;

namespace {

// The content goes into the element unescaped, so a "<" or "&" in it would be parsed as markup.
// The document dies on return, so the result has to be usable without its nodes.
TFiscVariant Ler(const std::string& conteudo, TFiscTipoCampo tipo, bool floatIsInt = false) {
  TFiscXmlDocument d;
  d.LoadFromXml("<v>" + conteudo + "</v>");
  // Set on the node before the read, because ObterConteudoTag receives only the node and the kind.
  d.Root()->SetFloatIsIntString(floatIsInt);
  return ObterConteudoTag(d.Root(), tipo);
}

}  // namespace

TEST(FiscXmlBase, TypedReadingTable) {
  EXPECT_EQ(Ler(" texto ", tcStr).AsString(), "texto");
  // Integer kinds keep the digits alone: the sign of "-5" and the point of "12.5" vanish, giving 5
  // and 125. No digits, or a number too large for tcInt, gives 0 instead of an exception.
  EXPECT_EQ(Ler("-5", tcInt).AsInteger(), 5);
  EXPECT_EQ(Ler("12.5", tcInt).AsInteger(), 125);
  EXPECT_EQ(Ler("abc", tcInt).AsInteger(), 0);
  EXPECT_EQ(Ler("99999999999", tcInt).AsInteger(), 0);
  EXPECT_EQ(Ler("12345678901234", tcInt64).AsInt64(), 12345678901234LL);
  // With fii set, plain digits are scaled by the decimals of the kind: "12345" as tcDe2 is 123.45
  // and "7" as tcDe10 is 7e-10. Without it, either separator may mark the decimals, so "1.234,56"
  // and "1,234.56" both give 1234.56.
  struct Dec {
    const char* t;
    bool fii;
    TFiscTipoCampo tipo;
    double v;
  } decs[] = {
      {"1.234,56", false, tcDe2, 1234.56}, {"1,234.56", false, tcDe2, 1234.56}, {"12,5", false, tcDe2, 12.5},
      {"12345", true, tcDe2, 123.45},      {"5", true, tcDe2, 0.05},            {"abc", false, tcDe4, 0},
      {"", false, tcDe2, 0},               {"7", true, tcDe10, 7e-10},
  };
  for (const auto& d : decs) EXPECT_DOUBLE_EQ(Ler(d.t, d.tipo, d.fii).AsDouble(), d.v) << d.t;
  // The same text gives 0 when the flag is off, as in the table, but raises when it is on.
  EXPECT_THROW(Ler("abc", tcDe2, true), EConvertError);
  EXPECT_TRUE(Ler("TRUE", tcBool).AsBoolean());
  EXPECT_FALSE(Ler("1", tcBool).AsBoolean());
  // The offset is not applied: the clock time stays 14:07:09 as written.
  EXPECT_EQ(Ler("2024-03-05T14:07:09-03:00", tcDatHor).AsDateTime(), texto::CriarDataHora(2024, 3, 5, 14, 7, 9));
  EXPECT_EQ(Ler("20240305", tcDatCFe).AsDateTime(), texto::CriarDataHora(2024, 3, 5));
  EXPECT_EQ(Ler("20240305140709", tcDatHorCFe).AsDateTime(), texto::CriarDataHora(2024, 3, 5, 14, 7, 9));
  EXPECT_EQ(Ler("05/03/2024", tcDatVcto).AsDateTime(), texto::CriarDataHora(2024, 3, 5));
  EXPECT_EQ(Ler("03/05/2024", tcDatUSA).AsDateTime(), texto::CriarDataHora(2024, 3, 5));
  EXPECT_EQ(Ler("05032024", tcDatBol).AsDateTime(), texto::CriarDataHora(2024, 3, 5));
  // Seconds that are no number count as zero, while a bad hour raises, as checked further down.
  EXPECT_EQ(Ler("14:07:xx", tcHor).AsDateTime(), texto::DataZero() + std::chrono::hours{14} + std::chrono::minutes{7});
  EXPECT_EQ(Ler("140709", tcHorCFe).AsDateTime(),
            texto::DataZero() + std::chrono::hours{14} + std::chrono::minutes{7} + std::chrono::seconds{9});
  // Well formed, but no such day exists.
  EXPECT_THROW(Ler("2024-02-30", tcDat), EConvertError);
  // Day- and month-first kinds read in their own order only, with "-" alone
  // standing for "/".
  EXPECT_EQ(Ler("05-03-2024", tcDatVcto).AsDateTime(), texto::CriarDataHora(2024, 3, 5));
  EXPECT_EQ(Ler("05/03/24", tcDatVcto).AsDateTime(), texto::CriarDataHora(2024, 3, 5));
  for (const auto& [t, tipo] : {std::pair{"2024-03-05", tcDatVcto}, std::pair{"2024/03/05", tcDatUSA},
                                std::pair{"05.03.2024", tcDatVcto}, std::pair{"2024.03.05", tcDat}})
    EXPECT_THROW(Ler(t, tipo), EConvertError) << t;
  EXPECT_THROW(Ler("ab:07:09", tcHor), EConvertError);
  EXPECT_THROW(Ler("xx032024", tcDatBol), EConvertError);
}

TEST(FiscXmlBase, MissingNodeGivesEmptyValues) {
  EXPECT_EQ(ObterConteudoTag(nullptr, tcStr).AsString(), "");
  EXPECT_EQ(ObterConteudoTag(nullptr, tcInt).AsInteger(), 0);
  EXPECT_EQ(ObterConteudoTag(nullptr, tcDe2).AsDouble(), 0.0);
  EXPECT_EQ(ObterConteudoTag(nullptr, tcDat).AsDateTime(), texto::DataZero());
  EXPECT_FALSE(ObterConteudoTag(nullptr, tcBool).AsBoolean());
  EXPECT_EQ(ObterConteudoAtributo(nullptr), "");
  TSignature s;
  // A mark set beforehand tells "left untouched" from "cleared".
  s.URI = "mantido";
  LerSignature(nullptr, s);
  EXPECT_EQ(s.URI, "mantido");
}

TEST(FiscXmlBase, CnpjCpfAndSignatureReading) {
  TFiscXmlDocument d;
  // An empty CNPJ counts as absent, so the trimmed CPF is taken; when both are filled, CNPJ wins.
  d.LoadFromXml("<e><CPF> 123 </CPF><CNPJ></CNPJ></e>");
  EXPECT_EQ(ObterCNPJCPF(d.Root()), "123");
  d.LoadFromXml("<e><CNPJ>11222333000181</CNPJ><CPF>1</CPF></e>");
  EXPECT_EQ(ObterCNPJCPF(d.Root()), "11222333000181");
  d.LoadFromXml(
      "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo><ds:Reference URI=\" #ID1 \">"
      "<ds:DigestValue>dv</ds:DigestValue></ds:Reference></ds:SignedInfo><ds:SignatureValue>sv</ds:SignatureValue>"
      "</ds:Signature>");
  TSignature s;
  // Old values show what a reading overwrites: the certificate is emptied, while IdSignature
  // survives.
  s.X509Certificate = "velho";
  s.IdSignature = " Id=\"x\"";
  LerSignature(d.Root(), s);
  EXPECT_EQ(s.URI, "#ID1");
  EXPECT_EQ(s.DigestValue, "dv");
  EXPECT_EQ(s.SignatureValue, "sv");
  EXPECT_EQ(s.X509Certificate, "");  // no KeyInfo
  EXPECT_EQ(s.IdSignature, " Id=\"x\"");
}

TEST(FiscXmlBase, TextRoutines) {
  EXPECT_EQ(ProcessarTextoXml(true, "duas    palavras", true, ";"), "duas palavras");
  EXPECT_EQ(ProcessarTextoXml(true, "linha1\r\nlinha2", true, ";"), "linha1;linha2");
  // A false first argument leaves even the double blank in place.
  EXPECT_EQ(ProcessarTextoXml(false, "a  b", true, ";"), "a  b");
  EXPECT_EQ(ProcessarTextoXml(true, "Ação\tok", true), "Acao ok");
  // Plain texts pass unchanged; one blank at an end, a blank run or a
  // control character still gets its treatment.
  const std::pair<const char*, const char*> simples[] = {
      {"", ""},          {"PROD-01 x/y", "PROD-01 x/y"}, {" a", "a"},     {"a ", "a"},
      {"a  b", "a b"},   {"a\x7f", "a"},                 {"~a|b}", "~a|b}"}};
  for (const auto& [entrada, saida] : simples) EXPECT_EQ(ProcessarTextoXml(true, entrada, true, ";"), saida) << entrada;
  EXPECT_EQ(RemoverEspacosEntreTags("<a>   <b>1</b> \r\n  </a>"), "<a><b>1</b></a>");
  // Only the angle brackets are replaced; "&" passes as it is.
  EXPECT_EQ(EscaparTagsXml("<a>&</a>"), "&lt;a&gt;&&lt;/a&gt;");
  EXPECT_EQ(DesescaparTagsXml("&lt;a x=&quot;1&quot;&gt;"), "<a x=\"1\">");
  EXPECT_EQ(IncluirCDATA("x"), "<![CDATA[x]]>");
  EXPECT_EQ(RetirarCDATA("<a><![CDATA[x]]></a>"), "<a>x</a>");
  // The prefix goes from element names only; attribute names and text keep it.
  EXPECT_EQ(RemoverPrefixos("<ns2:a ns2:x=\"1\">ns2:t</ns2:a>", {"ns2:"}), "<a ns2:x=\"1\">ns2:t</a>");
  EXPECT_EQ(RemoverPrefixosPadrao("<nfse:a><s01:b/></nfse:a>"), "<a><b/></a>");
  EXPECT_EQ(RemoverPrefixos("", {"x:"}), "");
  EXPECT_EQ(RemoverQuebrasDeLinha("a\r\nb<br>c<br >d</br>e&#xD;f&#13;\tg"), "ab;c;d;efg");
  // A carriage return stays until the end, so a break inside a tag does not
  // make it one of the replaced ones.
  EXPECT_EQ(RemoverQuebrasDeLinha("x<br\r\n>y&#x\r\nD;z"), "x<br>y&#xD;z");
}
