/*
 * Puts certificate loading, XML signing, digests and HTTP sending behind one facade that hands the
 * work to three replaceable drivers: crypto, XML signature and HTTP. The setters choose the
 * drivers and the source of the certificate, and changing a source or the password unloads a
 * certificate already loaded. Signing restores the XML declaration of the input, the digest calls
 * check their input before the driver sees it, and Enviar() either sends under a mutex or runs a
 * send thread against a deadline. The drivers get a pointer back to this object, from which they
 * can read its settings.
 */
#include "dfe/ssl/dfe_ssl.h"

#include "dfe/ssl/driver_checks.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "dfe/base/exception.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/validators/validator.h"
#include "dfe/xml/fisc_xml_document.h"
#include "platform/base/text.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"
#include "platform/os/paths.h"

namespace quinvo::dfe {

namespace {

std::string Lower(std::string s) { return text::LowerAscii(s); }


// The XML declaration when the first 50 characters declare UTF-8.
bool DeclaraUTF8(const std::string& xml) {
  // Both words must fall within the first 50 characters, in this order and in either case. The
  // usual <?xml version="1.0" encoding="UTF-8"?> takes 38.
  std::string head = Lower(xml.substr(0, 50));
  size_t p = head.find("encoding");
  return p != std::string::npos && head.find("utf-8", p) != std::string::npos;
}

std::string Declaracao(const std::string& xml) {
  // The result keeps both markers, hence the 2 added to the end. It is empty when either marker is
  // missing.
  size_t b = xml.find("<?");
  if (b == std::string::npos) return {};
  size_t e = xml.find("?>", b);
  if (e == std::string::npos) return {};
  return xml.substr(b, e + 2 - b);
}

}  // namespace

TDFeSSL::TDFeSSL() : FHttpSendCriticalSection(std::make_shared<std::mutex>()) { Clear(); }

TDFeSSL::~TDFeSSL() {
  // Unloads while the members of the facade are still alive, since the driver holds a plain
  // pointer to it.
  if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
}

void TDFeSSL::Clear() {
  // AntesDeAssinar, PastaStore and ArquivoCA are not reset here, so they outlive a Clear().
  FArquivoPFX.clear();
  FDadosPFX.clear();
  FURLPFX.clear();
  FNumeroSerie.clear();
  ProxyHost.clear();
  ProxyPort.clear();
  ProxyUser.clear();
  ProxyPass.clear();
  FSenha = TSenhaEmbaralhada{};
  NameSpaceURI.clear();
  SSLType = LT_TLSv1_2;
  SSLDgst = dgstSHA1;
  SSLC14NMode = cmC14N_1_0;
  StoreLocation = slCurrentUser;
  StoreName = "My";
  TimeOut = 5000;
  TimeOutPorThread = false;
  UseCertificateHTTP = true;
  if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
  // The library codes go back to none together with the plain base drivers created below. The
  // setters compare against these codes, so a stale one would make them skip building the driver
  // asked for.
  FSSLCryptLib = cryNone;
  FSSLHttpLib = httpNone;
  FSSLXmlSignLib = xsNone;
  FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(this);
  FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(this);
  FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(this);
}

// ---- drivers ----

void TDFeSSL::SetSSLCryptLib(TSSLCryptLib v) {
  // Choosing the current library again keeps its driver and the certificate loaded in it.
  if (v == FSSLCryptLib) return;
  // Checked before anything is dropped: if this throws, the old driver stays in place with its
  // certificate.
  ConferirSSLCryptLibDisponivel(v);
  if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
  switch (v) {
    case cryOpenSSL: FSSLCryptClass = std::make_unique<TDFeOpenSSL>(this); break;
    case cryWinCrypt: FSSLCryptClass = std::make_unique<TDFeWinCrypt>(this); break;
    case cryCNGCrypt: FSSLCryptClass = std::make_unique<TDFeWinSecCNGCrypt>(this); break;
    default: FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(this); break;
  }
  // Recorded after the new driver exists, so a constructor that throws leaves the old code and the
  // old driver together.
  FSSLCryptLib = v;
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib v) {
  if (v == FSSLHttpLib) return;
  FSSLHttpLib = v;
  switch (v) {
    case httpWinINet:
    // Both Windows choices share one class, which receives the value to tell them apart.
    case httpWinHttp: FSSLHttpClass = std::make_unique<TDFeHttpWinHttp>(this, v); break;
    case httpOpenSSL: FSSLHttpClass = std::make_unique<TDFeHttpOpenSSL>(this); break;
    case httpIndy: FSSLHttpClass = std::make_unique<TDFeHttpIndy>(this); break;
    default: FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(this); break;
  }
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib v) {
  if (v == FSSLXmlSignLib) return;
  ConferirSSLXmlSignLibDisponivel(v);
  switch (v) {
    case xsLibXml2: {
      // The factory comes from a registration made elsewhere in the program. With none registered
      // this throws before the current signer or its code is changed.
      TXmlSignFactory factory = XmlSignDriver(v);
      if (!factory) throw EFiscDFeException("Suporte a \"xsLibXml2\" não registrado (RegisterLibXml2Signer)");
      FSSLXmlSignClass = factory(this);
      break;
    }
    default: FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(this); break;
  }
  FSSLXmlSignLib = v;
}

// ---- sources ----

void TDFeSSL::SetNumeroSerie(const std::string& v) {
  // Normalised before the comparison, so "0a 1b" and "0A1B" count as the same serial and do not
  // unload the certificate.
  const std::string s = text::UpperAscii(text::RemoveChars(v, text::kSpaceChars));
  if (s == FNumeroSerie) return;
  FNumeroSerie = s;
  // A serial that is set becomes the sole source. Setting an empty one leaves the PFX sources as
  // they are.
  if (!s.empty()) {
    FArquivoPFX.clear();
    FDadosPFX.clear();
    FURLPFX.clear();
  }
  if (CertificadoLido()) DescarregarCertificado();
}

void TDFeSSL::SetArquivoPFX(const std::string& v) {
  if (v == FArquivoPFX) return;
  FArquivoPFX = v;
  // The URL is kept, and SetURLPFX() likewise keeps the path, so both can be set at once. The
  // serial and the bytes give way to either.
  if (!v.empty()) {
    FNumeroSerie.clear();
    FDadosPFX.clear();
  }
  if (CertificadoLido()) DescarregarCertificado();
}

void TDFeSSL::SetURLPFX(const std::string& v) {
  if (v == FURLPFX) return;
  FURLPFX = v;
  if (!v.empty()) {
    FNumeroSerie.clear();
    FDadosPFX.clear();
  }
  if (CertificadoLido()) DescarregarCertificado();
}

void TDFeSSL::SetDadosPFX(const std::string& v) {
  if (v == FDadosPFX) return;
  FDadosPFX = v;
  // Bytes in memory displace the three other sources, but emptying them brings none of those back.
  if (!v.empty()) {
    FArquivoPFX.clear();
    FURLPFX.clear();
    FNumeroSerie.clear();
  }
  if (CertificadoLido()) DescarregarCertificado();
}

std::string TDFeSSL::Senha() const { return FSenha.Texto(); }

void TDFeSSL::SetSenha(const std::string& v) {
  // Definir() stands first so that the password is stored whether or not a certificate is loaded.
  // Its result decides if the loaded one must go.
  if (FSenha.Definir(v) && CertificadoLido()) DescarregarCertificado();
}

namespace {
TDFeSSLEscolhaCertificado& EscolhaDoPrograma() {
  // Created at first use, so it is ready whatever the order of static initialisation, and shared
  // by every facade in the program.
  static TDFeSSLEscolhaCertificado escolha;
  return escolha;
}
}  // namespace

void DefinirEscolhaCertificado(TDFeSSLEscolhaCertificado escolha) { EscolhaDoPrograma() = std::move(escolha); }
const TDFeSSLEscolhaCertificado& EscolhaCertificado() { return EscolhaDoPrograma(); }

std::filesystem::path PastaStoreCertificados(TSSLStoreLocation local, const std::string& nome) {
  // The machine location gets a folder level of its own: slLocalMachine with an empty name gives
  // Certificados/LocalMachine/My, another location gives Certificados/My.
  std::filesystem::path base = paths::Sub("Certificados");
  if (local == slLocalMachine) base /= "LocalMachine";
  return base / (nome.empty() ? "My" : nome);
}

std::string TDFeSSL::PastaDoStore() const {
  // An explicit folder wins over both StoreLocation and StoreName.
  if (!PastaStore.empty()) return paths::Resolve(PastaStore).string();
  return PastaStoreCertificados(StoreLocation, StoreName).string();
}

// ---- certificate readers ----

bool TDFeSSL::CertificadoLido() const { return FSSLCryptClass && FSSLCryptClass->CertificadoLido(); }
// The readers from here on go straight to the driver without a null test, because the constructor
// runs Clear(), which creates one.
TCertContextPtr TDFeSSL::CertContextWinApi() { return FSSLCryptClass->CertContextWinApi(); }
std::string TDFeSSL::CertNumeroSerie() { return FSSLCryptClass->CertNumeroSerie(); }
TDateTime TDFeSSL::CertDataVenc() { return FSSLCryptClass->CertDataVenc(); }
std::string TDFeSSL::CertCertificadora() { return FSSLCryptClass->CertCertificadora(); }
std::string TDFeSSL::CertIssuerName() { return FSSLCryptClass->CertIssuerName(); }
std::string TDFeSSL::CertSubjectName() { return FSSLCryptClass->CertSubjectName(); }
std::string TDFeSSL::CertRazaoSocial() { return FSSLCryptClass->CertRazaoSocial(); }
std::string TDFeSSL::CertCNPJ() { return FSSLCryptClass->CertCNPJ(); }
TSSLTipoCertificado TDFeSSL::CertTipo() { return FSSLCryptClass->CertTipo(); }
TDadosCertificado& TDFeSSL::DadosCertificado() { return FSSLCryptClass->DadosCertificado(); }
TListaCertificados& TDFeSSL::ListaCertificados() { return FSSLCryptClass->ListaCertificados(); }

// ---- signing ----

namespace {
// The signed text starts with the declaration the input had, when that one
// declared UTF-8.
std::string ComDeclaracaoDaEntrada(std::string result, const std::string& declaracao) {
  // Without a UTF-8 declaration in the input, the signer's text is returned untouched.
  if (declaracao.empty()) return result;
  std::string atual = Declaracao(result);
  // Declaracao() finds a "<?" anywhere in the text, so the match at position 0 is needed to be
  // sure the declaration opens it.
  bool tem = result.rfind("<?", 0) == 0 && !atual.empty();
  if (!tem) {
    result = declaracao + result;
  } else if (atual != declaracao) {
    // Swaps just the leading declaration: if the signer wrote <?xml version="1.0"?>, its 21
    // characters are cut and the input's declaration takes their place.
    result = declaracao + result.substr(atual.size());
  }
  return result;
}
}  // namespace

std::string TDFeSSL::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                             const std::string& infElement, const std::string& SignatureNode,
                             const std::string& SelectionNamespaces, const std::string& IdSignature,
                             const std::string& IdAttr, const std::string& IdSignatureValue) {
  std::string declaracao;
  if (DeclaraUTF8(ConteudoXML)) declaracao = Declaracao(ConteudoXML);
  if (AntesDeAssinar) {
    std::string copia = ConteudoXML;
    AntesDeAssinar(copia, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
    // A text changed by the hook is taken as the final result: the driver is not called and the
    // declaration is not restored. If the hook leaves the copy as it was, signing goes on as
    // usual.
    if (copia != ConteudoXML) return copia;
  }
  return ComDeclaracaoDaEntrada(FSSLXmlSignClass->Assinar(ConteudoXML, docElement, infElement, SignatureNode,
                                                          SelectionNamespaces, IdSignature, IdAttr,
                                                          IdSignatureValue),
                                declaracao);
}

std::string TDFeSSL::AssinarDocumento(TFiscXmlDocument& Documento, const std::string& Declaracao_,
                                      const std::string& docElement, const std::string& infElement,
                                      const std::string& SignatureNode, const std::string& SelectionNamespaces,
                                      const std::string& IdSignature, const std::string& IdAttr,
                                      const std::string& IdSignatureValue, bool* NaArvore) {
  // Set before the hook branch, which returns without touching it, so the caller reads false when
  // the text was signed and not the tree.
  if (NaArvore) *NaArvore = false;
  // The hook works on the text: the text is signed.
  if (AntesDeAssinar)
    return Assinar(Declaracao_ + Documento.Xml(), docElement, infElement, SignatureNode, SelectionNamespaces,
                   IdSignature, IdAttr, IdSignatureValue);
  std::string declaracao;
  // The tree is not searched for a declaration; the one passed beside it is used.
  if (DeclaraUTF8(Declaracao_)) declaracao = Declaracao(Declaracao_);
  return ComDeclaracaoDaEntrada(
      FSSLXmlSignClass->AssinarDocumento(Documento, Declaracao_, docElement, infElement, SignatureNode,
                                         SelectionNamespaces, IdSignature, IdAttr, IdSignatureValue, NaArvore),
      declaracao);
}

namespace {
// The schema file as the driver reads it; a missing one is refused.
std::string CaminhoSchema(const std::string& ArqSchema) {
  if (ArqSchema.empty()) throw EFiscDFeException("Arquivo de Schema não especificado");
  std::string path = ArqSchema;
  // A network path such as \\server\share\x.xsd is passed on as written, with no lookup and no
  // resolving against the program's folders.
  if (!(path.size() > 1 && path[0] == '\\' && path[1] == '\\')) {
    std::error_code ec;
    // With the error code argument, a failed lookup does not throw a filesystem error. It returns
    // false and ends in the same message as a missing file.
    if (!std::filesystem::exists(paths::Resolve(ArqSchema), ec))
      throw EFiscDFeException("Arquivo \r\n" + ArqSchema + "\r\nNão encontrado");
    path = paths::Resolve(ArqSchema).string();
  }
  return path;
}
}  // namespace

bool TDFeSSL::Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro) {
  // Cleared before the schema path is checked, so no old message remains if that check throws.
  MsgErro.clear();
  return FSSLXmlSignClass->Validar(ConteudoXML, CaminhoSchema(ArqSchema), MsgErro);
}

bool TDFeSSL::ValidarDocumento(TFiscXmlDocument& Documento, const std::string& ArqSchema, std::string& MsgErro) {
  MsgErro.clear();
  return FSSLXmlSignClass->ValidarDocumento(Documento, CaminhoSchema(ArqSchema), MsgErro);
}

bool TDFeSSL::VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement,
                                  const std::string& SignatureNode, const std::string& SelectionNamespaces,
                                  const std::string& IdSignature, const std::string& IdAttr) {
  MsgErro.clear();
  return FSSLXmlSignClass->VerificarAssinatura(ConteudoXML, MsgErro, infElement, SignatureNode, SelectionNamespaces,
                                               IdSignature, IdAttr);
}

// ---- digests ----

namespace {
std::string SaidaHash(const std::string& raw, TSSLHashOutput ModoSaida) {
  // For a SHA-256 digest of 32 bytes, outHexa gives 64 characters and outBase64 gives 44; other
  // modes return the raw bytes.
  switch (ModoSaida) {
    case outHexa: return crypto::HexUpper(raw);
    case outBase64: return crypto::Base64Encode(raw);
    default: return raw;
  }
}
}  // namespace

std::string TDFeSSL::CalcHash(std::istream* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina) {
  if (!AStream) throw EFiscDFeException("Stream inválido");
  // A stream already read to its end may carry fail flags that would make the seek fail, so they
  // are reset first.
  AStream->clear();
  AStream->seekg(0, std::ios::end);
  std::streamoff size = AStream->tellg();
  // tellg() gives -1 when it fails, so this refuses a stream that cannot be measured as well as an
  // empty one.
  if (size <= 0) throw EFiscDFeException("Stream vazio");
  // The digest covers the whole stream, wherever the caller had left the position.
  AStream->seekg(0, std::ios::beg);
  return SaidaHash(FSSLCryptClass->CalcHash(*AStream, Digest, Assina), ModoSaida);
}

// Bytes in memory go to the driver as they are, with no stream between.
std::string TDFeSSL::CalcHash(const std::string& BinaryString, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                              bool Assina) {
  // Same refusal and same text as the stream version, so callers see one behaviour for empty
  // input.
  if (BinaryString.empty()) throw EFiscDFeException("Stream vazio");
  return SaidaHash(FSSLCryptClass->CalcHash(std::string_view(BinaryString), Digest, Assina), ModoSaida);
}

std::string TDFeSSL::CalcHash(const TStrings& AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina) {
  // Goes through the stream version, so a list with no text is refused there as an empty stream.
  std::istringstream s(AStringList.Text());
  return CalcHash(&s, Digest, ModoSaida, Assina);
}

std::string TDFeSSL::CalcHashArquivo(const std::string& NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                                     bool Assina) {
  // Binary mode keeps line ends as they are on disk; a translated one would change the digest.
  std::ifstream f(paths::Resolve(NomeArquivo), std::ios::binary);
  // A file that cannot be opened fails with the system's own reason.
  if (!f) throw std::system_error(errno, std::generic_category(), NomeArquivo);
  return CalcHash(&f, Digest, ModoSaida, Assina);
}

bool TDFeSSL::ValidarHash(std::istream* AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
  if (!AStream) throw EFiscDFeException("Stream inválido");
  AStream->clear();
  AStream->seekg(0, std::ios::end);
  std::streamoff size = AStream->tellg();
  if (size <= 0) throw EFiscDFeException("Stream vazio");
  // Tested after the stream, so a call with both an empty stream and an empty hash reports the
  // stream.
  if (Hash.empty()) throw EFiscDFeException("Hash vazio");
  AStream->seekg(0, std::ios::beg);
  return FSSLCryptClass->ValidarHash(*AStream, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const std::string& SourceString, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
  std::istringstream s(SourceString);
  return ValidarHash(&s, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const TStrings& AStringList, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
  std::istringstream s(AStringList.Text());
  return ValidarHash(&s, Digest, Hash, Assinado);
}

std::string TDFeSSL::GerarCMSDestacado(const std::string& ABody) { return FSSLCryptClass->GerarCMSDestacado(ABody); }

std::string TDFeSSL::CalcHMAC(const std::string& BinaryString, const std::string& AKey, TSSLDgst Digest) {
  // HMAC works on the block size of the digest, not on its output size: 128 bytes for SHA-512, 16
  // for MD2 and 64 for the others.
  size_t block;
  switch (Digest) {
    case dgstMD2: block = 16; break;
    case dgstSHA512: block = 128; break;
    default: block = 64; break;
  }
  std::string key = AKey;
  // With SHA-256, a 100-byte key is first hashed to 32 bytes and then padded with zeros to 64. A
  // key of exactly 64 bytes is used as it is.
  if (key.size() > block) key = CalcHash(key, Digest, outBinary);
  key.resize(block, '\0');
  std::string ipad(block, '\0'), opad(block, '\0');
  for (size_t i = 0; i < block; ++i) {
    ipad[i] = static_cast<char>(key[i] ^ 0x36);
    opad[i] = static_cast<char>(key[i] ^ 0x5c);
  }
  // An empty message still works, though CalcHash() refuses empty input, because the pad in front
  // always fills one block. The output must be raw here, since the outer digest runs over bytes
  // and not over their hex form.
  std::string inner = CalcHash(ipad + BinaryString, Digest, outBinary);
  return CalcHash(opad + inner, Digest, outBinary);
}

// ---- certificate ----

void TDFeSSL::CarregarCertificado() { FSSLCryptClass->CarregarCertificado(); }
void TDFeSSL::CarregarCertificadoSeNecessario() {
  // Keeps a loaded certificate, whereas CarregarCertificado() calls the driver's load each time.
  if (!CertificadoLido()) CarregarCertificado();
}
void TDFeSSL::DescarregarCertificado() {
  if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
}
void TDFeSSL::LerCertificadosStore() { FSSLCryptClass->LerCertificadosStore(); }

std::string TDFeSSL::SelecionarCertificado() {
  std::string serie = FSSLCryptClass->SelecionarCertificado();
  // The driver may have loaded the chosen certificate itself. If not, its serial becomes the
  // source, which clears the PFX sources, and it is loaded now. An empty serial changes nothing.
  if (!serie.empty() && !CertificadoLido()) {
    SetNumeroSerie(serie);
    CarregarCertificado();
  }
  return serie;
}

bool TDFeSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  // Happens before the test for empty data, so a call that returns false for it has still dropped
  // the previous certificate.
  DescarregarCertificado();
  if (DadosX509Base64.empty()) return false;
  return FSSLCryptClass->CarregarCertificadoPublico(DadosX509Base64);
}

void TDFeSSL::ValidarCNPJCertificado(const std::string& CNPJDocumento) {
  std::string doc = texto::LetrasENumerosMaiusculas(CNPJDocumento);
  // Only a 14-character number is compared, so a document with an 11-digit CPF passes without a
  // check. The same goes for a certificate that has no CNPJ.
  if (doc.size() != 14) return;
  std::string cert = texto::LetrasENumerosMaiusculas(CertCNPJ());
  if (cert.size() != 14) return;
  std::string erro = FiscValidador::ValidarCNPJ(doc);
  if (!erro.empty()) throw EFiscDFeException("Erro CNPJ Documento: " + erro);
  // The first 8 characters identify the company and the next 4 the branch, so a certificate of
  // 12345678/0001 is accepted for a document of 12345678/0002.
  if (doc.substr(0, 8) != cert.substr(0, 8))
    throw EFiscDFeException("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
}

// ---- sending ----

TDFeHttpSettings TDFeSSL::ConfiguracaoHttp() {
  TDFeHttpSettings s;
  s.ProxyHost = ProxyHost;
  s.ProxyPort = ProxyPort;
  s.ProxyUser = ProxyUser;
  s.ProxyPass = ProxyPass;
  s.SSLType = SSLType;
  s.TimeOut = TimeOut;
  s.UseCertificateHTTP = UseCertificateHTTP;
  s.ArquivoCA = ArquivoCA;
  // Asked for only when the connection uses it, so plain sending does not depend on a certificate
  // being available.
  if (UseCertificateHTTP) s.Certificado = CertContextWinApi();
  return s;
}

std::string TDFeSSL::Enviar(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                            const std::string& AMimeType, const std::string& AAuthorizationHeader,
                            bool AValidateReturnCode) {
  // Done on the calling thread before any lock or send thread, so a failure to load reaches the
  // caller as its own exception and not as a sending error.
  if (UseCertificateHTTP) CarregarCertificadoSeNecessario();
  std::string mime = AMimeType.empty() ? "application/soap+xml; charset=utf-8" : AMimeType;
  if (!TimeOutPorThread) {
    // Sends that share this mutex run one at a time. The guard releases it on return and also when
    // the driver throws.
    std::lock_guard<std::mutex> lock(*FHttpSendCriticalSection);
    return FSSLHttpClass->Enviar(ConteudoXML, AURL, ASoapAction, mime, AAuthorizationHeader, AValidateReturnCode);
  }
  // TimeOut is in milliseconds and the wait is counted in whole seconds: the default 5000 gives 5.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TimeOut / 1000);
  auto thread = std::make_unique<TDFeSendThread>(this, *FSSLHttpClass, ConteudoXML, AURL, ASoapAction, mime);
  // Looks every 50 ms, so a reply can be noticed up to about that much after it arrives.
  while (!thread->Done() && std::chrono::steady_clock::now() <= deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Both texts are copied out here because the thread object is destroyed before they are
  // examined.
  std::string response = thread->Response();
  std::string except = thread->ExceptMessage();
  if (!thread->Done()) thread->Abort();
  thread.reset();
  // An error text is reported ahead of the timeout. With no error text, an empty response counts
  // as a timeout, even if the thread had finished.
  if (!except.empty()) throw EFiscDFeException("Erro na thread de envio: " + except);
  if (response.empty()) throw EFiscDFeException("Timeout - Não foi possível obter a resposta do servidor");
  return response;
}

void TDFeSSL::HTTPMethod(const std::string& AMethod, const std::string& AURL) {
  // Passes the call on without clearing the driver first, unlike HTTPGet() and HTTPPost(), so a
  // request body filled in beforehand is left for the driver to use.
  FSSLHttpClass->HTTPMethod(AMethod, AURL);
}

std::string TDFeSSL::HTTPGet(const std::string& AURL) {
  FSSLHttpClass->Clear();
  FSSLHttpClass->HTTPMethod("GET", AURL);
  return FSSLHttpClass->DataResp();
}

std::string TDFeSSL::HTTPPost(const std::string& ADataToSend, const std::string& AURL) {
  FSSLHttpClass->Clear();
  // Filled after Clear(), so that the reset cannot touch the new body, and before the call that
  // sends it.
  FSSLHttpClass->DataReq() = ADataToSend;
  FSSLHttpClass->HTTPMethod("POST", AURL);
  return FSSLHttpClass->DataResp();
}

// Both codes belong to the current driver object. Changing the HTTP library replaces that object,
// so read them before switching.
int TDFeSSL::HTTPResultCode() const { return FSSLHttpClass->HTTPResultCode(); }
int TDFeSSL::InternalErrorCode() const { return FSSLHttpClass->InternalErrorCode(); }

}  // namespace quinvo::dfe
