/*
 * Checks the conversions in both directions, the offsets reported for failures, the code page
 * names and the single-character functions. The single-character results are compared with
 * whole-text conversions, so the two ways into the tables cannot drift apart. The texts are UTF-8
 * literals, while page bytes are written as hex escapes.
 */
#include "platform/codec/codec.h"

#include <gtest/gtest.h>

namespace quinvo::codec {
namespace {

TEST(CodecTest, PortugueseLettersRoundTripInBothPages) {
  const std::string text = "ÇÃÕçãõáéíóúâêô àü ºª € “x” – ©";
  for (CodePage cp : {CodePage::Win1252, CodePage::Win1254}) {
    std::string bytes = Encode(text, cp);
    // The text has 30 characters but more UTF-8 bytes, so the count fails if any character goes
    // through unconverted.
    EXPECT_EQ(bytes.size(), 30u) << CodePageName(cp);  // one byte per character
    EXPECT_EQ(Decode(bytes, cp), text) << CodePageName(cp);
  }
  EXPECT_EQ(Encode("Ç", CodePage::Win1254), "\xC7");
  EXPECT_EQ(Encode("€", CodePage::Win1252), "\x80");
}

TEST(CodecTest, PagesDifferWhereTheyShould) {
  // Turkish letters exist only in 1254; Icelandic ones only in 1252
  EXPECT_EQ(Encode("ğİş", CodePage::Win1254), "\xF0\xDD\xFE");
  // The same byte 0xF0 is ğ in WIN1254 and ð in WIN1252, and each page must refuse the other's
  // letter.
  EXPECT_EQ(Decode("\xF0", CodePage::Win1252), "ð");
  std::string out;
  EXPECT_FALSE(TryEncode("ğ", CodePage::Win1252, out));
  EXPECT_FALSE(TryEncode("ð", CodePage::Win1254, out));
}

TEST(CodecTest, MissingCharacterIsAnErrorWithItsOffset) {
  struct Case {
    std::string text;
    // Offsets count UTF-8 bytes, not characters: in the last case Ç fills bytes 0 and 1, a is byte
    // 2, and the lead byte with nothing after it is at 3.
    size_t offset;
  } cases[] = {{"ok 😀", 3}, {"日本", 0}, {"a\xFF", 1}, {"Ça\xC3", 3}};
  for (const auto& c : cases) {
    std::string out;
    // No case expects 99, so an offset that was never written shows up as a mismatch.
    size_t bad = 99;
    EXPECT_FALSE(TryEncode(c.text, CodePage::Win1254, out, &bad)) << c.text;
    EXPECT_EQ(bad, c.offset) << c.text;
    EXPECT_THROW(Encode(c.text, CodePage::Win1254), EncodingError);
  }
  try {
    Encode("x😀", CodePage::Win1254);
  } catch (const EncodingError& e) {
    EXPECT_NE(std::string(e.what()).find("😀"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("WIN1254"), std::string::npos);
  }
}

TEST(CodecTest, EveryByteDecodesAndEncodesBack) {
  for (CodePage cp : {CodePage::Win1252, CodePage::Win1254}) {
    std::string all;
    // Takes in the bytes that have no character, such as 0x81. They decode to C1 controls and must
    // come back as the same byte.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    std::string utf8 = Decode(all, cp);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Encode(utf8, cp), all);
  }
}

TEST(CodecTest, Names) {
  EXPECT_EQ(CodePageByName("win1254"), CodePage::Win1254);
  EXPECT_EQ(CodePageByName("WIN1252"), CodePage::Win1252);
  EXPECT_EQ(CodePageByName("UTF8"), CodePage::Utf8);
  EXPECT_FALSE(CodePageByName("KOI8R").has_value());
}

TEST(CodecTest, SingleCharactersAgreeWithWholeTexts) {
  struct Case {
    CodePage cp;
    unsigned char byte;
    char32_t ch;
  } cases[] = {{CodePage::Win1252, 0x80, 0x20AC}, {CodePage::Win1252, 0x8E, 0x017D},
               {CodePage::Win1254, 0x8E, 0x008E}, {CodePage::Win1254, 0xF0, 0x011F},
               {CodePage::Win1252, 0xF0, 0x00F0}, {CodePage::Win1252, 0x41, 0x41},
               {CodePage::Utf8, 0xE7, 0xE7}};
  for (const auto& c : cases) {
    EXPECT_EQ(CharOf(c.cp, c.byte), c.ch) << int(c.byte);
    // For Utf8, ByteOf knows ASCII only and gives -1 for 0xE7, so the way back is not tested for
    // that case.
    if (c.cp == CodePage::Utf8) continue;
    EXPECT_EQ(ByteOf(c.cp, c.ch), c.byte) << int(c.byte);
    std::string utf8;
    AppendUtf8(utf8, CharOf(c.cp, c.byte));
    EXPECT_EQ(Decode(std::string(1, static_cast<char>(c.byte)), c.cp), utf8) << int(c.byte);
  }
  EXPECT_EQ(ByteOf(CodePage::Win1252, 0x011F), -1);
  EXPECT_EQ(ByteOf(CodePage::Utf8, 0xE7), -1);
  EXPECT_EQ(ByteOf(CodePage::Utf8, 'a'), 'a');
}

TEST(CodecTest, Utf8SequenceLengthsAndRejects) {
  // The rejects, in order: a truncated sequence, a wrong continuation byte, an overlong zero, the
  // surrogate U+D800, a value of 0x110000 just past the Unicode range, and a byte that cannot
  // lead.
  struct Case {
    std::string text;
    size_t len;
    char32_t ch;
  } cases[] = {{"a", 1, 'a'},           {"ç", 2, 0xE7},       {"€", 3, 0x20AC},
               {"😀", 4, 0x1F600},      {"\xC3", 0, 0},       {"\xC3(", 0, 0},
               {"\xC0\x80", 0, 0},     {"\xED\xA0\x80", 0, 0}, {"\xF4\x90\x80\x80", 0, 0},
               {"\xFF", 0, 0}};
  for (const auto& c : cases) {
    char32_t ch = 0;
    EXPECT_EQ(Utf8SequenceAt(c.text, 0, ch), c.len) << c.text;
    // Compared on success only, because a refused sequence may leave a partial value in ch.
    if (c.len) EXPECT_EQ(ch, c.ch) << c.text;
    std::string back;
    if (c.len) AppendUtf8(back, ch);
    if (c.len) EXPECT_EQ(back, c.text);
  }
}

}  // namespace
}  // namespace quinvo::codec
