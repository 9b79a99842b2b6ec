#pragma once
// The certificate store of this system: a folder of PFX files, each with
// its public certificate beside it ("<serial>.pfx" and "<serial>.cer"), so
// that the list needs no password. Only the private key needs the password.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/crypto/crypto.h"

namespace quinvo::crypto {

struct StoreEntry {
  std::filesystem::path pfx_file;   // empty when only a public certificate is there
  std::filesystem::path cert_file;
  Certificate cert;
};

class PfxFolderStore {
 public:
  explicit PfxFolderStore(std::filesystem::path folder);
  const std::filesystem::path& folder() const { return folder_; }

  // Every certificate of the folder (*.cer, *.crt, *.pem in DER or PEM),
  // sorted by file name; unreadable files are skipped. A missing folder
  // gives an empty list.
  std::vector<StoreEntry> List() const;
  // Serial compared ignoring case, blanks and leading zero bytes.
  std::optional<StoreEntry> FindBySerial(const std::string& serial) const;
  // Opens the entry's PFX with the password (PfxError on failure).
  PfxContents Open(const StoreEntry& entry, const std::string& password) const;

  // Checks the password, then writes "<serial>.pfx" (mode 0600) and
  // "<serial>.cer" atomically; replaces an existing copy. Returns the entry.
  StoreEntry Import(const std::string& pfx, const std::string& password);
  // Removes both files of a serial; false when it was not there.
  bool Remove(const std::string& serial);

 private:
  std::filesystem::path folder_;
};

// Replaces path atomically through the platform writer, creating its folder;
// private_mode gives the file 0600, else the replaced file's mode is kept.
// Throws CryptoError when the file cannot be written.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view data, bool private_mode);
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

}  // namespace quinvo::crypto
