#include "platform/db/error.h"

#include <algorithm>
#include <cctype>

#include "platform/base/text.h"

namespace quinvo::db {

DbError::DbError(const std::string& message, int sqlcode, std::vector<long> gds, std::string sqlstate)
    : Exception(message), sqlcode_(sqlcode), gds_(std::move(gds)), sqlstate_(std::move(sqlstate)) {}

bool DbError::HasGds(long code) const {
  return std::find(gds_.begin(), gds_.end(), code) != gds_.end();
}

namespace {
// Status codes of a dead link: network errors, the attachment shut down or
// killed, the server gone.
constexpr long kLostCodes[] = {
    335544721L,  // network_error: unable to complete network request
    335544726L,  // net_read_err
    335544727L,  // net_write_err
    335544741L,  // lost_db_connection
    335544648L,  // conn_lost
    335544856L,  // att_shutdown
    335544528L,  // shutdown
};
}  // namespace

bool IsConnectionLostText(const std::string& message) {
  static const char* texts[] = {"unable to complete network request",
                                "error reading data from the connection",
                                "error writing data to the connection", "connection lost",
                                "connection rejected by remote interface", "connection shutdown"};
  std::string m = text::LowerAscii(message);
  for (const char* t : texts)
    if (m.find(t) != std::string::npos) return true;
  return false;
}

bool DbError::isConnectionLost() const {
  for (long c : kLostCodes)
    if (HasGds(c)) return true;
  return IsConnectionLostText(what());
}

}  // namespace quinvo::db
