/*
 * Turns a secret into a prefixed text and back with OpenSSL's EVP cipher calls. Seal takes its key
 * from KeyOrCreate, which may write the key file; Open uses ReadKey alone, so opening leaves a
 * missing key missing. The key file is read again on each call, and a box keeps nothing but its
 * path. A failure while sealing throws, while a text that does not open gives nullopt without
 * telling which step refused it.
 */
#include "platform/crypto/secret_box.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"
#include "platform/os/paths.h"

namespace quinvo::crypto {

namespace fs = std::filesystem;

namespace {

// Also authenticated as associated data in Seal and Open, so texts sealed under one prefix do not
// open under a different one.
constexpr std::string_view kPrefix = "qsb1:";
constexpr size_t kKeySize = 32, kNonceSize = 12, kTagSize = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// write may take fewer bytes than asked, so the rest is offered again; an interrupted call is
// repeated.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

SecretBox::SecretBox(fs::path key_file) : key_file_(std::move(key_file)) {}

SecretBox SecretBox::Default() { return SecretBox(paths::Root() / "secret-box.key"); }

// substr stops at the end of a shorter text, so an empty or short one compares unequal.
bool SecretBox::IsSealed(std::string_view stored) { return stored.substr(0, kPrefix.size()) == kPrefix; }

std::optional<std::string> SecretBox::ReadKey() const {
  // O_NOFOLLOW makes the open fail when the key file's name is a symbolic link.
  int fd = ::open(key_file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st{};
  std::string text;
  // A key file holds 64 hex digits and a newline, 65 bytes; the size limit keeps what is read
  // within buf.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < 1024) {
    if (st.st_mode & 077) ::fchmod(fd, 0600);  // the key is its owner's alone
    char buf[1024];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) text.assign(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  auto key = HexDecode(text);
  if (!key || key->size() != kKeySize) return std::nullopt;
  return key;
}

// A new key is written to a private temporary file and linked to its name,
// which never replaces a key another process has just made.
std::string SecretBox::KeyOrCreate() const {
  if (auto key = ReadKey()) return *key;
  // The file is there but holds no usable key. Replacing it would lose every secret sealed with
  // the old one, so sealing stops instead.
  if (fs::exists(key_file_)) throw CryptoError("Arquivo de chave de segredos inválido: " + key_file_.string());
  const fs::path folder = key_file_.parent_path();
  std::error_code ec;
  // Just a folder made here gets mode 0700; one that exists keeps its own mode.
  if (!folder.empty() && !fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    fs::permissions(folder, fs::perms::owner_all, ec);
  }
  std::string key(kKeySize, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) != 1)
    throw CryptoError("Falha ao gerar a chave de segredos");
  // The temporary file sits in the key's folder because a hard link cannot cross file systems.
  // mkostemp writes the chosen name over the X's, hence the writable, zero-terminated buffer.
  std::string model = (folder / ".secret-box.key.XXXXXX").string();
  std::vector<char> tmp(model.begin(), model.end());
  tmp.push_back('\0');
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) throw CryptoError("Falha ao gravar " + key_file_.string());
  // Synced before linking, so that the final name does not point to contents still missing from
  // the disk after a crash.
  bool ok = WriteAll(fd, HexUpper(key) + "\n") && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  bool linked = ok && ::link(tmp.data(), key_file_.c_str()) == 0;
  // errno is read before unlink, which could overwrite it.
  bool raced = ok && !linked && errno == EEXIST;
  ::unlink(tmp.data());
  if (raced) {
    // Another process linked its key first. Its key must be used: a secret sealed with ours could
    // not be opened from the file.
    if (auto theirs = ReadKey()) return *theirs;
  }
  if (!linked) throw CryptoError("Falha ao gravar " + key_file_.string());
  // The new name is an entry of the folder, so the folder is synced too before anything is sealed
  // with the key.
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    bool synced = ::fsync(dir) == 0;
    ::close(dir);
    if (!synced) throw CryptoError("Falha ao gravar " + key_file_.string());
  }
  return key;
}

std::string SecretBox::Seal(std::string_view secret) const {
  std::string key = KeyOrCreate();
  unsigned char nonce[kNonceSize];
  if (RAND_bytes(nonce, sizeof nonce) != 1) throw CryptoError("Falha ao proteger o segredo");
  CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  std::string out(reinterpret_cast<char*>(nonce), kNonceSize);
  // Room for nonce, ciphertext and tag. The secret "1234" takes 12 + 4 + 16 = 32 bytes, which
  // become 44 Base64 characters and 49 with the prefix.
  out.resize(kNonceSize + secret.size() + kTagSize);
  auto* o = reinterpret_cast<unsigned char*>(out.data()) + kNonceSize;
  int n = 0, m = 0;
  // The order matters: the nonce length is set before the nonce is given, the prefix goes in with
  // no output buffer as associated data before the secret, and the tag can be fetched after the
  // final step.
  bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                               nonce) == 1 &&
            EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(kPrefix.data()),
                              static_cast<int>(kPrefix.size())) == 1 &&
            EVP_EncryptUpdate(ctx.get(), o, &n, reinterpret_cast<const unsigned char*>(secret.data()),
                              static_cast<int>(secret.size())) == 1 &&
            EVP_EncryptFinal_ex(ctx.get(), o + n, &m) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, o + secret.size()) == 1;
  OPENSSL_cleanse(key.data(), key.size());
  if (!ok) throw CryptoError("Falha ao proteger o segredo");
  return std::string(kPrefix) + Base64Encode(out);
}

std::optional<std::string> SecretBox::Open(std::string_view sealed) const {
  if (!IsSealed(sealed)) return std::nullopt;
  auto raw = Base64Decode(sealed.substr(kPrefix.size()));
  // 28 bytes are the least possible: nonce and tag around an empty secret.
  if (!raw || raw->size() < kNonceSize + kTagSize) return std::nullopt;
  auto key = ReadKey();
  if (!key) return std::nullopt;
  const auto* in = reinterpret_cast<const unsigned char*>(raw->data());
  size_t len = raw->size() - kNonceSize - kTagSize;
  std::string out(len, '\0');
  std::string tag = raw->substr(kNonceSize + len);
  CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int n = 0, m = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  // Mirrors the steps in Seal. The final step compares the tag, so what is in out counts as
  // unverified until it succeeds.
  bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key->data()),
                               in) == 1 &&
            EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(kPrefix.data()),
                              static_cast<int>(kPrefix.size())) == 1 &&
            EVP_DecryptUpdate(ctx.get(), o, &n, in + kNonceSize, static_cast<int>(len)) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
            EVP_DecryptFinal_ex(ctx.get(), o + n, &m) == 1;
  OPENSSL_cleanse(key->data(), key->size());
  if (!ok) {
    // Bytes decrypted before the tag failed are wiped and not handed out.
    OPENSSL_cleanse(out.data(), out.size());
    return std::nullopt;
  }
  return out;
}

}  // namespace quinvo::crypto
