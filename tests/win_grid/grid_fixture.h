// The plug-in's panel on screen in the stand-in host, after one refresh of a small known page: the
// grid as the operator sees it, read back through the list view, its title row and the screen.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "host/kit/screen_capture.h"
#include "tests/win_feed/feed_fixture.h"

class GridTest : public FeedTest {
 protected:
  void SetUp() override;

  // Starts the plug-in, shows its panel and runs one refresh of Spots(); the feed then rests.
  void StartWithSpots();
  static std::vector<spotsvc::Spot> Spots();

  HWND Grid() const;
  HWND Header() const;
  // Titles and pixel widths of the title row, the indicator column first.
  std::vector<std::string> Titles() const;
  std::vector<int> Widths() const;
  int ItemCount() const;
  int SelectedRow() const;
  // The text of a cell as a screen reader reads it from the list (code page 1251).
  std::string CellText(int row, int column) const;
  // Column (1 for the first data column) whose title is `title`; -1 when none.
  int ColumnTitled(const std::string& title) const;

  // Width of "0" in the host's font, as the grid measures it.
  int ZeroWidth() const;

  // The host's repaint notification, then what the grid shows.
  hostkit::ScreenImage RepaintAndCapture();
  // The cell's rectangle in the grid's client area.
  RECT CellRect(int row, int column) const;
  // The cell's brush (a pixel the text never reaches), and whether the cell holds text drawn in
  // `colour`.
  static COLORREF Brush(const hostkit::ScreenImage& image, const RECT& cell);
  static bool HasInk(const hostkit::ScreenImage& image, const RECT& cell, COLORREF colour);

  // The current row of the spot table as the host reads it, without moving it.
  std::string CurrentRowText(const char* field) const;
  // The spot table's rows through the host (moves the current row to the last).
  std::vector<std::vector<std::string>> TableRows(const std::vector<std::string>& fields) {
    return Rows(fields);
  }

  // The grid's title for a column, on the screen.
  POINT TitleCentre(int column) const;
  POINT CellCentre(int row, int column) const;
  // Gives the main window the focus and the grid the keyboard.
  void FocusGrid();

  std::string LayoutFile() const { return settings_.dataPath + "\\zedeveze\\table.config"; }
  void WriteLayoutFile(const std::string& bytes) const;
  std::string ReadLayoutFile() const;
};
