// The spot window at the screen's DPI: created at its designed size times DPI/96, and in the grid
// what is drawn in fixed pixels (the indicator column and its triangle, the sort marker with its
// inset and its shift while held down, the cell text's inset) drawn at its scaled size, crisp,
// while the grid lines stay one pixel wide. Run at 96 DPI and in a 144-DPI prefix.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/spots/texts.h"
#include "host/kit/file_bytes.h"
#include "host/kit/host_text.h"
#include "test_dpi.h"
#include "tests/win_grid/grid_fixture.h"
#include "tests/win_grid/screen_input.h"

using dpitest::Scaled;
using dpitest::ScaledMulDiv;

namespace {

constexpr COLORREF kGridLine = RGB(192, 192, 192);

// The pixels of one colour inside a rectangle of an image: their bounding box and the run of each
// row (first pixel, count), rows from the box's top.
struct Shape {
  RECT box = {-1, -1, -1, -1};
  std::vector<std::pair<int, int>> rows;  // per row of the box: leftmost x, pixel count
  std::vector<int> columnHeights;         // per column of the box: pixel count
  int count = 0;
};

Shape ShapeOf(const hostkit::ScreenImage& image, const RECT& area, COLORREF colour) {
  Shape s;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (image.At(x, y) == colour) {
        if (!s.count) s.box = {x, y, x + 1, y + 1};
        s.box.left = std::min<LONG>(s.box.left, x);
        s.box.right = std::max<LONG>(s.box.right, x + 1);
        s.box.bottom = y + 1;
        ++s.count;
      }
  if (!s.count) return s;
  for (int y = s.box.top; y < s.box.bottom; ++y) {
    int first = -1, n = 0;
    for (int x = s.box.left; x < s.box.right; ++x)
      if (image.At(x, y) == colour) {
        if (first < 0) first = x;
        ++n;
      }
    s.rows.push_back({first, n});
  }
  for (int x = s.box.left; x < s.box.right; ++x) {
    int n = 0;
    for (int y = s.box.top; y < s.box.bottom; ++y) n += image.At(x, y) == colour;
    s.columnHeights.push_back(n);
  }
  return s;
}

// The first column of `area` where some pixel is not `background`; -1 when none.
int FirstInkColumn(const hostkit::ScreenImage& image, const RECT& area, COLORREF background) {
  for (int x = area.left; x < area.right; ++x)
    for (int y = area.top; y < area.bottom; ++y)
      if (image.At(x, y) != background) return x;
  return -1;
}

// Where `text` drawn at x = 0 in `font` and `colour` on `background` first leaves the
// background: the glyphs' own offset, which the grid's inset comes on top of.
int InkOffsetOfText(HFONT font, const std::wstring& text, COLORREF colour, COLORREF background) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  const int width = 400, height = 100;
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, font);
  const RECT all = {0, 0, width, height};
  SetBkColor(dc, background);
  SetTextColor(dc, colour);
  ExtTextOutW(dc, 0, 10, ETO_OPAQUE, &all, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  int found = -1;
  for (int x = 0; x < width && found < 0; ++x)
    for (int y = 0; y < height; ++y)
      if (GetPixel(dc, x, y) != background) {
        found = x;
        break;
      }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return found;
}

class DpiWindowTest : public GridTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(dpitest::ExpectedDpi(), dpitest::ScreenDpi()) << "the Wine prefix's screen DPI (LogPixels)";
    GridTest::SetUp();
  }
};

TEST_F(DpiWindowTest, TheSpotWindowIsMadeAtItsDesignedSizeTimesTheDpi) {
  LoadAndRun();
  if (HasFatalFailure()) return;
  RECT client = {};
  GetClientRect(spotWindow_, &client);
  EXPECT_NEAR(Scaled(307), client.right, 2);
  EXPECT_NEAR(Scaled(202), client.bottom, 2);
}

// The indicator column and the current row's triangle; the cell text's inset; one-pixel lines.
TEST_F(DpiWindowTest, TheIndicatorTheTextInsetAndTheLinesAtTheDpi) {
  StartWithSpots();
  ASSERT_NE(nullptr, Grid());
  const std::vector<int> widths = Widths();
  ASSERT_FALSE(widths.empty());
  EXPECT_NEAR(Scaled(11), widths[0], 2) << "the indicator column";

  const hostkit::ScreenImage image = RepaintAndCapture();
  const int current = SelectedRow();
  ASSERT_GE(current, 0);
  RECT row = {};
  ListView_GetItemRect(Grid(), current, &row, LVIR_BOUNDS);
  const RECT indicator = {row.left, row.top, row.left + widths[0], row.bottom};
  const Shape triangle = ShapeOf(image, indicator, RGB(0, 0, 0));
  ASSERT_GT(triangle.count, 0) << "no triangle at the current row";
  // 3 pixels in, 4 wide and 7 high at 96 DPI, centred on the row.
  EXPECT_NEAR(Scaled(3), triangle.box.left - indicator.left, 2);
  EXPECT_NEAR(Scaled(4), triangle.box.right - triangle.box.left, 2);
  EXPECT_NEAR(Scaled(7), triangle.box.bottom - triangle.box.top, 2);
  EXPECT_NEAR((row.top + row.bottom - 1) / 2.0, (triangle.box.top + triangle.box.bottom) / 2.0, 1.5);
  // Drawn at its size, not stretched: each column two pixels shorter than the one before, to a
  // point of one pixel.
  for (size_t i = 1; i < triangle.columnHeights.size(); ++i)
    EXPECT_EQ(triangle.columnHeights[i - 1] - 2, triangle.columnHeights[i]) << "column " << i;
  EXPECT_EQ(1, triangle.columnHeights.back());

  // The cell text starts 2 pixels (at 96 DPI) in from the cell's left edge: a row other than the
  // current one, the callsign column.
  const int other = current == 0 ? 1 : 0;
  const int callsign = ColumnTitled(zv::text::kFieldCallsign);
  ASSERT_GT(callsign, 0);
  const RECT cell = CellRect(other, callsign);
  const COLORREF brush = Brush(image, cell);
  const RECT inner = {cell.left, cell.top, cell.right - 1, cell.bottom - 1};  // without the lines
  const int ink = FirstInkColumn(image, inner, brush);
  ASSERT_GE(ink, 0) << "no text in the cell";
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(Grid(), WM_GETFONT, 0, 0));
  const int glyph = InkOffsetOfText(font, hostkit::Cp1251ToWide(CellText(other, callsign)),
                                    static_cast<COLORREF>(host_->Settings().fontColor), brush);
  ASSERT_GE(glyph, 0);
  EXPECT_EQ(ScaledMulDiv(2), ink - cell.left - glyph) << "the text's inset";

  // The line right of the cell and the one below it: one pixel each.
  const int middleY = (cell.top + cell.bottom) / 2;
  EXPECT_EQ(kGridLine, image.At(cell.right - 1, middleY));
  EXPECT_NE(kGridLine, image.At(cell.right - 2, middleY));
  EXPECT_NE(kGridLine, image.At(cell.right, middleY));
  const int middleX = (cell.left + cell.right) / 2;
  EXPECT_EQ(kGridLine, image.At(cell.left + 1, cell.bottom - 1));
  EXPECT_NE(kGridLine, image.At(cell.left + 1, cell.bottom - 2));
  EXPECT_NE(kGridLine, image.At(middleX, cell.bottom));
}

// The sort marker: its size and inset at the DPI, drawn crisp, and its shift while held down.
TEST_F(DpiWindowTest, TheSortMarkerIsDrawnAtTheDpiAndShiftsByItWhileHeld) {
  StartWithSpots();
  FocusGrid();
  const int callsign = ColumnTitled(zv::text::kFieldCallsign);
  ASSERT_GT(callsign, 0);
  RECT title = {};
  Header_GetItemRect(Header(), callsign, &title);
  auto marker = [&] { return ShapeOf(hostkit::CaptureWindow(Header(), true), title, RGB(0, 0, 255)); };

  gridtest::Click(TitleCentre(callsign));
  host_->Pump(300);
  const hostkit::ScreenImage titles = hostkit::CaptureWindow(Header(), true);
  const Shape shown = ShapeOf(titles, title, RGB(0, 0, 255));
  ASSERT_GT(shown.count, 0) << "no marker";
  // In its 16 x 16 square 3 pixels in from the title's right end at 96 DPI: 9 pixels wide, 5 high,
  // its right end 8 pixels in from the title's.
  EXPECT_NEAR(Scaled(9), shown.box.right - shown.box.left, 2);
  EXPECT_NEAR(Scaled(5), shown.box.bottom - shown.box.top, 2);
  EXPECT_NEAR(Scaled(8), title.right - shown.box.right, 2);
  // Crisp: every row one unbroken run, centred, narrowing towards the point.
  for (size_t i = 0; i < shown.rows.size(); ++i) {
    const int left = shown.rows[i].first, n = shown.rows[i].second;
    EXPECT_EQ(shown.box.left + shown.box.right, 2 * left + n) << "row " << i << " centred";
    if (i > 0) {
      EXPECT_LT(n, shown.rows[i - 1].second) << "row " << i;
    }
    int run = 0;
    while (run < n && titles.At(left + run, shown.box.top + static_cast<int>(i)) == RGB(0, 0, 255)) ++run;
    EXPECT_EQ(n, run) << "row " << i << " has a gap";
  }
  EXPECT_EQ(1, shown.rows.back().second) << "a point of one pixel";

  // Held down: right and down by one pixel at 96 DPI, as the platform scales it.
  host_->Pump(GetDoubleClickTime() + 100);
  const POINT centre = TitleCentre(callsign);
  gridtest::MoveMouse(centre);
  gridtest::PressButton(centre, gridtest::Button::Left);
  host_->Pump(200);
  const Shape held = marker();
  gridtest::ReleaseButton(centre, gridtest::Button::Left);
  host_->Pump(300);
  EXPECT_EQ(shown.box.left + ScaledMulDiv(1), held.box.left);
  EXPECT_EQ(shown.box.top + ScaledMulDiv(1), held.box.top);
  EXPECT_EQ(shown.count, held.count) << "the same marker, moved";
}

}  // namespace
