/*
 * Carries out HTTP exchanges for the facade, on the caller's thread or on one of their own. Enviar
 * fills the request fields and HTTPMethod calls the virtual Execute, whose libcurl override builds
 * a request from those fields and the settings, performs it and stores the answer in the same
 * object. A send thread works on a separate driver with settings copied beforehand, and holds the
 * facade's mutex while sending, so threads started from one facade send one after another.
 */
#include "dfe/ssl/http_class.h"

#include <cstdio>

#include "dfe/base/exception.h"
#include "dfe/ssl/dfe_ssl.h"

namespace quinvo::dfe {

// ---- TDFeSSLHttpClass ----

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL* ADFeSSL) : FpDFeSSL(ADFeSSL) { Clear(); }
TDFeSSLHttpClass::~TDFeSSLHttpClass() = default;

std::unique_ptr<TDFeSSLHttpClass> TDFeSSLHttpClass::NovaInstancia() const {
  return std::make_unique<TDFeSSLHttpClass>(FpDFeSSL);
}

// Resets the previous result first, so a request that fails early cannot report an old body or
// status.
void TDFeSSLHttpClass::ConfigurarConexao() {
  FDataResp.clear();
  FpHTTPResultCode = 0;
  FpInternalErrorCode = 0;
}

// The base class sends nothing and leaves the status at 0, so Enviar with AValidateReturnCode
// raises here.
void TDFeSSLHttpClass::Execute() { ConfigurarConexao(); }

void TDFeSSLHttpClass::Clear() {
  FDataReq.clear();
  FDataResp.clear();
  FHeaderReq.clear();
  FHeaderResp.clear();
  FpHTTPResultCode = 0;
  FpInternalErrorCode = 0;
  FURL.clear();
  FMethod.clear();
  FSoapAction.clear();
  FMimeType.clear();
}

void TDFeSSLHttpClass::HTTPMethod(const std::string& AMethod, const std::string& AURL) {
  FMethod = AMethod;
  FURL = AURL;
  Execute();
}

// Fixed settings win; without them each request asks the facade again and so picks up changed
// settings.
TDFeHttpSettings TDFeSSLHttpClass::Configuracao() const {
  if (FFixa) return *FFixa;
  return FpDFeSSL->ConfiguracaoHttp();
}

std::string TDFeSSLHttpClass::Enviar(const std::string& ConteudoXML, const std::string& AURL,
                                     const std::string& ASoapAction, const std::string& AMimeType,
                                     const std::string& AAuthorizationHeader, bool AValidateReturnCode) {
  FDataReq.clear();
  std::string method = "GET";
  if (!ConteudoXML.empty()) {
    method = "POST";
    FDataReq = ConteudoXML;
  }
  // Headers put in through HeaderReq() are dropped here; they reach the request only when
  // HTTPMethod is called directly.
  FHeaderReq.clear();
  if (!AAuthorizationHeader.empty()) FHeaderReq.push_back("Authorization: " + AAuthorizationHeader);
  FSoapAction = ASoapAction;
  FMimeType = AMimeType;
  try {
    HTTPMethod(method, AURL);
    // 200, 201 and 202 pass; 204 raises. The catch below replaces this text with one built from
    // the codes, the URL and the body.
    if (AValidateReturnCode && (FpHTTPResultCode < 200 || FpHTTPResultCode > 202))
      throw EFiscDFeException("Retorno diferente de 200-202");
    return FDataResp;
  } catch (const std::exception&) {
    // The fixed text takes 34 characters and two 32-bit numbers at most 22, so 64 bytes hold it
    // with the terminator; the URL, of any length, is appended as a string.
    char head[64];
    std::snprintf(head, sizeof head, "Erro Interno: %d\r\nErro HTTP: %d\r\nURL: ", FpInternalErrorCode,
                  FpHTTPResultCode);
    throw EFiscDFeException(head + AURL + "\r\n" + LastErrorDesc() + "\r\n" + FDataResp);
  }
}

// ---- TDFeHttpWinHttp ----

TDFeHttpWinHttp::TDFeHttpWinHttp(TDFeSSL* ADFeSSL, TSSLHttpLib lib) : TDFeSSLHttpClass(ADFeSSL), FLib(lib) {}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpWinHttp::NovaInstancia() const {
  return std::make_unique<TDFeHttpWinHttp>(FpDFeSSL, FLib);
}
std::unique_ptr<TDFeSSLHttpClass> TDFeHttpOpenSSL::NovaInstancia() const {
  return std::make_unique<TDFeHttpOpenSSL>(FpDFeSSL);
}
std::unique_ptr<TDFeSSLHttpClass> TDFeHttpIndy::NovaInstancia() const {
  return std::make_unique<TDFeHttpIndy>(FpDFeSSL);
}

void TDFeHttpWinHttp::ConfigurarConexao() {
  TDFeSSLHttpClass::ConfigurarConexao();
  FLastErrorDesc.clear();
  FStatusText.clear();
  TDFeHttpSettings s = Configuracao();
  net::HttpRequest rq;
  rq.method = FMethod.empty() ? "GET" : FMethod;
  rq.url = FURL;
  rq.body = FDataReq;
  rq.headers = FHeaderReq;
  rq.content_type = FMimeType;
  rq.soap_action = FSoapAction;
  rq.connect_timeout_ms = s.TimeOut > 0 ? s.TimeOut : 0;
  rq.timeout_ms = s.TimeOut > 0 ? s.TimeOut : 0;
  // Every SSLType other than LT_TLSv1_3, older ones included, gets TLS 1.2 as its minimum.
  rq.tls_min = s.SSLType == LT_TLSv1_3 ? net::TlsMin::Tls13 : net::TlsMin::Tls12;
  rq.ca_file = s.ArquivoCA;
  rq.max_body_bytes = kTamanhoMaximoRespostaDFe;
  if (!s.ProxyHost.empty()) {
    rq.proxy.host = s.ProxyHost;
    rq.proxy.port = std::atoi(s.ProxyPort.c_str());
    rq.proxy.user = s.ProxyUser;
    rq.proxy.password = s.ProxyPass;
  }
  // A certificate without its private key cannot authenticate a client, so the request then goes
  // out without an identity. The PEM text holds the certificate itself first and its chain after
  // it.
  if (s.UseCertificateHTTP && s.Certificado && !s.Certificado->key.empty()) {
    rq.identity.cert_pem = s.Certificado->cert.Pem();
    for (const auto& c : s.Certificado->chain) rq.identity.cert_pem += c.Pem();
    rq.identity.key_pem = s.Certificado->key.Pem();
  }
  FRequest = std::move(rq);
}

void TDFeHttpWinHttp::Execute() {
  ConfigurarConexao();
  net::HttpResponse r = FClient.Perform(FRequest);
  FRequest = net::HttpRequest{};  // the key copy does not outlive the request
  // The answer is stored before the throw below, because Enviar's error message reads the codes,
  // the error text and the body from these fields.
  FDataResp = std::move(r.body);
  FHeaderResp.clear();
  for (const auto& [k, v] : r.headers) FHeaderResp.push_back(k + ": " + v);
  FpHTTPResultCode = r.status;
  FpInternalErrorCode = r.internal_error;
  FStatusText = r.status_text;
  FLastErrorDesc = r.error_text;
  if (!r.ok()) throw quinvo::Exception(r.error_text.empty() ? net::HttpClient::ErrorText(r.internal_error) : r.error_text);
}

void TDFeHttpWinHttp::Abortar() { FClient.Abort(); }

// ---- TDFeSendThread ----

struct TDFeSendThread::Shared {
  std::mutex m;  // guards FResponse and FExceptMessage
  std::unique_ptr<TDFeSSLHttpClass> FSSLHttp;
  std::shared_ptr<std::mutex> FHttpSendCriticalSection;
  std::string FConteudoXML, FURL, FSoapAction, FMimeType;
  std::string FResponse, FExceptMessage;
  std::atomic<bool> FHttpDone{false};
  std::atomic<bool> Terminated{false};
  // Abort came: a send still waiting for the lock is not made at all.
  std::atomic<bool> Abandonada{false};
};

TDFeSendThread::TDFeSendThread(TDFeSSL* ADFeSSL, const TDFeSSLHttpClass& AHttpClass, const std::string& AConteudoXML,
                               const std::string& AURL, const std::string& ASoapAction, const std::string& AMimeType) {
  if (!ADFeSSL || AConteudoXML.empty() || AURL.empty())
    throw EFiscDFeException("TDFeSendThread, parâmetros inválidos");
  FShared = std::make_shared<Shared>();
  FShared->FSSLHttp = AHttpClass.NovaInstancia();
  // The settings are read here, on the constructing thread; the driver then uses this copy and
  // does not call the facade.
  FShared->FSSLHttp->FixarConfiguracao(ADFeSSL->ConfiguracaoHttp());
  FShared->FHttpSendCriticalSection = ADFeSSL->HttpSendCriticalSection();
  FShared->FConteudoXML = AConteudoXML;
  FShared->FURL = AURL;
  FShared->FSoapAction = ASoapAction;
  FShared->FMimeType = AMimeType;
  // True until the thread runs: an Abort this early has no request to stop and relies on
  // Abandonada alone.
  FShared->FHttpDone = true;
  // The thread captures its own reference to the block and not this object, so it can outlive it
  // once detached.
  std::shared_ptr<Shared> sh = FShared;
  FThread = std::thread([sh] { Execute(*sh); });
}

void TDFeSendThread::Execute(Shared& sh) {
  sh.FHttpDone = false;
  {
    std::lock_guard<std::mutex> g(sh.m);
    sh.FResponse.clear();
    sh.FExceptMessage.clear();
  }
  try {
    // Held for the whole request, whereas sh.m is taken only to store the result, so Done and
    // Response do not wait on the network.
    std::lock_guard<std::mutex> lock(*sh.FHttpSendCriticalSection);
    if (!sh.Abandonada) {
      std::string r = sh.FSSLHttp->Enviar(sh.FConteudoXML, sh.FURL, sh.FSoapAction, sh.FMimeType, {}, true);
      std::lock_guard<std::mutex> g(sh.m);
      sh.FResponse = r;
    }
    sh.FHttpDone = true;
  } catch (const std::exception& e) {
    std::lock_guard<std::mutex> g(sh.m);
    sh.FExceptMessage = e.what();
  }
  // Set last on both paths, after the response or the message is in place.
  sh.Terminated = true;
}

// Without Abort this waits for the send to finish; after Abort it detaches a thread still running.
TDFeSendThread::~TDFeSendThread() {
  if (!FThread.joinable()) return;
  if (FFreeOnTerminate && !FShared->Terminated) {
    FThread.detach();  // ends by itself; it owns what it uses
  } else {
    FThread.join();
  }
}

// An abandoned send leaves both texts empty, so Terminated alone reports its end.
bool TDFeSendThread::Done() const {
  if (FShared->Terminated) return true;
  std::lock_guard<std::mutex> g(FShared->m);
  return !FShared->FResponse.empty() || !FShared->FExceptMessage.empty();
}

std::string TDFeSendThread::Response() const {
  std::lock_guard<std::mutex> g(FShared->m);
  return FShared->FResponse;
}

std::string TDFeSendThread::ExceptMessage() const {
  std::lock_guard<std::mutex> g(FShared->m);
  return FShared->FExceptMessage;
}

void TDFeSendThread::Abort() {
  FFreeOnTerminate = true;
  // Set before the request is stopped, so that a thread still waiting for the lock finds it and
  // skips its send.
  FShared->Abandonada = true;
  if (!FShared->FHttpDone.exchange(true)) FShared->FSSLHttp->Abortar();
}

}  // namespace quinvo::dfe
