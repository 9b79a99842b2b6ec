#pragma once
// HTTP drivers of the facade and the send thread. TDFeHttpWinHttp (and the
// other transport names) run over the libcurl client of platform/net.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dfe/ssl/crypt_class.h"
#include "dfe/ssl/ssl_types.h"
#include "platform/net/http_client.h"

namespace quinvo::dfe {

class TDFeSSL;

// The largest answer of a fiscal authority (SEFAZ, the NFS-e authorities)
// taken: the readers build a tree of the whole text, many times its size,
// so a larger one is refused as it arrives, before anything reads it.
// Answers of these services run to hundreds of kilobytes; a distribution
// answer of 50 packed documents to a few megabytes.
inline constexpr size_t kTamanhoMaximoRespostaDFe = size_t{16} << 20;  // 16 MiB

// What a transport needs of the facade, copied so that a send thread never
// reads the facade while it runs.
struct TDFeHttpSettings {
  std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
  TSSLType SSLType = LT_TLSv1_2;
  int TimeOut = 5000;
  bool UseCertificateHTTP = true;
  TCertContextPtr Certificado;  // when UseCertificateHTTP
  std::string ArquivoCA;        // extra CA bundle
};

class TDFeSSLHttpClass {
 public:
  explicit TDFeSSLHttpClass(TDFeSSL* ADFeSSL);
  virtual ~TDFeSSLHttpClass();
  TDFeSSLHttpClass(const TDFeSSLHttpClass&) = delete;
  TDFeSSLHttpClass& operator=(const TDFeSSLHttpClass&) = delete;

  virtual std::string ClassName() const { return "TDFeSSLHttpClass"; }
  // A new driver of the same class for another facade view (send thread).
  virtual std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const;

  virtual void ConfigurarConexao();
  virtual std::string LastErrorDesc() const { return {}; }
  virtual void Execute();
  virtual void Abortar() {}

  void Clear();
  void HTTPMethod(const std::string& AMethod, const std::string& AURL);
  std::string Enviar(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                     const std::string& AMimeType, const std::string& AAuthorizationHeader = {},
                     bool AValidateReturnCode = true);

  // The request and response bodies and header lists ("Name: value").
  std::string& DataReq() { return FDataReq; }
  const std::string& DataResp() const { return FDataResp; }
  std::vector<std::string>& HeaderReq() { return FHeaderReq; }
  const std::vector<std::string>& HeaderResp() const { return FHeaderResp; }
  const std::string& URL() const { return FURL; }
  void SetURL(const std::string& v) { FURL = v; }
  const std::string& Method() const { return FMethod; }
  void SetMethod(const std::string& v) { FMethod = v; }
  const std::string& SoapAction() const { return FSoapAction; }
  void SetSoapAction(const std::string& v) { FSoapAction = v; }
  const std::string& MimeType() const { return FMimeType; }
  void SetMimeType(const std::string& v) { FMimeType = v; }
  int HTTPResultCode() const { return FpHTTPResultCode; }
  int InternalErrorCode() const { return FpInternalErrorCode; }

  // Settings used instead of the facade's (send thread).
  void FixarConfiguracao(TDFeHttpSettings s) { FFixa = std::make_unique<TDFeHttpSettings>(std::move(s)); }

 protected:
  TDFeHttpSettings Configuracao() const;

  std::string FDataResp, FDataReq;
  std::vector<std::string> FHeaderReq, FHeaderResp;
  std::string FURL, FMethod, FMimeType, FSoapAction;
  TDFeSSL* FpDFeSSL;
  int FpHTTPResultCode = 0;
  int FpInternalErrorCode = 0;
  std::unique_ptr<TDFeHttpSettings> FFixa;
};

class TDFeHttpWinHttp : public TDFeSSLHttpClass {
 public:
  explicit TDFeHttpWinHttp(TDFeSSL* ADFeSSL, TSSLHttpLib lib = httpWinHttp);
  std::string ClassName() const override { return "TDFeHttpWinHttp"; }
  std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const override;
  void ConfigurarConexao() override;
  std::string LastErrorDesc() const override { return FLastErrorDesc; }
  void Execute() override;
  void Abortar() override;

  // The response's status line text ("OK", "Not Found").
  const std::string& StatusText() const { return FStatusText; }

 private:
  TSSLHttpLib FLib;
  net::HttpRequest FRequest;
  net::HttpClient FClient;
  std::string FLastErrorDesc;
  std::string FStatusText;
};

class TDFeHttpOpenSSL : public TDFeHttpWinHttp {
 public:
  explicit TDFeHttpOpenSSL(TDFeSSL* s) : TDFeHttpWinHttp(s, httpOpenSSL) {}
  std::string ClassName() const override { return "TDFeHttpOpenSSL"; }
  std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const override;
};

class TDFeHttpIndy : public TDFeHttpWinHttp {
 public:
  explicit TDFeHttpIndy(TDFeSSL* s) : TDFeHttpWinHttp(s, httpIndy) {}
  std::string ClassName() const override { return "TDFeHttpIndy"; }
  std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const override;
};

// One send on its own thread. Shared state lives in a block that both the
// caller and the thread own, so an abandoned thread ends safely after the
// facade is gone.
class TDFeSendThread {
 public:
  TDFeSendThread(TDFeSSL* ADFeSSL, const TDFeSSLHttpClass& AHttpClass, const std::string& AConteudoXML,
                 const std::string& AURL, const std::string& ASoapAction, const std::string& AMimeType);
  ~TDFeSendThread();  // joins a thread that is done; detaches after Abort

  bool Done() const;
  std::string Response() const;
  std::string ExceptMessage() const;
  // Lets the thread end (and clean up) by itself; aborts the running request.
  void Abort();

 private:
  struct Shared;
  static void Execute(Shared& sh);  // the thread's body
  std::shared_ptr<Shared> FShared;
  std::thread FThread;
  bool FFreeOnTerminate = false;
};

}  // namespace quinvo::dfe
