// The spot grid on screen: columns and font, the cell colouring, sorting by the titles, the
// hand-over of mouse and keyboard to the host, the current row both ways, and the layout file.
#include <windows.h>
#include <commctrl.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/grid/column_list.h"
#include "core/grid/layout_file.h"
#include "core/spots/texts.h"
#include "grid_fixture.h"
#include "host/kit/file_bytes.h"
#include "host/kit/host_text.h"
#include "screen_input.h"
#include "tests/win_feed/debug_output.h"

using namespace zv;
using gridtest::Button;

namespace {

// Where a method first appears in the calls, or the number of calls when it does not.
size_t FirstCall(const std::vector<hostkit::CallRecord>& calls, const std::string& method, size_t from = 0) {
  for (size_t i = from; i < calls.size(); ++i)
    if (calls[i].method == method) return i;
  return calls.size();
}

std::vector<std::string> StartTitles() {
  std::vector<std::string> titles{""};
  for (const ColumnEntry& e : StartColumnList()) titles.push_back(e.title);
  return titles;
}

// The starting layout as the layout file writes it, with one title changed.
std::string LayoutSection(const std::string& field, const std::string& title) {
  std::string lines = std::string("[") + kGridLayoutSection + "]\r\n";
  for (const ColumnEntry& e : StartColumnList())
    lines += e.field + "=" + std::to_string(e.widthChars) + ";" + (e.field == field ? title : e.title) + ";F\r\n";
  return lines;
}

// What a message box showed: its text, its buttons, its symbol.
struct BoxSeen {
  std::atomic<bool> text{false}, onlyOk{false}, warningIcon{false};
};

BOOL CALLBACK ReadBoxChild(HWND child, LPARAM seen) {
  BoxSeen& box = *reinterpret_cast<BoxSeen*>(seen);
  wchar_t text[128] = {};
  GetWindowTextW(child, text, 128);
  if (lstrcmpW(text, L"Key Delimiter Not Found") == 0) box.text = true;
  if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
      reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == LoadIconW(nullptr, MAKEINTRESOURCEW(32515)))
    box.warningIcon = true;  // IDI_WARNING
  return TRUE;
}

}  // namespace

TEST_F(GridTest, ShowsTheStartingColumnsInTheHostsFontAndGivesEachRowsTextToScreenReaders) {
  settings_.fontName = "Tahoma";
  settings_.fontSize = 10;
  settings_.fontStyle = 1;  // bold
  StartWithSpots();
  ASSERT_NE(nullptr, Grid());

  // Columns: the indicator, then the eleven starting columns at chars x w0 + 4.
  EXPECT_EQ(StartTitles(), Titles());
  const int w0 = ZeroWidth();
  std::vector<int> expected{11};  // the indicator column
  for (const ColumnEntry& e : StartColumnList()) expected.push_back(e.widthChars * w0 + 4);
  EXPECT_EQ(expected, Widths()) << "w0 " << w0;

  // Right of the last title, the title row goes on empty, in the button face.
  RECT last = {}, header = {};
  Header_GetItemRect(Header(), Header_GetItemCount(Header()) - 1, &last);
  GetClientRect(Header(), &header);
  ASSERT_LT(last.right + 10, header.right);
  const hostkit::ScreenImage titles = hostkit::CaptureWindow(Header(), true);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), titles.At(last.right + 10, (header.top + header.bottom) / 2));

  // The font half of the settings, in its order, before the proxy half.
  const std::vector<hostkit::CallRecord> calls = host_->Log().Calls();
  const size_t name = FirstCall(calls, "IHostApplication.GetFontName");
  ASSERT_LT(name, calls.size());
  const size_t size = FirstCall(calls, "IHostApplication.GetFontSize", name);
  const size_t style = FirstCall(calls, "IHostApplication.GetFontStyle", size);
  const size_t colour = FirstCall(calls, "IHostApplication.GetFontColor", style);
  EXPECT_LT(colour, FirstCall(calls, "IHostApplication.GetProxyHost", name));

  // The grid fills the spot window, takes no tab stop, and holds one row per spot.
  RECT grid = {}, window = {};
  GetClientRect(Grid(), &grid);
  GetClientRect(GetParent(Grid()), &window);
  EXPECT_EQ(window.right, grid.right);
  EXPECT_EQ(window.bottom, grid.bottom);
  EXPECT_EQ(0, GetWindowLongW(Grid(), GWL_STYLE) & WS_TABSTOP);
  const auto rows = TableRows({text::kFieldCallsign, text::kFieldCountry, text::kFieldDistance});
  ASSERT_EQ(Spots().size(), rows.size());
  EXPECT_EQ(static_cast<int>(rows.size()), ItemCount());
  const int callsign = ColumnTitled(text::kFieldCallsign), country = ColumnTitled(text::kFieldCountry);
  for (size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r][0], CellText(static_cast<int>(r), callsign));
    EXPECT_EQ(rows[r][1], CellText(static_cast<int>(r), country));
  }

  // Cleared by the host: one empty row.
  plugin_->SendNotify(kNotifyClearTable);
  host_->Pump(100);
  EXPECT_EQ(1, ItemCount());
  EXPECT_EQ("", CellText(0, callsign));
}

TEST_F(GridTest, AFarSpotTakesTheDistanceColourAcrossTheRowOnlyAboveTheThreshold) {
  StartWithSpots();
  const auto rows = TableRows({text::kFieldDistance, text::kFieldNewDxcc, text::kFieldNewCont});
  const int row = 0;  // not the current row
  ASSERT_NE(row, SelectedRow());
  const int distance = std::atoi(rows[row][0].c_str());
  ASSERT_GT(distance, 0);
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const COLORREF distanceColour = static_cast<COLORREF>(settings_.distanceColor);
  const int dxcc = ColumnTitled(text::kFieldDxcc), continent = ColumnTitled(text::kFieldContinent);

  struct Case {
    const char* name;
    bool highlight;
    int threshold;
    bool isFar;
  };
  const Case cases[] = {
      {"at the threshold", true, distance, false},
      {"one unit above it", true, distance - 1, true},
      {"highlight off", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_->UpdateSettings([&](hostkit::HostSettings& s) {
      s.distanceHighlight = c.highlight;
      s.distanceThreshold = c.threshold;
    });
    const size_t before = host_->Log().Calls().size();
    const hostkit::ScreenImage image = RepaintAndCapture();
    ASSERT_FALSE(image.Empty());
    const std::vector<hostkit::CallRecord> calls = host_->Log().Calls();
    const std::vector<hostkit::CallRecord> since(calls.begin() + before, calls.end());
    EXPECT_LT(FirstCall(since, "IHostPanels.GetDistanceHighlight"), since.size());
    EXPECT_EQ(c.highlight, FirstCall(since, "IHostPanels.GetDistanceThreshold") < since.size());
    for (int column = 1; column <= 11; ++column) {
      SCOPED_TRACE(column);
      const RECT cell = CellRect(row, column);
      EXPECT_EQ(c.isFar ? distanceColour : window, Brush(image, cell));
      const bool flagged = (column == dxcc && rows[row][1] == "True") || (column == continent && rows[row][2] == "True");
      if (c.isFar && !flagged) {
        EXPECT_TRUE(HasInk(image, cell, RGB(0, 0, 0)));
      }
    }
  }
}

TEST_F(GridTest, NewEntityAndContinentAreRedByFieldNameAndTheCurrentRowIsHighlighted) {
  const char kCont[] = "Cont.";
  WriteLayoutFile(LayoutSection(text::kFieldContinent, kCont));
  settings_.distanceHighlight = false;
  StartWithSpots();
  const auto rows = TableRows({text::kFieldNewDxcc, text::kFieldNewCont});
  const int dxcc = ColumnTitled(text::kFieldDxcc), continent = ColumnTitled(kCont);
  ASSERT_EQ(-1, ColumnTitled(text::kFieldContinent));
  ASSERT_GT(continent, 0);
  // The rows must show both kinds, or the test proves nothing.
  int newDxcc = 0, newCont = 0;
  for (const auto& r : rows) newDxcc += r[0] == "True", newCont += r[1] == "True";
  ASSERT_GT(newDxcc, 0);
  ASSERT_LT(newDxcc, static_cast<int>(rows.size()));
  ASSERT_GT(newCont, 0);

  // Reading the table through the host moved its current row; the grid follows.
  const int now = SelectedRow();
  const hostkit::ScreenImage image = RepaintAndCapture();
  const COLORREF red = RGB(255, 0, 0);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    SCOPED_TRACE(r);
    if (r == now) {
      for (int column = 1; column <= 11; ++column) {
        EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), Brush(image, CellRect(r, column)));
        EXPECT_FALSE(HasInk(image, CellRect(r, column), red));
      }
      EXPECT_TRUE(HasInk(image, CellRect(r, dxcc), GetSysColor(COLOR_HIGHLIGHTTEXT)));
      continue;
    }
    EXPECT_EQ(rows[r][0] == "True", HasInk(image, CellRect(r, dxcc), red));
    EXPECT_EQ(rows[r][1] == "True", HasInk(image, CellRect(r, continent), red));
    EXPECT_FALSE(HasInk(image, CellRect(r, 1), red));
  }
}

TEST_F(GridTest, ATitleClickSortsShowsTheMarkerAndASecondClickRestoresArrivalOrder) {
  StartWithSpots();
  FocusGrid();
  const int callsign = ColumnTitled(text::kFieldCallsign);
  std::vector<std::string> arrival;
  for (const auto& s : Spots()) arrival.push_back(s.callsign);
  std::vector<std::string> sorted = arrival;
  std::sort(sorted.begin(), sorted.end());
  const int last = static_cast<int>(arrival.size()) - 1;

  // Blue marker pixels in a title, and their top-left corner.
  auto marker = [&](int column, POINT* corner) {
    const hostkit::ScreenImage image = hostkit::CaptureWindow(Header(), true);
    RECT r = {};
    Header_GetItemRect(Header(), column, &r);
    int count = 0;
    POINT first = {-1, -1};
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (image.At(x, y) == RGB(0, 0, 255)) {
          if (!count || x < first.x) first.x = x;
          if (!count) first.y = y;
          ++count;
        }
    if (corner) *corner = first;
    return count;
  };

  gridtest::Click(TitleCentre(callsign));
  host_->Pump(300);
  EXPECT_EQ(last, SelectedRow());
  EXPECT_EQ(sorted.back(), CurrentRowText(text::kFieldCallsign));
  POINT corner = {};
  EXPECT_GT(marker(callsign, &corner), 10);
  RECT title = {};
  Header_GetItemRect(Header(), callsign, &title);
  EXPECT_GE(corner.x, title.right - 3 - 16);  // at the right end, 3 pixels in
  EXPECT_EQ(0, marker(callsign + 1, nullptr));
  EXPECT_EQ(sorted, Callsigns());

  // Held down, the marker moves one pixel right and down; released, the sort is off. (Past the
  // double-click time, so that the press is a click of its own.)
  host_->Pump(GetDoubleClickTime() + 100);
  const POINT centre = TitleCentre(callsign);
  gridtest::MoveMouse(centre);
  gridtest::PressButton(centre, Button::Left);
  host_->Pump(200);
  POINT held = {};
  marker(callsign, &held);
  EXPECT_EQ(corner.x + 1, held.x);
  EXPECT_EQ(corner.y + 1, held.y);
  gridtest::ReleaseButton(centre, Button::Left);
  host_->Pump(300);
  EXPECT_EQ(last, SelectedRow());
  EXPECT_EQ(arrival.back(), CurrentRowText(text::kFieldCallsign));
  EXPECT_EQ(0, marker(callsign, nullptr));
  EXPECT_EQ(arrival, Callsigns());
}

TEST_F(GridTest, EnterDoubleClickAndTheRightButtonReachTheHostTheOthersDoNothing) {
  StartWithSpots();
  FocusGrid();
  const std::string grid = hostkit::Hex(host_->ActiveGrid());
  auto count = [&](const char* method) { return host_->Log().Count(method); };

  gridtest::Click(CellCentre(1, 2));
  gridtest::Click(CellCentre(2, 2), Button::Middle);
  host_->Pump(400);
  EXPECT_EQ(0u, count("IHostPanels.ActivateSpot"));
  EXPECT_EQ(0u, count("IHostPanels.ShowSpotMenu"));
  EXPECT_EQ(1, SelectedRow());

  gridtest::DoubleClick(CellCentre(1, 2));
  host_->Pump(300);
  EXPECT_EQ(1u, count("IHostPanels.ActivateSpot"));

  gridtest::PressKey(VK_RETURN);
  host_->Pump(300);
  const auto activations = host_->Log().Calls("IHostPanels.ActivateSpot");
  ASSERT_EQ(2u, activations.size());
  for (const auto& a : activations) EXPECT_EQ(grid, a.args);

  gridtest::Click(CellCentre(2, 3), Button::Right);
  host_->Pump(300);
  EXPECT_EQ(1u, count("IHostPanels.ShowSpotMenu"));
  gridtest::Click(TitleCentre(3), Button::Right);
  host_->Pump(300);
  EXPECT_EQ(2u, count("IHostPanels.ShowSpotMenu"));
  EXPECT_EQ(2u, count("IHostPanels.ActivateSpot"));
}

TEST_F(GridTest, TheTablesCurrentRowFollowsTheKeyboardAndTheGridFollowsARefresh) {
  StartWithSpots();
  FocusGrid();
  const auto rows = TableRows({text::kFieldCallsign});
  const int last = static_cast<int>(rows.size()) - 1;
  struct Step {
    WORD key;
    int row;
  };
  const Step steps[] = {{VK_HOME, 0}, {VK_DOWN, 1}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_END, last}, {VK_PRIOR, 0},
                        {VK_NEXT, last}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    gridtest::PressKey(s.key);
    host_->Pump(150);
    EXPECT_EQ(s.row, SelectedRow());
    EXPECT_EQ(rows[s.row][0], CurrentRowText(text::kFieldCallsign));
  }
  gridtest::Click(CellCentre(3, 1));
  host_->Pump(200);
  EXPECT_EQ(rows[3][0], CurrentRowText(text::kFieldCallsign));

  // A refresh with one spot more: the grid shows the table's rows and its current row.
  std::vector<spotsvc::Spot> more = Spots();
  more.push_back({"DF1AA", "28025.0", "ZS6AA", "", "1206Z"});
  ServeSpots(more);
  ASSERT_TRUE(StartFeedAndWait());
  plugin_->SendNotify(kNotifyStopFeed);
  host_->Pump(100);
  EXPECT_EQ(static_cast<int>(more.size()), ItemCount());
  ASSERT_GE(SelectedRow(), 0);
  EXPECT_EQ(CurrentRowText(text::kFieldCallsign), CellText(SelectedRow(), ColumnTitled(text::kFieldCallsign)));
}

TEST_F(GridTest, TheLayoutFileIsReadAndWrittenBackInPlaceAndNeverCreated) {
  // Absent: nothing is read, nothing is created.
  StartWithSpots();
  plugin_->SendNotify(kNotifyHidePanel);
  EXPECT_EQ("<none>", ReadLayoutFile());
  Stop();

  // One line: one column, 12 characters wide, titled Call; the operator widens it; written back
  // at hide with every other line kept as it was.
  const std::string before = "; operator's notes\r\n[Other]\r\nkey=value;x\r\n\r\n";
  const std::string after = "[Tail]\r\nA=1\r\n";
  WriteLayoutFile(before + "[" + kGridLayoutSection + "]\r\n" + text::kFieldCallsign + "=12;Call;F\r\n\r\n" + after);
  StartWithSpots();
  EXPECT_EQ((std::vector<std::string>{"", "Call"}), Titles());
  const int w0 = ZeroWidth();
  EXPECT_EQ(12 * w0 + 4, Widths()[1]);
  RECT title = {};
  Header_GetItemRect(Header(), 1, &title);
  const int y = (title.top + title.bottom) / 2;
  gridtest::Drag(gridtest::ScreenPoint(Header(), title.right - 1, y),
                 gridtest::ScreenPoint(Header(), title.right - 1 + 3 * w0 + 1, y));
  host_->Pump(300);
  const int pixels = Widths()[1];
  EXPECT_GT(pixels, 12 * w0 + 4);
  const int chars = (pixels + std::max(0, w0 / 2 - 3) - 4) / w0;
  plugin_->SendNotify(kNotifyHidePanel);
  EXPECT_EQ(before + "[" + kGridLayoutSection + "]\r\n" + text::kFieldCallsign + "=" + std::to_string(chars) +
                ";Call;F\r\n\r\n" + after,
            ReadLayoutFile());
  Stop();

  // No section: the columns stay, and the section is added at hide.
  WriteLayoutFile("[Other]\r\nkey=1\r\n");
  StartWithSpots();
  EXPECT_EQ(StartTitles(), Titles());
  plugin_->SendNotify(kNotifyHidePanel);
  EXPECT_EQ("[Other]\r\nkey=1\r\n" + LayoutSection("", ""), ReadLayoutFile());
  Stop();
}

TEST_F(GridTest, AValueWithoutTheDelimiterWarnsAndShowsEveryFieldUnderItsName) {
  WriteLayoutFile(std::string("[") + kGridLayoutSection + "]\r\n" + text::kFieldCallsign + "=12\r\n");
  // The warning box holds the show; a watcher reads it and presses OK.
  BoxSeen box;
  std::thread watcher([&] {
    for (int i = 0; i < 200 && !box.text; ++i, Sleep(50)) {
      HWND window = FindWindowW(L"#32770", L"DX Tarvik");
      if (!window) continue;
      EnumChildWindows(window, &ReadBoxChild, reinterpret_cast<LPARAM>(&box));
      box.onlyOk = GetDlgItem(window, IDOK) && !GetDlgItem(window, IDCANCEL);
      PostMessageW(window, WM_COMMAND, IDOK, 0);
    }
  });
  StartWithSpots();
  watcher.join();
  EXPECT_TRUE(box.text);
  EXPECT_TRUE(box.onlyOk);
  EXPECT_TRUE(box.warningIcon);
  std::vector<std::string> names{""};
  for (int i = 0; i < kFieldCount; ++i) names.push_back(FieldAt(i).name);
  EXPECT_EQ(names, Titles());
}

TEST_F(GridTest, ACellsTextShowsAsAHintWhileTheMouseRestsOnIt) {
  StartWithSpots();
  FocusGrid();
  const int country = ColumnTitled(text::kFieldCountry);
  // The hint window the grid owns, while it is shown, and its text.
  auto shownHint = [&]() -> std::string {
    for (HWND tip = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); tip;
         tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) {
      wchar_t text[256] = {};
      TOOLINFOW tool = {};
      tool.cbSize = TTTOOLINFOW_V2_SIZE;
      tool.lpszText = text;
      if (!SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)) || tool.hwnd != Grid() ||
          !IsWindowVisible(tip))
        continue;
      return hostkit::WideToCp1251(text);
    }
    return "<none>";
  };
  for (int row : {1, 3}) {
    gridtest::MoveMouse(CellCentre(row, country));
    host_->PumpUntil([&] { return shownHint() != "<none>"; }, 3000);
    EXPECT_EQ(CellText(row, country), shownHint());
  }
  gridtest::MoveMouse(gridtest::ScreenPoint(host_->MainWindow(), 2, 2));
  host_->Pump(300);
  EXPECT_EQ("<none>", shownHint());
}

TEST_F(GridTest, TheSpotWindowHasItsDesignedSizeUntilTheHostSizesIt) {
  CreateDirectoryA((settings_.dataPath + "\\zedeveze").c_str(), nullptr);
  LoadAndRun();
  if (HasFatalFailure()) return;
  RECT client = {};
  GetClientRect(spotWindow_, &client);
  EXPECT_EQ(307, client.right);
  EXPECT_EQ(202, client.bottom);
  Stop();  // the release saves the placement
  const std::string saved = hostkit::ReadFileBytes(hostkit::Cp1251ToWide(PlacementFile()));
  EXPECT_NE(std::string::npos, saved.find("<Width type=\"Integer\">307</Width>")) << saved;
  EXPECT_NE(std::string::npos, saved.find("<Height type=\"Integer\">202</Height>")) << saved;
}

TEST_F(GridTest, ASortFieldRestoredInOtherLetterCaseSortsAndItsTitleSwitchesItOff) {
  // "позывной": the callsign field in lower case (UTF-8 in the placement file)
  WritePlacement("\xD0\xBF\xD0\xBE\xD0\xB7\xD1\x8B\xD0\xB2\xD0\xBD\xD0\xBE\xD0\xB9");
  StartWithSpots();
  std::vector<std::string> arrival, sorted;
  for (const auto& s : Spots()) arrival.push_back(s.callsign);
  sorted = arrival;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, Callsigns());

  FocusGrid();
  gridtest::Click(TitleCentre(ColumnTitled(text::kFieldCallsign)));
  host_->Pump(300);
  EXPECT_EQ(arrival, Callsigns());
}

TEST_F(GridTest, APlantedLayoutFileIsSkippedWhenTooLargeAndItsWidthsAreClamped) {
  const std::string section = std::string("[") + kGridLayoutSection + "]\r\n" + text::kFieldCallsign + "=12;Call;F\r\n";
  DebugOutput debugOutput;
  // One byte over 64 KiB, and a planted file of 48 MiB: read as unreadable, so the starting
  // columns stay, no box holds the show, nothing is written back at hide, and the trace says why.
  for (const std::size_t size : {std::size_t{64 * 1024 + 1}, std::size_t{48} << 20}) {
    SCOPED_TRACE(size);
    std::string planted = section + "; ";
    planted.resize(size - 2, 'x');
    planted += "\r\n";
    WriteLayoutFile(planted);
    debugOutput.Clear();
    const auto started = std::chrono::steady_clock::now();
    StartWithSpots();
    const double shown = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("layout file of %zu bytes: shown with the feed's first refresh in %.2f s\n", size, shown);
    ASSERT_EQ(StartTitles(), Titles());
    plugin_->SendNotify(kNotifyHidePanel);
    EXPECT_EQ(planted.size(), ReadLayoutFile().size());
    const std::vector<std::string> traced = debugOutput.Lines("zedeveze: grid layout");
    ASSERT_EQ(2u, traced.size());  // at show and at hide
    EXPECT_NE(std::string::npos, traced[0].find("64 KiB")) << traced[0];
    Stop();
  }

  // Exactly 64 KiB is read; a width past 1,000 characters is 1,000, a negative one 0.
  std::string lines = std::string("[") + kGridLayoutSection + "]\r\n" + text::kFieldCallsign + "=999999999;Call;F\r\n" +
                      text::kFieldUtc + "=-5;UTC;F\r\n; ";
  lines.resize(64 * 1024 - 2, 'x');
  lines += "\r\n";
  WriteLayoutFile(lines);
  StartWithSpots();
  ASSERT_EQ((std::vector<std::string>{"", "Call", "UTC"}), Titles());
  EXPECT_EQ(kMaxColumnWidthChars * ZeroWidth() + 4, Widths()[1]);
  EXPECT_EQ(4, Widths()[2]);
  plugin_->SendNotify(kNotifyHidePanel);
  EXPECT_NE(std::string::npos, ReadLayoutFile().find(text::kFieldCallsign + std::string("=1000;Call;F")));
}
