// The code-table engine, one test per feature: unknown codes, the default
// value, letter case, texts, and the routines generated from a table.
#include "dfe/codes/code_table.h"

#include <gtest/gtest.h>

#include <string>

namespace quinvo::dfe {
namespace {

enum TCor : uint8_t { corNenhuma, corAzul, corVerde };
enum class TTom : uint8_t { tmClaro, tmEscuro, tmNaoInformado = 255 };

constexpr auto kCorCodes = MakeEnumCodeTexts<TCor>("TCor", {{"", "SEM COR"}, {"A", "AZUL"}, {"Vé", "VERDE"}});
QUINVO_CODES(Cor, kCorCodes)
QUINVO_CODE_TEXT(CorToDescricao, kCorCodes)

QUINVO_CODE_PAIRS(kTomCodes, TTom, {{tmEscuro, "E", "Escuro"}, {tmClaro, "C"}, {tmNaoInformado, ""}});
QUINVO_CODES_OK(Tom, kTomCodes)

// Exact reading, "0" also read as the empty value, written as "" (last row).
QUINVO_CODE_ROWS(kTomExato, TTom, ExactCodes("TTom"), {{tmNaoInformado, "0"}, {tmNaoInformado, ""}, {tmClaro, "C"}});

std::string Erro(std::string_view text) {
  try {
    StrToCor(text);
  } catch (const EFiscException& e) {
    return e.what();
  }
  return "(none)";
}

TEST(CodeTableEngine, UnknownCodes) {
  struct Case {
    std::string_view text;
    std::string message;
  } cases[] = {
      {"B", "Valor string inválido para TCor: B"},
      {" A", "Valor string inválido para TCor:  A"},  // no trimming
      {"AA", "Valor string inválido para TCor: AA"},  // whole text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Erro(c.text), c.message);
    TCor v = corVerde;
    EXPECT_FALSE(TryStrToCor(c.text, v)) << c.text;
    EXPECT_EQ(v, corVerde) << "left as it was";
  }
  EXPECT_EQ(CorToStr(static_cast<TCor>(9)), "");  // a value without a row writes nothing
  bool ok = true;
  EXPECT_EQ(StrToTom(ok, "X"), TTom::tmEscuro);
  EXPECT_FALSE(ok);
  EXPECT_THROW(kTomExato.StrTo("c"), EFiscException);
}

TEST(CodeTableEngine, DefaultValueIsTheFirstRow) {
  bool ok = true;
  EXPECT_EQ(StrToTom(ok, "?"), TTom::tmEscuro);
  EXPECT_FALSE(ok);
  EXPECT_EQ(kTomExato.StrTo(ok, "?"), TTom::tmNaoInformado);
  EXPECT_FALSE(ok);
  EXPECT_EQ(kTomExato.StrTo(ok, "C"), TTom::tmClaro);
  EXPECT_TRUE(ok);
}

TEST(CodeTableEngine, CaseRules) {
  struct Case {
    std::string_view text;
    bool exact;    // read by the exact table
    bool anyCase;  // read by the table without regard to case
  } cases[] = {
      {"A", true, true}, {"a", false, true}, {"Vé", true, true}, {"VÉ", false, true}, {"ve", false, false},
  };
  static constexpr auto kAnyCase = MakeCodePairs<TCor>({{corNenhuma, ""}, {corAzul, "A"}, {corVerde, "Vé"}});
  for (const auto& c : cases) {
    TCor v = corNenhuma;
    EXPECT_EQ(TryStrToCor(c.text, v), c.exact) << c.text;
    bool ok = false;
    kAnyCase.StrTo(ok, c.text);
    EXPECT_EQ(ok, c.anyCase) << c.text;
  }
}

TEST(CodeTableEngine, RowsWrittenAndRead) {
  // Writing takes the last row of a value, reading the first row of a code.
  EXPECT_EQ(kTomExato.ToStr(TTom::tmNaoInformado), "");
  EXPECT_EQ(kTomExato.StrTo("0"), TTom::tmNaoInformado);
  EXPECT_EQ(kTomExato.StrTo(""), TTom::tmNaoInformado);
  EXPECT_EQ(TomToStr(TTom::tmNaoInformado), "");
  EXPECT_EQ(TomToStr(TTom::tmClaro), "C");
  bool ok = false;
  EXPECT_EQ(kTomExato.StrToLast(ok, "C"), TTom::tmClaro);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(kCorCodes.byOrdinal);
  EXPECT_FALSE(kTomCodes.byOrdinal);
}

TEST(CodeTableEngine, Descriptions) {
  EXPECT_EQ(CorToDescricao(corVerde), "VERDE");
  EXPECT_EQ(CorToDescricao(corNenhuma), "SEM COR");
  EXPECT_EQ(CorToDescricao(static_cast<TCor>(7)), "");
  EXPECT_EQ(kTomCodes.ToText(TTom::tmEscuro), "Escuro");
  EXPECT_EQ(kTomCodes.ToText(TTom::tmClaro), "");  // a row without a text
  static constexpr auto kTextos = MakeEnumTexts<TCor>({"nenhuma", "azul", "verde"});
  EXPECT_EQ(kTextos.ToText(corAzul), "azul");
}

}  // namespace
}  // namespace quinvo::dfe
