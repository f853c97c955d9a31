// The spot grid's painting: each visible row (indicator, cells by the colouring rules, row line),
// the column lines once per paint, and the titles with the sort marker.
#include "spot_grid.h"

#include <algorithm>
#include <string>

#include "core/grid/cell_colors.h"
#include "core/persist/cp1251.h"
#include "core/spots/spot_table.h"
#include "core/trace/trace.h"
#include "dll/base/win_text.h"
#include "host_cell_colours.h"
#include "images_module.h"

namespace zv {

namespace {

constexpr COLORREF kGridLineColour = RGB(192, 192, 192);

// The painted row as the colouring rules read it (the table's row under the painter).
class TableCellRow : public CellRow {
 public:
  explicit TableCellRow(const SpotTable& table) : table_(table) {}
  std::int32_t Distance() const override { return table_.Integer(Field::Distance); }
  bool NewCont() const override { return table_.Boolean(Field::NewCont); }
  bool NewDxcc() const override { return table_.Boolean(Field::NewDxcc); }

 private:
  const SpotTable& table_;
};

// Fills `r` with `colour` (the fastest solid fill there is).
void Fill(HDC dc, const RECT& r, COLORREF colour) {
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

}  // namespace

LRESULT SpotGrid::CustomDraw(NMLVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      paintWidths_.clear();
      for (int c = 0, n = Header_GetItemCount(header_); c < n; ++c) paintWidths_.push_back(ListView_GetColumnWidth(list_, c));
      return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPREPAINT:
      PaintRow(draw.nmcd.hdc, static_cast<int>(draw.nmcd.dwItemSpec));
      return CDRF_SKIPDEFAULT;
    case CDDS_POSTPAINT:
      PaintColumnLines(draw.nmcd.hdc);
      return CDRF_DODEFAULT;
  }
  return CDRF_DODEFAULT;
}

// The whole row: the indicator cell, then each data cell by the colouring rules, and the row's
// bottom line; the column lines follow once for all rows (PaintColumnLines). Only the visible rows
// are asked for.
void SpotGrid::PaintRow(HDC dc, int item) {
  RECT bounds = {};
  if (paintWidths_.empty() || !ListView_GetItemRect(list_, item, &bounds, LVIR_BOUNDS)) return;
  const bool rows = HasRows();
  const bool selected = rows && item == table_.CurrentIndex();
  const HGDIOBJ oldFont = SelectObject(dc, gridFont_);
  const SystemColours system{GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
  const int bottom = bounds.bottom - 1;  // the row line below

  // The indicator: a black triangle pointing right at the current row, 3 pixels in and 7 high at
  // 96 DPI, one column of pixels at a time.
  int x = bounds.left;
  const RECT indicator = {x, bounds.top, x + paintWidths_[0] - 1, bottom};
  Fill(dc, indicator, GetSysColor(COLOR_BTNFACE));
  if (selected) {
    const int middle = (indicator.top + indicator.bottom) / 2;
    const int left = indicator.left + Scaled(3), half = Scaled(3);
    for (int i = 0; i <= half; ++i)
      Fill(dc, RECT{left + i, middle - half + i, left + i + 1, middle + half + 1 - i}, RGB(0, 0, 0));
  }
  const int textInset = Scaled(2);
  x += paintWidths_[0];

  HostCellColours host;
  TableCellRow row(table_);
  auto paintCells = [&] {
    for (size_t c = 0; c < columns_.size() && c + 1 < paintWidths_.size(); ++c) {
      const RECT cell = {x, bounds.top, x + paintWidths_[c + 1] - 1, bottom};
      x += paintWidths_[c + 1];
      if (cell.right < 0) continue;
      try {
        CellColours colours{system.window, std::nullopt};
        std::wstring text;
        if (rows) {
          colours = DecideCellColours(host, row, Info(columns_[c].field).name, false, selected, system);
          text = Cp1251ToWide(table_.Text(columns_[c].field));
        }
        SetBkColor(dc, colours.brush);
        SetTextColor(dc, colours.font.value_or(font_.colour));
        const int top = (cell.top + cell.bottom) / 2 - textHeight_ / 2;
        ExtTextOutW(dc, cell.left + textInset, top, ETO_OPAQUE | ETO_CLIPPED, &cell, text.c_str(),
                    static_cast<UINT>(text.size()), nullptr);
      } catch (...) {
        // An error while painting a cell leaves that cell as far as it was painted.
        TraceCurrentError("spot grid: painting");
      }
    }
  };
  if (rows)
    table_.ReadRowAt(item, paintCells);
  else
    paintCells();
  Fill(dc, RECT{bounds.left, bottom, x, bounds.bottom}, kGridLineColour);
  SelectObject(dc, oldFont);
}

// The line right of each column, down the rows shown.
void SpotGrid::PaintColumnLines(HDC dc) {
  const int count = ListView_GetItemCount(list_);
  const int first = ListView_GetTopIndex(list_);
  if (count <= 0 || paintWidths_.empty()) return;
  const int last = std::min(count, first + ListView_GetCountPerPage(list_) + 1) - 1;
  RECT top = {}, bottom = {};
  if (!ListView_GetItemRect(list_, first, &top, LVIR_BOUNDS) || !ListView_GetItemRect(list_, last, &bottom, LVIR_BOUNDS))
    return;
  int x = top.left;
  for (size_t c = 0; c < paintWidths_.size() && c <= columns_.size(); ++c) {
    x += paintWidths_[c];
    Fill(dc, RECT{x - 1, top.top, x, bottom.bottom}, kGridLineColour);
  }
}

// A title: button face, raised (sunken while held down), the title centred in the grid's title
// font, and the sort marker at the right end, 3 pixels in, the text kept clear of it; held down,
// text and marker shift a pixel right and down. (Pixels at 96 DPI, scaled to the grid's.)
void SpotGrid::PaintTitle(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  const bool down = (item.itemState & ODS_SELECTED) != 0;
  const int shift = down ? Scaled(1) : 0;
  Fill(dc, r, GetSysColor(COLOR_BTNFACE));
  DrawEdge(dc, &r, down ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT | (down ? 0 : BF_SOFT));
  const int column = static_cast<int>(item.itemID);
  if (column < 1 || column > static_cast<int>(columns_.size())) return;
  const GridColumn& shown = columns_[column - 1];
  const bool marked = !sortField_.empty() && EqualsIgnoreCase1251(sortField_, Info(shown.field).name);
  RECT text = {r.left + Scaled(2) + shift, r.top + Scaled(1) + shift, r.right - Scaled(2) + shift,
               r.bottom - Scaled(1) + shift};
  if (marked) {
    const int size = images_.ImageSize();
    const int markerLeft = r.right - Scaled(3) - size;
    text.right = markerLeft - Scaled(1) + shift;
    ImageList_Draw(images_.ImageList1(), TImagesModule::kSortMarker, dc, markerLeft + shift,
                   (r.top + r.bottom) / 2 - size / 2 + shift, ILD_TRANSPARENT);
  }
  const HGDIOBJ oldFont = SelectObject(dc, titleFont_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, font_.colour);
  std::wstring title = Cp1251ToWide(shown.title);
  DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, oldFont);
}

void SpotGrid::PaintTitleRest(HDC dc) {
  RECT rest = {};
  GetClientRect(header_, &rest);
  const int count = Header_GetItemCount(header_);
  RECT last = {};
  if (count > 0 && Header_GetItemRect(header_, count - 1, &last)) rest.left = last.right;
  if (rest.left >= rest.right) return;
  Fill(dc, rest, GetSysColor(COLOR_BTNFACE));
  DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
}

}  // namespace zv
