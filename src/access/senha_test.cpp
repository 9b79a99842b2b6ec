/*
 * Checks the stored password format from three sides: a fresh value, one made at another cost, and
 * damaged or foreign texts. The cost is a process-wide setting, so tests that lower it put it
 * back.
 */
#include "access/senha.h"

#include <gtest/gtest.h>

#include "platform/crypto/encoding.h"

namespace quinvo::access {
namespace {

TEST(Senha, StoredValueDescribesItselfAndChecksOnlyItsPassword) {
  const std::string v = GeraHashSenha("segredo");
  // algorithm $ cost $ salt $ hash: nothing of the password in clear.
  EXPECT_EQ(v.rfind("pbkdf2-sha256$" + std::to_string(kIteracoesSenha) + "$", 0), 0u) << v;
  EXPECT_EQ(v.find("segredo"), std::string::npos);
  // With padded Base64 the parts are 13 + 6 + 24 + 44 characters plus three dollar signs, 90 in
  // all.
  EXPECT_LE(v.size(), 160u);  // the width of the password columns
  EXPECT_TRUE(EhSenhaArmazenada(v));
  EXPECT_TRUE(ConfereSenha("segredo", v));
  for (const char* outra : {"Segredo", "segredo ", "", "segred"}) EXPECT_FALSE(ConfereSenha(outra, v)) << outra;
  // A new salt each time: the same password never gives the same value.
  EXPECT_NE(GeraHashSenha("segredo"), v);
}

TEST(Senha, ValuesOfAnotherCostStayReadable) {
  DefineIteracoesSenha(1000);
  const std::string barato = GeraHashSenha("abc");
  // Restored before the check, which must therefore use the 1000 in the text.
  DefineIteracoesSenha(kIteracoesSenha);
  EXPECT_EQ(barato.rfind("pbkdf2-sha256$1000$", 0), 0u);
  EXPECT_TRUE(ConfereSenha("abc", barato));
}

TEST(Senha, MalformedOrClearStoredValuesNeverMatch) {
  DefineIteracoesSenha(1000);
  const std::string bom = GeraHashSenha("abc");
  DefineIteracoesSenha(kIteracoesSenha);
  // The first dollar sign is at index 13, so searching from 15 finds the one after "1000", at 18.
  const std::string sal_hash = bom.substr(bom.find('$', 15));  // "$salt$hash"
  const struct {
    std::string armazenada;
    const char* porque;
  } casos[] = {
      {"", "empty"},
      {"abc", "an older clear password equal to the typed one"},
      {"pbkdf2-sha1$1000" + sal_hash, "another algorithm"},
      {"pbkdf2-sha256$0" + sal_hash, "no cost"},
      {"pbkdf2-sha256$99999999999" + sal_hash, "a cost that would hang the check"},
      {"pbkdf2-sha256$1000x" + sal_hash, "a cost with trailing text"},
      {"pbkdf2-sha256$1000$$" + crypto::Base64Encode(std::string(32, 'x')), "no salt"},
      {bom.substr(0, bom.size() - 4), "a cut hash"},
      {bom + "$x", "a fifth field"},
  };
  // The cut hash decodes to 30 bytes instead of 32, and 99999999999 overflows an int before the
  // limit is compared.
  for (const auto& c : casos) {
    EXPECT_FALSE(ConfereSenha("abc", c.armazenada)) << c.porque;
    EXPECT_FALSE(EhSenhaArmazenada(c.armazenada)) << c.porque;
  }
}

}  // namespace
}  // namespace quinvo::access
