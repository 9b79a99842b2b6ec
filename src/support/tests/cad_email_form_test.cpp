// The e-mail accounts form: storing accounts with sealed passwords, the test
// message per kind of account, the passwords, the relay accounts and the
// signature.
#include <memory>

#include "core/tabledata/table_modules.h"
#include "platform/crypto/secret_box.h"
#include "support/forms/cad_email_form.h"
#include "support/mail_accounts.h"
#include "support/tests/fixture.h"

namespace quinvo::support {
namespace {

using ui::testing::ScriptedDialogs;
using namespace ui::testing;
using namespace testing;
using namespace ui;

// The form is created after the base set-up and deleted before the base tear-down, so it lives
// only while the base fixture is up. Tests drive it through its boxes, buttons and function keys,
// then read the result from the accounts table or from the loopback mail server.
struct CadEmail : testing::SupportTest {
  CadEmail() : SupportTest({"CadEmail", "CadEmailDig", "CadEmpresas"}, "cademail") {}
  void SetUp() override {
    SupportTest::SetUp();
    form = new TCadEmailForm1(nullptr);
    form->Show();
  }
  void TearDown() override {
    delete form;
    SupportTest::TearDown();
  }
  db::Table& Contas() { return *MD_Tb_Cad->ZTbCadEmail; }
  // Looking a column up moves the cursor of the shared accounts table and leaves it on that row,
  // so a test that goes on to press a key must mind where the table stands. A failed Locate is
  // recorded but does not stop the test, so the value then read belongs to whatever row is
  // current.
  std::string Coluna(const std::string& email, const char* coluna) {
    EXPECT_TRUE(Contas().Locate("Email", db::Value(email)));
    return Contas().FieldByName(coluna)->AsString();
  }
  TCadEmailForm1* form = nullptr;
};

TEST_F(CadEmail, GravarStoresTheAccountWithItsPasswordSealedAndRefusesEmptyBoxes) {
  ScriptedDialogs s;
  Type(form->Edit1, kUsuarioSmtp);
  Type(form->Edit2, "Minha Senha");
  Type(form->Edit3, "Loja@ABC.com.br");
  Type(form->Edit4, "SMTP.abc.com.br");
  // Edit5 is still empty and nothing is picked in ComboBox1, so this click has to be refused
  // without leaving a row behind.
  Click(form->SpeedButton1);
  EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
  EXPECT_TRUE(Contas().IsEmpty());
  Type(form->Edit5, "587");
  Pick(form->ComboBox1, "TLS");
  Click(form->SpeedButton1);
  ASSERT_EQ(Contas().RecordCount(), 1);
  // The host was typed as "SMTP.abc.com.br" and reads back in lower case, and the row is looked up
  // by the lower-case address too. The password checked below keeps its capitals and its space.
  EXPECT_EQ(Coluna("loja@abc.com.br", "SMTP"), "smtp.abc.com.br");
  const std::string guardada = Coluna("loja@abc.com.br", "Senha");
  EXPECT_TRUE(crypto::SecretBox::IsSealed(guardada)) << guardada;
  EXPECT_EQ(SenhaGuardada(guardada), "Minha Senha");
  EXPECT_EQ(form->Edit1->Text(), "");  // shown again, boxes emptied
  EXPECT_EQ(form->DBGrid1->RowCount(), 1);
  Screenshot(form);

  // The answer is queued before the click because the question is asked while the click runs. A
  // cancelled question keeps the row and the plain one below lets the deletion through;
  // ExpectAllUsed then proves that both were really asked.
  s.Question("Confirma a Exclusão do E-mail?").Cancel();
  Click(form->SpeedButton2);
  EXPECT_EQ(Contas().RecordCount(), 1);
  s.Question("Confirma a Exclusão do E-mail?");
  Click(form->SpeedButton2);
  EXPECT_TRUE(Contas().IsEmpty());
  s.ExpectAllUsed();
}

TEST_F(CadEmail, TestMessageLogsInWithThePasswordOfTheAccountKind) {
  ScriptedDialogs s;
  Key(form, VK_F2);
  EXPECT_EQ(s.LastText(), "É necessário cadastrar uma conta de e-mail!");

  // Yahoo without an app password: asks for F5 and sends nothing.
  Conta("fulano@yahoo.com.br", "127.0.0.1", "TLS", "senha-comum");
  // The keys work on the account the table stands on, so it is reread and placed on the new row
  // before F2.
  Contas().Refresh();
  Contas().First();
  Key(form, VK_F2);
  EXPECT_EQ(s.LastText(), "É necessário cadastrar a Senha App Yahoo!\r\rPressione F5 e cadastre a nova senha!");
  EXPECT_TRUE(smtp->Messages().empty());

  // F5 records it; the test then logs in with it, never with Senha.
  s.Input("Informar a senha App Yahoo").Return(kSenhaSmtp);
  Key(form, VK_F5);
  EXPECT_TRUE(s.Shown("Gravação realizada com sucesso!\r\rÉ necessário verificar se o e-mail será enviado."
                      "\r\rClique em OK e em seguida, pressione a tecla F2 e aguarde a resposta."));
  EXPECT_TRUE(crypto::SecretBox::IsSealed(Coluna("fulano@yahoo.com.br", "SenhaYahoo")));
  Key(form, VK_F2);
  EXPECT_EQ(s.LastText(), "Teste realizado com sucesso!");
  auto msgs = smtp->Messages();
  ASSERT_EQ(msgs.size(), 1u);
  // The server keeps the logins of a message as a list, and back() takes the last of them.
  EXPECT_EQ(msgs[0]["auth"].back()["password"], kSenhaSmtp);
  EXPECT_EQ(msgs[0]["headers"]["From"], "ABC Comercio Ltda <fulano@yahoo.com.br>");
  EXPECT_EQ(msgs[0]["headers"]["To"], "ABC Comercio Ltda <fulano@yahoo.com.br>");
  EXPECT_EQ(msgs[0]["headers"]["Subject"], "Teste de envio de e-mail pelo Sistema QUINV");
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // the text begins with this sentence, and more may follow it.
  EXPECT_EQ(msgs[0]["texts"][0]["text"].get<std::string>().rfind(
                "Se você está lendo está mensagem, é porque as configurações do e-mail fulano@yahoo.com.br para o "
                "Sistema QUINV funcionaram satisfatóriamente!",
                0),
            0u);

  // A wrong password: the component's error, no success message.
  s.Input("Informar a senha App Yahoo").Return("outra-errada");
  Key(form, VK_F5);
  // The success message of the earlier F2 is still in the log, and without this the check that it
  // was not shown would fail. The message count stays at 1 for the same reason: that is the mail
  // already delivered, with no second one.
  s.ClearLog();
  Key(form, VK_F2);
  EXPECT_FALSE(s.Shown("Teste realizado com sucesso!"));
  EXPECT_EQ(smtp->Messages().size(), 1u);

  // F4 with an empty answer changes nothing.
  const std::string antes = Coluna("fulano@yahoo.com.br", "Senha");
  s.Input("Informar a nova senha").Return("");
  Key(form, VK_F4);
  EXPECT_EQ(s.LastText(), "É necessário digitar uma senha válida!");
  EXPECT_EQ(Coluna("fulano@yahoo.com.br", "Senha"), antes);
  s.ExpectAllUsed();
}

TEST_F(CadEmail, RelayAccountsFromTheAddressBoxAlone) {
  ScriptedDialogs s;
  // The address box is empty at this first F6, hence the refusal. Of the three presses that
  // follow, the last repeats the first address, so two rows must remain.
  Key(form, VK_F6);
  EXPECT_EQ(s.LastText(), "É necessário digitar o e-mail do usuário!");
  Type(form->Edit3, "vendas@abc.com.br");
  Key(form, VK_F6);
  Type(form->Edit3, "compras@abc.com.br");
  Key(form, VK_F6);
  Type(form->Edit3, "vendas@abc.com.br");
  Key(form, VK_F6);
  EXPECT_EQ(s.LastText(), "E-mail já cadastrado!");
  ASSERT_EQ(Contas().RecordCount(), 2);
  // Both rows get the same relay settings and differ only in the address. The sealed password sits
  // in SenhaAWS while Senha stays empty, so code that reads Senha finds nothing on these accounts.
  for (const char* e : {"vendas@abc.com.br", "compras@abc.com.br"}) {
    EXPECT_EQ(Coluna(e, "Usuario"), "AKIARELAYUSER0000001");
    EXPECT_EQ(Coluna(e, "SMTP"), "localhost");
    EXPECT_EQ(Coluna(e, "PortaSMTP"), "587");
    EXPECT_EQ(Coluna(e, "Autenticacao"), "TLS");
    EXPECT_EQ(Coluna(e, "Senha"), "");
    EXPECT_EQ(SenhaGuardada(Coluna(e, "SenhaAWS")), kSenhaSmtp);
  }

  // F4 and F5 change nothing on a relay account.
  Contas().Locate("Email", db::Value("vendas@abc.com.br"));
  Key(form, VK_F4);
  EXPECT_EQ(s.LastText(), "Esta senha não poderá ser alterada!");
  Key(form, VK_F5);
  EXPECT_EQ(s.LastText(), "Para este SMTP, essa senha não é válida!");

  // The relay's test message: its fixed sender, the account as Reply-To.
  Contas().Edit();
  Contas().FieldByName("PortaSMTP")->SetAsString(std::to_string(Porta()));
  Contas().FieldByName("Usuario")->SetAsString(kUsuarioSmtp);
  Contas().Post();
  Key(form, VK_F2);
  EXPECT_EQ(s.LastText(), "Teste realizado com sucesso!");
  auto msgs = smtp->Messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0]["mail_from"], "no-reply@relay.quinvo.com.br");
  EXPECT_EQ(msgs[0]["headers"]["Reply-To"], "vendas@abc.com.br");
  EXPECT_EQ(msgs[0]["rcpt_tos"][0], "vendas@abc.com.br");
  EXPECT_EQ(msgs[0]["auth"].back()["password"], kSenhaSmtp);

  // A host that differs from the relay's only in case is an ordinary
  // account: its password can be changed.
  Conta("loja@abc.com.br", "LOCALHOST", "TLS", "senha-comum");
  Contas().Refresh();
  ASSERT_TRUE(Contas().Locate("Email", db::Value("loja@abc.com.br")));
  // Being asked for a new password at all is the proof here, because a relay account is turned
  // away before the prompt. The empty answer then ends the exchange.
  s.Input("Informar a nova senha").Return("");
  Key(form, VK_F4);
  EXPECT_EQ(s.LastText(), "É necessário digitar uma senha válida!");
  s.ExpectAllUsed();
}

TEST_F(CadEmail, SignatureIsStoredAndDeleted) {
  ScriptedDialogs s;
  Key(form, VK_F3);
  EXPECT_EQ(s.LastText(), "É necessário cadastrar uma conta de e-mail!");
  // The fourth argument is the ordinary password, the fifth the Yahoo one, the sixth the relay one
  // and the last the signature; {} leaves one out.
  Conta("loja@abc.com.br", "127.0.0.1", "TLS", kSenhaSmtp, {}, {}, "Atenciosamente,\nLoja");
  Contas().Refresh();
  Contas().First();
  // This body is only registered here and runs when F3 opens the window below. It stores a text,
  // reads it back from the table while the window is still open, deletes it, and must close the
  // window itself so that the key press can return.
  s.Modal<TCadEmailAssinaturaForm1>([&](TCadEmailAssinaturaForm1& f) {
    EXPECT_EQ(f.Memo1->Text(), "Atenciosamente,\nLoja");
    f.Memo1->SetText("Abraços\nEquipe ABC");
    Click(f.SpeedButton1);
    EXPECT_EQ(Coluna("loja@abc.com.br", "Assinatura"), "Abraços\nEquipe ABC");
    Screenshot(&f);
    Click(f.SpeedButton2);
    EXPECT_EQ(f.Memo1->Text(), "");
    f.Close();
  });
  Key(form, VK_F3);
  EXPECT_EQ(Coluna("loja@abc.com.br", "Assinatura"), "");
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::support
