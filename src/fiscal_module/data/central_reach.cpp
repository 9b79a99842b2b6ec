/*
 * Two independent yes-or-no probes of the connection, one through the central database and one
 * through a plain TCP connect. Both block the caller while they run and report failures as false.
 */
#include "fiscal_module/data/central_reach.h"

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/ktw/md_ktw.h"

namespace quinvo::invoicing {

bool CentralDatabaseAnswers(TMD_KTW* central) {
  if (!central) return false;
  try {
    // The ping is the cheap test; a false or an exception here only leads on to the query, which
    // has the final say.
    if (central->ZFB_CRM_KTW->Connected() && central->ZFB_CRM_KTW->Ping()) return true;
  } catch (...) {
  }
  db::Query& q = *central->ZQuery1;
  bool ok = false;
  try {
    q.Close();
    q.SQL.SetText("select current_timestamp from rdb$database");
    q.Open();
    ok = !q.IsEmpty();
  } catch (...) {
    ok = false;
  }
  // Closing may throw on a broken connection; it is swallowed so that the answer already in ok
  // stands.
  try {
    q.Close();
  } catch (...) {
  }
  return ok;
}

bool UrlReachable(const std::string& url, int timeout_ms) {
  std::string resto = url;
  std::string porta = "443";
  if (size_t p = resto.find("://"); p != std::string::npos) {
    // The compare covers the whole scheme, so "https" does not equal "http" and keeps 443.
    if (resto.compare(0, p, "http") == 0) porta = "80";
    resto = resto.substr(p + 3);
  }
  resto = resto.substr(0, resto.find('/'));
  std::string host = resto;
  if (size_t p = resto.rfind(':'); p != std::string::npos) {
    host = resto.substr(0, p);
    porta = resto.substr(p + 1);
  }
  if (host.empty()) return false;
  addrinfo dica{};
  dica.ai_family = AF_UNSPEC;
  dica.ai_socktype = SOCK_STREAM;
  addrinfo* lista = nullptr;
  if (getaddrinfo(host.c_str(), porta.c_str(), &dica, &lista) != 0) return false;
  bool ok = false;
  for (addrinfo* a = lista; a && !ok; a = a->ai_next) {
    int s = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (s < 0) continue;
    // The socket is non-blocking, so connect normally returns at once with EINPROGRESS and poll
    // does the waiting.
    int r = connect(s, a->ai_addr, a->ai_addrlen);
    if (r == 0) {
      ok = true;
    } else if (errno == EINPROGRESS) {
      pollfd pf{s, POLLOUT, 0};
      if (poll(&pf, 1, timeout_ms) == 1) {
        int erro = 0;
        socklen_t n = sizeof erro;
        // A socket turns writable when the connect fails too, so SO_ERROR must be read to tell
        // success from refusal.
        ok = getsockopt(s, SOL_SOCKET, SO_ERROR, &erro, &n) == 0 && erro == 0;
      }
    }
    close(s);
  }
  freeaddrinfo(lista);
  return ok;
}

}  // namespace quinvo::invoicing
