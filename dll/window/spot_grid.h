// The spot grid (wwDBGrid1): the spot table shown in the spot window, and the grid object the host
// receives (SetActiveGrid, ActivateSpot).
//
// A native list view in report and virtual mode (it asks for the visible rows only, and screen
// readers get each row's text from it), painted by the grid itself: every data cell by the cell
// colouring rules, the indicator column marking the current row, single column and row lines, and
// the titles (owner-drawn header items, so that the sort marker sits at the title's right end).
// What is drawn in fixed pixels (the indicator column and its triangle, the marker's place, the
// text insets) is designed for 96 DPI and drawn at its size times DPI/96 at the grid's DPI; the
// grid lines stay one pixel wide. The grid's current row is the spot table's current row both
// ways. User-interface thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "contract/host_api.h"
#include "core/grid/column_list.h"
#include "core/spots/spot_place.h"

namespace zv {

class SpotTable;
class TImagesModule;

// The grid font: the window's font until the host's font is applied.
struct GridFont {
  std::string name = "MS Sans Serif";  // code page 1251
  int sizePoints = 8;
  std::uint8_t style = 0;  // bold 1, italic 2, underline 4, strike-out 8
  COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
};

// What the grid hands to its window.
struct SpotGridEvents {
  std::function<void(const std::string& fieldName)> titleButtonClick;
  std::function<void()> activateSpot;  // Enter (the key still handled by the grid), double click
  std::function<void()> rowChosen;     // the operator made a row current (click or keys)
  std::function<void()> showSpotMenu;  // right button released over the grid
};

class SpotGrid : public SpotGridImpl<SpotGrid> {
 public:
  static constexpr int kDesignIndicatorWidth = 11;  // at 96 DPI

  // Creates the grid filling `parent`, at the DPI of `parent` (the one `images` are made for).
  // Throws std::runtime_error when it cannot be made.
  SpotGrid(HWND parent, SpotTable& table, void* dataSet, const TImagesModule& images, SpotGridEvents events);
  ~SpotGrid();
  SpotGrid(const SpotGrid&) = delete;
  SpotGrid& operator=(const SpotGrid&) = delete;

  void* HostObject() { return static_cast<SpotGridApi*>(this); }
  HWND GetHandle() { return list_; }
  void* GetDataSet() { return dataSet_; }

  // The shown columns, display order, with their current widths (characters).
  const std::vector<GridColumn>& Columns() const { return columns_; }
  void SetColumns(std::vector<GridColumn> columns);
  void SetGridFont(const GridFont& font);
  const GridFont& Font() const { return font_; }
  // The sort field whose title shows the marker (compared ignoring letter case); empty: none.
  void SetSortField(const std::string& fieldName);

  void FitToParent();
  // Rows from the table's row count and the current row from the table's; repaints.
  void UpdateRowCount();
  void Repaint();
  // Around the new rows of a refresh. Before them: the spot of the first visible row is noted
  // and the grid stops following the table. After the refresh's end: the grid takes the new row
  // count and current row, shows the noted spot first again when `keepTopRow` and it is still
  // listed, and is painted once. So the operator sees the old list, then the new one in its
  // place, never a step between (such as the list scrolled to the last row on the way).
  void NoteTopRow();
  void HoldPaint();
  void ReleasePaint(bool keepTopRow);

  // A notification the list view sent to the parent window. True when handled (`result` set).
  bool HandleNotify(const NMHDR& header, LRESULT& result);

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT ListMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT CustomDraw(NMLVCUSTOMDRAW& draw);
  void PaintRow(HDC dc, int item);
  void PaintColumnLines(HDC dc);
  void PaintTitle(const DRAWITEMSTRUCT& item);
  void PaintTitleRest(HDC dc);
  void GiveCellText(NMLVDISPINFOW& info);
  void ColumnWidthChanged(int column, int pixels);
  void ApplyColumnWidths();
  void CurrentRowChosen(int item);
  std::wstring CellText(int item, int column) const;
  // A length of the 96-DPI design at the grid's DPI.
  int Scaled(int designPixels) const;
  bool HasRows() const;
  void SetRowCount();
  void ShowCurrentRow();  // selects the table's current row and scrolls it into view
  void KeepTopRow();
  void UpdateHint(POINT mouse, bool show);
  void HideHint();
  void CheckHint();

  SpotTable& table_;
  void* dataSet_;
  const TImagesModule& images_;
  SpotGridEvents events_;
  HWND list_ = nullptr;
  HWND header_ = nullptr;
  HWND hint_ = nullptr;
  WNDPROC listProc_ = nullptr;
  int viewId_ = -1;
  UINT dpi_ = 96;
  std::vector<GridColumn> columns_;
  GridFont font_;
  HFONT gridFont_ = nullptr;
  HFONT titleFont_ = nullptr;
  int zeroWidth_ = 8;   // width of "0" in the grid font
  int textHeight_ = 13; // height of "W" in the grid font
  std::string sortField_;
  bool syncing_ = false;  // the grid follows the table: its own notifications are not news
  int hintItem_ = -1, hintColumn_ = -1;
  std::vector<int> paintWidths_;  // column widths of the paint under way, the indicator first
  std::optional<SpotPlace> topRow_;  // NoteTopRow
  bool paintHeld_ = false;
};

}  // namespace zv
