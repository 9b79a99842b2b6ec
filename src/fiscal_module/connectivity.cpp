#include "fiscal_module/connectivity.h"

namespace quinvo::invoicing {

namespace {

constexpr std::chrono::milliseconds kNoticeInterval{9999};

}  // namespace

bool ConnectivityNotices::ShowsNotice(Clock::time_point now) {
  // An unsigned difference, as of a tick count: a clock behind the last
  // notice counts as long past.
  if (last_shown_ && now >= *last_shown_ && now - *last_shown_ <= kNoticeInterval) return false;
  last_shown_ = now;
  return true;
}

}  // namespace quinvo::invoicing
