/*
 * Wraps OpenSSL digests, certificates, private keys, PFX files and CMS messages in types that own
 * their handles. Certificates and keys hold shared, reference-counted handles, so copies are cheap
 * and may be empty. Digest lookups and PFX opening first load the providers, once for the process.
 * Failures become exceptions carrying the last OpenSSL error, while yes-or-no checks return false
 * and clear the error queue, so a later message does not report an old error. The random source at
 * the end is process-wide and guarded by a mutex.
 */
#include "platform/crypto/crypto.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cctype>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/base/text.h"
#include "platform/crypto/encoding.h"

namespace quinvo::crypto {

namespace {

struct BioDel {
  void operator()(BIO* b) const { BIO_free_all(b); }
};
using Bio = std::unique_ptr<BIO, BioDel>;

// The BIO reads the caller's bytes in place without copying them, so data must outlive it.
Bio MemBuf(std::string_view data) {
  return Bio(BIO_new_mem_buf(data.data(), static_cast<int>(data.size())));
}

// The pointer belongs to the BIO, so the bytes are copied out before the BIO is freed.
std::string BioBytes(BIO* b) {
  char* p = nullptr;
  long n = BIO_get_mem_data(b, &p);
  return n > 0 ? std::string(p, static_cast<size_t>(n)) : std::string();
}

// Null when OpenSSL does not know the name. The result is a shared library object and is not
// freed.
const EVP_MD* FetchMd(DigestAlg alg) {
  EnsureProviders();
  return EVP_get_digestbyname(DigestName(alg));
}

// A missing or unreadable time gives the epoch. ASN1_TIME_to_tm yields UTC fields, hence timegm
// and not mktime, which would apply the local zone.
std::chrono::system_clock::time_point AsnTime(const ASN1_TIME* t) {
  struct tm tm {};
  if (!t || ASN1_TIME_to_tm(t, &tm) != 1) return {};
  return std::chrono::system_clock::from_time_t(timegm(&tm));
}

// Gives the parts in the order the certificate stores them, in the form "C=BR, CN=Name". An
// attribute without a short name in OpenSSL is shown by its dotted OID.
std::string NameText(const X509_NAME* name) {
  std::string out;
  int n = X509_NAME_entry_count(name);
  for (int i = 0; i < n; ++i) {
    const X509_NAME_ENTRY* e = X509_NAME_get_entry(name, i);
    const ASN1_OBJECT* o = X509_NAME_ENTRY_get_object(e);
    int nid = OBJ_obj2nid(o);
    const char* sn = nid != NID_undef ? OBJ_nid2sn(nid) : nullptr;
    char oidbuf[80];
    if (!sn) {
      OBJ_obj2txt(oidbuf, sizeof oidbuf, o, 1);
      sn = oidbuf;
    }
    unsigned char* utf8 = nullptr;
    // A negative length means that the conversion failed; utf8 stays null then, which OPENSSL_free
    // accepts, and the attribute appears with an empty value.
    int len = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(e));
    if (!out.empty()) out += ", ";
    out += sn;
    out += '=';
    if (len > 0) out.append(reinterpret_cast<char*>(utf8), static_cast<size_t>(len));
    OPENSSL_free(utf8);
  }
  return out;
}

// The content of an other-name value: an OCTET STRING's bytes, or the text
// of any string type.
std::string OtherNameValue(const ASN1_TYPE* v) {
  if (!v) return {};
  switch (v->type) {
    case V_ASN1_OCTET_STRING:
    case V_ASN1_UTF8STRING:
    case V_ASN1_PRINTABLESTRING:
    case V_ASN1_IA5STRING:
    case V_ASN1_VISIBLESTRING:
    case V_ASN1_T61STRING: {
      // These types share the ASN1_STRING layout. The length is passed on explicitly because the
      // content may hold NUL bytes.
      const ASN1_STRING* s = v->value.asn1_string;
      return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)),
                         static_cast<size_t>(ASN1_STRING_length(s)));
    }
    default:
      return {};
  }
}

// isspace and NUL bytes at both ends.
std::string TrimSpaces(std::string s) { return text::Trim(s, std::string_view(" \t\n\v\f\r\0", 7)); }

}  // namespace

// The providers stay loaded for the life of the process; their handles are
// kept here, so they stay reachable after the library's own clean-up at exit.
OSSL_PROVIDER* g_default_provider = nullptr;
// Null when the provider cannot be loaded; digests it supplies, such as MD4, are then unavailable.
OSSL_PROVIDER* g_legacy_provider = nullptr;

void EnsureProviders() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Loading any provider by name turns off OpenSSL's automatic use of the default one, so the
    // default must be loaded explicitly beside the legacy one.
    g_default_provider = OSSL_PROVIDER_load(nullptr, "default");
    g_legacy_provider = OSSL_PROVIDER_load(nullptr, "legacy");  // may be absent; PFX of current form still opens
    // A failed legacy load leaves entries in the error queue, which a later LastOpenSslError would
    // report as its own.
    ERR_clear_error();
  });
}

// Reports the newest entry and then empties this thread's queue, so a second call in a row gives
// code 0 and no text.
std::string LastOpenSslError() {
  unsigned long code = ERR_peek_last_error();
  char buf[256] = {0};
  if (code) ERR_error_string_n(code, buf, sizeof buf);
  ERR_clear_error();
  return "Error: " + std::to_string(code) + " - " + buf;
}

const char* DigestName(DigestAlg alg) {
  switch (alg) {
    case DigestAlg::MD2: return "md2";
    case DigestAlg::MD4: return "md4";
    case DigestAlg::MD5: return "md5";
    case DigestAlg::RMD160: return "rmd160";
    case DigestAlg::SHA1: return "sha1";
    case DigestAlg::SHA256: return "sha256";
    case DigestAlg::SHA512: return "sha512";
  }
  return "sha1";
}

// Finding the name is not enough: the algorithm is looked for in the loaded providers at
// initialisation, so only that step shows whether it can be used.
bool DigestAvailable(DigestAlg alg) {
  const EVP_MD* md = FetchMd(alg);
  if (!md) return false;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  bool ok = EVP_DigestInit_ex(ctx, md, nullptr) == 1;
  EVP_MD_CTX_free(ctx);
  ERR_clear_error();
  return ok;
}

size_t DigestSize(DigestAlg alg) {
  switch (alg) {
    case DigestAlg::MD2:
    case DigestAlg::MD4:
    case DigestAlg::MD5: return 16;
    case DigestAlg::RMD160:
    case DigestAlg::SHA1: return 20;
    case DigestAlg::SHA256: return 32;
    case DigestAlg::SHA512: return 64;
  }
  return 0;
}

// The input block in bytes, which Hmac needs for its padding; it is not the digest size. SHA256
// has blocks of 64 and a result of 32.
size_t DigestBlockSize(DigestAlg alg) {
  switch (alg) {
    case DigestAlg::MD2: return 16;
    case DigestAlg::SHA512: return 128;
    default: return 64;
  }
}

struct DigestContext::Impl {
  EVP_MD_CTX* ctx = nullptr;
};

DigestContext::DigestContext(DigestAlg alg) : impl_(std::make_unique<Impl>()) {
  const EVP_MD* md = FetchMd(alg);
  impl_->ctx = EVP_MD_CTX_new();
  if (!md || EVP_DigestInit_ex(impl_->ctx, md, nullptr) != 1) {
    // The destructor does not run when a constructor throws, so the context is freed by hand here.
    EVP_MD_CTX_free(impl_->ctx);
    impl_->ctx = nullptr;
    throw CryptoError(std::string("Erro ao carregar Digest: ") + DigestName(alg) + "\r\n" + LastOpenSslError());
  }
}

DigestContext::~DigestContext() {
  if (impl_->ctx) EVP_MD_CTX_free(impl_->ctx);
}

void DigestContext::Update(std::string_view data) {
  if (!data.empty()) EVP_DigestUpdate(impl_->ctx, data.data(), data.size());
}

// Ends the computation: the context takes no further Update after this.
std::string DigestContext::Final() {
  unsigned char buf[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_DigestFinal_ex(impl_->ctx, buf, &n);
  return std::string(reinterpret_cast<char*>(buf), n);
}

std::string Digest(DigestAlg alg, std::string_view data) {
  DigestContext c(alg);
  c.Update(data);
  return c.Final();
}

// Hashes the inner pad with the data, then the outer pad with that result. Both pads are one block
// long, so the block size must be right for the digest.
std::string Hmac(DigestAlg alg, std::string_view key, std::string_view data) {
  // RFC 2104 over our own digests, so every digest the provider has works.
  const size_t block = DigestBlockSize(alg);
  std::string k(key);
  // With SHA256, a key of 100 bytes is hashed to 32 and then filled with zeros to 64; a key of
  // exactly 64 is used as it is.
  if (k.size() > block) k = Digest(alg, k);
  k.resize(block, '\0');
  std::string ipad(block, '\0'), opad(block, '\0');
  for (size_t i = 0; i < block; ++i) {
    ipad[i] = static_cast<char>(k[i] ^ 0x36);
    opad[i] = static_cast<char>(k[i] ^ 0x5c);
  }
  std::string inner = Digest(alg, ipad + std::string(data));
  return Digest(alg, opad + inner);
}

// ---- Certificate ----

Certificate Certificate::Wrap(X509* x) {
  Certificate c;
  if (x) {
    // Takes a reference of its own, so the caller keeps its own and must still release it. A null
    // pointer gives an empty certificate.
    X509_up_ref(x);
    c.x_.reset(x, X509_free);
  }
  return c;
}

Certificate Certificate::FromDer(std::string_view der) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
  if (!x) throw CryptoError("Certificado inválido: " + LastOpenSslError());
  Certificate c;
  // d2i_X509 returned a fresh reference, which is taken over here without adding another.
  c.x_.reset(x, X509_free);
  return c;
}

Certificate Certificate::FromPem(std::string_view pem) {
  Bio b = MemBuf(pem);
  // Reads the first certificate block; any that follow in the text are ignored.
  X509* x = PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr);
  if (!x) throw CryptoError("Certificado inválido: " + LastOpenSslError());
  Certificate c;
  c.x_.reset(x, X509_free);
  return c;
}

std::optional<Certificate> Certificate::TryFromDerOrPem(std::string_view data) {
  try {
    // The PEM marker decides the format, and there is no second try with the other one. Parse
    // failures become an empty optional.
    if (data.find("-----BEGIN") != std::string_view::npos) return FromPem(data);
    return FromDer(data);
  } catch (const CryptoError&) {
    return std::nullopt;
  }
}

// Takes the serial from its DER encoding, so the sign byte stays: 0x8F is encoded as 02 02 00 8F
// and gives "008F". Compare with SerialEquals, which drops such leading zeros.
std::string Certificate::SerialHex() const {
  if (!x_) return {};
  const ASN1_INTEGER* s = X509_get0_serialNumber(x_.get());
  unsigned char* der = nullptr;
  int n = i2d_ASN1_INTEGER(s, &der);
  if (n <= 2) {
    OPENSSL_free(der);
    return {};
  }
  // Skip tag and length (short or long form).
  size_t off = 2;
  // In the long form, the low seven bits of the first length byte count the length bytes that
  // follow: 0x81 means one more, so the content starts at 3.
  if (der[1] & 0x80) off += der[1] & 0x7F;
  std::string bytes(reinterpret_cast<char*>(der) + off, static_cast<size_t>(n) - off);
  OPENSSL_free(der);
  return HexUpper(bytes);
}

std::string Certificate::ThumbprintSha1() const {
  if (!x_) return {};
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  X509_digest(x_.get(), EVP_sha1(), md, &n);
  return HexUpper(std::string_view(reinterpret_cast<char*>(md), n));
}

std::string Certificate::SubjectName() const { return x_ ? NameText(X509_get_subject_name(x_.get())) : ""; }
std::string Certificate::IssuerName() const { return x_ ? NameText(X509_get_issuer_name(x_.get())) : ""; }
std::chrono::system_clock::time_point Certificate::NotBefore() const {
  // An empty certificate gives the epoch, the same value as an unreadable date.
  return x_ ? AsnTime(X509_get0_notBefore(x_.get())) : std::chrono::system_clock::time_point{};
}
std::chrono::system_clock::time_point Certificate::NotAfter() const {
  return x_ ? AsnTime(X509_get0_notAfter(x_.get())) : std::chrono::system_clock::time_point{};
}

std::string Certificate::Der() const {
  if (!x_) return {};
  unsigned char* der = nullptr;
  int n = i2d_X509(x_.get(), &der);
  std::string out(reinterpret_cast<char*>(der), n > 0 ? static_cast<size_t>(n) : 0);
  OPENSSL_free(der);
  return out;
}

std::string Certificate::Pem() const {
  if (!x_) return {};
  Bio b(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(b.get(), x_.get());
  return BioBytes(b.get());
}

std::string Certificate::OtherName(std::string_view oid) const {
  if (!x_) return {};
  // This is a decoded copy of the extension, owned here and freed below together with its entries.
  auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(x_.get(), NID_subject_alt_name, nullptr, nullptr));
  if (!names) return {};
  std::string result;
  ASN1_OBJECT* want = OBJ_txt2obj(std::string(oid).c_str(), 1);
  // A malformed OID leaves want null and skips the loop, so the result is empty. The first entry
  // with the OID wins.
  for (int i = 0; want && i < sk_GENERAL_NAME_num(names); ++i) {
    const GENERAL_NAME* gn = sk_GENERAL_NAME_value(names, i);
    if (gn->type != GEN_OTHERNAME) continue;
    if (OBJ_cmp(gn->d.otherName->type_id, want) != 0) continue;
    result = OtherNameValue(gn->d.otherName->value);
    break;
  }
  ASN1_OBJECT_free(want);
  GENERAL_NAMES_free(names);
  ERR_clear_error();
  return result;
}

std::string Certificate::CnpjOrCpfFromExtensions() const {
  // Trimmed first, because the cuts below go by position and padding in front would shift them.
  std::string cnpj = TrimSpaces(OtherName("2.16.76.1.3.3"));
  if (!cnpj.empty()) return cnpj.substr(0, 14);
  std::string holder = TrimSpaces(OtherName("2.16.76.1.3.1"));
  // The first 8 characters are another field, so the number is at positions 8 to 18. A value of 8
  // characters or fewer has none and gives an empty result.
  if (holder.size() > 8) return holder.substr(8, 11);
  return {};
}

// False covers a wrong signature as well as an empty certificate, an unavailable digest or an
// unusable key; callers cannot tell them apart.
bool Certificate::Verify(DigestAlg alg, std::string_view data, std::string_view sig) const {
  if (!x_) return false;
  const EVP_MD* md = FetchMd(alg);
  // Borrowed from the certificate, so it is not freed here.
  EVP_PKEY* pub = X509_get0_pubkey(x_.get());
  if (!md || !pub) return false;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // OpenSSL returns 0 for a mismatch and may return a negative value for an error, so the test is
  // for exactly 1.
  bool ok = EVP_DigestVerifyInit(ctx, nullptr, md, nullptr, pub) == 1 &&
            EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                             reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
  EVP_MD_CTX_free(ctx);
  ERR_clear_error();
  return ok;
}

// ---- PrivateKey ----

PrivateKey PrivateKey::Wrap(EVP_PKEY* k) {
  PrivateKey p;
  if (k) {
    // As with certificates, the wrapper adds its own reference and the caller still releases the
    // one it holds.
    EVP_PKEY_up_ref(k);
    p.k_.reset(k, EVP_PKEY_free);
  }
  return p;
}

PrivateKey PrivateKey::FromPem(std::string_view pem, const std::string& password) {
  Bio b = MemBuf(pem);
  // With no callback given, OpenSSL takes the last argument itself as a NUL-terminated passphrase.
  EVP_PKEY* k = PEM_read_bio_PrivateKey(b.get(), nullptr, nullptr,
                                        password.empty() ? nullptr : const_cast<char*>(password.c_str()));
  if (!k) throw CryptoError("Chave privada inválida: " + LastOpenSslError());
  PrivateKey p;
  p.k_.reset(k, EVP_PKEY_free);
  return p;
}

PrivateKey PrivateKey::FromDer(std::string_view der) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
  // Works out the key type from the data, so the caller need not know whether it is RSA or EC.
  EVP_PKEY* k = d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(der.size()));
  if (!k) throw CryptoError("Chave privada inválida: " + LastOpenSslError());
  PrivateKey r;
  r.k_.reset(k, EVP_PKEY_free);
  return r;
}

namespace {

// The signature of data through a context made ready by EVP_DigestSignInit
// for key (consumed: a context signs once, so OpenSSL need not keep a copy
// of it for another final step).
bool AssinarComContexto(EVP_MD_CTX* ctx, EVP_PKEY* key, std::string_view data, std::string& out) {
  // This is the largest signature the key can make. ECDSA signatures vary in length and are often
  // shorter, which is why out is resized again after signing.
  const int tamanho = EVP_PKEY_get_size(key);
  if (tamanho <= 0) return false;
  size_t len = static_cast<size_t>(tamanho);
  out.resize(len);
  EVP_MD_CTX_set_flags(ctx, EVP_MD_CTX_FLAG_FINALISE);
  if (EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                     reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
    return false;
  out.resize(len);
  return true;
}

struct MdCtxDel {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxDel>;

// A context ready to sign data's digest with key.
MdCtx PrepararAssinatura(EVP_PKEY* key, DigestAlg alg) {
  if (!key) throw CryptoError("Chave privada não carregada");
  const EVP_MD* md = FetchMd(alg);
  if (!md) throw CryptoError(std::string("Erro ao carregar Digest: ") + DigestName(alg) + "\r\n" + LastOpenSslError());
  MdCtx ctx(EVP_MD_CTX_new());
  // Binds the digest and the key to the context. This is the set-up that PreparedSigner does once
  // and PrivateKey::Sign repeats for each call.
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, md, nullptr, key) != 1)
    throw CryptoError("Falha ao assinar: " + LastOpenSslError());
  return ctx;
}

}  // namespace

std::string PrivateKey::Sign(DigestAlg alg, std::string_view data) const {
  MdCtx ctx = PrepararAssinatura(k_.get(), alg);
  std::string out;
  if (!AssinarComContexto(ctx.get(), k_.get(), data, out)) throw CryptoError("Falha ao assinar: " + LastOpenSslError());
  return out;
}

// Copies of a signer share this, its working context too: one thread at a
// time, as the header says.
struct PreparedSigner::Impl {
  // Holding the key keeps its handle alive, so the address compared in PreparedFor cannot be
  // reused by another key.
  PrivateKey key;
  DigestAlg alg;
  // Only copied from, never signed with, because signing uses a context up.
  MdCtx prepared;
  MdCtx work;  // each signature's copy, its memory kept from one to the next
};

PreparedSigner::PreparedSigner(const PrivateKey& key, DigestAlg alg) : impl_(std::make_shared<Impl>()) {
  impl_->key = key;
  impl_->alg = alg;
  // Throws for an empty key, so a signer that was constructed has a key to sign with.
  impl_->prepared = PrepararAssinatura(key.get(), alg);
  impl_->work.reset(EVP_MD_CTX_new());
  if (!impl_->work) throw CryptoError("Falha ao assinar: " + LastOpenSslError());
}

// Compares handles, not key material: copies of one PrivateKey match, but the same key loaded
// twice does not.
bool PreparedSigner::PreparedFor(const PrivateKey& key, DigestAlg alg) const {
  return impl_ && !key.empty() && impl_->key.get() == key.get() && impl_->alg == alg;
}

std::string PreparedSigner::Sign(std::string_view data) const {
  if (!impl_) throw CryptoError("Chave privada não carregada");
  std::string out;
  // The copy overwrites the context used up by the previous signature. It changes shared state
  // although the method is const, so concurrent calls on copies of one signer would collide.
  if (EVP_MD_CTX_copy_ex(impl_->work.get(), impl_->prepared.get()) != 1 ||
      !AssinarComContexto(impl_->work.get(), impl_->key.get(), data, out))
    throw CryptoError("Falha ao assinar: " + LastOpenSslError());
  return out;
}

std::string PrivateKey::Pem() const {
  if (!k_) return {};
  Bio b(BIO_new(BIO_s_mem()));
  // No cipher is given, so the key is written unencrypted and the caller must treat the text as a
  // secret.
  PEM_write_bio_PrivateKey(b.get(), k_.get(), nullptr, nullptr, 0, nullptr, nullptr);
  return BioBytes(b.get());
}

bool PrivateKey::Matches(const Certificate& cert) const {
  if (!k_ || cert.empty()) return false;
  // Compares the public half of the key with the one in the certificate; nothing is signed.
  bool ok = X509_check_private_key(cert.get(), k_.get()) == 1;
  ERR_clear_error();
  return ok;
}

// ---- PKCS#12 ----

bool IsPfx(std::string_view data) {
  if (data.size() > kMaxPfxBytes) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data());
  // Parses the outer structure only. No password is needed, so true does not mean that the file
  // can be opened.
  PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(data.size()));
  ERR_clear_error();
  if (!p12) return false;
  PKCS12_free(p12);
  return true;
}

// The checks go from cheap to costly: size, structure, MAC iteration count, MAC, then decryption.
// Each failure maps to a PfxFailure, so callers can tell a wrong password from data that is no
// PFX. The result always has both a key and a certificate; the chain may be empty.
PfxContents OpenPfx(std::string_view data, const std::string& password) {
  EnsureProviders();
  // Entries left by earlier calls would otherwise show up in the messages below.
  ERR_clear_error();
  if (data.size() > kMaxPfxBytes)
    throw PfxError(PfxFailure::NotPfx, "Dados PFX inválidos: o arquivo excede " +
                                           std::to_string(kMaxPfxBytes >> 20) + " MB.");
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data());
  PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(data.size()));
  if (!p12) throw PfxError(PfxFailure::NotPfx, "Dados PFX inválidos. " + LastOpenSslError());
  // The MAC's rounds, read before any of them is run.
  const ASN1_INTEGER* iter = nullptr;
  PKCS12_get0_mac(nullptr, nullptr, nullptr, &iter, p12);
  // iter stays null when the file carries no MAC.
  if (iter) {
    int64_t rounds = 0;
    // A count too large for 64 bits fails to convert and is refused like one over the maximum.
    if (ASN1_INTEGER_get_int64(&rounds, iter) != 1 || rounds > kMaxPfxMacIterations) {
      PKCS12_free(p12);
      ERR_clear_error();
      throw PfxError(PfxFailure::NotPfx, "Dados PFX inválidos: a verificação pede mais de " +
                                             std::to_string(kMaxPfxMacIterations) + " iterações.");
    }
  }
  // A missing password may have been exported either as "" or as none.
  bool mac_ok = PKCS12_verify_mac(p12, password.c_str(), -1) == 1 ||
                (password.empty() && PKCS12_verify_mac(p12, nullptr, 0) == 1);
  if (!mac_ok) {
    PKCS12_free(p12);
    throw PfxError(PfxFailure::WrongPassword, "Senha do certificado incorreta. " + LastOpenSslError());
  }
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* ca = nullptr;
  // The MAC has already matched, but a failure to decrypt the contents is still reported as
  // WrongPassword.
  int ok = PKCS12_parse(p12, password.c_str(), &key, &cert, &ca);
  PKCS12_free(p12);
  if (ok != 1) {
    throw PfxError(PfxFailure::WrongPassword, "Erro ao ler o PFX. " + LastOpenSslError());
  }
  PfxContents out;
  if (key) {
    out.key = PrivateKey::Wrap(key);
    // Wrap added a reference, so the one from PKCS12_parse is released here; without this the key
    // would leak. The certificate below follows the same pattern.
    EVP_PKEY_free(key);
  }
  if (cert) {
    out.cert = Certificate::Wrap(cert);
    X509_free(cert);
  }
  for (int i = 0; ca && i < sk_X509_num(ca); ++i) out.chain.push_back(Certificate::Wrap(sk_X509_value(ca, i)));
  // Frees the stack and its references; the chain entries keep their own. A null stack is
  // accepted.
  sk_X509_pop_free(ca, X509_free);
  // Covers a file that holds certificates but no key, which parses without an error.
  if (out.key.empty() || out.cert.empty()) {
    throw PfxError(PfxFailure::NoPrivateKey, "Falha ao localizar o Certificado com a Chave Privada.");
  }
  ERR_clear_error();
  return out;
}

std::string MakePfx(const PfxContents& c, const std::string& password) {
  STACK_OF(X509)* chain = sk_X509_new_null();
  // Pushing adds no reference, so below only the stack is freed; sk_X509_pop_free would release
  // certificates that c.chain still owns.
  for (const auto& x : c.chain) sk_X509_push(chain, x.get());
  // The zeros leave the algorithms and iteration counts to OpenSSL's defaults.
  PKCS12* p12 = PKCS12_create(password.c_str(), nullptr, c.key.get(), c.cert.get(), chain, 0, 0, 0, 0, 0);
  sk_X509_free(chain);
  if (!p12) throw CryptoError("Falha ao gerar PFX: " + LastOpenSslError());
  unsigned char* der = nullptr;
  int n = i2d_PKCS12(p12, &der);
  std::string out(reinterpret_cast<char*>(der), n > 0 ? static_cast<size_t>(n) : 0);
  OPENSSL_free(der);
  PKCS12_free(p12);
  return out;
}

// ---- CMS ----

std::string CmsSignDetached(const Certificate& cert, const PrivateKey& key, std::string_view body,
                            CmsAttributes attributes) {
  Bio in = MemBuf(body);
  // CMS_DETACHED leaves the body out of the message, and CMS_BINARY keeps its line endings from
  // being rewritten before hashing, so the receiver must check exactly the same bytes.
  const unsigned flags = CMS_DETACHED | CMS_BINARY | CMS_NOSMIMECAP;
  CMS_ContentInfo* cms = nullptr;
  if (attributes == CmsAttributes::Signed) {
    cms = CMS_sign(cert.get(), key.get(), nullptr, in.get(), flags);
  } else {
    // The signer is added by hand: only then can it go without attributes.
    cms = CMS_sign(nullptr, nullptr, nullptr, nullptr, flags | CMS_PARTIAL);
    // CMS_PARTIAL put off completion, so the order is fixed: add the signer, then let CMS_final
    // digest the body and sign. If either step fails, cms is freed and set to null, and both
    // branches share the error below.
    if (cms && (!CMS_add1_signer(cms, cert.get(), key.get(), EVP_sha256(), flags | CMS_NOATTR) ||
                CMS_final(cms, in.get(), nullptr, flags) != 1)) {
      CMS_ContentInfo_free(cms);
      cms = nullptr;
    }
  }
  if (!cms) throw CryptoError("Falha ao criar CMS");
  Bio out(BIO_new(BIO_s_mem()));
  int ok = i2d_CMS_bio(out.get(), cms);
  CMS_ContentInfo_free(cms);
  if (ok != 1) throw CryptoError("Falha ao serializar CMS");
  return BioBytes(out.get());
}

// The body must be the exact bytes that were signed. Any failure, from unreadable DER to an
// untrusted signer, gives false.
bool CmsVerifyDetached(std::string_view cms_der, std::string_view body, std::string_view trusted_pem) {
  Bio in = MemBuf(cms_der);
  CMS_ContentInfo* cms = d2i_CMS_bio(in.get(), nullptr);
  if (!cms) return false;
  X509_STORE* store = X509_STORE_new();
  unsigned flags = CMS_BINARY;
  if (trusted_pem.empty()) {
    // Without trusted certificates, only the signature is checked, against the certificate found
    // in the message; who issued that certificate is not.
    flags |= CMS_NO_SIGNER_CERT_VERIFY;
  } else {
    Bio tb = MemBuf(trusted_pem);
    // Reads certificates until none is left. The read that ends the loop leaves an error in the
    // queue, cleared before returning. The store takes its own reference, so x is freed each time.
    while (X509* x = PEM_read_bio_X509(tb.get(), nullptr, nullptr, nullptr)) {
      X509_STORE_add_cert(store, x);
      X509_free(x);
    }
  }
  Bio data = MemBuf(body);
  bool ok = CMS_verify(cms, nullptr, store, data.get(), nullptr, flags) == 1;
  X509_STORE_free(store);
  CMS_ContentInfo_free(cms);
  ERR_clear_error();
  return ok;
}

std::string NormalizeSerial(std::string_view serial) {
  // Blanks go first, so that pairs are counted on digits alone: "00 a1" becomes "00A1" and then
  // "A1", while the odd "A1B" becomes "0A1B". A lone "0" ends as "00", and an empty serial stays
  // empty.
  std::string s = text::UpperAscii(text::RemoveChars(serial, text::kSpaceChars));
  // Drop leading zero bytes (pairs of "00"), keeping at least one byte.
  if (s.size() % 2 == 1) s.insert(s.begin(), '0');
  while (s.size() > 2 && s[0] == '0' && s[1] == '0') s.erase(0, 2);
  return s;
}

bool SerialEquals(std::string_view a, std::string_view b) {
  // An empty serial matches nothing, not even another empty one, so a certificate without a serial
  // is not found by an empty search.
  return !a.empty() && !b.empty() && NormalizeSerial(a) == NormalizeSerial(b);
}

namespace {
// Guards gRandomSource, which any thread may replace or call.
std::mutex gRandomMutex;
std::function<uint32_t(uint32_t)> gRandomSource;
}  // namespace

void SetRandomSource(std::function<uint32_t(uint32_t bound)> source) {
  std::lock_guard<std::mutex> l(gRandomMutex);
  // An empty function brings back OpenSSL's generator.
  gRandomSource = std::move(source);
}

uint32_t RandomBelow(uint32_t bound) {
  {
    std::lock_guard<std::mutex> l(gRandomMutex);
    // The source runs with the mutex held, so it must not call RandomBelow or SetRandomSource,
    // which would lock it again. The modulo keeps its answer below bound whatever it returns.
    if (gRandomSource) return bound > 1 ? gRandomSource(bound) % bound : 0;
  }
  if (bound <= 1) return 0;
  // Rejection sampling: the draws above the last whole multiple of bound
  // would favour the small values.
  const uint32_t limite = UINT32_MAX - (UINT32_MAX % bound + 1) % bound;
  for (;;) {
    uint32_t v = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) != 1)
      throw CryptoError("Falha do gerador de números aleatórios: " + LastOpenSslError());
    // For bound 10 the limit is 4294967289, so 4294967290 values are accepted, a whole multiple of
    // 10, and the last six are drawn again. For a power of two nothing is rejected.
    if (v <= limite) return v % bound;
  }
}

}  // namespace quinvo::crypto
