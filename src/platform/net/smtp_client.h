#pragma once
// Sends one e-mail over SMTP with libcurl (the message built with curl_mime).
//
// Security: kImplicitTls connects with TLS from the first byte (smtps, usually
// port 465); kStartTls starts in clear and must switch to TLS before anything
// else is sent (usually port 587); kNone is a clear connection, only for a
// server the user set up so. The server certificate is always verified.
//
// Header texts (subject, names, addresses) with CR or LF are refused, so
// nothing typed can add a header or a recipient. Non-ASCII subjects and names
// go out as RFC 2047 UTF-8 words. The password is given to the server in the
// AUTH exchange only and never appears in an error text.
#include <stdexcept>
#include <string>
#include <vector>

namespace quinvo::net {

enum class SmtpSecurity { kNone, kImplicitTls, kStartTls };

struct SmtpServer {
  std::string host;
  int port = 25;
  std::string username;  // empty: no AUTH
  std::string password;
  SmtpSecurity security = SmtpSecurity::kNone;
  std::string ca_file;  // extra CA bundle (tests, private servers)
  std::string ca_pem;   // CA certificates in memory (replaces the system store)
  long connect_timeout_ms = 20000;
  long timeout_ms = 120000;
  // Tries of one message; only a failure to reach the server is tried again
  // (a refusal of the server is final).
  int attempts = 3;
};

struct MailAddress {
  std::string email;
  std::string name;
};

struct MailAttachment {
  std::string file_name;    // name the receiver sees
  std::string description;  // Content-Description; empty: the file name
  std::string disposition = "attachment";  // or "inline"
  std::string data;         // the bytes, sent as they are (base64)
};

enum class MailPriority { kLow, kNormal, kHigh };

struct MailMessage {
  MailAddress from;
  std::vector<MailAddress> to;
  std::vector<MailAddress> cc;
  std::vector<std::string> bcc;
  std::vector<std::string> reply_to;
  std::string subject;
  std::string body;       // HTML when is_html, else plain text
  bool is_html = true;
  std::string alt_body;   // plain-text alternative of an HTML body (may be empty)
  MailPriority priority = MailPriority::kNormal;
  bool reading_confirmation = false;  // Disposition-Notification-To: from
  std::vector<MailAttachment> attachments;
};

class SmtpError : public std::runtime_error {
 public:
  SmtpError(const std::string& what, int curl_code = 0) : std::runtime_error(what), curl_code_(curl_code) {}
  int curl_code() const { return curl_code_; }

 private:
  int curl_code_;
};

// Throws SmtpError on a refused header text, a missing sender or recipient,
// or when the server cannot be reached or refuses the message.
void SendMail(const SmtpServer& server, const MailMessage& message);

// True when the text may go into a header: no CR, LF or NUL.
bool SafeHeaderText(const std::string& text);
// "=?UTF-8?B?...?=" for a text with bytes outside printable ASCII; the text
// itself otherwise.
std::string EncodeHeaderWord(const std::string& text);

}  // namespace quinvo::net
