#pragma once
// FTP over libcurl, explicit FTPS by default: the control connection turns
// to TLS (AUTH TLS) before the login and the data connections are protected
// too; the server certificate is verified. A clear connection (password and
// files in the open) only when the caller's setting allows it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quinvo::net {

struct FtpServer {
  std::string host;
  int port = 21;
  std::string username;
  std::string password;  // never in an error text
  bool allow_plain = false;  // the setting that permits clear FTP
  bool passive = true;
  std::string ca_file;  // extra CA bundle
  std::string ca_pem;   // CA certificates in memory (replaces the system store)
  long connect_timeout_ms = 20000;
  long timeout_ms = 0;  // whole transfer; 0: none
  // Called now and then while a call waits on the server (about once a
  // second, more often while data flows), so the caller's window can repaint.
  std::function<void()> while_waiting;
};

struct FtpResult {
  bool ok = false;
  int curl_code = 0;
  int ftp_code = 0;    // last FTP reply code
  std::string error;   // Portuguese text for the user
  std::uintmax_t size = 0;
};

// remote_path: "/folder/name" below the login folder's root. Missing folders
// of the path are created. The upload is sent to "<name>.part" and renamed,
// so the server never shows half a file under its name.
FtpResult FtpUpload(const FtpServer& server, const std::string& remote_path, const std::filesystem::path& local);
// The file lands through the atomic writer: a failure leaves the target as
// it was. max_bytes caps the download (0: no cap).
FtpResult FtpDownload(const FtpServer& server, const std::string& remote_path, const std::filesystem::path& target,
                      std::uintmax_t max_bytes = 0);

// The names in the remote folder `remote_dir` ("/XML/123"), as the server
// lists them (NLST). With `create` the folder and its parents are made when
// missing. Only plain names come back: an entry holding "/", "\\" or a
// control character, or "." / "..", is dropped, so a name can be used as a
// file name in a local folder.
FtpResult FtpList(const FtpServer& server, const std::string& remote_dir, std::vector<std::string>& names,
                  bool create = false);

}  // namespace quinvo::net
