/*
 * Runs SendMail against loopback SMTP servers and checks what those servers stored, not just that
 * the call returned. A delivery test empties a folder with OutDir, starts an SmtpTestServer on it,
 * builds the client side with ServerFor and reads the stored mail back through Messages(). The
 * failure test shares two servers among its cases and expects both to be empty at the end, so one
 * stray delivery fails it. The last test needs no server and checks the encoding of header words
 * directly.
 */
#include "platform/net/smtp_client.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/crypto/encoding.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/net/testing/mail_servers.h"

namespace fs = std::filesystem;
using namespace quinvo::net;
using quinvo::net::testing::SmtpTestOptions;
using quinvo::net::testing::SmtpTestServer;

namespace {

// MailOutDir deletes what an earlier run left, so a count of messages starts from zero. Two tests
// must not share a name.
fs::path OutDir(const std::string& name) { return quinvo::net::testing::MailOutDir("smtp-" + name); }

// The port is known once the script has started, so the server object must exist before its client
// settings.
SmtpServer ServerFor(const SmtpTestServer& s, SmtpSecurity sec) {
  SmtpServer srv;
  srv.host = "127.0.0.1";
  srv.port = s.port();
  srv.security = sec;
  // The server certificate comes from the test CA, which the system store does not hold; without
  // this line the TLS modes would fail at verification.
  srv.ca_pem = SmtpTestServer::CaPem();
  // Shorter than the defaults of 20 and 120 seconds, so a server that hangs fails the test soon.
  srv.connect_timeout_ms = 5000;
  srv.timeout_ms = 20000;
  return srv;
}

// A plain-text message with one recipient that passes the header checks, so a test changes just
// the field it is about.
MailMessage Simple() {
  MailMessage m;
  m.from = {"loja@abc.com.br", "ABC Comercio Ltda"};
  m.to = {{"cliente@x.com.br", ""}};
  m.subject = "Teste";
  m.body = "corpo";
  m.is_html = false;
  return m;
}

// The 256 byte values once each, then a line holding a lone dot. Such a line ends the data of an
// SMTP message, so the attachment arrives whole only when its transfer encoding hides it.
std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s + "\r\n.\r\n\n.fim";
}

TEST(SmtpClient, StartTlsWithAuthDeliversEveryRecipientHeaderAndAttachment) {
  SmtpTestOptions o;
  o.user = "loja@abc.com.br";
  o.password = "s3nh@ secreta";
  o.out = OutDir("starttls");
  SmtpTestServer server(o);
  SmtpServer srv = ServerFor(server, SmtpSecurity::kStartTls);
  srv.username = o.user;
  srv.password = o.password;

  MailMessage m;
  m.from = {"loja@abc.com.br", "ABC Comércio Ltda"};
  // The quotes in the third name must reach the header escaped; the second recipient has no name,
  // so its address goes out bare.
  m.to = {{"a@x.com.br", "Ana"}, {"b@x.com.br", ""}, {"c@x.com.br", "Carlos \"C\""}};
  m.cc = {{"d@x.com.br", ""}, {"e@x.com.br", ""}};
  m.bcc = {"oculto@x.com.br"};
  m.reply_to = {"resposta@abc.com.br"};
  m.subject = "NF-e nº 123 – emissão";
  m.body = "<html><body><p>Olá, segue a nota.</p></body></html>";
  m.alt_body = "Olá, segue a nota.";
  m.priority = MailPriority::kHigh;
  // Three cases: an empty description that falls back to the file name, a non-ASCII name with raw
  // bytes, and an attachment of zero bytes.
  m.attachments = {{"nota.xml", "", "attachment", "<?xml version=\"1.0\"?><NFe/>"},
                   {"binário.bin", "Dados", "attachment", AllBytes()},
                   {"vazio.txt", "", "attachment", ""}};
  SendMail(srv, m);

  auto msgs = server.Messages();
  ASSERT_EQ(msgs.size(), 1u);
  const auto& j = msgs[0];
  EXPECT_TRUE(j["tls"].get<bool>());
  EXPECT_EQ(j["mail_from"], "loja@abc.com.br");
  std::vector<std::string> rcpts = j["rcpt_tos"];
  // The envelope lists to, then cc, then bcc. The hidden recipient must appear here and in no
  // header.
  EXPECT_EQ(rcpts, (std::vector<std::string>{"a@x.com.br", "b@x.com.br", "c@x.com.br", "d@x.com.br",
                                             "e@x.com.br", "oculto@x.com.br"}));
  const auto& h = j["headers"];
  EXPECT_EQ(h["From"], "ABC Comércio Ltda <loja@abc.com.br>");
  EXPECT_EQ(h["To"], "Ana <a@x.com.br>, b@x.com.br, \"Carlos \\\"C\\\"\" <c@x.com.br>");
  EXPECT_EQ(h["Cc"], "d@x.com.br, e@x.com.br");
  EXPECT_EQ(h["Reply-To"], "resposta@abc.com.br");
  EXPECT_EQ(h["Subject"], "NF-e nº 123 – emissão");
  EXPECT_EQ(h["X-Priority"], "1");
  EXPECT_FALSE(h.contains("Bcc"));
  // A multipart/alternative message puts the plainest form first and the richest last.
  ASSERT_EQ(j["texts"].size(), 2u);
  EXPECT_EQ(j["texts"][0]["type"], "text/plain");
  // rfind with position 0 is a prefix test, so a line end added in transit does not matter.
  EXPECT_EQ(j["texts"][0]["text"].get<std::string>().rfind("Olá, segue a nota.", 0), 0u);
  EXPECT_EQ(j["texts"][1]["type"], "text/html");
  EXPECT_NE(j["texts"][1]["text"].get<std::string>().find("<p>Olá, segue a nota.</p>"), std::string::npos);
  ASSERT_EQ(j["attachments"].size(), 3u);
  for (size_t i = 0; i < m.attachments.size(); ++i) {
    const auto& a = j["attachments"][i];
    SCOPED_TRACE(m.attachments[i].file_name);
    EXPECT_EQ(a["name"], m.attachments[i].file_name);
    EXPECT_EQ(a["disposition"], "attachment");
    EXPECT_EQ(*quinvo::crypto::Base64Decode(a["data"].get<std::string>()), m.attachments[i].data);
  }
  EXPECT_EQ(j["attachments"][0]["description"], "nota.xml");
  EXPECT_EQ(j["attachments"][1]["description"], "Dados");
  ASSERT_EQ(j["auth"].size(), 1u);
  EXPECT_EQ(j["auth"][0]["password"], o.password);
  // The password went in the AUTH exchange only.
  std::ifstream eml(server.out() / "1.eml", std::ios::binary);
  std::string raw(std::istreambuf_iterator<char>(eml), {});
  EXPECT_EQ(raw.find(o.password), std::string::npos);
}

TEST(SmtpClient, ImplicitTlsAndPlainServersDeliver) {
  for (auto [mode, sec] : {std::pair{"ssl", SmtpSecurity::kImplicitTls}, std::pair{"plain", SmtpSecurity::kNone}}) {
    SCOPED_TRACE(mode);
    SmtpTestOptions o;
    o.mode = mode;
    o.require_tls = false;
    o.out = OutDir(mode);
    SmtpTestServer server(o);
    MailMessage m = Simple();
    m.reading_confirmation = true;
    SendMail(ServerFor(server, sec), m);
    auto msgs = server.Messages();
    ASSERT_EQ(msgs.size(), 1u);
    // The server reports whether the connection was encrypted, so a silent fall back to clear text
    // would fail the implicit TLS run.
    EXPECT_EQ(msgs[0]["tls"].get<bool>(), sec != SmtpSecurity::kNone);
    EXPECT_EQ(msgs[0]["headers"]["Disposition-Notification-To"], "<loja@abc.com.br>");
    EXPECT_EQ(msgs[0]["texts"][0]["text"].get<std::string>().substr(0, 5), "corpo");
  }
}

TEST(SmtpClient, FailuresAreReportedAndDeliverNothing) {
  SmtpTestOptions tls;
  tls.user = "loja@abc.com.br";
  tls.password = "certa";
  tls.out = OutDir("fail-tls");
  SmtpTestServer tls_server(tls);
  SmtpTestOptions plain;
  plain.mode = "plain";
  plain.require_tls = false;
  plain.out = OutDir("fail-plain");
  SmtpTestServer plain_server(plain);
  // Trusting only some other certificate.
  const std::string other_ca = quinvo::crypto::testing::TestPki::Shared().company().cert_pem;

  // One way to fail: change edits the settings and the message just before sending, and
  // error_start is how the error text must begin.
  struct Case {
    const char* name;
    std::function<void(SmtpServer&, MailMessage&)> change;
    const SmtpTestServer* server;
    std::string error_start;
  };
  // The loop leaves the password empty, so a case about the message text sets the right one first
  // and the text is then the one thing wrong. The STARTTLS case clears the user instead, as its
  // server was started without an account.
  std::vector<Case> cases = {
      {"wrong password", [](SmtpServer& s, MailMessage&) { s.password = "errada-123"; }, &tls_server,
       "Usuário ou senha do e-mail recusados"},
      {"certificate of an untrusted CA",
       [&](SmtpServer& s, MailMessage&) { s.ca_pem = other_ca; s.password = "certa"; }, &tls_server,
       "Falha na conexão segura"},
      {"STARTTLS asked, server has none", [](SmtpServer& s, MailMessage&) { s.username.clear(); }, &plain_server,
       "O servidor de e-mail não oferece TLS"},
      {"line break in subject", [](SmtpServer& s, MailMessage& m) { s.password = "certa"; m.subject = "a\r\nBcc: x@y.z"; },
       &tls_server, "Assunto com quebra de linha"},
      {"line break in address", [](SmtpServer& s, MailMessage& m) { s.password = "certa"; m.cc = {{"d@x.com\nX: y", ""}}; },
       &tls_server, "Endereço de e-mail com quebra de linha"},
      {"line break in name", [](SmtpServer& s, MailMessage& m) { s.password = "certa"; m.from.name = "A\rB"; },
       &tls_server, "Nome com quebra de linha"},
      {"two addresses in one", [](SmtpServer& s, MailMessage& m) { s.password = "certa"; m.to = {{"a@x.com,b@y.com", ""}}; },
       &tls_server, "Endereço de e-mail inválido"},
      {"no recipient", [](SmtpServer& s, MailMessage& m) { s.password = "certa"; m.to.clear(); }, &tls_server,
       "Destinatário do e-mail não informado"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SmtpServer s = ServerFor(*c.server, SmtpSecurity::kStartTls);
    s.username = "loja@abc.com.br";
    MailMessage m = Simple();
    c.change(s, m);
    try {
      SendMail(s, m);
      ADD_FAILURE() << "sent";
    } catch (const SmtpError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.error_start, 0), 0u) << e.what();
      // The refused password must not be repeated in the error text.
      EXPECT_EQ(std::string(e.what()).find("errada-123"), std::string::npos);
    }
  }
  // Checked after the loop because the cases share the servers: a message accepted in one of them
  // would still lie there.
  EXPECT_TRUE(tls_server.Messages().empty());
  EXPECT_TRUE(plain_server.Messages().empty());
}

// The server drops the first connections and the client makes three attempts by default. With drop
// 2 the third attempt delivers one message; with drop 3 the attempts are used up and SendMail
// throws.
TEST(SmtpClient, TriesThreeTimesWhenTheConnectionDrops) {
  for (int drop : {2, 3}) {
    SCOPED_TRACE(drop);
    SmtpTestOptions o;
    o.mode = "ssl";
    o.drop = drop;
    o.out = OutDir("drop" + std::to_string(drop));
    SmtpTestServer server(o);
    if (drop == 2) {
      SendMail(ServerFor(server, SmtpSecurity::kImplicitTls), Simple());
      EXPECT_EQ(server.Messages().size(), 1u);
    } else {
      EXPECT_THROW(SendMail(ServerFor(server, SmtpSecurity::kImplicitTls), Simple()), SmtpError);
      EXPECT_TRUE(server.Messages().empty());
    }
  }
}

TEST(SmtpClient, HeaderWordsKeepUtf8SequencesWhole) {
  EXPECT_EQ(EncodeHeaderWord("Plain Text"), "Plain Text");
  // The letters fill bytes 1 to 44 and the two bytes of 'ç' are 45 and 46, so the first word must
  // stop at 44.
  std::string longer(44, 'a');
  longer += "ção";  // the 'ç' straddles the 45-byte cut
  std::string enc = EncodeHeaderWord(longer);
  auto brk = enc.find("\r\n ");
  ASSERT_NE(brk, std::string::npos);
  // The word opens with the 10 characters of =?UTF-8?B? and closes with ?=, so 12 of the brk
  // characters are not base64.
  std::string first = enc.substr(10, brk - 12);
  EXPECT_EQ(*quinvo::crypto::Base64Decode(first), std::string(44, 'a'));
}

}  // namespace
