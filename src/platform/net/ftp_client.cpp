/*
 * Uploads, downloads and lists over FTP with one curl handle per call. The public functions start
 * with Open, which checks the host and path, builds the URL and sets the shared options in a
 * Session; they then add their own options, run the transfer and let Finish turn curl's code into
 * an FtpResult. An upload goes to a ".part" name that is renamed on the server afterwards, and a
 * download goes to a temporary file that replaces the target only on success.
 */
#include "platform/net/ftp_client.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/os/atomic_file.h"

namespace quinvo::net {

namespace fs = std::filesystem;

namespace {

std::once_flag g_curl_once;

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct FileCloser {
  void operator()(FILE* f) const { if (f) std::fclose(f); }
};

// The path's segments, each percent-encoded; empty when a segment is "..",
// "." or empty, or a byte is a control character.
bool SplitRemote(const std::string& path, std::vector<std::string>& segments) {
  // The segments come out as given; Open does the percent-encoding. "/A//B C/" gives {"A", "B C"},
  // while "/" alone gives no segment and is refused. On false the vector may hold the segments
  // read so far.
  segments.clear();
  std::string cur;
  auto flush = [&]() -> bool {
    if (cur.empty()) return true;  // repeated or leading "/"
    if (cur == "." || cur == "..") return false;
    segments.push_back(cur);
    cur.clear();
    return true;
  };
  // The unsigned type matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative, fall
  // below 0x20 and be refused.
  for (unsigned char ch : path) {
    if (ch < 0x20 || ch == 0x7f || ch == '\\') return false;
    if (ch == '/') {
      if (!flush()) return false;
    } else {
      cur += static_cast<char>(ch);
    }
  }
  return flush() && !segments.empty();
}

std::string Escape(CURL* c, const std::string& s) {
  // The result is curl's own allocation, so it is copied and then given back with curl_free, which
  // accepts null.
  char* e = curl_easy_escape(c, s.c_str(), static_cast<int>(s.size()));
  std::string out = e ? e : "";
  curl_free(e);
  return out;
}

std::string ErrorText(CURLcode code, long ftp_code, const char* detail) {
  // curl's message for this transfer is preferred; the generic text for the code stands in when
  // the buffer was left empty.
  std::string d = detail && *detail ? detail : curl_easy_strerror(code);
  switch (code) {
    case CURLE_LOGIN_DENIED: return "Usuário ou senha do FTP recusados: " + d;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_OPERATION_TIMEDOUT: return "Não foi possível conectar ao servidor FTP: " + d;
    case CURLE_USE_SSL_FAILED: return "O servidor FTP não oferece conexão segura (FTPS): " + d;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR: return "Falha na conexão segura com o servidor FTP: " + d;
    case CURLE_REMOTE_FILE_NOT_FOUND: return "Arquivo não encontrado no servidor FTP: " + d;
    case CURLE_FILESIZE_EXCEEDED: return "Arquivo do servidor FTP maior que o permitido.";
    default:
      return "Falha na transferência FTP" + (ftp_code ? " (" + std::to_string(ftp_code) + ")" : std::string()) +
             ": " + d;
  }
}

// Holds what must live as long as the transfer. After Open the handle points at detail, so a
// Session must not be moved or copied before the transfer is over.
struct Session {
  std::unique_ptr<CURL, CurlDeleter> curl;
  std::string url;
  std::string name;  // last segment, unescaped
  curl_blob ca{};
  char detail[CURL_ERROR_SIZE] = {0};
};

// Progress callback: ud is the caller's while_waiting function. Any return value other than 0
// would make curl abort the transfer.
int Waiting(void* ud, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  (*static_cast<const std::function<void()>*>(ud))();
  return 0;
}

// On false r.error is set and nothing has been sent to the server. On true the handle is ready
// except for the options of the particular operation. The server object must outlive the transfer,
// because the handle keeps a pointer to its while_waiting.
bool Open(const FtpServer& s, const std::string& remote_path, Session& out, FtpResult& r) {
  std::call_once(g_curl_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::vector<std::string> seg;
  // These characters would end or split the host part of the URL, so that the rest of the text
  // would be read as user, path or another line.
  if (s.host.empty() || s.host.find_first_of("/\r\n@ ") != std::string::npos) {
    r.error = "Servidor FTP inválido: " + s.host;
    return false;
  }
  if (!SplitRemote(remote_path, seg)) {
    r.error = "Caminho inválido no servidor FTP: " + remote_path;
    return false;
  }
  out.curl.reset(curl_easy_init());
  if (!out.curl) {
    r.error = "Sem memória para a transferência FTP.";
    return false;
  }
  CURL* c = out.curl.get();
  out.url = "ftp://" + (s.host.find(':') != std::string::npos ? "[" + s.host + "]" : s.host) + ":" +
            std::to_string(s.port);
  // Encoding each segment by itself keeps the slashes between them as separators: "Sub Pasta"
  // becomes "/Sub%20Pasta".
  for (const auto& g : seg) out.url += "/" + Escape(c, g);
  out.name = seg.back();
  curl_easy_setopt(c, CURLOPT_URL, out.url.c_str());
  curl_easy_setopt(c, CURLOPT_USERNAME, s.username.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, s.password.c_str());
  // CURLUSESSL_ALL makes the transfer fail when the server refuses TLS, before the login. With
  // allow_plain TLS is not tried at all, even if the server offers it.
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(s.allow_plain ? CURLUSESSL_NONE : CURLUSESSL_ALL));
  curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!s.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, s.ca_file.c_str());
  if (!s.ca_pem.empty()) {
    out.ca.data = const_cast<char*>(s.ca_pem.data());
    out.ca.len = s.ca_pem.size();
    // curl takes its own copy of the certificates here.
    out.ca.flags = CURL_BLOB_COPY;
    curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &out.ca);
  }
  // "-" selects active mode, where the server connects back, using this machine's default address.
  if (!s.passive) curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
  if (s.connect_timeout_ms > 0) curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, s.connect_timeout_ms);
  if (s.timeout_ms > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, s.timeout_ms);
  // Keeps curl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // An empty proxy also stops curl from taking one from the environment variables.
  curl_easy_setopt(c, CURLOPT_PROXY, "");
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, out.detail);
  if (s.while_waiting) {
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Waiting);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &s.while_waiting);
    // curl calls the progress function only with NOPROGRESS turned off.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  }
  return true;
}

// Fills the codes on success and failure alike, so ftp_code can be read next to an error. size is
// left to the caller.
void Finish(Session& s, CURLcode rc, FtpResult& r) {
  long code = 0;
  curl_easy_getinfo(s.curl.get(), CURLINFO_RESPONSE_CODE, &code);
  r.ftp_code = static_cast<int>(code);
  r.curl_code = rc;
  r.ok = rc == CURLE_OK;
  if (!r.ok) r.error = ErrorText(rc, code, s.detail);
}

// State of one download: the open temporary file, the bytes accepted so far and the cap, where 0
// means none.
struct Sink {
  FILE* f = nullptr;
  std::uintmax_t size = 0;
  std::uintmax_t max = 0;
  bool over = false;
};

size_t WriteSink(char* p, size_t n, size_t m, void* ud) {
  auto* s = static_cast<Sink*>(ud);
  size_t len = n * m;
  // The block that would pass the cap is refused whole. With max 1000 and size 900, 100 more bytes
  // fit and 101 do not. Returning 0 makes curl stop with a plain write error, so over records the
  // real cause.
  if (s->max && s->size + len > s->max) {
    s->over = true;
    return 0;
  }
  s->size += len;
  // A short write, as on a full disk, returns less than len and so fails the transfer as well.
  return std::fwrite(p, 1, len, s->f);
}

}  // namespace

FtpResult FtpUpload(const FtpServer& server, const std::string& remote_path, const fs::path& local) {
  FtpResult r;
  std::unique_ptr<FILE, FileCloser> in(std::fopen(local.c_str(), "rb"));
  std::error_code ec;
  if (!in || !fs::is_regular_file(local, ec)) {
    r.error = "Arquivo não encontrado: " + local.string();
    return r;
  }
  Session s;
  if (!Open(server, remote_path, s, r)) return r;
  CURL* c = s.curl.get();
  // The suffix goes on the encoded URL, while the rename commands below use the unencoded name,
  // because they are sent as raw FTP commands and not as part of a URL.
  std::string part_url = s.url + ".part";
  curl_easy_setopt(c, CURLOPT_URL, part_url.c_str());
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_READDATA, in.get());
  auto size = fs::file_size(local, ec);
  // With the size known, curl can report an upload that ended short.
  if (!ec) curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
  // RETRY tries to enter the folder again after a failed MKD, which covers another client creating
  // it at the same moment.
  curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
  std::unique_ptr<curl_slist, SlistDeleter> post;
  for (const std::string& cmd : {"RNFR " + s.name + ".part", "RNTO " + s.name}) {
    curl_slist* n = curl_slist_append(post.get(), cmd.c_str());
    if (!n) {
      r.error = "Sem memória para a transferência FTP.";
      return r;
    }
    // curl_slist_append returns the head of the list, which on the second pass is the pointer post
    // already holds. Without the release, reset would free the list it is meant to keep.
    post.release();
    post.reset(n);
  }
  // Post-quote commands run after the data has gone through, and a refused rename fails the whole
  // call. curl does not copy the list, so post must live until the transfer ends.
  curl_easy_setopt(c, CURLOPT_POSTQUOTE, post.get());
  CURLcode rc = curl_easy_perform(c);
  Finish(s, rc, r);
  if (r.ok) r.size = ec ? 0 : size;
  return r;
}

FtpResult FtpDownload(const FtpServer& server, const std::string& remote_path, const fs::path& target,
                      std::uintmax_t max_bytes) {
  FtpResult r;
  Session s;
  // Comes before any local step, so a bad host or path creates neither folder nor temporary file.
  if (!Open(server, remote_path, s, r)) return r;
  std::error_code ec;
  if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
  fs::path tmp = os::CreateTemporaryBeside(target);
  if (tmp.empty()) {
    r.error = "Não foi possível gravar " + target.string();
    return r;
  }
  Sink sink;
  sink.max = max_bytes;
  {
    std::unique_ptr<FILE, FileCloser> out(std::fopen(tmp.c_str(), "wb"));
    if (!out) {
      fs::remove(tmp, ec);
      r.error = "Não foi possível gravar " + target.string();
      return r;
    }
    sink.f = out.get();
    CURL* c = s.curl.get();
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteSink);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    CURLcode rc = curl_easy_perform(c);
    // Replaces the write error that WriteSink's refusal causes, so that the user reads about the
    // size limit.
    if (sink.over) rc = CURLE_FILESIZE_EXCEEDED;
    Finish(s, rc, r);
    // The last bytes may still sit in the stdio buffer; a full disk can show up only at this
    // flush.
    if (r.ok && std::fflush(out.get()) != 0) {
      r.ok = false;
      r.error = "Não foi possível gravar " + target.string();
    }
  }
  // The block above has closed the file by now, so it is removed or renamed with no stream open on
  // it.
  if (!r.ok) {
    fs::remove(tmp, ec);
    return r;
  }
  if (!os::ReplaceWithTemporary(tmp, target)) {
    r.ok = false;
    r.error = "Não foi possível gravar " + target.string();
    return r;
  }
  r.size = sink.size;
  return r;
}

namespace {

size_t WriteText(char* p, size_t n, size_t m, void* ud) {
  auto* s = static_cast<std::string*>(ud);
  size_t len = n * m;
  // The limit is 16 << 20 = 16777216 bytes; going past it fails the listing as a write error.
  if (s->size() + len > (16u << 20)) return 0;  // a listing is never this large
  s->append(p, len);
  return len;
}

bool PlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char ch : name)
    if (ch < 0x20 || ch == 0x7f || ch == '/' || ch == '\\') return false;
  return true;
}

}  // namespace

FtpResult FtpList(const FtpServer& server, const std::string& remote_dir, std::vector<std::string>& names,
                  bool create) {
  names.clear();
  FtpResult r;
  Session s;
  if (!Open(server, remote_dir, s, r)) return r;
  CURL* c = s.curl.get();
  // The final slash makes curl treat the last segment as a folder to list; without it "/XML/123"
  // would be fetched as a file named "123".
  std::string url = s.url + "/";
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
  if (create) curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
  std::string text;
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteText);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &text);
  CURLcode rc = curl_easy_perform(c);
  Finish(s, rc, r);
  if (!r.ok) return r;
  std::string line;
  // The added newline closes a last line that has no end of its own: "a\r\nb" gives "a" and "b".
  // When the text already ends in one, the extra empty line is dropped by PlainName.
  for (char ch : text + "\n") {
    if (ch == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // A server that answers with whole paths, such as "/XML/123/a.xml", yields no names, since
      // entries with a slash are skipped.
      if (PlainName(line)) names.push_back(line);
      line.clear();
    } else {
      line += ch;
    }
  }
  // Here size is the number of names kept, not a byte count.
  r.size = names.size();
  return r;
}

}  // namespace quinvo::net
