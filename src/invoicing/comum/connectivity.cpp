/*
 * Lets the first notice through, then another only when more than 9999 ms have passed since the
 * last one shown.
 */
#include "invoicing/comum/connectivity.h"

namespace quinvo::invoicing {

namespace {

constexpr std::chrono::milliseconds kNoticeInterval{9999};

}  // namespace

bool ConnectivityNotices::ShowsNotice(Clock::time_point now) {
  if (last_shown_ && now - *last_shown_ <= kNoticeInterval) return false;
  // Refused calls leave the time alone, so frequent checks do not prolong the silence.
  last_shown_ = now;
  return true;
}

}  // namespace quinvo::invoicing
