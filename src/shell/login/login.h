#pragma once
// The login and the function keys of the main form: F3 logs a user in, F4
// locks, F5 opens the users behind the access password, F6 chooses or edits
// the issuing company. Any other key that reaches the main form is taken and
// does nothing.
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::shell {

class TMenuPrincipalForm1;

// The main form's shortcut handler: F3 to F6 run their routine; every key is
// marked handled.
void FormShortCut(TMenuPrincipalForm1* form, ui::WORD Key, ui::TShiftState Shift, bool& Handled);

void TeclaF3(TMenuPrincipalForm1* form);
void TeclaF4(TMenuPrincipalForm1* form);
void TeclaF5(TMenuPrincipalForm1* form);
void TeclaF6(TMenuPrincipalForm1* form);
// The login proper (F3 after the lock and logout).
void EfetuaLogin(TMenuPrincipalForm1* form);

// Plugs the menu rights and F3 to F6 into the main form and the start-up.
void RegistraLogin();

inline constexpr const char* kMsgLoginInvalido = "USUÁRIO ou SENHA inválido ou usuário não cadastrado!";
inline constexpr const char* kMsgSenhasDiferentes = "As senhas digitadas não conferem!";
inline constexpr const char* kTituloNovaSenhaAcesso = "Nova Senha de Acesso";

}  // namespace quinvo::shell
