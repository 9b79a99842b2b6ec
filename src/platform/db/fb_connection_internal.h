// What the Firebird connection and its statements share. Not for other
// modules.
#pragma once

#include <ibase.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/db/fb_connection.h"

namespace quinvo::db {

namespace fb_internal {

inline std::string TrimBlanks(std::string_view s) { return text::TrimBlanks(s); }

// The client's status as a DbError (the connection marked lost when the
// handle went stale), the message prefixed with the context when given.
[[noreturn]] void ThrowStatus(const ISC_STATUS* status, codec::CodePage cp,
                              const std::string& context = {});

}  // namespace fb_internal

struct FbConnection::Impl {
  isc_db_handle db = 0;
  isc_tr_handle read_tr = 0;
  isc_tr_handle tr = 0;  // explicit
  int depth = 0;
  uint64_t generation = 0;  // bumped at each attach / detach
  codec::CodePage cp = codec::CodePage::Win1254;
  int bytes_per_char = 1;

  [[noreturn]] void Throw(const ISC_STATUS* st, const std::string& ctx = {}) const {
    fb_internal::ThrowStatus(st, cp, ctx);
  }

  // `wait_secs` > 0: wait that long for locks (DDL, whose tables the
  // server's garbage collector may hold for a moment); else fail at once.
  isc_tr_handle StartTr(bool read_only, int wait_secs = 0) {
    ISC_STATUS_ARRAY st;
    isc_tr_handle h = 0;
    std::string tpb{static_cast<char>(isc_tpb_version3), static_cast<char>(read_only ? isc_tpb_read : isc_tpb_write),
                    static_cast<char>(isc_tpb_read_committed), static_cast<char>(isc_tpb_rec_version)};
    if (wait_secs > 0) {
      tpb += static_cast<char>(isc_tpb_wait);
      tpb += static_cast<char>(isc_tpb_lock_timeout);
      tpb += static_cast<char>(4);
      for (int i = 0; i < 4; ++i) tpb += static_cast<char>((static_cast<uint32_t>(wait_secs) >> (8 * i)) & 0xFF);
    } else {
      tpb += static_cast<char>(isc_tpb_nowait);
    }
    if (isc_start_transaction(st, &h, 1, &db, static_cast<unsigned short>(tpb.size()), tpb.data())) Throw(st);
    return h;
  }
  isc_tr_handle ReadTr() {
    if (!read_tr) read_tr = StartTr(true);
    return read_tr;
  }
  void ExecOn(isc_tr_handle* h, const std::string& sql) {
    ISC_STATUS_ARRAY st;
    if (isc_dsql_execute_immediate(st, &db, h, 0, sql.c_str(), 3, nullptr)) Throw(st);
  }

  // The savepoint commands of nested transactions ("SAVEPOINT QSP1",
  // "RELEASE SAVEPOINT QSP1", ...), run in the explicit transaction. A
  // routine that nests a transaction for every row of a file runs the same
  // few of them thousands of times: each is prepared once for the
  // attachment and run again, not parsed anew every time. The handles die
  // with the attachment (ForgetSavepoints at each attach and detach).
  void ExecSavepoint(const std::string& sql) {
    ISC_STATUS_ARRAY st;
    auto it = savepoints.find(sql);
    if (it == savepoints.end()) {
      isc_stmt_handle h = 0;
      if (isc_dsql_allocate_statement(st, &db, &h)) Throw(st);
      if (isc_dsql_prepare(st, &tr, &h, 0, sql.c_str(), 3, nullptr)) {
        ISC_STATUS_ARRAY copy;
        std::memcpy(copy, st, sizeof st);
        isc_dsql_free_statement(st, &h, DSQL_drop);
        Throw(copy);
      }
      it = savepoints.emplace(sql, h).first;
    }
    if (isc_dsql_execute(st, &tr, &it->second, 3, nullptr)) Throw(st);
  }
  void ForgetSavepoints() { savepoints.clear(); }

  std::map<std::string, isc_stmt_handle, std::less<>> savepoints;
};

}  // namespace quinvo::db
