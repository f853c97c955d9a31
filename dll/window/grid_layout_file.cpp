#include "grid_layout_file.h"

#include "core/grid/layout_file.h"
#include "dll/base/module_state.h"
#include "dll/persist/settings_storage_win.h"
#include "window_errors.h"

namespace zv {

namespace {
const char kLayoutFile[] = "\\zedeveze\\table.config";
}  // namespace

std::string GridLayoutPath() { return HostDataPath() + kLayoutFile; }

bool GridLayoutFileExists(const std::string& path) { return WindowsStorage().FileExists(path); }

void LoadGridLayout(HWND window, const std::string& path, std::vector<ColumnEntry>& columnList) {
  std::string file;
  if (!ReadFileContents(path, file)) return;
  GridLayoutRead read = ReadGridLayout(file);
  if (!read.hasLines) return;
  columnList = std::move(read.columns);
  if (read.delimiterMissing)
    MessageBoxW(GetAncestor(window, GA_ROOT), L"Key Delimiter Not Found", kMessageBoxCaption, MB_OK | MB_ICONWARNING);
}

bool SaveGridLayout(const std::string& path, const std::vector<GridColumn>& columns) {
  if (columns.empty()) return true;
  std::string file;
  if (!ReadFileContents(path, file)) return false;
  return ReplaceFileContents(path, WriteGridLayout(file, columns));
}

}  // namespace zv
