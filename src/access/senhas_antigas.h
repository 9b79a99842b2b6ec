#pragma once
// Older databases kept the user and access passwords in clear. The upgrade
// step below stores each one in its hashed form and moves the user's rights
// (keyed by the stored value) to the new value, so those users still log in.
#include "platform/db/connection.h"

namespace quinvo::access {

inline constexpr const char* kEtapaSenhas = "AtualizaSenhasUsuarios";

// Hashes every clear password of Permissoes (and its PermissoesMod rows) and
// of SenhaAcesso, in one transaction; values already hashed are left alone.
// Returns the number of rows rewritten.
int ConverteSenhasAntigas(db::Connection& conn);

// Appends the step to the upgrade sequence.
void RegistraEtapaSenhas();

}  // namespace quinvo::access
