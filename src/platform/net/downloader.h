#pragma once
// Downloads one file over HTTP(S): GET with redirects, the body checked and
// then written through the platform's atomic writer (a temporary file
// flushed and renamed over the target). A failed download never leaves a
// partial target.
#include <filesystem>
#include <string>

#include "platform/net/http_client.h"

namespace quinvo::net {

struct DownloadOptions {
  long connect_timeout_ms = 15000;
  long timeout_ms = 120000;
  // Lower-case or upper-case hex SHA-256 the file must have (empty: none).
  std::string expected_sha256;
  std::vector<std::string> headers;
  std::string ca_file;
  Proxy proxy;
};

struct DownloadResult {
  bool ok = false;
  int status = 0;
  std::string status_text;  // the answer's reason phrase
  int internal_error = kHttpOk;
  std::string error;  // Portuguese text for the user
  std::uintmax_t size = 0;
};

DownloadResult Download(HttpClient& client, const std::string& url, const std::filesystem::path& target,
                        const DownloadOptions& options = {});

}  // namespace quinvo::net
