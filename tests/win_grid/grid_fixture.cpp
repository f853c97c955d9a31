/*
 * Fixture methods that read the plug-in's grid back through the list view and its header, through
 * screen captures and through the host's data set. Every reader calls Grid(), which asks the host
 * for its active grid anew each time. StartWithSpots must run before the readers: it serves
 * Spots(), starts the plug-in, waits for one refresh and stops the feed. Text crosses between the
 * controls' wide strings and code page 1251 strings. The layout helpers write and read the file
 * under the data path.
 */
#include "grid_fixture.h"

#include <commctrl.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>

#include "host/kit/file_bytes.h"
#include "host/kit/host_text.h"
#include "screen_input.h"

namespace {
std::wstring Wide(const std::string& cp1251) { return hostkit::Cp1251ToWide(cp1251); }
}  // namespace

void GridTest::SetUp() {
  // Set before FeedTest::SetUp runs, so the settings it works from already ask for the main
  // window.
  settings_.showMainWindow = true;
  FeedTest::SetUp();
}

std::vector<spotsvc::Spot> GridTest::Spots() {
  return {{"RA3XYZ", "14025.0", "W1AW", "CQ", "1200Z"},     {"UA9CDE", "14026.0", "DL1ABC", "TNX", "1201Z"},
          {"RN6BN", "14027.0", "JA1XYZ", "599", "1202Z"},   {"R2DX", "7003.0", "VK2AB", "up 1", "1203Z"},
          {"UT5UDX", "21012.0", "SM5AA", "QRZ?", "1204Z"},  {"EW8OM", "3525.0", "UA3AA", "CQ DX", "1205Z"}};
}

void GridTest::StartWithSpots() {
  ServeSpots(Spots());
  Start();
  ASSERT_TRUE(StartFeedAndWait());
  // Stopping the feed after the first refresh keeps a later tick from changing the rows while a
  // test reads them; the pump lets the notification be handled.
  plugin_->SendNotify(zv::kNotifyStopFeed);
  host_->Pump(200);
}

HWND GridTest::Grid() const {
  zv::SpotGridApi* grid = host_->ActiveGrid();
  return grid ? grid->GetHandle() : nullptr;
}

HWND GridTest::Header() const { return ListView_GetHeader(Grid()); }

std::vector<std::string> GridTest::Titles() const {
  std::vector<std::string> titles;
  for (int i = 0, n = Header_GetItemCount(Header()); i < n; ++i) {
    wchar_t text[256] = {};
    HDITEMW item = {};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    // HDM_GETITEMW copies at most cchTextMax characters, so a longer title comes back cut to 255
    // characters plus the terminator.
    SendMessageW(Header(), HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
    titles.push_back(hostkit::WideToCp1251(text));
  }
  return titles;
}

std::vector<int> GridTest::Widths() const {
  std::vector<int> widths;
  for (int i = 0, n = Header_GetItemCount(Header()); i < n; ++i) {
    RECT r = {};
    Header_GetItemRect(Header(), i, &r);
    widths.push_back(r.right - r.left);
  }
  return widths;
}

int GridTest::ItemCount() const { return ListView_GetItemCount(Grid()); }

int GridTest::SelectedRow() const { return ListView_GetNextItem(Grid(), -1, LVNI_SELECTED); }

std::string GridTest::CellText(int row, int column) const {
  wchar_t text[512] = {};
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 512;
  SendMessageW(Grid(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return hostkit::WideToCp1251(text);
}

int GridTest::ColumnTitled(const std::string& title) const {
  std::vector<std::string> titles = Titles();
  // Starting at 1 skips the indicator column; the first match wins, so with duplicate titles the
  // leftmost column is returned.
  for (size_t i = 1; i < titles.size(); ++i)
    if (titles[i] == title) return static_cast<int>(i);
  return -1;
}

int GridTest::ZeroWidth() const {
  const hostkit::HostSettings s = host_->Settings();
  LOGFONTW lf = {};
  HDC dc = GetDC(nullptr);
  // Points to pixels: a 10-point font at 96 dpi gives -MulDiv(10, 96, 72) = -13, the negative
  // height asking for character height rather than cell height.
  lf.lfHeight = -MulDiv(s.fontSize, GetDeviceCaps(dc, LOGPIXELSY), 72);
  // Only bit 0 of fontStyle is read here, as bold.
  lf.lfWeight = s.fontStyle & 1 ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, Wide(s.fontName).c_str(), LF_FACESIZE);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size = {};
  GetTextExtentPoint32W(dc, L"0", 1, &size);
  // The old object goes back into the DC before the font is deleted, since a font still selected
  // must not be deleted.
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

hostkit::ScreenImage GridTest::RepaintAndCapture() {
  plugin_->SendNotify(zv::kNotifyRepaint);
  // The pump lets the plug-in handle the notification; UpdateWindow then forces any pending paint
  // before the capture.
  host_->Pump(150);
  UpdateWindow(Grid());
  return hostkit::CaptureWindow(Grid(), true);
}

RECT GridTest::CellRect(int row, int column) const {
  RECT r = {};
  ListView_GetSubItemRect(Grid(), row, column, LVIR_BOUNDS, &r);
  return r;
}

// Left of where the text starts, below the row's top line.
COLORREF GridTest::Brush(const hostkit::ScreenImage& image, const RECT& cell) {
  return image.At(cell.left + 1, cell.top + 1);
}

// Text is drawn smoothed: a text pixel lies between the brush and the text colour. Some pixel must
// lie well along the way from the brush towards `colour` and nowhere else.
bool GridTest::HasInk(const hostkit::ScreenImage& image, const RECT& cell, COLORREF colour) {
  const COLORREF brush = Brush(image, cell);
  const double want[3] = {double(GetRValue(colour)) - GetRValue(brush), double(GetGValue(colour)) - GetGValue(brush),
                          double(GetBValue(colour)) - GetBValue(brush)};
  const double wantLength = std::sqrt(want[0] * want[0] + want[1] * want[1] + want[2] * want[2]);
  // A colour equal to the brush gives no direction to test, so it counts as no ink.
  if (wantLength < 1) return false;
  for (int y = cell.top; y < cell.bottom - 1; ++y)
    for (int x = cell.left; x < cell.right - 1; ++x) {
      const COLORREF p = image.At(x, y);
      const double d[3] = {double(GetRValue(p)) - GetRValue(brush), double(GetGValue(p)) - GetGValue(brush),
                           double(GetBValue(p)) - GetBValue(brush)};
      const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      // Pixels less than 30% of the way to the colour are skipped as background or faint edges.
      if (length < 0.3 * wantLength) continue;
      // Example: white brush, black colour gives want = (-255,-255,-255), length 441.7; grey
      // (128,128,128) is 220 long with cosine 1, so ink; red (255,0,0) gives cosine 130050 /
      // (360.6 x 441.7) = 0.82, so not black.
      const double cosine = (d[0] * want[0] + d[1] * want[1] + d[2] * want[2]) / (length * wantLength);
      if (cosine > 0.97) return true;
    }
  return false;
}

std::string GridTest::CurrentRowText(const char* field) const {
  zv::HostString text;
  host_->ActiveDataSet()->FieldText(zv::HostString(field), text);
  return text.str();
}

POINT GridTest::TitleCentre(int column) const {
  RECT r = {};
  Header_GetItemRect(Header(), column, &r);
  return gridtest::ScreenPoint(Header(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

POINT GridTest::CellCentre(int row, int column) const {
  const RECT r = CellRect(row, column);
  return gridtest::ScreenPoint(Grid(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void GridTest::FocusGrid() {
  host_->ActivateMainWindow();
  SetForegroundWindow(host_->MainWindow());
  SetFocus(Grid());
  host_->Pump(100);
}

void GridTest::WriteLayoutFile(const std::string& bytes) const {
  // fopen does not create folders, so the folder comes first; the failure when it already exists
  // is ignored.
  CreateDirectoryA((settings_.dataPath + "\\zedeveze").c_str(), nullptr);
  FILE* f = std::fopen(LayoutFile().c_str(), "wb");
  // A failed ASSERT returns only from this helper; the calling test goes on unless it checks
  // HasFatalFailure.
  ASSERT_NE(nullptr, f);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string GridTest::ReadLayoutFile() const {
  const std::wstring path = hostkit::Cp1251ToWide(LayoutFile());
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return "<none>";
  return hostkit::ReadFileBytes(path);
}
