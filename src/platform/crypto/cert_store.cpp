/*
 * Keeps certificates in a folder as pairs of files that share a name. Listing reads the public
 * certificate files and looks for a PFX beside each; searching and removing build on that list,
 * and opening reads the PFX with its password. Nothing is cached, so each call sees the folder as
 * it is at that moment.
 */
#include "platform/crypto/cert_store.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/base/text.h"
#include "platform/os/atomic_file.h"

namespace quinvo::crypto {

namespace fs = std::filesystem;

namespace {
std::string Lower(std::string s) { return text::LowerAscii(s); }
}  // namespace

// Empty optional when the file cannot be opened; an empty file gives an empty string, so callers
// can tell the two apart.
std::optional<std::string> ReadFileBytes(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void WriteFileAtomic(const fs::path& path, std::string_view data, bool private_mode) {
  std::error_code ec;
  // An error here is not reported at once: if the folder is still missing, the write below fails
  // and throws.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  os::AtomicWrite how;
  if (private_mode) how.mode = 0600;
  if (!os::WriteFileAtomic(path, data, how)) throw CryptoError("Falha ao gravar " + path.string());
}

PfxFolderStore::PfxFolderStore(fs::path folder) : folder_(std::move(folder)) {}

std::vector<StoreEntry> PfxFolderStore::List() const {
  std::vector<StoreEntry> out;
  std::error_code ec;
  if (!fs::is_directory(folder_, ec)) return out;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    if (!e.is_regular_file()) continue;
    std::string ext = Lower(e.path().extension().string());
    // PFX files are not listed themselves, so one without a certificate file beside it does not
    // appear in the store.
    if (ext == ".cer" || ext == ".crt" || ext == ".pem") files.push_back(e.path());
  }
  // Directory order is unspecified. Sorting makes the list repeatable, and with it the entry
  // FindBySerial picks when two files hold the same serial.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    auto data = ReadFileBytes(f);
    if (!data) continue;
    auto cert = Certificate::TryFromDerOrPem(*data);
    if (!cert) continue;
    StoreEntry entry;
    entry.cert_file = f;
    entry.cert = *cert;
    // Upper case is tried as well because file names may be case-sensitive: for a.cer the search
    // goes a.pfx, a.p12, a.PFX, a.P12 and stops at the first that exists.
    for (const char* ext : {".pfx", ".p12", ".PFX", ".P12"}) {
      fs::path p = f;
      p.replace_extension(ext);
      if (fs::exists(p, ec)) {
        entry.pfx_file = p;
        break;
      }
    }
    out.push_back(std::move(entry));
  }
  return out;
}

std::optional<StoreEntry> PfxFolderStore::FindBySerial(const std::string& serial) const {
  for (auto& e : List())
    if (SerialEquals(e.cert.SerialHex(), serial)) return e;
  return std::nullopt;
}

PfxContents PfxFolderStore::Open(const StoreEntry& entry, const std::string& password) const {
  if (entry.pfx_file.empty())
    throw PfxError(PfxFailure::NoPrivateKey, "Falha ao localizar o Certificado com a Chave Privada.");
  auto data = ReadFileBytes(entry.pfx_file);
  if (!data) throw PfxError(PfxFailure::NotPfx, "Arquivo: " + entry.pfx_file.string() + " não encontrado");
  return OpenPfx(*data, password);
}

StoreEntry PfxFolderStore::Import(const std::string& pfx, const std::string& password) {
  // Throws on a wrong password or bad data before anything is written to the folder.
  PfxContents c = OpenPfx(pfx, password);
  // The normalised form makes the file name stable: a serial read as 008F is stored as 8F.pfx and
  // 8F.cer, so importing it again replaces the same pair.
  std::string serial = NormalizeSerial(c.cert.SerialHex());
  StoreEntry e;
  e.pfx_file = folder_ / (serial + ".pfx");
  e.cert_file = folder_ / (serial + ".cer");
  e.cert = c.cert;
  // The PFX goes first: if the second write fails, no new certificate is listed without its key
  // file.
  WriteFileAtomic(e.pfx_file, pfx, true);
  WriteFileAtomic(e.cert_file, c.cert.Der(), false);
  return e;
}

bool PfxFolderStore::Remove(const std::string& serial) {
  auto e = FindBySerial(serial);
  if (!e) return false;
  std::error_code ec;
  if (!e->pfx_file.empty()) fs::remove(e->pfx_file, ec);
  fs::remove(e->cert_file, ec);
  return true;
}

}  // namespace quinvo::crypto
