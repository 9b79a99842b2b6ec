/*
 * Checks the crypto layer from text encodings up to the certificate store. Encodings, digests and
 * HMAC are held against fixed expected values, while the certificate, PFX, signature and store
 * tests draw their material from one shared test PKI. The usual path is an issued certificate
 * turned into PFX bytes by PfxOf, opened with OpenPfx, and its key and certificate then used to
 * sign and verify. Tests that write to disk do so below the test output folder.
 */
#include "platform/crypto/crypto.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <openssl/pkcs12.h>

#include "platform/crypto/cert_store.h"
#include "platform/crypto/encoding.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/base/testing/test_output.h"

namespace fs = std::filesystem;
using namespace quinvo::crypto;
namespace pki_t = quinvo::crypto::testing;
using pki_t::TestPki;

namespace {

// Gives the caller an empty folder: whatever an earlier call left under the same name is deleted
// first. The process id in the path keeps test processes running at the same time from deleting
// each other's files.
fs::path TestDir(const std::string& name) {
  fs::path d = quinvo::test_output::Folder() / ("crypto-" + std::to_string(getpid())) / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

std::string PfxOf(const pki_t::Issued& i, const std::string& pw, bool legacy = false) {
  auto v = TestPki::Shared().Pfx(i, pw, legacy);
  return std::string(v.begin(), v.end());
}

TEST(Encoding, Base64RoundTripAndStrictness) {
  // The last case passes its length explicitly because the text begins with a zero byte, which
  // would otherwise end the string at once.
  struct Case {
    std::string plain, b64;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
               {std::string("\x00\xff\xfe", 3), "AP/+"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.plain), c.b64);
    auto d = Base64Decode(c.b64);
    // Stops the test here on a failed decode, since the next line dereferences the optional.
    ASSERT_TRUE(d.has_value()) << c.b64;
    EXPECT_EQ(*d, c.plain);
  }
  EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy").value_or("?"), "foobar");  // line breaks between groups
  // In order: a group of three characters, data after padding, a stray fifth character, three
  // padding signs, a character outside the alphabet, and a second group after a padded one.
  for (const char* bad : {"Zm9", "Zm=v", "Zm9v=", "Z===", "Zm9*", "Zg==Zg=="}) EXPECT_FALSE(Base64Decode(bad)) << bad;
  EXPECT_TRUE(IsBase64("Zm9vYg=="));
  EXPECT_FALSE(IsBase64("Zm9vY==="));
  EXPECT_FALSE(IsBase64("Zm9"));
  EXPECT_EQ(HexUpper(std::string("\x01\xab", 2)), "01AB");
  // A blank between byte pairs is skipped, but the digits must still pair up: a lone "0" is
  // refused below.
  EXPECT_EQ(HexDecode("01 ab").value_or("?"), std::string("\x01\xab", 2));
  EXPECT_FALSE(HexDecode("0"));
  EXPECT_FALSE(HexDecode("zz"));
}

TEST(Digests, KnownVectors) {
  struct Case {
    DigestAlg alg;
    const char* hex;
  } cases[] = {
      {DigestAlg::MD5, "900150983CD24FB0D6963F7D28E17F72"},
      {DigestAlg::SHA1, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {DigestAlg::SHA256, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      {DigestAlg::SHA512,
       "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F"},
      {DigestAlg::RMD160, "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"},  // needs the legacy provider
      {DigestAlg::MD4, "A448017AAF21D8525FC10AE87AA6729D"},
  };
  for (const auto& c : cases) {
    // Digest throws for an algorithm the build lacks, so a missing provider is reported here by
    // the digest's name instead.
    ASSERT_TRUE(DigestAvailable(c.alg)) << DigestName(c.alg);
    std::string d = Digest(c.alg, "abc");
    EXPECT_EQ(HexUpper(d), c.hex) << DigestName(c.alg);
    EXPECT_EQ(d.size(), DigestSize(c.alg));
  }
  // Incremental equals one-shot.
  DigestContext ctx(DigestAlg::SHA256);
  ctx.Update("a");
  // An empty update must leave the running digest as it was.
  ctx.Update("");
  ctx.Update("bc");
  EXPECT_EQ(ctx.Final(), Digest(DigestAlg::SHA256, "abc"));
}

TEST(Digests, HmacRfcVectors) {
  EXPECT_EQ(HexUpper(Hmac(DigestAlg::SHA256, "Jefe", "what do ya want for nothing?")),
            "5BDCC146BF60754E6A042426089575C75A003F089D2739839DEC58B964EC3843");
  EXPECT_EQ(HexUpper(Hmac(DigestAlg::SHA1, "Jefe", "what do ya want for nothing?")),
            "EFFCDF6AE5EB2FA2D27416D5F184DF9C259A7C79");
  // A key longer than the block is digested first (RFC 4231 case 6).
  EXPECT_EQ(HexUpper(Hmac(DigestAlg::SHA256, std::string(131, '\xaa'),
                          "Test Using Larger Than Block-Size Key - Hash Key First")),
            "60E431591EE0B67F0D8A26AACBF5B77F8E0BC6213728C5140546040F0EE37F54");
}

TEST(CertificateData, IcpBrasilFields) {
  const TestPki& pki = TestPki::Shared();
  Certificate c = Certificate::FromPem(pki.company().cert_pem);
  // The serial's first byte, 9A, has its top bit set, so DER puts 00 before it to keep the INTEGER
  // positive.
  EXPECT_EQ(c.SerialHex(), "009A123456789ABC");  // sign byte kept, as Windows shows it
  EXPECT_EQ(c.SubjectName(), "C=BR, O=ICP-Brasil, OU=Certificado PJ A1, CN=EMPRESA TESTE LTDA:11222333000181");
  EXPECT_EQ(c.IssuerName(), "C=BR, O=ICP-Brasil, CN=AC TESTE QUINVO");
  EXPECT_EQ(c.OtherName("2.16.76.1.3.3"), "11222333000181");
  EXPECT_EQ(c.CnpjOrCpfFromExtensions(), "11222333000181");
  EXPECT_EQ(c.ThumbprintSha1(), HexUpper(Digest(DigestAlg::SHA1, c.Der())));
  auto now = std::chrono::system_clock::now();
  EXPECT_LT(c.NotBefore(), now);
  // The issued certificate must have more than 360 days left when the test runs.
  EXPECT_GT(c.NotAfter(), now + std::chrono::hours(24 * 360));
  EXPECT_EQ(Certificate::FromDer(c.Der()).SerialHex(), c.SerialHex());

  pki_t::CertSpec ecpf;
  ecpf.cn = "FULANO DE TAL";
  // The birth date fills characters 1 to 8, so the CPF's 11 digits start at the 9th and the zeros
  // after them must be ignored.
  ecpf.cpf_othername = "01021980" "12345678909" "00000000000000000000";  // birth date, CPF, NIS...
  Certificate p = Certificate::FromPem(pki.Issue(ecpf).cert_pem);
  EXPECT_EQ(p.CnpjOrCpfFromExtensions(), "12345678909");
  // The holder data is trimmed before the CPF is taken from its 9th character.
  ecpf.cpf_othername = "  0102198012345678909";
  // Counted without trimming, the 11 characters from the 9th would be "80123456789".
  EXPECT_EQ(Certificate::FromPem(pki.Issue(ecpf).cert_pem).CnpjOrCpfFromExtensions(), "12345678909");
  // Unreadable input gives an empty optional here, where FromDer and FromPem throw.
  EXPECT_FALSE(Certificate::TryFromDerOrPem("not a certificate"));
}

TEST(Serials, CompareIgnoringCaseBlanksAndLeadingZeroBytes) {
  struct Case {
    const char *a, *b;
    bool eq;
  } cases[] = {{"009A123456789ABC", "9a 12 34 56 78 9a bc", true},
               {"009A123456789ABC", "9A123456789ABC", true},
               {"0000FF", "ff", true},
               {"0A", "A", true},
               {"9A12", "9A13", false},
               {"", "", false},
               {"00", "0000", true}};
  // An empty serial equals nothing, not even another empty one, while a serial of zero bytes is a
  // real value: "00" equals "0000". "0A" equals "A", so an odd number of digits is accepted too.
  for (const auto& c : cases) EXPECT_EQ(SerialEquals(c.a, c.b), c.eq) << c.a << " / " << c.b;
}

TEST(Pfx, OpensModernAndLegacyAndReportsFailures) {
  const TestPki& pki = TestPki::Shared();
  for (bool legacy : {false, true}) {
    PfxContents c = OpenPfx(PfxOf(pki.company(), "1234", legacy), "1234");
    EXPECT_EQ(c.cert.SerialHex(), "009A123456789ABC") << legacy;
    EXPECT_TRUE(c.key.Matches(c.cert));
    ASSERT_EQ(c.chain.size(), 1u);
    EXPECT_EQ(c.chain[0].SubjectName(), "C=BR, O=ICP-Brasil, CN=AC TESTE QUINVO");
  }
  struct Bad {
    std::string data, pw;
    PfxFailure kind;
  } bad[] = {{PfxOf(pki.company(), "1234"), "4321", PfxFailure::WrongPassword},
             {"garbage", "1234", PfxFailure::NotPfx},
             {"", "", PfxFailure::NotPfx}};
  // Empty input counts as NotPfx even with an empty password; WrongPassword is kept for a file
  // that can be read as PKCS#12.
  for (const auto& b : bad) {
    try {
      OpenPfx(b.data, b.pw);
      ADD_FAILURE() << "no error";
    } catch (const PfxError& e) {
      EXPECT_EQ(e.kind(), b.kind) << e.what();
    }
  }
  // Round trip through our own writer.
  PfxContents c = OpenPfx(PfxOf(pki.company(), ""), "");
  // The source file has an empty password and the copy a new one, so this also covers changing the
  // password. Equal thumbprints mean the certificate came through byte for byte.
  PfxContents again = OpenPfx(MakePfx(c, "nova"), "nova");
  EXPECT_EQ(again.cert.ThumbprintSha1(), c.cert.ThumbprintSha1());
}

// A file that asks for more MAC rounds than the cap is refused before one
// round runs, and a file above the size cap before it is parsed.
TEST(Pfx, RefusesFilesAboveTheRoundAndSizeCaps) {
  const TestPki& pki = TestPki::Shared();
  PfxContents c = OpenPfx(PfxOf(pki.company(), "1234"), "1234");
  // The zeros take the library's default algorithms and key rounds. The MAC rounds are set to
  // 0x10000 because 65536 needs three content bytes (01 00 00), leaving room to write a larger
  // number in place.
  PKCS12* p12 = PKCS12_create("1234", nullptr, c.key.get(), c.cert.get(), nullptr, 0, 0, 0, 0x10000, 0);
  ASSERT_NE(p12, nullptr);
  unsigned char* der = nullptr;
  // With a null pointer passed in, i2d_PKCS12 allocates the buffer itself; it is copied into a
  // string and released with OPENSSL_free.
  const int n = i2d_PKCS12(p12, &der);
  PKCS12_free(p12);
  ASSERT_GT(n, 0);
  std::string bytes(reinterpret_cast<char*>(der), static_cast<size_t>(n));
  OPENSSL_free(der);
  // The untouched file opens, as 65536 rounds are below the cap, so the refusal further down comes
  // from the changed count alone.
  EXPECT_EQ(OpenPfx(bytes, "1234").cert.SerialHex(), "009A123456789ABC");
  // The rounds are the file's last INTEGER: 65536 becomes 8388607.
  const std::string rounds("\x02\x03\x01\x00\x00", 5);
  // Proves that the INTEGER found is the very end of the file before its last three bytes are
  // overwritten.
  ASSERT_EQ(bytes.rfind(rounds), bytes.size() - rounds.size());
  // Three bytes replace three, so the enclosing DER lengths stay right, and a first byte of 7F
  // keeps the number positive.
  bytes.replace(bytes.size() - 3, 3, "\x7f\xff\xff");
  try {
    OpenPfx(bytes, "1234");
    ADD_FAILURE() << "no error";
  } catch (const PfxError& e) {
    EXPECT_EQ(e.kind(), PfxFailure::NotPfx);
    EXPECT_STREQ(e.what(), "Dados PFX inválidos: a verificação pede mais de 1000000 iterações.");
  }
  try {
    // One byte above the cap, filled with the SEQUENCE tag that a PKCS#12 file starts with.
    OpenPfx(std::string(kMaxPfxBytes + 1, '\x30'), "");
    ADD_FAILURE() << "no error";
  } catch (const PfxError& e) {
    EXPECT_EQ(e.kind(), PfxFailure::NotPfx);
    EXPECT_STREQ(e.what(), "Dados PFX inválidos: o arquivo excede 1 MB.");
  }
  EXPECT_FALSE(IsPfx(std::string(kMaxPfxBytes + 1, '\x30')));
  // Small files for the reader's fuzz harness.
  {
    const fs::path dir = quinvo::test_output::Folder("crypto-pfx");
    // Each stream is a temporary, closed and flushed at the end of its own statement.
    std::ofstream(dir / "empresa.pfx", std::ios::binary) << PfxOf(pki.company(), "1234");
    std::ofstream(dir / "empresa-legado.pfx", std::ios::binary) << PfxOf(pki.company(), "1234", true);
    std::ofstream(dir / "sem-senha.pfx", std::ios::binary) << PfxOf(pki.company(), "");
  }
}

TEST(Signatures, RsaSignVerifyAndDetachedCms) {
  const TestPki& pki = TestPki::Shared();
  PfxContents c = OpenPfx(PfxOf(pki.company(), "x"), "x");
  for (DigestAlg alg : {DigestAlg::SHA1, DigestAlg::SHA256, DigestAlg::SHA512}) {
    std::string sig = c.key.Sign(alg, "conteudo");
    // An RSA signature is as long as the modulus: 256 bytes for a 2048-bit key.
    EXPECT_EQ(sig.size(), 256u);
    EXPECT_TRUE(c.cert.Verify(alg, "conteudo", sig));
    EXPECT_FALSE(c.cert.Verify(alg, "conteudO", sig));
    // One flipped bit must be enough to make the signature fail.
    sig[10] ^= 1;
    EXPECT_FALSE(c.cert.Verify(alg, "conteudo", sig));
  }
  std::string cms = CmsSignDetached(c.cert, c.key, "corpo da mensagem");
  EXPECT_TRUE(CmsVerifyDetached(cms, "corpo da mensagem", pki.ca_pem()));
  EXPECT_FALSE(CmsVerifyDetached(cms, "corpo da mensagem!", pki.ca_pem()));
  EXPECT_FALSE(CmsVerifyDetached(cms, "corpo da mensagem", pki.server().cert_pem));  // untrusted issuer
}

// The prepared signer gives PKCS#1 v1.5's deterministic bytes, the same as a
// key set up for one signature, however many times it signs.
TEST(Signatures, PreparedSignerSignsAsTheKeyAgainAndAgain) {
  const TestPki& pki = TestPki::Shared();
  PfxContents c = OpenPfx(PfxOf(pki.company(), "x"), "x");
  pki_t::CertSpec spec;
  spec.cn = "OUTRA EMPRESA:11444777000161";
  PfxContents outra = OpenPfx(PfxOf(pki.Issue(spec), "x"), "x");
  for (DigestAlg alg : {DigestAlg::SHA1, DigestAlg::SHA256, DigestAlg::SHA512}) {
    SCOPED_TRACE(DigestName(alg));
    PreparedSigner s(c.key, alg);
    // The first text comes back after an empty and a long one, which would expose state left over
    // from earlier signatures.
    for (const std::string& data : std::vector<std::string>{"conteudo", "", std::string(100000, 'x'), "conteudo"}) {
      const std::string sig = s.Sign(data);
      EXPECT_EQ(sig, c.key.Sign(alg, data));
      EXPECT_TRUE(c.cert.Verify(alg, data, sig));
    }
    EXPECT_TRUE(s.PreparedFor(c.key, alg));
    // Picks a digest that differs from the signer's in every round of the loop.
    EXPECT_FALSE(s.PreparedFor(c.key, alg == DigestAlg::SHA1 ? DigestAlg::SHA256 : DigestAlg::SHA1));
    EXPECT_FALSE(s.PreparedFor(outra.key, alg));
    EXPECT_FALSE(s.PreparedFor(PrivateKey{}, alg));
  }
  EXPECT_TRUE(PreparedSigner{}.empty());
  // An empty signer answers false when asked what it was prepared for, but throws when told to
  // sign.
  EXPECT_FALSE(PreparedSigner{}.PreparedFor(c.key, DigestAlg::SHA1));
  EXPECT_THROW(PreparedSigner{}.Sign("x"), CryptoError);
  EXPECT_THROW(PreparedSigner(PrivateKey{}, DigestAlg::SHA1), CryptoError);
}

TEST(Store, ImportListFindOpenRemove) {
  const TestPki& pki = TestPki::Shared();
  fs::path dir = TestDir("store");
  // TestDir creates the parent but not "My", so the first List runs on a folder that does not
  // exist.
  PfxFolderStore store(dir / "My");
  EXPECT_TRUE(store.List().empty());  // missing folder
  EXPECT_THROW(store.Import(PfxOf(pki.company(), "1234"), "errada"), PfxError);
  EXPECT_TRUE(store.List().empty());  // nothing written on a wrong password

  StoreEntry e = store.Import(PfxOf(pki.company(), "1234", true), "1234");
  pki_t::CertSpec other;
  other.cn = "OUTRA EMPRESA:11444777000161";
  store.Import(PfxOf(pki.Issue(other), "abc"), "abc");

  struct stat st {};
  ASSERT_EQ(stat(e.pfx_file.c_str(), &st), 0);
  // The mask drops the file type bits; what remains must be read and write for the owner alone, as
  // the file holds a private key.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  auto list = store.List();
  ASSERT_EQ(list.size(), 2u);
  for (const auto& x : list) EXPECT_FALSE(x.pfx_file.empty());

  // Lower case, blanks and the missing 00 byte must not prevent the match.
  auto found = store.FindBySerial("9a 12 34 56 78 9a bc");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->cert.SubjectName().find("EMPRESA TESTE LTDA") != std::string::npos, true);
  EXPECT_EQ(store.Open(*found, "1234").cert.SerialHex(), "009A123456789ABC");
  // Importing does not unlock the entry: opening it still takes the file's own password.
  EXPECT_THROW(store.Open(*found, "0000"), PfxError);
  EXPECT_FALSE(store.FindBySerial("DEADBEEF"));

  EXPECT_TRUE(store.Remove("009A123456789ABC"));
  // Removing a serial that is already gone reports false instead of throwing, and the other
  // certificate stays in the store.
  EXPECT_FALSE(store.Remove("009A123456789ABC"));
  EXPECT_EQ(store.List().size(), 1u);
}

}  // namespace
