#pragma once
// The HTTP client of the bank builders and of their token client: request
// state, TLS identity and proxy kept between exchanges, one exchange at a
// time over net::HttpClient.
#include <string>
#include <vector>

#include "platform/net/http_client.h"

namespace quinvo::boleto {

struct TFiscWebService;

// Largest answer a bank gives that is read (raw and inflated).
inline constexpr size_t kMaxRespostaBoletoWS = size_t{4} << 20;

struct THTTPSend {
  std::string Protocol = "1.1";
  std::vector<std::string> Headers;  // request headers, "Name: value"
  std::string Body;                   // request body, bytes as they go out
  std::string MimeType;               // content type of the body
  std::string SoapAction;
  long TimeOut = 5000;
  // TLS identity: key and certificate in binary form (DER) or as PEM text,
  // or files; PFX bytes or file with its password.
  std::string CertData, KeyData, CertFile, KeyFile, PfxData, PfxFile, KeyPassword;
  net::Proxy Proxy;
  net::HttpResponse Resposta;
  std::string Url, Metodo;

  // Request headers, body and the last answer (identity and proxy stay).
  void Clear();
  // One exchange; a header value with CR or LF is refused before sending.
  void HTTPMethod(const std::string& metodo, const std::string& url);
  std::string HeadersText() const;
  std::string ResponseHeadersText() const;
  std::string Cookies() const;
  int ResultCode() const { return Resposta.status; }
  std::string ResultString() const { return Resposta.status_text; }
  int LastError() const { return Resposta.internal_error; }
  std::string LastErrorDesc() const { return Resposta.error_text; }

 private:
  net::HttpClient fClient;
};

// The company's TLS identity of the web service settings on the client:
// the key password, the PFX (its bytes before its file), the private key and
// the certificate (a text before a file), each by ValorIdentidadeTLS. What
// the settings leave empty stays as it was.
void CarregarIdentidadeTLS(THTTPSend& http, const TFiscWebService& ws);

// The Base64 body of a PEM block (certificate, RSA or private key) decoded;
// "" when the text is no PEM.
std::string CorpoPEM(const std::string& pem);
// A key or certificate of the settings as the TLS identity holds it: PEM text
// (with "BEGIN" and, after it, "END") gives the decoded body of its block;
// any other text is a binary (DER) value, taken unchanged. A PEM whose block
// is not a certificate, an RSA or a private key (an "EC PRIVATE KEY", an
// "ENCRYPTED PRIVATE KEY") has no body by that rule and gives "".
std::string ValorIdentidadeTLS(const std::string& texto);

// The HTTP proxy of the web service settings on the client (none when the
// host is empty; a port that is not a number leaves curl's default).
void CarregarProxy(THTTPSend& http, const TFiscWebService& ws);

// A CA the bank clients trust besides the system's (the tests' throw-away
// PKI); empty by default.
void DefinirCAConfiavelBoletoWS(const std::string& pem);
// A file read whole, refused above `limite` bytes.
std::string LerArquivoLimitado(const std::string& nome, size_t limite);

}  // namespace quinvo::boleto
