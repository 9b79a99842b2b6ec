#pragma once
// The one place stored secrets are kept: certificate data and passwords,
// web-service, e-mail, FTP, bank and marketplace credentials, tokens. A
// secret is sealed with AES-256-GCM (authenticated: a changed byte or another
// key does not open) into a text that can go into a settings file or a
// database column:
//
//   "qsb1:" + Base64(nonce (12 bytes) | ciphertext | tag (16 bytes))
//
// The 32-byte key never goes into the database or a settings file: it lives
// in its own file, mode 0600, "secret-box.key" in the root folder (see
// platform/os/paths.h), created on the first seal. Losing the key file loses
// every sealed secret; copying the root folder carries it along.
//
// Older stored forms (clear text, scrambled text) are the caller's to read;
// they are sealed again the next time the caller stores them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quinvo::crypto {

class SecretBox {
 public:
  explicit SecretBox(std::filesystem::path key_file);
  // The box of this installation: <root>/secret-box.key.
  static SecretBox Default();
  const std::filesystem::path& KeyFile() const { return key_file_; }

  // Throws CryptoError when the key cannot be read or created.
  std::string Seal(std::string_view secret) const;
  // The secret, or nothing when the text is not sealed, was changed, or was
  // sealed with another key (or the key file is missing).
  std::optional<std::string> Open(std::string_view sealed) const;
  // True when the text has the sealed form's prefix.
  static bool IsSealed(std::string_view stored);

 private:
  std::optional<std::string> ReadKey() const;
  std::string KeyOrCreate() const;
  std::filesystem::path key_file_;
};

}  // namespace quinvo::crypto
