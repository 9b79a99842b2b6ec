/*
 * Checks the SMTP mail component by sending through a local test server and comparing what that
 * server received with what was set. The first test fills a draft, clears it, fills the real
 * message and sends it, then reads the server's record of headers and attachments. The second
 * needs no server: it provokes failures while attaching a file, reading the port and connecting.
 */
#include "dfe/component/dizirare_smtp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/crypto/encoding.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/report/testing/pdf_tools.h"

namespace fs = std::filesystem;
using namespace quinvo::dfe;
using quinvo::net::testing::SmtpTestOptions;
using quinvo::net::testing::SmtpTestServer;

namespace {

fs::path OutDir(const std::string& name) { return quinvo::net::testing::MailOutDir("dizirare-" + name); }

TEST(DIZiRareSMTP, SendsWhatWasSetAndClearKeepsOnlyServerAndPriority) {
  SmtpTestOptions o;
  o.user = "nfe@abc.com.br";
  o.password = "p4ss";
  o.out = OutDir("send");
  SmtpTestServer server(o);
  fs::path file = o.out.parent_path() / "dizirare-anexo.pdf";
  // A PDF whose last line, a comment, holds a NUL and bytes above 127.
  const std::string pdf = quinvo::report::testing::MinimalPdf("anexo") + std::string("%\0\x01\xff\n", 5);
  { std::ofstream(file, std::ios::binary) << pdf; }

  TDIZiRareSMTP mail(nullptr, "DIZiRare1");
  mail.Host = "127.0.0.1";
  mail.Port = std::to_string(server.port());
  mail.Username = o.user;
  mail.Password = o.password;
  mail.SetTLS = true;
  mail.CAPem = SmtpTestServer::CaPem();
  mail.Priority = TMailPriority::MP_high;
  // A first message, cleared before anything is sent.
  mail.AddAddress("velho@x.com");
  mail.SetSubject("velho");
  mail.AddReplyTo("velho@x.com");
  // Recipient, subject and reply address must go, while host, login, TLS and priority stay: they
  // are not set again before Send, and the X-Priority check below relies on it.
  mail.Clear();
  EXPECT_EQ(mail.AttachmentCount(), 0u);
  EXPECT_TRUE(mail.Pending().to.empty());

  mail.From = "nfe@abc.com.br";
  mail.FromName = "ABC Comercio Ltda";
  mail.AddAddress("cliente@x.com", "Cliente");
  mail.AddCC("copia@x.com", "Cópia");
  mail.AddReplyTo("vendas@abc.com.br");
  mail.Subject = "NF-e 123";
  mail.SetBody("<p>Segue</p>");
  mail.SetAltBody("Segue");
  std::istringstream xml("<NFe/>");
  mail.AddAttachment(xml, "3526-nfe.xml");
  // With an empty name the attachment takes the file's own name without its folder, and the same
  // text becomes its description.
  mail.AddAttachment(file.string(), "", "attachment");
  EXPECT_EQ(mail.Attempts, 3);
  mail.Send();

  auto msgs = server.Messages();
  // Stops the test here when no message arrived, as msgs[0] below would read past the end.
  ASSERT_EQ(msgs.size(), 1u);
  const auto& j = msgs[0];
  EXPECT_EQ(j["headers"]["From"], "ABC Comercio Ltda <nfe@abc.com.br>");
  EXPECT_EQ(j["headers"]["To"], "Cliente <cliente@x.com>");
  EXPECT_EQ(j["headers"]["Cc"], "Cópia <copia@x.com>");
  EXPECT_EQ(j["headers"]["Reply-To"], "vendas@abc.com.br");
  EXPECT_EQ(j["headers"]["X-Priority"], "1");
  ASSERT_EQ(j["attachments"].size(), 2u);
  EXPECT_EQ(j["attachments"][0]["name"], "3526-nfe.xml");
  EXPECT_EQ(*quinvo::crypto::Base64Decode(j["attachments"][0]["data"].get<std::string>()), "<NFe/>");
  EXPECT_EQ(j["attachments"][1]["name"], "dizirare-anexo.pdf");
  EXPECT_EQ(j["attachments"][1]["description"], "dizirare-anexo.pdf");
  // Compares the full content, so a copy cut at the NUL or altered above 127 fails.
  EXPECT_EQ(*quinvo::crypto::Base64Decode(j["attachments"][1]["data"].get<std::string>()), pdf);
}

TEST(DIZiRareSMTP, RefusesMissingFilesBadPortsAndReportsServerErrors) {
  TDIZiRareSMTP mail(nullptr, "DIZiRare1");
  try {
    mail.AddAttachment("/nao/existe/nota.pdf", "");
    ADD_FAILURE();
  } catch (const EDIZiRareError& e) {
    EXPECT_STREQ(e.what(), "Add Attachment: File not Exists. /nao/existe/nota.pdf");
  }
  // A refused file must leave no entry behind, or a later Send would carry it.
  EXPECT_EQ(mail.AttachmentCount(), 0u);

  mail.From = "a@b.com";
  mail.AddAddress("c@d.com");
  mail.Port = "abc";
  EXPECT_THROW(mail.Send(), EDIZiRareError);
  // Nobody listening: the component's error, after its attempts.
  mail.Port = "1";
  try {
    mail.Send();
    ADD_FAILURE();
  } catch (const EDIZiRareError& e) {
    EXPECT_NE(std::string(e.what()).find("Não foi possível conectar"), std::string::npos) << e.what();
  }
}

}  // namespace
