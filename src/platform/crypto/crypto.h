#pragma once
// OpenSSL 3 behind small value types: digests, HMAC, X.509 certificates,
// private keys, PKCS#12 and detached CMS. Bytes travel as std::string.
//
// The default and legacy providers are loaded once, on first use, so older
// PFX files (RC2-40, 3DES) open and RIPEMD-160 is available.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/exception.h"

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace quinvo::crypto {

class CryptoError : public quinvo::Exception {
 public:
  using quinvo::Exception::Exception;
};

// Loads the default and legacy providers (idempotent, thread-safe).
void EnsureProviders();
// OpenSSL's last queued error as "Error: <code> - <text>" (queue emptied).
std::string LastOpenSslError();

enum class DigestAlg { MD2, MD4, MD5, RMD160, SHA1, SHA256, SHA512 };

// OpenSSL name ("md5", "sha1", "rmd160" ...).
const char* DigestName(DigestAlg alg);
// Whether this OpenSSL build can compute it (MD2 usually not).
bool DigestAvailable(DigestAlg alg);
// Raw digest. Throws CryptoError when the digest is not available.
std::string Digest(DigestAlg alg, std::string_view data);
size_t DigestSize(DigestAlg alg);
size_t DigestBlockSize(DigestAlg alg);

// Incremental digest for streams and files.
class DigestContext {
 public:
  explicit DigestContext(DigestAlg alg);
  ~DigestContext();
  DigestContext(const DigestContext&) = delete;
  DigestContext& operator=(const DigestContext&) = delete;
  void Update(std::string_view data);
  std::string Final();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::string Hmac(DigestAlg alg, std::string_view key, std::string_view data);

// A whole number drawn uniformly from 0 to bound - 1 by OpenSSL's CSPRNG
// (bound 0 or 1 gives 0), or by the source a test sets. CryptoError when
// the generator fails.
uint32_t RandomBelow(uint32_t bound);
// Replaces the source of RandomBelow (it gets the bound and must give a
// number below it); an empty function restores OpenSSL's. For tests.
void SetRandomSource(std::function<uint32_t(uint32_t bound)> source);

class Certificate {
 public:
  Certificate() = default;
  static Certificate FromDer(std::string_view der);     // throws CryptoError
  static Certificate FromPem(std::string_view pem);     // first certificate
  static std::optional<Certificate> TryFromDerOrPem(std::string_view data);
  // Takes one reference of x.
  static Certificate Wrap(X509* x);

  bool empty() const { return !x_; }
  X509* get() const { return x_.get(); }

  // Serial as Windows shows it: the DER INTEGER's content bytes (a leading
  // 00 sign byte kept) in upper-case hexadecimal, most significant first.
  std::string SerialHex() const;
  std::string ThumbprintSha1() const;  // upper-case hex
  // Short names in certificate order joined by ", " ("C=BR, O=ICP-Brasil, CN=...").
  std::string SubjectName() const;
  std::string IssuerName() const;
  std::chrono::system_clock::time_point NotBefore() const;
  std::chrono::system_clock::time_point NotAfter() const;
  std::string Der() const;
  std::string Pem() const;
  // ICP-Brasil other names of subjectAltName: the raw value text of
  // 2.16.76.1.3.3 (CNPJ) or 2.16.76.1.3.1 (holder data: birth date, CPF, ...).
  std::string OtherName(std::string_view oid) const;
  // The CNPJ (14 characters of 2.16.76.1.3.3) or, failing that, the CPF
  // (11 characters from the 9th of 2.16.76.1.3.1); empty when neither.
  std::string CnpjOrCpfFromExtensions() const;

  // RSA PKCS#1 v1.5 verification of a signature over data.
  bool Verify(DigestAlg alg, std::string_view data, std::string_view signature) const;

 private:
  std::shared_ptr<X509> x_;
};

class PrivateKey {
 public:
  PrivateKey() = default;
  static PrivateKey FromPem(std::string_view pem, const std::string& password = {});
  // An unencrypted key in binary form (PKCS#8 or PKCS#1 DER); throws CryptoError.
  static PrivateKey FromDer(std::string_view der);
  static PrivateKey Wrap(EVP_PKEY* k);  // takes one reference
  bool empty() const { return !k_; }
  EVP_PKEY* get() const { return k_.get(); }
  // RSA PKCS#1 v1.5 signature of the digest of data.
  std::string Sign(DigestAlg alg, std::string_view data) const;
  // Unencrypted PKCS#8 PEM (for the in-memory TLS identity only).
  std::string Pem() const;
  bool Matches(const Certificate& cert) const;

 private:
  std::shared_ptr<EVP_PKEY> k_;
};

// A private key made ready once for many RSA PKCS#1 v1.5 signatures with one
// digest: each signature starts from a copy of the prepared context, so the
// key and the digest are looked up and set up only here. It keeps its key
// alive; one signer serves one thread at a time.
class PreparedSigner {
 public:
  PreparedSigner() = default;
  // Throws CryptoError as PrivateKey::Sign does.
  PreparedSigner(const PrivateKey& key, DigestAlg alg);
  bool empty() const { return !impl_; }
  // Whether it was prepared for this very key and digest.
  bool PreparedFor(const PrivateKey& key, DigestAlg alg) const;
  // The same bytes as key.Sign(alg, data).
  std::string Sign(std::string_view data) const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

enum class PfxFailure { NotPfx, WrongPassword, NoPrivateKey };

class PfxError : public CryptoError {
 public:
  PfxError(PfxFailure kind, const std::string& message) : CryptoError(message), kind_(kind) {}
  PfxFailure kind() const { return kind_; }

 private:
  PfxFailure kind_;
};

struct PfxContents {
  Certificate cert;  // the certificate that matches the key
  PrivateKey key;
  std::vector<Certificate> chain;  // the other certificates of the file
};

// The largest PKCS#12 file opened (a certificate with its chain is a few KB)
// and the most key-derivation rounds its MAC may ask for: every round is
// work done before the password is known to be right.
inline constexpr size_t kMaxPfxBytes = size_t{1} << 20;
inline constexpr long kMaxPfxMacIterations = 1000000;

// Opens PKCS#12 bytes. Throws PfxError (NotPfx for bytes above the cap or a
// MAC that asks for more rounds than the cap).
PfxContents OpenPfx(std::string_view pfx, const std::string& password);
bool IsPfx(std::string_view data);
// PKCS#12 of cert, key and chain, with current algorithms.
std::string MakePfx(const PfxContents& contents, const std::string& password);

// What a detached CMS signature signs besides the body: the usual signed
// attributes (content type, signing time, digest; no S/MIME capabilities),
// or none, so that the signature is over the body's SHA-256 digest itself.
enum class CmsAttributes { Signed, None };
// Detached CMS signature (DER) of body: binary, SHA-256, signer certificate
// included (the only one).
std::string CmsSignDetached(const Certificate& cert, const PrivateKey& key, std::string_view body,
                            CmsAttributes attributes = CmsAttributes::Signed);
// Verifies a detached CMS signature against body; the signer certificate
// must be issued by one of trusted (PEM bundle) when that is not empty.
bool CmsVerifyDetached(std::string_view cms_der, std::string_view body, std::string_view trusted_pem = {});

// Serials compare ignoring case, blanks and leading zero bytes.
std::string NormalizeSerial(std::string_view serial);
bool SerialEquals(std::string_view a, std::string_view b);

}  // namespace quinvo::crypto
