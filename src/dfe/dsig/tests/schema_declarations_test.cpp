// What a schema set declares, read from its files, and the validator's
// messages in Portuguese.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dfe/dsig/schema_cache.h"
#include "dfe/dsig/schema_declarations.h"
#include "platform/base/testing/schema_sets.h"

namespace quinvo::dfe {
namespace {

namespace fs = std::filesystem;

struct Pasta {
  fs::path path = fs::temp_directory_path() / ("quinvo-declaracoes-" + std::to_string(::getpid()));
  Pasta() { fs::create_directories(path); }
  ~Pasta() { fs::remove_all(path); }
  void Grava(const std::string& nome, const std::string& texto) const {
    std::ofstream(path / nome, std::ios::binary) << texto;
  }
};

std::string Xsd(const std::string& corpo) {
  return R"(<?xml version="1.0"?><xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)" + corpo + "</xs:schema>";
}

TEST(ElementosDeclarados, FollowTheIncludesOfTheirOwnFolderOnly) {
  Pasta p;
  p.Grava("principal.xsd", Xsd(R"(<xs:include schemaLocation="tipos.xsd"/><xs:include schemaLocation="../fora.xsd"/>)"
                               R"(<xs:element name="raiz"><xs:complexType><xs:sequence>)"
                               R"(<xs:element name="filho" type="xs:string"/></xs:sequence></xs:complexType>)"
                               R"(</xs:element>)"));
  p.Grava("tipos.xsd", Xsd(R"(<xs:include schemaLocation="principal.xsd"/><xs:element name="incluido"/>)"));
  std::ofstream(p.path.parent_path() / "fora.xsd") << Xsd(R"(<xs:element name="deFora"/>)");
  EXPECT_EQ(ElementosDeclarados((p.path / "principal.xsd").string()),
            (std::set<std::string>{"raiz", "filho", "incluido"}));
  fs::remove(p.path.parent_path() / "fora.xsd");
  // Nothing readable declares nothing.
  EXPECT_TRUE(ElementosDeclarados((p.path / "ausente.xsd").string()).empty());
  EXPECT_TRUE(ElementosDeclaradosNoTexto("não é XML").empty());
  EXPECT_TRUE(ElementosDeclaradosNoTexto(R"(<!DOCTYPE x [<!ENTITY e "y">]><x/>)").empty());
}

TEST(ElementosDeclarados, ThePublishedNFeSetPredatesTheLiquidValues) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  const auto nomes = ElementosDeclarados(schema_sets::File("nfe/v4_0/nfe_v4.00.xsd"));
  EXPECT_TRUE(nomes.contains("vItem"));
  EXPECT_TRUE(nomes.contains("vNFTot"));
  for (const char* n : {"vUnComLiq", "vProdLiq", "vProdLiqTot"}) EXPECT_FALSE(nomes.contains(n)) << n;
}

// The texts as the validator gives them for a small schema.
TEST(ErroSchemaEmPortugues, SaysWhichElementAndWhatWasExpected) {
  Pasta p;
  p.Grava("s.xsd", Xsd(R"(<xs:element name="nota"><xs:complexType><xs:sequence>)"
                       R"(<xs:element name="NCM"><xs:simpleType><xs:restriction base="xs:string">)"
                       R"(<xs:pattern value="[0-9]{8}"/></xs:restriction></xs:simpleType></xs:element>)"
                       R"(<xs:element name="tipo"><xs:simpleType><xs:restriction base="xs:string">)"
                       R"(<xs:enumeration value="1"/><xs:enumeration value="2"/></xs:restriction></xs:simpleType>)"
                       R"(</xs:element><xs:element name="xNome"><xs:simpleType><xs:restriction base="xs:string">)"
                       R"(<xs:maxLength value="3"/></xs:restriction></xs:simpleType></xs:element>)"
                       R"(<xs:element name="qtd" type="xs:decimal"/><xs:element name="ICMSTot" type="xs:string"/>)"
                       R"(</xs:sequence><xs:attribute name="versao" use="required"/></xs:complexType></xs:element>)"));
  const std::string bom = R"(<NCM>12345678</NCM><tipo>1</tipo><xNome>abc</xNome><qtd>1</qtd>)";
  struct Caso {
    std::string xml, esperado;
  };
  const std::vector<Caso> casos = {
      {"<nota versao=\"1\">" + bom + "<vProdLiqTot/><ICMSTot/></nota>",
       "O elemento vProdLiqTot não é aceito neste ponto do documento; era esperado: ICMSTot."},
      {"<nota versao=\"1\">" + bom + "</nota>", "Falta um elemento dentro de nota; era esperado: ICMSTot."},
      {"<nota versao=\"1\"><NCM>123</NCM><tipo>1</tipo><xNome>a</xNome><qtd>1</qtd><ICMSTot/></nota>",
       "O elemento NCM tem o valor \"123\", fora do formato exigido ([0-9]{8})."},
      {"<nota versao=\"1\"><NCM>12345678</NCM><tipo>9</tipo><xNome>a</xNome><qtd>1</qtd><ICMSTot/></nota>",
       "O elemento tipo tem o valor \"9\", que não está entre os aceitos: '1', '2'."},
      {"<nota versao=\"1\"><NCM>12345678</NCM><tipo>1</tipo><xNome>abcd</xNome><qtd>1</qtd><ICMSTot/></nota>",
       "O elemento xNome tem 4 caracteres; o máximo aceito é 3."},
      {"<nota versao=\"1\"><NCM>12345678</NCM><tipo>1</tipo><xNome>a</xNome><qtd>x</qtd><ICMSTot/></nota>",
       "O elemento qtd tem o valor \"x\", que não é aceito para ele."},
      {"<nota>" + bom + "<ICMSTot/></nota>", "Falta o atributo versao no elemento nota."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xml);
    std::string erro;
    ASSERT_FALSE(ValidarXmlComSchema(c.xml, (p.path / "s.xsd").string(), erro));
    EXPECT_EQ(ErroSchemaEmPortugues("Falha na validação dos dados da nota: 1\n" + erro), c.esperado) << erro;
  }
  EXPECT_EQ(ErroSchemaEmPortugues("Erro indefinido"), "");
}

}  // namespace
}  // namespace quinvo::dfe
