/*
 * Loads a digital certificate with its private key and uses it to hash, sign, verify and build
 * detached CMS signatures. The base class picks the source from the configuration and keeps the
 * certificate's data and a flag that it was read. TDFeOpenSSLCore does the cryptography on
 * FContexto; TDFeOpenSSL and TDFeWinCrypt vary messages and CMS building, and the latter adds a
 * folder of PFX files. Loading happens on first use, so even a getter can open files or reach the
 * network, and throw. Carregar and DescarregarCertificado drop the prepared signer and rebuilt
 * PFX, which belong to one key.
 */
#include "dfe/ssl/crypt_class.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/opensslv.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <vector>

#include "dfe/base/exception.h"
#include "dfe/ssl/dfe_ssl.h"
#include "platform/crypto/cert_store.h"
#include "platform/crypto/encoding.h"
#include "platform/os/paths.h"

namespace quinvo::dfe {

namespace fs = std::filesystem;

namespace {

// The result is in the process's local time zone, as DiasAte expects. tm counts years from 1900
// and months from 0: tm_year 124 and tm_mon 0 give January 2024.
TDateTime ToLocal(std::chrono::system_clock::time_point tp) {
  std::time_t t = std::chrono::system_clock::to_time_t(tp);
  std::tm tm{};
  localtime_r(&t, &tm);
  return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// clear comes before seekg because a stream already read to its end has failbit set and would
// refuse to move. On a short last block read reports failure, but gcount still holds its size:
// 40000 bytes are taken as 32768 and 7232, and the next pass gets 0 and stops.
std::string ReadAll(std::istream& s) {
  s.clear();
  s.seekg(0, std::ios::beg);
  std::string out;
  char buf[32768];
  while (s.read(buf, sizeof buf) || s.gcount() > 0) out.append(buf, static_cast<size_t>(s.gcount()));
  return out;
}

// The digest of a stream from its start, read in blocks of 32768 bytes.
std::string ResumoDoStream(std::istream& s, crypto::DigestAlg alg) {
  s.clear();
  s.seekg(0, std::ios::beg);
  crypto::DigestContext ctx(alg);
  char buf[32768];
  while (s.read(buf, sizeof buf) || s.gcount() > 0) ctx.Update(std::string_view(buf, static_cast<size_t>(s.gcount())));
  return ctx.Final();
}

// Whole days from today's date to the date of value.
long DiasAte(TDateTime value) {
  // Both sides are cut to midnight, so the hour does not matter: at 23:00, a value of 01:00 the
  // next day gives 1, a time today 0, yesterday -1.
  auto today = std::chrono::floor<std::chrono::days>(NowLocal());
  auto day = std::chrono::floor<std::chrono::days>(value);
  return static_cast<long>((day - today).count());
}

}  // namespace

// ---- TDFeSSLCryptClass ----

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL* ADFeSSL)
    : FpDadosCertificado(std::make_unique<TDadosCertificado>()),
      FpListaCertificados(std::make_unique<TListaCertificados>()),
      FpDFeSSL(ADFeSSL) {}

TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

void TDFeSSLCryptClass::NaoSuportado(const std::string& op) const {
  throw EFiscDFeException("\"" + op + "\" não suportado em: " + ClassName());
}

void TDFeSSLCryptClass::NaoImplementado(const std::string& op) const {
  throw EFiscDFeException("\"" + op + "\" não implementado em: " + ClassName());
}

TCertContextPtr TDFeSSLCryptClass::CertContextWinApi() { return nullptr; }

std::string TDFeSSLCryptClass::CertPFXData() { return FpDFeSSL->DadosPFX(); }

// The bytes go into the owner's DadosPFX, and the loading itself is left to
// CarregarCertificadoDeDadosPFX. A missing and an unreadable file raise the same message, with the
// path as configured.
void TDFeSSLCryptClass::CarregarCertificadoDoArquivoPFX() {
  const std::string arquivo = FpDFeSSL->ArquivoPFX();
  fs::path path = paths::Resolve(arquivo);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) throw EFiscDFeException("Arquivo: " + arquivo + " não encontrado");
  auto data = crypto::ReadFileBytes(path);
  if (!data) throw EFiscDFeException("Arquivo: " + arquivo + " não encontrado");
  FpDFeSSL->SetDadosPFX(*data);
  CarregarCertificadoDeDadosPFX();
}

// ArquivoPFX serves as a local copy of what the URL delivers. A copy with more than 15 days left
// is used as it is, and so is one written today, which avoids repeated downloads on one day near
// expiry. Otherwise a new PFX is fetched, opened, compared by CNPJ with the old one and only then
// stored. Without ArquivoPFX, each load downloads.
void TDFeSSLCryptClass::CarregarCertificadoDeURLPFX() {
  const std::string arquivo = FpDFeSSL->ArquivoPFX();
  const std::string url = FpDFeSSL->URLPFX();
  std::string cnpj_atual;
  fs::path cache = arquivo.empty() ? fs::path() : paths::Resolve(arquivo);
  std::error_code ec;
  if (!cache.empty() && fs::is_regular_file(cache, ec)) {
    CarregarCertificadoDoArquivoPFX();
    LerInfoCertificadoCarregado();
    cnpj_atual = FpDadosCertificado->CNPJ;
    if (DiasAte(FpDadosCertificado->DataVenc) > 15) return;
    auto mtime = fs::last_write_time(cache, ec);
    if (!ec) {
      auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(mtime));
      // A copy with 15 days or fewer left gets here. A file date of today gives 0 and keeps it;
      // yesterday gives -1 and leads to the download, as does a date that cannot be read.
      if (DiasAte(ToLocal(sys)) >= 0) return;  // written today (or later)
    }
  }

  // The request must go out without the client certificate, which is the very thing being fetched.
  // The former setting is put back on success and on an exception.
  bool old_use = FpDFeSSL->UseCertificateHTTP;
  FpDFeSSL->UseCertificateHTTP = false;
  std::string body;
  int code = 0;
  try {
    body = FpDFeSSL->HTTPGet(url);
    code = FpDFeSSL->HTTPResultCode();
  } catch (...) {
    FpDFeSSL->UseCertificateHTTP = old_use;
    throw;
  }
  FpDFeSSL->UseCertificateHTTP = old_use;
  char buf[512];
  if (code < 200 || code > 202) {
    std::snprintf(buf, sizeof buf, "Http erro %d, baixando Certificado de %s", code, url.c_str());
    throw EFiscDFeException(buf);
  }
  std::snprintf(buf, sizeof buf, "Certificado obtido de %s é inválido", url.c_str());
  if (body.empty()) throw EFiscDFeException(buf);
  try {
    FpDFeSSL->SetDadosPFX(body);
    // The old certificate is dropped before the new bytes are opened, so its data cannot be
    // mistaken for the downloaded one's.
    DescarregarCertificado();
    CarregarCertificadoDeDadosPFX();
    LerInfoCertificadoCarregado();
  } catch (const std::exception&) {
    throw EFiscDFeException(buf);
  }
  // Guards against a URL that delivers another holder's certificate. cnpj_atual is empty when no
  // copy existed, and then nothing is compared.
  if (!cnpj_atual.empty() && FpDadosCertificado->CNPJ != cnpj_atual) {
    std::snprintf(buf, sizeof buf, "CNPJ do Certificado obtido de %s é diferente do CNPJ atual", url.c_str());
    throw EFiscDFeException(buf);
  }
  // Comes last, so a download refused above does not overwrite the stored copy.
  if (!cache.empty()) crypto::WriteFileAtomic(cache, body, true);  // key material: owner only
}

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX() { NaoImplementado("CarregarCertificadoDeDadosPFX"); }
void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie() { NaoSuportado("CarregarCertificadoDeNumeroSerie"); }
void TDFeSSLCryptClass::LerInfoCertificadoCarregado() {}

void TDFeSSLCryptClass::Clear() {
  FpDadosCertificado->Clear();
  FpListaCertificados->Clear();
}

std::string TDFeSSLCryptClass::Versao() { return {}; }

std::string TDFeSSLCryptClass::CalcHash(std::istream&, TSSLDgst, bool) { NaoSuportado("CalcHash"); }
std::string TDFeSSLCryptClass::CalcHash(std::string_view AData, TSSLDgst Digest, bool Assina) {
  std::istringstream s{std::string(AData)};
  return CalcHash(s, Digest, Assina);
}
bool TDFeSSLCryptClass::ValidarHash(std::istream&, TSSLDgst, const std::string&, bool) { NaoSuportado("ValidarHash"); }
std::string TDFeSSLCryptClass::GerarCMSDestacado(const std::string&) { NaoSuportado("GerarCMSDestacado"); }

void TDFeSSLCryptClass::DescarregarCertificado() {
  Clear();
  FpCertificadoLido = false;
}

std::string TDFeSSLCryptClass::SelecionarCertificado() { NaoSuportado("SelecionarCertificado"); }
void TDFeSSLCryptClass::LerCertificadosStore() { NaoSuportado("LerCertificadosStore"); }
bool TDFeSSLCryptClass::CarregarCertificadoPublico(const std::string&) { NaoSuportado("CarregarCertificadoPublico"); }

// The first source that is set wins, in the order URL, data, file, serial number: with both
// DadosPFX and NumeroSerie filled, the serial is ignored. The former certificate is unloaded
// before the choice, so it is gone even if loading fails.
void TDFeSSLCryptClass::CarregarCertificado() {
  DescarregarCertificado();
  Clear();
  if (!FpDFeSSL->URLPFX().empty()) {
    CarregarCertificadoDeURLPFX();
  } else if (!FpDFeSSL->DadosPFX().empty()) {
    CarregarCertificadoDeDadosPFX();
  } else if (!FpDFeSSL->ArquivoPFX().empty()) {
    CarregarCertificadoDoArquivoPFX();
  } else if (!FpDFeSSL->NumeroSerie().empty()) {
    CarregarCertificadoDeNumeroSerie();
  } else {
    throw EFiscDFeException("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
  }
  LerInfoCertificadoCarregado();
  FpCertificadoLido = true;
}

void TDFeSSLCryptClass::CarregarCertificadoSeNecessario() {
  if (!FpCertificadoLido) CarregarCertificado();
}

// Looks at the serial number, not at FpCertificadoLido. CarregarCertificadoPublico fills the
// serial too, so the getters below then report that certificate instead of loading the configured
// one.
void TDFeSSLCryptClass::LoadOnDemandIfNoSerial() {
  if (FpDadosCertificado->NumeroSerie.empty()) CarregarCertificado();
}

std::string TDFeSSLCryptClass::CertNumeroSerie() { LoadOnDemandIfNoSerial(); return FpDadosCertificado->NumeroSerie; }
std::string TDFeSSLCryptClass::CertIssuerName() { LoadOnDemandIfNoSerial(); return FpDadosCertificado->IssuerName(); }
std::string TDFeSSLCryptClass::CertCertificadora() { LoadOnDemandIfNoSerial(); return FpDadosCertificado->Certificadora; }
TDateTime TDFeSSLCryptClass::CertDataVenc() { LoadOnDemandIfNoSerial(); return FpDadosCertificado->DataVenc; }
std::string TDFeSSLCryptClass::CertSubjectName() { LoadOnDemandIfNoSerial(); return FpDadosCertificado->SubjectName(); }
std::string TDFeSSLCryptClass::CertRazaoSocial() { LoadOnDemandIfNoSerial(); return FpDadosCertificado->RazaoSocial; }
std::string TDFeSSLCryptClass::CertCNPJ() { LoadOnDemandIfNoSerial(); return FpDadosCertificado->CNPJ; }
TSSLTipoCertificado TDFeSSLCryptClass::CertTipo() { LoadOnDemandIfNoSerial(); return FpDadosCertificado->Tipo; }

// ---- TDFeOpenSSLCore ----

TDFeOpenSSLCore::TDFeOpenSSLCore(TDFeSSL* ADFeSSL) : TDFeSSLCryptClass(ADFeSSL) { crypto::EnsureProviders(); }
TDFeOpenSSLCore::~TDFeOpenSSLCore() = default;

TCertContextPtr TDFeOpenSSLCore::CertContextWinApi() {
  CarregarCertificadoSeNecessario();
  return FContexto;
}

// The rebuilt PFX and the signer belong to the old key. CertPFXData rebuilds only when FpPFXData
// is empty, so without the clear it would return the previous certificate.
void TDFeOpenSSLCore::Carregar(TCertContextPtr ctx) {
  FContexto = std::move(ctx);
  FpPFXData.clear();
  FAssinador = {};
}

// Configured bytes are returned untouched. Otherwise a PFX is built from the loaded certificate,
// key and chain under the current Senha and kept for later calls; without a key the result is
// empty.
std::string TDFeOpenSSLCore::CertPFXData() {
  if (!FpDFeSSL->DadosPFX().empty()) return FpDFeSSL->DadosPFX();
  CarregarCertificadoSeNecessario();
  if (FpPFXData.empty() && FContexto && !FContexto->key.empty()) {
    crypto::PfxContents c{FContexto->cert, FContexto->key, FContexto->chain};
    FpPFXData = crypto::MakePfx(c, FpDFeSSL->Senha());
  }
  return FpPFXData;
}

// The context is dropped first, so a PFX that fails to open leaves none behind. The error text
// depends on ClassName: TDFeOpenSSL shows the library's line, other classes a fixed message for
// each kind of failure.
void TDFeOpenSSLCore::CarregarCertificadoDeDadosPFX() {
  FContexto.reset();
  try {
    crypto::PfxContents c = crypto::OpenPfx(FpDFeSSL->DadosPFX(), FpDFeSSL->Senha());
    auto ctx = std::make_shared<TCertContext>();
    ctx->cert = c.cert;
    ctx->key = c.key;
    ctx->chain = c.chain;
    Carregar(std::move(ctx));
  } catch (const crypto::PfxError& e) {
    if (ClassName() == "TDFeOpenSSL") {
      // The library's own line alone, "Error: <code> - <text>", after ours.
      // A PFX the library reads without a certificate and key has no error
      // of its own: the line carries code 0.
      std::string detalhe = e.what();
      if (auto p = detalhe.find("Error: "); p != std::string::npos)
        detalhe.erase(0, p);
      else if (e.kind() == crypto::PfxFailure::NoPrivateKey)
        detalhe = "Error: 0 - ";
      throw EFiscDFeException("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada\r\n" +
                              detalhe);
    }
    switch (e.kind()) {
      case crypto::PfxFailure::NotPfx:
        throw EFiscDFeException("PFXDataToCertContextWinApi: DadosPFX informado não são válidos");
      case crypto::PfxFailure::WrongPassword:
        throw EFiscDFeException("PFXDataToCertContextWinApi: Senha informada está errada");
      case crypto::PfxFailure::NoPrivateKey:
        throw EFiscDFeException("PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada.");
    }
    throw;
  }
}

// Fills a record for the loaded certificate and for store listings alike. SetSubjectName must come
// before the CNPJ test, as the number can come from the subject; the extensions are asked only
// when it did not.
void TDFeOpenSSLCore::LerDadosCertificado(const crypto::Certificate& cert, TDadosCertificado& d,
                                          TSSLTipoCertificado tipo) {
  d.Clear();
  d.NumeroSerie = cert.SerialHex();
  d.ThumbPrint = cert.ThumbprintSha1();
  d.SetSubjectName(cert.SubjectName());
  if (d.CNPJ.empty()) d.CNPJ = cert.CnpjOrCpfFromExtensions();
  d.DataVenc = ToLocal(cert.NotAfter());
  d.DataInicioValidade = ToLocal(cert.NotBefore());
  d.SetIssuerName(cert.IssuerName());
  d.DERBase64 = crypto::Base64Encode(cert.Der());
  d.Tipo = tipo;
}

void TDFeOpenSSLCore::LerInfoCertificadoCarregado() {
  if (!FContexto) throw EFiscDFeException("Certificado Digital não Carregado!");
  LerDadosCertificado(FContexto->cert, *FpDadosCertificado, TipoDoCertificado(true, !FContexto->key.empty()));
  FpCertificadoLido = true;
}

std::string TDFeOpenSSLCore::Versao() { return OpenSSL_version(OPENSSL_VERSION); }

// Refuses a digest the concrete class does not support before mapping it. The final return is
// reached only by a value that DigestSuportado accepts and no case names.
crypto::DigestAlg TDFeOpenSSLCore::Alg(TSSLDgst d) const {
  if (!DigestSuportado(d)) throw EFiscDFeException("Digest " + TSSLDgstName(d) + " não suportado em " + ClassName());
  switch (d) {
    case dgstMD2: return crypto::DigestAlg::MD2;
    case dgstMD4: return crypto::DigestAlg::MD4;
    case dgstMD5: return crypto::DigestAlg::MD5;
    case dgstRMD160: return crypto::DigestAlg::RMD160;
    case dgstSHA:
    case dgstSHA1: return crypto::DigestAlg::SHA1;
    case dgstSHA256: return crypto::DigestAlg::SHA256;
    case dgstSHA512: return crypto::DigestAlg::SHA512;
  }
  return crypto::DigestAlg::SHA1;
}

// A plain digest is computed block by block. A signature needs the whole text in memory, so the
// stream is read and passed to the text form, which also loads the key if needed.
std::string TDFeOpenSSLCore::CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) {
  const crypto::DigestAlg alg = Alg(Digest);  // an unsupported digest is refused before the stream is read
  if (!Assina) {
    try {
      return ResumoDoStream(AStream, alg);
    } catch (const crypto::CryptoError& e) {
      throw EFiscDFeException(e.what());
    }
  }
  return CalcHash(std::string_view(ReadAll(AStream)), Digest, Assina);
}

std::string TDFeOpenSSLCore::CalcHash(std::string_view data, TSSLDgst Digest, bool Assina) {
  crypto::DigestAlg alg = Alg(Digest);
  try {
    if (!Assina) return crypto::Digest(alg, data);
    // A context without a key, such as one from CarregarCertificadoPublico, cannot sign, so the
    // configured certificate is loaded in its place.
    if (!FContexto || FContexto->key.empty()) CarregarCertificado();
    if (!FContexto || FContexto->key.empty()) throw EFiscDFeException("Certificado não pode ser carregado");
    // The signer is kept between calls and made again only when the key or the algorithm changes,
    // which spares the setup when several texts are signed in a row.
    if (!FAssinador.PreparedFor(FContexto->key, alg)) FAssinador = crypto::PreparedSigner(FContexto->key, alg);
    return FAssinador.Sign(data);
  } catch (const crypto::CryptoError& e) {
    throw EFiscDFeException(e.what());
  }
}

// An algorithm that is not available gives false, not an exception. A signature is checked with
// the certificate alone, so a public one suffices. In the plain case the computed digest has to
// occur within Hash.
bool TDFeOpenSSLCore::ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
  crypto::DigestAlg alg = Alg(Digest);
  if (!crypto::DigestAvailable(alg)) return false;
  if (Assinado) {
    std::string data = ReadAll(AStream);
    if (!FContexto) CarregarCertificado();
    return FContexto && FContexto->cert.Verify(alg, data, Hash);
  }
  std::string d = ResumoDoStream(AStream, alg);
  return Hash.find(d) != std::string::npos;
}

std::string TDFeOpenSSLCore::GerarCMSDestacado(const std::string& ABody) {
  CarregarCertificadoSeNecessario();
  if (!FContexto || FContexto->key.empty()) throw EFiscDFeException("Falha ao criar CMS");
  try {
    return crypto::Base64Encode(crypto::CmsSignDetached(FContexto->cert, FContexto->key, ABody));
  } catch (const crypto::CryptoError& e) {
    throw EFiscDFeException(e.what());
  }
}

// Both halves are needed: the inherited step clears the data and the flag, and without it the
// getters would describe a certificate no longer held.
void TDFeOpenSSLCore::DescarregarCertificado() {
  FContexto.reset();
  FpPFXData.clear();
  FAssinador = {};
  TDFeSSLCryptClass::DescarregarCertificado();
}

// Takes the Base64 of a DER certificate, without a key. Whatever was loaded before is gone even
// when this returns false. The flag is set so that CarregarCertificadoSeNecessario keeps this
// certificate instead of loading the configured one. An empty subject name also gives false,
// although the certificate stays loaded.
bool TDFeOpenSSLCore::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  DescarregarCertificado();
  auto der = crypto::Base64Decode(DadosX509Base64);
  if (!der) return false;
  auto ctx = std::make_shared<TCertContext>();
  try {
    ctx->cert = crypto::Certificate::FromDer(*der);
  } catch (const crypto::CryptoError&) {
    return false;
  }
  Carregar(ctx);
  LerDadosCertificado(ctx->cert, *FpDadosCertificado, TipoDoCertificado(false, false));
  FpCertificadoLido = true;
  return !FpDadosCertificado->SubjectName().empty();
}

// ---- TDFeOpenSSL ----

std::string TDFeOpenSSL::OpenSSLVersion() { return OpenSSL_version(OPENSSL_VERSION); }

void TDFeOpenSSL::Clear() {
  TDFeOpenSSLCore::Clear();
  FVersion.clear();
  FOldVersion = false;
}

// Looser than the inherited result: a certificate that was read counts as success even if its
// subject name is empty.
bool TDFeOpenSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  TDFeOpenSSLCore::CarregarCertificadoPublico(DadosX509Base64);
  return FContexto != nullptr;
}

// Signs from DadosPFX opened afresh, not from FContexto, so after CarregarCertificadoPublico it
// still uses the configured PFX. The load comes first because, for a file or URL, it is what fills
// DadosPFX.
std::string TDFeOpenSSL::GerarCMSDestacado(const std::string& ABody) {
  CarregarCertificadoSeNecessario();
  crypto::PfxContents c;
  try {
    c = crypto::OpenPfx(FpDFeSSL->DadosPFX(), FpDFeSSL->Senha());
  } catch (const crypto::CryptoError&) {
    throw EFiscDFeException("Falha ao criar CMS");
  }
  try {
    return crypto::Base64Encode(crypto::CmsSignDetached(c.cert, c.key, ABody));
  } catch (const crypto::CryptoError& e) {
    throw EFiscDFeException(e.what());
  }
}

namespace {

// "1.1.0" against "1.0.2": the parts separated by "." as numbers (hexadecimal
// digits included, as the library's number gives them), left to right.
int CompararVersoes(const std::string& a, const std::string& b) {
  auto partes = [](const std::string& s) {
    std::vector<unsigned long> out;
    size_t i = 0;
    while (i <= s.size()) {
      size_t p = s.find('.', i);
      if (p == std::string::npos) p = s.size();
      out.push_back(std::strtoul(s.substr(i, p - i).c_str(), nullptr, 16));
      i = p + 1;
    }
    return out;
  };
  std::vector<unsigned long> x = partes(a), y = partes(b);
  for (size_t i = 0; i < x.size() || i < y.size(); ++i) {
    // Missing parts count as 0, so 1.1 equals 1.1.0. For 1.0.2 against 1.1.0 the second pass
    // compares 0 with 1 and returns -1.
    unsigned long u = i < x.size() ? x[i] : 0, v = i < y.size() ? y[i] : 0;
    if (u != v) return u < v ? -1 : 1;
  }
  return 0;
}

}  // namespace

bool TDFeOpenSSL::OpenSSLOldVersion() {
  if (FVersion.empty()) {
    const unsigned long numero = OpenSSL_version_num();
    if (numero == 0) {
      std::string texto = OpenSSL_version(OPENSSL_VERSION);
      size_t sp = texto.find(' ');
      FVersion = sp == std::string::npos ? std::string() : texto.substr(sp + 1, texto.find(' ', sp + 1) - sp - 1);
    } else {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%09lX", numero);
      const std::string h = hex;
      FVersion = h.substr(0, 2) + "." + h.substr(2, 2) + "." + h.substr(4, 2) + "." + h.substr(6);
    }
    FOldVersion = CompararVersoes(FVersion, "1.1.0") < 0;
  }
  return FOldVersion;
}

// ---- TDFeWinCrypt ----

namespace {

// The crypto library's last error code (the queue emptied), as the platform
// reports its own: a 32-bit number.
uint32_t UltimoErro() {
  // Codes come out oldest first, so the last one read is the newest; an empty queue gives 0.
  unsigned long e = 0;
  for (unsigned long n; (n = ERR_get_error()) != 0;) e = n;
  return static_cast<uint32_t>(e);
}

std::string Hex8(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", v);
  return buf;
}

}  // namespace

std::string TDFeWinCrypt::Versao() {
  return "crypt32.dll " + std::to_string(OPENSSL_version_major()) + "." + std::to_string(OPENSSL_version_minor()) +
         "." + std::to_string(OPENSSL_version_patch()) + ".0";
}

// Stricter than the inherited form, which returns an empty string when there is no key: here that
// raises EFiscDFeExceptionNoPrivateKey.
std::string TDFeWinCrypt::CertPFXData() {
  if (!FpDFeSSL->DadosPFX().empty()) return FpDFeSSL->DadosPFX();
  CarregarCertificadoSeNecessario();
  if (!FContexto || FContexto->key.empty())
    throw EFiscDFeExceptionNoPrivateKey("Certificado não permite Exportar Chave Privada.");
  return TDFeOpenSSLCore::CertPFXData();
}

void TDFeWinCrypt::ExigirAlgoritmo(TSSLDgst Digest, crypto::DigestAlg alg) const {
  if (!crypto::DigestAvailable(alg)) throw EFiscDFeException(MsgSemAlgoritmo(Digest));
}

crypto::PfxFolderStore TDFeWinCrypt::AbrirStore() const {
  crypto::PfxFolderStore store(FpDFeSSL->PastaDoStore());
  std::error_code ec;
  const std::filesystem::path& pasta = store.folder();
  bool legivel = !std::filesystem::exists(pasta, ec);  // a store never written to is empty
  // What exists must be a directory that can be listed, which opening an iterator proves; a plain
  // file in its place or a refused listing raises.
  if (!legivel && std::filesystem::is_directory(pasta, ec)) {
    std::filesystem::directory_iterator it(pasta, ec);
    legivel = !ec;
  }
  if (!legivel)
    throw EFiscDFeException(ClassName() + ". Erro ao abrir StoreName: " + FpDFeSSL->StoreName +
                            " Location: " + std::to_string(static_cast<int>(FpDFeSSL->StoreLocation)));
  return store;
}

std::string TDFeWinCrypt::CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) {
  const crypto::DigestAlg alg = Alg(Digest);
  // Signing leaves before the try because the text form adds the error suffix itself; inside, it
  // would be added twice.
  if (Assina) return CalcHash(std::string_view(ReadAll(AStream)), Digest, Assina);
  try {
    ExigirAlgoritmo(Digest, alg);
    return ResumoDoStream(AStream, alg);
  } catch (const std::exception& e) {
    throw EFiscDFeException(std::string(e.what()) + " , erro: $" + Hex8(UltimoErro()));
  }
}

// Standard exceptions inside the try, including a missing key or a failed load, are raised again
// as EFiscDFeException with a suffix, which ends in $00000000 when the library queued no error.
// Alg stays outside, so its refusal has no suffix.
std::string TDFeWinCrypt::CalcHash(std::string_view AData, TSSLDgst Digest, bool Assina) {
  const crypto::DigestAlg alg = Alg(Digest);  // refused before anything is taken
  try {
    ExigirAlgoritmo(Digest, alg);
    if (!Assina) return crypto::Digest(alg, AData);
    if (!FContexto || FContexto->key.empty()) CarregarCertificado();
    if (!FContexto || FContexto->key.empty()) throw EFiscDFeException(MsgSemChave());
    if (!FAssinador.PreparedFor(FContexto->key, alg)) FAssinador = crypto::PreparedSigner(FContexto->key, alg);
    return FAssinador.Sign(AData);
  } catch (const std::exception& e) {
    throw EFiscDFeException(std::string(e.what()) + " , erro: $" + Hex8(UltimoErro()));
  }
}

bool TDFeWinCrypt::ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
  const crypto::DigestAlg alg = Alg(Digest);
  try {
    // Tested first because the inherited form would answer false for an unavailable algorithm,
    // while this class raises.
    ExigirAlgoritmo(Digest, alg);
    return TDFeOpenSSLCore::ValidarHash(AStream, Digest, Hash, Assinado);
  } catch (const std::exception& e) {
    throw EFiscDFeException(std::string(e.what()) + " , erro: $" + Hex8(UltimoErro()));
  }
}

// A missing key and a library failure end in the same place: the empty catch falls through to the
// message, worded by semChave. The error code is shown as a signed decimal, so 0xFFFFFFFF would
// read -1. It raises the general quinvo::Exception, not EFiscDFeException.
std::string TDFeWinCrypt::GerarCMSDestacado(const std::string& ABody) {
  CarregarCertificadoSeNecessario();
  const bool semChave = !FContexto || FContexto->key.empty();
  try {
    if (!semChave)
      return crypto::Base64Encode(
          crypto::CmsSignDetached(FContexto->cert, FContexto->key, ABody, crypto::CmsAttributes::None));
  } catch (const crypto::CryptoError&) {
  }
  std::string msg = MsgFalhaCMS(semChave);
  // Both wordings of MsgFalhaCMS must contain %d; without it find gives npos and replace throws
  // std::out_of_range.
  msg.replace(msg.find("%d"), 2, std::to_string(static_cast<int32_t>(UltimoErro())));
  throw quinvo::Exception(msg);
}

// Finds the store's entry by serial number and opens it with Senha. A wrong password has its own
// message; other PfxError kinds are reported as a missing private key.
void TDFeWinCrypt::CarregarCertificadoDeNumeroSerie() {
  const std::string serie = FpDFeSSL->NumeroSerie();
  crypto::PfxFolderStore store = AbrirStore();
  auto entry = store.FindBySerial(serie);
  if (!entry) throw EFiscDFeException("Certificado Série: \"" + serie + "\", não encontrado!");
  try {
    crypto::PfxContents c = store.Open(*entry, FpDFeSSL->Senha());
    auto ctx = std::make_shared<TCertContext>();
    ctx->cert = c.cert;
    ctx->key = c.key;
    ctx->chain = c.chain;
    Carregar(std::move(ctx));
  } catch (const crypto::PfxError& e) {
    if (e.kind() == crypto::PfxFailure::WrongPassword)
      throw EFiscDFeException("PFXDataToCertContextWinApi: Senha informada está errada");
    throw EFiscDFeException("PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada.");
  }
}

// Replaces the list with one record for each certificate in the store. Listing uses no password;
// the key is opened only in CarregarCertificadoDeNumeroSerie.
void TDFeWinCrypt::LerCertificadosStore() {
  FpListaCertificados->Clear();
  crypto::PfxFolderStore store = AbrirStore();
  for (const auto& e : store.List()) {
    TDadosCertificado& d = FpListaCertificados->New();
    LerDadosCertificado(e.cert, d, TipoDoCertificado(false, false));
  }
}

// The object's event has precedence over the program-wide choice; with neither, it raises before
// the current certificate is unloaded. The list is filled just for the choice and emptied
// afterwards, also on an exception. An empty serial means nothing was chosen: it is returned, and
// the object stays without a certificate.
std::string TDFeWinCrypt::SelecionarCertificado() {
  const TDFeSSLEscolhaCertificado& programa = EscolhaCertificado();
  if (!FpDFeSSL->OnSelecionarCertificado && !programa) NaoSuportado("SelecionarCertificado");
  DescarregarCertificado();
  LerCertificadosStore();
  std::string serie, senha;
  try {
    if (FpDFeSSL->OnSelecionarCertificado)
      serie = FpDFeSSL->OnSelecionarCertificado(*FpListaCertificados);
    else
      serie = programa(*FpListaCertificados, FpDFeSSL->PastaDoStore(), senha);
  } catch (...) {
    FpListaCertificados->Clear();
    throw;
  }
  FpListaCertificados->Clear();
  if (!serie.empty()) {
    // The store keeps the private key under the password of its file.
    if (!FpDFeSSL->OnSelecionarCertificado) FpDFeSSL->SetSenha(senha);
    FpDFeSSL->SetNumeroSerie(serie);
    CarregarCertificado();
  }
  return serie;
}

}  // namespace quinvo::dfe
