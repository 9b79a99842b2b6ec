/*
 * Pins down the text rules of the fiscal layer: accent folding, line breaks, Windows-1252
 * conversion, number formatting and reading, and date-times. Most tests walk a table of input and
 * expected output and print the input when a row fails. Two of them compare readings instead of
 * listing results: number reading is held against std::from_chars, and ISO dates against the same
 * text rewritten so that it takes the general route.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "dfe/base/exception.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"

using namespace quinvo::dfe;
using namespace quinvo::dfe::texto;

// Folding goes one character to one, so positions counted in characters survive it. Some targets
// are not the obvious letter: both cases of the slashed O become the digit zero, and ordinal marks
// and the euro sign become a blank. Line breaks and the backspace pass through, while a tab turns
// into a blank.
TEST(TextoFiscal, AccentRemovalTable) {
  struct Caso {
    const char* de;
    const char* para;
  } casos[] = {
      {"ÀÁÂÃÄÅÆ", "AAAAAAA"}, {"Ç", "C"},       {"ÈÉÊË", "EEEE"},   {"ÌÍÎÏ", "IIII"}, {"Ð", "D"},
      {"Ñ", "N"},             {"ÒÓÔÕÖ", "OOOOO"}, {"×", "x"},        {"Øø", "00"},     {"ÙÚÛÜ", "UUUU"},
      {"Ý", "Y"},             {"Þþ", "bb"},      {"ß", "B"},         {"àáâãäåæ", "aaaaaaa"},
      {"ç", "c"},             {"èéêë", "eeee"},  {"ìíîï", "iiii"},   {"ðòóôõö", "oooooo"},
      {"ñ", "n"},             {"÷", "/"},        {"ùúûü", "uuuu"},   {"ýÿ", "yy"},
      {"Ação", "Acao"},       {"a\tb", "a b"},   {"1º 2ª 3°", "1  2  3 "}, {"€", " "},
      {"日本", "??"},          {"l1\r\nl2\b", "l1\r\nl2\b"},
  };
  for (const auto& c : casos) EXPECT_EQ(RetirarAcentos(c.de), c.para) << c.de;
}

TEST(TextoFiscal, OneTreatmentForEveryWriter) {
  TOpcoesTextoFiscal dom;  // the DOM writers: escaping is libxml2's job
  // Outer blanks go, inner runs shrink to one, and both the CR LF pair and the lone CR count as a
  // single break, written as a semicolon.
  EXPECT_EQ(TratarTextoFiscal("  Ação    de\r\nteste\rfim  ", dom), "Acao de;teste;fim");
  TOpcoesTextoFiscal legado;
  legado.LimitarWin1252 = true;
  legado.EscaparXml = true;
  legado.QuebraLinha = "";
  // With an empty break text the lines are simply joined, which is why the f follows the escaped
  // quote directly.
  EXPECT_EQ(TratarTextoFiscal("A & B <c> \"d\" 'e'\nf", legado), "A &amp; B &lt;c&gt; &quot;d&quot; &#39;e&#39;f");
  legado.RetirarAcentos = false;
  // The euro sign stays because Windows-1252 has it; the two Japanese characters become one
  // question mark each.
  EXPECT_EQ(TratarTextoFiscal("Ação 日本 €", legado), "Ação ?? €");
  TOpcoesTextoFiscal semEspacos;
  semEspacos.RetirarEspacos = false;
  semEspacos.RetirarAcentos = false;
  EXPECT_EQ(TratarTextoFiscal("a    b", semEspacos), "a    b");
  EXPECT_EQ(TrocarQuebraDeLinha("a\r\nb\nc", "\n"), "a\nb\nc");
  // A text of nothing but blanks and breaks comes back unchanged, with no semicolon put in.
  EXPECT_EQ(TrocarQuebraDeLinha(" \r\n ", ";"), " \r\n ");
  EXPECT_EQ(TrocarQuebraDeLinha("sem quebra", ";"), "sem quebra");
  EXPECT_EQ(TrocarQuebraDeLinha("a\rb\nc", ";"), "a;b;c");
  EXPECT_EQ(RemoverEspacosDuplos("um dois tres"), "um dois tres");
  EXPECT_EQ(RemoverEspacosDuplos(" a  b   c "), " a b c ");
  // Trimming takes control characters as well as blanks, here a trailing byte 1.
  EXPECT_EQ(TrimFisc("\t\r\n x \x01"), "x");
}

TEST(TextoFiscal, Win1252Map) {
  // The literals are split because a hex escape takes as many hex digits as follow, so an
  // adjoining letter a would become part of it.
  EXPECT_EQ(Utf8ParaWin1252("€ação"), "\x80" "a\xE7\xE3o");
  EXPECT_EQ(Win1252ParaUtf8("\x80" "a\xE7\xE3o\x93"), "€ação\xE2\x80\x9C");
  EXPECT_EQ(Utf8ParaWin1252("日"), "?");
  // ASCII runs around other characters and a stray byte.
  EXPECT_EQ(Utf8ParaWin1252("ab€cd ação xy"), "ab\x80" "cd a\xE7\xE3o xy");
  // The stray byte reads as ç and is written back as the same byte, so text already in
  // Windows-1252 survives the conversion.
  EXPECT_EQ(Utf8ParaWin1252("ab\xE7" "cd"), "ab\xE7" "cd");
  EXPECT_TRUE(Utf8Valido("ação"));
  EXPECT_FALSE(Utf8Valido("a\xE7\xE3o"));
  // Named, decimal and hexadecimal entities are decoded; an unknown name stays as written,
  // ampersand included.
  EXPECT_EQ(DecodificarEntidades("a&amp;b&lt;&#65;&#x42;&ccedil;&zz;"), "a&b<ABç&zz;");
}

TEST(TextoFiscal, StrayBytesReadAsWin1252) {
  // A byte that does not start valid UTF-8 is its Windows-1252 character and
  // the walk moves one byte on.
  struct Caso {
    std::string texto;
    char32_t cp;
    std::size_t proximo;
  } casos[] = {{"ç", 0xE7, 2},          {"\xE7" "a", 0xE7, 1},   {"\x80", 0x20AC, 1},
               {"\xC3", 0xC3, 1},       {"\xC0\x80", 0xC0, 1},  {"\xED\xA0\x80", 0xED, 1},
               {"😀", 0x1F600, 4}};
  // The overlong pair C0 80 and the encoded surrogate ED A0 80 are not valid UTF-8, so only their
  // first byte is consumed, whereas the emoji takes all four of its bytes.
  for (const auto& c : casos) {
    std::size_t i = 0;
    EXPECT_EQ(ProximoCodePoint(c.texto, i), c.cp) << c.texto;
    EXPECT_EQ(i, c.proximo) << c.texto;
  }
  EXPECT_EQ(LimitarAoWin1252("a€日\x93"), "a€?\xE2\x80\x9C");
  // The value -1 means that the page has no such character, and the converters test for a negative
  // result before putting in their substitute.
  EXPECT_EQ(Win1252Byte(0x011F), -1);
}

// The last line gains an ending if it has none, but an empty text stays empty. LF followed by CR
// is two breaks, not one, so that row ends in two CR LF pairs.
TEST(TextoFiscal, LinesEndInCrLf) {
  struct Caso {
    const char* de;
    const char* para;
  } casos[] = {{"", ""},           {"a", "a\r\n"},           {"a\nb", "a\r\nb\r\n"},
               {"a\r\nb\r\n", "a\r\nb\r\n"}, {"a\rb", "a\r\nb\r\n"}, {"\n\n", "\r\n\r\n"},
               {"a\n\r", "a\r\n\r\n"}};
  for (const auto& c : casos) EXPECT_EQ(LinhasCRLF(c.de), c.para) << c.de;
  EXPECT_EQ(ContarCaracteres("ação€"), 5u);
  EXPECT_EQ(ContarCaracteres("a\xE7\xE3o"), 4u);  // stray bytes count one each
}

TEST(Numero, DecimalFormattingAndReading) {
  struct Caso {
    double v;
    int casas;
    const char* texto;
  } casos[] = {
      {1234.5, 2, "1234.50"}, {0.5, 2, "0.50"},    {-1.005, 2, "-1.01"}, {2.675, 2, "2.68"},
      {0.125, 2, "0.13"},     {9.999, 2, "10.00"}, {-0.001, 2, "0.00"},  {10, 0, "10"},
      {1.23456789, 10, "1.2345678900"},           {123456789012.25, 4, "123456789012.2500"},
  };
  // The rows at a half, such as -1.005 and 0.125, round away from zero on their decimal digits;
  // 9.999 checks the carry into a new integer digit.
  for (const auto& c : casos) EXPECT_EQ(FormatarDecimal(c.v, c.casas), c.texto) << c.v;
  EXPECT_EQ(FormatarDecimal(3.5, 2, ','), "3,50");
  struct Leitura {
    const char* texto;
    double v;
  } leituras[] = {{"1.234,56", 1234.56}, {"1,234.56", 1234.56}, {"12,5", 12.5}, {"-3", -3}, {"1.2.3", 12.3}};
  // The last separator is the decimal one whichever sign it is, so 1.2.3 reads as 12.3.
  for (const auto& l : leituras) {
    double v = 0;
    EXPECT_TRUE(LerNumeroFlexivel(l.texto, v)) << l.texto;
    EXPECT_DOUBLE_EQ(v, l.v) << l.texto;
  }
  double v = 0;
  EXPECT_FALSE(LerNumeroFlexivel("abc", v));
  EXPECT_FALSE(LerNumero("", v));
}

// The reading of numbers gives, bit for bit, the correctly rounded value of
// the whole text (as the standard reading gives it), whichever way it takes.
TEST(TextoFiscal, NumberReadingIsCorrectlyRounded) {
  // The yardstick trims and drops a plus sign on its own, without calling the layer's helpers, so
  // that an error in those cannot hide on both sides.
  auto referencia = [](std::string_view t, double& d) {
    while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), d, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(d);
  };
  // Includes signed zeros, malformed signs and 9007199254740993, which is 2^53 + 1 and falls
  // halfway between two doubles.
  std::vector<std::string> textos = {
      "0",     "-0",       "-0.00",  "0.1",   "2.675",  "1.005",    "+1.5",   " 12.50 ", "\t7\n",
      "123456789012345",   "1234567890123456",  "9007199254740993",   "0.0000000000000000000001",
      "0.00000000000000000000001", "99999999999999.9", "1.7976931348623157", "1.",     ".5",
      "1e3",   "1E-2",     "0x10",   "1.2.3", "",       "-",        "+",      "12a",     "1,5",
      "--1",   "+-1",      "- 1",    "1 2",   "00012.3400",         "4.94065645841246544e-324"};
  // Plain decimals of every length the quick reading takes and just beyond.
  std::mt19937_64 gerador(20261231);
  // The generator has a constant seed, so a failing text comes up again on the next run.
  for (int digitos = 1; digitos <= 17; ++digitos)
    for (int casas = 0; casas <= digitos && casas <= 16; ++casas)
      for (int k = 0; k < 40; ++k) {
        std::string t = (k % 3 == 0) ? "-" : "";
        for (int i = 0; i < digitos; ++i) {
          // The point goes in before the first decimal: 3 digits with 2 places gives d.dd. When
          // all digits are decimals it lands at the start and needs its own zero, as in 0.ddd.
          if (i == digitos - casas && casas > 0) t += i == 0 ? "0." : ".";
          t += static_cast<char>('0' + gerador() % 10);
        }
        textos.push_back(t);
      }
  for (const std::string& t : textos) {
    // Both start from the same marker, so a refused text also proves that the output argument was
    // left untouched.
    double esperado = -12345, lido = -12345;
    const bool ok = referencia(t, esperado);
    ASSERT_EQ(LerNumero(t, lido), ok) << t;
    // Comparing bits tells -0 from 0 and catches an error in the last place, which a tolerant
    // comparison would let through.
    if (ok) EXPECT_EQ(std::bit_cast<std::uint64_t>(lido), std::bit_cast<std::uint64_t>(esperado)) << t;
    else EXPECT_EQ(lido, -12345) << t;
  }
}

TEST(DataHora, LenientDateText) {
  struct Caso {
    const char* texto;
    TOrdemData ordem;
    TDateTime esperado;
  } casos[] = {
      {"2024-03-05", odAnoMesDia, CriarDataHora(2024, 3, 5)},
      {"2024-03-05T14:07:09-03:00", odAnoMesDia, CriarDataHora(2024, 3, 5, 14, 7, 9)},
      {"2024-03-05T14:07:09.123Z", odAnoMesDia, CriarDataHora(2024, 3, 5, 14, 7, 9)},
      {"2024-03-05 14:07", odAnoMesDia, CriarDataHora(2024, 3, 5, 14, 7)},
      {"20240305", odAnoMesDia, CriarDataHora(2024, 3, 5)},
      {"202403", odAnoMesDia, CriarDataHora(2024, 3, 1)},
      {"2024/03", odAnoMesDia, CriarDataHora(2024, 3, 1)},
      {"03/2024", odDiaMesAno, CriarDataHora(2024, 3, 1)},
      {"05/03/2024", odDiaMesAno, CriarDataHora(2024, 3, 5)},
      {"05/03/24", odDiaMesAno, CriarDataHora(2024, 3, 5)},
      {"03/05/2024", odMesDiaAno, CriarDataHora(2024, 3, 5)},
      {"05/março/2024", odDiaMesAno, CriarDataHora(2024, 3, 5)},
      {"0000/00/00", odAnoMesDia, DataZero()},
      {"", odAnoMesDia, DataZero()},
      {"0", odAnoMesDia, DataZero()},
  };
  // The offset and the fraction of a second are dropped without shifting the clock time, a missing
  // day becomes the first, and the year 24 becomes 2024. Empty, "0" and all-zero texts give the
  // zero date instead of an error.
  for (const auto& c : casos) EXPECT_EQ(TextoParaDataHora(c.texto, c.ordem), c.esperado) << c.texto;
  for (const char* ruim : {"2024-02-30", "abc", "2024-13-01", "12345", "2024-03-05T25:00:00"})
    EXPECT_THROW(TextoParaDataHora(ruim), EConvertError) << ruim;
}

// The plain ISO texts are read directly; written with "." in the date they
// take the general reading, which must give the same value or the same error.
TEST(DataHora, IsoTextsReadAsTheGeneralReadingDoes) {
  const char* textos[] = {
      "2024-03-05",          "2024-03-05T14:07:09", "2024-03-05T14:07:09-03:00", "2024-03-05T14:07:09+01:00",
      "2024-03-05t14:07:09z", "2024-03-05T14:07:09.5", "2024-03-05T14:07:09.123Z", "2024-03-05 14:07",
      "2024-03-05T4:07",     "2024-03-05T14:07:09 -03:00", "2024-03-05T14:07Z:09", "2024-03-05T14:07:09.1234",
      "2000-02-29T23:59:59", "2024-03-05T14:07:09,5", "2024-03-05T14:7", "2024-03-05T14",
      "2023-02-29",          "2024-03-05T24:00:00", "2024-03-05T14:60", "0000-00-00T00:00:00",
      "2024-03-05T",         "2024-03-05X14:07",    "2024-03-05 10:20:30-03:00T", "2024-03-0Z5",
  };
  // The value, or nothing for a text refused.
  auto ler = [](const std::string& texto) -> std::optional<TDateTime> {
    try {
      return TextoParaDataHora(texto);
    } catch (const EConvertError&) {
      return std::nullopt;
    }
  };
  for (const char* t : textos) {
    std::string geral = t;
    // Each text must have at least eight characters for these two positions to exist; 2024-03-05
    // becomes 2024.03.05.
    geral[4] = geral[7] = '.';
    // Two refusals compare equal as empty optionals, so a text accepted by one route and refused
    // by the other fails here.
    EXPECT_EQ(ler(t), ler(geral)) << t;
  }
  EXPECT_EQ(TextoParaDataHora("2024-03-05T14:07:09.123-03:00"), CriarDataHora(2024, 3, 5, 14, 7, 9));
}

// In patterns mm is the month and nn the minutes; zzz pads 45 milliseconds to 045.
TEST(DataHora, PatternsAndZeroDate) {
  TDateTime d = CriarDataHora(2024, 3, 5, 14, 7, 9, 45);
  EXPECT_EQ(FormatarDataHora(d, "yyyy-mm-ddThh:nn:ss"), "2024-03-05T14:07:09");
  EXPECT_EQ(FormatarDataHora(d, "dd/mm/yy zzz"), "05/03/24 045");
  EXPECT_EQ(TextoParaDataHoraFormato("05/03/2024 14:07", "dd/mm/yyyy hh:nn"), CriarDataHora(2024, 3, 5, 14, 7));
  EXPECT_EQ(TextoParaDataHoraFormato("0", "dd/mm/yyyy"), DataZero());
  // The time of day does not count: five hours past the zero date is still zero, and so is a
  // value-initialized TDateTime.
  EXPECT_TRUE(EhDataZero(DataZero() + std::chrono::hours{5}));
  EXPECT_TRUE(EhDataZero(TDateTime{}));
  EXPECT_FALSE(EhDataZero(d));
  EXPECT_THROW(CriarDataHora(2023, 2, 29), EConvertError);
}
