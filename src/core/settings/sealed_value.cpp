/*
 * Puts the secret box between settings and their callers: text that is not in sealed form passes
 * through as clear, and reading a clear secret from a file also replaces it there with its sealed
 * form.
 */
#include "core/settings/sealed_value.h"

#include "core/settings/ini_file.h"
#include "platform/crypto/secret_box.h"

namespace quinvo::core {

std::string SelaValor(std::string_view clear) {
  if (clear.empty()) return {};
  return crypto::SecretBox::Default().Seal(clear);
}

std::string AbreValorSelado(std::string_view stored) {
  if (!crypto::SecretBox::IsSealed(stored)) return std::string(stored);
  return crypto::SecretBox::Default().Open(stored).value_or(std::string());
}

std::string LeValorSelado(TIniFile& ini, std::string_view section, std::string_view key) {
  const std::string stored = ini.ReadString(section, key);
  if (stored.empty() || crypto::SecretBox::IsSealed(stored)) return AbreValorSelado(stored);
  try {
    // stored already holds the clear secret, so the caller gets it even when sealing or writing
    // throws.
    ini.WriteString(section, key, SelaValor(stored));
  } catch (const std::exception&) {
    // Read-only settings: the clear value still works; sealed on a later read.
  }
  return stored;
}

}  // namespace quinvo::core
