/*
 * Scrambles a password by XOR with a repeating clock-made key; running the same function again
 * gives it back for reading or comparing.
 */
#include "dfe/ssl/scrambled_password.h"

#include "dfe/states/date_time.h"
#include "dfe/text/date_time_text.h"

namespace quinvo::dfe {

std::string EmbaralharTexto(const std::string& texto, const std::string& chave) {
  if (chave.empty() || texto.empty()) return texto;
  std::string out = texto;
  for (size_t i = 0; i < out.size(); ++i) {
    char k = chave[i % chave.size()];
    if (out[i] != k) out[i] = static_cast<char>(out[i] ^ k);
  }
  return out;
}

bool TSenhaEmbaralhada::Definir(const std::string& v) {
  // While FK is empty nothing is kept yet, so even an empty first password is stored.
  if (!FK.empty() && EmbaralharTexto(v, FK) == FSenha) return false;
  // Key from the clock: hhnnss + zzz.
  FK = texto::FormatarDataHora(NowLocal(), "hhnnsszzz");
  FSenha = EmbaralharTexto(v, FK);
  return true;
}

}  // namespace quinvo::dfe
