// The operator's place across refreshes: the row chosen by click or keys stays current (the same
// spot, found by its time, spotter, frequency and callsign) with the first visible row kept, and
// a click, a key or Enter during a refresh acts on the spot pointed at once the new list is there.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/spots/texts.h"
#include "grid_fixture.h"
#include "screen_input.h"

using namespace zv;

namespace {

// The spot of the host's current row: time, frequency, callsign.
struct Spot3 {
  std::string utc, frequency, callsign;
  bool operator==(const Spot3& o) const { return utc == o.utc && frequency == o.frequency && callsign == o.callsign; }
};

std::vector<spotsvc::Spot> Concat(std::vector<spotsvc::Spot> a, const std::vector<spotsvc::Spot>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class PlaceTest : public GridTest {
 protected:
  Spot3 Current() const {
    return {CurrentRowText(text::kFieldUtc), CurrentRowText(text::kFieldFrequency),
            CurrentRowText(text::kFieldCallsign)};
  }
  void RefreshWith(const std::vector<spotsvc::Spot>& spots) {
    ServeSpots(spots);
    ASSERT_TRUE(StartFeedAndWait());
    plugin_->SendNotify(kNotifyStopFeed);
    host_->Pump(150);
  }
  int TopRow() const { return ListView_GetTopIndex(Grid()); }
};

TEST_F(PlaceTest, TheChosenSpotStaysCurrentWithTheFirstVisibleRowUntilItIsNoLongerListed) {
  const std::vector<spotsvc::Spot> spots = NumberedSpots(60);
  ServeSpots(spots);
  Start();
  ASSERT_TRUE(StartFeedAndWait());
  plugin_->SendNotify(kNotifyStopFeed);
  host_->Pump(200);
  EXPECT_EQ(59, SelectedRow()) << "no choice: the last row";

  // The operator scrolls to row 20 and clicks row 25.
  RECT row = {};
  ASSERT_TRUE(ListView_GetItemRect(Grid(), 0, &row, LVIR_BOUNDS));
  ListView_Scroll(Grid(), 0, (20 - TopRow()) * (row.bottom - row.top));
  host_->Pump(100);
  ASSERT_EQ(20, TopRow());
  gridtest::Click(CellCentre(25, 2));
  host_->Pump(300);
  ASSERT_EQ(25, SelectedRow());
  const Spot3 chosen = Current();
  EXPECT_EQ(spots[25].callsign, chosen.callsign);

  // Two new spots come first: the same spot is current two rows further, the same row on top.
  RefreshWith(Concat(NumberedSpots(2, 1000), spots));
  EXPECT_EQ(27, SelectedRow());
  EXPECT_EQ(chosen, Current()) << "the host reads the chosen spot";
  EXPECT_EQ(22, TopRow());
  EXPECT_EQ(CurrentRowText(text::kFieldAzimuth), host_->AzimuthText()) << "the host followed the move";
  FocusGrid();
  gridtest::PressKey(VK_RETURN);
  host_->Pump(300);
  EXPECT_EQ(1u, host_->Log().Count("IHostPanels.ActivateSpot"));
  EXPECT_EQ(chosen, Current());

  // The same callsign and time at another frequency is another spot: the last row, as with no
  // choice, and the next refresh too.
  std::vector<spotsvc::Spot> moved = spots;
  moved[25].frequency = "14999.0";
  RefreshWith(moved);
  EXPECT_EQ(59, SelectedRow());
  RefreshWith(spots);
  EXPECT_EQ(59, SelectedRow());
}

// During a slow refresh the operator clicks a row and presses Enter: both act once the new list
// is there, on the spot clicked, when it is still listed; otherwise nothing reaches the host.
TEST_F(PlaceTest, AClickAndEnterDuringARefreshActOnThePointedSpotOnceTheNewListIsThere) {
  struct Case {
    const char* name;
    bool stillListed;
  };
  for (const Case c : {Case{"still listed", true}, Case{"gone", false}}) {
    SCOPED_TRACE(c.name);
    const std::vector<spotsvc::Spot> spots = NumberedSpots(6);
    ServeSpots(spots);
    Start();
    ASSERT_TRUE(StartFeedAndWait());
    plugin_->SendNotify(kNotifyStopFeed);
    host_->Pump(200);
    FocusGrid();
    std::vector<spotsvc::Spot> next = Concat(NumberedSpots(1, 900), spots);
    if (!c.stillListed) next.erase(next.begin() + 3);  // the old row 2
    ServeSpots(Concat(next, NumberedSpots(30, 300)));
    SlowHostWithHeartbeat();
    size_t activationsDuring = 0;
    bool endedAfterInput = false;
    OnceBetweenSlices([&] {
      gridtest::Click(CellCentre(2, 2));
      gridtest::PressKey(VK_RETURN);
      host_->SetHeartbeatProbe([&] {
        if (host_->Log().Count("IHostPanels.EndSpotUpdate") == 0)
          activationsDuring = host_->Log().Count("IHostPanels.ActivateSpot");
      });
    });
    plugin_->SendNotify(kNotifyStartFeed);
    ASSERT_TRUE(host_->PumpUntil([&] { return host_->Log().Count("IHostPanels.EndSpotUpdate") > 1; }, 20000));
    endedAfterInput = RanBetweenSlices();
    host_->Pump(300);
    EXPECT_TRUE(endedAfterInput);
    EXPECT_EQ(0u, activationsDuring) << "the host was handed a spot from the old list";
    if (c.stillListed) {
      EXPECT_EQ(1u, host_->Log().Count("IHostPanels.ActivateSpot"));
      EXPECT_EQ(3, SelectedRow());
      EXPECT_EQ(spots[2].callsign, CurrentRowText(text::kFieldCallsign));
    } else {
      EXPECT_EQ(0u, host_->Log().Count("IHostPanels.ActivateSpot"));
      EXPECT_EQ(ItemCount() - 1, SelectedRow()) << "the last row, as with no choice";
    }
    Stop();
  }
}

}  // namespace
