/*
 * Tries the cheap ping first and falls back to a one-row query when the ping fails or throws, so
 * no error reaches the caller.
 */
#include "invoicing/comum/data/central_reach.h"

#include "core/ktw/md_ktw.h"

namespace quinvo::invoicing {

bool CentralDatabaseAnswers(TMD_KTW* central) {
  if (!central) return false;
  try {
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
  try {
    // Closing may throw too; the answer is already in ok.
    q.Close();
  } catch (...) {
  }
  return ok;
}

}  // namespace quinvo::invoicing
