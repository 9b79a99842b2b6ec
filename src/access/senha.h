#pragma once
// Stored form of the user and access passwords: a salted, slow hash in one
// self-describing text
//
//   pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
//
// so that a later change of the cost keeps the older values readable.
#include <string>
#include <string_view>

namespace quinvo::access {

// A new random salt and the PBKDF2-HMAC-SHA256 hash of `Senha`.
std::string GeraHashSenha(std::string_view Senha);
// True when `Senha` hashed with the salt and cost of `Armazenada` gives its
// hash. An empty or malformed stored value never matches.
bool ConfereSenha(std::string_view Senha, std::string_view Armazenada);
// Whether `valor` has the stored form (an older database kept clear text).
bool EhSenhaArmazenada(std::string_view valor);

// The cost of new values (tests lower it; never below 1000).
inline constexpr int kIteracoesSenha = 210000;
void DefineIteracoesSenha(int iteracoes);

}  // namespace quinvo::access
