/*
 * Builds the start column list and turns a column list into the columns a table shows, looking up
 * field names in the field table. Also converts column widths between characters and pixels, using
 * the pixel width of the font's "0".
 */
#include "column_list.h"

#include <algorithm>

#include "core/spots/texts.h"

namespace zv {

std::vector<ColumnEntry> StartColumnList() {
  const std::pair<const char*, int> columns[] = {
      {text::kFieldSpotter, 8}, {text::kFieldUtc, 5},      {text::kFieldBand, 8},
      {text::kFieldFrequency, 7}, {text::kFieldMode, 5},   {text::kFieldCallsign, 8},
      {text::kFieldCountry, 14}, {text::kFieldDxcc, 4},    {text::kFieldContinent, 4},
      {text::kFieldDistance, 7}, {text::kFieldComment, 16},
  };
  std::vector<ColumnEntry> list;
  // Each start column is titled with its own field name and is editable.
  for (const auto& [name, width] : columns) list.push_back({name, width, name, false});
  return list;
}

int DefaultWidthChars(Field field) {
  const FieldInfo& info = Info(field);
  switch (info.kind) {
    // A text field is as wide as its size, capped at 64 characters.
    case FieldKind::Text: return static_cast<int>(std::min<std::size_t>(info.size, 64));
    case FieldKind::Boolean: return 5;
    default: return 10;
  }
}

std::vector<GridColumn> ApplyColumnList(const std::vector<ColumnEntry>& list) {
  std::vector<GridColumn> columns;
  if (list.empty()) {
    for (int i = 0; i < kFieldCount; ++i) {
      const FieldInfo& info = FieldAt(i);
      columns.push_back({info.field, DefaultWidthChars(info.field), info.name, false});
    }
    return columns;
  }
  for (const ColumnEntry& entry : list) {
    const auto field = FieldByName(entry.field);
    // An entry whose name matches no field is dropped silently.
    if (!field) continue;
    // A field has one column: a repeated entry is skipped.
    if (std::any_of(columns.begin(), columns.end(), [&](const GridColumn& c) { return c.field == *field; })) continue;
    columns.push_back({*field, entry.widthChars, entry.title, entry.readOnly});
  }
  return columns;
}

int ColumnPixels(int widthChars, int zeroWidth) { return widthChars * zeroWidth + 4; }

int WidthCharsFromPixels(int pixels, int zeroWidth) {
  if (zeroWidth <= 0) return 0;
  // Adding zeroWidth/2 - 3 and taking off the 4 pixels of padding rounds the result. With
  // zeroWidth 8, 60 pixels give (60 + 1 - 4) / 8 = 7, and 67 pixels give 8.
  return (pixels + std::max(0, zeroWidth / 2 - 3) - 4) / zeroWidth;
}

}  // namespace zv
