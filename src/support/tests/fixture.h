#pragma once
// What the support tests share: a root folder of their own, an embedded
// database with the tables asked for, a central database that makes the
// program online, the fiscal data module with its mail component trusting
// the test CA, a loopback SMTP server and the company stored in its row
// (the tests list CadEmpresas among their tables) and loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/company/testing/company_row.h"
#include "core/ktw/md_ktw.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::support::testing {

inline constexpr const char* kUsuarioSmtp = "loja@abc.com.br";
inline constexpr const char* kSenhaSmtp = "s3nha-do-servidor";

inline void SetEnv(const char* name, const std::string& v) { setenv(name, v.c_str(), 1); }

// Saves test-output/screens/<FormName>.png.
inline void Screenshot(ui::TForm* f) {
  EXPECT_TRUE(ui::testing::Grab(f, (quinvo::test_output::Folder("screens") / (f->Name() + ".png")).string()));
}

class SupportTest : public ::testing::Test {
 protected:
  explicit SupportTest(std::initializer_list<std::string_view> tabelas, const std::string& mail_name)
      : banco(tabelas), mail_name_(mail_name) {}

  void SetUp() override {
    paths::SetRoot(raiz.Path());
    SetEnv("QUINVO_CFG_BANCOCENTRAL", central.DatabasePath());
    SetEnv("QUINVO_CFG_HOSTSMTPRELAY", "localhost");
    SetEnv("QUINVO_CFG_USUARIOSMTPRELAY", "AKIARELAYUSER0000001");
    SetEnv("QUINVO_CFG_SENHASMTPRELAY", kSenhaSmtp);
    SetEnv("QUINVO_CFG_REMETENTESMTPRELAY", "no-reply@relay.quinvo.com.br");
    SetEnv("QUINVO_CFG_DOMINIOSYAHOO", "yahoo.com.br;yahoo.com");
    SetEnv("QUINVO_CFG_ENDERECOWEBRODAPE", "www.quinvo.com.br");
    CriaMD_KTW(nullptr);
    CriaMD_Comum(nullptr);
    MD_Comum->DIZiRare1->CAPem = net::testing::SmtpTestServer::CaPem();
    company_testing::MantemReforma([&] {
      company_testing::GravaECarregaEmpresa(banco.Conexao(),
                                            "RazaoSocial = 'ABC Comercio Ltda', DDD = '11', Fone = '3333-4444'");
    });
    net::testing::SmtpTestOptions o;
    o.user = kUsuarioSmtp;
    o.password = kSenhaSmtp;
    o.out = net::testing::MailOutDir(mail_name_ + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    smtp = std::make_unique<net::testing::SmtpTestServer>(o);
  }
  void TearDown() override {
    smtp.reset();
    delete MD_Comum;
    delete MD_KTW;
    for (const char* n : {"QUINVO_CFG_BANCOCENTRAL", "QUINVO_CFG_HOSTSMTPRELAY", "QUINVO_CFG_USUARIOSMTPRELAY",
                          "QUINVO_CFG_SENHASMTPRELAY", "QUINVO_CFG_REMETENTESMTPRELAY", "QUINVO_CFG_DOMINIOSYAHOO",
                          "QUINVO_CFG_ENDERECOWEBRODAPE"})
      unsetenv(n);
    TextoEmpresa.clear();
    Origem.clear();
    paths::ResetRoot();
  }

  // One account row; passwords given in clear are stored sealed.
  void Conta(const std::string& email, const std::string& smtp_host, const std::string& autenticacao,
             const std::string& senha, const std::string& senha_yahoo = {}, const std::string& senha_aws = {},
             const std::string& assinatura = {}, const std::string& usuario = kUsuarioSmtp);
  int Porta() const { return smtp->port(); }

  db::testing::TempFolder raiz{"quinvo-support"};
  db::testing::FbTestDatabase central;
  tabledata::BancoTeste banco;
  std::unique_ptr<net::testing::SmtpTestServer> smtp;

 private:
  std::string mail_name_;
};

}  // namespace quinvo::support::testing
