#pragma once
// Errors of the data layer.
#include <string>
#include <vector>

#include "platform/base/convert.h"
#include "platform/base/exception.h"

namespace quinvo::db {

using quinvo::ConversionError;

// An error reported by the database: the server's own text (English for
// Firebird), SQLCODE, SQLSTATE and the GDS status codes.
class DbError : public Exception {
 public:
  explicit DbError(const std::string& message, int sqlcode = 0, std::vector<long> gds = {},
                   std::string sqlstate = {});
  int SqlCode() const { return sqlcode_; }
  const std::string& SqlState() const { return sqlstate_; }
  const std::vector<long>& GdsCodes() const { return gds_; }
  bool HasGds(long code) const;
  // The link to the server is gone (network error, server shut down, the
  // attachment killed): reconnecting may help.
  bool isConnectionLost() const;
  bool IsConnectionLost() const { return isConnectionLost(); }
  // Another transaction holds what this one wanted to change (deadlock,
  // lock conflict, update conflict, the lock wait ran out): running the
  // work again may succeed.
  bool IsLockConflict() const;
  // The disk of the database is full: the server's file could not grow
  // ("No space left on device") or SQLite's could not ("database or disk
  // is full").
  bool IsDiskFull() const;

 private:
  int sqlcode_;
  std::vector<long> gds_;
  std::string sqlstate_;
};

// True when the text names a lost connection (the messages the reconnection
// manager looks for), ignoring case.
bool IsConnectionLostText(const std::string& message);

// True when `e` is a DbError that IsLockConflict.
bool IsLockConflict(const std::exception& e);

// True when `e` is a DbError that IsDiskFull.
bool IsDiskFull(const std::exception& e);

}  // namespace quinvo::db
