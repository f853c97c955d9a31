// The grid layout file, <host data>\zedeveze\table.config: the grid's columns from one showing of
// the spot window to the next. The plug-in never creates it; it is read at show and written at
// hide only where it already exists.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/grid/column_list.h"

namespace zv {

// The file's path (code page 1251) below the host's data folder.
std::string GridLayoutPath();
bool GridLayoutFileExists(const std::string& path);

// Reads the grid's section into `columnList`. No section, or one without lines, changes nothing;
// a value without ';' shows the warning "Key Delimiter Not Found" (owned by `window`) and leaves
// the list empty. A file that cannot be read, or is larger than 64 KiB, changes nothing (traced).
void LoadGridLayout(HWND window, const std::string& path, std::vector<ColumnEntry>& columnList);

// Writes `columns` (the shown columns, display order) as the grid's section, keeping every other
// section and line; the file is replaced whole, never left half written. False when it could not
// be read (or is larger than 64 KiB) or replaced.
bool SaveGridLayout(const std::string& path, const std::vector<GridColumn>& columns);

}  // namespace zv
