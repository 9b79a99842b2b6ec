#include "support/mail_accounts.h"

#include <algorithm>

#include "core/settings/installation_settings.h"
#include "core/text/text_routines.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/crypto/secret_box.h"

namespace quinvo::support {

namespace {

std::string Campo(const db::Dataset& d, std::string_view nome) { return text::TrimSpace(d.FieldByName(nome)->AsString()); }

}  // namespace

ConfiguracaoEmail ConfiguracaoEmail::Le() {
  ConfiguracaoEmail c;
  c.HostSMTPRelay = core::LeConfiguracao("HostSMTPRelay");
  c.UsuarioSMTPRelay = core::LeConfiguracao("UsuarioSMTPRelay");
  c.SenhaSMTPRelay = SenhaGuardada(core::LeConfiguracao("SenhaSMTPRelay"));
  c.RemetenteSMTPRelay = core::LeConfiguracao("RemetenteSMTPRelay");
  c.DominiosYahoo = core::LeListaConfiguracao("DominiosYahoo");
  c.EnderecoWebRodape = core::LeConfiguracao("EnderecoWebRodape");
  return c;
}

std::string GuardaSenha(std::string_view clara) {
  if (clara.empty()) return {};
  return crypto::SecretBox::Default().Seal(clara);
}

std::string SenhaGuardada(std::string_view guardada) {
  std::string s = text::TrimSpace(guardada);
  if (!crypto::SecretBox::IsSealed(s)) return s;
  auto clara = crypto::SecretBox::Default().Open(s);
  if (!clara) throw Exception("A senha gravada não pôde ser aberta nesta instalação. Cadastre a senha novamente.");
  return *clara;
}

bool ContaRelay(const db::Dataset& conta, const ConfiguracaoEmail& cfg) {
  return !cfg.HostSMTPRelay.empty() && Campo(conta, "SMTP") == cfg.HostSMTPRelay;
}

// Domain names are compared without regard to case, as mail itself does
// (an address stored as "Fulano@YAHOO.com.br" is a Yahoo account).
bool DominioYahoo(const std::string& email, const ConfiguracaoEmail& cfg) {
  std::string dominio = text::LowerAscii(ExtraiCampo(2, "@", email));
  if (dominio.empty()) return false;
  return std::any_of(cfg.DominiosYahoo.begin(), cfg.DominiosYahoo.end(),
                     [&](const std::string& d) { return text::LowerAscii(d) == dominio; });
}

std::string SenhaDeLogin(const db::Dataset& conta, const ConfiguracaoEmail& cfg) {
  if (ContaRelay(conta, cfg)) return SenhaGuardada(Campo(conta, "SenhaAWS"));
  if (DominioYahoo(Campo(conta, "Email"), cfg)) return SenhaGuardada(Campo(conta, "SenhaYahoo"));
  return SenhaGuardada(Campo(conta, "Senha"));
}

void ConfiguraConta(dfe::TDIZiRareSMTP& mail, const db::Dataset& conta, const ConfiguracaoEmail& cfg,
                    const std::string& senha, const std::string& nome_empresa) {
  mail.Clear();
  const std::string email = Campo(conta, "Email");
  if (ContaRelay(conta, cfg)) {
    mail.From = cfg.RemetenteSMTPRelay;
    mail.ReplyTo.Add(email);
  } else {
    mail.From = email;
  }
  mail.FromName = nome_empresa;
  mail.Host = Campo(conta, "SMTP");
  mail.Username = Campo(conta, "Usuario");
  mail.Password = senha;
  mail.Port = Campo(conta, "PortaSMTP");
  const std::string aut = text::UpperAscii(Campo(conta, "Autenticacao"));
  mail.SetSSL = aut == "SSL";
  mail.SetTLS = aut == "TLS";
}

}  // namespace quinvo::support
