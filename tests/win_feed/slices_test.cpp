// A refresh in slices, as the host meets it: its message loop runs between them (the heartbeat, its
// lowest-priority message, ticks while a slow host answers), it reads the old table whole until the
// new one is there, and what it does between two slices (stop the feed, release the plug-in, a
// timer tick, the options dialog, another panel) acts as the plug-in describes.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "feed_fixture.h"
#include "host/kit/host_text.h"
#include "host/program/plugin_settings.h"

using namespace zv;

namespace {

const char kCallsign[] = "\xCF\xEE\xE7\xFB\xE2\xED\xEE\xE9";  // Позывной

std::vector<std::string> CallsignsOf(const std::vector<spotsvc::Spot>& spots) {
  std::vector<std::string> out;
  for (const spotsvc::Spot& s : spots) out.push_back(s.callsign);
  return out;
}

TEST_F(FeedTest, BetweenSlicesTheHostsLoopRunsAndItReadsTheOldTableWhole) {
  const std::vector<spotsvc::Spot> before = NumberedSpots(5), after = NumberedSpots(40, 100);
  ServeSpots(before);
  Start();
  ASSERT_TRUE(StartFeedAndWait());
  ServeSpots(after);
  SlowHostWithHeartbeat();
  const HWND grid = host_->ActiveGrid()->GetHandle();

  // At every heartbeat while the refresh runs: the host's table and the grid hold the old rows.
  int ticksDuring = 0;
  std::vector<std::string> problems;
  const size_t lookups = host_->Log().Count("IHostReference.LookupCallsign");
  host_->SetHeartbeatProbe([&] {
    const size_t done = host_->Log().Count("IHostReference.LookupCallsign") - lookups;
    if (done == 0 || done >= after.size()) return;
    ++ticksDuring;
    if (Callsigns() != CallsignsOf(before)) problems.push_back("the host read a table being rebuilt");
    if (SendMessageW(grid, LVM_GETITEMCOUNT, 0, 0) != static_cast<LRESULT>(before.size()))
      problems.push_back("the grid showed another row count");
  });
  ASSERT_TRUE(StartFeedAndWait());
  host_->SetHeartbeatProbe(nullptr);
  EXPECT_GE(ticksDuring, 3) << "the host's timer waited for the whole refresh";
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(CallsignsOf(after), Callsigns());
  EXPECT_EQ(static_cast<LRESULT>(after.size()), SendMessageW(grid, LVM_GETITEMCOUNT, 0, 0));
  EXPECT_EQ("Online", host_->StatusText());
  EXPECT_EQ(0, host_->BandMapTable().DisableCount());
}

TEST_F(FeedTest, StoppingTheFeedBetweenSlicesLetsTheRefreshEndWithItsOwnStatus) {
  ASSERT_TRUE(standin::WritePluginSettings(settings_.dataPath, 1000, 40));
  Start();
  SlowHostWithHeartbeat();
  std::string statusAtStop = "-";
  OnceBetweenSlices([&] {
    plugin_->SendNotify(kNotifyStopFeed);
    statusAtStop = host_->StatusText();
  });
  ASSERT_TRUE(StartFeedAndWait());
  ASSERT_TRUE(host_->PumpUntil([&] { return host_->StatusText() == "Online"; }, 10000));
  EXPECT_TRUE(RanBetweenSlices());
  EXPECT_EQ("", statusAtStop);
  EXPECT_FALSE(host_->Online());
  EXPECT_EQ(40u, Callsigns().size()) << "the refresh completed";
  const auto status = host_->Log().Calls("IHostPanels.SetStatusText");
  ASSERT_GE(status.size(), 2u);
  EXPECT_EQ("\"Online\", 0", status.back().args) << "after the stop's empty status";
  host_->Pump(1500);
  EXPECT_EQ(1u, RequestsFor("/DxSpots.aspx").size()) << "the timer is off";
}

TEST_F(FeedTest, ReleaseBetweenSlicesEndsTheRefreshBeforeItReturns) {
  Start();
  SlowHostWithHeartbeat();
  size_t callsAtReturn = 0, alertsAtReturn = 0;
  OnceBetweenSlices([&] {
    plugin_->Release();
    callsAtReturn = host_->Log().Calls().size();
    alertsAtReturn = host_->Alerts().size();
  });
  plugin_->SendNotify(kNotifyStartFeed);
  ASSERT_TRUE(host_->PumpUntil([&] { return RanBetweenSlices(); }, 20000));
  host_->Pump(500);
  EXPECT_EQ(callsAtReturn, host_->Log().Calls().size()) << "a host call after TambRelease returned";
  EXPECT_GT(alertsAtReturn, 0u);
  EXPECT_LT(alertsAtReturn, 50u) << "the refresh was cut short";
  EXPECT_EQ(0u, host_->Log().Count("IHostPanels.EndSpotUpdate"));
  EXPECT_EQ(0, host_->BandMapTable().DisableCount()) << "the band map's display is resumed";
  EXPECT_FALSE(IsWindow(spotWindow_));
}

// The host's calls to the plug-in left out (entry points, FreeLibrary): what the plug-in called
// from the `from`th record on, by name.
std::vector<std::string> PluginCallsFrom(const hostkit::CallLog& log, size_t from) {
  std::vector<std::string> names;
  const std::vector<hostkit::CallRecord> calls = log.Calls();
  for (size_t i = from; i < calls.size(); ++i)
    if (!calls[i].toPlugin) names.push_back(calls[i].method);
  return names;
}

// A host that unloads the plug-in without releasing it while a refresh is between slices: the
// network worker's reference on the module lasts until the refresh's last slice, so the refresh
// goes on to its end after the host's FreeLibrary returned, calling the host as any refresh does
// (its spots, its status, the band map's display resumed); then the module goes, and the spot
// window with it, without a further host call.
TEST_F(FeedTest, AnUnloadWithoutReleaseBetweenSlicesLetsTheRefreshEndThenTheModuleGoes) {
  Start();
  ASSERT_TRUE(StartFeedAndWait());
  SlowHostWithHeartbeat();
  // What an ordinary refresh of the same page calls, the table full as it will be.
  size_t mark = host_->Log().Calls().size();
  ASSERT_TRUE(StartFeedAndWait());
  host_->Pump(300);
  const std::vector<std::string> ordinary = PluginCallsFrom(host_->Log(), mark);
  ASSERT_EQ(50u, host_->Log().Count("IHostReference.LookupCallsign") / 2);

  mark = host_->Log().Calls().size();
  const size_t alertsBefore = host_->Alerts().size();
  size_t callsAtUnload = 0;
  int suspendedAtUnload = -1;
  bool mappedAfterUnload = false;
  OnceBetweenSlices([&] {
    plugin_->Unload();
    callsAtUnload = host_->Log().Calls().size();
    suspendedAtUnload = host_->BandMapTable().DisableCount();
    mappedAfterUnload = GetModuleHandleA("zedeveze.dll") != nullptr;
  });
  plugin_->SendNotify(kNotifyStartFeed);
  ASSERT_TRUE(host_->PumpUntil([&] { return RanBetweenSlices() && GetModuleHandleA("zedeveze.dll") == nullptr; },
                               30000))
      << "the module stayed mapped";
  host_->Pump(300);
  EXPECT_TRUE(mappedAfterUnload) << "the module went in the middle of the refresh";
  EXPECT_EQ(1, suspendedAtUnload) << "the band map's display was not suspended by the refresh";
  EXPECT_GT(host_->Log().Calls().size(), callsAtUnload) << "the refresh stopped at the unload";
  EXPECT_EQ(50u, host_->Alerts().size() - alertsBefore);
  EXPECT_EQ("Online", host_->StatusText());
  EXPECT_EQ(0, host_->BandMapTable().DisableCount()) << "the band map's display is resumed";
  EXPECT_EQ(ordinary, PluginCallsFrom(host_->Log(), mark))
      << "the refresh called the host otherwise than an ordinary one, or the unload called it";
  EXPECT_FALSE(IsWindow(spotWindow_));
}

TEST_F(FeedTest, ATimerTickBetweenSlicesStartsNoSecondDownload) {
  Start();
  SlowHostWithHeartbeat();
  std::vector<size_t> downloadsSeen;
  OnceBetweenSlices([&] {
    SendMessageW(spotWindow_, WM_TIMER, 1, 0);  // the feed timer's tick
    const size_t lookups = host_->Log().Count("IHostReference.LookupCallsign");
    host_->SetHeartbeatProbe([&, lookups] {
      if (host_->Log().Count("IHostPanels.EndSpotUpdate") == 0 &&
          host_->Log().Count("IHostReference.LookupCallsign") > lookups)
        downloadsSeen.push_back(RequestsFor("/DxSpots.aspx").size());
    });
  });
  ASSERT_TRUE(StartFeedAndWait());
  EXPECT_TRUE(RanBetweenSlices());
  ASSERT_FALSE(downloadsSeen.empty());
  for (size_t n : downloadsSeen) EXPECT_EQ(1u, n);
  ASSERT_TRUE(WaitForRefreshes(1)) << "the tick's refresh follows";
  EXPECT_EQ(2u, RequestsFor("/DxSpots.aspx").size());
  EXPECT_EQ(1, service_.MaxConcurrent());
}

TEST_F(FeedTest, APanelSwitchBetweenSlicesGovernsTheSpotsAfterIt) {
  Start();
  SlowHostWithHeartbeat();
  size_t alertsAtSwitch = 0, bandMapAtSwitch = 0;
  OnceBetweenSlices([&] {
    plugin_->SwitchPanel(host_->HostPanel());
    alertsAtSwitch = host_->Alerts().size();
    bandMapAtSwitch = host_->BandMapSpots().size();
  });
  ASSERT_TRUE(StartFeedAndWait());
  EXPECT_TRUE(RanBetweenSlices());
  EXPECT_GT(alertsAtSwitch, 0u);
  EXPECT_EQ(alertsAtSwitch, host_->Alerts().size()) << "no alert after the switch";
  EXPECT_EQ(bandMapAtSwitch, host_->BandMapSpots().size());
  EXPECT_EQ(0, host_->BandMapTable().DisableCount());
  EXPECT_EQ(50, host_->ActiveDataSet()->RecordCount()) << "the table is rebuilt all the same";
}

TEST_F(FeedTest, TheOptionsDialogOpenedBetweenSlicesLetsTheRefreshGoOn) {
  Start();
  SlowHostWithHeartbeat();
  bool endedWhileOpen = false;
  OnceBetweenSlices([&] {
    // Inside the dialog's modal loop: once the refresh has ended, the dialog is cancelled.
    host_->SetHeartbeatProbe([&] {
      if (host_->Log().Count("IHostPanels.EndSpotUpdate") == 0) return;
      HWND dialog = VisibleDialogOf(GetCurrentThreadId());
      if (!dialog) return;
      endedWhileOpen = true;
      host_->SetHeartbeatProbe(nullptr);
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    plugin_->ShowOptionsDialog(host_->MainWindow());
  });
  plugin_->SendNotify(kNotifyStartFeed);
  ASSERT_TRUE(host_->PumpUntil([&] { return RanBetweenSlices() && host_->StatusText() == "Online"; }, 20000));
  host_->Pump(200);
  EXPECT_TRUE(endedWhileOpen) << "the refresh waited for the dialog";
  EXPECT_EQ(50u, Callsigns().size());
}

}  // namespace
