/*
 * Drives the TDFeSSL facade through certificate sources, crypto drivers, hashing, CMS, XML signing
 * and PFX download, checking results, message texts and the state left behind. Key material comes
 * from a shared test PKI, packed as PFX bytes; a test picks the driver first, then gives the
 * source and the password. Thrown exceptions are turned into their text, so one expectation covers
 * the failure and its wording. Several results are checked by a second route, through the platform
 * crypto helpers or OpenSSL's own CMS calls. The download tests run a local server and count its
 * log lines to tell a download from a cache hit.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <openssl/cms.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <filesystem>
#include <regex>
#include <fstream>
#include <sstream>
#include <system_error>

#include "dfe/base/exception.h"
#include "dfe/dsig/xml_sign_libxml2.h"
#include "dfe/ssl/dfe_ssl.h"
#include "platform/crypto/cert_store.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/net/testing/mock_server.h"
#include "platform/os/paths.h"
#include "platform/base/testing/test_output.h"

namespace fs = std::filesystem;
using namespace quinvo::dfe;
namespace pki_t = quinvo::crypto::testing;
using quinvo::net::testing::MockOptions;
using quinvo::net::testing::MockServer;

namespace {

// Wipes the folder before making it, so a second call with the same name in one process deletes
// what the first left there. The process id in the path keeps test runs going on at the same time
// apart.
fs::path TestDir(const std::string& name) {
  fs::path d = quinvo::test_output::Folder() / ("dfe_ssl-" + std::to_string(getpid())) / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }
const pki_t::TestPki& Pki() { return pki_t::TestPki::Shared(); }
// The default password is the one the tests hand to SetSenha; a test that packs with another
// password has to set that one on the facade too.
std::string CompanyPfx(const std::string& pw = "1234", bool legacy = false) {
  return Bytes(Pki().Pfx(Pki().company(), pw, legacy));
}

// Gives the text of what f throws, or a marker no test expects, so a call that wrongly succeeds
// shows up as a text mismatch. An exception not derived from std::exception passes through to the
// test framework.
std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(FacadeSources, SettersKeepOneSourceAndUnload) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryWinCrypt);
  ssl.SetDadosPFX(CompanyPfx());
  ssl.SetSenha("1234");
  ssl.CarregarCertificado();
  ASSERT_TRUE(ssl.CertificadoLido());

  ssl.SetDadosPFX(ssl.DadosPFX());  // same value: nothing happens
  EXPECT_TRUE(ssl.CertificadoLido());

  // The serial number is stored without its spaces and in upper case. Setting it empties DadosPFX
  // and drops the certificate loaded from there.
  ssl.SetNumeroSerie(" 00 9a 12 34 56 78 9a bc ");
  EXPECT_EQ(ssl.NumeroSerie(), "009A123456789ABC");
  EXPECT_TRUE(ssl.DadosPFX().empty());
  EXPECT_FALSE(ssl.CertificadoLido());

  ssl.SetURLPFX("http://x/cert.pfx");
  EXPECT_TRUE(ssl.NumeroSerie().empty());
  ssl.SetArquivoPFX("cache.pfx");
  EXPECT_EQ(ssl.URLPFX(), "http://x/cert.pfx");  // the file is the URL's cache
  // Raw PFX data replaces the URL together with its cache file, while the file set after the URL
  // just above left the URL in place.
  ssl.SetDadosPFX("abc");
  EXPECT_TRUE(ssl.URLPFX().empty());
  EXPECT_TRUE(ssl.ArquivoPFX().empty());
  ssl.SetURLPFX("http://y");
  EXPECT_TRUE(ssl.DadosPFX().empty());

  // DadosPFX was emptied by the URL before this, and ArquivoPFX and NumeroSerie earlier still, so
  // clearing the URL leaves no source to load from.
  ssl.SetURLPFX("");
  EXPECT_EQ(Message([&] { ssl.CarregarCertificado(); }),
            "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
  EXPECT_FALSE(ssl.CertificadoLido());
}

TEST(FacadeSources, PasswordKeptScrambledAndStable) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  ssl.SetDadosPFX(CompanyPfx("s3nh@"));
  ssl.SetSenha("s3nh@");
  EXPECT_EQ(ssl.Senha(), "s3nh@");
  ssl.CarregarCertificado();
  ssl.SetSenha("s3nh@");  // same: keeps the key and the loaded certificate
  EXPECT_TRUE(ssl.CertificadoLido());
  // The new password does not open this PFX, yet setting it raises nothing: it only unloads, and
  // the password is tried at the next load.
  ssl.SetSenha("outra");
  EXPECT_FALSE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.Senha(), "outra");
  // An empty password is a value like another and replaces the one before; it is not taken as "no
  // change".
  ssl.SetSenha("");
  EXPECT_EQ(ssl.Senha(), "");
}

TEST(FacadeDrivers, ChoicesAndUnsupportedOperations) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryWinCrypt);
  // A refused driver must leave the earlier choice in force, which the two checks after this
  // confirm by value and by class name.
  EXPECT_EQ(Message([&] { ssl.SetSSLCryptLib(cryCapicom); }),
            "Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}");
  EXPECT_EQ(ssl.SSLCryptLib(), cryWinCrypt);
  EXPECT_EQ(ssl.SSLCryptClass().ClassName(), "TDFeWinCrypt");
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with"; the
  // rest of the message is left open.
  EXPECT_EQ(Message([&] { ssl.SetSSLXmlSignLib(xsXmlSec); }).rfind("Suporte a \"xsXmlSec\"", 0), 0u);
  EXPECT_EQ(ssl.SSLXmlSignLib(), xsNone);
  // With no signing library chosen the call reaches the base signing class, whose name appears in
  // the message.
  EXPECT_EQ(Message([&] { ssl.Assinar("<a/>", "a", "a"); }), "TDFeSSLXmlSignClass.Assinar, não implementado");

  ssl.SetSSLCryptLib(cryOpenSSL);
  // The operations run in order on the one facade they capture. The last one leaves the serial
  // number "AB" behind as the source.
  struct Case {
    std::function<void()> op;
    const char* text;
  } cases[] = {
      {[&] { ssl.LerCertificadosStore(); }, "\"LerCertificadosStore\" não suportado em: TDFeOpenSSL"},
      {[&] { ssl.SelecionarCertificado(); }, "\"SelecionarCertificado\" não suportado em: TDFeOpenSSL"},
      {[&] { ssl.SetNumeroSerie("AB"); ssl.CarregarCertificado(); },
       "\"CarregarCertificadoDeNumeroSerie\" não suportado em: TDFeOpenSSL"},
  };
  for (const auto& c : cases) EXPECT_EQ(Message(c.op), c.text);
  ssl.SetSSLCryptLib(cryNone);
  // Replaces the serial number "AB" as the source, so the load goes by way of DadosPFX and the
  // base class names that operation in its message.
  ssl.SetDadosPFX("x");
  EXPECT_EQ(Message([&] { ssl.CarregarCertificado(); }),
            "\"CarregarCertificadoDeDadosPFX\" não implementado em: TDFeSSLCryptClass");
  EXPECT_EQ(Message([&] { ssl.CalcHash("x", dgstSHA1); }), "\"CalcHash\" não suportado em: TDFeSSLCryptClass");
}

TEST(FacadeDrivers, TheOpenSslDriverReadsEveryCertificateAsA1AndPublicOnesFromDerOnly) {
  // A PFX with the certificate alone: the library gives no certificate
  // without its key, and no error of its own.
  quinvo::crypto::PfxContents so;
  // Only the certificate is filled in; the private key stays unset, so the PFX opens with its
  // password but holds no key.
  so.cert = quinvo::crypto::Certificate::FromPem(Pki().company().cert_pem);
  const std::string sem_chave = quinvo::crypto::MakePfx(so, "1234");
  TDFeSSL open;
  open.SetSSLCryptLib(cryOpenSSL);
  open.SetDadosPFX(sem_chave);
  open.SetSenha("1234");
  // The text ends with error number 0 and an empty description, because the library queued no
  // error of its own for this case.
  EXPECT_EQ(Message([&] { open.CarregarCertificado(); }),
            "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada\r\nError: 0 - ");

  TDFeSSL win;
  win.SetSSLCryptLib(cryWinCrypt);
  const std::string der64 = quinvo::crypto::Base64Encode(Bytes(Pki().company().cert_der));
  const std::string pem64 = quinvo::crypto::Base64Encode(Pki().company().cert_pem);
  struct Caso {
    TDFeSSL* ssl;
    TSSLTipoCertificado tipo;  // the CryptoAPI driver reads a public one without the hardware check
  } casos[] = {{&open, tpcA1}, {&win, tpcDesconhecido}};
  // Both drivers read the same public certificate and agree on its CNPJ; only the type differs, A1
  // for OpenSSL and unknown for CryptoAPI.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ssl->SSLCryptClass().ClassName());
    EXPECT_TRUE(c.ssl->CarregarCertificadoPublico(der64));
    EXPECT_EQ(c.ssl->DadosCertificado().CNPJ, "11222333000181");
    EXPECT_EQ(c.ssl->DadosCertificado().Tipo, c.tipo);
    EXPECT_FALSE(c.ssl->CarregarCertificadoPublico(pem64));  // a PEM text is not DER
  }

  // Only the source changes here: the password "1234" set before the public certificates were read
  // still opens this PFX.
  open.SetDadosPFX(CompanyPfx());
  open.CarregarCertificado();
  EXPECT_EQ(open.CertTipo(), tpcA1);
  // A dynamic_cast to a reference throws std::bad_cast when the type is wrong, so this line also
  // checks which driver class is active.
  auto& driver = dynamic_cast<TDFeOpenSSL&>(open.SSLCryptClass());
  EXPECT_FALSE(driver.OpenSSLOldVersion());  // this build's library is 3.x
}

TEST(FacadeCertificate, DataFromPfxAndWrongPasswords) {
  struct Case {
    TSSLCryptLib lib;
    const char* wrong_password_text;
  } cases[] = {{cryWinCrypt, "PFXDataToCertContextWinApi: Senha informada está errada"},
               {cryCNGCrypt, "PFXDataToCertContextWinApi: Senha informada está errada"},
               {cryOpenSSL, "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada\r\n"}};
  for (const auto& c : cases) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(c.lib);
    // The third argument asks the test PKI for its legacy form of PFX, which the three drivers all
    // have to open.
    ssl.SetDadosPFX(CompanyPfx("1234", true));
    ssl.SetSenha("1234");
    EXPECT_EQ(ssl.CertNumeroSerie(), "009A123456789ABC");  // loads on demand
    EXPECT_EQ(ssl.CertRazaoSocial(), "EMPRESA TESTE LTDA");
    EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
    EXPECT_EQ(ssl.CertTipo(), tpcA1);
    EXPECT_EQ(ssl.CertCertificadora(), "AC TESTE QUINVO");
    EXPECT_GT(ssl.CertDataVenc(), NowLocal());
    // Forty characters are a 20-byte digest written in hex.
    EXPECT_EQ(ssl.DadosCertificado().ThumbPrint.size(), 40u);
    EXPECT_FALSE(ssl.DadosCertificado().DERBase64.empty());
    // Changing the password drops the loaded certificate, so the load that follows has to open the
    // PFX again and fails, although the same data opened a moment ago.
    ssl.SetSenha("errada");
    const std::string m = Message([&] { ssl.CarregarCertificado(); });
    // Only the start is compared, since the OpenSSL driver adds an error number and text that
    // depend on the library.
    EXPECT_EQ(m.rfind(c.wrong_password_text, 0), 0u) << m;
    // The OpenSSL driver ends with the library's error line and nothing of
    // ours in between.
    if (c.lib == cryOpenSSL)
      EXPECT_TRUE(std::regex_match(m.substr(std::string(c.wrong_password_text).size()),
                                   std::regex("Error: [0-9]+ - [^\r\n]*")))
          << m;
    EXPECT_FALSE(ssl.CertificadoLido());
  }
}

// The name and the number are split at the colon of the CN. A number that fails its check digits,
// such as one ending in 82 where 81 is right, leaves CNPJ empty but is still cut from the name. An
// 11-digit CPF goes into the same CNPJ field, and a subject without a CN gives two empty values.
TEST(FacadeCertificate, NameRules) {
  struct Case {
    const char *subject, *razao, *cnpj;
  } cases[] = {
      {"C=BR, O=ICP-Brasil, CN=EMPRESA TESTE LTDA:11222333000181", "EMPRESA TESTE LTDA", "11222333000181"},
      {"C=BR, CN=EMPRESA TESTE LTDA:11222333000182", "EMPRESA TESTE LTDA", ""},  // invalid digits
      {"C=BR, CN=FULANO DE TAL:12345678909", "FULANO DE TAL", "12345678909"},   // CPF at the end
      {"C=BR, CN=SEM NUMERO, OU=X", "SEM NUMERO", ""},
      {"C=BR, O=X", "", ""},
  };
  for (const auto& c : cases) {
    TDadosCertificado d;
    d.SetSubjectName(c.subject);
    EXPECT_EQ(d.RazaoSocial, c.razao) << c.subject;
    EXPECT_EQ(d.CNPJ, c.cnpj) << c.subject;
  }
  // The issuer's short name is its CN without a closing " RFB": "AC SOLUTI Multipla v5 RFB" gives
  // "AC SOLUTI Multipla v5". Other fields may stand before or after the CN.
  EXPECT_EQ(CertificadoraDoIssuer("C=BR, O=ICP-Brasil, CN=AC SOLUTI Multipla v5 RFB, OU=x"), "AC SOLUTI Multipla v5");
  EXPECT_EQ(CertificadoraDoIssuer("C=BR, CN=AC TESTE, O=y"), "AC TESTE");

  // CNPJ missing from the CN comes from the ICP-Brasil other name; e-CPF from the holder data.
  pki_t::CertSpec san_only;
  san_only.cn = "EMPRESA SO SAN";
  san_only.cnpj_othername = "11444777000161";
  pki_t::CertSpec ecpf;
  ecpf.cn = "FULANO";
  // The holder data has 19 digits: the first eight, 01011980, come before the CPF, so the number
  // to be found is 12345678909.
  ecpf.cpf_othername = "0101198012345678909";
  struct Ext {
    pki_t::CertSpec spec;
    const char* cnpj;
  } exts[] = {{san_only, "11444777000161"}, {ecpf, "12345678909"}};
  for (const auto& e : exts) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    // The PFX is packed with an empty password and SetSenha is not called, so this also shows that
    // a new facade starts with an empty password.
    ssl.SetDadosPFX(Bytes(Pki().Pfx(Pki().Issue(e.spec), "")));
    EXPECT_EQ(ssl.CertCNPJ(), e.cnpj);
  }
}

TEST(FacadeCertificate, StoreBySerialAndListWithoutPassword) {
  fs::path dir = TestDir("store");
  quinvo::crypto::PfxFolderStore store(dir / "My");
  // The import needs the PFX password, but the listing below runs before the facade is given one.
  store.Import(CompanyPfx("1234", true), "1234");
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryWinCrypt);
  ssl.PastaStore = (dir / "My").string();
  ssl.LerCertificadosStore();
  ASSERT_EQ(ssl.ListaCertificados().Count(), 1u);
  EXPECT_EQ(ssl.ListaCertificados().Objects(0).CNPJ, "11222333000181");
  // Listing does not open the private key, so the type stays unknown here even for a certificate
  // that loads as A1 from a PFX.
  EXPECT_EQ(ssl.ListaCertificados().Objects(0).Tipo, tpcDesconhecido);
  EXPECT_THROW(ssl.ListaCertificados().Objects(1), std::out_of_range);

  // The first byte, 9A, has its top bit set, so the encoded positive integer carries a 00 in
  // front. The search has to match with or without it, and the loaded certificate reports the full
  // form.
  ssl.SetNumeroSerie("9A123456789ABC");  // without the sign byte
  ssl.SetSenha("1234");
  ssl.CarregarCertificado();
  EXPECT_EQ(ssl.CertNumeroSerie(), "009A123456789ABC");
  // The store's certificate packs again as PFX with the facade's password.
  std::string pfx = ssl.SSLCryptClass().CertPFXData();
  EXPECT_EQ(quinvo::crypto::OpenPfx(pfx, "1234").cert.SerialHex(), "009A123456789ABC");
  // The message quotes the serial as it was set, and the failed search does not fall back on the
  // certificate loaded before.
  ssl.SetNumeroSerie("DEADBEEF");
  EXPECT_EQ(Message([&] { ssl.CarregarCertificado(); }), "Certificado Série: \"DEADBEEF\", não encontrado!");

  // Selection through the program's dialog callback.
  ssl.OnSelecionarCertificado = [](const TListaCertificados& l) { return l.Count() ? std::string("009a123456789abc") : ""; };
  // The call returns the callback's text as it came, in lower case, while the facade keeps the
  // normalized serial. The certificate is loaded at once, with the password set earlier.
  EXPECT_EQ(ssl.SelecionarCertificado(), "009a123456789abc");
  EXPECT_EQ(ssl.NumeroSerie(), "009A123456789ABC");
  EXPECT_TRUE(ssl.CertificadoLido());
}

TEST(FacadeHash, FormsAndErrors) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryWinCrypt);
  ssl.SetDadosPFX(CompanyPfx());
  ssl.SetSenha("1234");
  EXPECT_EQ(Message([&] { ssl.CalcHash(std::string(), dgstSHA1); }), "Stream vazio");
  // The cast picks the stream overload, so a null stream gets its own message instead of being
  // taken as text.
  EXPECT_EQ(Message([&] { ssl.CalcHash(static_cast<std::istream*>(nullptr), dgstSHA1); }), "Stream inválido");
  EXPECT_EQ(Message([&] { ssl.ValidarHash(std::string("x"), dgstSHA1, ""); }), "Hash vazio");
  std::string hex = ssl.CalcHash("abc", dgstSHA1, outHexa);
  EXPECT_EQ(hex, "A9993E364706816ABA3E25717850C26C9CD0D89D");
  std::string b64 = ssl.CalcHash("abc", dgstSHA1, outBase64);
  // A SHA-1 digest has 20 bytes: six groups of three and two left over make seven groups of four
  // characters, 28 in all, ending in one "=".
  EXPECT_EQ(b64.size(), 28u);
  EXPECT_EQ(b64.back(), '=');
  EXPECT_EQ(ssl.CalcHash("abc", dgstSHA256, outBinary).size(), 32u);
  // This digest is refused by the WinCrypt driver, while the OpenSSL facade further down computes
  // it.
  EXPECT_EQ(Message([&] { ssl.CalcHash("abc", dgstRMD160); }), "Digest dgstRMD160 não suportado em TDFeWinCrypt");

  std::string raw = ssl.CalcHash("abc", dgstSHA1, outBinary);
  // In plain mode the given text only has to contain the binary digest, so bytes around it do no
  // harm.
  EXPECT_TRUE(ssl.ValidarHash(std::string("abc"), dgstSHA1, "xx" + raw + "yy"));  // contains the digest
  EXPECT_FALSE(ssl.ValidarHash(std::string("abd"), dgstSHA1, raw));
  // The last argument asks for a signature instead of a bare digest, which needs the private key.
  // An RSA signature is as long as the modulus, so 256 bytes mean a 2048-bit key.
  std::string sig = ssl.CalcHash("abc", dgstSHA256, outBinary, true);
  EXPECT_EQ(sig.size(), 256u);
  EXPECT_TRUE(ssl.ValidarHash(std::string("abc"), dgstSHA256, sig, true));
  EXPECT_FALSE(ssl.ValidarHash(std::string("abd"), dgstSHA256, sig, true));

  // A list hashes as the text it writes, one line break after each line.
  quinvo::TStrings linhas;
  linhas.Add("a");
  linhas.Add("bc");
  EXPECT_EQ(ssl.CalcHash(linhas, dgstSHA1), ssl.CalcHash("a\nbc\n", dgstSHA1));
  EXPECT_TRUE(ssl.ValidarHash(linhas, dgstSHA1, ssl.CalcHash("a\nbc\n", dgstSHA1, outBinary)));
  // raw is the digest of "abc" with no line breaks; the list writes "a\nbc\n", so the two must not
  // match.
  EXPECT_FALSE(ssl.ValidarHash(linhas, dgstSHA1, raw));

  // The facade takes the message first and the key second, the platform's Hmac the key first;
  // swapping either pair changes the result.
  EXPECT_EQ(ssl.CalcHMAC("what do ya want for nothing?", "Jefe", dgstSHA256),
            quinvo::crypto::Hmac(quinvo::crypto::DigestAlg::SHA256, "Jefe", "what do ya want for nothing?"));

  std::string cms = ssl.GerarCMSDestacado("corpo");
  auto der = quinvo::crypto::Base64Decode(cms);
  ASSERT_TRUE(der);
  EXPECT_TRUE(quinvo::crypto::CmsVerifyDetached(*der, "corpo", Pki().ca_pem()));

  TDFeSSL open;
  // Plain hashing works with a driver alone: this facade gets no certificate source and no
  // password.
  open.SetSSLCryptLib(cryOpenSSL);
  EXPECT_EQ(open.CalcHash("abc", dgstRMD160), "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC");
  try {
    // A file that cannot be opened gives a std::system_error with the path in front, not a DF-e
    // exception. ADD_FAILURE is reached only when nothing is thrown.
    open.CalcHashArquivo("/nao/existe", dgstSHA1);
    ADD_FAILURE();
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(std::string(e.what()).rfind("/nao/existe: ", 0), 0u) << e.what();
  }
}

namespace {

// What a detached CMS tells of its one signer.
struct TAssinanteCms {
  // The zeros double as the failure answer: text that does not decode or parse leaves them, and a
  // test expecting one signer then fails.
  int assinantes = 0, certificados = 0, atributos = 0;
  std::string digest, assinatura;
};

TAssinanteCms LerCms(const std::string& base64) {
  TAssinanteCms r;
  auto der = quinvo::crypto::Base64Decode(base64);
  if (!der) return r;
  // d2i moves the pointer it is given past what it read, so it gets a separate variable and der
  // keeps its start.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der->data());
  CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(der->size()));
  if (!cms) return r;
  // The get0 calls lend pointers that belong to cms and must not be freed here, whereas
  // CMS_get1_certs hands over a list with its own references, released just below.
  STACK_OF(CMS_SignerInfo)* sis = CMS_get0_SignerInfos(cms);
  r.assinantes = sk_CMS_SignerInfo_num(sis);
  STACK_OF(X509)* certs = CMS_get1_certs(cms);
  r.certificados = sk_X509_num(certs);
  sk_X509_pop_free(certs, X509_free);
  if (r.assinantes > 0) {
    CMS_SignerInfo* si = sk_CMS_SignerInfo_value(sis, 0);
    // For a signer without signed attributes the count can be -1 as well as 0, so callers compare
    // with "at most 0".
    r.atributos = CMS_signed_get_attr_count(si);
    X509_ALGOR* dig = nullptr;
    CMS_SignerInfo_get0_algs(si, nullptr, nullptr, &dig, nullptr);
    const ASN1_OBJECT* obj = nullptr;
    if (dig) X509_ALGOR_get0(&obj, nullptr, nullptr, dig);
    char oid[80] = {};
    // The final 1 asks for the dotted number rather than a name, which makes the comparison
    // independent of the library's name table. With no algorithm found the buffer stays an empty
    // string.
    if (obj) OBJ_obj2txt(oid, sizeof oid, obj, 1);
    r.digest = oid;
    ASN1_OCTET_STRING* sig = CMS_SignerInfo_get0_signature(si);
    // Copies by length, since a signature may hold zero bytes, and does so before cms is freed,
    // because sig points into it.
    r.assinatura.assign(reinterpret_cast<const char*>(ASN1_STRING_get0_data(sig)),
                        static_cast<size_t>(ASN1_STRING_length(sig)));
  }
  CMS_ContentInfo_free(cms);
  return r;
}

}  // namespace

// The store drivers sign the body itself: one signer, SHA-256, its own
// certificate alone and no signed attributes; the OpenSSL driver keeps them.
TEST(FacadeHash, StreamsInBlocksAndDigestsTheProviderLacks) {
  // Longer than several blocks of the reading, with an odd tail.
  std::string dados;
  // Counting numbers keep the blocks different from one another, so a block skipped, repeated or
  // swapped would change the digest. The text reaches at least 98321 bytes, three blocks of 32768
  // and 17 more.
  for (int i = 0; dados.size() < 3 * 32768 + 17; ++i) dados += std::to_string(i) + ";";
  const std::string esperado =
      quinvo::crypto::HexUpper(quinvo::crypto::Digest(quinvo::crypto::DigestAlg::SHA256, dados));
  struct Caso {
    TSSLCryptLib lib;
    std::string sem_algoritmo;  // what a digest the provider lacks gives
  } casos[] = {{cryWinCrypt, "O Provedor de Criptografia não suporta o algoritmo: dgstMD2 , erro: $"},
               {cryCNGCrypt, "BCryptOpenAlgorithmProvider: Erro $C0000225 , erro: $"},
               {cryOpenSSL, "Erro ao carregar Digest: md2"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.lib));
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(c.lib);
    std::istringstream s(dados);
    s.seekg(1000);  // read from its start whatever the position
    EXPECT_EQ(ssl.CalcHash(&s, dgstSHA256), esperado);
    std::istringstream v(dados);
    EXPECT_TRUE(ssl.ValidarHash(&v, dgstSHA256, quinvo::crypto::Digest(quinvo::crypto::DigestAlg::SHA256, dados)));
    // A crypto library that does offer MD2 would raise no error, so the rest of the case applies
    // only where it is absent.
    if (quinvo::crypto::DigestAvailable(quinvo::crypto::DigestAlg::MD2)) continue;
    std::istringstream m(dados);
    EXPECT_EQ(Message([&] { ssl.CalcHash(&m, dgstMD2); }).rfind(c.sem_algoritmo, 0), 0u);
    // The text overload has to fail with the same message as the stream overload just before.
    EXPECT_EQ(Message([&] { ssl.CalcHash(dados, dgstMD2); }).rfind(c.sem_algoritmo, 0), 0u);
    if (c.lib == cryOpenSSL) {
      EXPECT_FALSE(ssl.ValidarHash(dados, dgstMD2, "x"));  // this driver answers false
    } else {
      EXPECT_EQ(Message([&] { ssl.ValidarHash(dados, dgstMD2, "x"); }).rfind(c.sem_algoritmo, 0), 0u);
    }
  }
}

TEST(FacadeCertificate, AStoreThatCannotBeOpenedIsRefusedByName) {
  fs::path dir = TestDir("store-file");
  const fs::path arquivo = dir / "My";
  // Puts a plain file where the store expects its folder. The temporary stream closes at the end
  // of the statement, so the file is complete before a driver looks at it.
  std::ofstream(arquivo) << "not a folder";
  for (TSSLCryptLib lib : {cryWinCrypt, cryCNGCrypt}) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(lib);
    ssl.PastaStore = arquivo.string();
    ssl.StoreLocation = slLocalMachine;
    const std::string classe = ssl.SSLCryptClass().ClassName();
    // The message shows the location by its place in the enumeration, so slLocalMachine, second
    // after slMemory, appears as 1. The class name in front tells the two drivers apart.
    const std::string esperado = classe + ". Erro ao abrir StoreName: My Location: " +
                                 std::to_string(static_cast<int>(slLocalMachine));
    EXPECT_EQ(Message([&] { ssl.LerCertificadosStore(); }), esperado);
    ssl.SetNumeroSerie("9A123456789ABC");
    // Loading by serial opens the store as well, and must report the store that failed to open
    // rather than a certificate not found.
    EXPECT_EQ(Message([&] { ssl.CarregarCertificado(); }), esperado);
  }
  // A store never written to is an empty one.
  TDFeSSL vazio;
  vazio.SetSSLCryptLib(cryWinCrypt);
  vazio.PastaStore = (dir / "Nenhum").string();
  vazio.LerCertificadosStore();
  EXPECT_EQ(vazio.ListaCertificados().Count(), 0u);
}

TEST(FacadeCms, DetachedSignatureByDriver) {
  const std::string corpo = "{\"evento\":\"corpo\"}";
  // Opened without the facade, so the signature check below does not rely on the driver under
  // test.
  const quinvo::crypto::Certificate cert = quinvo::crypto::OpenPfx(CompanyPfx(), "1234").cert;
  for (TSSLCryptLib lib : {cryWinCrypt, cryCNGCrypt, cryOpenSSL}) {
    SCOPED_TRACE(static_cast<int>(lib));
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(lib);
    ssl.SetDadosPFX(CompanyPfx());
    ssl.SetSenha("1234");
    const std::string cms = ssl.GerarCMSDestacado(corpo);
    auto der = quinvo::crypto::Base64Decode(cms);
    ASSERT_TRUE(der);
    EXPECT_TRUE(quinvo::crypto::CmsVerifyDetached(*der, corpo, Pki().ca_pem()));
    // One space more in the body must break the verification; without this check a verifier that
    // ignored the body would pass.
    EXPECT_FALSE(quinvo::crypto::CmsVerifyDetached(*der, corpo + " ", Pki().ca_pem()));
    const TAssinanteCms a = LerCms(cms);
    EXPECT_EQ(a.assinantes, 1);
    EXPECT_EQ(a.certificados, 1);
    // The dotted number is the registered identifier of SHA-256.
    EXPECT_EQ(a.digest, "2.16.840.1.101.3.4.2.1");
    if (lib == cryOpenSSL) {
      EXPECT_GT(a.atributos, 0);
    } else {
      EXPECT_LE(a.atributos, 0);
      // Without attributes the RSA signature is over the body's digest.
      EXPECT_TRUE(cert.Verify(quinvo::crypto::DigestAlg::SHA256, corpo, a.assinatura));
    }
  }
}

// Signing without a private key: the CMS failure is a general error, not a
// DF-e one; the PFX cannot be packed again; the hash failure carries the
// last error code.
TEST(FacadeCms, FailuresOfTheStoreDrivers) {
  // Only the certificate's DER is kept from the PFX, so the facades below have a certificate
  // loaded but no private key.
  const std::string publico =
      quinvo::crypto::Base64Encode(quinvo::crypto::OpenPfx(CompanyPfx(), "1234").cert.Der());
  struct Case {
    TSSLCryptLib lib;
    const char* cms;
  } cases[] = {{cryWinCrypt, "Falha ao assinar: "}, {cryCNGCrypt, "Falha ao obter chave privada CNG: "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cms);
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(c.lib);
    ASSERT_TRUE(ssl.CarregarCertificadoPublico(publico));
    bool dfe = false, geral = false;
    std::string m;
    try {
      ssl.GerarCMSDestacado("corpo");
    } catch (const EFiscDFeException&) {
      dfe = true;
    } catch (const quinvo::Exception& e) {
      geral = true;
      m = e.what();
    }
    EXPECT_FALSE(dfe);
    EXPECT_TRUE(geral);
    // regex_match has to cover the whole message, so nothing but the number, possibly negative,
    // may follow the prefix.
    EXPECT_TRUE(std::regex_match(m, std::regex(std::string(c.cms) + "-?[0-9]+"))) << m;
    EXPECT_THROW(ssl.SSLCryptClass().CertPFXData(), EFiscDFeExceptionNoPrivateKey);
    EXPECT_EQ(Message([&] { ssl.SSLCryptClass().CertPFXData(); }), "Certificado não permite Exportar Chave Privada.");

    // With no source set, signing tries to load a certificate first. The loading error becomes the
    // start of the hash error, followed by the code as eight hex digits.
    TDFeSSL semFonte;
    semFonte.SetSSLCryptLib(c.lib);
    const std::string h = Message([&] { semFonte.CalcHash("abc", dgstSHA256, outBinary, true); });
    EXPECT_TRUE(std::regex_match(
        h, std::regex("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados ! , erro: \\$[0-9A-F]{8}")))
        << h;
    // Checking a signature needs the certificate too, so it fails in the same way instead of
    // answering false.
    const std::string v = Message([&] { semFonte.ValidarHash(std::string("abc"), dgstSHA256, "x", true); });
    EXPECT_TRUE(std::regex_match(
        v, std::regex("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados ! , erro: \\$[0-9A-F]{8}")))
        << v;
  }
  TDFeSSL win;
  win.SetSSLCryptLib(cryWinCrypt);
  EXPECT_TRUE(std::regex_match(win.SSLCryptClass().Versao(), std::regex("crypt32\\.dll [0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+")))
      << win.SSLCryptClass().Versao();
}

TEST(FacadeCnpj, DocumentAgainstCertificate) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryWinCrypt);
  ssl.SetDadosPFX(CompanyPfx());
  ssl.SetSenha("1234");
  struct Case {
    // An empty error means the document is accepted. The comparison goes by the root, the first
    // eight digits 11222333, so branch 0002 passes and 11444777 does not. Check digits are tested
    // as well: ending in 82 instead of 81 gives the other message.
    const char* doc;
    const char* error;
  } cases[] = {{"11.222.333/0001-81", ""},
               {"11.222.333/0002-62", ""},  // same root, another branch
               {"123.456.789-09", ""},      // 11 characters: not checked
               {"11.444.777/0001-61", "O CNPJ do Documento é diferente do CNPJ do Certificado Digital"},
               {"11.222.333/0001-82", "Erro CNPJ Documento: "}};
  for (const auto& c : cases) {
    std::string m;
    try {
      ssl.ValidarCNPJCertificado(c.doc);
    } catch (const EFiscDFeException& e) {
      m = e.what();
    }
    // Compares only as much of the message as the case gives. For an empty expectation that is
    // true of any message, so the next check demands that none was thrown.
    EXPECT_EQ(m.substr(0, std::string(c.error).size()), c.error) << c.doc << " -> " << m;
    EXPECT_EQ(m.empty(), std::string(c.error).empty()) << c.doc;
  }
}

TEST(FacadeSign, ALibraryWithoutARegisteredDriverIsRefused) {
  // The registry is shared by the whole process, so the null driver set here would stay in force
  // for later tests; RegisterLibXml2Signer puts the real one back below.
  RegisterXmlSignDriver(xsLibXml2, nullptr);
  TDFeSSL ssl;
  EXPECT_EQ(Message([&] { ssl.SetSSLXmlSignLib(xsLibXml2); }).rfind("Suporte a \"xsLibXml2\" não registrado", 0), 0u);
  EXPECT_EQ(ssl.SSLXmlSignLib(), xsNone);
  RegisterLibXml2Signer();
  // The facade that was refused accepts the library once it is registered, so the registry is
  // consulted at each choice and not only at construction.
  ssl.SetSSLXmlSignLib(xsLibXml2);
  EXPECT_EQ(ssl.SSLXmlSignLib(), xsLibXml2);
}

TEST(FacadeSign, HookAndDigestName) {
  // Registers again so that this test does not depend on which tests ran before it.
  RegisterLibXml2Signer();
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryWinCrypt);
  ssl.SetSSLXmlSignLib(xsLibXml2);
  ssl.SetDadosPFX(CompanyPfx());
  ssl.SetSenha("1234");
  int calls = 0;
  // The hook receives the XML by reference. It leaves the text alone here, so the facade goes on
  // to sign it, as the SignatureValue found below shows.
  ssl.AntesDeAssinar = [&](std::string&, const std::string& doc, const std::string& inf, const std::string&,
                           const std::string&, const std::string&) {
    ++calls;
    EXPECT_EQ(doc, "NFe");
    EXPECT_EQ(inf, "infNFe");
  };
  std::string s = ssl.Assinar("<NFe><infNFe Id=\"N1\"/></NFe>", "NFe", "infNFe");
  EXPECT_EQ(calls, 1);
  EXPECT_NE(s.find("<SignatureValue>"), std::string::npos);
  // A hook that changes the XML takes over the signing: its text comes back as the result, even
  // though this document has no infNFe to sign.
  ssl.AntesDeAssinar = [](std::string& xml, auto&&...) { xml = "<assinado/>"; };
  EXPECT_EQ(ssl.Assinar("<NFe/>", "NFe", "infNFe"), "<assinado/>");

  struct Case {
    const char* xml;
    TSSLDgst d;
  } cases[] = {{"<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>", dgstSHA1},
               {"<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#RSA-SHA256\"/>", dgstSHA256},
               {"<SignatureMethod Algorithm='http://www.w3.org/2001/04/xmldsig-more#rsa-sha512'/>", dgstSHA512}};
  // The algorithm is recognized by what follows the "#", in upper or lower case and within single
  // or double quotes.
  for (const auto& c : cases) EXPECT_EQ(ssl.SSLXmlSignClass().ObterDigestAssinatura(c.xml), c.d) << c.xml;
  EXPECT_EQ(Message([&] { ssl.SSLXmlSignClass().ObterDigestAssinatura("<a/>"); }),
            "Não foi possivel recuperar o \"Digest Algorithm\" do XML");
  EXPECT_EQ(Message([&] {
              ssl.SSLXmlSignClass().ObterDigestAssinatura(
                  "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#dsa-sha1\"/>");
            }),
            "Digest Algorithm, \"dsa-sha1\" não suportado");
}

// PFX downloaded from an address with a cache file.
class FacadeUrl : public ::testing::Test {
 protected:
  // The folder is made anew for each test, so neither a cache file nor log lines carry over. The
  // answer file is written before the server starts.
  void SetUp() override {
    dir_ = TestDir("url");
    fs::create_directories(dir_ / "answers");
    pki_t::WriteFile(dir_ / "answers" / "cert.pfx", CompanyPfx());
    MockOptions o;
    o.answers_dir = (dir_ / "answers").string();
    o.log_file = (dir_ / "log.jsonl").string();
    server_ = std::make_unique<MockServer>(o);
  }
  // The URL is set before the file, which makes the file its cache; PFX data set afterwards would
  // clear both. The certificate is not loaded here.
  std::unique_ptr<TDFeSSL> Facade(const fs::path& cache) {
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryWinCrypt);
    ssl->SetSSLHttpLib(httpWinHttp);
    ssl->SetURLPFX(server_->Url("/file/cert.pfx?ct=application/x-pkcs12"));
    ssl->SetArquivoPFX(cache.string());
    ssl->SetSenha("1234");
    return ssl;
  }
  // Counts the server's log lines, one for each request, so a load answered from the cache adds
  // nothing.
  size_t Downloads() const { return server_->LogLines().size(); }
  fs::path dir_;
  std::unique_ptr<MockServer> server_;
};

TEST_F(FacadeUrl, DownloadsWritesCacheAndReusesIt) {
  fs::path cache = dir_ / "cache" / "cert.pfx";
  auto ssl = Facade(cache);
  ssl->CarregarCertificado();
  EXPECT_EQ(ssl->CertCNPJ(), "11222333000181");
  EXPECT_EQ(Downloads(), 1u);
  ASSERT_TRUE(fs::exists(cache));
  struct stat st {};
  stat(cache.c_str(), &st);
  // The cache holds a private key, so only the owner may read or write it.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A fresh facade with the cache valid for a year: no download.
  auto again = Facade(cache);
  again->CarregarCertificado();
  EXPECT_EQ(Downloads(), 1u);
  // Wrong status and a missing file.
  auto bad = Facade(dir_ / "cache2.pfx");
  bad->SetURLPFX(server_->Url("/status/404"));
  EXPECT_EQ(Message([&] { bad->CarregarCertificado(); }),
            "Http erro 404, baixando Certificado de " + server_->Url("/status/404"));
  bad->SetURLPFX(server_->Url("/empty"));
  EXPECT_EQ(Message([&] { bad->CarregarCertificado(); }),
            "Certificado obtido de " + server_->Url("/empty") + " é inválido");
}

TEST_F(FacadeUrl, CacheNearExpiryIsRefreshedUnlessWrittenToday) {
  // The limit lies between 16 and 15 days: with 16 left the cache is used, with 15 it is
  // downloaded again, unless the file was already written today.
  struct Case {
    long days_left;
    bool written_today;
    size_t downloads;
  } cases[] = {{16, false, 0}, {15, false, 1}, {15, true, 0}};
  for (const auto& c : cases) {
    pki_t::CertSpec spec;
    spec.cn = "EMPRESA TESTE LTDA:11222333000181";
    spec.not_after_days = c.days_left;
    // Each case gets its own file name, so a cache refreshed by one case cannot serve the next.
    fs::path cache = dir_ / ("near" + std::to_string(c.days_left) + (c.written_today ? "t" : "o") + ".pfx");
    pki_t::WriteFile(cache, Pki().Pfx(Pki().Issue(spec), "1234"));
    // Forty-eight hours back falls on an earlier date at whatever time of day the test runs.
    if (!c.written_today)
      fs::last_write_time(cache, fs::file_time_type::clock::now() - std::chrono::hours(48));
    // The cases share one server and its log, so only the difference counts.
    size_t before = Downloads();
    auto ssl = Facade(cache);
    ssl->CarregarCertificado();
    EXPECT_EQ(Downloads() - before, c.downloads) << c.days_left << " " << c.written_today;
  }
}

}  // namespace
