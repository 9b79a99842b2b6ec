#pragma once
// The program's mail component: TDIZiRare over the SMTP client of
// platform/net. Fixed settings: 3 attempts, UTF-8 texts. "SSL" is TLS from
// the first byte, "TLS" is STARTTLS; the server certificate is verified
// either way. Send is synchronous and raises EDIZiRareError on failure.
#include <string>

#include "dfe/component/mail.h"
#include "platform/base/exception.h"
#include "platform/base/strings.h"
#include "platform/net/smtp_client.h"

namespace quinvo::dfe {

class EDIZiRareError : public Exception {
 public:
  using Exception::Exception;
};

enum class TMailPriority { MP_low, MP_normal, MP_high };

class TDIZiRareSMTP : public TDIZiRare {
 public:
  using TDIZiRare::TDIZiRare;

  // Empties attachments, addresses, headers, reply-to and blind copies,
  // subject and bodies; keeps the server settings and the priority.
  void Clear() override;
  void AddAddress(const std::string& email, const std::string& name = {}) override;
  void AddCC(const std::string& email) override { AddCC(email, {}); }
  void AddCC(const std::string& email, const std::string& name);
  void AddBCC(const std::string& email) override;
  void AddReplyTo(const std::string& email) override;
  void SetSubject(const std::string& subject) override { Subject = subject; }
  void SetBody(const std::string& html) override { Body.SetText(html); }
  void SetAltBody(const std::string& text) override { AltBody.SetText(text); }
  void ClearAttachments() override { attachments_.clear(); }
  void AddAttachment(std::istream& data, const std::string& name) override;
  void AddAttachmentFile(const std::string& file, const std::string& name = {}) override;
  // A file read now; an empty description takes the file name; disposition
  // "attachment" or "inline". A missing file raises
  // "Add Attachment: File not Exists." with its name.
  void AddAttachment(const std::string& file, const std::string& description,
                     const std::string& disposition = "attachment");
  void Send() override;

  std::string Host = "127.0.0.1";
  std::string Port = "25";
  std::string Username;
  std::string Password;
  std::string From;
  std::string FromName;
  std::string Subject;
  bool IsHTML = true;
  bool SetTLS = false;
  bool SetSSL = false;
  TMailPriority Priority = TMailPriority::MP_normal;
  bool ReadingConfirmation = false;
  TStrings ReplyTo;
  TStrings Body;
  TStrings AltBody;
  const int Attempts = 3;
  // Extra trust for the server certificate (tests, private servers).
  std::string CAFile;
  std::string CAPem;

  const net::MailMessage& Pending() const { return message_; }
  size_t AttachmentCount() const { return attachments_.size(); }

 private:
  net::MailMessage message_;
  std::vector<net::MailAttachment> attachments_;
};

}  // namespace quinvo::dfe
