#include "platform/net/smtp_client.h"

#include <curl/curl.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "platform/crypto/encoding.h"

namespace quinvo::net {

namespace {

std::once_flag g_curl_once;

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MimeDeleter {
  void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

void Append(Slist& list, const std::string& line) {
  curl_slist* n = curl_slist_append(list.get(), line.c_str());
  if (!n) throw SmtpError("Sem memória para montar a mensagem.");
  list.release();
  list.reset(n);
}

bool PrintableAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

void CheckHeader(const std::string& text, const char* what) {
  if (!SafeHeaderText(text)) throw SmtpError(std::string(what) + " com quebra de linha não é aceito: " + text);
}

// A bare address for the envelope and the headers: one "@", no spaces,
// brackets or line breaks.
void CheckAddress(const std::string& email) {
  CheckHeader(email, "Endereço de e-mail");
  auto at = email.find('@');
  bool ok = !email.empty() && at != std::string::npos && at > 0 && at + 1 < email.size() &&
            email.find('@', at + 1) == std::string::npos &&
            email.find_first_of(" <>,;\"()\\\t") == std::string::npos;
  if (!ok) throw SmtpError("Endereço de e-mail inválido: " + email);
}

std::string Mailbox(const MailAddress& a) {
  CheckAddress(a.email);
  CheckHeader(a.name, "Nome");
  if (a.name.empty()) return "<" + a.email + ">";
  std::string name;
  if (PrintableAscii(a.name)) {
    name = "\"";
    for (char c : a.name) {
      if (c == '"' || c == '\\') name += '\\';
      name += c;
    }
    name += '"';
  } else {
    name = EncodeHeaderWord(a.name);
  }
  return name + " <" + a.email + ">";
}

std::string List(const std::vector<MailAddress>& list) {
  std::string out;
  for (const auto& a : list) {
    if (!out.empty()) out += ",\r\n ";
    out += Mailbox(a);
  }
  return out;
}

std::string DateHeader() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  return buf;
}

std::string MessageId(const std::string& from) {
  std::random_device rd;
  std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
  char buf[40];
  std::snprintf(buf, sizeof buf, "%016llx.%lx", static_cast<unsigned long long>(gen()),
                static_cast<long>(std::time(nullptr)));
  return "<" + std::string(buf) + from.substr(from.find('@')) + ">";
}

bool Retriable(CURLcode c) {
  switch (c) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      return true;
    default:
      return false;
  }
}

std::string ErrorText(CURLcode code, const char* detail) {
  std::string d = detail && *detail ? detail : curl_easy_strerror(code);
  switch (code) {
    case CURLE_LOGIN_DENIED: return "Usuário ou senha do e-mail recusados pelo servidor: " + d;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_OPERATION_TIMEDOUT: return "Não foi possível conectar ao servidor de e-mail: " + d;
    case CURLE_USE_SSL_FAILED: return "O servidor de e-mail não oferece TLS: " + d;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR: return "Falha na conexão segura com o servidor de e-mail: " + d;
    default: return "Falha ao enviar o e-mail: " + d;
  }
}

}  // namespace

bool SafeHeaderText(const std::string& text) {
  return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

std::string EncodeHeaderWord(const std::string& text) {
  if (PrintableAscii(text)) return text;
  // Words of at most 45 bytes (60 in base64), never cutting a UTF-8 sequence.
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = std::min(text.size(), i + 45);
    while (end < text.size() && end > i + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + crypto::Base64Encode(std::string_view(text).substr(i, end - i)) + "?=";
    i = end;
  }
  return out;
}

void SendMail(const SmtpServer& server, const MailMessage& m) {
  std::call_once(g_curl_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (server.host.empty()) throw SmtpError("Servidor de e-mail não informado.");
  CheckHeader(server.host, "Servidor");
  if (m.from.email.empty()) throw SmtpError("Remetente do e-mail não informado.");
  CheckHeader(m.subject, "Assunto");
  if (m.to.empty() && m.cc.empty() && m.bcc.empty()) throw SmtpError("Destinatário do e-mail não informado.");

  // Headers (each text checked before it goes in).
  Slist headers;
  Append(headers, "Date: " + DateHeader());
  Append(headers, "From: " + Mailbox(m.from));
  if (!m.to.empty()) Append(headers, "To: " + List(m.to));
  if (!m.cc.empty()) Append(headers, "Cc: " + List(m.cc));
  if (!m.reply_to.empty()) {
    std::vector<MailAddress> r;
    for (const auto& a : m.reply_to) r.push_back({a, {}});
    Append(headers, "Reply-To: " + List(r));
  }
  Append(headers, "Message-ID: " + MessageId(m.from.email));
  Append(headers, "Subject: " + EncodeHeaderWord(m.subject));
  if (m.priority != MailPriority::kNormal)
    Append(headers, m.priority == MailPriority::kHigh ? "X-Priority: 1" : "X-Priority: 5");
  if (m.reading_confirmation) Append(headers, "Disposition-Notification-To: <" + m.from.email + ">");

  Slist rcpt;
  for (const auto& a : m.to) Append(rcpt, "<" + a.email + ">");
  for (const auto& a : m.cc) Append(rcpt, "<" + a.email + ">");
  for (const auto& a : m.bcc) {
    CheckAddress(a);
    Append(rcpt, "<" + a + ">");
  }
  for (const auto& a : m.reply_to) CheckAddress(a);
  for (const auto& a : m.attachments) {
    CheckHeader(a.file_name, "Nome do anexo");
    CheckHeader(a.description, "Descrição do anexo");
    if (a.disposition != "attachment" && a.disposition != "inline")
      throw SmtpError("Disposição de anexo inválida: " + a.disposition);
  }

  std::string url = std::string(server.security == SmtpSecurity::kImplicitTls ? "smtps://" : "smtp://") +
                    (server.host.find(':') != std::string::npos ? "[" + server.host + "]" : server.host) + ":" +
                    std::to_string(server.port);
  std::string from_envelope = "<" + m.from.email + ">";

  int attempts = server.attempts < 1 ? 1 : server.attempts;
  for (int attempt = 1;; ++attempt) {
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) throw SmtpError("Sem memória para enviar o e-mail.");
    CURL* c = curl.get();
    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    curl_mime* top = mime.get();

    // The text: plain, or HTML with its plain alternative.
    curl_mimepart* text = curl_mime_addpart(top);
    const std::string body = m.body;
    if (m.is_html && !m.alt_body.empty()) {
      curl_mime* alt = curl_mime_init(c);
      curl_mimepart* p = curl_mime_addpart(alt);
      curl_mime_data(p, m.alt_body.data(), m.alt_body.size());
      curl_mime_type(p, "text/plain; charset=UTF-8");
      curl_mime_encoder(p, "quoted-printable");
      p = curl_mime_addpart(alt);
      curl_mime_data(p, body.data(), body.size());
      curl_mime_type(p, "text/html; charset=UTF-8");
      curl_mime_encoder(p, "quoted-printable");
      curl_mime_subparts(text, alt);
      curl_mime_type(text, "multipart/alternative");
      Slist inline_hdr;
      Append(inline_hdr, "Content-Disposition: inline");
      curl_mime_headers(text, inline_hdr.release(), 1);
    } else {
      curl_mime_data(text, body.data(), body.size());
      curl_mime_type(text, m.is_html ? "text/html; charset=UTF-8" : "text/plain; charset=UTF-8");
      curl_mime_encoder(text, "quoted-printable");
    }
    for (const auto& a : m.attachments) {
      curl_mimepart* p = curl_mime_addpart(top);
      curl_mime_data(p, a.data.data(), a.data.size());
      curl_mime_filename(p, a.file_name.c_str());
      curl_mime_type(p, "application/octet-stream");
      curl_mime_encoder(p, "base64");
      Slist h;
      std::string desc = a.description.empty() ? a.file_name : a.description;
      Append(h, "Content-Description: " + EncodeHeaderWord(desc));
      if (a.disposition == "inline") Append(h, "Content-Disposition: inline; filename=\"" + a.file_name + "\"");
      curl_mime_headers(p, h.release(), 1);
    }

    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from_envelope.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_MIMEPOST, top);
    if (!server.username.empty()) {
      curl_easy_setopt(c, CURLOPT_USERNAME, server.username.c_str());
      curl_easy_setopt(c, CURLOPT_PASSWORD, server.password.c_str());
    }
    if (server.security == SmtpSecurity::kStartTls) curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!server.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, server.ca_file.c_str());
    curl_blob ca_blob{};
    if (!server.ca_pem.empty()) {
      ca_blob.data = const_cast<char*>(server.ca_pem.data());
      ca_blob.len = server.ca_pem.size();
      ca_blob.flags = CURL_BLOB_COPY;
      curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &ca_blob);
    }
    if (server.connect_timeout_ms > 0) curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, server.connect_timeout_ms);
    if (server.timeout_ms > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, server.timeout_ms);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    char detail[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);

    CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK) return;
    if (attempt >= attempts || !Retriable(rc)) throw SmtpError(ErrorText(rc, detail), rc);
    std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
  }
}

}  // namespace quinvo::net
