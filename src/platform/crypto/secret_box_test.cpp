/*
 * Runs SecretBox against real key files, each test in a fresh temporary folder that is removed
 * afterwards. Together the tests cover the round trip, the refusal of changed or foreign texts,
 * and the handling and modes of the key file.
 */
#include "platform/crypto/secret_box.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::crypto {
namespace {

namespace fs = std::filesystem;

class SecretBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name into this array, so it cannot be a literal.
    char tmpl[] = "/tmp/quinvo-secret-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir_); }
  unsigned Mode(const fs::path& p) {
    struct stat st{};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
  }
  fs::path dir_;
};

TEST_F(SecretBoxTest, SealsAndOpensWithTheKeyOfItsOwnFile) {
  SecretBox box(dir_ / "private" / "secret-box.key");
  EXPECT_FALSE(box.Open("qsb1:AAAA").has_value());  // no key yet: nothing opens
  // An empty secret, one with a zero byte and a 0xFF byte, and one of 5000 bytes show that length
  // and content do not matter.
  for (std::string secret : {std::string("1234"), std::string(), std::string("a\0b\xff", 4), std::string(5000, 'p')}) {
    std::string sealed = box.Seal(secret);
    EXPECT_TRUE(SecretBox::IsSealed(sealed));
    // An empty string is found at position 0 of any text, so the search would prove nothing.
    if (!secret.empty()) {
      EXPECT_EQ(sealed.find(secret), std::string::npos);
      EXPECT_EQ(sealed.find(Base64Encode(secret)), std::string::npos);
    }
    EXPECT_NE(box.Seal(secret), sealed);  // a fresh nonce each time
    EXPECT_EQ(box.Open(sealed), secret);
  }
  EXPECT_EQ(Mode(box.KeyFile()), 0600u);
  EXPECT_EQ(Mode(box.KeyFile().parent_path()), 0700u);
  // One key for the installation: another box on the same file opens it.
  std::string sealed = box.Seal("senha");
  EXPECT_EQ(SecretBox(box.KeyFile()).Open(sealed), "senha");
}

TEST_F(SecretBoxTest, ChangedTextsOtherKeysAndPlainTextsDoNotOpen) {
  SecretBox box(dir_ / "a.key"), other(dir_ / "b.key");
  std::string sealed = box.Seal("senha do certificado");
  // Skips the five characters of "qsb1:" to reach the Base64 part.
  auto raw = *Base64Decode(sealed.substr(5));
  for (size_t at : {size_t{0}, size_t{12}, raw.size() - 1}) {  // nonce, ciphertext, tag
    std::string changed = raw;
    changed[at] ^= 1;
    EXPECT_FALSE(box.Open("qsb1:" + Base64Encode(changed)).has_value()) << at;
  }
  // Sealing creates b.key; without it the next check would pass for lack of a key and not because
  // the key differs.
  other.Seal("x");
  EXPECT_FALSE(other.Open(sealed).has_value());
  for (const char* plain : {"senha", "", "qsb1:", "qsb1:!!", "qsb1:AAAA"}) {
    EXPECT_FALSE(box.Open(plain).has_value()) << plain;
  }
  EXPECT_FALSE(SecretBox::IsSealed("c2VuaGE="));
}

TEST_F(SecretBoxTest, KeyFileThatIsNotAKeyIsAnErrorAndAWideModeIsTightened) {
  fs::path bad = dir_ / "bad.key";
  std::ofstream(bad) << "not a key\n";
  // The contents are no hex key, yet the file exists, so KeyOrCreate throws and does not replace
  // it.
  EXPECT_THROW(SecretBox(bad).Seal("x"), CryptoError);

  SecretBox box(dir_ / "wide.key");
  std::string sealed = box.Seal("x");
  ::chmod(box.KeyFile().c_str(), 0644);
  // Opening reads the key file, and that read narrows its mode to 0600.
  EXPECT_EQ(box.Open(sealed), "x");
  EXPECT_EQ(Mode(box.KeyFile()), 0600u);
}

}  // namespace
}  // namespace quinvo::crypto
