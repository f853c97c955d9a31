// The grid while a refresh rebuilds the list, as the operator sees it: the old list whole, on the
// screen too, until the new list comes at once with one paint; and scrolling meanwhile moves
// through the old list.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/spots/texts.h"
#include "grid_fixture.h"
#include "host/program/plugin_settings.h"
#include "screen_input.h"

using namespace zv;

namespace {

// Counts the paints of one window (WM_PAINT, fetched from the queue or sent by UpdateWindow)
// while it lives.
class PaintCounter {
 public:
  explicit PaintCounter(HWND window) : window_(window) {
    current_ = this;
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintCounter::Proc)));
  }
  ~PaintCounter() {
    if (IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    current_ = nullptr;
  }
  PaintCounter(const PaintCounter&) = delete;
  PaintCounter& operator=(const PaintCounter&) = delete;
  int Count() const { return count_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) ++current_->count_;
    return CallWindowProcW(current_->previous_, window, message, wParam, lParam);
  }
  static inline PaintCounter* current_ = nullptr;
  HWND window_;
  WNDPROC previous_ = nullptr;
  int count_ = 0;
};

bool SameImage(const hostkit::ScreenImage& a, const hostkit::ScreenImage& b) {
  return !a.Empty() && a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

class RebuildViewTest : public GridTest {
 protected:
  // `spots` shown after one refresh, the feed at rest, the grid's first visible row `top`.
  void ShowList(const std::vector<spotsvc::Spot>& spots, int top) {
    ASSERT_TRUE(standin::WritePluginSettings(settings_.dataPath, 60000, static_cast<int>(spots.size())));
    ServeSpots(spots);
    Start();
    ASSERT_TRUE(StartFeedAndWait());
    plugin_->SendNotify(kNotifyStopFeed);
    host_->Pump(200);
    ASSERT_EQ(static_cast<int>(spots.size()), ItemCount());
    ScrollTo(top);
    comment_ = ColumnTitled(text::kFieldComment);
    ASSERT_GT(comment_, 0);
  }
  void ScrollTo(int top) {
    RECT row = {};
    ASSERT_TRUE(ListView_GetItemRect(Grid(), 0, &row, LVIR_BOUNDS));
    ListView_Scroll(Grid(), 0, (top - TopRow()) * (row.bottom - row.top));
    host_->Pump(100);
    ASSERT_EQ(top, TopRow());
  }
  // A slow host (1 ms per callsign lookup: a 1,000-spot refresh takes over a hundred slices) and
  // its heartbeat; the mouse pointer off the grid, so that no hint comes up over it.
  void SlowHost() {
    gridtest::MoveMouse(POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
    host_->UpdateSettings([](hostkit::HostSettings& s) { s.lookupCostUs = 1000; });
    host_->StartHeartbeat(5);
    host_->Pump(100);
  }

  int TopRow() const { return ListView_GetTopIndex(Grid()); }
  // A point of the row's indicator cell on the screen (no hint comes up there).
  POINT IndicatorPoint(int row) const {
    RECT r = {};
    ListView_GetItemRect(Grid(), row, &r, LVIR_BOUNDS);
    return gridtest::ScreenPoint(Grid(), r.left + 4, (r.top + r.bottom) / 2);
  }
  // Every cell text of the rows in view, row by row.
  std::vector<std::vector<std::string>> RowsInView() const {
    std::vector<std::vector<std::string>> rows;
    const int columns = Header_GetItemCount(Header());
    for (int r = TopRow(), end = std::min(ItemCount(), TopRow() + ListView_GetCountPerPage(Grid())); r < end; ++r) {
      rows.emplace_back();
      for (int c = 1; c < columns; ++c) rows.back().push_back(CellText(r, c));
    }
    return rows;
  }
  // The comments of the rows in view, and those of `spots` from `top` on for as many rows.
  std::vector<std::string> CommentsInView() const {
    std::vector<std::string> out;
    for (int r = TopRow(), end = std::min(ItemCount(), TopRow() + ListView_GetCountPerPage(Grid())); r < end; ++r)
      out.push_back(CellText(r, comment_));
    return out;
  }
  static std::vector<std::string> CommentsOf(const std::vector<spotsvc::Spot>& spots, int top, size_t count) {
    std::vector<std::string> out;
    for (size_t i = top; i < spots.size() && out.size() < count; ++i) out.push_back(spots[i].comment);
    return out;
  }
  hostkit::ScreenImage Screen() {
    UpdateWindow(Grid());
    return hostkit::CaptureWindow(Grid(), true);
  }
  // Whether the refresh started after `lookups` callsign lookups is under way: a spot added,
  // its end not yet told to the host.
  bool RefreshUnderWay(size_t lookups, size_t ends) const {
    return host_->Log().Count("IHostReference.LookupCallsign") > lookups &&
           host_->Log().Count("IHostPanels.EndSpotUpdate") == ends;
  }

  int comment_ = -1;
};

// Between slices the list view holds the old rows, reads them back as before, and a paint asked
// for meanwhile (a window moved off the grid) puts the old list on the screen, pixel for pixel.
// Apart from that paint the grid is painted once for the whole refresh, after its end, at its
// final place: a paint per slice would be counted, as the one asked for shows (it comes before
// the refresh ends). With no choice made the list ends at its last row; with the operator's row
// kept, the first visible row shows the same spot as before (two new spots came first).
TEST_F(RebuildViewTest, TheOldListStaysWholeOnTheScreenUntilTheNewOneComesWithOnePaint) {
  struct Case {
    const char* name;
    bool chosen;
  };
  for (const Case c : {Case{"no row chosen", false}, Case{"the operator's row kept", true}}) {
    SCOPED_TRACE(c.name);
    const std::vector<spotsvc::Spot> before = NumberedSpots(300);
    std::vector<spotsvc::Spot> after = NumberedSpots(2, 5000);
    for (const spotsvc::Spot& s : before) after.push_back(s);
    for (const spotsvc::Spot& s : NumberedSpots(698, 1000)) after.push_back(s);
    ShowList(before, 100);
    if (c.chosen) {
      gridtest::Click(CellCentre(105, 2));
      host_->Pump(300);
      ASSERT_EQ(105, SelectedRow());
    }
    const auto rowsBefore = RowsInView();
    ASSERT_EQ(CommentsOf(before, 100, rowsBefore.size()), CommentsInView());
    SlowHost();
    const hostkit::ScreenImage imageBefore = Screen();
    ASSERT_FALSE(imageBefore.Empty());

    PaintCounter paints(Grid());
    ServeSpots(after);
    const size_t lookups = host_->Log().Count("IHostReference.LookupCallsign");
    const size_t ends = host_->Log().Count("IHostPanels.EndSpotUpdate");
    int ticksDuring = 0, paintsAtAsk = -1, paintsDuring = 0;
    bool paintedDuring = false;
    std::vector<std::string> problems;
    host_->SetHeartbeatProbe([&] {
      if (!RefreshUnderWay(lookups, ends)) return;
      ++ticksDuring;
      paintsDuring = paints.Count();
      if (ItemCount() != static_cast<int>(before.size())) problems.push_back("the row count changed");
      if (TopRow() != 100) problems.push_back("the first visible row moved");
      // Every cell in view is read at every tenth tick only, so that the reading does not drag the refresh.
      if (ticksDuring % 10 == 1 && RowsInView() != rowsBefore) problems.push_back("the rows in view changed");
      if (ticksDuring == 3) {
        paintsAtAsk = paints.Count();
        InvalidateRect(Grid(), nullptr, TRUE);
      } else if (paintsAtAsk >= 0 && !paintedDuring && paints.Count() > paintsAtAsk) {
        paintedDuring = true;
        if (!SameImage(imageBefore, hostkit::CaptureWindow(Grid(), true)))
          problems.push_back("the paint during the refresh showed other pixels than the old list");
      }
    });
    ASSERT_TRUE(StartFeedAndWait(60000));
    const int paintsAtEnd = paints.Count();
    host_->Pump(500);
    host_->SetHeartbeatProbe(nullptr);
    std::printf("%s: %d heartbeats during the refresh, %d paints during (1 asked for), %d at its end, %d after\n",
                c.name, ticksDuring, paintsDuring, paintsAtEnd - paintsDuring, paints.Count() - paintsAtEnd);

    EXPECT_GE(ticksDuring, 20) << "too few slices to tell";
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems.front();
    EXPECT_TRUE(paintedDuring) << "the paint asked for during the refresh waited for its end";
    EXPECT_EQ(1, paintsDuring) << "the grid was painted during the refresh";
    EXPECT_EQ(2, paints.Count()) << "the grid was painted more than once for the refresh";
    EXPECT_EQ(static_cast<int>(after.size()), ItemCount());
    EXPECT_EQ(CommentsOf(after, TopRow(), CommentsInView().size()), CommentsInView());
    if (c.chosen) {
      EXPECT_EQ(107, SelectedRow());
      EXPECT_EQ(102, TopRow());
      EXPECT_TRUE(SameImage(imageBefore, Screen())) << "the same spots in the same places";
    } else {
      EXPECT_EQ(static_cast<int>(after.size()) - 1, SelectedRow()) << "no choice made: the last row";
      EXPECT_FALSE(SameImage(imageBefore, Screen()));
    }
    Stop();
  }
}

// Scrolling between slices, by the wheel and by the scroll bar's arrow: the first visible row
// moves as it does with no refresh under way, and the screen shows the old list there, as it did
// then, while the refresh still runs.
TEST_F(RebuildViewTest, ScrollingBetweenSlicesMovesThroughTheOldList) {
  struct Case {
    const char* name;
    std::function<void()> input;
  };
  const Case cases[] = {
      {"mouse wheel, two notches down",
       [this] { gridtest::Wheel(IndicatorPoint(TopRow() + 3), -2); }},
      {"the scroll bar's down arrow",
       [this] {
         SCROLLBARINFO bar = {};
         bar.cbSize = sizeof bar;
         ASSERT_TRUE(GetScrollBarInfo(Grid(), OBJID_VSCROLL, &bar));
         gridtest::Click(POINT{(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                               bar.rcScrollBar.bottom - GetSystemMetrics(SM_CYVSCROLL) / 2});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<spotsvc::Spot> before = NumberedSpots(300), after = NumberedSpots(1000, 1000);
    ShowList(before, 100);
    FocusGrid();
    SlowHost();

    // Where the input leads with no refresh under way, and what the screen shows there.
    c.input();
    host_->PumpUntil([&] { return TopRow() != 100; }, 5000);
    host_->Pump(200);
    const int scrolledTop = TopRow();
    ASSERT_GT(scrolledTop, 100);
    gridtest::MoveMouse(POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
    const hostkit::ScreenImage scrolledImage = Screen();
    ASSERT_EQ(CommentsOf(before, scrolledTop, CommentsInView().size()), CommentsInView());
    ScrollTo(100);

    ServeSpots(after);
    const size_t lookups = host_->Log().Count("IHostReference.LookupCallsign");
    const size_t ends = host_->Log().Count("IHostPanels.EndSpotUpdate");
    bool seenDuring = false;
    std::vector<std::string> problems;
    OnceBetweenSlices([&] {
      c.input();
      host_->SetHeartbeatProbe([&] {
        if (seenDuring || !RefreshUnderWay(lookups, ends) || TopRow() == 100) return;
        seenDuring = true;
        if (TopRow() != scrolledTop) problems.push_back("the first visible row went elsewhere");
        if (ItemCount() != static_cast<int>(before.size())) problems.push_back("the row count changed");
        if (CommentsInView() != CommentsOf(before, TopRow(), CommentsInView().size()))
          problems.push_back("the rows in view are not the old list's");
        if (!SameImage(scrolledImage, hostkit::CaptureWindow(Grid(), true)))
          problems.push_back("the screen shows other pixels than the old list scrolled");
      });
    });
    ASSERT_TRUE(StartFeedAndWait(60000));
    host_->SetHeartbeatProbe(nullptr);
    host_->Pump(300);
    EXPECT_TRUE(RanBetweenSlices());
    EXPECT_TRUE(seenDuring) << "the grid scrolled only after the refresh";
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(static_cast<int>(after.size()), ItemCount());
    EXPECT_EQ(CommentsOf(after, TopRow(), CommentsInView().size()), CommentsInView());
    Stop();
  }
}

}  // namespace
