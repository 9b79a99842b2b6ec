/*
 * Checks the exact XML text and alert lines that TGerador builds, and what TLeitor reads back from
 * XML text. On the writing side, wGrupo opens and closes groups and wCampo adds fields between
 * them, while broken field rules add to the alert list without stopping the output. On the reading
 * side, rExtrai must first select a group, because rCampo then searches that group and not the
 * whole text. Expected strings are compared byte for byte, so a change in spacing, line ends or
 * message wording fails here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dfe/base/exception.h"
#include "dfe/text/date_time_text.h"
#include "dfe/xml/fisc_gerador.h"
#include "platform/base/testing/test_output.h"

using namespace quinvo::dfe;

TEST(Gerador, GroupsFieldsAndTagChain) {
  TGerador g;
  g.wGrupo("NFe");
  g.wGrupo("det nItem=\"1\"", "H01");
  g.wCampo(tcStr, "I03", "xProd", 1, 120, 1, "", "Descrição");
  ASSERT_EQ(g.ListaDeAlertas().Count(), 1);
  // The TAG part is the chain of groups open when the alert was raised, attributes included.
  EXPECT_EQ(g.ListaDeAlertas()[0], "TAG:<NFe><det nItem=\"1\"> ID:I03/xProd(Descrição) - Nenhum valor informado.");
  g.wCampo(tcDe2, "I10", "qCom", 1, 15, 1, 2.5);
  g.wGrupo("/det");
  EXPECT_EQ(g.TagNivel(), "<NFe>");
  // Closing det shortens the tag chain, but the ID of the last group that gave one stays.
  EXPECT_EQ(g.IDNivel(), "H01");
  g.wGrupo("/NFe");
  EXPECT_EQ(g.TagNivel(), "");
  EXPECT_EQ(g.ArquivoFormatoXML(), "<NFe><det nItem=\"1\"><xProd/><qCom>2.50</qCom></det></NFe>");
  // Every group closed: an indented group starts at the left again.
  g.Opcoes().SetIdentarXML(true);
  g.wGrupo("fim");
  // Cutting at the last </NFe> skips the earlier text, which was written without indentation.
  EXPECT_EQ(g.ArquivoFormatoXML().substr(g.ArquivoFormatoXML().rfind("</NFe>")), "</NFe><fim>\r\n");
}

TEST(Gerador, FieldRules) {
  struct Caso {
    TFiscTipoCampo tipo;
    int min, max, ocorr;
    TFiscVariant valor;
    bool parse;
    const char* xml;
    const char* alerta;
  } casos[] = {
      {tcStr, 1, 60, 0, "", true, "", ""},
      {tcStr, 1, 60, 1, " ", true, "<t/>", "Nenhum valor informado"},
      {tcStr, 1, 60, 1, "A & B", true, "<t>A &amp; B</t>", ""},
      {tcStr, 1, 60, 1, "A & B", false, "<t>A & B</t>", ""},
      {tcStr, 1, 60, 1, "l1\r\nl2", true, "<t>l1l2</t>", ""},
      {tcStr, 1, 60, 1, "\"Ação\" d'água", true, "<t>&quot;Acao&quot; d&#39;agua</t>", ""},
      {tcStr, 3, 60, 1, "a", true, "<t>a</t>", "Tamanho menor que o mínimo permitido [a]"},
      {tcStr, 1, 2, 1, "abc", true, "<t>abc</t>", "Tamanho maior que o máximo permitido [abc]"},
      {tcEsp, 0, 10, 1, "1a", true, "<t>1a</t>", "Conteúdo inválido"},
      {tcInt, 3, 3, 1, 7, true, "<t>007</t>", ""},
      {tcDe2, 1, 15, 1, 1.239, true, "<t>1.24</t>", "Numero máximo de casas decimais permitidas 2 [1.239]"},
      {tcDe1, 1, 15, 1, 1.25, true, "<t>1.3</t>", "Numero máximo de casas decimais permitidas 1 [1.25]"},
      {tcDe2, 1, 15, 1, 3 * 1.1, true, "<t>3.30</t>", ""},  // noise past 15 digits is no decimal
      {tcDe2, 1, 15, 1, 0.000001, true, "<t>0.00</t>", "Numero máximo de casas decimais permitidas 2 [1e-06]"},
      {tcDatHor, 19, 19, 1, texto::CriarDataHora(2024, 3, 5, 1, 2, 3), true, "<t>2024-03-05T01:02:03</t>", ""},
      {tcDatHorCFe, 14, 14, 1, texto::CriarDataHora(2024, 3, 5, 1, 2, 3), true, "<t>20240305010203</t>", ""},
      {tcDatHor, 19, 19, 0, texto::DataZero(), true, "", ""},
      {tcBoolStr, 4, 5, 1, true, true, "<t>true</t>", ""},
      {tcBool, 0, 5, 0, true, true, "<t></t>", ""},  // not formatted, never empty
  };
  // A new generator for each case keeps text and alerts from adding up; an empty alerta means that
  // none may be recorded.
  for (const auto& c : casos) {
    TGerador g;
    g.wCampo(c.tipo, "X1", "t", c.min, c.max, c.ocorr, c.valor, "D", c.parse);
    EXPECT_EQ(g.ArquivoFormatoXML(), c.xml) << c.valor.AsString();
    if (*c.alerta) {
      ASSERT_EQ(g.ListaDeAlertas().Count(), 1) << c.valor.AsString();
      EXPECT_EQ(g.ListaDeAlertas()[0], std::string("TAG: ID:X1/t(D) - ") + c.alerta + ".");
    } else {
      // The streamed message is evaluated only on failure, when the list is not empty, so index 0
      // exists there.
      EXPECT_EQ(g.ListaDeAlertas().Count(), 0) << c.valor.AsString() << " " << g.ListaDeAlertas()[0];
    }
  }
}

TEST(Gerador, DecimalsAlertComesBeforeTheSizeAlert) {
  TGerador g;
  // One value breaks two rules: 1.239 has three decimals where two are allowed, and even as 1.24
  // it is longer than 2 characters. Both alerts quote the value as passed in.
  g.wCampo(tcDe2, "X1", "t", 1, 2, 1, 1.239, "D");
  ASSERT_EQ(g.ListaDeAlertas().Count(), 2);
  EXPECT_EQ(g.ListaDeAlertas()[0], "TAG: ID:X1/t(D) - Numero máximo de casas decimais permitidas 2 [1.239].");
  EXPECT_EQ(g.ListaDeAlertas()[1], "TAG: ID:X1/t(D) - Tamanho maior que o máximo permitido [1.239].");
}

TEST(Gerador, OptionsPrefixAndIndentation) {
  TGerador g;
  g.Opcoes().SetTagVaziaNoFormatoResumido(false);
  g.Opcoes().SetIdentarXML(true);
  g.Opcoes().SetQuebraLinha("|");
  // The prefix is given with its colon, as it goes in front of the name unchanged.
  g.SetPrefixo("ns2:");
  g.wGrupo("a");
  g.wCampo(tcStr, "", "b", 1, 10, 1, "", "", true, "x=\"1\"");
  g.wCampo(tcStr, "", "c", 1, 10, 1, "l1\nl2");
  g.wGrupo("/a");
  EXPECT_EQ(g.ArquivoFormatoXML(), "<ns2:a>\r\n   <ns2:b x=\"1\"></ns2:b>\r\n   <ns2:c>l1|l2</ns2:c>\r\n</ns2:a>\r\n");
  TGerador v;
  v.Opcoes().SetSomenteValidar(true);
  v.wCampo(tcStr, "", "b", 1, 10, 1, "");
  EXPECT_EQ(v.ArquivoFormatoXML(), "");
  EXPECT_EQ(v.ListaDeAlertas().Count(), 1);
  // A negative occurrence skips the field before any check: "x" is no digit text for tcEsp, yet
  // the count stays at 1.
  v.wCampo(tcEsp, "", "b", 1, 10, -1, "x");
  EXPECT_EQ(v.ListaDeAlertas().Count(), 1);
}

TEST(Gerador, CnpjCpfFields) {
  TGerador g;
  g.wCampoCNPJCPF("C02", "C02a", "111.444.777-35");
  g.wCampoCNPJCPF("C02", "C02a", "12ABC34501DE35");  // letters dropped: nine digits left, a CPF
  g.wCampoCNPJ("E02", "11.222.333/0001-81");
  // With a country code other than Brazil's, the number "x" is neither written nor reported; an
  // empty CNPJ element stands for it.
  g.wCampoCNPJ("E02", "x", 1600);
  g.wCampoCPF("E03", "111.444.777-35");
  EXPECT_EQ(g.ArquivoFormatoXML(),
            "<CPF>11144477735</CPF><CPF>00123450135</CPF><CNPJ>11222333000181</CNPJ><CNPJ/><CPF>11144477735</CPF>");
  // The one alert comes from 12ABC34501DE35: its digits 123450135 are padded to 00123450135, which
  // fails the CPF check but is still written.
  ASSERT_EQ(g.ListaDeAlertas().Count(), 1);
  EXPECT_EQ(g.ListaDeAlertas()[0], "TAG: ID:C02a/CPF(CPF) - Conteúdo inválido.");
}

TEST(Gerador, SavesTheText) {
  std::string arq = (quinvo::test_output::Folder("dfe_xml") / "gerador.xml").string();
  TGerador g;
  g.wTexto("<a/>");
  EXPECT_TRUE(g.SalvarArquivo(arq));
  // Binary mode keeps the line end as stored, so the CRLF added on saving can be compared.
  std::ifstream f(arq, std::ios::binary);
  std::string lido((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(lido, "<a/>\r\n");
  TLeitor l;
  EXPECT_TRUE(l.CarregarArquivo(arq));
  EXPECT_EQ(l.Arquivo(), "<a/>\r\n");
}

TEST(Leitor, GroupsFieldsAndAttributes) {
  TLeitor l;
  l.SetArquivo(
      "<NFe><infNFe Id='NFe35' versao=\"4.00\"><det nItem=\"1\"><prod><xProd>Caf&eacute; &amp; P&#227;o</xProd>"
      "<qcom>2,50</qcom></prod></det><det nItem=\"2\"><prod><xProd>Segundo</xProd></prod></det>"
      "<ide><dEmi>2024-03-05</dEmi><dhEmi>2024-03-05T14:07:09-03:00</dhEmi><dVenc>05/03/2024</dVenc>"
      "<nNF>001-23</nNF><CPF>123</CPF></ide></infNFe></NFe>");
  EXPECT_NE(l.rExtrai(1, "infNFe"), "");
  EXPECT_EQ(l.rAtributo("Id"), "NFe35");
  EXPECT_EQ(l.rAtributo("versao="), "4.00");
  // The second argument picks the tag to read from; without it the attribute came from the start
  // of the current group.
  EXPECT_EQ(l.rAtributo("nItem", "<det nItem=\"2\""), "2");
  EXPECT_EQ(l.rAtributo(""), "");

  std::string det2 = l.rExtrai(2, "det", "", 2);
  EXPECT_EQ(det2, "<det nItem=\"2\"><prod><xProd>Segundo</xProd></prod></det>");
  EXPECT_EQ(l.rCampo(tcStr, "xProd").AsString(), "Segundo");
  // The current group is the second det here, yet the first one is found, so a level 2 search does
  // not start from the current group.
  l.rExtrai(2, "det");
  EXPECT_EQ(l.rCampo(tcStr, "xProd").AsString(), "Café & Pão");
  EXPECT_DOUBLE_EQ(l.rCampo(tcDe2, "QCOM").AsDouble(), 2.5);  // case-insensitive
  EXPECT_EQ(l.rExtrai(2, "semTag"), "");
  // A failed extraction also clears the current group, so another rExtrai is needed before reading
  // fields.
  EXPECT_EQ(l.Grupo(), "");

  l.rExtrai(2, "ide");
  EXPECT_EQ(l.rCampo(tcDat, "dEmi").AsDateTime(), texto::CriarDataHora(2024, 3, 5));
  // The -03:00 offset is dropped, not applied: the hour stays 14.
  EXPECT_EQ(l.rCampo(tcDatHor, "dhEmi").AsDateTime(), texto::CriarDataHora(2024, 3, 5, 14, 7, 9));
  EXPECT_EQ(l.rCampo(tcDatVcto, "dVenc").AsDateTime(), texto::CriarDataHora(2024, 3, 5));
  // Non-digits are removed before conversion, so 001-23 becomes 00123 and then 123.
  EXPECT_EQ(l.rCampo(tcInt, "nNF").AsInteger(), 123);
  EXPECT_EQ(l.rCampo(tcDat, "falta").AsDateTime(), texto::DataZero());
  EXPECT_EQ(l.rCampo(tcStr, "dEmi", "dhEmi").AsString(), "2024-03-05");
  EXPECT_EQ(l.rCampo(tcStr, "dhEmi", "dEmi").AsString(), "");  // stop tag before the field
  EXPECT_EQ(l.rCampoCNPJCPF(), "123");
  try {
    l.rCampo(tcBool, "dEmi");
    FAIL();
  } catch (const EFiscException& e) {
    EXPECT_STREQ(e.what(), "Tag <DEMI> com conteúdo inválido. 2024-03-05");
  }
  // tcDatVcto expects day/month/year, so the year-first text raises a conversion error and not a
  // zero date.
  EXPECT_THROW(l.rCampo(tcDatVcto, "dEmi"), EConvertError);

  l.GroupStore();
  l.rExtrai(1, "NFe");
  l.GroupRestore();
  EXPECT_NE(l.Grupo().find("<ide>"), std::string::npos);
  // Only one group was stored, so this second restore finds none left and falls back to the whole
  // text.
  l.GroupRestore();
  EXPECT_EQ(l.Grupo(), l.Arquivo());
  // Positions count from 1, which leaves 0 free to mean not found: in xabyab the last ab starts at
  // 5.
  EXPECT_EQ(TLeitor::PosLast("ab", "xabyab"), 5);
  EXPECT_EQ(TLeitor::PosLast("zz", "xabyab"), 0);
}
