// The spot grid's column list: which fields it shows, in which order, how wide (in characters of
// the grid font's "0") and under which title; and the columns it gives a spot table when the
// table is created.
#pragma once

#include <string>
#include <vector>

#include "core/spots/spot_fields.h"

namespace zv {

// One entry of the column list (all texts code page 1251).
struct ColumnEntry {
  std::string field;  // field name
  int widthChars = 0;
  std::string title;
  bool readOnly = false;
};

// One shown column of a created table.
struct GridColumn {
  Field field;
  int widthChars = 0;
  std::string title;
  bool readOnly = false;
};

// The list the spot window starts with: eleven columns, spotter to comment.
std::vector<ColumnEntry> StartColumnList();

// The columns a newly created table shows: every field hidden, then each entry whose field the
// table has, in list order, with the entry's width and title (an entry naming no field is
// skipped). An empty list leaves the fields' own defaults: every field, in table order, titled
// with its name, at its default width.
std::vector<GridColumn> ApplyColumnList(const std::vector<ColumnEntry>& list);

// The widest column a layout file may give, in characters: wider ones (and negative ones, at 0)
// are clamped, so that no pixel width computed from it overflows.
inline constexpr int kMaxColumnWidthChars = 1000;

// A field's own display width in characters: its text size (capped), else a width by kind.
int DefaultWidthChars(Field field);

// Pixels of a column `widthChars` wide when the grid font's "0" is `zeroWidth` pixels wide.
int ColumnPixels(int widthChars, int zeroWidth);
// Characters of a column the operator dragged to `pixels`: rounded to the nearest character.
int WidthCharsFromPixels(int pixels, int zeroWidth);

}  // namespace zv
