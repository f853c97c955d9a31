#include "grid_layout_file.h"

#include "core/grid/layout_file.h"
#include "core/trace/trace.h"
#include "dll/base/module_state.h"
#include "dll/persist/settings_storage_win.h"
#include "window_errors.h"

namespace zv {

namespace {

const char kLayoutFile[] = "\\zedeveze\\table.config";

// The file's bytes, or false when it cannot be read or is larger than a layout file can be (a
// planted file of megabytes would cost every showing of the window): the layout step is then
// skipped, and only the trace says so.
bool ReadLayoutFile(const std::string& path, std::string& file, const char* step) {
  if (ReadFileContents(path, file, kMaxLayoutFileBytes)) return true;
  Trace(step, "grid layout file unreadable or larger than 64 KiB: skipped");
  return false;
}

}  // namespace

std::string GridLayoutPath() { return HostDataPath() + kLayoutFile; }

bool GridLayoutFileExists(const std::string& path) { return WindowsStorage().FileExists(path); }

void LoadGridLayout(HWND window, const std::string& path, std::vector<ColumnEntry>& columnList) {
  std::string file;
  if (!ReadLayoutFile(path, file, "grid layout: load")) return;
  GridLayoutRead read = ReadGridLayout(file);
  if (!read.hasLines) return;
  columnList = std::move(read.columns);
  if (read.delimiterMissing)
    MessageBoxW(GetAncestor(window, GA_ROOT), L"Key Delimiter Not Found", kMessageBoxCaption, MB_OK | MB_ICONWARNING);
}

bool SaveGridLayout(const std::string& path, const std::vector<GridColumn>& columns) {
  if (columns.empty()) return true;
  std::string file;
  if (!ReadLayoutFile(path, file, "grid layout: save")) return false;
  return ReplaceFileContents(path, WriteGridLayout(file, columns));
}

}  // namespace zv
