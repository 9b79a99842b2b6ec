/*
 * Checks the text routines with tables of inputs and expected results, one table per family:
 * trims, case and filters, widths, and replacing. Each row goes through several functions at once,
 * so the columns show how the variants differ on the same text. Accented letters, stray bytes and
 * empty texts recur because there bytes and characters part ways. Cases that need other arguments
 * follow the tables as single expectations.
 */
#include "platform/base/text.h"

#include <gtest/gtest.h>

namespace quinvo::text {
namespace {

TEST(Text, TrimsByCharacterSet) {
  // The row with \x01 and \x1f tells the three trims apart: Trim removes both as control bytes,
  // TrimSpace takes the tab and newline but stops at them, and TrimBlanks removes nothing because
  // no blank stands at either end.
  struct Case {
    std::string_view in, trim, space, blanks, left, right;
  } cases[] = {
      {"", "", "", "", "", ""},
      {"   ", "", "", "", "", ""},
      {"  a b  ", "a b", "a b", "a b", "a b  ", "  a b"},
      {"\t\x01x\x1f\n", "x", "\x01x\x1f", "\t\x01x\x1f\n", "x\x1f\n", "\t\x01x"},
      {" São Paulo ", "São Paulo", "São Paulo", "São Paulo", "São Paulo ", " São Paulo"},
      // Bytes of a multibyte character are above 127: never trimmed.
      {"\xC3\xA7", "\xC3\xA7", "\xC3\xA7", "\xC3\xA7", "\xC3\xA7", "\xC3\xA7"},
      {"\v\f\r x \r\f\v", "x", "x", "\v\f\r x \r\f\v", "x \r\f\v", "\v\f\r x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trim(c.in), c.trim) << c.in;
    EXPECT_EQ(TrimView(c.in), c.trim) << c.in;
    EXPECT_EQ(TrimSpace(c.in), c.space) << c.in;
    EXPECT_EQ(TrimBlanks(c.in), c.blanks) << c.in;
    EXPECT_EQ(TrimLeft(c.in), c.left) << c.in;
    EXPECT_EQ(TrimRight(c.in), c.right) << c.in;
  }
  // A set holding NUL trims the NUL bytes too.
  const std::string with_nul("\0 ab\0", 5);
  // The length is given because a string_view made from a bare literal ends at the first NUL,
  // which would leave just the blank in the set.
  EXPECT_EQ(Trim(with_nul, std::string_view(" \0", 2)), "ab");
  EXPECT_EQ(TrimRightView("ab  ", " "), "ab");
  EXPECT_EQ(TrimLeftView("\t ab", " \t"), "ab");
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank(" \t\r\n\x01"));
  EXPECT_FALSE(IsBlank(" . "));
}

TEST(Text, CaseAndFilters) {
  // In "Açaí 1" the bytes of ç and í are outside ASCII: the case functions keep them as they are,
  // while the letter filter drops them and leaves "Aa1".
  struct Case {
    std::string_view in, upper, lower, digits, alnum, upper_alnum;
    bool all_digits, all_alnum;
  } cases[] = {
      {"", "", "", "", "", "", false, false},
      {"12.345.678/0001-90", "12.345.678/0001-90", "12.345.678/0001-90", "12345678000190", "12345678000190",
       "12345678000190", false, false},
      {"0042", "0042", "0042", "0042", "0042", "0042", true, true},
      {"ab-Cd 9", "AB-CD 9", "ab-cd 9", "9", "abCd9", "ABCD9", false, false},
      {"Açaí 1", "AçAí 1", "açaí 1", "1", "Aa1", "AA1", false, false},
      {"x7Y", "X7Y", "x7y", "7", "x7Y", "X7Y", false, true},
      {"١٢", "١٢", "١٢", "", "", "", false, false},  // Arabic-Indic digits are not 0-9
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpperAscii(c.in), c.upper) << c.in;
    EXPECT_EQ(LowerAscii(c.in), c.lower) << c.in;
    EXPECT_EQ(OnlyDigits(c.in), c.digits) << c.in;
    EXPECT_EQ(LettersAndDigits(c.in), c.alnum) << c.in;
    EXPECT_EQ(UpperLettersAndDigits(c.in), c.upper_alnum) << c.in;
    EXPECT_EQ(AllDigits(c.in), c.all_digits) << c.in;
    EXPECT_EQ(AllLettersAndDigits(c.in), c.all_alnum) << c.in;
  }
}

// Widths count characters: an accented letter is one position however many
// bytes it takes, and a cut never falls inside it.
TEST(Text, WidthsCountCharactersAndCutBetweenThem) {
  // Several rows would fail if bytes were counted. "€ 5" is 3 characters in 5 bytes, so width 4
  // must still add one fill; "Após" cut to 3 gives "Apó", which takes 4 bytes.
  struct Case {
    std::string_view in;
    std::size_t size;
    std::string_view pad_left, pad_right, fit_left, fit_right;
  } cases[] = {
      {"42", 5, "00042", "42   ", "00042", "42   "},
      {"123456", 3, "123456", "123456", "123", "123"},
      {"", 2, "00", "  ", "00", "  "},
      {"", 0, "", "", "", ""},
      {"é", 3, "00é", "é  ", "00é", "é  "},
      {"JOÃO", 4, "JOÃO", "JOÃO", "JOÃO", "JOÃO"},
      {"CONCEIÇÃO", 8, "CONCEIÇÃO", "CONCEIÇÃO", "CONCEIÇÃ", "CONCEIÇÃ"},
      {"Após", 3, "Após", "Após", "Apó", "Apó"},
      {"€ 5", 4, "0€ 5", "€ 5 ", "0€ 5", "€ 5 "},
      // A stray byte of another code page is a character by itself.
      {"JO\xC3O", 3, "JO\xC3O", "JO\xC3O", "JO\xC3", "JO\xC3"},
  };
  for (const auto& c : cases) {
    // The expectations below print no input of their own, so the trace names the text and width of
    // a failing row.
    SCOPED_TRACE(std::string(c.in) + " / " + std::to_string(c.size));
    EXPECT_EQ(PadLeft(c.in, c.size), c.pad_left);
    EXPECT_EQ(PadRight(c.in, c.size), c.pad_right);
    EXPECT_EQ(FitLeft(c.in, c.size), c.fit_left);
    EXPECT_EQ(FitRight(c.in, c.size), c.fit_right);
  }
  // Six characters in eight bytes: a byte count would find the field already full and add no fill.
  EXPECT_EQ(PadRight("AÇÚCAR", 8, '*'), "AÇÚCAR**");
  EXPECT_EQ(FitLeft("ÇÃ", 3, ' '), " ÇÃ");

  EXPECT_EQ(Utf8Length(""), 0u);
  // Three accented letters make this 16 bytes for 13 characters.
  EXPECT_EQ(Utf8Length("AÇÚCAR E CAFÉ"), 13u);
  EXPECT_EQ(Utf8Length("\xE2\x82"), 2u);  // a sequence cut short: two stray bytes
  EXPECT_EQ(FirstChars("Após o vencimento", 3), "Apó");
  EXPECT_EQ(FirstChars("ó", 0), "");
  EXPECT_EQ(FirstChars("ab", 9), "ab");
  EXPECT_EQ(LastChars("JOÃO", 2), "ÃO");
  EXPECT_EQ(LastChars("é", 5), "é");
  // A count of zero skips the whole text and leaves an empty view at its end.
  EXPECT_EQ(LastChars("ação", 0), "");
}

TEST(Text, ReplaceAndSplit) {
  struct Case {
    std::string_view in, from, to, out;
  } cases[] = {
      {"", "a", "b", ""},
      {"aaa", "a", "aa", "aaaaaa"},  // replacements are not searched again
      {"aaaa", "aa", "b", "bb"},
      {"%TAG% em %TAG%", "%TAG%", "cUF", "cUF em cUF"},
      {"abc", "", "x", "abc"},
      {"ação", "ç", "c", "acão"},
  };
  // Replacing consumes each match, so "aaaa" holds two of "aa" here, while CountOf below finds
  // three starts in the same text.
  for (const auto& c : cases) EXPECT_EQ(ReplaceAll(c.in, c.from, c.to), c.out) << c.in;
  EXPECT_EQ(CountOf("<a><b><a>", "<a>"), 2u);
  EXPECT_EQ(CountOf("aaaa", "aa"), 3u);  // overlapping ones too
  EXPECT_EQ(CountOf("abc", ""), 0u);
  EXPECT_EQ(CountOf("", "a"), 0u);

  using V = std::vector<std::string>;
  // An empty text gives no piece at all, unlike ";", which gives two empty ones.
  EXPECT_EQ(Split("", ';'), V{});
  EXPECT_EQ(Split("a", ';'), V{"a"});
  // The outer parentheses keep the commas of the braced list from being read as separate macro
  // arguments.
  EXPECT_EQ(Split("a;;b;", ';'), (V{"a", "", "b", ""}));
  EXPECT_EQ(Split(";", ';'), (V{"", ""}));
}

}  // namespace
}  // namespace quinvo::text
