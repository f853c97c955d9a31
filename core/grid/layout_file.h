// The grid layout file: an initialisation file (code page 1251) of which the grid owns one
// section, "MainFormwwDBGrid1", one line per shown column in display order:
//   field=width;title;F        (T for a read-only column)
// Every other section and line of the file is kept byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "column_list.h"

namespace zv {

inline constexpr char kGridLayoutSection[] = "MainFormwwDBGrid1";
inline constexpr char kGridKeyDelimiter = ';';

struct GridLayoutRead {
  bool hasLines = false;          // the section exists and holds at least one line
  bool delimiterMissing = false;  // a value without ';' ended the reading
  std::vector<ColumnEntry> columns;  // empty when delimiterMissing
};

// The key=value lines of `section` (name compared ignoring ASCII letter case) in file order,
// keys and values trimmed of spaces; lines without '=' and comments (';' first) are skipped.
std::vector<std::pair<std::string, std::string>> IniSectionLines(std::string_view file, std::string_view section);

// The largest layout file that is read: a larger one counts as unreadable.
inline constexpr std::size_t kMaxLayoutFileBytes = 64 * 1024;

// Reads the grid's section. A width that is not a whole number gives the field's own width; the
// others are clamped to 0..kMaxColumnWidthChars.
GridLayoutRead ReadGridLayout(std::string_view file);

// The file with the grid's section replaced by `columns` (in place, or appended at the end when
// the file has none); with no column the file is returned unchanged.
std::string WriteGridLayout(std::string_view file, const std::vector<GridColumn>& columns);

}  // namespace zv
