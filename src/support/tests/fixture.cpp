/*
 * Adds one account row to the shared e-mail table, pointing at the port of the test's own SMTP
 * server.
 */
#include "support/tests/fixture.h"

#include "core/tabledata/table_modules.h"
#include "support/mail_accounts.h"

namespace quinvo::support::testing {

void SupportTest::Conta(const std::string& email, const std::string& smtp_host, const std::string& autenticacao,
                        const std::string& senha, const std::string& senha_yahoo, const std::string& senha_aws,
                        const std::string& assinatura, const std::string& usuario) {
  db::Table& t = *MD_Tb_Cad->ZTbCadEmail;
  // Remembers the caller's state: a table already open stays open at the end, one opened here is
  // closed again.
  bool aberta = t.Active();
  if (!aberta) t.Open();
  t.Append();
  t.FieldByName("Usuario")->SetAsString(usuario);
  t.FieldByName("Senha")->SetAsString(GuardaSenha(senha));
  t.FieldByName("SenhaYahoo")->SetAsString(GuardaSenha(senha_yahoo));
  t.FieldByName("SenhaAWS")->SetAsString(GuardaSenha(senha_aws));
  t.FieldByName("Email")->SetAsString(email);
  t.FieldByName("SMTP")->SetAsString(smtp_host);
  // Porta() dereferences smtp, which SetUp creates last, so an account can be added only after
  // SetUp and before TearDown resets it.
  t.FieldByName("PortaSMTP")->SetAsString(std::to_string(Porta()));
  t.FieldByName("Autenticacao")->SetAsString(autenticacao);
  t.FieldByName("Assinatura")->SetAsString(assinatura);
  t.Post();
  if (!aberta) t.Close();
}

}  // namespace quinvo::support::testing
