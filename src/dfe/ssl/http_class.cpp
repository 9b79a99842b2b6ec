#include "dfe/ssl/http_class.h"

#include <cstdio>

#include "dfe/base/exception.h"
#include "dfe/ssl/dfe_ssl.h"
#include "dfe/text/win1252.h"

namespace quinvo::dfe {

// ---- TDFeSSLHttpClass ----

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL* ADFeSSL) : FpDFeSSL(ADFeSSL) { Clear(); }
TDFeSSLHttpClass::~TDFeSSLHttpClass() = default;

std::unique_ptr<TDFeSSLHttpClass> TDFeSSLHttpClass::NovaInstancia() const {
  return std::make_unique<TDFeSSLHttpClass>(FpDFeSSL);
}

void TDFeSSLHttpClass::ConfigurarConexao() {
  DataResp.clear();
  FpHTTPResultCode = 0;
  FpInternalErrorCode = 0;
}

void TDFeSSLHttpClass::Execute() { ConfigurarConexao(); }

void TDFeSSLHttpClass::Clear() {
  DataReq.clear();
  DataResp.clear();
  HeaderReq.clear();
  HeaderResp.clear();
  FpHTTPResultCode = 0;
  FpInternalErrorCode = 0;
  URL.clear();
  Method.clear();
  SoapAction.clear();
  MimeType.clear();
}

void TDFeSSLHttpClass::HTTPMethod(const std::string& AMethod, const std::string& AURL) {
  Method = AMethod;
  URL = AURL;
  Execute();
}

TDFeHttpSettings TDFeSSLHttpClass::Configuracao() const {
  if (FFixa) return *FFixa;
  return FpDFeSSL->ConfiguracaoHttp();
}

std::string TDFeSSLHttpClass::Enviar(const std::string& ConteudoXML, const std::string& AURL,
                                     const std::string& ASoapAction, const std::string& AMimeType,
                                     const std::string& AAuthorizationHeader, bool AValidateReturnCode) {
  DataReq.clear();
  std::string method = "GET";
  if (!ConteudoXML.empty()) {
    method = "POST";
    DataReq = ConteudoXML;
  }
  HeaderReq.clear();
  if (!AAuthorizationHeader.empty()) HeaderReq.push_back("Authorization: " + AAuthorizationHeader);
  SoapAction = ASoapAction;
  MimeType = AMimeType;
  try {
    HTTPMethod(method, AURL);
    if (AValidateReturnCode && (FpHTTPResultCode < 200 || FpHTTPResultCode > 202))
      throw EFiscDFeException("Retorno diferente de 200-202");
    return DataResp;
  } catch (const std::exception&) {
    char head[64];
    std::snprintf(head, sizeof head, "Erro Interno: %d\r\nErro HTTP: %d\r\nURL: ", FpInternalErrorCode,
                  FpHTTPResultCode);
    throw EFiscDFeException(head + AURL + "\r\n" + LastErrorDesc() + "\r\n" + texto::AnswerExcerpt(DataResp));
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
  rq.method = Method.empty() ? "GET" : Method;
  rq.url = URL;
  rq.body = DataReq;
  rq.headers = HeaderReq;
  rq.content_type = MimeType;
  rq.soap_action = SoapAction;
  rq.connect_timeout_ms = s.TimeOut > 0 ? s.TimeOut : 0;
  rq.timeout_ms = s.TimeOut > 0 ? s.TimeOut : 0;
  rq.tls_min = s.SSLType == LT_TLSv1_3 ? net::TlsMin::Tls13 : net::TlsMin::Tls12;
  rq.ca_file = s.ArquivoCA;
  rq.max_body_bytes = kTamanhoMaximoRespostaDFe;
  if (!s.ProxyHost.empty()) {
    rq.proxy.host = s.ProxyHost;
    rq.proxy.port = std::atoi(s.ProxyPort.c_str());
    rq.proxy.user = s.ProxyUser;
    rq.proxy.password = s.ProxyPass;
  }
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
  DataResp = std::move(r.body);
  HeaderResp.clear();
  for (const auto& [k, v] : r.headers) HeaderResp.push_back(k + ": " + v);
  FpHTTPResultCode = r.status;
  FpInternalErrorCode = r.internal_error;
  FStatusText = r.status_text;
  FLastErrorDesc = r.error_text;
  if (!r.ok()) throw quinvo::Exception(r.error_text.empty() ? net::HttpClient::ErrorText(r.internal_error) : r.error_text);
}

void TDFeHttpWinHttp::Abortar() { FClient.Abort(); }

// ---- TDFeSendThread ----

struct TDFeSendThread::Shared {
  std::mutex m;
  std::string response, except;
  std::atomic<bool> done{false};
  std::atomic<bool> terminated{false};
  std::atomic<bool> aborted{false};
  std::unique_ptr<TDFeSSLHttpClass> http;
  std::shared_ptr<std::mutex> lock;
  std::string xml, url, soap, mime;
};

TDFeSendThread::TDFeSendThread(TDFeSSL* ADFeSSL, const TDFeSSLHttpClass& AHttpClass, const std::string& AConteudoXML,
                               const std::string& AURL, const std::string& ASoapAction, const std::string& AMimeType) {
  if (!ADFeSSL || AConteudoXML.empty() || AURL.empty())
    throw EFiscDFeException("TDFeSendThread, parâmetros inválidos");
  FShared = std::make_shared<Shared>();
  FShared->http = AHttpClass.NovaInstancia();
  FShared->http->FixarConfiguracao(ADFeSSL->ConfiguracaoHttp());
  FShared->lock = ADFeSSL->HttpSendCriticalSection();
  FShared->xml = AConteudoXML;
  FShared->url = AURL;
  FShared->soap = ASoapAction;
  FShared->mime = AMimeType;
  FShared->done = false;
  std::shared_ptr<Shared> sh = FShared;
  FThread = std::thread([sh] {
    try {
      std::lock_guard<std::mutex> lock(*sh->lock);
      if (!sh->aborted) {
        std::string r = sh->http->Enviar(sh->xml, sh->url, sh->soap, sh->mime, {}, true);
        std::lock_guard<std::mutex> g(sh->m);
        sh->response = r;
      }
    } catch (const std::exception& e) {
      std::lock_guard<std::mutex> g(sh->m);
      sh->except = e.what();
    }
    sh->done = true;
    sh->terminated = true;
  });
}

TDFeSendThread::~TDFeSendThread() {
  if (!FThread.joinable()) return;
  if (FAborted && !FShared->terminated) {
    FThread.detach();  // ends by itself; it owns what it uses
  } else {
    FThread.join();
  }
}

bool TDFeSendThread::Done() const {
  if (FShared->done || FShared->aborted) return true;
  std::lock_guard<std::mutex> g(FShared->m);
  return !FShared->response.empty() || !FShared->except.empty();
}

std::string TDFeSendThread::Response() const {
  std::lock_guard<std::mutex> g(FShared->m);
  return FShared->response;
}

std::string TDFeSendThread::ExceptMessage() const {
  std::lock_guard<std::mutex> g(FShared->m);
  return FShared->except;
}

void TDFeSendThread::Abort() {
  FAborted = true;
  if (!FShared->done) {
    FShared->aborted = true;
    FShared->http->Abortar();
  }
}

}  // namespace quinvo::dfe
