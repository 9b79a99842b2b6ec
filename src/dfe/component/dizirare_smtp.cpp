/*
 * Collects one mail message piece by piece and hands it to the SMTP client of platform/net.
 * Recipients go straight into the pending message, while subject, bodies, reply-to and sender stay
 * in the component's own fields until sending joins them. Attachments are read into memory when
 * added, so their source may change or vanish afterwards. Sending leaves everything in place, so
 * Clear has to come before an unrelated message.
 */
#include "dfe/component/dizirare_smtp.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/paths.h"

namespace quinvo::dfe {

namespace fs = std::filesystem;

// From, FromName, IsHTML and ReadingConfirmation are kept too, so the next message goes out under
// the same sender.
void TDIZiRareSMTP::Clear() {
  message_ = {};
  attachments_.clear();
  ReplyTo.Clear();
  Body.Clear();
  AltBody.Clear();
  Subject.clear();
}

void TDIZiRareSMTP::AddAddress(const std::string& email, const std::string& name) {
  message_.to.push_back({email, name});
}

void TDIZiRareSMTP::AddCC(const std::string& email, const std::string& name) { message_.cc.push_back({email, name}); }

void TDIZiRareSMTP::AddBCC(const std::string& email) { message_.bcc.push_back(email); }

void TDIZiRareSMTP::AddReplyTo(const std::string& email) { ReplyTo.Add(email); }

void TDIZiRareSMTP::AddAttachment(std::istream& data, const std::string& name) {
  std::ostringstream ss;
  // Reads from the stream's current position to its end; a stream already consumed gives an empty
  // attachment.
  ss << data.rdbuf();
  attachments_.push_back({name, {}, "attachment", ss.str()});
}

void TDIZiRareSMTP::AddAttachmentFile(const std::string& file, const std::string& name) {
  AddAttachment(file, name, "attachment");
}

void TDIZiRareSMTP::AddAttachment(const std::string& file, const std::string& description,
                                  const std::string& disposition) {
  fs::path p = paths::Resolve(file);
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) throw EDIZiRareError("Add Attachment: File not Exists. " + file);
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!in.good() && !in.eof()) throw EDIZiRareError("Add Attachment: File not Exists. " + file);
  std::string shown = p.filename().string();
  // The attachment is always named after the file itself; a name given by the caller only becomes
  // the description.
  attachments_.push_back({shown, description.empty() ? shown : description, disposition, ss.str()});
}

void TDIZiRareSMTP::Send() {
  net::SmtpServer server;
  server.host = Host;
  try {
    server.port = std::stoi(Port);
  } catch (const std::exception&) {
    // stoi reports a bad port with standard exceptions; callers expect only the component's own
    // type.
    throw EDIZiRareError("Porta do servidor de e-mail inválida: " + Port);
  }
  server.username = Username;
  server.password = Password;
  // SetSSL wins when both flags are set.
  server.security = SetSSL ? net::SmtpSecurity::kImplicitTls
                           : (SetTLS ? net::SmtpSecurity::kStartTls : net::SmtpSecurity::kNone);
  server.ca_file = CAFile;
  server.ca_pem = CAPem;
  server.attempts = Attempts;

  // Works on a copy: the loop below appends the reply-to addresses, and a second Send would
  // otherwise carry them twice.
  net::MailMessage m = message_;
  m.from = {From, FromName};
  m.subject = Subject;
  m.is_html = IsHTML;
  m.body = Body.Count() ? Body.Text() : std::string();
  m.alt_body = AltBody.Count() ? AltBody.Text() : std::string();
  for (const auto& r : ReplyTo) m.reply_to.push_back(r);
  m.priority = Priority == TMailPriority::MP_high  ? net::MailPriority::kHigh
               : Priority == TMailPriority::MP_low ? net::MailPriority::kLow
                                                   : net::MailPriority::kNormal;
  m.reading_confirmation = ReadingConfirmation;
  m.attachments = attachments_;
  try {
    net::SendMail(server, m);
  } catch (const net::SmtpError& e) {
    throw EDIZiRareError(e.what());
  }
}

}  // namespace quinvo::dfe
