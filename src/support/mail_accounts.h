#pragma once
// The e-mail accounts (table CadEmail) as the account form and the send form
// use them: which password logs in, who the sender is, how the mail
// component is set up for an account. Passwords are stored sealed in the
// secret box; a password stored in clear by an older version is still read
// and is sealed the next time it is stored.
#include <string>
#include <string_view>
#include <vector>

#include "dfe/component/dizirare_smtp.h"
#include "platform/db/dataset.h"

namespace quinvo::support {

// Installation settings of the mail (ConfiguracoesQuinvo.ini); none has a
// built-in value.
struct ConfiguracaoEmail {
  std::string HostSMTPRelay;
  std::string UsuarioSMTPRelay;
  std::string SenhaSMTPRelay;  // clear (the setting may hold it sealed)
  std::string RemetenteSMTPRelay;
  std::vector<std::string> DominiosYahoo;
  std::string EnderecoWebRodape;
  static ConfiguracaoEmail Le();
};

// The sealed form of a password for a CadEmail column ("" stays "").
std::string GuardaSenha(std::string_view clara);
// The clear password of a column: opened when sealed, as it is otherwise.
// Throws when a sealed text does not open (another installation's key).
std::string SenhaGuardada(std::string_view guardada);

// The account row under the cursor of `conta` (a CadEmail dataset).
bool ContaRelay(const db::Dataset& conta, const ConfiguracaoEmail& cfg);
bool DominioYahoo(const std::string& email, const ConfiguracaoEmail& cfg);
// The password that logs in: SenhaAWS of a relay account, SenhaYahoo for a
// Yahoo address, Senha otherwise (clear).
std::string SenhaDeLogin(const db::Dataset& conta, const ConfiguracaoEmail& cfg);

// Clears the component and sets server, login, security, sender (the relay's
// fixed sender with the account as Reply-To) and the company name.
void ConfiguraConta(dfe::TDIZiRareSMTP& mail, const db::Dataset& conta, const ConfiguracaoEmail& cfg,
                    const std::string& senha, const std::string& nome_empresa);

}  // namespace quinvo::support
