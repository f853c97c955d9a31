// The feed's timer as the service sees it: a stored interval of 0 never ticks, and a second start
// refreshes at once while the ticks keep the rhythm of the first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feed_fixture.h"
#include "host/program/plugin_settings.h"

namespace {

TEST_F(FeedTest, StoredIntervalZeroRefreshesOnlyWhenStarted) {
  ASSERT_TRUE(standin::WritePluginSettings(settings_.dataPath, 0, 20));
  Start();
  ASSERT_TRUE(StartFeedAndWait());
  ASSERT_TRUE(StartFeedAndWait());
  host_->Pump(2500);
  EXPECT_EQ(2u, RequestsFor("/DxSpots.aspx").size()) << "no tick";
}

TEST_F(FeedTest, ASecondStartKeepsTheTimersRhythm) {
  ASSERT_TRUE(standin::WritePluginSettings(settings_.dataPath, 3000, 20));
  Start();
  ASSERT_TRUE(StartFeedAndWait());
  const int64_t started = RequestsFor("/DxSpots.aspx")[0].received_ms;
  host_->Pump(1500);
  ASSERT_TRUE(StartFeedAndWait());
  ASSERT_TRUE(host_->PumpUntil([&] { return RequestsFor("/DxSpots.aspx").size() >= 3; }, 6000));
  const std::vector<spotsvc::Request> requests = RequestsFor("/DxSpots.aspx");
  EXPECT_NEAR(1500, requests[1].received_ms - started, 500) << "the second start refreshes at once";
  // Restarted by the second start, the timer would tick 4.5 s after the first refresh.
  EXPECT_NEAR(3300, requests[2].received_ms - started, 700) << "the tick where the first start put it";
}

}  // namespace
