#include "core/text/text_routines.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/exception.h"

namespace quinvo {
namespace {

TEST(ExtraiCampo, FieldsQuotesAndDelimiters) {
  struct Case {
    int n;
    const char* delim;
    const char* text;
    const char* want;
  } cases[] = {
      {3, "|", "a|b||c", ""},
      {4, "|", "a|b||c", "c"},
      {5, "|", "a|b||c", ""},
      {0, "|", "a|b", ""},
      {-1, "|", "a|b", ""},
      {3, "|", "a|b", ""},
      {1, "|", "x|", "x"},
      {2, "|", "x|", ""},
      {1, "|", "", ""},
      {2, "|", "x|\"ab|c\"|y", "ab|c"},
      {3, "|", "x|\"ab|c\"|y", "y"},
      {1, "|", "\"a\"\"b\"|c", "a\"b"},
      {1, "|", "\"abc", "abc"},
      {1, "|", "\"ab\"cd|e", "ab"},
      {2, "|", "\"ab\"cd|e", "cd"},
      {3, "|", "\"ab\"cd|e", "e"},
      {2, "||", "a||b|c", "b"},
      {3, "||", "a||b|c", "c"},
      {1, ";", " a ;b", " a "},
      {2, ";", "a;\tb\r", "\tb\r"},
      {2, "-", "3524-ped-rec.xml", "ped"},
      {2, "|", "São|Paulo|Ação", "Paulo"},
      {3, "|", "São|Paulo|Ação", "Ação"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExtraiCampo(c.n, c.delim, c.text), c.want) << c.n << " of [" << c.text << "] at " << c.delim;
}

TEST(TextRoutines, PaddingCentringAndCleaning) {
  EXPECT_EQ(CompletaEsquerda("12345", 3), "123");
  EXPECT_EQ(CompletaEsquerda("12", 4), "  12");
  EXPECT_EQ(CompletaDireita("ab", 4), "ab  ");
  EXPECT_EQ(CompletaDireita("abcdef", 4), "abcd");
  EXPECT_EQ(CompletaDireita("Ação", 6), "Ação  ");  // characters, not bytes
  EXPECT_EQ(CompletaZerosEsquerda("42", 6), "000042");
  EXPECT_EQ(CompletaZerosEsquerda("1234567", 6), "1234567");
  EXPECT_EQ(Centraliza("abc", 10), "   abc    ");
  EXPECT_EQ(Centraliza("abcd", 10), "   abcd   ");
  EXPECT_EQ(Centraliza("abcdef", 4), "abcdef");

  EXPECT_EQ(RemoveAcentos("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ"), "aaeouaoaeioucuAAEOUAOAEIOUCU");
  EXPECT_EQ(RemoveAcentos("èìòî São"), "èìòî Sao");
  EXPECT_EQ(RemoveCaracteresEspeciais("11.222.333/0001-81"), "11222333000181");
  EXPECT_EQ(RemoveCaracteresEspeciais("a,b;c^d~e\u00B4f`g_h\\i:j'k l"), "abcdefghijkl");
  EXPECT_EQ(RemoveCaracteresEspeciais("a\r\nb\nc\rd"), "ab\nc\rd");
  EXPECT_EQ(RemoveCaracteresEspeciais("a\r.\nb"), "ab");  // pair formed after the removals
  EXPECT_EQ(ApenasNumeros("(11) 98765-4321 ramal ²"), "11987654321");

  struct Letters {
    const char* text;
    bool none;
  } letters[] = {{"", true}, {"12345", true}, {"12.3-4/", true}, {"12a", false}, {"ção", false}, {"1É", false}};
  for (const auto& c : letters) EXPECT_EQ(NaoContemLetras(c.text), c.none) << c.text;

  EXPECT_EQ(IIfStr(true, "S", "N"), "S");
  EXPECT_EQ(IIfStr(false, "S", "N"), "N");
}

TEST(TextRoutines, AbreviaNome) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"JOSE CARLOS DA SILVA", "JOSE C. DA SILVA"},
      {"MARIA DE LOURDES SOUZA", "MARIA DE L. SOUZA"},
      {"  PEDRO  ", "PEDRO"},
      {" ANA SOUZA ", "ANA SOUZA"},
      {"JOÃO ÂNGELO DOS SANTOS", "JOÃO Â. DOS SANTOS"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AbreviaNome(c.in), c.out) << c.in;
}

TEST(NumberRoutines, TextoParaDecimalAndArredondaTexto) {
  EXPECT_DOUBLE_EQ(TextoParaDecimal("1.234,567", 2), 1234.57);
  EXPECT_DOUBLE_EQ(TextoParaDecimal("10", 2), 10.0);
  EXPECT_DOUBLE_EQ(TextoParaDecimal("-0,5", 0), -0.0);  // half to even
  EXPECT_DOUBLE_EQ(TextoParaDecimal("2,5", 0), 2.0);
  EXPECT_DOUBLE_EQ(TextoParaDecimal("3,5", 0), 4.0);
  try {
    TextoParaDecimal("12a", 2);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Erro ao converter \"12a\" para valor decimal.");
  }

  EXPECT_EQ(ArredondaTexto(""), "");
  EXPECT_EQ(ArredondaTexto("10,5"), "10,5");
  EXPECT_EQ(ArredondaTexto("3,0"), "3");
  EXPECT_EQ(ArredondaTexto("10,456"), "10,46");
  EXPECT_DOUBLE_EQ(ValorArredondado, 10.456);
  EXPECT_EQ(ArredondaTexto("1,005"), "1,01");  // halves away from zero
  EXPECT_EQ(ArredondaTexto("-1,005"), "-1,01");
  EXPECT_THROW(ArredondaTexto("abc"), Exception);
}

TEST(NumberRoutines, ExtensoCentena) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"100", "Cem"},         {"115", "Cento e Quinze"}, {"230", "Duzentos e Trinta"},
               {"007", "Sete"},        {"000", ""},               {"010", "Dez"},
               {"019", "Dezenove"},    {"101", "Cento e Um"},     {"999", "Novecentos e Noventa e Nove"},
               {"345", "Trezentos e Quarenta e Cinco"},           {"003", "Tres"}};
  for (const auto& c : cases) EXPECT_EQ(ExtensoCentena(c.in), c.out) << c.in;
}

TEST(NumberRoutines, ValorPorExtenso) {
  std::vector<std::string> shown;
  auto previous = DefineAvisoTexto([&](const std::string& m) { shown.push_back(m); });
  struct Case {
    double value;
    const char* words;
  } cases[] = {
      {1000.00, "Um Mil Reais."},
      {1500.00, "Um Mil e Quinhentos Reais."},
      {1001.00, "Um Mil e Um Reais."},
      {1.01, "Um Real e Um Centavo."},
      {0.50, "Cinquenta Centavos."},
      {0.01, "Um Centavo."},
      {100000.00, "Cem Mil Reais."},
      {2345.67, "Dois Mil e Trezentos e Quarenta e Cinco Reais e Sessenta e Sete Centavos."},
      {2.00, "Dois Reais."},
      {999999.99, "Novecentos e Noventa e Nove Mil e Novecentos e Noventa e Nove Reais e Noventa e Nove Centavos."},
      {0, ""},
      // Below half a cent nothing is left to write: no lone full stop.
      {0.004, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ValorPorExtenso(c.value), c.words) << c.value;
  EXPECT_TRUE(shown.empty());

  EXPECT_EQ(ValorPorExtenso(999999.995), "");
  EXPECT_EQ(ValorPorExtenso(-1), "");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0],
            "O valor está fora do intervalo permitido.O número deve ser maior ou igual a zero e menor que "
            "999.999,99. Se não for corrigido o número não será escrito por extenso.");
  DefineAvisoTexto(previous);
}

TEST(CalendarRoutines, DaysWeekdaysAndDifferences) {
  EXPECT_EQ(DiasNoMes(2024, 2), 29);
  EXPECT_EQ(DiasNoMes(1900, 2), 28);
  EXPECT_EQ(DiasNoMes(2000, 2), 29);
  EXPECT_EQ(DiasNoMes(2023, 4), 30);
  EXPECT_EQ(DiasNoMes(2023, 12), 31);
  EXPECT_EQ(DiasNoMes(2023, 13), 0);
  EXPECT_EQ(NomeDiaSemana(Date{2024, 3, 3}), "DOMINGO");
  EXPECT_EQ(NomeDiaSemana(Date{2024, 3, 5}), "TERÇA");
  EXPECT_EQ(NomeDiaSemana(Date{2024, 3, 9}), "SÁBADO");

  auto at = [](int d, int h, int m) { return EncodeDateTime(2024, 3, d, h, m); };
  EXPECT_EQ(DiferencaHoras(at(5, 8, 40), at(6, 10, 15)), "25:35:00");
  EXPECT_EQ(DiferencaHoras(at(5, 8, 50), at(5, 9, 10)), "0:20:00");
  EXPECT_EQ(DiferencaHoras(at(5, 8, 50), at(5, 8, 50)), "");
  EXPECT_EQ(DiferencaHoras(at(5, 9, 0), at(5, 8, 0)), "");
}

TEST(CalendarRoutines, ValidaDataTexto) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{"29/02/2024", true}, {"29/02/2023", false}, {"31/04/2024", false}, {"30/04/2024", true},
               {"31/12/1999", true}, {"00/01/2024", false}, {"01/13/2024", false}, {"01/01/0000", false},
               {"  15/03/2025 ", true}, {"__/__/____", false}, {"", false},       {"15-03-2025", false}};
  for (const auto& c : cases) EXPECT_EQ(ValidaDataTexto(c.text), c.valid) << c.text;
}

TEST(FaltaPreencherTest, AnyEmptyBoxGivesTheFormsOwnMessage) {
  EXPECT_EQ(FaltaPreencher("É necessário preencher todos os campos!", {{"5.102", "CFOP"}, {"X", "Descrição"}}), "");
  // Blanks and a tab are no value; the message is the form's, nothing added.
  EXPECT_EQ(FaltaPreencher("É necessário preencher todos os campos!",
                           {{"  ", "Descrição"}, {"2", "Quantidade"}, {"\t", "CFOP"}}),
            "É necessário preencher todos os campos!");
}

}  // namespace
}  // namespace quinvo
