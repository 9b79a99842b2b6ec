/*
 * Builds certificates for tests with OpenSSL, each signed for real by a CA made in the same
 * process. Make does the work for both kinds: it takes a key from a pool kept on disk, fills in
 * the certificate from a CertSpec, signs it and hands everything out as PEM and DER. Later steps,
 * such as issuing or packing a PFX, parse that PEM again, so no OpenSSL object outlives the call
 * that made it. The results of many calls are checked through Check, which throws and so fails the
 * test that asked.
 */
#include "platform/crypto/testing/test_pki.h"
#include "platform/base/testing/test_output.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace quinvo::crypto::testing {

namespace {

// The free function is part of the type, so these pointers carry no deleter and need none when
// constructed.
template <typename T, void (*F)(T*)>
struct Del {
  void operator()(T* p) const { F(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Del<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Del<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Del<BIO, BIO_free_all>>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test pki: ") + what);
}

Key NewKey() {
  Key k(EVP_RSA_gen(2048));
  Check(k != nullptr, "keygen");
  return k;
}

std::string KeyPem(EVP_PKEY* k) {
  std::unique_ptr<BIO, Del<BIO, BIO_free_all>> b(BIO_new(BIO_s_mem()));
  // No cipher is given, so the key is written unencrypted.
  PEM_write_bio_PrivateKey(b.get(), k, nullptr, nullptr, 0, nullptr, nullptr);
  char* p = nullptr;
  // p points into memory owned by the BIO, so the text must be copied before the BIO is freed.
  long n = BIO_get_mem_data(b.get(), &p);
  return std::string(p, static_cast<size_t>(n));
}

// RSA key generation is slow under the sanitizers: every test process of a
// run shares one pool of keys kept in the test output folder.
std::vector<std::string>& KeyPool() {
  static std::vector<std::string> pool;
  return pool;
}
// Counts within one process; atomic so that threads issuing certificates at once get different
// turns.
std::atomic<size_t> g_next_key{0};

std::string ReadAllFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Fills the pool on the first call and returns at once on later ones. Keys found on disk are
// reused, missing ones are generated and saved for the next process.
void LoadKeyPool() {
  constexpr int kKeys = 6;
  auto& pool = KeyPool();
  if (!pool.empty()) return;
  const std::filesystem::path dir = quinvo::test_output::Folder("test-pki-keys");
  std::error_code ec;
  int fd = ::open((dir / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // Waits while another process holds the lock, so one of them generates the keys and the others
  // then find the files ready.
  if (fd >= 0) ::flock(fd, LOCK_EX);
  for (int i = 0; i < kKeys; ++i) {
    std::filesystem::path f = dir / ("key" + std::to_string(i) + ".pem");
    std::string pem = std::filesystem::exists(f) ? ReadAllFile(f) : std::string();
    // A file without the PEM marker, for instance an empty one, is treated like a missing one and
    // made again.
    if (pem.find("PRIVATE KEY") == std::string::npos) {
      Key k = NewKey();
      pem = KeyPem(k.get());
      std::filesystem::path tmp = f;
      tmp += ".tmp";
      { std::ofstream o(tmp, std::ios::binary | std::ios::trunc); o << pem; }
      // Renaming puts the finished file in place in one step, under the name later runs look for.
      std::filesystem::rename(tmp, f, ec);
    }
    pool.push_back(pem);
  }
  if (fd >= 0) {
    ::flock(fd, LOCK_UN);
    ::close(fd);
  }
}

Key ParseKey(const std::string& pem);

// The CA keeps key 0; end certificates take the others in turn.
Key PoolKey(bool is_ca) {
  LoadKeyPool();
  auto& pool = KeyPool();
  if (is_ca) return ParseKey(pool[0]);
  // With six keys the turns give the indexes 1 to 5 and then 1 again, so the sixth end certificate
  // of a process has the same key as the first. Tests must not rely on every certificate having
  // its own key.
  return ParseKey(pool[1 + g_next_key++ % (pool.size() - 1)]);
}

std::string BioText(BIO* b) {
  char* p = nullptr;
  long n = BIO_get_mem_data(b, &p);
  return std::string(p, static_cast<size_t>(n));
}

Key ParseKey(const std::string& pem) {  // NOLINT
  Bio b(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  Key k(PEM_read_bio_PrivateKey(b.get(), nullptr, nullptr, nullptr));
  Check(k != nullptr, "parse key");
  return k;
}

Cert ParseCert(const std::string& pem) {
  Bio b(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  Cert c(PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr));
  Check(c != nullptr, "parse cert");
  return c;
}

// The context tells OpenSSL which certificates to take key identifiers from, as the values "hash"
// and "keyid" need. X509_add_ext stores a copy, so the extension made here is freed.
void AddExt(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ex = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ex != nullptr, "extension");
  X509_add_ext(cert, ex, -1);
  X509_EXTENSION_free(ex);
}

// Ownership moves inwards to outwards: the type takes the octet string and the name takes the type
// and the object identifier. The caller frees the name alone, here through the stack it is pushed
// on.
GENERAL_NAME* OtherName(const char* oid, const std::string& value) {
  GENERAL_NAME* gn = GENERAL_NAME_new();
  ASN1_OCTET_STRING* os = ASN1_OCTET_STRING_new();
  ASN1_OCTET_STRING_set(os, reinterpret_cast<const unsigned char*>(value.data()),
                        static_cast<int>(value.size()));
  ASN1_TYPE* t = ASN1_TYPE_new();
  ASN1_TYPE_set(t, V_ASN1_OCTET_STRING, os);
  GENERAL_NAME_set0_othername(gn, OBJ_txt2obj(oid, 1), t);
  return gn;
}

Issued Make(const CertSpec& s, bool is_ca, const Issued* issuer) {
  Key key = PoolKey(is_ca);
  Cert cert(X509_new());
  // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
  X509_set_version(cert.get(), 2);
  std::vector<uint8_t> serial = s.serial;
  if (serial.empty()) {
    serial.resize(12);
    RAND_bytes(serial.data(), static_cast<int>(serial.size()));
    // Keeps the first byte between 0x10 and 0x3F, so the number is positive and keeps its full 12
    // bytes: 0xC5 becomes 0x05, then 0x15.
    serial[0] = static_cast<uint8_t>((serial[0] & 0x3F) | 0x10);
  }
  BIGNUM* bn = BN_bin2bn(serial.data(), static_cast<int>(serial.size()), nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  // Days are added to the current time, so a negative value lies in the past; two negative limits
  // give an expired certificate.
  X509_time_adj_ex(X509_getm_notBefore(cert.get()), static_cast<int>(s.not_before_days), 0, nullptr);
  X509_time_adj_ex(X509_getm_notAfter(cert.get()), static_cast<int>(s.not_after_days), 0, nullptr);
  // Has to come before the extensions, because the subject key identifier is a hash of this key.
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  auto add = [&](const char* f, const std::string& v) {
    // An empty field is left out of the subject altogether.
    if (!v.empty())
      X509_NAME_add_entry_by_txt(name, f, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(v.c_str()), -1, -1, 0);
  };
  add("C", s.c);
  add("O", s.o);
  add("OU", s.ou);
  add("CN", s.cn);

  Cert issuer_cert;
  Key issuer_key;
  if (issuer) {
    issuer_cert = ParseCert(issuer->cert_pem);
    issuer_key = ParseKey(issuer->key_pem);
  }
  // Without an issuer the certificate names and signs itself, which is how the CA is made.
  X509* icert = issuer ? issuer_cert.get() : cert.get();
  EVP_PKEY* ikey = issuer ? issuer_key.get() : key.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(icert));

  if (is_ca) {
    AddExt(cert.get(), icert, NID_basic_constraints, "critical,CA:TRUE");
    AddExt(cert.get(), icert, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExt(cert.get(), icert, NID_basic_constraints, "CA:FALSE");
    AddExt(cert.get(), icert, NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment");
    std::string eku;
    if (s.server) eku = "serverAuth";
    // With both flags set the text becomes "serverAuth,clientAuth,emailProtection"; with neither,
    // the extension is left out.
    if (s.client) eku += std::string(eku.empty() ? "" : ",") + "clientAuth,emailProtection";
    if (!eku.empty()) AddExt(cert.get(), icert, NID_ext_key_usage, eku.c_str());
  }
  AddExt(cert.get(), icert, NID_subject_key_identifier, "hash");
  // Copies the issuer's subject key identifier, so the CA must carry one; "always" turns its
  // absence into an error.
  if (issuer) AddExt(cert.get(), icert, NID_authority_key_identifier, "keyid:always");

  GENERAL_NAMES* sans = sk_GENERAL_NAME_new_null();
  if (!s.cnpj_othername.empty()) sk_GENERAL_NAME_push(sans, OtherName("2.16.76.1.3.3", s.cnpj_othername));
  if (!s.cpf_othername.empty()) sk_GENERAL_NAME_push(sans, OtherName("2.16.76.1.3.1", s.cpf_othername));
  for (const auto& ip : s.ip_sans) {
    GENERAL_NAME* gn = a2i_GENERAL_NAME(nullptr, nullptr, nullptr, GEN_IPADD, ip.c_str(), 0);
    Check(gn != nullptr, "ip san");
    sk_GENERAL_NAME_push(sans, gn);
  }
  for (const auto& dns : s.dns_sans) {
    GENERAL_NAME* gn = a2i_GENERAL_NAME(nullptr, nullptr, nullptr, GEN_DNS, dns.c_str(), 0);
    sk_GENERAL_NAME_push(sans, gn);
  }
  // The extension is added just when there is a name to put in it. It gets an encoded copy, so the
  // stack and its names are still freed here.
  if (sk_GENERAL_NAME_num(sans) > 0) X509_add1_ext_i2d(cert.get(), NID_subject_alt_name, sans, 0, 0);
  GENERAL_NAMES_free(sans);

  // Signing comes last because the signature covers all fields and extensions set above. X509_sign
  // returns the signature's length, hence the comparison with zero.
  Check(X509_sign(cert.get(), ikey, EVP_sha256()) > 0, "sign");

  Issued out;
  Bio cb(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(cb.get(), cert.get());
  out.cert_pem = BioText(cb.get());
  Bio kb(BIO_new(BIO_s_mem()));
  PEM_write_bio_PrivateKey(kb.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  out.key_pem = BioText(kb.get());
  unsigned char* der = nullptr;
  // With a null pointer OpenSSL allocates the buffer itself, and it must go back through
  // OPENSSL_free.
  int n = i2d_X509(cert.get(), &der);
  out.cert_der.assign(der, der + n);
  OPENSSL_free(der);
  return out;
}

}  // namespace

TestPki::TestPki() {
  CertSpec ca;
  ca.cn = "AC TESTE QUINVO";
  ca.o = "ICP-Brasil";
  ca.not_after_days = 3650;
  // The CA has to exist before the first Issue, which signs with ca_.
  ca_ = Make(ca, true, nullptr);

  CertSpec co;
  co.cn = "EMPRESA TESTE LTDA:11222333000181";
  co.ou = "Certificado PJ A1";
  co.cnpj_othername = "11222333000181";
  // As a number the leading 00 is dropped, but 0x9A has its top bit set, so DER puts a 00 in front
  // again to keep the serial positive. This exercises code that compares or prints serials.
  co.serial = {0x00, 0x9A, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
  company_ = Issue(co);

  CertSpec sv;
  sv.cn = "127.0.0.1";
  sv.o = "Servidor Teste";
  sv.ip_sans = {"127.0.0.1"};
  sv.dns_sans = {"localhost"};
  sv.server = true;
  sv.client = false;
  server_ = Issue(sv);
}

Issued TestPki::Issue(const CertSpec& spec) const { return Make(spec, false, &ca_); }

std::vector<uint8_t> TestPki::Pfx(const Issued& issued, const std::string& password, bool legacy) const {
  if (legacy) {
    // Loading a provider by name stops OpenSSL from loading the default one by itself, so both are
    // loaded. The static variables do this once and keep them for the rest of the process.
    static OSSL_PROVIDER* leg = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER* def = OSSL_PROVIDER_load(nullptr, "default");
    (void)leg;
    (void)def;
  }
  Cert cert = ParseCert(issued.cert_pem);
  Key key = ParseKey(issued.key_pem);
  Cert ca = ParseCert(ca_.cert_pem);
  STACK_OF(X509)* chain = sk_X509_new_null();
  // The stack borrows the certificate: sk_X509_free releases the list alone, and ca frees the
  // certificate at the end.
  sk_X509_push(chain, ca.get());
  // Zero leaves the choice of algorithm to the library's defaults.
  int key_nid = legacy ? NID_pbe_WithSHA1And3_Key_TripleDES_CBC : 0;
  int cert_nid = legacy ? NID_pbe_WithSHA1And40BitRC2_CBC : 0;
  PKCS12* p12 = PKCS12_create(password.c_str(), "cert", key.get(), cert.get(), chain, key_nid, cert_nid, 0, 0, 0);
  sk_X509_free(chain);
  Check(p12 != nullptr, "pkcs12");
  unsigned char* der = nullptr;
  int n = i2d_PKCS12(p12, &der);
  std::vector<uint8_t> out(der, der + n);
  OPENSSL_free(der);
  PKCS12_free(p12);
  return out;
}

const TestPki& TestPki::Shared() {
  // Built on first use and once per process, even when several threads ask; being const, it can be
  // shared between tests.
  static const TestPki pki;
  return pki;
}

void WriteFile(const std::filesystem::path& p, const std::string& data) {
  // Missing parent folders are created, and an existing file is overwritten.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
  Check(f.good(), "write file");
}

void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& data) {
  WriteFile(p, std::string(data.begin(), data.end()));
}

}  // namespace quinvo::crypto::testing
