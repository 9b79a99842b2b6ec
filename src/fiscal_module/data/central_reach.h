#pragma once
// The judges of the internet connection: the central customer database, or
// a service address that opens a connection.
#include <string>

namespace quinvo {
class TMD_KTW;
}

namespace quinvo::invoicing {

// Whether the central database answers: its connection answers a ping, or a
// query on it returns a row. Any error, or no module, counts as no answer.
bool CentralDatabaseAnswers(TMD_KTW* central);

// Whether a TCP connection to the host and port of a URL ("https://host:port/
// path", port 443 by default for https, 80 for http) opens within the time
// limit. Any failure counts as unreachable.
bool UrlReachable(const std::string& url, int timeout_ms);

}  // namespace quinvo::invoicing
