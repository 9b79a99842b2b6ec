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
// Status codes of a conflict with another transaction's locks.
constexpr long kLockCodes[] = {
    335544336L,  // deadlock
    335544345L,  // lock_conflict: lock conflict on no wait transaction
    335544451L,  // update_conflict: update conflicts with concurrent update
    335544510L,  // lock_timeout: lock time-out on wait transaction
    335544878L,  // concurrent transaction number is ...
};
}  // namespace

bool DbError::IsLockConflict() const {
  for (long c : kLockCodes)
    if (HasGds(c)) return true;
  return false;
}

bool IsLockConflict(const std::exception& e) {
  const auto* d = dynamic_cast<const DbError*>(&e);
  return d && d->IsLockConflict();
}

bool DbError::IsDiskFull() const {
  // SQLite's SQLITE_FULL, plain or extended (the low byte).
  constexpr int kSqliteFull = 13;
  if (sqlcode_ > 0 && (sqlcode_ & 0xff) == kSqliteFull) return true;
  // The server reports the operating system's words after its I/O error.
  const std::string m = text::LowerAscii(what());
  return m.find("no space left on device") != std::string::npos || m.find("disk is full") != std::string::npos;
}

bool IsDiskFull(const std::exception& e) {
  const auto* d = dynamic_cast<const DbError*>(&e);
  return d && d->IsDiskFull();
}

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
