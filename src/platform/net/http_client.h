#pragma once
// HTTP(S) client over libcurl: one request at a time per object, the curl
// handle (and its connections) reused between requests.
//
// Transport failures never throw: Perform() fills internal_error and
// error_text (and status, when an answer came) so callers can report them in
// their own words. Server certificates are always verified.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quinvo::net {

// Internal error codes, in the numbering the fiscal layers report.
enum HttpError : int {
  kHttpOk = 0,
  kHttpTimeout = 10060,          // connect or response time-out
  kHttpConnectRefused = 10061,   // nobody listening / connection failed
  kHttpHostNotFound = 11001,     // name resolution failed
  kHttpProxyFailure = 12180,     // proxy could not be used
  kHttpTlsFailure = 12175,       // handshake, server certificate, client certificate
  kHttpAborted = 12017,          // Abort() was called
  kHttpBadRedirect = 12156,      // redirect refused (POST, https -> http, too many)
  kHttpSendRecvFailure = 12030,  // connection dropped while sending or receiving
  kHttpBadUrl = 12005,           // malformed or unsupported URL
  kHttpOther = 12004,            // anything else (error_text tells)
  kHttpBodyTooLarge = 12152,     // decoded answer body over the request's cap
};

// Default cap of a decoded answer body.
inline constexpr size_t kDefaultMaxBodyBytes = size_t{64} << 20;  // 64 MiB

enum class TlsMin { Tls12, Tls13 };

// TLS client identity. Either in memory (PEM text, nothing written to disk)
// or as files. key_password decrypts an encrypted key (files or memory).
struct ClientIdentity {
  std::string cert_pem;    // end certificate, optionally followed by its chain
  std::string key_pem;     // private key
  std::string cert_file;   // PEM file (used when cert_pem is empty)
  std::string key_file;    // PEM file (used when key_pem is empty)
  std::string key_password;
  bool empty() const { return cert_pem.empty() && cert_file.empty(); }
};

struct Proxy {
  std::string host;  // empty: no proxy (and the environment's proxy is ignored)
  int port = 0;
  std::string user;
  std::string password;  // never logged
};

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT, PATCH, DELETE, HEAD ...
  std::string url;
  std::string body;                  // bytes as they go out
  std::vector<std::string> headers;  // "Name: value", sent unchanged
  // Content-Type and SOAPAction helpers; empty means not sent.
  std::string content_type;
  std::string soap_action;  // sent as SOAPAction: "<value>"

  long connect_timeout_ms = 0;  // 0: curl default
  long timeout_ms = 0;          // whole request; 0: none
  bool follow_redirects = true; // GET/HEAD only, never https -> http
  int max_redirects = 10;
  // Answers in gzip/deflate are decoded. A caller's "Accept-Encoding" header
  // is sent as given; otherwise every encoding curl supports is offered.
  bool decode_content = true;
  // Cap of the answer body as decoded (after gzip/deflate). Passing it stops
  // the transfer at once with kHttpBodyTooLarge and an empty body.
  size_t max_body_bytes = kDefaultMaxBodyBytes;

  ClientIdentity identity;  // TLS client certificate (optional)
  std::string ca_file;      // extra CA bundle file, added to the system store
  std::string ca_pem;       // extra CA certificates in memory
  TlsMin tls_min = TlsMin::Tls12;
  Proxy proxy;
};

struct HttpResponse {
  int status = 0;            // HTTP status, 0 when no answer came
  std::string status_text;   // reason phrase of the last status line
  std::vector<std::pair<std::string, std::string>> headers;  // last answer's
  std::string body;          // decoded body
  int internal_error = kHttpOk;
  int curl_code = 0;
  std::string error_text;    // transport error text, empty on success
  std::string effective_url; // after redirects

  bool ok() const { return internal_error == kHttpOk; }
  // First header of that name (case-insensitive), or "".
  std::string Header(std::string_view name) const;
};

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpResponse Perform(const HttpRequest& request);

  HttpResponse Get(const std::string& url,
                   const std::vector<std::string>& headers = {},
                   long timeout_ms = 0);
  HttpResponse Post(const std::string& url, std::string body,
                    const std::string& content_type,
                    const std::vector<std::string>& headers = {},
                    long timeout_ms = 0);

  // May be called from any thread: the running request ends with
  // kHttpAborted. A call while idle affects nothing.
  void Abort();

  // Text for an internal error code ("" for kHttpOk).
  static std::string ErrorText(int internal_error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quinvo::net
