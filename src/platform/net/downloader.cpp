/*
 * Fetches a URL into memory, checks the answer and only then writes it to the target path. Each
 * failed step returns at once with its message in the result, and nothing on disk is touched
 * before the last check has passed.
 */
#include "platform/net/downloader.h"

#include <openssl/evp.h>

#include <cctype>

#include "platform/base/text.h"
#include "platform/os/atomic_file.h"

namespace quinvo::net {

namespace fs = std::filesystem;

namespace {

// Two lower-case digits per byte, high half first: 0x4f gives "4f". The 32 bytes of SHA-256 make
// 64 characters.
std::string Sha256Hex(const std::string& data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(data.data(), data.size(), md, &n, EVP_sha256(), nullptr);
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < n; ++i) {
    out += d[md[i] >> 4];
    out += d[md[i] & 15];
  }
  return out;
}

std::string Lower(std::string s) { return text::LowerAscii(s); }

}  // namespace

DownloadResult Download(HttpClient& client, const std::string& url, const fs::path& target,
                        const DownloadOptions& o) {
  DownloadResult r;
  HttpRequest rq;
  rq.url = url;
  rq.connect_timeout_ms = o.connect_timeout_ms;
  rq.timeout_ms = o.timeout_ms;
  rq.headers = o.headers;
  rq.ca_file = o.ca_file;
  rq.proxy = o.proxy;
  HttpResponse rs = client.Perform(rq);
  // Copied before any check, so a failed download also carries its status.
  r.status = rs.status;
  r.status_text = rs.status_text;
  r.internal_error = rs.internal_error;
  if (!rs.ok()) {
    r.error = "Falha ao baixar " + url + ": " + rs.error_text;
    return r;
  }
  // Other success codes are refused too; a 206, for one, carries only part of a file.
  if (rs.status != 200) {
    r.error = "Falha ao baixar " + url + ": HTTP " + std::to_string(rs.status) + " " + rs.status_text;
    return r;
  }
  if (rs.body.empty()) {
    r.error = "Arquivo baixado de " + url + " está vazio";
    return r;
  }
  // An empty expected digest skips this check.
  if (!o.expected_sha256.empty() && Sha256Hex(rs.body) != Lower(o.expected_sha256)) {
    r.error = "Arquivo baixado de " + url + " não confere com o resumo SHA-256 esperado";
    return r;
  }
  std::error_code ec;
  // A bare file name has no parent to create.
  if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
  if (!os::WriteFileAtomic(target, rs.body)) {
    r.error = "Falha ao gravar " + target.string();
    return r;
  }
  r.ok = true;
  r.size = rs.body.size();
  return r;
}

}  // namespace quinvo::net
