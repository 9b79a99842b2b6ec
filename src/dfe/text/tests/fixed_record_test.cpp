#include "dfe/text/fixed_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quinvo::dfe {
namespace {

using P = TFiscPictureCNAB;

TEST(FixedRecord, MunicipalFillsKeepTheValueAsGiven) {
  struct Caso {
    P picture;
    int largura;
    std::string valor, esperado;
  } casos[] = {
      {P::TextoLivre, 6, "São x", "São x "},        // case and accents kept, widths in characters
      {P::TextoLivre, 3, "Ação", "Açã"},            // cut by characters, not bytes
      {P::BrancosEsquerda, 6, "12.3", "  12.3"},    // right-aligned, blanks on the left
      {P::BrancosEsquerda, 3, "abcd", "abc"},       // right-aligned values keep their first ones too
      {P::ZerosEsquerda, 5, "A-1", "00A-1"},        // nothing refused, punctuation kept
      {P::ZerosEsquerda, 3, "1058", "105"},
      {P::ZerosDireita, 9, "62.01", "62.010000"},
      {P::ZerosDireita, 3, "6201", "620"},
      {P::SemAjuste, 3, "12345", "12345"},          // neither cut
      {P::SemAjuste, 3, "", ""},                    // nor filled
      {P::Texto, 4, "ação", "ACAO"},                // the bank pictures stay as they were
      {P::Numerico, 4, "1.2", "0012"},
  };
  for (const Caso& c : casos) {
    const TFiscCampoCNAB campos[] = {{1, c.largura, c.picture, nullptr, "Campo"}};
    const std::vector<std::string> valores{c.valor};
    EXPECT_EQ(MontarRegistroFixo(c.largura, campos, valores), c.esperado) << c.valor;
    EXPECT_EQ(AjustarCampoFixo(c.valor, c.largura, c.picture), c.esperado) << c.valor;
  }
}

TEST(FixedRecord, UnpaddedFieldsMoveWhatFollows) {
  const TFiscCampoCNAB campos[] = {
      {1, 2, P::ZerosEsquerda}, {3, 1, P::SemAjuste}, {4, 1, P::TextoLivre, "|"}, {5, 3, P::BrancosEsquerda}};
  EXPECT_EQ(MontarRegistroFixo(7, campos, std::vector<std::string>{"7", "", "x"}), "07|  x");
  EXPECT_EQ(MontarRegistroFixo(7, campos, std::vector<std::string>{"7", "NC", "x"}), "07NC|  x");
  // A table with a gap is still refused, wherever the drift leaves it.
  const TFiscCampoCNAB gap[] = {{1, 1, P::SemAjuste}, {3, 1, P::TextoLivre}};
  EXPECT_THROW(MontarRegistroFixo(3, gap, std::vector<std::string>{"ab", "c"}), EFiscRegistroFixo);
  // The record's size is the table's.
  EXPECT_THROW(MontarRegistroFixo(8, campos, std::vector<std::string>{"7", "NC", "x"}), EFiscRegistroFixo);
}

TEST(FixedRecord, FieldsAreReadByCharacterPositions) {
  const std::string linha = "2João  12";  // "ã" of two bytes
  EXPECT_EQ(TrechoCampoFixo(linha, {2, 5, P::TextoLivre}), "João ");
  EXPECT_EQ(TrechoCampoFixo(linha, {8, 2, P::Numerico}), "12");
  EXPECT_EQ(TrechoCampoFixo(linha, {9, 5, P::Numerico}), "2");  // cut at the line's end
  EXPECT_EQ(TrechoCampoFixo(linha, {20, 5, P::Numerico}), "");
}

TEST(FixedRecord, CheckingAcceptsLowerCaseWhereTheFieldKeepsIt) {
  const TFiscCampoCNAB campos[] = {{1, 4, P::TextoLivre}, {5, 2, P::ZerosEsquerda}};
  EXPECT_TRUE(ConferirRegistroFixo("Açã 0a", 6, campos).empty());
  EXPECT_FALSE(ConferirRegistroFixo("Açã 0a ", 6, campos).empty());
}

// A CNPJ/CPF field fills as picture 9 does, but keeps the letters of an
// alphanumeric CNPJ in upper case; anything else is refused naming the field,
// and the check of a line read back takes letters and digits only.
TEST(FixedRecord, DocumentFieldsKeepTheLettersOfACnpj) {
  const struct {
    int largura;
    std::string valor, esperado;
  } casos[] = {
      {15, "12.abc.345/01de-35", "012ABC34501DE35"},
      {14, "123.456.789-09", "00012345678909"},
      {14, "", "00000000000000"},
      {11, "AB12CD34000184", "AB12CD34000"},  // a longer one keeps its first characters
  };
  for (const auto& c : casos) EXPECT_EQ(AjustarCampoFixo(c.valor, c.largura, P::Documento), c.esperado) << c.valor;
  const TFiscCampoCNAB campo[] = {{1, 14, P::Documento, nullptr, "CNPJCPF"}};
  try {
    MontarRegistroFixo(14, campo, std::vector<std::string>{"12ABC345_1DE35"});
    ADD_FAILURE() << "accepted";
  } catch (const EFiscRegistroFixo& e) {
    EXPECT_STREQ(e.what(), "Campo de documento CNPJCPF (posição 1, 14 posições) com valor que não é CNPJ/CPF: "
                           "\"12ABC345_1DE35\"");
  }
  EXPECT_TRUE(ConferirRegistroFixo("12ABC34501DE35", 14, campo).empty());
  EXPECT_EQ(ConferirRegistroFixo("12abc34501DE35", 14, campo),
            std::vector<std::string>{"1-14 (CNPJCPF) não é CNPJ/CPF: \"12abc34501DE35\""});
  // A numeric field still refuses letters.
  const TFiscCampoCNAB numerico[] = {{1, 14, P::Numerico, nullptr, "Conta"}};
  EXPECT_THROW(MontarRegistroFixo(14, numerico, std::vector<std::string>{"12ABC34501DE35"}), EFiscRegistroFixo);
}

}  // namespace
}  // namespace quinvo::dfe
