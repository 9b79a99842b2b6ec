/*
 * Performs blocking HTTP requests on one curl handle that is kept for the life of the client.
 * Perform translates an HttpRequest into curl options, the static callbacks of Impl fill the
 * response while curl runs, and curl's result is then mapped to the kHttp codes. Get and Post only
 * build a request and pass it to Perform. The callbacks share their state through Impl, so a
 * client can run one request at a time; Abort is the call meant to arrive during a transfer.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

#include "platform/base/text.h"

namespace quinvo::net {

namespace {

std::once_flag g_curl_once;

// curl's global setup has to be done before the first handle is made, however many clients the
// program creates.
void GlobalInit() {
  std::call_once(g_curl_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IEquals(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has. The
  // casts are needed since tolower is undefined for negative char values.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Trim(std::string_view s) { return text::TrimSpace(s); }

std::string HeaderName(std::string_view line) {
  auto p = line.find(':');
  // A line without a colon gives an empty name, which matches no header Perform looks for.
  return p == std::string_view::npos ? std::string() : Trim(line.substr(0, p));
}

// Perform compares the method with upper-case words, so "get" must become "GET" to take the right
// branch.
std::string UpperMethod(const std::string& m) {
  return m.empty() ? "GET" : text::UpperAscii(m);
}

// Speaks only of the transfer. An answer such as 404 or 500 is still CURLE_OK and thus kHttpOk, so
// callers must look at the status too.
int MapCurlCode(CURLcode c) {
  switch (c) {
    case CURLE_OK: return kHttpOk;
    case CURLE_OPERATION_TIMEDOUT: return kHttpTimeout;
    case CURLE_COULDNT_CONNECT: return kHttpConnectRefused;
    case CURLE_COULDNT_RESOLVE_HOST: return kHttpHostNotFound;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY: return kHttpProxyFailure;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT: return kHttpTlsFailure;
    case CURLE_ABORTED_BY_CALLBACK: return kHttpAborted;
    case CURLE_TOO_MANY_REDIRECTS:
    // Also the result when the first URL has a scheme other than http or https, not just a
    // redirect to one.
    case CURLE_UNSUPPORTED_PROTOCOL: return kHttpBadRedirect;
    case CURLE_URL_MALFORMAT: return kHttpBadUrl;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return kHttpSendRecvFailure;
    default: return kHttpOther;
  }
}

struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

void Append(Slist& list, const std::string& line) {
  curl_slist* n = curl_slist_append(list.get(), line.c_str());
  if (n) {
    // curl returns the head of the list, usually the same pointer that is held already, so
    // ownership is released first; otherwise reset would free the list just extended. On null the
    // list stays as it was.
    list.release();
    list.reset(n);
  }
}

const char* SystemCaPath() {
  // Looked up once per process; a folder created later is not noticed.
  static const bool has = std::filesystem::is_directory("/etc/ssl/certs");
  return has ? "/etc/ssl/certs" : nullptr;
}

}  // namespace

std::string HttpResponse::Header(std::string_view name) const {
  // Gives the first match in the order received. Repeated headers such as Set-Cookie have to be
  // read from the headers vector, and a missing header looks the same as one with an empty value.
  for (const auto& [k, v] : headers)
    if (IEquals(k, name)) return v;
  return {};
}

// State shared by Perform and the callbacks. The two flags are atomic because Abort may come from
// another thread; the rest belongs to the thread inside Perform. current points at Perform's local
// response and is set only during that call.
struct HttpClient::Impl {
  CURL* curl = nullptr;
  std::atomic<bool> abort{false};
  std::atomic<bool> running{false};
  HttpResponse* current = nullptr;
  size_t max_body = kDefaultMaxBodyBytes;
  bool body_too_large = false;

  // Decoded bytes as they arrive; past the cap the transfer stops (curl
  // fails it as a write error) and nothing more is kept.
  static size_t OnBody(char* data, size_t size, size_t n, void* user) {
    auto* self = static_cast<Impl*>(user);
    size_t len = size * n;
    // Compares with the room left instead of adding, so that a very large max_body cannot overflow
    // the sum. With a limit of 10 and 8 bytes held, 2 more are accepted and 3 are refused.
    if (len > self->max_body - std::min(self->max_body, self->current->body.size())) {
      self->body_too_large = true;
      return 0;
    }
    self->current->body.append(data, len);
    return len;
  }

  static size_t OnHeader(char* data, size_t size, size_t n, void* user) {
    auto* self = static_cast<Impl*>(user);
    // curl passes one header line per call, without a terminating zero, so the length must be
    // used.
    std::string_view line(data, size * n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (line.rfind("HTTP/", 0) == 0) {
      // A new answer (redirect, 100-continue): keep only the last one.
      self->current->headers.clear();
      // "HTTP/1.1 404 Not Found" leaves "404 Not Found" in rest and "Not Found" as the text. A
      // status line without a phrase gives an empty text.
      auto sp = line.find(' ');
      std::string_view rest = sp == std::string_view::npos ? std::string_view() : line.substr(sp + 1);
      auto sp2 = rest.find(' ');
      self->current->status_text = sp2 == std::string_view::npos ? std::string() : Trim(rest.substr(sp2 + 1));
    } else if (!line.empty()) {
      // Splits at the first colon only: "X-A: b:c" gives "X-A" and "b:c".
      auto p = line.find(':');
      if (p != std::string_view::npos)
        self->current->headers.emplace_back(Trim(line.substr(0, p)), Trim(line.substr(p + 1)));
    }
    // Any other number would make curl fail the transfer, so lines that are ignored count as
    // handled too.
    return size * n;
  }

  static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* self = static_cast<Impl*>(user);
    // 1 makes curl stop with CURLE_ABORTED_BY_CALLBACK. On an idle connection curl calls this
    // about once a second, so a cancel can take that long to act.
    return self->abort.load() ? 1 : 0;
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
  GlobalInit();
  // A null handle is not reported here; Perform checks for it and returns an error response.
  impl_->curl = curl_easy_init();
}

HttpClient::~HttpClient() {
  if (impl_->curl) curl_easy_cleanup(impl_->curl);
}

// Only raises a flag that OnProgress reads, so it returns before the transfer has ended. With no
// transfer running it does nothing.
void HttpClient::Abort() {
  if (impl_->running.load()) impl_->abort.store(true);
}

HttpResponse HttpClient::Perform(const HttpRequest& rq) {
  HttpResponse rs;
  CURL* c = impl_->curl;
  if (!c) {
    rs.internal_error = kHttpOther;
    rs.error_text = "curl_easy_init failed";
    return rs;
  }
  // Clears the options of the previous request but keeps open connections and the DNS cache, so a
  // following request to the same server can reuse its connection.
  curl_easy_reset(c);
  impl_->current = &rs;
  impl_->abort.store(false);
  impl_->max_body = rq.max_body_bytes;
  impl_->body_too_large = false;

  // The handle keeps a pointer to this local buffer, one reason why it is reset again before
  // returning.
  char errbuf[CURL_ERROR_SIZE] = {0};
  const std::string method = UpperMethod(rq.method);
  const bool is_https = rq.url.size() >= 8 && IEquals(std::string_view(rq.url).substr(0, 8), "https://");

  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(c, CURLOPT_URL, rq.url.c_str());
  // Without this list curl would also accept other schemes it was built with, such as file or ftp.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, impl_.get());
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, impl_.get());
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, impl_.get());
  if (rq.connect_timeout_ms > 0) curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, rq.connect_timeout_ms);
  if (rq.timeout_ms > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, rq.timeout_ms);

  // Method and body (a GET with a body, which some bank APIs ask for,
  // goes out as a custom request carrying it).
  if (method == "GET" && rq.body.empty()) {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else {
    // POST uses curl's own mode. For other methods CUSTOMREQUEST changes only the word sent, and
    // it is POSTFIELDS that adds the body: a DELETE without a body goes out as a bare request.
    if (method == "POST") {
      curl_easy_setopt(c, CURLOPT_POST, 1L);
    } else {
      curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    // An empty POST still sets its fields with size 0; otherwise curl would try to read the body
    // from its default input, stdin.
    if (method == "POST" || !rq.body.empty()) {
      // curl does not copy the body, so rq.body must stay unchanged until the transfer ends. The
      // explicit size lets it contain zero bytes.
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, rq.body.data());
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(rq.body.size()));
    }
  }
  // Redirects: only for GET/HEAD; an https origin stays on https.
  if (rq.follow_redirects && (method == "GET" || method == "HEAD")) {
    // For other methods a 3xx answer is returned as it is, with its Location header, for the
    // caller to handle.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(rq.max_redirects));
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, is_https ? "https" : "http,https");
  }

  // Headers.
  Slist headers;
  bool caller_encoding = false;
  std::string accept_encoding;
  for (const auto& h : rq.headers) {
    std::string name = HeaderName(h);
    // Taken out of the list and given to curl's own option: sent as an ordinary header, it would
    // bring back compressed bytes that curl does not decode.
    if (IEquals(name, "Accept-Encoding")) {
      caller_encoding = true;
      accept_encoding = Trim(std::string_view(h).substr(h.find(':') + 1));
      continue;
    }
    // A header the caller gives without a value goes empty ("Name;" to
    // curl), where "Name:" would drop it.
    if (const size_t dp = h.find(':'); dp != std::string::npos && Trim(std::string_view(h).substr(dp + 1)).empty()) {
      Append(headers, h.substr(0, dp) + ";");
      continue;
    }
    Append(headers, h);
  }
  // Without a type here or among the headers, curl labels a body sent through POSTFIELDS as
  // application/x-www-form-urlencoded.
  if (!rq.content_type.empty()) Append(headers, "Content-Type: " + rq.content_type);
  if (!rq.soap_action.empty()) Append(headers, "SOAPAction: \"" + rq.soap_action + "\"");
  // Removes the "Expect: 100-continue" that curl may add to larger bodies, which costs a wait when
  // the server does not answer it.
  Append(headers, "Expect:");
  // The list is not copied either; headers lives to the end of Perform, past the transfer.
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  if (caller_encoding) {
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, accept_encoding.c_str());
  } else if (rq.decode_content) {
    // To curl, an empty string means offering every encoding it supports and decoding the answer.
    // When neither branch runs, the body arrives just as the server sent it.
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  }

  // TLS: always verify the server.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // These constants set the lowest version accepted; newer ones can still be negotiated.
  curl_easy_setopt(c, CURLOPT_SSLVERSION,
                   rq.tls_min == TlsMin::Tls13 ? CURL_SSLVERSION_TLSv1_3 : CURL_SSLVERSION_TLSv1_2);
  if (const char* capath = SystemCaPath()) curl_easy_setopt(c, CURLOPT_CAPATH, capath);
  if (!rq.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, rq.ca_file.c_str());
  curl_blob ca_blob{};
  if (!rq.ca_pem.empty()) {
    ca_blob.data = const_cast<char*>(rq.ca_pem.data());
    ca_blob.len = rq.ca_pem.size();
    // NOCOPY makes curl read the bytes in place, so the request must outlive the transfer. The
    // same holds for the certificate and key below, of which no second copy is made here.
    ca_blob.flags = CURL_BLOB_NOCOPY;
    curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &ca_blob);
  }
  curl_blob cert_blob{}, key_blob{};
  // Data in memory wins over a file name. Certificate and key are chosen separately, so one may
  // come from memory and the other from a file.
  if (!rq.identity.cert_pem.empty()) {
    cert_blob.data = const_cast<char*>(rq.identity.cert_pem.data());
    cert_blob.len = rq.identity.cert_pem.size();
    cert_blob.flags = CURL_BLOB_NOCOPY;
    curl_easy_setopt(c, CURLOPT_SSLCERT_BLOB, &cert_blob);
    curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "PEM");
  } else if (!rq.identity.cert_file.empty()) {
    curl_easy_setopt(c, CURLOPT_SSLCERT, rq.identity.cert_file.c_str());
    curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "PEM");
  }
  if (!rq.identity.key_pem.empty()) {
    key_blob.data = const_cast<char*>(rq.identity.key_pem.data());
    key_blob.len = rq.identity.key_pem.size();
    key_blob.flags = CURL_BLOB_NOCOPY;
    curl_easy_setopt(c, CURLOPT_SSLKEY_BLOB, &key_blob);
    curl_easy_setopt(c, CURLOPT_SSLKEYTYPE, "PEM");
  } else if (!rq.identity.key_file.empty()) {
    curl_easy_setopt(c, CURLOPT_SSLKEY, rq.identity.key_file.c_str());
    curl_easy_setopt(c, CURLOPT_SSLKEYTYPE, "PEM");
  }
  if (!rq.identity.key_password.empty())
    curl_easy_setopt(c, CURLOPT_KEYPASSWD, rq.identity.key_password.c_str());

  // Proxy: explicit, or none at all (the environment's is not used).
  std::string proxy;
  if (!rq.proxy.host.empty()) {
    proxy = rq.proxy.host;
    // Host "proxy" with port 8080 becomes "proxy:8080"; with port 0 curl uses its own default
    // proxy port.
    if (rq.proxy.port > 0) proxy += ":" + std::to_string(rq.proxy.port);
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());
    if (!rq.proxy.user.empty()) {
      // Separate options for user and password keep a colon inside the user name from being taken
      // as the divider.
      curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, rq.proxy.user.c_str());
      curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, rq.proxy.password.c_str());
    }
  } else {
    curl_easy_setopt(c, CURLOPT_PROXY, "");
  }

  // Set only around the transfer itself, since Abort takes effect only while this is true.
  impl_->running.store(true);
  CURLcode code = curl_easy_perform(c);
  impl_->running.store(false);

  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // Stays 0 when no answer came. It can also be set beside an error, for instance when the
  // connection broke in the middle of the body.
  rs.status = static_cast<int>(status);
  char* eff = nullptr;
  // The string belongs to the handle, so it is copied before the reset below.
  if (curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &eff) == CURLE_OK && eff) rs.effective_url = eff;
  rs.curl_code = static_cast<int>(code);
  rs.internal_error = MapCurlCode(code);
  if (code != CURLE_OK) {
    // The buffer has the details of this failure; the generic text is used when curl wrote none.
    rs.error_text = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(code));
    while (!rs.error_text.empty() && (rs.error_text.back() == '\n' || rs.error_text.back() == '\r'))
      rs.error_text.pop_back();
    if (code == CURLE_ABORTED_BY_CALLBACK) rs.error_text = ErrorText(kHttpAborted);
  }
  // Must follow the mapping above: curl sees the refused block as a write error, which maps to
  // kHttpOther, and this puts the real cause in its place.
  if (impl_->body_too_large) {
    rs.internal_error = kHttpBodyTooLarge;
    rs.error_text = "Resposta do servidor maior que o limite de " + std::to_string(rq.max_body_bytes) + " bytes";
    // Swapping with an empty string gives the memory back, while clear could keep the large buffer
    // allocated.
    std::string().swap(rs.body);
  }
  // Nothing of the request (keys, passwords) stays in the handle.
  curl_easy_reset(c);
  // rs is local to this call, so the pointer must not outlive it.
  impl_->current = nullptr;
  return rs;
}

HttpResponse HttpClient::Get(const std::string& url, const std::vector<std::string>& headers,
                             long timeout_ms) {
  HttpRequest rq;
  rq.url = url;
  rq.headers = headers;
  // The same value limits the connection phase and the whole request, so connecting may use up all
  // of it.
  rq.timeout_ms = timeout_ms;
  rq.connect_timeout_ms = timeout_ms;
  return Perform(rq);
}

HttpResponse HttpClient::Post(const std::string& url, std::string body,
                              const std::string& content_type,
                              const std::vector<std::string>& headers, long timeout_ms) {
  HttpRequest rq;
  rq.method = "POST";
  rq.url = url;
  // body was taken by value, so a caller that moves its string in avoids copying a large one.
  rq.body = std::move(body);
  rq.content_type = content_type;
  rq.headers = headers;
  rq.timeout_ms = timeout_ms;
  rq.connect_timeout_ms = timeout_ms;
  return Perform(rq);
}

// Fixed texts for the user, empty for kHttpOk and general for unknown codes. Perform uses the one
// for an abort; for other curl failures error_text keeps curl's own message.
std::string HttpClient::ErrorText(int e) {
  switch (e) {
    case kHttpOk: return {};
    case kHttpTimeout: return "Tempo de conexão esgotado";
    case kHttpConnectRefused: return "Não foi possível conectar ao servidor";
    case kHttpHostNotFound: return "Servidor não encontrado";
    case kHttpProxyFailure: return "Falha no proxy";
    case kHttpTlsFailure: return "Falha na conexão segura (TLS)";
    case kHttpAborted: return "Operação cancelada";
    case kHttpBadRedirect: return "Redirecionamento recusado";
    case kHttpSendRecvFailure: return "Conexão interrompida";
    case kHttpBadUrl: return "Endereço inválido";
    case kHttpBodyTooLarge: return "Resposta do servidor maior que o limite";
    default: return "Erro de comunicação";
  }
}

}  // namespace quinvo::net
