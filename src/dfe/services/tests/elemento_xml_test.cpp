/*
 * Checks the element search, where nullopt means no complete element and an empty string an empty
 * one, and the escaping and lowercasing helpers.
 */
#include "dfe/services/elemento_xml.h"

#include <gtest/gtest.h>

namespace quinvo::dfe::servicos {
namespace {

TEST(ElementoXml, FirstElementByNameWithoutCase) {
  struct Caso {
    const char* xml;
    const char* nome;
    std::optional<std::string> esperado;
  } casos[] = {
      {"<r><Cep> 01001-000 </Cep></r>", "cep", std::string(" 01001-000 ")},
      {"<r><CEP a=\"1\">x</cep></r>", "Cep", std::string("x")},
      {"<r><cepx>1</cepx><cep>2</cep></r>", "cep", std::string("2")},  // a longer name is another element
      {"<r><cep/></r>", "cep", std::string()},
      {"<r><cep>sem fim</r>", "cep", std::nullopt},
      {"<r><uf>SP</uf></r>", "cep", std::nullopt},
      {"<r><cep", "cep", std::nullopt},
  };
  // The text comes back untrimmed, and a start tag without its end tag counts as not found.
  for (const auto& c : casos) EXPECT_EQ(ElementoXml(c.xml, c.nome), c.esperado) << c.xml;
}

TEST(ElementoXml, EscapesMarkupButKeepsApostrophes) {
  EXPECT_EQ(EscaparXml("a&b<c>\"d\" 'e'"), "a&amp;b&lt;c&gt;&quot;d&quot; 'e'");
  // Lowercasing touches ASCII letters alone, so the bytes of Ç stay.
  EXPECT_EQ(Minusculas("ABC-Ç"), "abc-Ç");
}

}  // namespace
}  // namespace quinvo::dfe::servicos
