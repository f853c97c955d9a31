#include "spot_grid.h"

#include <windowsx.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/spots/spot_table.h"
#include "core/trace/trace.h"
#include "dll/base/module_handle.h"
#include "dll/base/win_text.h"
#include "kiv_form.h"
#include "window_dpi.h"

namespace zv {

namespace {

const wchar_t kGridProp[] = L"ZedevezeSpotGrid";
// Posted to the list view when its selection was lost (a click below the last row): the table's
// current row is shown selected again.
constexpr UINT kSyncMessage = WM_APP + 0x51;
constexpr UINT_PTR kHintTool = 1;
constexpr UINT_PTR kHintTimer = 0x5A56;

SIZE TextSize(HFONT font, const wchar_t* text) {
  SIZE size = {};
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

HFONT MakeFont(const GridFont& font, UINT dpi) {
  LOGFONTW lf = {};
  lf.lfHeight = -MulDiv(font.sizePoints, static_cast<int>(dpi), 72);
  lf.lfWeight = font.style & 1 ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (font.style & 2) != 0;
  lf.lfUnderline = (font.style & 4) != 0;
  lf.lfStrikeOut = (font.style & 8) != 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  const std::wstring name = Cp1251ToWide(font.name);
  lstrcpynW(lf.lfFaceName, name.c_str(), LF_FACESIZE);
  return CreateFontIndirectW(&lf);
}

}  // namespace

SpotGrid::SpotGrid(HWND parent, SpotTable& table, void* dataSet, const TImagesModule& images, SpotGridEvents events)
    : table_(table), dataSet_(dataSet), images_(images), events_(std::move(events)) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  // No tab stop: the Tab key does not move the focus into the grid.
  list_ = CreateWindowExW(0, WC_LISTVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_HSCROLL | LVS_REPORT | LVS_OWNERDATA |
                              LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                          0, 0, 0, 0, parent, nullptr, ModuleHandle(), nullptr);
  if (!list_)
    throw std::runtime_error("zedeveze: the grid could not be created (error " + std::to_string(GetLastError()) + ")");
  ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT);
  header_ = ListView_GetHeader(list_);
  dpi_ = WindowDpi(list_);
  SetPropW(list_, kGridProp, this);
  listProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SpotGrid::SubclassProc)));

  LVCOLUMNW indicator = {};
  indicator.mask = LVCF_WIDTH | LVCF_FMT | LVCF_TEXT;
  indicator.fmt = LVCFMT_LEFT;
  indicator.cx = Scaled(kDesignIndicatorWidth);
  indicator.pszText = const_cast<wchar_t*>(L"");
  ListView_InsertColumn(list_, 0, &indicator);

  hint_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, list_, nullptr, ModuleHandle(),
                          nullptr);
  if (hint_) {
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
    tool.hwnd = list_;
    tool.uId = kHintTool;
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(hint_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }

  SetGridFont(font_);
  viewId_ = table_.AttachView([this] { UpdateRowCount(); });
  FitToParent();
  UpdateRowCount();
}

SpotGrid::~SpotGrid() {
  table_.DetachView(viewId_);
  if (hint_) DestroyWindow(hint_);
  SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProc_));
  RemovePropW(list_, kGridProp);
  DestroyWindow(list_);
  if (gridFont_) DeleteObject(gridFont_);
  if (titleFont_) DeleteObject(titleFont_);
}

// --- columns, font, marker --------------------------------------------------------------------

void SpotGrid::SetColumns(std::vector<GridColumn> columns) {
  syncing_ = true;
  while (Header_GetItemCount(header_) > 1) ListView_DeleteColumn(list_, 1);
  columns_ = std::move(columns);
  for (size_t i = 0; i < columns_.size(); ++i) {
    std::wstring title = Cp1251ToWide(columns_[i].title);
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH | LVCF_FMT | LVCF_TEXT;
    column.fmt = LVCFMT_LEFT;
    column.cx = ColumnPixels(columns_[i].widthChars, zeroWidth_);
    column.pszText = title.data();
    ListView_InsertColumn(list_, static_cast<int>(i) + 1, &column);
  }
  // The grid paints its titles itself.
  for (int i = 0, n = Header_GetItemCount(header_); i < n; ++i) {
    HDITEMW item = {};
    item.mask = HDI_FORMAT;
    Header_GetItem(header_, i, &item);
    item.fmt |= HDF_OWNERDRAW;
    Header_SetItem(header_, i, &item);
  }
  syncing_ = false;
  Repaint();
}

void SpotGrid::SetGridFont(const GridFont& font) {
  HFONT grid = MakeFont(font, dpi_);
  HFONT title = MakeFont(font, dpi_);  // the title font: a copy of the grid font
  if (!grid || !title) {
    if (grid) DeleteObject(grid);
    if (title) DeleteObject(title);
    throw std::runtime_error("zedeveze: the grid font could not be made");
  }
  font_ = font;
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(grid), FALSE);
  SendMessageW(header_, WM_SETFONT, reinterpret_cast<WPARAM>(title), FALSE);
  if (gridFont_) DeleteObject(gridFont_);
  if (titleFont_) DeleteObject(titleFont_);
  gridFont_ = grid;
  titleFont_ = title;
  zeroWidth_ = std::max(1, static_cast<int>(TextSize(gridFont_, L"0").cx));
  textHeight_ = TextSize(gridFont_, L"W").cy;
  ApplyColumnWidths();
  FitToParent();  // the list lays out its title row for the new font
  Repaint();
}

void SpotGrid::ApplyColumnWidths() {
  syncing_ = true;
  for (size_t i = 0; i < columns_.size(); ++i)
    ListView_SetColumnWidth(list_, static_cast<int>(i) + 1, ColumnPixels(columns_[i].widthChars, zeroWidth_));
  syncing_ = false;
}

// The operator dragged a title's edge: the field's width in characters follows.
void SpotGrid::ColumnWidthChanged(int column, int pixels) {
  if (syncing_ || column < 1 || column > static_cast<int>(columns_.size())) return;
  columns_[column - 1].widthChars = WidthCharsFromPixels(pixels, zeroWidth_);
}

void SpotGrid::SetSortField(const std::string& fieldName) {
  sortField_ = fieldName;
  InvalidateRect(header_, nullptr, TRUE);
}

// --- rows ---------------------------------------------------------------------------------------

void SpotGrid::FitToParent() {
  RECT r = {};
  GetClientRect(GetParent(list_), &r);
  MoveWindow(list_, 0, 0, r.right - r.left, r.bottom - r.top, TRUE);
}

int SpotGrid::Scaled(int designPixels) const { return ScaleToDpi(designPixels, dpi_); }

bool SpotGrid::HasRows() const { return table_.IsActive() && table_.RecordCount() > 0; }

// One empty row while the table is inactive or empty, as a data grid shows it. While the paint is
// held the grid does not follow yet: ReleasePaint does, once.
void SpotGrid::UpdateRowCount() {
  if (paintHeld_) return;
  SetRowCount();
  ShowCurrentRow();
  InvalidateRect(list_, nullptr, FALSE);
}

void SpotGrid::SetRowCount() {
  const int count = HasRows() ? table_.RecordCount() : 1;
  syncing_ = true;
  if (ListView_GetItemCount(list_) != count) ListView_SetItemCountEx(list_, count, LVSICF_NOSCROLL);
  syncing_ = false;
}

void SpotGrid::ShowCurrentRow() {
  const int current = HasRows() ? table_.CurrentIndex() : -1;
  syncing_ = true;
  if (current >= 0) {
    ListView_SetItemState(list_, current, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list_, current, FALSE);
  } else {
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  }
  syncing_ = false;
}

void SpotGrid::Repaint() {
  InvalidateRect(list_, nullptr, FALSE);
  InvalidateRect(header_, nullptr, TRUE);
}

// The keyboard or the mouse chose a row: it becomes the table's current row.
void SpotGrid::CurrentRowChosen(int item) {
  if (!HasRows()) return;
  table_.MoveTo(item);
  if (events_.rowChosen) events_.rowChosen();
}

void SpotGrid::NoteTopRow() {
  topRow_.reset();
  if (HasRows()) topRow_ = PlaceOfRow(table_, ListView_GetTopIndex(list_));
}

void SpotGrid::KeepTopRow() {
  if (!topRow_ || !HasRows()) return;
  const int wanted = FindPlace(table_, *topRow_);
  topRow_.reset();
  const int top = ListView_GetTopIndex(list_);
  RECT row = {};
  if (wanted < 0 || wanted == top || !ListView_GetItemRect(list_, top, &row, LVIR_BOUNDS)) return;
  syncing_ = true;
  ListView_Scroll(list_, 0, (wanted - top) * (row.bottom - row.top));
  syncing_ = false;
}

void SpotGrid::HoldPaint() { paintHeld_ = true; }

// The list view paints each scroll at once (it updates the window after scrolling), also with its
// drawing switched off; so the list counts as hidden while it moves to its new place (its style
// without WS_VISIBLE, as the system's own redraw switch does it), and is then painted once. The
// row count is set before, while it is shown: its scroll bar is shown or hidden with it.
void SpotGrid::ReleasePaint(bool keepTopRow) {
  if (!paintHeld_) return;
  paintHeld_ = false;
  SetRowCount();  // shown: its scroll bar comes or goes with it
  const LONG_PTR style = GetWindowLongPtrW(list_, GWL_STYLE);
  if (style & WS_VISIBLE) SetWindowLongPtrW(list_, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
  ShowCurrentRow();
  if (keepTopRow) KeepTopRow();
  topRow_.reset();
  if (style & WS_VISIBLE) SetWindowLongPtrW(list_, GWL_STYLE, style);
  InvalidateRect(list_, nullptr, FALSE);
}

std::wstring SpotGrid::CellText(int item, int column) const {
  if (column < 1 || column > static_cast<int>(columns_.size()) || !HasRows()) return std::wstring();
  std::string text;
  table_.ReadRowAt(item, [&] { text = table_.Text(columns_[column - 1].field); });
  return Cp1251ToWide(text);
}

// --- notifications from the list view ---------------------------------------------------------

bool SpotGrid::HandleNotify(const NMHDR& header, LRESULT& result) {
  result = 0;
  if (header.hwndFrom != list_) return false;
  switch (header.code) {
    case NM_CUSTOMDRAW:
      result = CustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
      return true;
    case LVN_GETDISPINFOW:
      GiveCellText(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
      return true;
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if (syncing_ || !(change.uChanged & LVIF_STATE)) return true;
      if (change.iItem >= 0 && (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED))
        CurrentRowChosen(change.iItem);
      else if (change.uOldState & LVIS_SELECTED)
        PostMessageW(list_, kSyncMessage, 0, 0);
      return true;
    }
    case LVN_COLUMNCLICK: {
      const int column = reinterpret_cast<const NMLISTVIEW&>(header).iSubItem;
      if (column >= 1 && column <= static_cast<int>(columns_.size()) && events_.titleButtonClick)
        events_.titleButtonClick(Info(columns_[column - 1].field).name);
      return true;
    }
    case NM_DBLCLK:
      if (events_.activateSpot) events_.activateSpot();
      return true;
    case LVN_KEYDOWN:
      // Enter activates the spot; the list view still handles the key.
      if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_RETURN && events_.activateSpot)
        events_.activateSpot();
      return true;
    case NM_RCLICK:
      if (events_.showSpotMenu) events_.showSpotMenu();
      return true;
  }
  return false;
}

// For screen readers and anything else that asks the list for a row's text.
void SpotGrid::GiveCellText(NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
  std::wstring text;
  try {
    text = CellText(item.iItem, item.iSubItem);
  } catch (...) {
    // No text for a row that cannot be read.
    TraceCurrentError("spot grid: cell text");
  }
  lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
}

// --- hints ----------------------------------------------------------------------------------------

// The cell's text as a hint under the mouse pointer, once the pointer rests on the cell.
void SpotGrid::UpdateHint(POINT mouse, bool show) {
  if (!hint_) return;
  LVHITTESTINFO hit = {};
  hit.pt = mouse;
  ListView_SubItemHitTest(list_, &hit);
  const int item = (hit.flags & LVHT_ONITEM) ? hit.iItem : -1;
  if (item != hintItem_ || hit.iSubItem != hintColumn_) {
    HideHint();
    hintItem_ = item;
    hintColumn_ = hit.iSubItem;
    TRACKMOUSEEVENT track = {sizeof track, TME_HOVER | TME_LEAVE, list_, HOVER_DEFAULT};
    TrackMouseEvent(&track);
    return;
  }
  if (!show || item < 0) return;
  std::wstring text = CellText(item, hit.iSubItem);
  if (text.empty()) return;
  RECT cell = {};
  if (!ListView_GetSubItemRect(list_, item, hit.iSubItem, LVIR_BOUNDS, &cell)) return;
  MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&cell), 2);
  TOOLINFOW tool = {};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = list_;
  tool.uId = kHintTool;
  tool.lpszText = text.data();
  SendMessageW(hint_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(hint_, TTM_TRACKPOSITION, 0, MAKELPARAM(cell.left, cell.top));
  SendMessageW(hint_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  // Leaving is watched as well by a timer: the list view's own hover tracking may replace ours.
  SetTimer(list_, kHintTimer, 200, nullptr);
}

// The hint goes once the mouse pointer is no longer on its cell.
void SpotGrid::CheckHint() {
  POINT mouse = {};
  GetCursorPos(&mouse);
  ScreenToClient(list_, &mouse);
  LVHITTESTINFO hit = {};
  hit.pt = mouse;
  RECT client = {};
  GetClientRect(list_, &client);
  ListView_SubItemHitTest(list_, &hit);
  if (PtInRect(&client, mouse) && (hit.flags & LVHT_ONITEM) && hit.iItem == hintItem_ && hit.iSubItem == hintColumn_)
    return;
  HideHint();
  hintItem_ = hintColumn_ = -1;
}

void SpotGrid::HideHint() {
  if (!hint_) return;
  KillTimer(list_, kHintTimer);
  TOOLINFOW tool = {};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = list_;
  tool.uId = kHintTool;
  SendMessageW(hint_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

// --- the list view's own messages ----------------------------------------------------------------

LRESULT CALLBACK SpotGrid::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TKivForm::ProcedureCall call;
  auto* self = static_cast<SpotGrid*>(GetPropW(window, kGridProp));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  if (TKivForm::Abandoned()) return CallWindowProcW(self->listProc_, window, message, wParam, lParam);
  try {
    return self->ListMessage(message, wParam, lParam);
  } catch (...) {
    TraceCurrentError("spot grid: list procedure");
    return CallWindowProcW(self->listProc_, window, message, wParam, lParam);
  }
}

LRESULT SpotGrid::ListMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  auto pass = [&] { return CallWindowProcW(listProc_, list_, message, wParam, lParam); };
  switch (message) {
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      if (header.hwndFrom != header_) break;
      const auto& change = *reinterpret_cast<const NMHEADERW*>(lParam);
      switch (header.code) {
        case NM_RCLICK:
          // Handled here, so that a list view that forwards it does not report it twice.
          if (events_.showSpotMenu) events_.showSpotMenu();
          return 0;
        case NM_CUSTOMDRAW: {
          // The space right of the last title: an empty continuation of the title row.
          const auto& draw = *reinterpret_cast<const NMCUSTOMDRAW*>(lParam);
          if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYPOSTPAINT;
          if (draw.dwDrawStage == CDDS_POSTPAINT) PaintTitleRest(draw.hdc);
          return CDRF_DODEFAULT;
        }
        case HDN_BEGINTRACKW:
        case HDN_BEGINTRACKA:
          if (change.iItem == 0) return TRUE;  // the indicator keeps its width
          break;
        case HDN_DIVIDERDBLCLICKW:
        case HDN_DIVIDERDBLCLICKA:
          if (change.iItem == 0) return 0;
          break;
        case HDN_ITEMCHANGEDW:
        case HDN_ITEMCHANGEDA:
          if (change.pitem && (change.pitem->mask & HDI_WIDTH)) ColumnWidthChanged(change.iItem, change.pitem->cxy);
          break;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlType != ODT_HEADER) break;
      PaintTitle(item);
      return TRUE;
    }
    case WM_GETDLGCODE: {
      // Enter belongs to the grid even inside a dialog.
      LRESULT code = pass();
      const MSG* msg = reinterpret_cast<const MSG*>(lParam);
      if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_MOUSEMOVE:
      UpdateHint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, false);
      break;
    case WM_MOUSEHOVER:
      UpdateHint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, true);
      return 0;
    case WM_MOUSELEAVE:
      HideHint();
      hintItem_ = hintColumn_ = -1;
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_KEYDOWN:
      HideHint();
      break;
    case WM_TIMER:
      if (wParam != kHintTimer) break;
      CheckHint();
      return 0;
    case kSyncMessage:
      UpdateRowCount();
      return 0;
  }
  return pass();
}

}  // namespace zv
