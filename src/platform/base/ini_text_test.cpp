#include "platform/base/ini_text.h"

#include <gtest/gtest.h>

#include "platform/base/exception.h"

namespace quinvo::ini {
namespace {

TEST(IniText, ValuesWithLineBreaksRoundTripAndOldValuesReadUnchanged) {
  // Values written by this system: every one comes back whole.
  for (std::string v : {"x\r\n[WebService]\r\nAmbiente=1", "a\nb", "a\rb", "C:\\Quinvo\\\"q\"\n", "\n", "plain",
                        "C:\\Quinvo\\TMP\\", "", "\"a\\nb\"", "\"x\\\\y\"", "\"quoted\"", " \"a\\\\b\" "}) {
    std::string stored = EncodeValue(v);
    EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos) << v;
    EXPECT_EQ(DecodeValue(stored), v) << stored;
  }
  // Values of files other programs wrote read as they stand.
  struct Case {
    const char* stored;
    const char* read;
  } cases[] = {
      {"C:\\Quinvo\\TMP\\", "C:\\Quinvo\\TMP\\"},
      {"\"quoted\"", "\"quoted\""},               // quoted, but no escape
      {"\"C:\\new\\\"", "\"C:\\new\\\""},          // an unknown escape
      {"\"a\\nb\"c\"", "\"a\\nb\"c\""},            // a bare quote inside
      {"\"a\\n", "\"a\\n"},                        // not closed
      {"\"a\\nb\"", "a\nb"},                       // the escaped form
      {"\"\\\\r\"", "\\r"},                      // an escaped backslash, then r
      {"\"", "\""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeValue(c.stored), c.read) << c.stored;
}

TEST(IniText, NamesWithLineBreaksAreRefused) {
  EXPECT_NO_THROW(CheckName("WebService"));
  EXPECT_NO_THROW(CheckName(""));
  for (const char* bad : {"a\r\n[b]", "a\n", "\rb"}) EXPECT_THROW(CheckName(bad), Exception) << bad;
  EXPECT_EQ(FoldName("WebService.Ambiente_1"), "webservice.ambiente_1");
}

}  // namespace
}  // namespace quinvo::ini
