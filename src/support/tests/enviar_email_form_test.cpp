// The send-mail form on a real database and a loopback SMTP server: the
// lists it fills per origin, what reaches the server, and its refusals.
#include <filesystem>
#include <fstream>

#include "core/data/md.h"
#include "core/tabledata/table_modules.h"
#include "platform/crypto/encoding.h"
#include "support/forms/enviar_email_form.h"
#include "support/tests/fixture.h"

namespace quinvo::support {
namespace {

namespace fs = std::filesystem;
using ui::testing::ScriptedDialogs;
using namespace ui::testing;
using namespace testing;
using namespace ui;

// Holds one sale with everything the form can look up from it, plus one address typed in the past.
// Tests vary the origin, the transport and the accounts, and compare the lists and the delivered
// mail with these rows.
struct EnviarEmail : SupportTest {
  EnviarEmail()
      : SupportTest({"CadEmail", "CadEmailDig", "CadClientes", "CadClientesContatosExt", "CadTransportadora",
                     "CadTransportadorasContatosExt", "Vendas", "CadEmpresas"},
                    "enviar") {}
  void SetUp() override {
    SupportTest::SetUp();
    // The rows form a chain: sale 1 belongs to customer 5, who has two contacts and uses carrier
    // 9, which has one contact of its own. Changing a code in one insert breaks the link to the
    // others.
    banco.Executa("insert into CadClientes (CodCliente, Nome, CodTransportadora) values (5, 'Cliente', 9)");
    banco.Executa("insert into CadClientesContatosExt (CodCliente, Email) values (5, 'compras@cliente.com.br')");
    banco.Executa("insert into CadClientesContatosExt (CodCliente, Email) values (5, 'financeiro@cliente.com.br')");
    banco.Executa("insert into CadTransportadora (CodTransportadora, Nome) values (9, 'Transp')");
    banco.Executa("insert into CadTransportadorasContatosExt (CodTransportadora, Email) values (9, 'frete@transp.com.br')");
    banco.Executa("insert into CadEmailDig (Email) values ('antigo@x.com.br')");
    banco.Executa("insert into Vendas (NumeroVenda, NumeroCli) values (1, 5)");
    // The sales query of the table module is left open on the only sale, so the current sale is
    // known when a form is shown.
    db::Query& v = *MD_Tb_Vend->ZQyVendas;
    v.Close();
    v.SQL.Clear();
    v.SQL.Add("select * from Vendas");
    v.Open();
  }
  void TearDown() override {
    // After a successful send the form has freed itself and this pointer is null, which delete
    // accepts. After a refusal the form is still open and is freed here. TransporteVenda is a
    // global and would carry over into the next test; Origem is set again by Abre.
    delete EnviarEmailForm1;
    TransporteVenda.clear();
    SupportTest::TearDown();
  }
  // The origin has to be set before Show, which fills the lists by it. Subject and text are also
  // put in first, as a caller would, so that tests can see whether the origin keeps or empties
  // them. The pointer returned is good only until a send succeeds, because the form then frees
  // itself.
  TEnviarEmailForm1* Abre(const std::string& origem) {
    Origem = origem;
    auto* f = new TEnviarEmailForm1(nullptr);
    f->Edit1->SetText("NF-e 123");
    f->Memo1->SetText("Segue a nota.");
    f->Show();
    return f;
  }
  fs::path Arquivo(const std::string& nome, const std::string& bytes) {
    fs::path p = raiz.Path() / "anexos" / nome;
    fs::create_directories(p.parent_path());
    // Binary mode keeps each byte as given, and the unnamed stream closes at the end of the
    // statement, so the file is complete when its path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::vector<std::string> Digitados() {
    db::Query q;
    q.SetConnection(&banco.Conexao());
    // Ordering by the key makes the result comparable with a list in the order of storing.
    q.SQL.Add("select Email from CadEmailDig order by IDPK");
    q.Open();
    std::vector<std::string> out;
    for (; !q.Eof(); q.Next()) out.push_back(q.FieldByName("Email")->AsString());
    return out;
  }
};

std::vector<std::string> Itens(TComboBox* c) { return {c->Items().begin(), c->Items().end()}; }

TEST_F(EnviarEmail, SaleOriginFillsTheListsAndEveryAddressAndAttachmentReachesTheServer) {
  Conta("loja@abc.com.br", "127.0.0.1", "TLS", kSenhaSmtp);
  // With this transport the carrier's contact lands in the copy box; the relay test uses "NOSSO
  // CARRO" and finds that box empty.
  TransporteVenda = "TRANSP";
  ScriptedDialogs s;
  TEnviarEmailForm1* f = Abre("NFe");
  EXPECT_EQ(f->ComboBox1->Text(), "loja@abc.com.br");  // the only account
  EXPECT_EQ(f->ComboBox2->Text(), "compras@cliente.com.br");
  // The customer's contacts come first, then the separator line, then the addresses typed earlier.
  EXPECT_EQ(Itens(f->ComboBox2), (std::vector<std::string>{"compras@cliente.com.br", "financeiro@cliente.com.br",
                                                           kSeparadorEmails, "antigo@x.com.br"}));
  EXPECT_EQ(f->ComboBox3->Text(), "frete@transp.com.br");
  EXPECT_EQ(f->ComboBox4->Text(), "NORMAL");
  EXPECT_EQ(f->Edit1->Text(), "NF-e 123");  // the caller's subject stays
  Screenshot(f);

  std::string bin;
  // The content runs through all 256 byte values, so a zero byte or a line end altered on the way
  // would show. The digit added below makes the six files differ, which lets the check at the end
  // catch swapped attachments.
  for (int i = 0; i < 256; ++i) bin += static_cast<char>(i);
  std::string anexos;
  std::vector<std::string> dados;
  for (int i = 1; i <= 6; ++i) {
    dados.push_back(bin + std::to_string(i));
    anexos += (i > 1 ? ";" : "") + Arquivo("anexo" + std::to_string(i) + ".bin", dados.back()).string();
  }
  f->Edit2->SetText(anexos);
  f->ComboBox2->SetText("a@x.com.br;b@x.com.br;c@x.com.br");
  f->ComboBox3->SetText("c1@x.com.br;c2@x.com.br;c3@x.com.br;c4@x.com.br;c5@x.com.br;c6@x.com.br");
  Pick(f->ComboBox4, "ALTA");
  Click(f->BitBtn1);
  // From here on f points to a freed form and must not be used. Pending events are run first, so
  // that the form is gone when the global pointer is checked.
  Drain();
  EXPECT_EQ(EnviarEmailForm1, nullptr);  // closed and freed after sending

  auto msgs = smtp->Messages();
  ASSERT_EQ(msgs.size(), 1u);
  const auto& m = msgs[0];
  EXPECT_EQ(m["headers"]["From"], "ABC Comercio Ltda <loja@abc.com.br>");
  // Only the first address of the recipient box goes into To. The other two join the six copies in
  // Cc, which makes 1 + 8 = 9 envelope recipients.
  EXPECT_EQ(m["headers"]["To"], "a@x.com.br");
  EXPECT_EQ(m["headers"]["Cc"],
            "b@x.com.br, c@x.com.br, c1@x.com.br, c2@x.com.br, c3@x.com.br, c4@x.com.br, c5@x.com.br, c6@x.com.br");
  EXPECT_EQ(m["rcpt_tos"].size(), 9u);
  EXPECT_EQ(m["headers"]["Subject"], "NF-e 123");
  EXPECT_EQ(m["headers"]["X-Priority"], "1");
  // This account has no signature, so the company name and telephone follow the message text. With
  // a signature that line is replaced, as the relay test checks.
  EXPECT_EQ(m["texts"][0]["text"],
            "Segue a nota.\nABC Comercio Ltda - (0xx11) 3333-4444\n\n\n\n\nNFe desenvolvida por KTW System\n"
            "www.quinvo.com.br\n");
  ASSERT_EQ(m["attachments"].size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(m["attachments"][i]["name"], "anexo" + std::to_string(i + 1) + ".bin");
    EXPECT_EQ(m["attachments"][i]["disposition"], "inline");
    EXPECT_EQ(*crypto::Base64Decode(m["attachments"][i]["data"].get<std::string>()), dados[i]);
  }
  // Eight of the nine addresses are remembered, in the order of the boxes: three from the
  // recipient box and the first five copies. The sixth copy, c6, receives the mail but is not
  // stored.
  EXPECT_EQ(Digitados(), (std::vector<std::string>{"antigo@x.com.br", "a@x.com.br", "b@x.com.br", "c@x.com.br",
                                                   "c1@x.com.br", "c2@x.com.br", "c3@x.com.br", "c4@x.com.br",
                                                   "c5@x.com.br"}));
}

TEST_F(EnviarEmail, RefusalsSendNothingAndStoreNothing) {
  Conta("loja@abc.com.br", "127.0.0.1", "TLS", kSenhaSmtp);
  Conta("outra@abc.com.br", "127.0.0.1", "TLS", kSenhaSmtp);
  ScriptedDialogs s;
  TEnviarEmailForm1* f = Abre("Vendas");
  EXPECT_EQ(f->ComboBox1->Text(), "");  // two accounts: the user picks
  // One refused mail: what goes into the sender, recipient, subject and attachment boxes, and a
  // text the message must contain.
  struct Case {
    const char* name;
    std::string de, para, assunto, anexos;
    std::string shown;
  };
  // Each row departs from a valid mail in one box only, so the message shown tells which check
  // refused it. The separator is a line of the list that a user can pick, and must not count as an
  // address. A line break inside a subject or an address could start a header of its own, here a
  // Bcc.
  for (const Case& c : std::vector<Case>{
           {"no recipient", "loja@abc.com.br", "", "x", "", "É necessário ter um e-mail válido para o destinatário!"},
           {"separator", "loja@abc.com.br", kSeparadorEmails, "x", "", "É necessário ter um e-mail válido para o destinatário!"},
           {"no subject", "loja@abc.com.br", "a@x.com.br", "", "",
            "É necessário preencher o endereço de e-mail do emitente, destinatário e o campo ASSUNTO!"},
           {"sender no account", "intruso@abc.com.br", "a@x.com.br", "x", "", "E-mail do emitente não cadastrado!"},
           {"line break in subject", "loja@abc.com.br", "a@x.com.br", "x\r\nBcc: y@z.com", "",
            "Assunto com quebra de linha"},
           {"line break in address", "loja@abc.com.br", "a@x.com.br\nBcc: y@z.com", "x", "",
            "Endereço de e-mail com quebra de linha"},
       }) {
    SCOPED_TRACE(c.name);
    // With the log emptied, a message found after the click must come from this row and not from
    // the one before. The trace names the row when a check fails.
    s.ClearLog();
    f->ComboBox1->SetText(c.de);
    f->ComboBox2->SetText(c.para);
    f->Edit1->SetText(c.assunto);
    f->Edit2->SetText(c.anexos);
    Click(f->BitBtn1);
    ASSERT_FALSE(s.Log().empty());
    EXPECT_NE(s.LastText().find(c.shown), std::string::npos) << s.LastText();
    // The same form serves the following rows, so a refusal that closed it would break the rest of
    // the loop.
    EXPECT_EQ(EnviarEmailForm1, f);  // stays open
  }
  EXPECT_TRUE(smtp->Messages().empty());
  EXPECT_EQ(Digitados(), std::vector<std::string>{"antigo@x.com.br"});

  // Offline: told so, nothing sent.
  MD_KTW->ZFB_CRM_KTW->Disconnect();
  f->ComboBox1->SetText("loja@abc.com.br");
  f->ComboBox2->SetText("a@x.com.br");
  f->Edit1->SetText("x");
  f->Edit2->SetText("");
  Click(f->BitBtn1);
  EXPECT_EQ(s.LastText(), "Sem conexão com a internet!");
  EXPECT_TRUE(smtp->Messages().empty());
}

// A caller lists a file that may not be there (the correction letter's PDF,
// an XML not filed): the mail goes with the files that exist.
TEST_F(EnviarEmail, AnAttachmentThatNamesNoFileIsLeftOutAndTheOthersGo) {
  Conta("loja@abc.com.br", "127.0.0.1", "TLS", kSenhaSmtp);
  ScriptedDialogs s;
  TEnviarEmailForm1* f = Abre("CC");
  const fs::path existe = Arquivo("nota.xml", "<NFe/>");
  // Two of the three paths lead nowhere, one in an existing folder and one written the Windows
  // way. Recipient and subject are left as the form and Abre filled them.
  f->Edit2->SetText((raiz.Path() / "anexos" / "CCe1.pdf").string() + ";" + existe.string() + ";C:\\Quinvo\\nao.pdf");
  Click(f->BitBtn1);
  Drain();
  // The missing files are passed over without a dialog, so an unattended log stays empty.
  EXPECT_TRUE(s.Log().empty()) << s.LastText();
  EXPECT_EQ(EnviarEmailForm1, nullptr);
  auto msgs = smtp->Messages();
  ASSERT_EQ(msgs.size(), 1u);
  ASSERT_EQ(msgs[0]["attachments"].size(), 1u);
  EXPECT_EQ(msgs[0]["attachments"][0]["name"], "nota.xml");
}

TEST_F(EnviarEmail, RelayAndYahooAccountsAndTheSignature) {
  // The relay account carries its password in the sixth argument and the Yahoo account in the
  // fifth. The Yahoo row also has an ordinary password, which must not reach the server.
  Conta("vendas@abc.com.br", "localhost", "TLS", {}, {}, kSenhaSmtp, "Equipe de Vendas ABC");
  Conta("fulano@yahoo.com", "127.0.0.1", "TLS", "nunca-esta", kSenhaSmtp);
  ScriptedDialogs s;
  TransporteVenda = "NOSSO CARRO";
  TEnviarEmailForm1* f = Abre("Reemissao");
  EXPECT_EQ(f->ComboBox3->Text(), "");  // own transport: no carrier copy
  // Two accounts exist, so no sender is chosen beforehand and the test has to name one.
  f->ComboBox1->SetText("vendas@abc.com.br");
  Click(f->BitBtn1);
  Drain();
  auto msgs = smtp->Messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0]["mail_from"], "no-reply@relay.quinvo.com.br");
  EXPECT_EQ(msgs[0]["headers"]["Reply-To"], "vendas@abc.com.br");
  EXPECT_EQ(msgs[0]["headers"]["To"], "compras@cliente.com.br");
  const std::string texto = msgs[0]["texts"][0]["text"];
  EXPECT_NE(texto.find("Segue a nota.\nEquipe de Vendas ABC\n"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("(0xx11)"), std::string::npos);

  // The first form is gone after its send, so a new one is opened. The server keeps the earlier
  // mail, which is why the next one is found at index 1.
  f = Abre("CC");
  f->ComboBox1->SetText("fulano@yahoo.com");
  Click(f->BitBtn1);
  Drain();
  msgs = smtp->Messages();
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[1]["auth"].back()["password"], kSenhaSmtp);
  // Each login attempt is looked at, not only the last, since a first try with the ordinary
  // password would otherwise go unnoticed.
  for (const auto& a : msgs[1]["auth"]) EXPECT_NE(a["password"], "nunca-esta");
}

TEST_F(EnviarEmail, FreshFormEmptiesTheCallersFieldsAndTypedAddressesCanBeDropped) {
  Conta("loja@abc.com.br", "127.0.0.1", "TLS", kSenhaSmtp);
  ScriptedDialogs s;
  // This origin has no customer behind it: the subject and text set by Abre are emptied, and the
  // recipient list holds just the separator and the address typed earlier.
  TEnviarEmailForm1* f = Abre("Outra");
  EXPECT_EQ(f->Edit1->Text(), "");
  EXPECT_EQ(f->Memo1->Text(), "");
  EXPECT_EQ(f->ComboBox2->Text(), "");
  EXPECT_EQ(Itens(f->ComboBox2), (std::vector<std::string>{kSeparadorEmails, "antigo@x.com.br"}));
  // Nothing was sent, so this form has not freed itself and must be deleted before another is
  // opened.
  delete f;

  f = Abre("XML");
  f->Edit2->SetText("C:\\Quinvo\\XMLNFe\\pacote.zip");
  // Dropping the typed addresses clears both the table and the list, separator included, but
  // leaves the subject and the attachment path alone.
  Click(f->Excluiremailsdigitados1);
  EXPECT_EQ(s.LastText(), "E-mail excluído com sucesso!");
  EXPECT_TRUE(Digitados().empty());
  EXPECT_TRUE(Itens(f->ComboBox2).empty());
  EXPECT_EQ(f->Edit1->Text(), "NF-e 123");
  EXPECT_EQ(f->Edit2->Text(), "C:\\Quinvo\\XMLNFe\\pacote.zip");

  // The picker offers the client's contacts and appends to the copy box.
  Origem = "NFe";
  // Showing the form again under the new origin refills its lists. The copy box is set only
  // afterwards, so that its content is known when the picker appends to it with a ";".
  f->FormShow();
  f->ComboBox3->SetText("x@y.com.br");
  s.Modal<TEnderecoEmailForm1>([&](TEnderecoEmailForm1& p) {
    EXPECT_EQ(p.ComboBox1->Text(), "compras@cliente.com.br");
    Screenshot(&p);
    Click(p.BitBtn1);
    p.Close();
  });
  Click(f->SpeedButton1);
  EXPECT_EQ(f->ComboBox3->Text(), "x@y.com.br;compras@cliente.com.br");
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::support
