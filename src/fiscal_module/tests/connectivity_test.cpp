// The notice rule of the connectivity check, without a database.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "fiscal_module/connectivity.h"

namespace quinvo::invoicing {
namespace {

using namespace std::chrono_literals;

TEST(ConnectivityNotices, AtMostOneNoticeIn10Seconds) {
  struct Case {
    std::chrono::milliseconds at;  // since the first failed check
    bool shows;
  };
  const std::vector<Case> cases = {
      {0ms, true}, {1ms, false}, {9999ms, false}, {10000ms, true}, {19999ms, false}, {20001ms, true}};
  ConnectivityNotices notices;
  const auto start = ConnectivityNotices::Clock::time_point{} + 1h;
  for (const Case& c : cases) EXPECT_EQ(notices.ShowsNotice(start + c.at), c.shows) << c.at.count() << " ms";
}

// Two failures 3 seconds apart bring one notice; a third 11 seconds after
// the first brings it again, however long the first stayed open. A clock
// behind the last notice counts as long past.
TEST(ConnectivityNotices, TheTimeCountsFromTheNoticeShown) {
  ConnectivityNotices notices;
  const auto start = ConnectivityNotices::Clock::time_point{} + 1h;
  ASSERT_TRUE(notices.ShowsNotice(start));
  EXPECT_FALSE(notices.ShowsNotice(start + 3s));
  EXPECT_TRUE(notices.ShowsNotice(start + 11s));
  EXPECT_TRUE(notices.ShowsNotice(start));
}

}  // namespace
}  // namespace quinvo::invoicing
